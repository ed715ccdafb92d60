/*
 * Tests drive the MapDocument Project_* functions through the fixture. They cover constructing
 * documents and new maps, choosing and rebinding a game configuration, window titles and close
 * questions, broadcasts to windows, backups, saving through ZMF or plugin formats, imports and
 * loads. Each test reads its results from the document's fields, from the files in the scratch
 * folder, from the captured console and from the questions that the scripted prompts recorded.
 * Some tests run the call in a child process, either to switch users or to limit how long a load
 * may take.
 */
#include "document/Autosave.h"
#include "document/MapDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "SyscallFault.h"
#include "core/Prompt.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "document/ZmfFile.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapFormats.h"
#include "gamedata/MapProfile.h"
#include "mainwindow/MainWindow.h"
#include "map/MapCamera.h"
#include "views/ChildWindow.h"

#include "MapDocumentFixture.h"

using namespace documenttest;

namespace {

// ---- Construction and new maps -----------------------------------------------------------------

TEST_F(MapDocumentTest, ConstructionGivesAnEmptyNewDocumentWithHistory) {
    // The settings are read when the document is constructed, so setting UndoLevels first gives a
    // history of 7 levels.
    g_mainWindow->settings.UndoLevels = 7;
    MapDocument* document = newDocument();
    EXPECT_TRUE(document->isNew);
    EXPECT_FALSE(document->modified);
    ASSERT_NE(document->world, nullptr);
    EXPECT_EQ(document->world->owner, document);
    // The map handle of the world leads back to its document, so a function given only a handle
    // can reach the document.
    EXPECT_EQ(Project_FromHandle(Map_Handle(document->world)), document);
    ASSERT_NE(document->undo, nullptr);
    EXPECT_EQ(document->undo->levelCount, 7);
    EXPECT_TRUE(document->undo->enabled);
    // The test expects every selection box to start invalid, with mins above maxs on the first
    // axis.
    for (const SelectionBox& box : document->selectionBoxes) {
        EXPECT_EQ(box.valid, 0u);
        EXPECT_GT(box.mins[0], box.maxs[0]);
    }
}

// A setting of 1 and a setting of 0 both come out as 2, whether read from a new document's history
// or from Project_UndoLevelCount directly.
TEST_F(MapDocumentTest, UndoLevelsBelowTwoAreClampedSoTheRingHolds) {
    g_mainWindow->settings.UndoLevels = 1;
    EXPECT_EQ(newDocument()->undo->levelCount, 2);
    g_mainWindow->settings.UndoLevels = 0;
    EXPECT_EQ(Project_UndoLevelCount(), 2);
}

TEST_F(MapDocumentTest, UndoSwitchedOffGivesADisabledHistory) {
    g_mainWindow->settings.UndoEnabled = false;
    EXPECT_FALSE(newDocument()->undo->enabled);
}

// Destroying a does not give its number back: b and c still take first + 1 and first + 2.
TEST_F(MapDocumentTest, NewMapsAreNumberedInCreationOrder) {
    const int32_t first = Project_NextMapNumber();
    MapDocument* a = newMap();
    Project_Destroy(a);
    MapDocument* b = newMap();
    MapDocument* c = newMap();
    EXPECT_EQ(a->title, QStringLiteral("Map%1").arg(first));
    EXPECT_EQ(b->title, QStringLiteral("Map%1").arg(first + 1));
    EXPECT_EQ(c->title, QStringLiteral("Map%1").arg(first + 2));
    // The creation message names the title of the configuration that was chosen.
    EXPECT_TRUE(
        console.contains(QStringLiteral("Created new project with game configuration \"Test Game\"")));
}

TEST_F(MapDocumentTest, NewMapHasTheWorldEntityAndIsBoundToItsConfiguration) {
    MapDocument* document = newMap();
    ASSERT_NE(document->world->entities, nullptr);
    EXPECT_STREQ(document->world->entities->classname, "worldspawn");
    EXPECT_TRUE(document->world->entities->flags & EntityFlag::World);
    EXPECT_EQ(document->gameConfig, &config);
    // inUseCount counts the documents bound to a configuration: 1 after newMap, and back to 0 once
    // the document is destroyed.
    EXPECT_EQ(config.inUseCount, 1);
    EXPECT_EQ(g_mainWindow->gameConfigs.current, &config);
    EXPECT_TRUE(document->isNew);
    EXPECT_TRUE(document->filePath.isEmpty());
    Project_Destroy(document);
    EXPECT_EQ(config.inUseCount, 0);
}

// ---- Choosing the game configuration ----------------------------------------------------------

TEST_F(MapDocumentTest, WithoutConfigurationsNothingIsCreated) {
    // With no configurations, the single question is a message. The map counter does not move, so
    // a failed creation uses up no number.
    g_mainWindow->gameConfigs.configs.clear();
    const int32_t next = Project_NextMapNumber();
    EXPECT_FALSE(Project_New(newDocument()));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(
        prompts.asked[0].text.startsWith(QStringLiteral("No game configurations are available. You must")));
    EXPECT_EQ(Project_NextMapNumber(), next);
}

// A list of only disabled configurations gets its own wording, separate from the empty-list
// message.
TEST_F(MapDocumentTest, WithOnlyDisabledConfigurationsNothingIsCreated) {
    config.Enabled = false;
    EXPECT_FALSE(Project_New(newDocument()));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("but they are disabled")));
}

// The chooser lists the enabled titles in list order, so "Off" is left out. answerChoice(1) then
// picks "Second", which is the second listed item even though it is the third entry in configs.
TEST_F(MapDocumentTest, SeveralEnabledConfigurationsAreChosenFromTheEnabledOnes) {
    GameConfig disabled, second;
    disabled.Title = QStringLiteral("Off");
    disabled.Enabled = false;
    second.Title = QStringLiteral("Second");
    g_mainWindow->gameConfigs.configs = {&config, &disabled, &second};

    prompts.answerChoice(1);
    MapDocument* document = newMap();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].items, (QStringList{QStringLiteral("Test Game"), QStringLiteral("Second")}));
    EXPECT_EQ(document->gameConfig, &second);
    EXPECT_EQ(document->gameConfigName, QStringLiteral("Second"));
    EXPECT_EQ(second.inUseCount, 1);

    // Rejecting the chooser creates nothing.
    EXPECT_FALSE(Project_New(newDocument()));
    Project_Destroy(document);
    EXPECT_EQ(second.inUseCount, 0);
}

// Rebinding matches by Title rather than by pointer: rebuilt shares config's title, so the
// document moves to rebuilt and its count becomes 1. The history is resized from the current
// setting, 9. When no configuration has that title, the binding becomes null.
TEST_F(MapDocumentTest, RebindFollowsTheConfigurationByTitleAndResizesTheHistory) {
    MapDocument* document = newMap();
    GameConfig rebuilt;
    rebuilt.Title = config.Title;
    g_mainWindow->gameConfigs.configs = {&rebuilt};
    g_mainWindow->settings.UndoLevels = 9;
    Project_RebindGameConfig(document);
    EXPECT_EQ(document->gameConfig, &rebuilt);
    EXPECT_EQ(rebuilt.inUseCount, 1);
    EXPECT_EQ(document->undo->levelCount, 9);

    g_mainWindow->gameConfigs.configs.clear();
    Project_RebindGameConfig(document);
    EXPECT_EQ(document->gameConfig, nullptr);
}

// ---- Titles and windows ------------------------------------------------------------------------

TEST_F(MapDocumentTest, TitlesCarryTheWindowNumberAndTheModifiedMark) {
    // With one window the title is the plain map title. With two, each window adds ":" and its
    // position from 1, plus "*" while the map is modified.
    MapDocument* document = newMap();
    cRecordingWindow one, two;
    Project_AddWindow(document, &one);
    Project_UpdateTitles(document);
    EXPECT_EQ(one.windowTitle(), document->title);

    Project_AddWindow(document, &two);
    // The tests use both forms of Project_SetModified, one taking the world's map handle and one
    // taking the document, and both set modified.
    Project_SetModified(Map_Handle(document->world));
    EXPECT_TRUE(document->modified);
    EXPECT_EQ(one.windowTitle(), document->title + QStringLiteral(":1*"));
    EXPECT_EQ(two.windowTitle(), document->title + QStringLiteral(":2*"));

    // Not the last window: closes without a question and the other is renumbered.
    EXPECT_TRUE(two.requestClose());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(one.windowTitle(), document->title + QStringLiteral("*"));
    // saveAsked is set only when the last window closes, as the next test shows.
    EXPECT_FALSE(document->saveAsked);
}

// An unmodified map closes its last window without a question, but saveAsked is still set and the
// window list is emptied.
TEST_F(MapDocumentTest, ClosingTheLastWindowAsksOnlyWhenModified) {
    MapDocument* document = newMap();
    cRecordingWindow window;
    Project_AddWindow(document, &window);
    EXPECT_TRUE(window.requestClose());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(document->saveAsked);
    EXPECT_TRUE(document->windows.isEmpty());
}

// The question names the map title and uses the application title. Cancel makes requestClose
// return false and keeps the window. No then closes it without saving.
TEST_F(MapDocumentTest, CancelOnTheLastWindowKeepsItOpen) {
    MapDocument* document = newMap();
    cRecordingWindow window;
    Project_AddWindow(document, &window);
    Project_SetModified(document);
    prompts.answerButton(PromptButton::Cancel);
    EXPECT_FALSE(window.requestClose());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Save changes to %1?").arg(document->title));
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("Z.A.R.V."));
    EXPECT_EQ(document->windows.size(), 1);

    prompts.answerButton(PromptButton::No);
    EXPECT_TRUE(window.requestClose());
    EXPECT_TRUE(document->saveAsked);
}

// Each call asks once, so the two calls leave two questions in total. Once the windows are closed,
// every window holds a single "close" call and is marked closedByDocument.
TEST_F(MapDocumentTest, CloseAllWindowsAsksOnceAndClosesEveryWindow) {
    MapDocument* document = newMap();
    cRecordingWindow one, two;
    Project_AddWindow(document, &one);
    Project_AddWindow(document, &two);
    Project_SetModified(document);

    prompts.answerButton(PromptButton::Cancel);
    EXPECT_FALSE(Project_CloseAllWindows(document));
    EXPECT_EQ(document->windows.size(), 2);

    prompts.answerButton(PromptButton::No);
    EXPECT_TRUE(Project_CloseAllWindows(document));
    EXPECT_TRUE(document->windows.isEmpty());
    for (cRecordingWindow* window : {&one, &two}) {
        EXPECT_TRUE(window->closedByDocument);
        EXPECT_EQ(window->calls, QStringList{QStringLiteral("close")});
        EXPECT_TRUE(window->requestClose()); // the handler accepts without asking again
    }
    EXPECT_EQ(prompts.asked.size(), 2);
}

TEST_F(MapDocumentTest, BroadcastsReachEveryWindowInOrder) {
    MapDocument* document = newMap();
    cRecordingWindow one, two;
    Project_AddWindow(document, &one);
    Project_AddWindow(document, &two);
    // The mask of Views2D and View3D is recorded as "redraw 3". Both windows get the same calls in
    // the same order.
    Project_RedrawViews(document, ViewMask::Views2D | ViewMask::View3D);
    Project_SetZoom(document, 2.0f);
    const QStringList expected{QStringLiteral("redraw 3"), QStringLiteral("zoom 2")};
    EXPECT_EQ(one.calls, expected);
    EXPECT_EQ(two.calls, expected);
    // The test expects no canvas for 1 from the recording windows.
    EXPECT_EQ(Project_FindCanvas(document, 1), nullptr);
}

TEST_F(MapDocumentTest, CurrentCameraIsTheOnlySelectedOneAndAimsThe3DViews) {
    MapDocument* document = newMap();
    cRecordingWindow window;
    Project_AddWindow(document, &window);
    // Both cameras belong to the same world. first starts selected so the test can see the
    // selection move.
    CameraRecord* first = Camera_Create(Map_Handle(document->world));
    CameraRecord* second = Camera_Create(Map_Handle(document->world));
    const float eye[3] = {1, 2, 3}, target[3] = {1, 12, 3};
    Camera_SetEyeAndTarget(second, eye, target);
    first->flags |= CameraFlag::Selected;

    // Making second current clears Selected on every other camera and aims the window: the eye
    // goes through as 1 2 3, and the angles toward the target at 1 12 3 come out as 0 and 90.
    Project_SetCurrentCamera(document, second);
    EXPECT_EQ(document->world->currentCamera, second);
    EXPECT_FALSE(first->flags & CameraFlag::Selected);
    EXPECT_TRUE(second->flags & CameraFlag::Selected);
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("eye 1 2 3"), QStringLiteral("angles 0 90")}));
}

// ---- Save, backup and export ---------------------------------------------------------------------

TEST(ProjectBackupPath, SuffixRule) {
    // A backup keeps the path and swaps the last letter of the last suffix for "x": "map" becomes
    // "max" and "shader" becomes "shadex". A suffix that already ends in x gets one more x in the
    // same case, so "ZMX" becomes "ZMXX". A name with no suffix gets ".x". With "a.b.map" only the
    // last suffix changes.
    const struct {
        const char* file;
        const char* backup;
    } cases[] = {
        {"/m/a.zmf", "/m/a.zmx"},         {"/m/a.map", "/m/a.max"},     {"/m/a.zmx", "/m/a.zmxx"},
        {"/m/a.ZMX", "/m/a.ZMXX"},        {"/m/a.b.map", "/m/a.b.max"}, {"/m/noext", "/m/noext.x"},
        {"/m/fx.shader", "/m/fx.shadex"}, {"/m/fx.tex", "/m/fx.texx"},  {"/m/fx.TEX", "/m/fx.TEXX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Project_BackupPath(QFileInfo(QString::fromLatin1(c.file))), QString::fromLatin1(c.backup))
            << c.file;
}

TEST_F(MapDocumentTest, BackupReplacesAnOlderBackup) {
    writeFile(path("a.zmf"), "new");
    writeFile(path("a.zmx"), "stale");
    // The older backup is overwritten with the current file's content, and the new backup path is
    // logged.
    EXPECT_TRUE(Project_Backup(QFileInfo(path("a.zmf"))));
    EXPECT_EQ(readAll(path("a.zmx")), "new");
    EXPECT_TRUE(console.contains(QStringLiteral("Backup: \"%1\"").arg(path("a.zmx"))));
    // A file that is not there cannot be copied: said, no crash.
    EXPECT_FALSE(Project_Backup(QFileInfo(path("gone.zmf"))));
    // A missing source returns false and logs the reason instead of crashing.
    EXPECT_TRUE(console.contains(QStringLiteral("unable to backup the existing file")));
}

// A project save on a full disk (a file-size limit) fails and says why; the map stays modified,
// the old file and its older backup stay as they were (the backup is replaced only by a whole copy).
TEST_F(MapDocumentTest, AFailedSaveKeepsTheFileTheBackupAndTheChanges) {
    MapDocument* document = newMap();
    Project_SetModified(document);
    const QByteArray old(3000, 'o');
    writeFile(path("a.zmf"), old);
    writeFile(path("a.zmx"), "older backup");
    bool saved = true;
    {
        // The limit lives in its own scope, so it ends before the second save. Under it, neither
        // the new project nor a copy of the 3000-byte old file fits, so both the file and the
        // older backup must stay untouched.
        const cFileSizeLimit limit(64);
        saved = Project_Save(document, path("a.zmf"), true, false);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(document->modified);
    EXPECT_TRUE(document->filePath.isEmpty());
    EXPECT_EQ(readAll(path("a.zmf")), old);
    EXPECT_EQ(readAll(path("a.zmx")), "older backup");
    // Only the two original files remain, so the failed save left no partial file behind.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.zmf"), QStringLiteral("a.zmx")}));
    // The message names the path and the system's reason, and the stream prints the captured lines
    // if the check fails.
    EXPECT_TRUE(console.contains(QStringLiteral("can't write \"%1\" (File too large)").arg(path("a.zmf"))))
        << console.lines.join('\n').toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("(File too large)")));

    // Without the limit the same save succeeds: the old 3000 bytes move into the backup and the
    // new file differs from them.
    ASSERT_TRUE(Project_Save(document, path("a.zmf"), true, false));
    EXPECT_FALSE(document->modified);
    EXPECT_EQ(readAll(path("a.zmx")), old);
    EXPECT_NE(readAll(path("a.zmf")), old);
}

TEST_F(MapDocumentTest, SaveThroughThePluginBacksUpAndTakesTheIdentity) {
    // The format is registered as ".MAP" and still writes "a.map", so extension matching here
    // ignores case.
    addFormat(MapFormatDirection::Export, &plugin, 4, ".MAP", FakeFormats::exportOk);
    MapDocument* document = newMap();
    Project_SetModified(document);
    writeFile(path("a.map"), "old");

    ASSERT_TRUE(Project_Save(document, path("a.map"), true, false));
    EXPECT_EQ(readAll(path("a.map")), "exported");
    // The previous "old" content went to a.max before the plugin wrote "exported".
    EXPECT_EQ(readAll(path("a.max")), "old");
    EXPECT_FALSE(document->isNew);
    EXPECT_FALSE(document->modified);
    // A save through a plugin format leaves confirmExportPath set, unlike the plain export in the
    // next test.
    EXPECT_TRUE(document->confirmExportPath);
    EXPECT_EQ(document->filePath, path("a.map"));
    EXPECT_EQ(document->title, QStringLiteral("a.map"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.map"), QStringLiteral("a.max")}));
}

TEST_F(MapDocumentTest, PluginFormatsStopAtTheFirstSuccess) {
    // Format 1 belongs to otherPlugin rather than to the profile's plugin, so it is not tried.
    // Format 2 succeeds first, so format 3 never runs and calledIds is {2}.
    addFormat(MapFormatDirection::Export, &otherPlugin, 1, ".map", FakeFormats::exportBroken);
    addFormat(MapFormatDirection::Export, &plugin, 2, ".map", FakeFormats::exportOk);
    addFormat(MapFormatDirection::Export, &plugin, 3, ".map", FakeFormats::exportOk);
    MapDocument* document = newMap();
    ASSERT_TRUE(Project_Export(document, path("out.map"), false));
    EXPECT_EQ(FakeFormats::calledIds, QList<int32_t>{2});
    EXPECT_EQ(document->exportPath, path("out.map"));
    EXPECT_TRUE(document->exported);
    // An export records exportPath and exported but does not take the document's identity.
    EXPECT_FALSE(document->confirmExportPath);
}

TEST_F(MapDocumentTest, FailedWriteKeepsThePreviousFileAndTheIdentity) {
    // The broken format writes "half" and returns 0, so both the save and the export fail.
    addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportBroken);
    MapDocument* document = newMap();
    Project_SetModified(document);
    writeFile(path("a.map"), "old");
    const QString title = document->title;

    EXPECT_FALSE(Project_Save(document, path("a.map"), false, false));
    EXPECT_FALSE(Project_Export(document, path("a.map"), false));
    EXPECT_EQ(readAll(path("a.map")), "old");
    // The old content survives and only a.map is listed, so the failed write replaced nothing and
    // left nothing behind.
    EXPECT_EQ(files(), QStringList{QStringLiteral("a.map")}); // no temporary file left
    EXPECT_EQ(document->title, title);
    EXPECT_TRUE(document->modified);
    EXPECT_TRUE(document->filePath.isEmpty());
    EXPECT_FALSE(document->exported);
    // The override cursor is cleared even on the failing path.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the wait cursor is gone again
}

TEST_F(MapDocumentTest, UnsupportedFormatsAreReported) {
    MapDocument* document = newMap();
    EXPECT_FALSE(Project_Save(document, path("a.xyz"), false, false));
    // The save message lists what would work, naming the profile of the bound configuration.
    EXPECT_TRUE(
        console.contains(QStringLiteral("map format is not supported (please save the project as either "
                                        "ZMF or any format supported by TestProfile plugin)")));
    EXPECT_FALSE(Project_Export(document, path("a.map"), false));
    EXPECT_TRUE(console.contains(QStringLiteral("map format is not supported")));
    // Neither failed call created any file.
    EXPECT_TRUE(files().isEmpty());
}

// A map whose configuration was removed while another game is current is written by its own game's
// plugin. With that plugin gone too, the close question's Yes says why the ".map" file cannot be
// written and offers a project file: declined, the map stays open and modified; taken, the project
// file is written under the name given.
TEST_F(MapDocumentTest, AMapWhoseGameWasRemovedIsWrittenByItsOwnPluginElseOfferedAProjectFile) {
    addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportOk);
    addFormat(MapFormatDirection::Export, &otherPlugin, 2, ".map", FakeFormats::exportOk);
    MapProfileRecord otherProfile{};
    std::strcpy(otherProfile.name, "OtherProfile");
    GameCfg_RegisterProfile(&g_mainWindow->gameConfigs, &otherPlugin, &otherProfile);
    GameConfig other;
    other.Title = QStringLiteral("Other Game");
    other.MapProfile = QStringLiteral("OtherProfile");
    MapDocument* document = newMap();
    // "Test Game" is gone from the list, so rebinding leaves the document unbound while "Other
    // Game" is made current.
    g_mainWindow->gameConfigs.configs = {&other};
    Project_RebindGameConfig(document);
    ASSERT_EQ(document->gameConfig, nullptr);
    g_mainWindow->gameConfigs.makeCurrent(&other);

    // Format 1, registered for plugin, writes the file; otherPlugin's format 2 is not called.
    ASSERT_TRUE(Project_Save(document, path("a.map"), false, false));
    EXPECT_EQ(FakeFormats::calledIds, QList<int32_t>{1}) << "written by the current game's plugin";

    // With the profile erased, no plugin can write the map. The first Yes answers the save
    // question. The second question, at index 1, explains why and offers a project file, and the
    // No declines it, so the map stays modified and no export runs.
    g_mainWindow->gameConfigs.profiles.erase("TestProfile");
    Project_SetModified(document);
    prompts.answerButton(PromptButton::Yes);
    prompts.answerButton(PromptButton::No);
    EXPECT_FALSE(Project_AskSaveChanges(document));
    ASSERT_EQ(prompts.asked.size(), 2);
    for (const char* named : {"\"a.map\"", "\"Test Game\" was removed", "\"TestProfile\""})
        EXPECT_TRUE(prompts.asked[1].text.contains(QLatin1String(named)))
            << prompts.asked[1].text.toStdString();
    EXPECT_TRUE(document->modified);
    EXPECT_EQ(FakeFormats::calledIds, QList<int32_t>{1});

    // Three new answers: Yes to saving, Yes to the project file, and the name "a". That makes five
    // questions in total. The fifth, the file-name dialog, starts at a.zmf, and the written file
    // gets the ".zmf" suffix and begins with kZmfMagic.
    prompts.answerButton(PromptButton::Yes);
    prompts.answerButton(PromptButton::Yes);
    prompts.answerText(path("a"));
    EXPECT_TRUE(Project_AskSaveChanges(document));
    ASSERT_EQ(prompts.asked.size(), 5);
    EXPECT_EQ(prompts.asked[4].kind, PromptKind::SaveFileName);
    EXPECT_EQ(prompts.asked[4].directory, path("a.zmf"));
    EXPECT_EQ(document->filePath, path("a.zmf"));
    EXPECT_FALSE(document->modified);
    EXPECT_EQ(readAll(path("a.zmf")).left(4), QByteArray(kZmfMagic, 4));
    EXPECT_EQ(FakeFormats::calledIds, QList<int32_t>{1});
}

TEST_F(MapDocumentTest, ImportFallsBackToOtherPluginsWithAWarning) {
    // Both import formats belong to otherPlugin, not to TestProfile's plugin, so the load uses
    // them as a fallback.
    addFormat(MapFormatDirection::Import, &otherPlugin, 7, ".map", FakeFormats::importOk);
    addFormat(MapFormatDirection::Import, &otherPlugin, 8, ".map", FakeFormats::importOk);
    writeFile(path("in.map"), "x");
    MapDocument* document = newDocument();
    ASSERT_TRUE(Project_Load(document, path("in.map"), &config));
    // Only the first fitting format runs: 7 is called and 8 is not.
    EXPECT_EQ(FakeFormats::calledIds, QList<int32_t>{7});
    EXPECT_TRUE(
        console.contains(QStringLiteral("map format is not native for \"TestProfile\", loading anyway...")));
    EXPECT_FALSE(document->isNew);
    EXPECT_EQ(document->title, QStringLiteral("in.map"));

    // No import format is registered for ".obj", so the load fails and says so.
    EXPECT_FALSE(Project_Load(document, path("in.obj"), &config));
    EXPECT_TRUE(console.contains(QStringLiteral("map format is not supported")));
}

// A team's map (its group's, 0660) saved with backups on: a member's backup keeps the group and
// the mode, so the team can still read the older version; a user outside the group (the map's
// owner) cannot give it the group, and the user's own group gets no more than everyone.
TEST_F(MapDocumentTest, ATeamsMapKeepsItsGroupInItsBackup) {
    // Switching to other users in the child needs the superuser.
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    constexpr gid_t kTeam = 4242;
    const struct {
        const char* title;
        uid_t saver;
        gid_t saverGroup;
        bool member;
        uid_t owner; // the map's
        gid_t backupGroup;
        mode_t backupMode;
    } cases[] = {
        {"a member", 4004, 4004, true, 4001, kTeam, 0660},
        {"its owner, outside the group", 4003, 4003, false, 4003, 4003, 0600},
    };
    // The folder is opened to everyone so the child, running as another user, can create the
    // backup in it.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray map = QFile::encodeName(path("team.zmf"));
        const QByteArray backup = QFile::encodeName(path("team.zmx"));
        QFile::remove(path("team.zmx"));
        writeFile(path("team.zmf"), "the older version");
        // The map gets the case's owner, the team group and mode 0660 before each save.
        ASSERT_EQ(chown(map.constData(), c.owner, kTeam), 0);
        ASSERT_EQ(chmod(map.constData(), 0660), 0);
        MapDocument* document = newMap();
        Project_SetModified(document);
        // inChild runs the lambda in a child process, and its result is compared with 0. The child
        // returns 2 if switching identity fails and 1 if the save fails. The groups and gid are
        // set before setuid, because once a non-root uid is set the process can no longer change
        // them.
        const int saved = inChild([&] {
            const gid_t groups[] = {kTeam};
            if (setgroups(c.member ? 1 : 0, groups) != 0 || setgid(c.saverGroup) != 0 || setuid(c.saver) != 0)
                return 2;
            return Project_Save(document, path("team.zmf"), true, false) ? 0 : 1;
        });
        ASSERT_EQ(saved, 0);
        EXPECT_EQ(readAll(path("team.zmx")), "the older version");
        struct stat st;
        ASSERT_EQ(stat(backup.constData(), &st), 0);
        // A member's backup keeps group kTeam and mode 0660. The owner outside the group gets its
        // own group 4003 and mode 0600, so its group has no access.
        EXPECT_EQ(st.st_gid, c.backupGroup);
        EXPECT_EQ(st.st_mode & 07777, c.backupMode);
    }
}

// ---- ZMF projects ------------------------------------------------------------------------------------

TEST_F(MapDocumentTest, ZmfSaveAndLoadRoundTrip) {
    MapDocument* document = newMap();
    // The export path is stored in the project file and restored on load, where confirmExportPath
    // is set.
    document->exportPath = path("level.map");
    Project_SetModified(document);
    ASSERT_TRUE(Project_Save(document, path("a.zmf"), true, false));
    EXPECT_EQ(document->title, QStringLiteral("a.zmf"));
    EXPECT_FALSE(document->modified);

    // Saving again backs the first file up.
    ASSERT_TRUE(Project_Save(document, path("a.zmf"), true, false));
    // The world did not change between the two saves, so the backup equals the new file.
    EXPECT_EQ(readAll(path("a.zmx")), readAll(path("a.zmf")));

    MapDocument* loaded = newDocument();
    ASSERT_TRUE(Project_Load(loaded, path("a.zmf"), &config));
    // The two worlds are compared through their text dumps.
    EXPECT_EQ(Map_DumpWorld(loaded->world), Map_DumpWorld(document->world));
    EXPECT_EQ(loaded->exportPath, path("level.map"));
    EXPECT_TRUE(loaded->confirmExportPath);
    EXPECT_FALSE(loaded->isNew);
    EXPECT_FALSE(loaded->modified);
    EXPECT_EQ(loaded->filePath, path("a.zmf"));
    // The load message names the configuration passed to Project_Load.
    EXPECT_TRUE(console.contains(QStringLiteral("Loaded project with game configuration \"Test Game\"")));
}

TEST_F(MapDocumentTest, ZmfSaveToAnUnwritableFolderFailsAndKeepsTheOldFile) {
    MapDocument* document = newMap();
    ASSERT_TRUE(Project_Save(document, path("a.zmf"), false, false));
    const QByteArray saved = readAll(path("a.zmf"));
    Project_SetModified(document);
    // A regular file named "file" makes "file/b.zmf" a path whose parent is not a folder.
    writeFile(path("file"), "x");

    // A folder below a regular file cannot be written, not even by root.
    EXPECT_FALSE(Project_Save(document, path("file/b.zmf"), false, false));
    EXPECT_EQ(readAll(path("a.zmf")), saved);
    // The failed save leaves the document's path at a.zmf and keeps it modified.
    EXPECT_EQ(document->filePath, path("a.zmf"));
    EXPECT_TRUE(document->modified);
}

TEST_F(MapDocumentTest, ZmfAutosaveIsACopy) {
    MapDocument* document = newMap();
    ASSERT_TRUE(Project_Save(document, path("level.zmf"), false, false));
    Project_SetModified(document);
    // confirmExportPath is cleared first so the test can see the autosave set it again.
    document->confirmExportPath = false;
    ASSERT_TRUE(Project_Autosave(document, path("level.zmf")));
    // Exactly one file in the folder has a name containing "level-20", and the document keeps its
    // own path and its modified state.
    EXPECT_EQ(files().filter(QStringLiteral("level-20")).size(), 1);
    EXPECT_EQ(document->filePath, path("level.zmf"));
    EXPECT_TRUE(document->modified);
    // Written under another name: the export path is to be confirmed before it is reused.
    EXPECT_TRUE(document->confirmExportPath);
}

TEST_F(MapDocumentTest, SaveQuestionAsksForANameAndAddsTheSuffix) {
    MapDocument* document = newMap();
    Project_SetModified(document);
    config.MapSourceFileDirectory = dir.path();
    prompts.answerButton(PromptButton::Yes);
    // The scripted name has no suffix, and the save adds ".zmf".
    prompts.answerText(path("named"));
    ASSERT_TRUE(Project_AskSaveChanges(document));
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::SaveFileName);
    // With no file path yet, the dialog starts in the configuration's MapSourceFileDirectory.
    EXPECT_EQ(prompts.asked[1].directory, dir.path());
    EXPECT_EQ(prompts.asked[1].filter, QStringLiteral("Map Projects (*.zmf)"));
    EXPECT_EQ(document->filePath, path("named.zmf"));
    EXPECT_TRUE(QFileInfo::exists(path("named.zmf")));

    // Cancelling the file dialog cancels the close.
    Project_SetModified(document);
    // Clearing filePath makes the name dialog appear again. This time only the Yes is scripted,
    // and the close is cancelled.
    document->filePath.clear();
    prompts.answerButton(PromptButton::Yes);
    EXPECT_FALSE(Project_AskSaveChanges(document));
}

// A link to a device that never ends (/dev/zero) at a map's path, a project's and a plugin
// format's: the load refuses it at once, unread. Run in a program of its own, stopped after a
// while, so that a load that reads it fails the test instead of filling the memory.
TEST_F(MapDocumentTest, ADeviceAtAMapsPathIsRefusedUnread) {
    addFormat(MapFormatDirection::Import, &otherPlugin, 7, ".map", FakeFormats::importOk);
    for (const char* name : {"zero.zmf", "zero.map"}) {
        SCOPED_TRACE(name);
        // One link per suffix, so both the project loader and the plugin import path meet the
        // device.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(name)));
        MapDocument* document = newDocument();
        // The child returns 0 only if the load fails, the console names the "Operation not
        // supported" reason and no import format was called. A child that reads the device instead
        // is stopped once the time runs out.
        EXPECT_EQ(inChildWithin(30,
                                [&] {
                                    const bool refused =
                                        !Project_Load(document, path(name), &config) &&
                                        console.contains(QStringLiteral("Operation not supported")) &&
                                        FakeFormats::calledIds.isEmpty();
                                    return refused ? 0 : 1;
                                }),
                  0);
    }
}

TEST_F(MapDocumentTest, FailedZmfLoadReportsFailure) {
    writeFile(path("bad.zmf"), "not a project");
    EXPECT_FALSE(Project_Load(newDocument(), path("bad.zmf"), &config));
    // The wait cursor is removed after a failed project load as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The file is read into a fresh world: a failed open keeps the open map, its world and its
// export path exactly as they were; a good one replaces the world as a whole.
TEST_F(MapDocumentTest, FailedLoadLeavesTheOpenMapAsItWas) {
    MapDocument* saved = newMap();
    ASSERT_TRUE(Project_Save(saved, path("a.zmf"), false, false));

    MapDocument* document = newDocument();
    ASSERT_TRUE(Project_Load(document, path("a.zmf"), &config));
    document->exportPath = path("level.map");
    // The world pointer and its dump are kept so the failed loads can be shown to neither swap the
    // world nor change it.
    MapWorld* world = document->world;
    const QString dump = Map_DumpWorld(world);
    ASSERT_NE(world->entities, nullptr);

    writeFile(path("bad.zmf"), "not a project");
    // Both a file with bad content and a file that does not exist are checked.
    for (const char* name : {"bad.zmf", "missing.zmf"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Project_Load(document, path(name), &config));
        EXPECT_EQ(document->world, world);
        EXPECT_EQ(Map_DumpWorld(document->world), dump);
        EXPECT_EQ(document->exportPath, path("level.map"));
        EXPECT_EQ(document->filePath, path("a.zmf"));
    }

    // A good reload gives a world with the same dump, and the undo history's world now leads back
    // to the document's current world.
    ASSERT_TRUE(Project_Load(document, path("a.zmf"), &config));
    EXPECT_EQ(Map_DumpWorld(document->world), dump);
    EXPECT_EQ(Map_FromHandle(document->undo->world), document->world);
}

} // namespace
