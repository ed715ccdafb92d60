/*
 * Checks that the main window's broadcasts reach every open map, not only the active one. The
 * fixture writes an entity definition, a game config and a one-scheme colour settings file, then
 * opens two copies of the sample map in one interactive window. Each test spoils or sets state in
 * both worlds, makes one window call or triggers one checkable action, and checks both worlds. A
 * command hook copies every tool command into `commands`, so tests can see whether the selection's
 * actions were told to update ("updateActions 115").
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextLayout>
#include <cstring>
#include <functional>
#include <vector>

#include "WindowFixture.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "dialogs/editing/ShaderEditScript.h"
#include "document/CullTree.h"
#include "document/MapDocument.h"
#include "document/MapSelection.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "gamedata/RenderApi.h"
#include "gamedata/TextureRecords.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapObject.h"
#include "mainwindow/Broadcasts.h"
#include "mainwindow/MainWindow.h"
#include "dialogs/application/QCustomAction.h"
#include "tools/ToolSet.h"
#include "tools/ToolSupport.h"
#include "views/ChildWindow.h"
#include "render/ColorScheme.h"

namespace {

// The program's window with two copies of the sample map open, "light" defined for both.
class BroadcastsTest : public cWindowFixture {
protected:
    // The settings files are written before the window is built; only then is the window made and
    // shown.
    void SetUp() override {
        cWindowFixture::SetUp();
        writeFile("defs/lights.fgd", "@PointClass = light : \"Light\" []\n");
        // GameData0 is filled with the absolute path of the definition file written just above.
        writeFile("base/KDKGameCfg.ini",
                  QStringLiteral("[Config0]\nTitle=Test\nEnabled=true\nMapProfile=kpQuake3\n"
                                 "GameData0=%1\n")
                      .arg(path("defs/lights.fgd"))
                      .toUtf8());
        // One scheme whose random brush colours are a single colour, so that the result shows.
        writeFile("config/zarv/KDKSettings.ini",
                  "[ColorScheme0]\nTitle=Flat\nCOLOR_BRUSH_RANDOM_MIN=10 200 30\n"
                  "COLOR_BRUSH_RANDOM_MAX=10 200 30\n"
                  "COLOR_SHADEREDIT_COMMENT=1 2 250\n");
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        // QFile::copy does not overwrite an existing file, so each name must be new under the
        // fixture's directory; mkpath succeeds again when the folder already exists.
        for (const char* name : {"maps/a.map", "maps/b.map"}) {
            QDir().mkpath(path("maps"));
            ASSERT_TRUE(QFile::copy(kSampleMap, path(name)));
            MapDocument* document = window->openFile(path(name));
            ASSERT_NE(document, nullptr);
            // `documents` keeps the open order: index 0 is a.map, index 1 is b.map, as the
            // "document i" messages report.
            documents.append(document);
        }
        // The window is made the application's active window before its active state is
        // re-checked.
        QApplication::setActiveWindow(window.get());
        window->checkActiveState(false, true);
        // The hook captures this fixture; TearDown removes it first, before the window is closed.
        Tool_SetCommandHook([this](const QString& command) { commands.append(command); });
    }
    void TearDown() override {
        Tool_SetCommandHook(nullptr);
        closeWithoutSaving(window);
        Color_ResetTables();
        cWindowFixture::TearDown();
    }
    // Linear search of actionList by object name; a miss adds a non-fatal failure and returns
    // null, so callers must check the result, as switchTo does.
    QAction* action(const QString& name) const {
        for (QAction* a : window->actionList)
            if (a->objectName() == name) return a;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    // Runs the checkable command so that it ends in the state on, as a click on its menu entry.
    void switchTo(const QString& name, bool on) {
        QAction* a = action(name);
        if (!a) return;
        {
            // The blocker keeps the silent flip to the opposite state from emitting signals, so
            // the trigger below is the only change seen. Example: on = true sets it unchecked
            // quietly, then trigger checks it and runs the command once.
            const QSignalBlocker blocker(a);
            a->setChecked(!on);
        }
        a->trigger();
    }
    // Walks the entity list, skipping entities without a class name, and returns the first match
    // or null; callers dereference the result directly, so each map must hold a light.
    static EntityRecord* firstOfClass(MapWorld* world, const char* name) {
        for (EntityRecord* e = world->entities; e; e = e->next)
            if (e->classname && std::strcmp(e->classname, name) == 0) return e;
        return nullptr;
    }
    // Searches entities, then their brushes, then faces, in list order, for the first face with
    // both a texture and a handle.
    static FaceRecord* firstTexturedFace(MapWorld* world) {
        for (EntityRecord* e = world->entities; e; e = e->next)
            for (BrushRecord* b = e->firstBrush; b; b = b->next)
                for (FaceRecord* f = b->firstFace; f; f = f->next)
                    if (f->texture && f->handle) return f;
        return nullptr;
    }

    // Owned by the fixture; the document pointers below come from openFile and are not owned.
    std::unique_ptr<cMainWindow> window;
    QList<MapDocument*> documents;
    QStringList commands;
};

// A tool that notes in which order the window asks it to refresh.
class cRefreshRecorder : public cAbstractTool {
public:
    // Each refresh appends the tool's own id, so setId must run before the window calls it; the
    // vector belongs to the test and must outlive the tool.
    explicit cRefreshRecorder(std::vector<int>* calls) : calls(calls) {}
    void refresh(cCanvas*) override { calls->push_back(getId()); }
    std::vector<int>* calls;
};

} // namespace

// Each pass spoils something in every open map; the broadcast must mend all of them.
TEST_F(BroadcastsTest, EveryOpenDocumentIsReached) {
    // For each case, spoil runs on every document, broadcast runs once for the whole window, and
    // mended is then checked per document.
    struct Case {
        const char* name;
        std::function<void(MapWorld*)> spoil;
        std::function<void(cMainWindow*)> broadcast;
        std::function<bool(MapWorld*)> mended;
    };
    const Case cases[] = {
        {"RebindEntityClasses", [](MapWorld* w) { firstOfClass(w, "light")->handle->entityClass = nullptr; },
         App_RebindEntityClasses,
         [](MapWorld* w) { return firstOfClass(w, "light")->handle->entityClass != nullptr; }},
        {"RebuildCullTrees", [](MapWorld* w) { Map_FreeCullTree(w); }, App_RebuildCullTrees,
         [](MapWorld* w) { return Cull_TreeOf(w) != nullptr; }},
        {"RefreshDocumentSkies",
         [](MapWorld* w) {
             // Non-zero values, so that the reset to zero shows.
             w->skyRotation = 77.0f;
             w->skyAxis[2] = 1.0f;
         },
         App_RefreshDocumentSkies,
         [](MapWorld* w) { return w->skyRotation == 0.0f && w->skyAxis[2] == 0.0f; }},
        {"RefreshChangedShaders",
         [](MapWorld* w) {
             FaceRecord* f = firstTexturedFace(w);
             // Both the texture and the face are marked, and mended needs both marks cleared.
             f->texture->flags |= SHADER_RELOADED;
             f->flags |= FaceFlags::NeedsUpdate;
         },
         App_RefreshChangedShaders,
         [](MapWorld* w) {
             const FaceRecord* f = firstTexturedFace(w);
             return !(f->flags & FaceFlags::NeedsUpdate) && !(f->texture->flags & SHADER_RELOADED);
         }},
        {"DeselectHiddenObjects",
         [](MapWorld* w) {
             // Selects everything, then hides the first selected brush.
             Map_SelectAll(w, false);
             w->selectedBrushes->flags |= BrushFlags::Hidden;
         },
         [](cMainWindow* window) { window->deselectHiddenObjects(); },
         [](MapWorld* w) {
             bool hiddenSelected = false;
             for (EntityRecord* e = w->entities; e; e = e->next)
                 for (BrushRecord* b = e->firstBrush; b; b = b->next) {
                     if ((b->flags & BrushFlags::Hidden) && (b->flags & RecordFlag::Selected))
                         hiddenSelected = true;
                     // Clearing Hidden on every brush while checking restores the map for anything
                     // that runs after.
                     b->flags &= ~BrushFlags::Hidden;
                 }
             // A non-empty selection is still required, so clearing the whole selection does not
             // pass.
             return w->selectedBrushes && !hiddenSelected;
         }},
    };
    // The cases run in order on the same two worlds, so a later case starts from the state the
    // earlier ones left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (MapDocument* d : documents)
            c.spoil(d->world);
        c.broadcast(window.get());
        for (qsizetype i = 0; i < documents.size(); ++i)
            EXPECT_TRUE(c.mended(documents[i]->world)) << "document " << i;
    }
}

// Hiding objects changes the selection: the tools and the selection's actions must hear of it.
TEST_F(BroadcastsTest, DeselectingHiddenObjectsRefreshesTheSelectionActions) {
    // Cleared first, so that only commands caused by this call count.
    commands.clear();
    window->deselectHiddenObjects();
    EXPECT_TRUE(commands.contains("updateActions 115")) << commands.join(", ").toStdString();
}

// The tools refresh in id order for the focus view; without one none does, but the selection's
// actions still follow.
TEST_F(BroadcastsTest, SelectionNoticeReachesTheToolsInIdOrder) {
    std::vector<int> calls;
    std::unique_ptr<cAbstractTool> recorders[ToolId::Count];
    for (int id = 0; id < ToolId::Count; ++id) {
        recorders[id] = std::make_unique<cRefreshRecorder>(&calls);
        recorders[id]->setId(id);
        // The window's own tools are parked in `recorders` and swapped back at the end.
        std::swap(recorders[id], window->toolSet->tools[id]);
    }
    std::vector<int> inOrder;
    for (int id = 0; id < ToolId::Count; ++id)
        inOrder.push_back(id);
    ASSERT_NE(window->focusView, nullptr);
    const struct {
        cCanvas* view;
        std::vector<int> expected;
    } cases[] = {{window->focusView, inOrder}, {nullptr, {}}};
    for (const auto& c : cases) {
        calls.clear();
        commands.clear();
        window->notifySelectionChanged(c.view);
        EXPECT_EQ(calls, c.expected);
        // The action update is expected in both cases.
        EXPECT_TRUE(commands.contains("updateActions 115"));
    }
    for (int id = 0; id < ToolId::Count; ++id)
        std::swap(recorders[id], window->toolSet->tools[id]);
}

// The entity command sets the blended bit only where the entity's blend-state word asks for the
// blended pass, in every open map, and clears it again when switched off.
TEST_F(BroadcastsTest, EntityTransparencyFollowsTheBlendStateWord) {
    // The bit is expected only when the command is on and blendState has 0x1 or 0x40000 set; 0x100
    // alone, zero, or the command off all leave it clear.
    const struct {
        bool on;
        uint32_t blendState;
        bool blended;
    } cases[] = {{true, 0, false},     {true, 0x1, true},   {true, 0x40000, true},
                 {true, 0x100, false}, {false, 0x1, false}, {false, 0, false}};
    for (const auto& c : cases) {
        // The blend word is shown in hex in the trace.
        SCOPED_TRACE(testing::Message() << c.on << " " << std::hex << c.blendState);
        for (MapDocument* d : documents) {
            EntityRecord* light = firstOfClass(d->world, "light");
            light->blendState = c.blendState;
            // The opposite of the expected result, so that leaving the bit alone shows.
            light->flags =
                c.blended ? light->flags & ~EntityFlag::Blended : light->flags | EntityFlag::Blended;
        }
        // switchTo makes the command end in c.on whatever its state was, so each case applies it
        // afresh.
        switchTo(QStringLiteral("ViewEntTrans"), c.on);
        EXPECT_EQ(window->settings.EntityTransparency, c.on);
        for (qsizetype i = 0; i < documents.size(); ++i)
            EXPECT_EQ(bool(firstOfClass(documents[i]->world, "light")->flags & EntityFlag::Blended),
                      c.blended)
                << "document " << i;
    }
}

// The special-textures command marks the faces of transparent textures in every open map.
TEST_F(BroadcastsTest, TextureTransparencyReachesEveryDocument) {
    QList<FaceRecord*> faces;
    for (MapDocument* d : documents) {
        faces.append(firstTexturedFace(d->world));
        faces.back()->texture->flags |= SHADER_TRANSPARENT;
    }
    // On, off, then on again checks that the mark is set, cleared and set once more.
    for (bool on : {true, false, true}) {
        switchTo(QStringLiteral("ViewTexTrans"), on);
        for (qsizetype i = 0; i < faces.size(); ++i)
            EXPECT_EQ(bool(faces[i]->flags & FaceFlags::Blended), on) << on << " document " << i;
    }
    // The texture flag set above is removed, so the textures are left as they were.
    for (FaceRecord* f : faces)
        f->texture->flags &= ~SHADER_TRANSPARENT;
}

// Choosing a scheme recolours the brushes of every open map and the effect editor's highlighting.
TEST_F(BroadcastsTest, ColourSchemeReachesEveryDocumentAndTheEffectEditor) {
    ASSERT_NE(window->shaderEditDialog, nullptr);
    cShaderEditScript* script = window->shaderEditDialog->script;
    ASSERT_NE(script, nullptr);
    // A comment line gives the highlighter a range to colour; its colour is
    // COLOR_SHADEREDIT_COMMENT from the settings written in SetUp.
    script->setPlainText(QStringLiteral("// note"));

    QCustomAction* flat = nullptr;
    // Index 0 is the first scheme, "Flat", whose random brush colour has equal minimum and
    // maximum.
    for (QAction* a : window->colorSchemeActions)
        if (auto* custom = qobject_cast<QCustomAction*>(a); custom && custom->index == 0) flat = custom;
    ASSERT_NE(flat, nullptr);
    flat->trigger();

    // Minimum and maximum are both 10 200 30, so any random pick must give this colour, fully
    // opaque.
    const ObjectColor expected = Color_FromBytes(10, 200, 30, 255);
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const BrushRecord* brush = documents[i]->world->entities->firstBrush;
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->handle->displayColor, expected) << "document " << i;
        EXPECT_EQ(brush->firstFace->handle->displayColor, expected) << "document " << i;
    }
    const QList<QTextLayout::FormatRange> ranges = script->document()->firstBlock().layout()->formats();
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_EQ(ranges.first().format.foreground().color(), QColor(1, 2, 250));
}

// A changed undo level count empties every map's history; the next command records again. An
// unchanged count leaves the history alone.
TEST_F(BroadcastsTest, SettingsReapplyUndoLevelsToEveryDocument) {
    // Records exactly one undo level named "Test" holding the selected brushes.
    auto record = [](MapDocument* d) {
        Map_SelectAll(d->world, false);
        Undo_BeginLevel(d->undo, "Test");
        Undo_SaveSelectedBrushesChanged(d->undo, true);
        Undo_EndLevel(d->undo);
    };
    for (MapDocument* d : documents)
        record(d);
    // With the level count unchanged, the recorded levels must survive.
    window->applySettings();
    for (MapDocument* d : documents)
        EXPECT_NE(Undo_NewestLevel(d->undo), nullptr);

    // Adding 3 guarantees the count differs from the current one.
    const int32_t levels = window->settings.UndoLevels + 3;
    window->settings.UndoLevels = levels;
    // The minimum alpha set in the same call checks that other settings are applied too.
    window->settings.MinAlphaValue = 0.75f;
    window->applySettings();
    EXPECT_EQ(Render_GetMinAlpha(), 0.75f);
    for (MapDocument* d : documents) {
        // A changed count empties the history and stores the new count; recording again must then
        // work under that count.
        EXPECT_EQ(Undo_NewestLevel(d->undo), nullptr);
        EXPECT_EQ(d->undo->levels, nullptr);
        EXPECT_EQ(d->undo->levelCount, levels);
        record(d);
        ASSERT_NE(Undo_NewestLevel(d->undo), nullptr);
        EXPECT_STREQ(Undo_NewestLevel(d->undo)->name, "Test");
    }
}

// Re-checking the active map tells the tools of the selection only where they show it: under the
// selection tool, or while the face-properties dialog is open over another tool.
TEST_F(BroadcastsTest, ActiveStateNotifiesUnderTheSelectionToolOrTheFaceDialog) {
    const struct {
        int tool;
        bool faceDialog;
        bool notified;
    } cases[] = {
        {ToolId::Selection, false, true}, {ToolId::Entity, false, false}, {ToolId::Entity, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.faceDialog);
        // The tool is set directly, without the tool-change command.
        window->activeTool = (*window->toolSet)[c.tool];
        window->faceDialog.setVisible(c.faceDialog);
        commands.clear();
        window->checkActiveState(false, true);
        EXPECT_EQ(commands.contains("updateActions 115"), c.notified) << commands.join(", ").toStdString();
    }
    // The dialog and the selection tool are restored for later tests.
    window->faceDialog.hide();
    window->activeTool = (*window->toolSet)[ToolId::Selection];
}
