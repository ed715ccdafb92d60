// Every file the editor writes whole, written on a full disk (a file-size limit): the write fails,
// the user is told why, and the old file and its backup stay byte for byte; without the limit the
// same write ends whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <functional>

#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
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
};

TEST_F(WholeFileWritesTest, AFullDiskFailsTheWriteSaysWhyAndKeepsTheOldFiles) {
    writeQuake3Config();
    writeFile("config/zarv/KDKGameCfg.ini", readFile("base/KDKGameCfg.ini"));
    QDir().mkpath(path("work"));
    ASSERT_TRUE(QFile::copy(kSampleMap, path("work/level.map")));
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    window.show();
    window.settings.BackupFiles = true;
    MapDocument* document = window.openFile(path("work/level.map"));
    ASSERT_NE(document, nullptr);
    cRunMapOutput compileOutput;

    struct Case {
        const char* title;
        QStringList kept; // files with old contents, each to stay as it was when the write fails
        QString answer;   // the file name the user gives, if asked
        std::function<void()> write;
        std::function<void()> checkWhole; // after the write without a limit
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
         }},
        {"map export",
         {path("work/export.map"), path("work/export.max")},
         path("work/export.map"),
         [&] { window.cmdFileExport(); },
         [&] {
             EXPECT_TRUE(readFile("work/export.map").contains("\"classname\" \"worldspawn\""));
             EXPECT_EQ(readFile("work/export.max"), oldText(qPrintable(path("work/export.map"))));
         }},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        for (const QString& file : c.kept)
            writeFile(QDir(folder.path()).relativeFilePath(file), oldText(qPrintable(file)));
        console.clear();
        compileOutput.output()->clear();
        QString told;
        {
            cPromptScript prompts;
            if (!c.answer.isEmpty()) prompts.answerText(c.answer);
            {
                const cFileSizeLimit limit(kLimit);
                c.write();
            }
            for (const PromptRequest& request : prompts.asked)
                told += request.text + '\n' + request.informative + '\n';
        }
        told += console.lines.join('\n') + '\n' + compileOutput.output()->toPlainText();
        EXPECT_TRUE(told.contains(QStringLiteral("File too large"))) << told.toStdString();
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
    // No temporary file is left beside any of them.
    EXPECT_EQ(QDir(path("work")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"export.map", "export.max", "level.bsp", "level.map", "level.zmf", "level.zmx",
                           "messages.txt"}));
    EXPECT_EQ(QDir(path("work/game/maps")).entryList(QDir::Files | QDir::Hidden), QStringList{"level.bsp"});
    document->modified = false;
    EXPECT_TRUE(window.close());
}

} // namespace
