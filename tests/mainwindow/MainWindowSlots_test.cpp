/*
 * Checks the window's command slots: checkable menu actions that set a setting or a hide-mask bit,
 * the magnify and camera switches that keep the working tool as secondary, vertex commands that
 * become key presses for the vertex tool, and a few small slots. RecordingTool stands in for real
 * tools and appends each activate, deactivate or key call to a shared string list, so a test can
 * compare the exact order of calls. The fixture writes the Quake 3 game configuration first and
 * captures console output for the whole test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidgetItem>
#include <QStatusBar>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "dialogs/application/QCustomAction.h"
#include "tools/ToolSet.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// A tool that records what the switch protocol does to it.
struct RecordingTool : cAbstractTool {
    // The log list is not owned; it must outlive the tool, and each tool writes its own id into
    // every entry.
    explicit RecordingTool(int32_t toolId, QStringList* log) : log(log) { id = toolId; }
    void activate(cCanvas*) override { log->append(QStringLiteral("activate %1").arg(id)); }
    void deactivate() override { log->append(QStringLiteral("deactivate %1").arg(id)); }
    bool keyPress(cCanvas*, int key, int modifiers) override {
        // Modifiers are written in hex so entries match the key() helper in the vertex test;
        // returning true reports the key as handled.
        log->append(QStringLiteral("key %1 %2").arg(key).arg(modifiers, 0, 16));
        return true;
    }
    QStringList* log;
};

class MainWindowSlotsTest : public cWindowFixture {
protected:
    void SetUp() override {
        cWindowFixture::SetUp();
        writeQuake3Config();
    }
    cConsoleCapture console;
};

} // namespace

TEST_F(MainWindowSlotsTest, CheckedCommandsSetTheirSettings) {
    cMainWindow window(WindowMode::Interactive);
    // Map commands are disabled without a map.
    ASSERT_NE(window.openFile(kSampleMap), nullptr);
    // The actions are enabled again only after this refresh; triggering a disabled QAction does
    // nothing, so skipping it would leave every case unchecked.
    window.updateDocumentActions();
    struct Case {
        const char* name;
        int32_t hideBit; // 0: a plain setting
        // Reads the plain setting when hideBit is 0; CurveSelect is inverted, so a checked action
        // means SelectCurves is false.
        bool (*setting)(const MainSettings&);
    } cases[] = {
        {"ViewItems", 0x1, nullptr},
        {"ViewPaths", 0x2, nullptr},
        {"ViewDetail", 0x4, nullptr},
        {"ViewEntNames", 0x10, nullptr},
        {"ViewCurves", 0x20, nullptr},
        {"ViewUnknown", 0x40, nullptr},
        {"EditSelH", 0, [](const MainSettings& s) { return s.SelectByHandles; }},
        {"EditSelA", 0, [](const MainSettings& s) { return s.SelectAuto; }},
        {"MapSnap", 0, [](const MainSettings& s) { return s.SnapToGrid; }},
        {"MapGrid", 0, [](const MainSettings& s) { return s.EnableGrid2D; }},
        {"ToolsTexAlign", 0, [](const MainSettings& s) { return s.TextureFaceAlign; }},
        {"ToolsCordon", 0, [](const MainSettings& s) { return s.EnableCordon; }},
        {"CurveSelect", 0, [](const MainSettings& s) { return !s.SelectCurves; }},
    };
    for (const Case& c : cases) {
        QAction* a = Window_Action(window, c.name);
        ASSERT_NE(a, nullptr) << c.name;
        // On, off, then on again checks both directions and that a second switch-on still works.
        for (bool on : {true, false, true}) {
            // HideMask is reset to 0x8 before each trigger so the test can see that other bits
            // stay; ViewPaths on gives 0x8 | 0x2 = 0xA, off gives 0x8.
            window.settings.HideMask = 0x8;
            // trigger() flips a checkable action, so starting from the opposite state lands it on
            // `on`.
            a->setChecked(!on);
            a->trigger();
            ASSERT_EQ(a->isChecked(), on);
            if (c.hideBit) {
                EXPECT_EQ(window.settings.HideMask, 0x8 | (on ? c.hideBit : 0)) << c.name;
            } else
                EXPECT_EQ(c.setting(window.settings), on) << c.name;
        }
    }
}

TEST_F(MainWindowSlotsTest, MagnifyAndCameraKeepTheWorkingToolUnderneath) {
    cMainWindow window(WindowMode::Headless);
    QStringList log;
    // Every slot up to ToolId::Count holds a recording tool, so any tool the switches touch shows
    // up in the log.
    for (int32_t id = 0; id < ToolId::Count; ++id)
        window.toolSet->tools[id] = std::make_unique<RecordingTool>(id, &log);
    const ToolSet& toolSet = *window.toolSet;
    // Set directly, so no activation is logged for the vertex tool itself.
    window.activeTool = toolSet[ToolId::Vertex];
    window.toolMagnify();
    EXPECT_EQ(window.activeTool, toolSet[ToolId::Magnify]);
    EXPECT_EQ(window.secondaryTool, toolSet[ToolId::Vertex]);
    window.toolCamera();
    EXPECT_EQ(window.activeTool, toolSet[ToolId::Camera]);
    EXPECT_EQ(window.secondaryTool, toolSet[ToolId::Vertex]);
    window.toolMagnify();
    EXPECT_EQ(window.secondaryTool, toolSet[ToolId::Vertex]);
    // Already active: nothing happens.
    window.toolMagnify();
    // Magnify (id 1), Camera (id 2), then Magnify again; the fourth call adds nothing, and the log
    // holds no deactivate entries.
    EXPECT_EQ(log, (QStringList{"activate 1", "activate 2", "activate 1"}));
    // From the selection tool nothing is kept.
    window.secondaryTool = nullptr;
    window.activeTool = toolSet[ToolId::Selection];
    window.toolCamera();
    EXPECT_EQ(window.secondaryTool, nullptr);
    window.activeTool = window.secondaryTool = nullptr;
}

TEST_F(MainWindowSlotsTest, VertexCommandsAreKeysOfTheVertexToolOnly) {
    cMainWindow window(WindowMode::Interactive);
    window.show();
    ASSERT_NE(window.openFile(kSampleMap), nullptr);
    cChildWindow* child = window.activeChildWindow();
    ASSERT_NE(child, nullptr);
    // Gives the vertex commands a canvas to hand to the tool's keyPress.
    window.setActiveCanvas(child->views[0]);
    QStringList log;
    RecordingTool selection(ToolId::Selection, &log), vertex(ToolId::Vertex, &log);
    // Kept so the window gets back its own tool, since both recording tools are locals that end
    // with the test.
    cAbstractTool* before = window.activeTool;
    window.activeTool = &selection;
    window.cmdVertexWeld();
    // With the selection tool active, weld sends no key at all.
    EXPECT_TRUE(log.isEmpty());
    window.activeTool = &vertex;
    window.cmdVertexFaceSplit();
    window.cmdVertexWeld();
    window.cmdVertexTriangulate();
    window.cmdVertexScaleMode();
    window.cmdVertexSnapToGrid();
    window.cmdVertexClearSelection();
    const auto key = [](int k, Qt::KeyboardModifiers m) {
        return QStringLiteral("key %1 %2").arg(k).arg(int(m), 0, 16);
    };
    // Face split is Ctrl+F, weld Ctrl+Alt+W, triangulate Ctrl+Alt+T, scale mode Alt+E, snap Ctrl+B
    // and clear selection Ctrl+Escape, in call order.
    EXPECT_EQ(log, (QStringList{key(Qt::Key_F, Qt::ControlModifier),
                                key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier),
                                key(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier),
                                key(Qt::Key_E, Qt::AltModifier), key(Qt::Key_B, Qt::ControlModifier),
                                key(Qt::Key_Escape, Qt::ControlModifier)}));
    window.activeTool = before;
    window.close();
}

TEST_F(MainWindowSlotsTest, SmallSlots) {
    cMainWindow window(WindowMode::Interactive);
    // The update check on request without a server: a failure, not "the most recent version".
    {
        cPromptScript script;
        window.cmdHelpUpdateCheck();
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].text,
                  QLatin1String("Could not check for updates: no update server is set."));
        EXPECT_EQ(script.asked[0].title, QLatin1String("Z.A.R.V."));
    }
    QListWidgetItem item;
    // selectVisGroup reads the group number from the item's UserRole data.
    item.setData(Qt::UserRole, 7u);
    window.selectVisGroup(&item);
    EXPECT_EQ(window.currentVisGroup, 7u);
    window.selectVisGroup(nullptr);
    // A null item leaves the current group as it was.
    EXPECT_EQ(window.currentVisGroup, 7u);
    window.setActiveChildWindow(nullptr);
    // The status bar's message goes to label 0.
    window.statusBar()->showMessage(QStringLiteral("hello"));
    EXPECT_EQ(window.statusLabels[0]->text(), QLatin1String("hello"));
    // The web links open the program's own documents as file addresses.
    QStringList links;
    // Seven custom actions have a status text beginning with Open and a quote; their data holds
    // the address, the first being the local README as a file URL.
    for (QAction* a : window.actionList)
        if (auto* c = qobject_cast<QCustomAction*>(a);
            c && c->statusText.startsWith(QLatin1String("Open \"")))
            links.append(c->data);
    ASSERT_EQ(links.size(), 7);
    EXPECT_EQ(links[0], QUrl::fromLocalFile(path("base/doc/README.md")).toString());
}
