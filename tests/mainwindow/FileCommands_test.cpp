// The program window's autosave: its timer writes a time-stamped copy of every map that has a file
// and has changed, and leaves the maps themselves as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "document/MapDocument.h"
#include "mainwindow/MainWindow.h"

namespace {

class FileCommandsTest : public cWindowFixture {
protected:
    // The Quake III configuration and the sample map copied to "work/level.map".
    void prepareLevel() {
        writeQuake3Config();
        QDir().mkpath(path("work"));
        ASSERT_TRUE(QFile::copy(kSampleMap, path("work/level.map")));
    }
    // Shows the window and opens "work/level.map" in it.
    void openLevel(cMainWindow& window, MapDocument*& document) {
        window.show();
        document = window.openFile(path("work/level.map"));
        ASSERT_NE(document, nullptr);
    }
    // Copies of "level.map" in the work folder, in name order.
    QStringList copies() const {
        return QDir(path("work")).entryList({QStringLiteral("level-*.map")}, QDir::Files, QDir::Name);
    }
    // Runs the event loop until the timer has fired at least once.
    static void waitForTimer(QTimer* timer) {
        int fired = 0;
        QObject::connect(timer, &QTimer::timeout, timer, [&fired] { ++fired; });
        QElapsedTimer clock;
        clock.start();
        while (!fired && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(timer, &QTimer::timeout, timer, nullptr);
        ASSERT_GT(fired, 0);
    }
};

TEST_F(FileCommandsTest, TheTimerCopiesChangedMapsWithAFileAndLeavesTheDocumentsAlone) {
    struct Case {
        const char* title;
        bool onChanges;
        bool modified;
        int copies;
    };
    const Case cases[] = {
        {"changed map", true, true, 1},
        {"unchanged map, only on changes", true, false, 0},
        {"unchanged map, every time", false, false, 1},
    };
    writeQuake3Config();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QDir(path("work")).removeRecursively();
        QDir().mkpath(path("work"));
        ASSERT_TRUE(QFile::copy(kSampleMap, path("work/level.map")));
        cConsoleCapture console;
        cPromptScript prompts; // the beep
        cMainWindow window(WindowMode::Interactive);
        window.show();
        window.settings.AutosaveOnChanges = c.onChanges;
        window.settings.AutosaveToCurrentDir = true;
        window.settings.SkipDefaultRoomDialog = true;
        window.cmdFileNew(); // never saved: nothing to name its copy after
        MapDocument* document = window.openFile(path("work/level.map"));
        ASSERT_NE(document, nullptr);
        if (c.modified) Project_SetModified(document);
        const QString exportPath = document->exportPath;

        window.autosaveTimer->start(1);
        waitForTimer(window.autosaveTimer);
        window.autosaveTimer->stop();

        EXPECT_EQ(copies().size(), c.copies) << copies().join(' ').toStdString();
        EXPECT_EQ(document->filePath, QFileInfo(path("work/level.map")).absoluteFilePath());
        EXPECT_EQ(document->modified, c.modified);
        EXPECT_EQ(document->exportPath, exportPath);
        EXPECT_EQ(window.statusBar()->currentMessage() == QStringLiteral("1 project(s) autosaved"),
                  c.copies > 0);
        for (MapDocument* open : window.documents)
            open->modified = false;
        EXPECT_TRUE(window.close());
    }
}

// A save or export that cannot write its file tells the user in a box why, and names no other
// fault (an export used to add "map format is not supported").
TEST_F(FileCommandsTest, AFailedSaveOrExportTellsTheUserWhy) {
    ASSERT_NO_FATAL_FAILURE(prepareLevel());
    struct Case {
        const char* title;
        void (cMainWindow::*command)();
        QString name;
        QString text;
    };
    const Case cases[] = {
        {"save as", &cMainWindow::cmdFileSaveAs, path("gone/level.zmf"),
         "The map could not be saved to \"%1\"."},
        {"export", &cMainWindow::cmdFileExport, path("gone/level.map"),
         "The map could not be exported to \"%1\"."},
    };
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLevel(window, document));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        console.clear();
        cPromptScript prompts;
        prompts.answerText(c.name);
        (window.*c.command)();
        ASSERT_EQ(prompts.asked.size(), 2);
        const PromptRequest& box = prompts.asked[1];
        EXPECT_EQ(box.icon, PromptIcon::Critical);
        EXPECT_EQ(box.text, QString(c.text).arg(c.name));
        EXPECT_TRUE(box.informative.contains("No such file or directory")) << box.informative.toStdString();
        EXPECT_FALSE(console.contains("map format is not supported"));
    }
    EXPECT_EQ(document->filePath, QFileInfo(path("work/level.map")).absoluteFilePath());
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// Export Map, the export of a run (F9) and Save As a ".map" write a temporary file beside the
// chosen one and rename it over it: the console names the file chosen, never the temporary one.
TEST_F(FileCommandsTest, WritingAMapFileNamesTheFileChosen) {
    ASSERT_NO_FATAL_FAILURE(prepareLevel());
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLevel(window, document));
    struct Case {
        const char* title;
        std::function<void()> run;
        QString file;
    };
    const Case cases[] = {
        {"export", [&] { window.cmdFileExport(); }, path("work/exported.map")},
        {"the run's export", [&] { EXPECT_TRUE(window.exportMapForRun()); }, path("work/exported.map")},
        {"save as", [&] { window.cmdFileSaveAs(); }, path("work/saved.map")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        console.clear();
        cPromptScript prompts;
        prompts.answerText(c.file);
        c.run();
        ASSERT_TRUE(QFileInfo::exists(c.file));
        EXPECT_TRUE(console.contains(QStringLiteral("Saving: \"%1\"").arg(c.file)))
            << console.lines.join('\n').toStdString();
        const QString temporary = QStringLiteral("/.%1-").arg(QFileInfo(c.file).completeBaseName());
        EXPECT_FALSE(console.lines.join('\n').contains(temporary)) << console.lines.join('\n').toStdString();
    }
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// The run's export remembers its file only once written: Export Map Again (F5) after a failed one
// offers no "previously exported" file but asks for one.
TEST_F(FileCommandsTest, ExportAgainAfterAFailedExportOffersNoPreviousFile) {
    ASSERT_NO_FATAL_FAILURE(prepareLevel());
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLevel(window, document));
    ASSERT_TRUE(document->exportPath.isEmpty());
    {
        cPromptScript prompts;
        const cFileSizeLimit limit(1024); // a full disk
        EXPECT_FALSE(window.exportMapForRun());
    }
    EXPECT_EQ(readFile("work/level.map"), readFile(QDir(folder.path()).relativeFilePath(kSampleMap)));
    EXPECT_TRUE(document->exportPath.isEmpty()) << document->exportPath.toStdString();

    cPromptScript prompts; // the file dialog is closed
    window.cmdFileExportAgain();
    ASSERT_FALSE(prompts.asked.isEmpty());
    for (const PromptRequest& request : prompts.asked)
        EXPECT_FALSE(request.text.startsWith("You have previously exported")) << request.text.toStdString();
    EXPECT_EQ(prompts.asked.first().kind, PromptKind::SaveFileName);
    document->modified = false;
    EXPECT_TRUE(window.close());
}

} // namespace
