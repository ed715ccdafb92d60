// Settings-format files are read only when they are regular files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "PipeReaderWatch.h"
#include "SettingsFileFixture.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsFileRead.h"

// A pipe at the name of the settings file or the language file: the start-up read and the save
// return at once, naming the system's reason, nothing is read from the pipe, and it stays a pipe.
TEST_F(SettingsFileTest, APipeAtASettingsFileIsRefusedUnread) {
    const struct {
        const char* name;
        std::function<void(cMainWindow&)> read;
        std::function<bool(cMainWindow&)> save;
    } cases[] = {
        {"KDKSettings.ini",
         [](cMainWindow& w) {
             w.setDefaultSettings();
             w.readSettings();
             (void)w.colorSchemeFile();
         },
         [](cMainWindow& w) { return w.writeSettings(); }},
        {"KDKLanguage.ini", [](cMainWindow& w) { w.loadLanguage(); },
         [](cMainWindow& w) { return w.saveLanguage(); }},
    };
    QDir().mkpath(folder.filePath("config/zarv"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("config/zarv/") + c.name);
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        {
            const cPipeReaderWatch watch(path);
            console->clear();
            c.read(*window);
            EXPECT_TRUE(warned(QStringLiteral("(Operation not supported)")))
                << console->lines.join("\n").toStdString();
            console->clear();
            EXPECT_FALSE(c.save(*window));
            EXPECT_TRUE(warned(QStringLiteral("(Operation not supported)")))
                << console->lines.join("\n").toStdString();
            EXPECT_FALSE(watch.seen());
        }
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        QFile::remove(path);
    }
}

// A link to a device that never ends at a settings file's name: the reader and the save refuse it
// at once. Run in a program of its own, stopped after a while, so that one that reads it fails the
// test instead of filling the memory.
TEST(SettingsFileRead, ADeviceAtTheNameIsRefusedUnread) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("KDKSettings.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    EXPECT_EQ(inChildWithin(30,
                            [&] {
                                bool refused = false;
                                {
                                    cSettingsFileRead read(path);
                                    refused = read.failure() == QStringLiteral("Operation not supported") &&
                                              read.settings().allKeys().isEmpty();
                                }
                                const FileWriteResult saved = Settings_WriteWhole(
                                    path, [](QSettings& file) { file.setValue("Key", 1); });
                                refused = refused && !saved.placed() &&
                                          saved.error == QStringLiteral("Operation not supported");
                                return refused ? 0 : 1;
                            }),
              0);
}
