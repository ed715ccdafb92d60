/*
 * Tests the main window's preferences dialog: the tab it opens on, and that every listed control
 * reaches both the window's settings and the settings file. It also covers what Cancel, Escape and
 * close leave untouched, the rules tying controls together, when a restart notice appears, what a
 * commit does to open maps, and the conversion of game paths. Each test opens the dialog through
 * the fixture, acts on named widgets with simulated clicks and keys, and presses a button-box
 * button. It then compares window->settings, the INI file read back through QSettings, or open
 * documents. cPromptScript objects count the message boxes raised while they live.
 */
#include "dialogs/application/PreferencesDialog.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <map>

#include "PreferencesFixture.h"
#include "document/CullTree.h"
#include "document/MapDocument.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "mainwindow/SettingsFile.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

using PreferencesDialogTest = cPreferencesFixture;

// Every key of the settings file as text, "group/key" → value.
std::map<QString, QString> fileKeys(const QString& file) {
    // In IniFormat, a grouped key reads as "group/key" and a top-level key has no prefix; values
    // are turned into text, so booleans compare as "true" or "false".
    QSettings settings(file, QSettings::IniFormat);
    std::map<QString, QString> keys;
    for (const QString& key : settings.allKeys())
        keys[key] = settings.value(key).toString();
    return keys;
}

// Two routes open the dialog: the Tools menu opens it on the first tab, and the game-config
// question opens it on the tab index 3.
TEST_F(PreferencesDialogTest, OpensOnGeneralFromTheMenuAndOnProfilesFromTheQuestion) {
    int shown = -1;
    QString title;
    {
        // false closes the dialog without accepting; the enclosing block ends this answer before
        // the second one is armed.
        cDialogAnswer answer(
            [&](QDialog* d) {
                auto* dialog = qobject_cast<cPreferencesDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                shown = dialog->tabWidget->currentIndex();
                title = dialog->windowTitle();
            },
            false);
        window->cmdToolsOptions();
        EXPECT_TRUE(answer.answered);
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(title, QStringLiteral("Configure Z.A.R.V."));
    // The map window active before stays active.
    EXPECT_EQ(window->activeChildWindow(), child);

    // With the first config disabled, choosing a config asks a question; the script answers Yes,
    // which opens the dialog. The dialog is then closed unaccepted, so the choice fails. The flag
    // is restored at the end.
    window->gameConfigs.configs.first()->Enabled = false;
    MapDocument document;
    cPromptScript script;
    script.answerButton(PromptButton::Yes);
    cDialogAnswer answer(
        [&](QDialog* d) { shown = qobject_cast<cPreferencesDialog*>(d)->tabWidget->currentIndex(); }, false);
    EXPECT_FALSE(Project_ChooseGameConfig(&document));
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(shown, 3);
    window->gameConfigs.configs.first()->Enabled = true;
}

// One row per control of the four settings pages: what the test does to it, the key it edits
// and the value the file then holds.
struct ControlCase {
    // Object name looked up with findChild; it must exist and be enabled when its row runs.
    const char* control;
    std::function<void(QWidget*)> act;
    // Spelled as fileKeys gives it, group prefix included.
    const char* key;
    // The file's text for the key after OK and writeSettings, compared with fileKeys output.
    const char* stored;
};

// A click flips the box, so each toggle row's stored text is the opposite of the value the file
// started from.
void toggle(QWidget* w) {
    clickButton(static_cast<QAbstractButton*>(w));
}
// End and Home on a focused slider or combo box move it to its last or first position.
void toEnd(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End);
}
void toHome(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Home);
}
// Ctrl+A and Backspace clear the field first, so the typed text replaces the old value instead of
// joining it. Tab then moves focus away, as a user leaving the field would.
std::function<void(QWidget*)> typed(const char* text) {
    return [text](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, QString::fromLatin1(text));
        QTest::keyClick(w, Qt::Key_Tab);
    };
}

// Rows run top to bottom, and each control must be enabled at its turn. Several stored values
// follow a rule rather than the input: typing 10001 into sWorldSize stores the next power of two,
// 16384. Toggling cbLargeToolIcons writes SmallToolIcons, and cbTextureFilter ends as 0 because
// the test starts the filter at 2.
const ControlCase kControls[] = {
    {"cbIndependentWindows", toggle, "IndependentWindows", "true"},
    {"cbCreateDefaultWindows", toggle, "CreateDefaultWindows", "false"},
    {"sWorldSize", typed("10001"), "MaxWorldSize", "16384"},
    {"cbNoPrecache", toggle, "NoPrecache", "false"},
    {"cbTransformAngles", toggle, "TransformAngles", "false"},
    {"cbDontSnapPrimitivePoints", toggle, "DontSnapPrimitivePoints", "true"},
    {"cbStretchArches", toggle, "StretchArches", "false"},
    {"cbRestoreCutObjects", toggle, "RestoreCutObjects", "false"},
    {"cbPreciseModelSelection", toggle, "PreciseModelSelection", "false"},
    {"cbModelAltScale", toggle, "ModelAltScale", "false"},
    {"cbClearSelectionOnEscape", toggle, "Tools/ClearSelectionOnEscape", "true"},
    {"cbLargeToolIcons", toggle, "SmallToolIcons", "true"},
    {"cbLoadFromArchives", toggle, "LoadFromArchives", "false"},
    {"cbSnapOnMove", toggle, "SnapOnMove", "false"},
    {"cbKeepIntConnections", toggle, "KeepInternalConnections", "false"},
    {"sUndoLevels", typed("5"), "UndoLevels", "5"},
    {"slTextureQuality", toHome, "TextureQuality", "1"},
    {"cbCrosshairCursor", toggle, "View2D/CrosshairCursor", "false"},
    {"cbDefaultFixedDegreeRotation", toggle, "View2D/DefaultFixedDegreeRotation", "true"},
    {"sbFixedDegreeRotation", typed("180"), "View2D/FixedDegreeRotation", "180"},
    {"cbEnableScrollbars", toggle, "View2D/EnableScrollbars", "false"},
    {"cbDrawVertices", toggle, "View2D/DrawVertices", "false"},
    {"cbCenterOnCamera", toggle, "View2D/CenterOnCamera", "true"},
    {"cbUseVisgroupColors", toggle, "View2D/UseVisgroupColors", "false"},
    {"cbReorientPrimitives", toggle, "View2D/ReorientPrimitives", "true"},
    {"cbSelectAuto", toggle, "View2D/SelectAuto", "true"},
    {"cbSelectByHandles", toggle, "View2D/SelectByHandles", "true"},
    {"cbDrawCamera", toggle, "View2D/DrawCamera", "false"},
    {"cbKeepCloneVisGroup", toggle, "View2D/KeepCloneVisGroup", "true"},
    {"cbDrawSizingInfo", toggle, "View2D/DrawSizingInfo", "true"},
    {"cbDrawModels", toggle, "View2D/DrawModels", "false"},
    {"cbArrowKeyNudge", toggle, "View2D/ArrowKeyNudge", "false"},
    {"coGridSize", toEnd, "View2D/GridDefaultSize", "512"},
    {"cbHideSmallGrid", toggle, "View2D/HideSmallGrid", "false"},
    {"txtGridHighlight", typed("12"), "View2D/GridHighlightStep", "12"},
    {"cbGridHighlight", toggle, "View2D/GridHighlight", "false"},
    {"cbDottedGrid", toggle, "View2D/DottedGrid", "true"},
    {"slBackClip", toEnd, "View3D/BackClip", "50000"},
    {"cbTextureFilter", toggle, "View3D/TextureFilter", "0"},
    {"cbMultisample", toggle, "View3D/Antialiasing", "true"},
    {"cbTransparency", toggle, "View3D/Transparency", "false"},
    {"slModelRenderDistance", toEnd, "View3D/ModelRenderDistance", "8192"},
    {"cbAnimateModels", toggle, "View3D/AnimateModels", "false"},
    {"cbEnergySavingMode", toggle, "View3D/EnergySavingMode", "true"},
    {"cbAnimateTextures", toggle, "View3D/AnimateShaders", "true"},
    {"cbLimitFPS", toggle, "View3D/LimitFPS", "false"},
    {"cbMouselook", toggle, "View3D/Mouselook", "false"},
    {"cbMouseReverseY", toggle, "View3D/MouseReverseY", "true"},
    {"slSensitivity", toEnd, "View3D/Sensitivity", "50"},
    {"slForwardSpeed", toHome, "View3D/ForwardSpeed", "100"},
    {"slTimeToTopSpeed", toEnd, "View3D/TimeToTopSpeed", "10000"},
    {"cbTabletPenInput", toggle, "View3D/TabletPenInput", "true"},
    {"slCameraFOV", toHome, "View3D/CameraFOV", "30"},
    {"cbBackupFiles", toggle, "Autosave/BackupFiles", "false"},
    {"cbAutosaveEnable", toggle, "Autosave/AutosaveEnable", "true"},
    {"cbAutosaveOnChanges", toggle, "Autosave/AutosaveOnChanges", "false"},
    {"cbAutosaveToCurrentDir", toggle, "Autosave/AutosaveToCurrentDir", "false"},
    {"txtAutosaveDir", typed("/tmp/zarv-autosave"), "Autosave/AutosaveDir", "/tmp/zarv-autosave"},
    {"sAutosaveDelay", typed("600"), "Autosave/AutosaveDelay", "600"},
    {"sAutosaveLimit", typed("1000"), "Autosave/AutosaveLimit", "1000"},
    {"cbAutosaveBeep", toggle, "Autosave/AutosaveBeep", "false"},
    {"cbAutoUpdateCheck", toggle, "Updates/AutoUpdateCheck", "false"},
};

// Quality 5 and filter 2 are written first, so the file holds known values. The toHome row then
// moves quality to 1, which derives the three texture keys checked below. Filter 2 shows checked,
// and the toggle row clears it.
TEST_F(PreferencesDialogTest, EveryControlReachesTheWindowAndTheFile) {
    const QString file = window->resolveConfigFile(QStringLiteral("KDKSettings.ini"), true);
    window->settings.TextureQuality = 5;
    window->settings.TextureFilter = 2;
    ASSERT_TRUE(window->writeSettings());
    const std::map<QString, QString> before = fileKeys(file);

    auto dialog = openDialog();
    EXPECT_TRUE(dialog->cbTextureFilter->isChecked());
    for (const ControlCase& row : kControls) {
        auto* control = dialog->findChild<QWidget*>(QLatin1String(row.control));
        ASSERT_NE(control, nullptr) << row.control;
        reveal(control);
        ASSERT_TRUE(control->isEnabled()) << row.control;
        row.act(control);
    }
    // The only prompt OK may raise is the restart notice.
    cPromptScript script;
    press(dialog.get(), QDialogButtonBox::Ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(texts(script).join(QLatin1Char('|')).toStdString(),
              "Some changes you made will take effect upon restarting Z.A.R.V..");

    // The window holds them at once; some by their rules.
    EXPECT_TRUE(window->settings.SmallToolIcons);
    // The filter was 2, shown checked, and one toggle leaves 0.
    EXPECT_EQ(window->settings.TextureFilter, 0);
    EXPECT_EQ(window->settings.MaxWorldSize, 16384);
    EXPECT_EQ(window->settings.UndoLevels, 5);
    EXPECT_TRUE(window->settings.TextureCompression);
    EXPECT_TRUE(window->settings.HalfSizeTextures);
    EXPECT_EQ(window->settings.MinHalfSizeTextureDims, 64);

    // The file is written again, so that it holds what OK left in the window.
    ASSERT_TRUE(window->writeSettings());
    std::map<QString, QString> after = fileKeys(file);
    std::map<QString, QString> expected = before;
    // The expected file is the old one with each row's key replaced plus the three derived texture
    // keys; the two loops below fail on any key added beyond these and on any expected key that
    // differs.
    for (const ControlCase& row : kControls)
        expected[QLatin1String(row.key)] = QLatin1String(row.stored);
    expected[QStringLiteral("TextureCompression")] = QStringLiteral("true");
    expected[QStringLiteral("HalfSizeTextures")] = QStringLiteral("true");
    expected[QStringLiteral("MinHalfSizeTextureDims")] = QStringLiteral("64");
    // The grid in use starts from the new default, the recent files stay.
    for (auto& [key, value] : after)
        if (!expected.count(key)) ADD_FAILURE() << "new key " << key.toStdString();
    for (const auto& [key, value] : expected)
        EXPECT_EQ(after[key], value) << key.toStdString();

    // The next start reads them back.
    MainSettings next;
    // Reading the written file into fresh settings checks the round trip; the recent-file list
    // read alongside is not checked.
    QStringList recent;
    QSettings reread(file, QSettings::IniFormat);
    Settings_Read(reread, next, recent);
    EXPECT_TRUE(next.SmallToolIcons);
    EXPECT_EQ(next.MaxWorldSize, 16384);
    EXPECT_EQ(next.AutosaveDir, QStringLiteral("/tmp/zarv-autosave"));
    EXPECT_EQ(next.CameraFOV, 30);
}

TEST_F(PreferencesDialogTest, CancelEscapeAndCloseStoreNothingApplyStays) {
    const QString file = window->resolveConfigFile(QStringLiteral("KDKSettings.ini"), true);
    ASSERT_TRUE(window->writeSettings());
    // readFile takes a path under the test folder, so the folder prefix and its separator are cut
    // off.
    const QByteArray before = readFile(file.mid(folder.path().size() + 1));
    const MainSettings saved = window->settings;
    const std::function<void(cPreferencesDialog*)> closers[] = {
        [](cPreferencesDialog* d) { press(d, QDialogButtonBox::Cancel); },
        [](cPreferencesDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](cPreferencesDialog* d) { d->close(); },
    };
    // Each way out gets a fresh dialog with two boxes flipped; none of them may change the
    // window's settings, and after all three the written file must match byte for byte.
    for (const auto& close : closers) {
        auto dialog = openDialog();
        click(dialog->cbNoPrecache);
        reveal(dialog->cbDrawVertices);
        click(dialog->cbDrawVertices);
        close(dialog.get());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(window->settings.NoPrecache, saved.NoPrecache);
        EXPECT_EQ(window->settings.DrawVertices, saved.DrawVertices);
    }
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(readFile(file.mid(folder.path().size() + 1)), before);

    // Apply stores and keeps the dialog open; Cancel afterwards keeps it; OK then has no restart.
    auto dialog = openDialog();
    // The box is flipped once here and once in the second dialog. Apply stores each flip, so after
    // the final Cancel the value is back to where it started. That shows Cancel does not undo what
    // Apply stored.
    click(dialog->cbLoadFromArchives);
    cPromptScript script;
    press(dialog.get(), QDialogButtonBox::Apply);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(window->settings.LoadFromArchives, !saved.LoadFromArchives);
    press(dialog.get(), QDialogButtonBox::Ok);
    // An Apply then OK that changes LoadFromArchives raises no prompt.
    EXPECT_TRUE(script.asked.isEmpty());
    auto again = openDialog();
    click(again->cbLoadFromArchives);
    press(again.get(), QDialogButtonBox::Apply);
    press(again.get(), QDialogButtonBox::Cancel);
    EXPECT_EQ(window->settings.LoadFromArchives, saved.LoadFromArchives);
}

TEST_F(PreferencesDialogTest, RulesOfTheControls) {
    // These start values leave dependent controls disabled. IndependentWindows off disables
    // cbCreateDefaultWindows, GridHighlight off disables txtGridHighlight, and autosave off
    // disables groupBox_8. AutosaveToCurrentDir on disables txtAutosaveDir.
    window->settings.IndependentWindows = false;
    window->settings.GridHighlight = false;
    window->settings.AutosaveEnable = false;
    window->settings.AutosaveToCurrentDir = true;
    window->settings.GridDefaultSize = 48; // not listed
    auto dialog = openDialog();
    EXPECT_FALSE(dialog->cbCreateDefaultWindows->isEnabled());
    EXPECT_FALSE(dialog->txtGridHighlight->isEnabled());
    EXPECT_FALSE(dialog->groupBox_8->isEnabled());
    EXPECT_FALSE(dialog->txtAutosaveDir->isEnabled());
    click(dialog->cbIndependentWindows);
    EXPECT_TRUE(dialog->cbCreateDefaultWindows->isEnabled());
    reveal(dialog->cbAutosaveEnable);
    click(dialog->cbAutosaveEnable);
    click(dialog->cbAutosaveToCurrentDir);
    EXPECT_TRUE(dialog->txtAutosaveDir->isEnabled());
    // A grid size of 48, absent from the combo's list, selects no entry.
    EXPECT_EQ(dialog->coGridSize->currentIndex(), -1);

    // World size: the next power of two, then the arrows double and halve within the range.
    reveal(dialog->sWorldSize);
    // 10000 rounds up to 16384 and Up doubles it to 32768. Two Downs halve it to 8192, and a third
    // leaves 8192, the bottom of the range. Six Ups from 8192 go 16384, 32768, 65536, 131072 and
    // 262144, and the sixth stays at 262144, the top.
    typed("10000")(dialog->sWorldSize);
    EXPECT_EQ(dialog->sWorldSize->value(), 16384);
    dialog->sWorldSize->setFocus();
    QTest::keyClick(dialog->sWorldSize, Qt::Key_Up);
    EXPECT_EQ(dialog->sWorldSize->value(), 32768);
    QTest::keyClick(dialog->sWorldSize, Qt::Key_Down);
    QTest::keyClick(dialog->sWorldSize, Qt::Key_Down);
    EXPECT_EQ(dialog->sWorldSize->value(), 8192);
    QTest::keyClick(dialog->sWorldSize, Qt::Key_Down);
    EXPECT_EQ(dialog->sWorldSize->value(), 8192);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(dialog->sWorldSize, Qt::Key_Up);
    EXPECT_EQ(dialog->sWorldSize->value(), 262144);

    // The time in seconds.
    reveal(dialog->slTimeToTopSpeed);
    // Each Right key adds 10 ms, so 500 ms takes 50 presses from Home. The label shows seconds to
    // two places, giving "0.50".
    for (const auto& [ms, text] : {std::pair{0, "0.00"}, std::pair{500, "0.50"}, std::pair{10000, "10.00"}}) {
        dialog->slTimeToTopSpeed->setFocus();
        QTest::keyClick(dialog->slTimeToTopSpeed, Qt::Key_Home);
        for (int i = 0; i < ms / 10; ++i)
            QTest::keyClick(dialog->slTimeToTopSpeed, Qt::Key_Right);
        EXPECT_EQ(dialog->txtTimeToTopSpeed->text(), QLatin1String(text));
    }

    // The grid highlight takes only whole numbers from 1; an empty field and an unlisted size keep
    // the stored values.
    reveal(dialog->cbGridHighlight);
    click(dialog->cbGridHighlight);
    // "0x" fails the validator, so Apply keeps the step the window held, 8 here. The unlisted
    // combo size 48 is also kept rather than replaced by an entry.
    typed("0x")(dialog->txtGridHighlight);
    EXPECT_FALSE(dialog->txtGridHighlight->hasAcceptableInput());
    press(dialog.get(), QDialogButtonBox::Apply);
    EXPECT_EQ(window->settings.GridHighlightStep, 8);
    EXPECT_EQ(window->settings.GridDefaultSize, 48);
}

TEST_F(PreferencesDialogTest, RestartNoticeOnlyForItsSettings) {
    struct Case {
        const char* control;
        bool before;
        bool restart;
    };
    // Turning antialiasing on asks for a restart, turning it off does not, and toggling model
    // drawing never does.
    for (const Case& c : {Case{"cbMultisample", false, true}, Case{"cbMultisample", true, false},
                          Case{"cbDrawModels", true, false}}) {
        window->settings.Antialiasing = c.before;
        // DrawModels is reset every round, so each cbDrawModels toggle starts from on.
        window->settings.DrawModels = true;
        auto dialog = openDialog();
        auto* box = dialog->findChild<QAbstractButton*>(QLatin1String(c.control));
        reveal(box);
        click(box);
        cPromptScript script;
        press(dialog.get(), QDialogButtonBox::Ok);
        EXPECT_EQ(script.asked.size(), c.restart ? 1 : 0) << c.control << c.before;
    }
    // Texture quality left where it was changes none of the derived settings; a filter of 2 shows
    // checked and is stored as 1.
    window->settings.TextureQuality = 4;
    window->settings.TextureCompression = true;
    window->settings.TextureFilter = 2;
    auto dialog = openDialog();
    EXPECT_TRUE(dialog->cbTextureFilter->isChecked());
    cPromptScript script;
    press(dialog.get(), QDialogButtonBox::Ok);
    EXPECT_TRUE(window->settings.TextureCompression);
    EXPECT_EQ(window->settings.TextureFilter, 1);
    EXPECT_TRUE(script.asked.isEmpty());
    // Moving the quality to 3 derives its three settings and asks for the restart.
    auto third = openDialog();
    third->slTextureQuality->setFocus();
    // Left moves quality from 4 to 3. That derives compression off, half-size textures on and 64
    // as the minimum dimension, and raises exactly one restart prompt.
    QTest::keyClick(third->slTextureQuality, Qt::Key_Left);
    cPromptScript restart;
    press(third.get(), QDialogButtonBox::Ok);
    EXPECT_EQ(window->settings.TextureQuality, 3);
    EXPECT_FALSE(window->settings.TextureCompression);
    EXPECT_TRUE(window->settings.HalfSizeTextures);
    EXPECT_EQ(window->settings.MinHalfSizeTextureDims, 64);
    EXPECT_EQ(restart.asked.size(), 1);
}

TEST_F(PreferencesDialogTest, CommitRefreshesOpenMaps) {
    // A second map (the same file again would only raise the open one).
    ASSERT_TRUE(QFile::copy(samplePath(), path("second.map")));
    ASSERT_NE(window->openFile(path("second.map")), nullptr);
    // Event processing lets the newly opened map finish settling before the documents are counted
    // and dumped.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_EQ(window->documents.size(), 2);
    // World dumps taken before the commit must equal those after: applying settings may rebuild
    // views and trees but not alter map content.
    QList<QByteArray> dumps;
    for (MapDocument* document : std::as_const(window->documents))
        dumps.append(Map_DumpWorld(document->world));
    window->settings.AutosaveEnable = true;

    auto dialog = openDialog();
    reveal(dialog->sWorldSize);
    // A world size of 16384 gives each map's cull tree a root spanning -8192 to 8192, half the
    // size on each side, as checked below.
    typed("16384")(dialog->sWorldSize);
    typed("20")(dialog->sUndoLevels);
    reveal(dialog->cbEnableScrollbars);
    click(dialog->cbEnableScrollbars);
    click(dialog->cbSelectAuto);
    reveal(dialog->slCameraFOV);
    dialog->slCameraFOV->setFocus();
    // From the slider's minimum, 30 as the table's toHome row stores, three page steps must leave
    // every 3D view at a horizontal FOV of 60.
    QTest::keyClick(dialog->slCameraFOV, Qt::Key_Home);
    QTest::keyClick(dialog->slCameraFOV, Qt::Key_PageUp);
    QTest::keyClick(dialog->slCameraFOV, Qt::Key_PageUp);
    QTest::keyClick(dialog->slCameraFOV, Qt::Key_PageUp);
    reveal(dialog->sAutosaveDelay);
    typed("7")(dialog->sAutosaveDelay);
    // Filling each history with levels lets the test see Apply free them. After the change of undo
    // levels, the count is 20 and the level list is null.
    for (MapDocument* document : std::as_const(window->documents))
        Undo_AllocLevels(document->undo);
    press(dialog.get(), QDialogButtonBox::Apply);

    for (MapDocument* document : std::as_const(window->documents)) {
        const CullTree* tree = Cull_TreeOf(document->world);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->root, nullptr);
        EXPECT_FLOAT_EQ(tree->root->maxs[0], 8192.0f);
        EXPECT_FLOAT_EQ(tree->root->mins[2], -8192.0f);
        EXPECT_EQ(document->undo->levelCount, 20);
        EXPECT_EQ(document->undo->levels, nullptr);
        for (cChildWindow* mapWindow : document->windows)
            for (cCanvas* view : mapWindow->views) {
                if (view->is3D()) {
                    EXPECT_FLOAT_EQ(view->fovH, 60.0f);
                } else if (view->hScroll) {
                    EXPECT_FALSE(view->hScroll->isVisibleTo(mapWindow));
                }
            }
    }
    // cbSelectAuto was toggled from off (the table stores "true" after one toggle), so the
    // EditSelA action must now be checked.
    const QAction* selA = Window_Action(*window, "EditSelA");
    ASSERT_NE(selA, nullptr);
    EXPECT_TRUE(selA->isChecked());
    EXPECT_TRUE(window->autosaveTimer->isActive());
    // An autosave delay of 7 minutes becomes a timer interval of 7 × 60000 = 420000 ms. The timer
    // runs because AutosaveEnable was set before the dialog opened.
    EXPECT_EQ(window->autosaveTimer->interval(), 7 * 60000);
    for (qsizetype i = 0; i < window->documents.size(); ++i)
        EXPECT_EQ(Map_DumpWorld(window->documents[i]->world), dumps[i]);

    // Raising the levels empties the histories again.
    for (MapDocument* document : std::as_const(window->documents))
        Undo_AllocLevels(document->undo);
    typed("50")(dialog->sUndoLevels);
    press(dialog.get(), QDialogButtonBox::Ok);
    for (MapDocument* document : std::as_const(window->documents)) {
        EXPECT_EQ(document->undo->levelCount, 50);
        EXPECT_EQ(document->undo->levels, nullptr);
    }
}

TEST_F(PreferencesDialogTest, GamePathsRelativeToTheGameRoot) {
    QDir().mkpath(path("Games/Q3/baseq3"));
    // Opens on tab 3; the game root is taken as the parent of the base directory typed here,
    // canonical so comparisons match the filesystem.
    auto dialog = openDialog(3);
    const QString root = QFileInfo(path("Games/Q3")).canonicalFilePath();
    dialog->txtGameBasedir->setText(root + QStringLiteral("/baseq3"));
    struct Case {
        QString in, relative, absolute;
    };
    // A null expectation means the input comes back unchanged. The lower-cased root still
    // relativizes, so the prefix test ignores case. root+"A" is a sibling folder and stays
    // absolute, so the root must end at a separator. The backslash path is not taken as absolute,
    // and the root is prefixed. "D:/x.pal" and "/x.pal" are already absolute and stay as given in
    // both directions.
    const Case cases[] = {
        {root.toLower() + QStringLiteral("/baseq3/x.pal"), QStringLiteral("baseq3/x.pal"), {}},
        {root + QStringLiteral("A/x.pal"), {}, {}},
        {QString(root).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\x.pal"),
         {},
         root + QStringLiteral("/") + QString(root).replace(QLatin1Char('/'), QLatin1Char('\\')) +
             QStringLiteral("\\x.pal")},
        {QStringLiteral("baseq3/x.pal"), {}, root + QStringLiteral("/baseq3/x.pal")},
        {QStringLiteral("D:/x.pal"), {}, {}},
        {QStringLiteral("/x.pal"), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialog->relativeGamePath(c.in), c.relative.isNull() ? c.in : c.relative)
            << c.in.toStdString();
        EXPECT_EQ(dialog->absoluteGamePath(c.in), c.absolute.isNull() ? c.in : c.absolute)
            << c.in.toStdString();
    }
    // With the base directory moved under another folder, the root moves with it, and a path under
    // the old root is no longer relativized.
    dialog->txtGameBasedir->setText(path("Games/None/baseq3"));
    EXPECT_EQ(dialog->relativeGamePath(root + QStringLiteral("/baseq3/x.pal")),
              root + QStringLiteral("/baseq3/x.pal"));
}

} // namespace
