// Settings and language files the start-up could not read, or whose lines it could not check:
// the exit writes over them only what the session changed, or nothing, and says so; never the
// defaults over the user's values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SettingsFileFixture.h"
#include "SyscallFault.h"
#include "core/FileWriteReport.h"
#include "mainwindow/SettingsFile.h"

namespace {

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

// A key of a settings file: group ("General" for the top), key and value as the file gives it.
struct FileKey {
    const char* group;
    const char* key;
    QString value;
};

// A settings file as the start-up reads it and the exit saves it, and what one session changes.
struct StartedFile {
    const char* file;
    QByteArray text; // the user's
    std::function<void(cMainWindow&)> read;
    std::function<void(cMainWindow&)> change;
    std::function<bool(cMainWindow&, FileWriteReport*)> save;
    QList<FileKey> kept;    // the user's keys, in the file after any save
    QList<FileKey> changed; // in the file after a save of the change
    const char* named;      // the change as the report names it
};

std::vector<StartedFile> startedFiles(const QString& recentFile) {
    return {
        {"KDKSettings.ini",
         "[General]\nUndoLevels=20\nFutureOption=on\n[RecentFiles]\nRecentFile1=/maps/b.map\n"
         "RecentFile2=/maps/c.map\n[View2D]\nGridDefaultSize=64\nDottedGrid=true\n",
         [](cMainWindow& w) {
             w.setDefaultSettings();
             w.readSettings();
         },
         [recentFile](cMainWindow& w) {
             w.settings.HideSmallGrid = !w.settings.HideSmallGrid;
             w.addRecentFile(recentFile);
         },
         [](cMainWindow& w, FileWriteReport* report) { return w.writeSettings(report); },
         {{"General", "UndoLevels", "20"},
          {"General", "FutureOption", "on"},
          {"View2D", "GridDefaultSize", "64"},
          {"View2D", "DottedGrid", "true"}},
         // The session's recent file before the file's.
         {{"View2D", "HideSmallGrid", "false"},
          {"RecentFiles", "RecentFile1", recentFile},
          {"RecentFiles", "RecentFile2", "/maps/b.map"},
          {"RecentFiles", "RecentFile3", "/maps/c.map"}},
         "RecentFiles, View2D/HideSmallGrid"},
        {"KDKLanguage.ini",
         "[General]\nLanguage=ru\nOther=kept\n",
         [](cMainWindow& w) { w.loadLanguage(); },
         [](cMainWindow& w) { w.languageCode = QStringLiteral("de"); },
         [](cMainWindow& w, FileWriteReport* report) { return w.saveLanguage(report); },
         {{"General", "Other", "kept"}},
         {{"General", "Language", "de"}},
         "Language"},
    };
}

// Empty when the file holds each key with its value; else the first that it does not.
std::string missingKey(const QByteArray& text, const QList<FileKey>& keys) {
    for (const FileKey& key : keys) {
        const QString value = lineOf(text, QLatin1String(key.group), QLatin1String(key.key));
        if (value != key.value)
            return std::string(key.group) + "/" + key.key + " is " + value.toStdString() + ", not " +
                   key.value.toStdString() + ", in:\n" + text.toStdString();
    }
    return "";
}

// What a save of a file whose start-up read failed with `reason` came to, judged: empty when it is
// right. Unchanged, nothing is written; changed, the changes are written over the user's keys, or
// the save fails and the file is as it was; the report names the file, the reason and the outcome.
std::string wrongSaveOfUnread(const StartedFile& c, const QString& path, const QByteArray& before,
                              const QString& reason, bool changed, bool saved,
                              const FileWriteReport& report) {
    QFile file(path);
    const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QString entry = report.unread.value(0);
    const QString head = path + " (" + reason + "): ";
    if (report.unread.size() != 1 || !entry.startsWith(head))
        return "reported: " + report.unread.join('\n').toStdString();
    if (!report.failed.isEmpty()) return "failed too: " + report.failed.join('\n').toStdString();
    if (!changed) {
        if (saved || after != before)
            return "written, though the session changed nothing:\n" + after.toStdString();
        if (entry != head + "not written, as this session changed none of its settings")
            return "reported: " + entry.toStdString();
        return "";
    }
    if (!saved) {
        if (after != before) return "failed, and the file changed:\n" + after.toStdString();
        if (!entry.startsWith(head + "what this session changed was not saved, as the file could not be "
                                     "written (") ||
            !entry.endsWith(QStringLiteral("): ") + QLatin1String(c.named)))
            return "reported: " + entry.toStdString();
        return "";
    }
    if (entry != head + "only what this session changed was written into it: " + QLatin1String(c.named))
        return "reported: " + entry.toStdString();
    if (const std::string missing = missingKey(after, c.kept); !missing.empty()) return missing;
    return missingKey(after, c.changed);
}

// A start-up read of the settings or the language file whose open or read failed once: the window
// runs on the defaults, and the exit save writes none of them over the user's values. A session
// that changed nothing writes nothing; one that changed a setting writes that alone over what the
// file holds then (the recent files the session opened before those the file lists). Each time the
// report names the file, the reason and what of the session was saved.
TEST_F(SettingsFileTest, AStartUpReadThatFailedSavesOnlyWhatTheSessionChanged) {
    QDir().mkpath(folder.filePath("config/zarv"));
    const QString recentFile = existingFile(QStringLiteral("opened.map"));
    for (const StartedFile& c : startedFiles(recentFile)) {
        const QString path = folder.filePath(QStringLiteral("config/zarv/") + c.file);
        // Its open or read failed once, or every look-up of it while it was read.
        for (const auto& [kind, times] : {std::pair{SyscallKind::Open, 1}, std::pair{SyscallKind::Read, 1},
                                          std::pair{SyscallKind::Stat, 0}})
            for (const bool changed : {false, true}) {
                SCOPED_TRACE(std::string(c.file) + ", its " + SyscallKind_Name(kind) + " failed, " +
                             (changed ? "a setting changed" : "nothing changed"));
                writeFile(path, c.text);
                console->clear();
                {
                    const cSyscallFault failing(kind, EIO, path.toStdString(), times);
                    c.read(*window);
                    EXPECT_GE(failing.failed(), 1);
                }
                EXPECT_TRUE(warned(QStringLiteral("(Input/output error)")))
                    << console->lines.join('\n').toStdString();
                if (changed) c.change(*window);
                FileWriteReport report;
                const bool saved = c.save(*window, &report);
                EXPECT_EQ(saved, changed);
                EXPECT_EQ(wrongSaveOfUnread(c, path, c.text, QStringLiteral("Input/output error"), changed,
                                            saved, report),
                          "");
                EXPECT_TRUE(warned(report.unread.value(0).section(':', 1).trimmed()))
                    << console->lines.join('\n').toStdString();
            }
    }
}

// A look-up of the user's settings or language file, or of a map in its recent files, that fails
// once at start-up (a network home folder slow to answer) is not taken for no file: the user's
// values are read, not the shipped file's, the map stays in the list, and the exit save keeps them.
TEST_F(SettingsFileTest, AFailedLookUpAtStartUpIsNotTakenForNoFile) {
    QDir().mkpath(folder.filePath("config/zarv"));
    const QString map = existingFile(QStringLiteral("away.map"));
    writeFile(folder.filePath("base/KDKSettings.ini"), "[General]\nUndoLevels=99\n");
    writeFile(folder.filePath("base/KDKLanguage.ini"), "[General]\nLanguage=en\n");
    const QString settingsPath = folder.filePath("config/zarv/KDKSettings.ini");
    const QString languagePath = folder.filePath("config/zarv/KDKLanguage.ini");
    writeFile(settingsPath, "[General]\nUndoLevels=20\n[RecentFiles]\nRecentFile1=" + map.toUtf8() + "\n");
    writeFile(languagePath, "[General]\nLanguage=ru\n");
    for (const QString& looked : {settingsPath, languagePath, map}) {
        SCOPED_TRACE(looked.toStdString());
        window->setDefaultSettings();
        {
            const cSyscallFault failing(SyscallKind::Stat, EIO, QFile::encodeName(looked).toStdString(), 1);
            window->readSettings();
            window->loadLanguage();
            EXPECT_EQ(failing.failed(), 1);
        }
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->languageCode, "ru");
        EXPECT_EQ(window->recentFiles, QStringList{map});
        ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
        ASSERT_TRUE(window->saveLanguage()) << console->lines.join('\n').toStdString();
        const QByteArray saved = readUserFile();
        EXPECT_EQ(lineOf(saved, "General", "UndoLevels"), "20");
        EXPECT_EQ(lineOf(saved, "RecentFiles", "RecentFile1"), map);
        QFile language(languagePath);
        ASSERT_TRUE(language.open(QIODevice::ReadOnly));
        EXPECT_EQ(lineOf(language.readAll(), "General", "Language"), "ru");
    }
}

// The save of what the session changed into a file whose start-up read failed, with each open and
// read of the file (read again at the save) and each write in the settings folder failed in turn,
// once and three in a row: it writes the change over the user's keys, or fails with the reason and
// the file byte for byte; the report says which.
TEST_F(SettingsFileTest, EachOpenReadAndWriteOfASaveOfTheChangesFailedInTurnLosesNothing) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    const QString recentFile = existingFile(QStringLiteral("opened.map"));
    for (const StartedFile& c : startedFiles(recentFile)) {
        const QString path = settingsFolder + '/' + QLatin1String(c.file);
        const struct {
            SyscallKind kind;
            int error;
            QString where;
            int32_t times;
        } faults[] = {
            {SyscallKind::Open, EIO, path, 1},
            {SyscallKind::Open, EIO, path, 3},
            {SyscallKind::Read, EIO, path, 1},
            {SyscallKind::Read, EIO, path, 3},
            {SyscallKind::Write, ENOSPC, settingsFolder, 1},
            {SyscallKind::Write, ENOSPC, settingsFolder, 3},
        };
        // One session: the file read unread, a setting changed; then its save, again and again.
        writeFile(path, c.text);
        {
            const cSyscallFault failing(SyscallKind::Open, EIO, path.toStdString(), 1);
            c.read(*window);
        }
        c.change(*window);
        for (const auto& fault : faults) {
            const auto saveOnce = [&](int32_t skip, int32_t* matched) {
                writeFile(path, c.text);
                FileWriteReport report;
                {
                    const cSyscallFault failing(fault.kind, fault.error, fault.where.toStdString(),
                                                fault.times, skip);
                    (void)c.save(*window, &report);
                    *matched = failing.matched();
                }
                // The game configurations, saved with the settings, are not the settings' to judge.
                report.failed = report.failed.filter(path);
                const bool saved = report.unread.value(0).contains(
                    QLatin1String("only what this session changed was written"));
                return wrongSaveOfUnread(c, path, c.text, QStringLiteral("Input/output error"), true, saved,
                                         report);
            };
            ASSERT_NO_FATAL_FAILURE(
                sweepFaultsInTurn(saveOnce, std::string(c.file) + ": " + SyscallKind_Name(fault.kind) + " " +
                                                strerror(fault.error) + " " + std::to_string(fault.times) +
                                                " time(s) under " + fault.where.toStdString()));
        }
    }
}

// The start-up check of the file's lines met a fault of the disk in its scratch folder (the
// system's temporary one), so the file was read as it stands, where a quote left open hides the
// keys after it. The save on a healthy disk keeps the user's values it did not read, whether the
// session changed something else or nothing.
TEST_F(SettingsFileTest, AStartUpLineCheckThatMetAFaultOfTheDiskKeepsTheKeysItHid) {
    const QString scratch = folder.filePath("tmp");
    QDir().mkpath(scratch);
    setEnvironment("TMPDIR", scratch);
    QDir().mkpath(folder.filePath("config/zarv"));
    const struct {
        const char* file;
        QByteArray text; // after a line of its own each run: the judge's verdicts on a text are kept
        std::function<void(cMainWindow&)> read;
        std::function<void(cMainWindow&)> change;
        std::function<bool(cMainWindow&)> save;
        QList<FileKey> kept;
    } cases[] = {
        {"KDKSettings.ini",
         "[General]\nBad=\"open\nUndoLevels=20\n[View2D]\nGridDefaultSize=64\n",
         [](cMainWindow& w) {
             w.setDefaultSettings();
             w.readSettings();
         },
         [](cMainWindow& w) { w.settings.DottedGrid = !w.settings.DottedGrid; },
         [](cMainWindow& w) { return w.writeSettings(); },
         {{"General", "UndoLevels", "20"}, {"View2D", "GridDefaultSize", "64"}}},
        {"KDKLanguage.ini",
         "[General]\nBad=\"open\nLanguage=ru\n",
         [](cMainWindow& w) { w.loadLanguage(); },
         [](cMainWindow&) {},
         [](cMainWindow& w) { return w.saveLanguage(); },
         {{"General", "Language", "ru"}}},
    };
    const struct {
        SyscallKind kind;
        int error;
    } faults[] = {{SyscallKind::Write, ENOSPC}, {SyscallKind::Read, EIO}, {SyscallKind::Open, EIO}};
    int32_t run = 0;
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("config/zarv/") + c.file);
        int32_t unchecked = 0;
        for (const auto& fault : faults) {
            const auto sessionOnce = [&](int32_t skip, int32_t* matched) -> std::string {
                writeFile(path, "; run " + QByteArray::number(++run) + "\n" + c.text);
                console->clear();
                {
                    const cSyscallFault failing(fault.kind, fault.error, scratch.toStdString(), 1, skip);
                    c.read(*window);
                    *matched = failing.matched();
                }
                if (!warned(QStringLiteral("its lines could not be checked"))) return "";
                ++unchecked;
                // Every other session changes a setting.
                if (run % 2) c.change(*window);
                (void)c.save(*window);
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                return missingKey(file.readAll(), c.kept);
            };
            ASSERT_NO_FATAL_FAILURE(sweepFaultsInTurn(
                sessionOnce, std::string(c.file) + ": " + SyscallKind_Name(fault.kind), false));
        }
        EXPECT_GT(unchecked, 0) << c.file << ": no fault met the check";
    }
}

} // namespace
