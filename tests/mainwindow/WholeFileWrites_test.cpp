// Every file the editor writes whole, written on a full disk (a file-size limit), with a write that
// fails once and with a sync that fails (a failing disk, a quota, a network folder): the write fails,
// the user is told why, and the old file and its backup stay byte for byte; without the fault the
// same write ends whole. The map export runs the plugin through the host, so its writer is judged too.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "SyscallFault.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "dialogs/application/RunConfig.h"
#include "dialogs/application/RunMapOutput.h"
#include "document/MapDocument.h"
#include "gamedata/GameConfig.h"
#include "mainwindow/MainWindow.h"

namespace {

constexpr rlim_t kLimit = 1024;

// Old contents past the limit, so that a backup copy of them fails as well; lines of keys, which
// the settings files keep as they are.
QByteArray oldText(const char* what) {
    QByteArray text;
    while (text.size() < 3000)
        text += "old" + QByteArray::number(text.size()) + '=' + what + '\n';
    return text;
}

class WholeFileWritesTest : public cWindowFixture {
protected:
    QString configFile(const char* name) const { return path(QStringLiteral("config/zarv/") + name); }
    // The Quake III configuration in the settings folder and the sample as work/level.map, to open.
    void setUpLevel() {
        writeQuake3Config();
        writeFile("config/zarv/KDKGameCfg.ini", readFile("base/KDKGameCfg.ini"));
        QDir().mkpath(path("work/real"));
        ASSERT_TRUE(QFile::copy(kSampleMap, path("work/level.map")));
    }
    // The window shown with work/level.map open.
    MapDocument* openLevel(cMainWindow& window, bool backups) {
        window.show();
        window.settings.BackupFiles = backups;
        return window.openFile(path("work/level.map"));
    }
};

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
         [&] {
             Project_SetModified(document);
             window.cmdFileSaveAs();
         },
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
        {"project", "work/saved.zmf",
         [&] {
             Project_SetModified(document);
             window.cmdFileSaveAs();
         },
         "ZQMF"},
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

// At exit the console goes with the window: the settings, game configurations and language files
// that could not be written are told in a message, and each keeps what it held.
TEST_F(WholeFileWritesTest, FilesThatCannotBeWrittenAtExitAreTold) {
    setUpLevel();
    writeFile("config/zarv/KDKSettings.ini", "[General]\nUndoLevels=40\n");
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=en\n");
    const QByteArray configs = readFile("config/zarv/KDKGameCfg.ini");
    auto window = std::make_unique<cMainWindow>(WindowMode::Interactive);
    window->show();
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
    for (const char* file : {"KDKSettings.ini", "KDKGameCfg.ini", "KDKLanguage.ini"})
        EXPECT_TRUE(exitMessage.contains(QStringLiteral("%1 (Input/output error)").arg(configFile(file))))
            << file << "\n"
            << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("KDKLayout.dat"))) << all.toStdString(); // told by its own box
    EXPECT_EQ(readFile("config/zarv/KDKSettings.ini"), QByteArray("[General]\nUndoLevels=40\n"));
    EXPECT_EQ(readFile("config/zarv/KDKLanguage.ini"), QByteArray("[General]\nLanguage=en\n"));
    EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini"), configs);
}

} // namespace
