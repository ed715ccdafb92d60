/*
 * Tests of the main window's commands against the sample map, opened in an interactive window
 * whose top view is made the input view. Each test fires a command by its action name, then checks
 * the result through several sources: text dumps of the world, the names of undo levels, settings,
 * scripted prompts that record each question and give queued answers, and captured console lines.
 * The help tests swap in a recording URL opener or a desktop URL handler and clear it again after
 * each trigger, so later triggers go back to the default opener.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QUrl>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "document/CompilerOverlays.h"
#include "mainwindow/FileCommands.h"
#include "gamedata/GameConfig.h"
#include "gamedata/ModelCache.h"
#include "map/MapEntity.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/MapSelection.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "map/MapBrush.h"
#include "map/MapObject.h"
#include "map/ObjectRecords.h"
#include "views/AbstractTool.h"
#include "tools/ToolSet.h"
#include "tools/ToolSupport.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// The program's window on the sample map, its top view taking input.
class MainWindowCommandsTest : public cWindowFixture {
protected:
    void SetUp() override {
        cWindowFixture::SetUp();
        writeQuake3Config();
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        // A fatal assertion in SetUp stops gtest from running the test body, so no test runs
        // without its document.
        document = window->openFile(kSampleMap);
        ASSERT_NE(document, nullptr);
        // If the child window held more than one top view, the last one would win.
        for (cCanvas* view : window->activeChildWindow()->views)
            if (view->viewType == ViewType::Top) window->setActiveCanvas(view);
        // Commands that act on the view given input last now see the top view, though no input
        // event reached it.
        window->lastInputCanvas = window->focusView;
    }
    void TearDown() override {
        // The window goes before the base fixture's teardown runs.
        closeWithoutSaving(window);
        cWindowFixture::TearDown();
    }
    // A name with no action is silently skipped, so a mistyped command fails only through the
    // checks that follow it.
    void trigger(const char* name) {
        if (QAction* a = Window_Action(*window, name)) a->trigger();
    }
    // Walks from undoChain along next, so index 0 is the head of the chain.
    QStringList undoNames() const {
        QStringList names;
        for (const UndoLevel* level = document->undo->undoChain; level; level = level->next)
            names.append(QString::fromLatin1(level->name));
        return names;
    }
    // Dumps are compared as text, so any change in the world shows up as a different byte array.
    QByteArray dump() const { return Map_DumpWorld(document->world); }
    // The first line where two dumps differ; empty when they are equal.
    static std::string firstDifference(const QByteArray& a, const QByteArray& b) {
        // QList::value returns an empty array past the end, so an extra trailing line is compared
        // with "". For example, "a\nb" against "a" gives "b | ".
        const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
            if (la.value(i) != lb.value(i)) return (la.value(i) + " | " + lb.value(i)).toStdString();
        return std::string();
    }
    // The action states follow the selection as after a click.
    void selectAll() {
        Map_SelectAll(document->world, false);
        window->notifySelectionChanged();
    }

    // The fixture owns the window; document is the pointer openFile returned and is not deleted
    // here.
    std::unique_ptr<cMainWindow> window;
    MapDocument* document = nullptr;
};

} // namespace

// The cases expect 16 to go up to 32 and 32 to go down to 16. 384 going up lands on 512 and 3
// going down lands on 1. Values already at a limit stay where they are.
TEST_F(MainWindowCommandsTest, GridStaysWithinOneTo512) {
    struct Case {
        int from;
        const char* command;
        int to;
    };
    for (const Case& c : {Case{1, "MapGrid-", 1}, Case{3, "MapGrid-", 1}, Case{32, "MapGrid-", 16},
                          Case{512, "MapGrid+", 512}, Case{384, "MapGrid+", 512}, Case{16, "MapGrid+", 32}}) {
        window->settings.CurrentGridSize = c.from;
        trigger(c.command);
        // The streamed start value and command name identify the failing case.
        EXPECT_EQ(window->settings.CurrentGridSize, c.to) << c.from << " " << c.command;
    }
}

TEST_F(MainWindowCommandsTest, RotateClockwiseThenBackLeavesTwoLevelsAndUndoRestores) {
    selectAll();
    const QByteArray before = dump();
    // The level count is taken after the selection, so only the two rotations may add to it.
    const int levels = undoNames().size();
    trigger("ToolsRotC");
    const QByteArray turned = dump();
    EXPECT_NE(turned, before);
    trigger("ToolsRotA");
    // Entities that had no angles now say "0 0 0": the same direction.
    QByteArray back = dump();
    back.replace("  key \"angles\" \"0 0 0\"\n", "");
    // firstDifference prints the first line that differs instead of two whole dumps.
    EXPECT_EQ(firstDifference(back, before), "");
    const QStringList names = undoNames();
    // Exactly two new levels: one for each rotation, with none merged or skipped.
    ASSERT_EQ(names.size(), levels + 2);
    EXPECT_EQ(names[0], "Rotate Selection");
    EXPECT_EQ(names[1], "Rotate Selection");
    trigger("EditUndo");
    // The undo checks compare unedited dumps, so undoing also removes the "angles" key that the
    // rotations added.
    EXPECT_EQ(dump(), turned);
    trigger("EditUndo");
    EXPECT_EQ(dump(), before);
}

TEST_F(MainWindowCommandsTest, NothingSelectedMakesNoLevel) {
    Map_SelectNone(document->world);
    window->notifySelectionChanged();
    const int levels = undoNames().size();
    // None of these four commands may add a level while nothing is selected.
    for (const char* name : {"ToolsRotC", "ToolsAlignL", "ToolsFlipH", "ToolsSnapSel"})
        trigger(name);
    EXPECT_EQ(undoNames().size(), levels);
}

TEST_F(MainWindowCommandsTest, UndoWithNothingToUndoLeavesTheMapUnmodified) {
    Undo_Reset(document->undo);
    // The flag is cleared after the reset, so any setting of it by an empty undo or redo would be
    // seen.
    document->modified = false;
    trigger("EditUndo");
    trigger("EditRedo");
    EXPECT_FALSE(document->modified);
}

TEST_F(MainWindowCommandsTest, MorphQuestionAnsweredNoChangesNothing) {
    selectAll();
    window->toolVertexManipulation();
    // The check is fatal because the rotation must start from the vertex tool to raise the morph
    // question.
    ASSERT_EQ(Tool_Id(window->activeTool), ToolId::Vertex);
    const QByteArray before = dump();
    const int levels = undoNames().size();
    // The script must exist before the trigger so that it answers the morph question with No.
    cPromptScript prompts;
    prompts.answerButton(PromptButton::No);
    trigger("ToolsRotC");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.startsWith("You must exit morph mode"));
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Vertex);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(undoNames().size(), levels);
}

TEST_F(MainWindowCommandsTest, ToolSwitches) {
    // The clip tool again keeps it; magnify over the vertex tool keeps that one underneath until
    // the next switch.
    window->toolClipper();
    // A second toolClipper call must not switch away from the clip tool.
    window->toolClipper();
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Clip);
    window->toolVertexManipulation();
    window->toolMagnify();
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Magnify);
    EXPECT_EQ(Tool_Id(window->secondaryTool), ToolId::Vertex);
    window->toolBrush();
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Brush);
    // Choosing another tool drops the tool kept underneath the magnifier.
    EXPECT_EQ(window->secondaryTool, nullptr);
    // Texture application on and off: the selection tool with nothing selected.
    selectAll();
    window->toolTextureApplication();
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Texture);
    window->toolTextureApplication();
    // The second call leaves texture application; the selection checks below expect the selection
    // to be emptied as well.
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Selection);
    EXPECT_EQ(document->world->selectedBrushes, nullptr);
    EXPECT_EQ(document->world->selectedEntities, nullptr);
}

TEST_F(MainWindowCommandsTest, CoplanarMergeIsCheckedWhenMergingIsOn) {
    // The test runs only if the action exists; each step compares its checked mark with the
    // setting.
    QAction* merge = Window_Action(*window, "ToolsVertexCM");
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->isChecked(), window->settings.VertexToolCoplanarMerge);
    merge->trigger();
    EXPECT_EQ(merge->isChecked(), window->settings.VertexToolCoplanarMerge);
    // Two triggers bring the setting back to where it started, so the test leaves it unchanged.
    merge->trigger();
    EXPECT_EQ(merge->isChecked(), window->settings.VertexToolCoplanarMerge);
}

TEST_F(MainWindowCommandsTest, IncrementalNames) {
    const QString dir = path("maps");
    QDir().mkpath(dir);
    // A folder whose name looks like a version, so the expected "x_v.1/y_v01.zmf" shows that only
    // the file name is read.
    QDir().mkpath(path("x_v.1"));
    struct Case {
        const char* file;
        const char* next;
    };
    // Worked cases: "_v7" becomes "_v08" with two digits, "_v99" becomes "_v100", and a bare "_v."
    // or a name without a version gets "_v01".
    for (const Case& c : {Case{"maps/x_v.zmf", "maps/x_v01.zmf"}, Case{"maps/x.zmf", "maps/x_v01.zmf"},
                          Case{"maps/x_v7.zmf", "maps/x_v08.zmf"}, Case{"maps/m_v09.zmf", "maps/m_v10.zmf"},
                          Case{"maps/m_v99.zmf", "maps/m_v100.zmf"}, Case{"x_v.1/y.zmf", "x_v.1/y_v01.zmf"}})
        EXPECT_EQ(File_IncrementalName(path(c.file)), path(c.next)) << c.file;
    // A sequence started before is never overwritten.
    writeFile("maps/map_v03_v01.zmf", "kept");
    // Because map_v03_v01 already exists, the new sequence starts at _v02.
    EXPECT_EQ(File_NewSequenceName(path("maps/map_v03.zmf")), path("maps/map_v03_v02.zmf"));
}

TEST_F(MainWindowCommandsTest, IncrementalSaveWritesTheNextVersion) {
    const QString first = path("inc_v01.zmf");
    // With no path, Save As has to ask, and the script answers with inc_v01.
    window->documents.first()->filePath.clear();
    {
        cPromptScript prompts;
        prompts.answerText(first);
        trigger("FileSaveAs");
    }
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_EQ(document->filePath, first);
    // The script's scope has ended, so no answer is queued; the expected result is inc_v02 beside
    // the first file.
    trigger("FileSaveIncr");
    EXPECT_TRUE(QFile::exists(path("inc_v02.zmf")));
    EXPECT_EQ(document->filePath, path("inc_v02.zmf"));
}

namespace {
// The recorder is a plain function with no context argument, so it keeps its list at namespace
// scope; it always reports success.
QList<QUrl> g_openedUrls;
bool recordUrl(const QUrl& url) {
    g_openedUrls.append(url);
    return true;
}
} // namespace

TEST_F(MainWindowCommandsTest, HelpTopicsOpensTheManualAsAFileUrl) {
    // A base folder whose name has a space, "#" and "%".
    const QString base = path("odd #1 %20 dir");
    QDir().mkpath(base);
    QFile manual(base + "/KDKManual.pdf");
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    // The manual is looked up under the base directory set here.
    App_SetBaseDirectory(base);
    g_openedUrls.clear();
    // The opener is cleared right after each trigger so that later triggers use the default again.
    App_SetUrlOpener(recordUrl);
    trigger("HelpTopics");
    App_SetUrlOpener(nullptr);
    ASSERT_EQ(g_openedUrls.size(), 1);
    EXPECT_TRUE(g_openedUrls[0].isLocalFile());
    // The round trip through a file URL must keep the space, "#" and "%" intact.
    EXPECT_EQ(g_openedUrls[0].toLocalFile(), base + "/KDKManual.pdf");
    // The manual is there but nothing can show it: the user learns that no viewer is installed and
    // where the manual is, not that the file could not be opened.
    {
        cConsoleCapture console;
        cPromptScript prompts;
        // An opener that reports failure stands for a desktop with no viewer for the file.
        App_SetUrlOpener([](const QUrl&) { return false; });
        trigger("HelpTopics");
        App_SetUrlOpener(nullptr);
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked[0].text.contains("No PDF viewer is installed"))
            << prompts.asked[0].text.toStdString();
        EXPECT_TRUE(prompts.asked[0].text.contains(QDir::toNativeSeparators(base + "/KDKManual.pdf")));
        EXPECT_EQ(console.lines.filter("no PDF viewer").size(), 1);
        EXPECT_TRUE(console.lines.filter("could not open").isEmpty());
    }
    // No manual: only a console warning.
    QFile::remove(base + "/KDKManual.pdf");
    cConsoleCapture console;
    App_SetUrlOpener(recordUrl);
    trigger("HelpTopics");
    App_SetUrlOpener(nullptr);
    // The list was cleared only before the first trigger, so a count that stays at 1 means the
    // missing manual never reached the opener.
    EXPECT_EQ(g_openedUrls.size(), 1);
    EXPECT_EQ(console.lines.filter("doesn't exist").size(), 1);
}

// Stands in for the desktop's document opener while it exists.
class cFileUrlCapture : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the slot named "open" by name for every "file" URL while this object
    // lives; the slot must be invocable, hence public slots.
    cFileUrlCapture() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Unregisters the handler so later openUrl calls go back to the desktop.
    ~cFileUrlCapture() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(MainWindowCommandsTest, HelpTopicsAsksTheDesktopToOpenTheBuiltManual) {
    // The build renders the manual beside the program.
    const QString manual = QStringLiteral(ZARV_BIN_DIR "/KDKManual.pdf");
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << manual.toStdString();
    // The first five bytes must be the PDF signature, so a placeholder file fails here.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 100000) << "the manual has its pictures";
    App_SetBaseDirectory(QStringLiteral(ZARV_BIN_DIR));
    cFileUrlCapture desktop;
    trigger("HelpTopics");
    ASSERT_EQ(desktop.opened.size(), 1);
    // Canonical paths make symlinks and relative parts of the build folder compare equal.
    EXPECT_EQ(QFileInfo(desktop.opened[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(manual).canonicalFilePath());
}

TEST_F(MainWindowCommandsTest, ExportMessagesWritesCrLfAndReportsAFailedWrite) {
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("console"));
    ASSERT_NE(dock, nullptr);
    auto* edit = dock->findChild<QTextEdit*>();
    // If the dock holds no QTextEdit, one is installed so the test can fill the console text
    // itself.
    if (!edit) {
        edit = new QTextEdit;
        dock->setWidget(edit);
    }
    // An empty console asks nothing.
    edit->clear();
    {
        cPromptScript prompts;
        trigger("WindowMsgExp");
        EXPECT_TRUE(prompts.asked.isEmpty());
    }
    edit->setPlainText(QStringLiteral("first line\nsecond line"));
    {
        cPromptScript prompts;
        // Answered without an extension; the file read below is log.txt, so ".txt" is expected to
        // be added.
        prompts.answerText(path("log"));
        trigger("WindowMsgExp");
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].filter, "Text files (*.txt)");
    }
    const QByteArray written = readFile("log.txt");
    // The newline between the two lines must be written as CR LF, with no bare LF left.
    EXPECT_TRUE(written.contains("first line\r\nsecond line")) << written.toStdString();
    EXPECT_FALSE(written.contains("line\nsecond"));
    {
        cPromptScript prompts;
        prompts.answerText(path("no such folder/log.txt"));
        trigger("WindowMsgExp");
        // The failing save shows two questions, the file dialog first and then the failure box.
        ASSERT_EQ(prompts.asked.size(), 2);
        EXPECT_TRUE(prompts.asked[1].text.startsWith("Failed to write: "))
            << prompts.asked[1].text.toStdString();
    }
}

TEST_F(MainWindowCommandsTest, IndependentNewWindowsCycleThroughThreeLayouts) {
    window->settings.IndependentWindows = true;
    QList<int> types;
    for (int i = 0; i < 4; ++i) {
        // Each command is issued with the first window active, so the layout comes from the cycle
        // and not from the window in front.
        window->mdiArea->setActiveSubWindow(window->mdiArea->subWindowList().first());
        trigger("WindowNew");
        // The new window is expected last in the area's list, holding a single view.
        auto* child = qobject_cast<cChildWindow*>(window->mdiArea->subWindowList().last()->widget());
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->views.size(), 1);
        types.append(child->views[0]->viewType);
    }
    // Four new windows go 1, 2, 3 and then back to 1.
    EXPECT_EQ(types, QList<int>({1, 2, 3, 1}));
}

TEST_F(MainWindowCommandsTest, UnavailableCommandNamesItselfWithoutAmpersands) {
    QAction labelled(QStringLiteral("Create Pre&fab"));
    // Both actions use string-based connections to the same slot; only the labelled one may raise
    // a message.
    QObject::connect(&labelled, SIGNAL(triggered()), window.get(), SLOT(msgFeatureUnderDevelopment()));
    QAction blank;
    QObject::connect(&blank, SIGNAL(triggered()), window.get(), SLOT(msgFeatureUnderDevelopment()));
    cPromptScript prompts;
    labelled.trigger();
    blank.trigger();
    // One question in total: the action with no text asks nothing.
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.contains("\"Create Prefab\"")) << prompts.asked[0].text.toStdString();
    EXPECT_FALSE(prompts.asked[0].text.contains('&'));
}

TEST_F(MainWindowCommandsTest, HideAndShowCountWhatTheyReveal) {
    MapWorld* world = document->world;
    int entities = 0;
    // Starts after the head of the list, so the world entity is left out of the entity count; the
    // brush count below includes its brushes.
    for (EntityRecord* e = world->entities->next; e; e = e->next)
        ++entities;
    int brushes = 0;
    for (EntityRecord* e = world->entities; e; e = e->next)
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            ++brushes;
    // At least two brushes are needed for the count check to mean anything.
    ASSERT_GT(brushes, 1);
    selectAll();
    trigger("ViewHideSel");
    EXPECT_EQ(world->selectedBrushes, nullptr);
    EXPECT_EQ(world->selectedEntities, nullptr);
    EXPECT_FALSE(world->entities->flags & RecordFlag::Hidden); // the world entity stays
    cConsoleCapture console;
    {
        cPromptScript prompts;
        trigger("ViewShowHidden");
        // While there are hidden objects, revealing them asks nothing and writes a console line.
        EXPECT_TRUE(prompts.asked.isEmpty());
    }
    // Every hidden brush comes back and is counted.
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_TRUE(console.lines[0].contains(QStringLiteral(" brushes and 0 groups)")))
        << console.lines[0].toStdString();
    EXPECT_TRUE(console.lines[0].contains(QStringLiteral("object(s) revealed (%1 entities").arg(entities)))
        << console.lines[0].toStdString();
    // Counts the brushes without the Hidden flag, which must come back to the full count.
    int shown = 0;
    for (EntityRecord* e = world->entities; e; e = e->next)
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            shown += !(b->flags & RecordFlag::Hidden);
    EXPECT_EQ(shown, brushes);
    console.clear();
    cPromptScript prompts;
    // Now that nothing is hidden, the same command asks a question and writes nothing to the
    // console.
    trigger("ViewShowHidden");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, "There are no hidden objects.");
    EXPECT_TRUE(console.lines.isEmpty());
}

// A map that was never saved and whose Save As is cancelled has no name to export under.
TEST_F(MainWindowCommandsTest, RunOfAnUnsavedMapWithSaveAsCancelledWritesNothing) {
    document->filePath.clear();
    // Both paths are cleared so there is no name to export under.
    document->exportPath.clear();
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    const int beeps = Prompt_BeepCount();
    cConsoleCapture console;
    cPromptScript prompts; // Save As: cancelled
    window->cmdFileRun();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::SaveFileName);
    // The cancelled run beeps exactly once.
    EXPECT_EQ(Prompt_BeepCount(), beeps + 1);
    EXPECT_EQ(console.lines.filter("can't compile, map was not exported!").size(), 1);
    // The folder listing stays the same, so no export file was written.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(document->exportPath.isEmpty());
}

TEST_F(MainWindowCommandsTest, OpenOffersEveryImportFormatAndKeepsTheChosenFilter) {
    QDir().mkpath(path("maps"));
    // A project copy of the sample, to be opened through the dialog.
    ASSERT_TRUE(Project_Save(document, path("maps/a.zmf"), false, true));
    QFile::copy(kSampleMap, path("maps/b.map"));
    // Every readable kind first; the dialog starts beside the active map.
    QString expected = QStringLiteral("Z.A.R.V. Projects (*.zmf)");
    QStringList patterns{QStringLiteral("*.zmf")};
    // Each format adds its own filter entry, but its pattern goes into the "all" list only once.
    // For example, two formats sharing ".map" give a single "*.map".
    for (const MapFormatEntry& format : window->plugins.importFormats) {
        expected += QStringLiteral(";;%1 (*%2)").arg(format.name, format.extension);
        if (!patterns.contains("*" + format.extension)) patterns.append("*" + format.extension);
    }
    ASSERT_TRUE(patterns.contains("*.map"));
    const QString all = QStringLiteral("All supported formats (%1)").arg(patterns.join(' '));
    expected = all + ";;" + expected;
    // Set so that the dialog is expected to preselect the combined filter.
    window->settings.RecentOpenFilter = all;
    window->gameConfigs.current->MapSourceFileDirectory = path("maps");
    const int open = window->documents.size();
    {
        cPromptScript prompts; // cancelled
        trigger("FileOpen");
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].kind, PromptKind::OpenFileNames);
        EXPECT_EQ(prompts.asked[0].filter, expected);
        EXPECT_EQ(prompts.asked[0].selectedFilter, all);
        // The expected folder is the active map's folder, not the MapSourceFileDirectory set
        // above.
        EXPECT_EQ(prompts.asked[0].directory, QFileInfo(kSampleMap).absolutePath());
    }
    EXPECT_EQ(window->documents.size(), open);
    EXPECT_EQ(window->settings.RecentOpenFilter, all);
    const QString project = "Z.A.R.V. Projects (*.zmf)";
    {
        cPromptScript prompts;
        // Two paths separated by a newline answer the multi-file dialog; the filter answer below
        // is remembered afterwards.
        prompts.answerText(path("maps/a.zmf") + "\n" + path("maps/b.map"));
        prompts.answerFilter(project);
        trigger("FileOpen");
    }
    ASSERT_EQ(window->documents.size(), open + 2);
    EXPECT_EQ(window->documents[open]->filePath, path("maps/a.zmf"));
    EXPECT_EQ(window->documents[open + 1]->filePath, path("maps/b.map"));
    // The reopened project must hold the same world as the document it was saved from.
    EXPECT_EQ(Map_DumpWorld(window->documents[open]->world), Map_DumpWorld(document->world));
    EXPECT_EQ(window->settings.RecentOpenFilter, project);
    // Compared with the canonical form, so the remembered folder is expected to be resolved.
    EXPECT_EQ(window->settings.RecentMapDirectory, QFileInfo(path("maps")).canonicalFilePath());
}

TEST_F(MainWindowCommandsTest, OverlaysComeFromTheCompileFolder) {
    window->gameConfigs.current->MapSourceFileDirectory = path("maps");
    MapWorld* world = document->world;
    // Both pointfiles: the ".lin" is offered.
    writeFile("maps/sample.lin", "0 0 0\n64 0 0\n64 64 0\n");
    writeFile("maps/sample.pts", "0 0 0\n64 0 0\n");
    {
        cPromptScript prompts;
        prompts.answerButton(PromptButton::Yes);
        trigger("MapLoadPTS");
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text, "Load default pointfile?\n(" + path("maps/sample.lin") + ")");
    }
    // Three points come from the three lines of the ".lin" file.
    EXPECT_EQ(Map_PointfileCount(world), 3);
    // An empty ".lin" is no default; No to the ".pts" opens the dialog there.
    writeFile("maps/sample.lin", "");
    {
        cPromptScript prompts;
        prompts.answerButton(PromptButton::No);
        prompts.answerText(path("maps/sample.pts"));
        // Two questions: the default ".pts", answered No, and then the dialog, which loads the
        // ".pts" answered by the script.
        trigger("MapLoadPTS");
        ASSERT_EQ(prompts.asked.size(), 2);
        EXPECT_TRUE(prompts.asked[0].text.contains("sample.pts"));
        EXPECT_EQ(prompts.asked[1].kind, PromptKind::OpenFileName);
        EXPECT_EQ(prompts.asked[1].directory, path("maps/sample.pts"));
        EXPECT_EQ(prompts.asked[1].filter, "Pointfiles (*.lin *.pts)");
    }
    // Two points, from the ".pts" file chosen in the dialog.
    EXPECT_EQ(Map_PointfileCount(world), 2);
    // A portal file under another suffix is refused as format 0.
    writeFile("maps/leak.txt", "PRT1\n2\n1\n4 0 1 (0 0 0 ) (0 64 0 ) (0 64 64 ) (0 0 64 )\n");
    cConsoleCapture console;
    {
        cPromptScript prompts; // no default: straight to the dialog
        prompts.answerText(path("maps/leak.txt"));
        trigger("MapLoadPortal");
        ASSERT_EQ(prompts.asked.size(), 1);
        // With no ".prt" file to offer, the dialog still opens at the name one would have.
        EXPECT_EQ(prompts.asked[0].directory, path("maps/sample.prt"));
        EXPECT_EQ(prompts.asked[0].filter, "Portal files (*.prt)");
    }
    EXPECT_TRUE(console.contains("unknown portal file format (0)"));
    EXPECT_EQ(Map_Portals(world), nullptr);
    // The same text under the ".prt" name is offered as the default and loads.
    QFile::copy(path("maps/leak.txt"), path("maps/sample.prt"));
    {
        cPromptScript prompts;
        prompts.answerButton(PromptButton::Yes);
        trigger("MapLoadPortal");
    }
    EXPECT_NE(Map_Portals(world), nullptr);
    // Hull files: no question, the dialog starts at the ".p0" name.
    {
        cPromptScript prompts;
        // No button answer is queued; the dialog is the only question.
        trigger("MapLoadHull");
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].directory, path("maps/sample.p0"));
        EXPECT_EQ(prompts.asked[0].filter, "Hull files (*.p0 *.p1 *.p2 *.p3)");
    }
}

TEST_F(MainWindowCommandsTest, ViewModelPassesAnyModelPathAsOneArgument) {
    // The viewer: a script that writes each argument on a line.
    const QString out = path("args.txt");
    // The script writes to a ".part" file and renames it, so args.txt appears whole and the poll
    // below never reads it half written.
    writeFile("viewer.sh", ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + out + ".part\"\nmv \"" +
                            out + ".part\" \"" + out + "\"\n")
                               .toUtf8());
    QFile::setPermissions(path("viewer.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The viewer setting carries two arguments of its own, which are expected ahead of the model
    // path.
    window->gameConfigs.current->ModelViewer = path("viewer.sh") + " -skin 1";
    MapWorld* world = document->world;
    EntityRecord* entity = world->entities->next;
    // Skips entities that have brushes, so the model goes onto a point entity.
    while (entity && entity->firstBrush)
        entity = entity->next;
    ASSERT_NE(entity, nullptr);
    // Each name reaches the viewer whole: no quoting, splitting or shell in between.
    for (const char* name :
         {"my models/box #1.md3", "in\"j\" \"-bogus\".md3", "it's $HOME; `x`.md3", "models/-skin 2.md3"}) {
        SCOPED_TRACE(name);
        const QString model = path(name);
        writeFile(name, "not a model");
        QFile::remove(out);
        // An entry the cache holds under its full path, unloaded: the viewer reads the file itself.
        auto* attached = static_cast<EntityModel*>(Sys_Alloc(sizeof(EntityModel)));
        attached->entry = Model_AcquireModel(&window->models, model, nullptr);
        // The entity's current model is released before the new entry is attached in its place.
        entity->handle->releaseModel();
        entity->model = attached;
        entity->modelKind = EntityModelKind::Model;
        Map_SelectNone(world);
        Map_SelectObject(world, entity);
        window->notifySelectionChanged();
        cConsoleCapture console;
        window->cmdViewOpenModel();
        EXPECT_TRUE(console.contains("Viewing: \"" + model + "\"")) << console.lines.join('\n').toStdString();
        // Polls for up to 500 times 10 ms, since the viewer runs on its own.
        for (int i = 0; i < 500 && !QFile::exists(out); ++i)
            QThread::msleep(10);
        // The exact order is expected: "-skin", then "1", then the whole model path.
        EXPECT_EQ(readFile("args.txt"), ("-skin\n1\n" + model + "\n").toUtf8());
    }
    cConsoleCapture console;
    // Two entities: the head of the selection has no model of its own to show.
    EntityRecord* other = entity->next;
    while (other && other->firstBrush)
        other = other->next;
    ASSERT_NE(other, nullptr);
    // The entity found above stays selected, and the second one is added to the selection.
    Map_SelectObject(world, other);
    console.clear();
    window->cmdViewOpenModel();
    EXPECT_TRUE(console.contains(QStringLiteral("%1 doesn't have a model attached").arg(other->classname)))
        << console.lines.join('\n').toStdString();
}

#include "MainWindowCommands_test.moc"
