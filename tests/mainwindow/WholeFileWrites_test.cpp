// Every file the editor writes whole, written on a full disk (a file-size limit), with a write that
// fails once and with a sync that fails (a failing disk, a quota, a network folder): the write fails,
// the user is told why, and the old file and its backup stay byte for byte; without the fault the
// same write ends whole. The map export runs the plugin through the host, so its writer is judged too.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "OtherFileSystem.h"
#include "PipeReaderWatch.h"
#include "SwapBeforeOpen.h"
#include "SyscallFault.h"
#include "UserMask.h"
#include "WholeFileWritesFixture.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "core/WholeFileWriter.h"
#include "dialogs/application/RunConfig.h"
#include "dialogs/application/RunMapDialog.h"
#include "dialogs/application/RunMapOutput.h"
#include "document/MapDocument.h"
#include "gamedata/GameConfig.h"
#include "mainwindow/MainWindow.h"

namespace {

TEST_F(WholeFileWritesTest, AFullDiskFailsTheWriteSaysWhyAndKeepsTheOldFiles) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, true);
    ASSERT_NE(document, nullptr);
    cRunMapOutput compileOutput;

    struct Case {
        const char* title;
        QStringList kept; // files with old contents, each to stay as it was when the write fails
        QString answer;   // the file name the user gives, if asked
        std::function<void()> write;
        std::function<void()> checkWhole; // after the write without a limit
        int writesBefore = 0;             // writes of a backup made before the file's own
    };
    const Case cases[] = {
        {"project",
         {path("work/level.zmf"), path("work/level.zmx")},
         path("work/level.zmf"),
         saveProjectAs(window, document),
         [&] {
             EXPECT_FALSE(document->modified);
             EXPECT_GT(QFileInfo(path("work/level.zmf")).size(), qint64(kLimit));
             // The backup is the file the save replaced.
             EXPECT_EQ(readFile("work/level.zmx"), oldText(qPrintable(path("work/level.zmf"))));
         },
         1},
        {"map export",
         {path("work/export.map"), path("work/export.max")},
         path("work/export.map"),
         [&] { window.cmdFileExport(); },
         [&] {
             EXPECT_TRUE(readFile("work/export.map").contains("\"classname\" \"worldspawn\""));
             EXPECT_EQ(readFile("work/export.max"), oldText(qPrintable(path("work/export.map"))));
         },
         1},
        {"export messages",
         {path("work/messages.txt")},
         path("work/messages.txt"),
         [&] {
             window.printToConsole(QString(3000, QLatin1Char('m')), false, false);
             window.cmdWindowExportMessages();
         },
         [&] { EXPECT_TRUE(readFile("work/messages.txt").contains(QByteArray(3000, 'm'))); }},
        {"settings",
         {configFile("KDKSettings.ini")},
         QString(),
         [&] { window.writeSettings(); },
         [&] { EXPECT_TRUE(readFile("config/zarv/KDKSettings.ini").contains("UndoLevels=")); }},
        {"language",
         {configFile("KDKLanguage.ini")},
         QString(),
         [&] {
             window.languageCode = QStringLiteral("xx");
             window.saveLanguage();
         },
         [&] { EXPECT_TRUE(readFile("config/zarv/KDKLanguage.ini").contains("Language=xx")); }},
        {"game configurations",
         {configFile("KDKGameCfg.ini")},
         QString(),
         [&] {
             window.gameConfigs.configs[0]->GameCommandLine = QString(3000, QLatin1Char('c'));
             GameCfg_SaveConfigurations(&window.gameConfigs);
         },
         [&] { EXPECT_TRUE(readFile("config/zarv/KDKGameCfg.ini").contains(QByteArray(3000, 'c'))); }},
        {"layout",
         {configFile("KDKLayout.dat")},
         QString(),
         [&] {
             window.savedWindowPresent = true;
             window.savedWindowGeometry = QByteArray(3000, 'g');
             window.writeLayout();
         },
         [&] { EXPECT_TRUE(readFile("config/zarv/KDKLayout.dat").contains(QByteArray(3000, 'g'))); }},
        {"compile output copy",
         {path("work/game/maps/level.bsp")},
         QString(),
         [&] {
             RunCommand copy;
             copy.Type = RUNCMD_COPY;
             copy.Prog = path("work/level.bsp");
             copy.Args = path("work/game/maps/level.bsp");
             compileOutput.executeCommand(copy);
         },
         [&] { EXPECT_EQ(readFile("work/game/maps/level.bsp"), QByteArray(5000, 'b')); }},
    };
    writeFile("work/level.bsp", QByteArray(5000, 'b'));
    const struct Fault {
        const char* title;
        SyscallKind kind;
        int error; // 0: a file-size limit
        int times; // 0: every call from then on
        const char* reason;
    } faults[] = {
        {"a file-size limit", SyscallKind::Write, 0, 0, "File too large"},
        {"a write that fails once", SyscallKind::Write, EIO, 1, "Input/output error"},
        {"a sync that fails", SyscallKind::Sync, EIO, 0, "Input/output error"},
    };
    for (const Fault& fault : faults) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.title) + ", " + fault.title);
            for (const QString& file : c.kept)
                writeFile(QDir(folder.path()).relativeFilePath(file), oldText(qPrintable(file)));
            console.clear();
            compileOutput.output()->clear();
            QString told;
            {
                cPromptScript prompts;
                if (!c.answer.isEmpty()) prompts.answerText(c.answer);
                if (fault.error == 0) {
                    const cFileSizeLimit limit(kLimit);
                    c.write();
                } else {
                    // A write that fails once fails the file's own: the backup before it is written.
                    const cSyscallFault failing(fault.kind, fault.error, folder.path().toStdString(),
                                                fault.times, fault.times ? c.writesBefore : 0);
                    c.write();
                    EXPECT_GE(failing.failed(), 1);
                }
                for (const PromptRequest& request : prompts.asked)
                    told += request.text + '\n' + request.informative + '\n';
            }
            told += console.lines.join('\n') + '\n' + compileOutput.output()->toPlainText();
            EXPECT_TRUE(told.contains(QString::fromLatin1(fault.reason))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("Messages exported")));
            if (c.kept.first().endsWith(QLatin1String(".zmf"))) {
                EXPECT_TRUE(document->modified);
            }
            for (const QString& file : c.kept)
                EXPECT_EQ(readFile(QDir(folder.path()).relativeFilePath(file)), oldText(qPrintable(file)))
                    << file.toStdString();

            cPromptScript prompts;
            if (!c.answer.isEmpty()) prompts.answerText(c.answer);
            c.write();
            c.checkWhole();
        }
    }
    // No temporary file is left beside any of them.
    EXPECT_EQ(QDir(path("work")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"export.map", "export.max", "level.bsp", "level.map", "level.zmf", "level.zmx",
                           "messages.txt"}));
    EXPECT_EQ(QDir(path("work/game/maps")).entryList(QDir::Files | QDir::Hidden), QStringList{"level.bsp"});
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// The project save and the map export follow a link to the file it names and keep the link; a file
// the user may not write (made read-only, or another user's in a folder the user may write) is
// refused with the system's reason and left as it was; a replaced file keeps its mode.
TEST_F(WholeFileWritesTest, LinksAreWrittenThroughAndFilesTheUserMayNotWriteAreRefused) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, false);
    ASSERT_NE(document, nullptr);

    const struct Route {
        const char* title;
        const char* file;
        std::function<void()> write;
        const char* whole; // what the written file holds
    } routes[] = {
        {"project", "work/saved.zmf", saveProjectAs(window, document), "ZQMF"},
        {"map export", "work/export.map", [&] { window.cmdFileExport(); }, "\"classname\" \"worldspawn\""},
    };
    enum class Kind { Link, ReadOnly, OtherUser, Mode };
    const struct Case {
        const char* title;
        Kind kind;
    } cases[] = {
        {"a link", Kind::Link},
        {"a read-only file of the user's", Kind::ReadOnly},
        {"another user's file", Kind::OtherUser},
        {"a file's mode", Kind::Mode},
    };
    for (const Route& route : routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.title) + ", " + c.title);
            if (c.kind == Kind::OtherUser && geteuid() != 0) continue; // only the superuser gives files away
            const QString file = path(route.file);
            const QString real = path(QStringLiteral("work/real/") + QFileInfo(file).fileName());
            QFile::remove(file);
            QFile::remove(real);
            const QByteArray old("old contents");
            if (c.kind == Kind::Link) {
                writeFile(QDir(folder.path()).relativeFilePath(real), old);
                ASSERT_TRUE(QFile::link(QStringLiteral("real/") + QFileInfo(file).fileName(), file));
            } else {
                writeFile(route.file, old);
                const mode_t mode = c.kind == Kind::ReadOnly ? 0444 : c.kind == Kind::Mode ? 0604 : 0644;
                chmod(QFile::encodeName(file).constData(), mode);
                if (c.kind == Kind::OtherUser)
                    (void)!chown(QFile::encodeName(file).constData(), 65534, 65534);
            }
            console.clear();
            QString told;
            {
                cPromptScript prompts;
                prompts.answerText(file);
                route.write();
                for (const PromptRequest& request : prompts.asked)
                    told += request.text + '\n' + request.informative + '\n';
            }
            told += console.lines.join('\n');
            const bool refused = c.kind == Kind::ReadOnly || c.kind == Kind::OtherUser;
            if (refused) {
                EXPECT_TRUE(told.contains(QStringLiteral("Permission denied"))) << told.toStdString();
                EXPECT_EQ(readFile(route.file), old);
                if (route.title == std::string("project")) {
                    EXPECT_TRUE(document->modified);
                }
            } else if (c.kind == Kind::Link) {
                EXPECT_TRUE(QFileInfo(file).isSymLink());
                EXPECT_TRUE(readFile(QDir(folder.path()).relativeFilePath(real)).contains(route.whole));
            } else {
                EXPECT_TRUE(readFile(route.file).contains(route.whole));
                struct stat st;
                ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0604u);
            }
            chmod(QFile::encodeName(file).constData(), 0644);
        }
    }
    // No temporary file is left beside any of them.
    for (const QString& name : QDir(path("work")).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// A save whose file went in place while the disk did not confirm its folder (the folder's sync
// alone failed, after the rename) stands: the file holds the new map, the backup the version it
// replaced, the map counts as saved or exported, and the user is warned of the folder, not told
// that the save failed. A backup in place whose folder was not confirmed is told as written, with
// its folder named, never as a backup that could not be made.
TEST_F(WholeFileWritesTest, AFileInPlaceWhoseFolderIsNotConfirmedIsSavedWithItsBackup) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, true);
    ASSERT_NE(document, nullptr);

    enum Whose { File, Backup };
    const struct Route {
        const char* title;
        const char* file;
        const char* backup;
        std::function<void()> write;
        const char* whole; // what the new file holds
        std::function<void()> checkSaved;
        // The syncs under the folder that go through before the folder's own after the rename of
        // the file, and of its backup: the staged backup's and the new file's (twice for the
        // export: the plugin syncs the file it writes, the editor once more), then the backup is
        // put in place, then the file.
        int syncsBefore[2];
    } routes[] = {
        {"project",
         "work/level.zmf",
         "work/level.zmx",
         saveProjectAs(window, document),
         "ZQMF",
         [&] {
             EXPECT_FALSE(document->modified);
             EXPECT_EQ(document->filePath, path("work/level.zmf"));
         },
         {3, 2}},
        {"map export",
         "work/export.map",
         "work/export.max",
         [&] { window.cmdFileExport(); },
         "\"classname\" \"worldspawn\"",
         [&] {
             EXPECT_TRUE(document->exported);
             EXPECT_EQ(document->exportPath, path("work/export.map"));
         },
         {4, 3}},
    };
    for (const Route& route : routes) {
        for (const Whose whose : {File, Backup}) {
            SCOPED_TRACE(std::string(route.title) +
                         (whose == File ? ", the file's folder" : ", the backup's folder"));
            const QByteArray replaced = oldText(route.file);
            writeFile(route.file, replaced);
            writeFile(route.backup, "an older backup");
            console.clear();
            QList<PromptRequest> asked;
            {
                cPromptScript prompts;
                prompts.answerText(path(route.file));
                // The folder's sync after the rename fails, once.
                const cSyscallFault failing(SyscallKind::Sync, EIO, path("work").toStdString(), 1,
                                            route.syncsBefore[whose]);
                route.write();
                EXPECT_EQ(failing.failed(), 1);
                asked = prompts.asked;
            }
            EXPECT_TRUE(readFile(route.file).contains(route.whole));
            EXPECT_EQ(readFile(route.backup), replaced);
            route.checkSaved();
            QString told;
            for (const PromptRequest& request : asked) {
                told += request.text + '\n' + request.informative + '\n';
                EXPECT_NE(request.icon, PromptIcon::Critical) << request.text.toStdString();
            }
            const QString unconfirmed = QStringLiteral("\"%1\" was written, but its folder could not be "
                                                       "confirmed on the disk")
                                            .arg(path(route.file));
            // The console's lines, their quotes as typed.
            const QString logged =
                console.lines.join('\n').replace(QLatin1String("&quot;"), QLatin1String("\""));
            if (whose == File) {
                EXPECT_TRUE(told.contains(unconfirmed)) << told.toStdString();
                EXPECT_TRUE(told.contains(QStringLiteral("(Input/output error)"))) << told.toStdString();
            } else {
                EXPECT_FALSE(told.contains(unconfirmed)) << told.toStdString();
                EXPECT_TRUE(logged.contains(QStringLiteral("Backup: \"%1\"").arg(path(route.backup))))
                    << logged.toStdString();
                EXPECT_TRUE(logged.contains(
                    QStringLiteral("can't confirm the folder of \"%1\" on the disk (Input/output error)")
                        .arg(path(route.backup))))
                    << logged.toStdString();
                EXPECT_FALSE(logged.contains(QStringLiteral("unable to backup"))) << logged.toStdString();
            }
            EXPECT_FALSE(told.contains(QStringLiteral("could not be saved"))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("could not be exported"))) << told.toStdString();
        }
    }
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// At exit the console goes with the window: the settings, game configurations, run configurations
// and language files that could not be written are told in a message, and each keeps what it held.
TEST_F(WholeFileWritesTest, FilesThatCannotBeWrittenAtExitAreTold) {
    setUpLevel();
    writeFile("config/zarv/KDKSettings.ini", "[General]\nUndoLevels=40\n");
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=en\n");
    const QByteArray runConfigs("[Config0]\nTitle=Kept\n");
    writeFile("config/zarv/KDKRunCfg.ini", runConfigs);
    const QByteArray configs = readFile("config/zarv/KDKGameCfg.ini");
    auto window = std::make_unique<cMainWindow>(WindowMode::Interactive);
    window->show();
    // A run configuration changed, as its list editor leaves it when its own save failed there.
    ASSERT_NE(window->runMapDialog, nullptr);
    ASSERT_FALSE(window->runMapDialog->configurations().isEmpty());
    window->runMapDialog->configurations().first()->Title = QStringLiteral("Changed");
    cPromptScript prompts;
    {
        const cSyscallFault failing(SyscallKind::Sync, EIO, path("config").toStdString());
        EXPECT_TRUE(window->close());
    }
    QStringList told;
    for (const PromptRequest& request : prompts.asked)
        told << request.text + '\n' + request.informative;
    const QString all = told.join('\n');
    const QString exitMessage = told.filter(QStringLiteral("could not be saved")).join('\n');
    for (const char* file : {"KDKSettings.ini", "KDKGameCfg.ini", "KDKRunCfg.ini", "KDKLanguage.ini"})
        EXPECT_TRUE(exitMessage.contains(QStringLiteral("%1 (Input/output error)").arg(configFile(file))))
            << file << "\n"
            << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("KDKLayout.dat"))) << all.toStdString(); // told by its own box
    EXPECT_EQ(readFile("config/zarv/KDKSettings.ini"), QByteArray("[General]\nUndoLevels=40\n"));
    EXPECT_EQ(readFile("config/zarv/KDKLanguage.ini"), QByteArray("[General]\nLanguage=en\n"));
    EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini"), configs);
    EXPECT_EQ(readFile("config/zarv/KDKRunCfg.ini"), runConfigs);
}

// The start-up reads of the settings, language, game and run configuration files fail (their opens,
// or their reads): the window starts without what they hold, and the exit writes none of that over
// them. The exit message names each file, the reason and what of the session was not saved; the
// configurations' ".bak" stay as they were, also when the next session meets the same fault.
TEST_F(WholeFileWritesTest, FilesTheStartCouldNotReadAreNotWrittenOverAtExit) {
    setUpLevel();
    const QByteArray olderCopy = "[Config0]\nTitle=Older\n";
    const struct File {
        const char* name;
        QByteArray text;
        const char* what; // what of the session was not saved
    } files[] = {
        {"KDKSettings.ini",
         "[General]\nUndoLevels=20\n[RecentFiles]\nRecentFile1=/maps/b.map\n[View2D]\nGridDefaultSize=64\n"
         "DottedGrid=true\n",
         "not written, as this session changed none of its settings"},
        {"KDKLanguage.ini", "[General]\nLanguage=ru\n",
         "not written, as this session changed none of its settings"},
        {"KDKGameCfg.ini", readFile("config/zarv/KDKGameCfg.ini"),
         "the file is kept as it was; the game configurations of this session were not saved"},
        {"KDKRunCfg.ini", "[Config0]\nTitle=Users\nCommands\\size=0\n",
         "the file is kept as it was; the run configurations of this session were not saved"},
    };
    const char* const copies[] = {"KDKGameCfg.ini.bak", "KDKRunCfg.ini.bak"};
    for (const SyscallKind kind : {SyscallKind::Stat, SyscallKind::Open, SyscallKind::Read}) {
        for (const File& file : files)
            writeFile(QStringLiteral("config/zarv/") + file.name, file.text);
        for (const char* copy : copies)
            writeFile(QStringLiteral("config/zarv/") + copy, olderCopy);
        for (int session = 1; session <= 2; ++session) {
            SCOPED_TRACE(std::string(SyscallKind_Name(kind)) + " failing, session " +
                         std::to_string(session));
            cPromptScript prompts;
            std::unique_ptr<cMainWindow> window;
            {
                // Every such call on the four files (and the layout's) while the window starts.
                const cSyscallFault failing(kind, EIO, configFile("KDK*").toStdString());
                window = std::make_unique<cMainWindow>(WindowMode::Interactive);
                window->show();
                EXPECT_GE(failing.failed(), 4);
            }
            EXPECT_TRUE(window->close());
            window.reset();
            for (const File& file : files)
                EXPECT_EQ(readFile(QStringLiteral("config/zarv/") + file.name), file.text) << file.name;
            for (const char* copy : copies)
                EXPECT_EQ(readFile(QStringLiteral("config/zarv/") + copy), olderCopy) << copy;
            QStringList told;
            for (const PromptRequest& request : prompts.asked)
                told << request.text;
            const QStringList exit =
                told.filter(QStringLiteral("could not be read when the program started"));
            ASSERT_EQ(exit.size(), 1) << told.join('\n').toStdString();
            for (const File& file : files)
                EXPECT_TRUE(exit[0].contains(
                    QStringLiteral("%1 (Input/output error): %2").arg(configFile(file.name), file.what)))
                    << exit[0].toStdString();
        }
    }
}

// The words of a failed write, none of which fits a file that holds what was saved.
const char* const kFailureWords[] = {"could not be saved", "keeps what it held", "Could not write",
                                     "Failed to write", "can't save"};

// A write whose file went in place while the disk did not confirm its folder (the folder's own sync
// failed after the rename) is a save: the file holds the new text, and the user is told it was
// written and its folder not confirmed, never that it failed or kept what it held. A compile run's
// rename across file systems is such a copy, and keeps its source until the disk has the copy.
TEST_F(WholeFileWritesTest, AFileInPlaceWhoseFolderIsNotConfirmedIsToldAsSaved) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    window.show();
    cRunMapOutput compileOutput;
    const QByteArray hadUnreadKey("[Config0]\nTitle=Old\nUnreadKey=1\n");
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(folder.path());
    struct Case {
        const char* title;
        const char* file;
        std::function<void()> write;
        QByteArray whole; // what the new file holds
    };
    std::vector<Case> cases = {
        {"compile output copy", "work/game/maps/level.bsp",
         [&] {
             writeFile("work/level.bsp", QByteArray(5000, 'b'));
             RunCommand copy;
             copy.Type = RUNCMD_COPY;
             copy.Prog = path("work/level.bsp");
             copy.Args = path("work/game/maps/level.bsp");
             EXPECT_TRUE(compileOutput.executeCommand(copy));
         },
         QByteArray(5000, 'b')},
        // A file read with a key the program does not know is copied to ".bak" before its first save.
        {"game configurations and their copy", "work/KDKGameCfg.ini",
         [&] {
             writeFile("work/KDKGameCfg.ini", hadUnreadKey);
             cGameConfigFile file;
             QList<GameConfigValues> configs;
             ASSERT_TRUE(file.load(path("work/KDKGameCfg.ini"), &configs));
             ASSERT_EQ(configs.size(), 1);
             configs[0].GameCommandLine = QStringLiteral("+set new 1");
             EXPECT_TRUE(file.save(path("work/KDKGameCfg.ini"), configs));
             EXPECT_EQ(readFile("work/KDKGameCfg.ini.bak"), hadUnreadKey);
         },
         "+set new 1"},
        {"settings", "config/zarv/KDKSettings.ini",
         [&] {
             window.settings.UndoLevels = 77;
             EXPECT_TRUE(window.writeSettings());
         },
         "UndoLevels=77"},
        {"language", "config/zarv/KDKLanguage.ini",
         [&] {
             window.languageCode = QStringLiteral("xx");
             EXPECT_TRUE(window.saveLanguage());
         },
         "Language=xx"},
        {"game configurations", "config/zarv/KDKGameCfg.ini",
         [&] {
             window.gameConfigs.configs[0]->GameCommandLine = QStringLiteral("+set new 1");
             EXPECT_TRUE(GameCfg_SaveConfigurations(&window.gameConfigs));
         },
         "+set new 1"},
        {"layout", "config/zarv/KDKLayout.dat",
         [&] {
             window.savedWindowPresent = true;
             window.savedWindowGeometry = QByteArray(64, 'g');
             window.writeLayout();
         },
         QByteArray(64, 'g')},
        {"export messages", "work/messages.txt",
         [&] {
             window.printToConsole(QStringLiteral("a new message"), false, false);
             window.cmdWindowExportMessages();
         },
         "a new message"},
    };
    if (elsewhere)
        cases.push_back(
            {"compile output rename across file systems", "work/game/maps/moved.bsp",
             [&] {
                 const QString source = elsewhere->filePath("moved.bsp");
                 QFile moved(source);
                 ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
                 moved.write(QByteArray(5000, 'm'));
                 moved.close();
                 RunCommand rename;
                 rename.Type = RUNCMD_RENAME;
                 rename.Prog = source;
                 rename.Args = path("work/game/maps/moved.bsp");
                 EXPECT_TRUE(compileOutput.executeCommand(rename));
                 // The disk may not have the copy yet: the source stays until it has.
                 ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
                 EXPECT_EQ(moved.readAll(), QByteArray(5000, 'm'));
                 const QString pane = compileOutput.output()->toPlainText();
                 EXPECT_TRUE(pane.contains(QStringLiteral("* The source is kept:\n   %1\n").arg(source)))
                     << pane.toStdString();
             },
             QByteArray(5000, 'm')});
    else
        std::printf("No second file system at /dev/shm: the rename across file systems is not tried\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString file = path(c.file);
        writeFile(c.file, oldText(c.file));
        console.clear();
        compileOutput.output()->clear();
        cPromptScript prompts;
        prompts.answerText(file);
        {
            const cSyscallFault failing(SyscallKind::FolderSync, EIO,
                                        QFileInfo(file).absolutePath().toStdString());
            c.write();
            EXPECT_GE(failing.failed(), 1);
        }
        EXPECT_TRUE(readFile(c.file).contains(c.whole));
        const QString told = toldIn(prompts, console) + '\n' + compileOutput.output()->toPlainText();
        EXPECT_TRUE(told.contains(
            QStringLiteral("\"%1\" was written, but its folder could not be confirmed on the disk")
                .arg(file)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Input/output error"))) << told.toStdString();
        for (const char* words : kFailureWords)
            EXPECT_FALSE(told.contains(QLatin1String(words))) << told.toStdString();
    }
    EXPECT_TRUE(window.close());
}

// At exit the files in place whose folder was not confirmed are listed apart from those that could
// not be written: a file-size limit fails the long game configurations (the file keeps what it
// held), the folder's sync fails after the short language and run configurations went in place
// (each holds what was saved).
TEST_F(WholeFileWritesTest, AtExitFilesInPlaceAreListedApartFromFailures) {
    setUpLevel();
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=en\n");
    writeFile("config/zarv/KDKRunCfg.ini", "[Config0]\nTitle=Kept\n");
    auto window = std::make_unique<cMainWindow>(WindowMode::Interactive);
    window->show();
    ASSERT_NE(window->runMapDialog, nullptr);
    window->runMapDialog->configurations().first()->Title = QStringLiteral("Changed");
    window->gameConfigs.configs[0]->GameCommandLine = QString(3000, QLatin1Char('c'));
    window->languageCode = QStringLiteral("xx");
    const QByteArray configs = readFile("config/zarv/KDKGameCfg.ini");
    cPromptScript prompts;
    {
        const cFileSizeLimit limit(kLimit);
        const cSyscallFault failing(SyscallKind::FolderSync, EIO, path("config/zarv").toStdString());
        EXPECT_TRUE(window->close());
    }
    QStringList told;
    for (const PromptRequest& request : prompts.asked)
        told << request.text + '\n' + request.informative;
    const QStringList exit = told.filter(QStringLiteral("These files"));
    ASSERT_EQ(exit.size(), 1) << told.join('\n').toStdString();
    const qsizetype apart = exit[0].indexOf(QStringLiteral("These files were written, but their folders "
                                                           "could not be confirmed on the disk"));
    ASSERT_GT(apart, 0) << exit[0].toStdString();
    const QString failed = exit[0].left(apart), unconfirmed = exit[0].mid(apart);
    EXPECT_TRUE(
        failed.startsWith(QStringLiteral("These files could not be saved; each keeps what it held before")))
        << exit[0].toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("%1 (File too large)").arg(configFile("KDKGameCfg.ini"))))
        << exit[0].toStdString();
    EXPECT_FALSE(unconfirmed.contains(configFile("KDKGameCfg.ini"))) << exit[0].toStdString();
    for (const char* file : {"KDKLanguage.ini", "KDKRunCfg.ini"}) {
        EXPECT_TRUE(unconfirmed.contains(QStringLiteral("%1 (Input/output error)").arg(configFile(file))))
            << file << "\n"
            << exit[0].toStdString();
        EXPECT_FALSE(failed.contains(configFile(file))) << file << "\n" << exit[0].toStdString();
    }
    EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini"), configs);
    EXPECT_TRUE(readFile("config/zarv/KDKRunCfg.ini").contains("Title=Changed"));
    EXPECT_TRUE(readFile("config/zarv/KDKLanguage.ini").contains("Language=xx"));
}

// Game configurations read with a key the program does not know are copied to ".bak" before the
// exit saves them. A copy in place whose folder the disk did not confirm holds the old file, and the
// exit message lists it among the files written, beside the configurations themselves when their
// folder was not confirmed either; neither is told as a file that could not be saved.
TEST_F(WholeFileWritesTest, AtExitAnUnconfirmedCopyOfTheConfigurationsIsListed) {
    setUpLevel();
    const QByteArray hadUnreadKey = readFile("config/zarv/KDKGameCfg.ini") + "UnreadKey=1\n";
    const struct Case {
        const char* title;
        int times, skip; // of the folder syncs under config/zarv, as cSyscallFault counts them
        bool fileToo;    // the configurations' own folder sync fails as well
    } cases[] = {
        {"the copy and the file", 0, 0, true},
        // The settings, saved first, sync the folder once; then the copy, then the file.
        {"the copy alone", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        writeFile("config/zarv/KDKGameCfg.ini", hadUnreadKey);
        QFile::remove(configFile("KDKGameCfg.ini.bak"));
        cPromptScript prompts;
        auto window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        ASSERT_FALSE(window->gameConfigs.configs.isEmpty());
        window->gameConfigs.configs[0]->GameCommandLine = QStringLiteral("+set new 1");
        {
            const cSyscallFault failing(SyscallKind::FolderSync, EIO, path("config/zarv").toStdString(),
                                        c.times, c.skip);
            EXPECT_TRUE(window->close());
        }
        window.reset();
        QStringList told;
        for (const PromptRequest& request : prompts.asked)
            told << request.text + '\n' + request.informative;
        const QStringList exit = told.filter(QStringLiteral("These files"));
        ASSERT_EQ(exit.size(), 1) << told.join('\n').toStdString();
        const qsizetype apart = exit[0].indexOf(QStringLiteral("These files were written"));
        ASSERT_GE(apart, 0) << exit[0].toStdString();
        const QString failed = exit[0].left(apart), unconfirmed = exit[0].mid(apart);
        const QString copy = QStringLiteral("%1 (Input/output error)").arg(configFile("KDKGameCfg.ini.bak"));
        const QString file = QStringLiteral("%1 (Input/output error)").arg(configFile("KDKGameCfg.ini"));
        EXPECT_TRUE(unconfirmed.contains(copy)) << exit[0].toStdString();
        EXPECT_EQ(unconfirmed.contains(file), c.fileToo) << exit[0].toStdString();
        EXPECT_FALSE(failed.contains(configFile("KDKGameCfg.ini"))) << exit[0].toStdString();
        EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini.bak"), hadUnreadKey);
        EXPECT_TRUE(readFile("config/zarv/KDKGameCfg.ini").contains("GameCommandLine=+set new 1"));
    }
}

// Whose file the superuser's copy is, by what it stands for. A compile run's copy step makes what cp
// makes, never a file the source's owner could not have made there: into the game's folder, which
// only the superuser may write, a new file of the superuser's, the source's mode less the mask; over
// the game's own file, that file as it was. A copy that stands for its source keeps the source's
// owner, group and mode, so its owner can read it: the map's backup, the configurations' ".bak" and
// a rename across file systems (as mv moves a file).
TEST_F(WholeFileWritesTest, TheSuperusersCopyIsItsSourcesOwnersOnlyWhereItStandsForTheSource) {
    if (geteuid() != 0) GTEST_SKIP() << "the superuser's copy is made by the superuser";
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, true);
    ASSERT_NE(document, nullptr);
    cRunMapOutput compileOutput;
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(folder.path());
    const cUserMask mask(022); // what cp takes off a new file's mode
    QDir().mkpath(path("game/maps"));
    for (const char* name : {"game", "game/maps"})
        ASSERT_EQ(chmod(QFile::encodeName(path(name)).constData(), 0755), 0);
    const auto step = [&](int type, const QString& source, const QString& destination) {
        RunCommand command;
        command.Type = type;
        command.Prog = source;
        command.Args = destination;
        EXPECT_TRUE(compileOutput.executeCommand(command))
            << compileOutput.output()->toPlainText().toStdString();
    };
    constexpr uid_t kUser = 4001; // the source's owner, in a group of that number
    struct Owned {
        uid_t user;
        gid_t group;
        mode_t mode;
    };
    const QByteArray hadUnreadKey("[Config0]\nTitle=Old\nUnreadKey=1\n");
    struct Case {
        const char* title;
        QString source;
        mode_t sourceMode; // the superuser replaces another user's file only where all may write it
        QByteArray text;
        QString copy;
        std::optional<Owned> older; // the file at the copy's name before it
        std::function<void()> make;
        Owned expected;
    };
    const QString bsp = path("work/level.bsp"), compiled = path("game/maps/level.bsp");
    std::vector<Case> cases = {
        {"a copy step, a new file",
         bsp,
         0664,
         "bsp",
         compiled,
         std::nullopt,
         [&] { step(RUNCMD_COPY, bsp, compiled); },
         {0, 0, 0644}},
        {"a copy step over the game's own file",
         bsp,
         0664,
         "bsp",
         compiled,
         Owned{0, 0, 0600},
         [&] { step(RUNCMD_COPY, bsp, compiled); },
         {0, 0, 0600}},
        {"the map's backup",
         path("work/level.zmf"),
         0646,
         "old",
         path("work/level.zmx"),
         std::nullopt,
         [&] {
             cPromptScript prompts;
             prompts.answerText(path("work/level.zmf"));
             saveProjectAs(window, document)();
             EXPECT_FALSE(document->modified);
         },
         {kUser, kUser, 0646}},
        {"the configurations' copy",
         path("work/KDKGameCfg.ini"),
         0646,
         hadUnreadKey,
         path("work/KDKGameCfg.ini.bak"),
         std::nullopt,
         [&] {
             cGameConfigFile file;
             QList<GameConfigValues> configs;
             ASSERT_TRUE(file.load(path("work/KDKGameCfg.ini"), &configs));
             ASSERT_EQ(configs.size(), 1);
             configs[0].GameCommandLine = QStringLiteral("+set new 1");
             EXPECT_TRUE(file.save(path("work/KDKGameCfg.ini"), configs));
         },
         {kUser, kUser, 0646}},
    };
    if (elsewhere) {
        const QString moved = elsewhere->filePath("moved.bsp"), into = path("game/maps/moved.bsp");
        cases.push_back({"a rename across file systems",
                         moved,
                         0664,
                         "bsp",
                         into,
                         std::nullopt,
                         [&, moved, into] { step(RUNCMD_RENAME, moved, into); },
                         {kUser, kUser, 0664}});
    } else {
        std::printf("No second file system at /dev/shm: the rename across file systems is not tried\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray source = QFile::encodeName(c.source), copy = QFile::encodeName(c.copy);
        QFile::remove(c.copy);
        for (const auto& [name, text] : {std::pair{c.source, c.text}, {c.copy, QByteArray("older")}}) {
            if (name == c.copy && !c.older) continue;
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        }
        ASSERT_EQ(chown(source.constData(), kUser, kUser), 0);
        ASSERT_EQ(chmod(source.constData(), c.sourceMode), 0);
        if (c.older) {
            ASSERT_EQ(chown(copy.constData(), c.older->user, c.older->group), 0);
            ASSERT_EQ(chmod(copy.constData(), c.older->mode), 0);
        }
        c.make();
        struct stat st;
        ASSERT_EQ(stat(copy.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.expected.user);
        EXPECT_EQ(st.st_gid, c.expected.group);
        EXPECT_EQ(st.st_mode & 07777, c.expected.mode);
    }
    document->modified = false;
    EXPECT_TRUE(window.close());
}

} // namespace
