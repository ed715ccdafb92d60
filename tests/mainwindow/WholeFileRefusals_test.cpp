// What is at a file's name and is no file (a pipe, a device), at a save's path, a map's or a
// configuration's, also when put there as it is opened: refused before anything reads or writes
// it, the reason named, the name left as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "PipeReaderWatch.h"
#include "SwapBeforeOpen.h"
#include "WholeFileWritesFixture.h"
#include "core/WholeFileWriter.h"
#include "dialogs/application/RunConfig.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameConfigFile.h"

namespace {

class WholeFileRefusalsTest : public WholeFileWritesTest {};

// A pipe or a device at the path of a save is refused before anything reads or writes it: the copy
// for the backup would wait on a pipe until some program wrote to it, and read a device such as
// /dev/zero until the disk was full. The save fails with the reason; the path stays as it was.
TEST_F(WholeFileRefusalsTest, APipeOrADeviceAtThePathIsRefusedBeforeAnythingReadsIt) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, true);
    ASSERT_NE(document, nullptr);

    const struct Route {
        const char* title;
        const char* file;
        const char* backup;
        std::function<void()> write;
        const char* failure;
    } routes[] = {
        {"project", "work/level.zmf", "work/level.zmx", saveProjectAs(window, document),
         "could not be saved"},
        {"map export", "work/export.map", "work/export.max", [&] { window.cmdFileExport(); },
         "could not be exported"},
    };
    const struct Case {
        const char* title;
        bool pipe; // else a link to /dev/zero
    } cases[] = {{"a pipe", true}, {"a link to a device", false}};
    for (const Route& route : routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.title) + ", " + c.title);
            const QString file = path(route.file);
            QFile::remove(file);
            QFile::remove(path(route.backup));
            if (c.pipe)
                ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0644), 0);
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
            console.clear();
            QString told;
            bool read = false;
            {
                // A copy of the device would stop at the limit rather than fill the disk.
                const cFileSizeLimit limit(1 << 20);
                std::unique_ptr<cPipeReaderWatch> watch;
                if (c.pipe) watch = std::make_unique<cPipeReaderWatch>(file);
                cPromptScript prompts;
                prompts.answerText(file);
                route.write();
                read = watch && watch->seen();
                for (const PromptRequest& request : prompts.asked)
                    told += request.text + '\n' + request.informative + '\n';
            }
            EXPECT_FALSE(read);
            EXPECT_TRUE(told.contains(QLatin1String(route.failure))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral(": Operation not supported"))) << told.toStdString();
            // Nothing was copied for a backup, not even the part a copy reads before it fails.
            const QString logged = console.lines.join('\n');
            EXPECT_FALSE(logged.contains(QStringLiteral("backup"))) << logged.toStdString();
            struct stat st;
            ASSERT_EQ(lstat(QFile::encodeName(file).constData(), &st), 0);
            if (c.pipe)
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
            else
                EXPECT_EQ(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
            EXPECT_FALSE(QFileInfo::exists(path(route.backup)));
            if (route.title == std::string("project")) {
                EXPECT_TRUE(document->modified);
            }
            QFile::remove(file);
        }
    }
    // No temporary file is left beside any of them.
    for (const QString& name : QDir(path("work")).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// A pipe or a device opened as a map is refused with the reason, unread: the program would wait on
// the pipe. The device is /dev/null, which a reader without the check reads to its end at once.
TEST_F(WholeFileRefusalsTest, APipeOrADeviceIsNotOpenedAsAMap) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    window.show();
    const struct Case {
        const char* name;
        bool pipe; // else a link to /dev/null
    } cases[] = {
        {"work/pipe.zmf", true}, {"work/pipe.map", true}, {"work/null.zmf", false}, {"work/null.map", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (c.pipe)
            ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), file));
        console.clear();
        QString told;
        MapDocument* opened = nullptr;
        bool read = false;
        {
            std::unique_ptr<cPipeReaderWatch> watch;
            if (c.pipe) watch = std::make_unique<cPipeReaderWatch>(file);
            cPromptScript prompts;
            opened = window.openFile(file);
            read = watch && watch->seen();
            for (const PromptRequest& request : prompts.asked)
                told += request.text + '\n' + request.informative + '\n';
        }
        EXPECT_EQ(opened, nullptr);
        EXPECT_FALSE(read);
        EXPECT_TRUE(told.contains(QStringLiteral("could not be opened"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("can't read \"%1\" (Operation not supported)").arg(file)))
            << told.toStdString();
    }
    EXPECT_TRUE(window.close());
}

// A pipe put at the name after the program looked at it, inside the very open that reads it: the
// map reader and the backup's copy check what they opened, not what they saw, and read nothing.
TEST_F(WholeFileRefusalsTest, APipePutAtTheNameAtItsOpenIsNotRead) {
    setUpLevel();
    cConsoleCapture console;
    cMainWindow window(WindowMode::Interactive);
    MapDocument* document = openLevel(window, true);
    ASSERT_NE(document, nullptr);
    const struct Case {
        const char* title;
        const char* file;
        std::function<void()> read;
        QString told;
    } cases[] = {
        {"a project opened", "work/swapped.zmf", [&] { window.openFile(path("work/swapped.zmf")); },
         QStringLiteral("can't read \"%1\" (Operation not supported)").arg(path("work/swapped.zmf"))},
        {"a map opened", "work/swapped.map", [&] { window.openFile(path("work/swapped.map")); },
         QStringLiteral("can't read \"%1\" (Operation not supported)").arg(path("work/swapped.map"))},
        {"the backup of a save", "work/level.zmf",
         [&] { EXPECT_FALSE(Project_StageBackup(QFileInfo(path("work/level.zmf")))); },
         QStringLiteral("unable to backup the existing file \"%1\" (Operation not supported)")
             .arg(path("work/level.zmf"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString file = path(c.file);
        writeFile(c.file, "a file when looked at");
        QFile::remove(path("work/level.zmx"));
        const QString pipe = path("work/pipe");
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        console.clear();
        bool read = false;
        bool swapped = false;
        {
            const cPipeReaderWatch watch(file);
            const cSwapBeforeOpen swap(QFile::encodeName(file).toStdString(),
                                       QFile::encodeName(pipe).toStdString());
            cPromptScript prompts;
            prompts.answerText(file);
            c.read();
            read = watch.seen();
            swapped = swap.swapped();
            for (const PromptRequest& request : prompts.asked)
                console.lines << request.text + '\n' + request.informative;
        }
        EXPECT_TRUE(swapped);
        EXPECT_FALSE(read);
        const QString told = console.lines.join('\n').replace(QLatin1String("&quot;"), QLatin1String("\""));
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("work/level.zmx")));
        QFile::remove(file);
        QFile::remove(pipe);
    }
    document->modified = false;
    EXPECT_TRUE(window.close());
}

// A pipe at the game or run configurations' name: the window starts, the console names the file
// and why it was not read, nothing reads the pipe, and the exit writes nothing through it (the
// exit message names it as not saved) and leaves it a pipe.
TEST_F(WholeFileRefusalsTest, APipeAtAConfigurationsNameIsNamedUnread) {
    setUpLevel();
    for (const char* name : {"KDKGameCfg.ini", "KDKRunCfg.ini"}) {
        SCOPED_TRACE(name);
        const QString file = configFile(name);
        QFile::remove(file);
        ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        cConsoleCapture console;
        cPromptScript prompts;
        bool read = false;
        {
            const cPipeReaderWatch watch(file);
            auto window = std::make_unique<cMainWindow>(WindowMode::Interactive);
            window->show();
            EXPECT_TRUE(console.contains(
                QStringLiteral("%1: can't read \"%2\" (Operation not supported); no configurations read")
                    .arg(QLatin1String(name), file)))
                << console.lines.join('\n').toStdString();
            EXPECT_TRUE(window->close());
            read = watch.seen();
        }
        EXPECT_FALSE(read);
        const QString told = toldIn(prompts, console);
        EXPECT_TRUE(told.contains(QStringLiteral("%1 (Operation not supported)").arg(file)))
            << told.toStdString();
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        QFile::remove(file);
        writeFile(QStringLiteral("config/zarv/") + name, readFile("base/KDKGameCfg.ini"));
    }
}

// A link to a device that never ends (/dev/zero) at the game or run configurations' name: each
// load refuses it at once, unread, and reads no configuration; each save refuses it, unwritten. Run
// in a program of its own, stopped after a while, so that a load that reads the device fails the
// test instead of filling the memory.
TEST_F(WholeFileRefusalsTest, ADeviceAtAConfigurationsNameIsRefusedUnread) {
    const QString file = path("zero.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
    const struct {
        const char* title;
        std::function<bool()> refused;
    } cases[] = {
        {"game configurations",
         [&] {
             cGameConfigFile configs;
             QList<GameConfigValues> values;
             return !configs.load(file, &values) && values.isEmpty() && !configs.save(file, values);
         }},
        {"run configurations",
         [&] {
             cRunConfigFile configs;
             RunConfigList values;
             return !configs.load(file, &values) && values.isEmpty() &&
                    !configs.save(file, {RunCfg_MakeDefault()});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(inChildWithin(30, [&] { return c.refused() ? 0 : 1; }), 0);
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
    }
}

} // namespace
