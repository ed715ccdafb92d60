// Saves of the settings files (KDKSettings.ini, KDKLanguage.ini) as the disk and other programs
// meet them: a folder whose sync fails, two programs saving one file at once, and the scratch
// folders a killed save left beside the file.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "SettingsFileFixture.h"
#include "SwapBeforeOpen.h"
#include "SyscallAnswer.h"
#include "SyscallFault.h"
#include "core/FileWriteReport.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsFileRead.h"

namespace {

// The names in a folder, hidden ones too, sorted and joined by spaces.
std::string entries(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    return QDir(folder)
        .entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name)
        .join(' ')
        .toStdString();
}

// A file system that cannot sync folders (some network and FUSE ones): from here on every fsync
// and fdatasync of a folder by this thread (and the threads it starts) fails with `error`, while a
// file's goes through (SyscallAnswer.h: for a child process's body only). False where the system
// has no such filters.
bool failFolderSyncsFromNow(int error) {
    return answerSyscallsFromNow({__NR_fsync, __NR_fdatasync}, [error](const seccomp_notif& call) {
        struct stat st;
        return stat(calledDescriptor(call).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? error : 0;
    });
}

// Where every folder's sync fails, the settings and language files are saved all the same (the
// scratch drafts the save reads back need no sync) and told as every other file in place is:
// written but not confirmed, in the console and in the exit report.
TEST_F(SettingsFileTest, WhereFolderSyncsFailTheFileIsSavedAndToldUnconfirmed) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    const struct Case {
        const char* file;
        std::function<bool(FileWriteReport*)> save;
        QByteArray whole; // what the new file holds
    } cases[] = {
        {"KDKSettings.ini",
         [&](FileWriteReport* report) {
             window->settings.UndoLevels = 77;
             return window->writeSettings(report);
         },
         "UndoLevels=77"},
        {"KDKLanguage.ini",
         [&](FileWriteReport* report) {
             window->languageCode = QStringLiteral("xx");
             return window->saveLanguage(report);
         },
         "Language=xx"},
    };
    constexpr int kNoFilters = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = settingsFolder + '/' + c.file;
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("[General]\nOld=1\n");
        }
        console->clear();
        // The save runs in a child process, whose filter goes with it; what it saw comes back here.
        const QString seen = folder.filePath("seen");
        const int code = inChildWithin(120, [&] {
            if (!failFolderSyncsFromNow(EIO)) return kNoFilters;
            FileWriteReport report;
            const bool saved = c.save(&report);
            QFile out(seen);
            if (!out.open(QIODevice::WriteOnly)) return 1;
            QDataStream stream(&out);
            stream << saved << report.unconfirmed << report.failed << console->lines;
            return 0;
        });
        if (code == kNoFilters) GTEST_SKIP() << "the system has no seccomp filters to fail a folder's sync";
        ASSERT_EQ(code, 0);
        bool saved = false;
        FileWriteReport report;
        QStringList lines;
        {
            QFile in(seen);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QDataStream stream(&in);
            stream >> saved >> report.unconfirmed >> report.failed >> lines;
        }
        const std::string told = lines.join('\n').toStdString();
        EXPECT_TRUE(saved) << told;
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        EXPECT_TRUE(text.contains(c.whole) && text.contains("Old=1")) << text.constData();
        console->lines = lines;
        EXPECT_TRUE(console->contains(
            QStringLiteral("\"%1\" was written, but its folder could not be confirmed on the disk "
                           "(Input/output error)")
                .arg(file)))
            << told;
        EXPECT_FALSE(console->contains(QStringLiteral("Could not write"))) << told;
        EXPECT_TRUE(report.unconfirmed.contains(QStringLiteral("%1 (Input/output error)").arg(file)))
            << report.unconfirmed.join('\n').toStdString();
        EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join('\n').toStdString();
        EXPECT_EQ(entries(settingsFolder, ".*scratch*"), "");
    }
}

// A save whose folder's sync fails holds the new file all the same: the lines of the old file it
// left out are gone from it, and are named as when the disk confirms the save.
TEST_F(SettingsFileTest, AnUnconfirmedSaveNamesTheLinesItDropped) {
    writeUserFile("[General]\nUndoLevels=20\njust words\n[View2D]\nGridDefaultSize=64\n");
    console->clear();
    FileWriteResult saved;
    {
        const cSyscallFault failing(SyscallKind::FolderSync, EIO,
                                    folder.filePath("config/zarv").toStdString());
        saved = Settings_WriteWhole(userFile(), [](QSettings& file) { file.setValue("UndoLevels", 30); });
    }
    ASSERT_EQ(saved.state, FileWriteResult::Unconfirmed) << saved.error.toStdString();
    EXPECT_EQ(namedLine(3, QStringLiteral("malformed line dropped")), "just words")
        << console->lines.join('\n').toStdString();
    EXPECT_FALSE(readUserFile().contains("just words"));
}

// The scratch files a save judges the old lines on and reads its draft back from outlive it by
// nothing: they are not synced, so a disk whose syncs fail there (as a folder on a network file
// system may) costs the save nothing, and the file itself is still synced and confirmed.
TEST_F(SettingsFileTest, TheSavesScratchFilesAreNotSynced) {
    writeUserFile("[General]\nUndoLevels=20\nNote=\"kept\"\n[View2D]\nGridDefaultSize=64\n");
    FileWriteResult saved;
    int failedSyncs = 0;
    {
        // Every sync of a file or folder in the save's scratch folders fails.
        const cSyscallFault failing(SyscallKind::Sync, EIO,
                                    folder.filePath("config/zarv/.KDKSettings.ini.scratch-*").toStdString());
        saved = Settings_WriteWhole(userFile(), [](QSettings& file) { file.setValue("UndoLevels", 30); });
        failedSyncs = failing.failed();
    }
    EXPECT_TRUE(saved.confirmed()) << saved.error.toStdString() << " (" << failedSyncs << " syncs failed)";
    const QByteArray text = readUserFile();
    EXPECT_EQ(lineOf(text, "General", "UndoLevels"), "30");
    EXPECT_EQ(lineOf(text, "General", "Note"), "kept");
    EXPECT_EQ(settingsFolderEntries(), QStringList{"KDKSettings.ini"});
}

// A small file system mounted for the test; unmounted when it goes. Not mounted where the test
// may not mount (not the superuser, no such right in its namespace).
class cSmallFileSystem {
public:
    cSmallFileSystem(const QString& at, const char* options) : m_at(QFile::encodeName(at)) {
        m_mounted = ::mount("tmpfs", m_at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    }
    ~cSmallFileSystem() {
        if (m_mounted) ::umount2(m_at.constData(), MNT_DETACH);
    }
    cSmallFileSystem(const cSmallFileSystem&) = delete;
    cSmallFileSystem& operator=(const cSmallFileSystem&) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_at;
    bool m_mounted = false;
};

// A full disk is named by the system's words whatever the save was doing when it met it (the
// judge's scratch files, the settings class's draft with its lock file, the file itself): with
// room for one file more, two, and so on, a save either goes through or fails with "No space
// left on device", and the old file stays as it was.
TEST_F(SettingsFileTest, AFullDiskIsNamedWhereverTheSaveMeetsIt) {
    const QString settingsFolder = folder.filePath("config/zarv");
    const struct {
        const char* file;
        QByteArray old;
    } files[] = {
        {"KDKLanguage.ini", "[General]\nLanguage=en\n"},
        {"KDKSettings.ini", "[General]\nUndoLevels=20\nNote=a, b\n[View2D]\nGridDefaultSize=64\n"},
    };
    for (const auto& f : files) {
        int32_t failed = 0, saved = 0;
        for (int32_t inodes = 3; inodes <= 12; ++inodes) {
            SCOPED_TRACE(std::string(f.file) + ", inodes " + std::to_string(inodes));
            QDir().mkpath(settingsFolder);
            const cSmallFileSystem small(
                settingsFolder, QStringLiteral("size=1m,nr_inodes=%1").arg(inodes).toLatin1().constData());
            if (!small.mounted())
                GTEST_SKIP() << "no small file system could be mounted: " << strerror(errno);
            const QString path = settingsFolder + '/' + QLatin1String(f.file);
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                ASSERT_EQ(old.write(f.old), f.old.size());
            }
            const FileWriteResult result =
                Settings_WriteWhole(path, [](QSettings& file) { file.setValue("Language", "ru"); });
            if (result.confirmed()) {
                ++saved;
                continue;
            }
            ++failed;
            EXPECT_EQ(result.state, FileWriteResult::Failed);
            EXPECT_EQ(result.error.toStdString(), "No space left on device");
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), f.old);
        }
        EXPECT_GT(failed, 0) << f.file;
        EXPECT_GT(saved, 0) << f.file;
    }
}

// What one saver's saves came to.
struct SaverCount {
    int32_t done = 0;
    int32_t busy = 0;
    QStringList wrong; // any other outcome
};

// The same keys each time, with the saver's own values: a file of both savers' lines is a mixed one.
std::function<void(QSettings&)> saverWrite(char saver) {
    return [saver](QSettings& file) {
        for (int32_t key = 0; key < 8; ++key)
            file.setValue(QStringLiteral("Group%1/Key%2").arg(key % 2).arg(key),
                          QStringLiteral("%1-%2").arg(QLatin1Char(saver)).arg(key));
    };
}

// Saves `rounds` times; the counts go to `out` ("done busy" and the wrong outcomes, one a line).
int saveRepeatedly(const QString& path, char saver, int32_t rounds, const QString& out) {
    SaverCount count;
    for (int32_t round = 0; round < rounds; ++round) {
        const FileWriteResult saved = Settings_WriteWhole(path, saverWrite(saver));
        if (saved.confirmed())
            ++count.done;
        else if (!saved.placed() && saved.error.contains(QLatin1String("busy")))
            ++count.busy;
        else
            count.wrong << saved.error;
    }
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QStringLiteral("%1 %2\n").arg(count.done).arg(count.busy).toUtf8());
    file.write(count.wrong.join('\n').toUtf8());
    return file.error() == QFile::NoError ? 0 : 1;
}

SaverCount readCount(const QString& out) {
    QFile file(out);
    SaverCount count;
    count.wrong << QStringLiteral("no count");
    if (!file.open(QIODevice::ReadOnly)) return count;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const QStringList numbers = lines.first().split(' ');
    if (numbers.size() != 2) return count;
    count.done = numbers[0].toInt();
    count.busy = numbers[1].toInt();
    count.wrong = lines.mid(1);
    count.wrong.removeAll(QString());
    return count;
}

// Two programs saving the settings at once (two editors closing together): each save is done
// whole or refused as busy, never failed for the other's scratch files, and the file is one
// saver's whole text. ZARV_SETTINGS_SAVE_ROUNDS sets the saves of each (100 by default, a few
// seconds with the sanitizers).
TEST(SettingsSaves, TwoProgramsSavingAtOnceEachSaveWholeOrAreToldBusy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int32_t rounds = qEnvironmentVariableIsSet("ZARV_SETTINGS_SAVE_ROUNDS")
                               ? qEnvironmentVariableIntValue("ZARV_SETTINGS_SAVE_ROUNDS")
                               : 100;
    // Each saver's whole text, as a save of it alone writes it.
    QByteArray whole[2];
    for (const char saver : {'A', 'B'}) {
        const QString alone = folder.filePath(QStringLiteral("alone%1.ini").arg(QLatin1Char(saver)));
        const FileWriteResult saved = Settings_WriteWhole(alone, saverWrite(saver));
        ASSERT_TRUE(saved.confirmed()) << saved.error.toStdString();
        QFile file(alone);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole[saver - 'A'] = file.readAll();
    }
    ASSERT_NE(whole[0], whole[1]);
    QDir().mkpath(folder.filePath("settings"));
    const QString path = folder.filePath("settings/KDKSettings.ini");
    const QString outA = folder.filePath("A.count"), outB = folder.filePath("B.count");
    // The second program, forked by the first, which saves along with it.
    EXPECT_EQ(inChildWithin(600,
                            [&] {
                                const pid_t other = fork();
                                if (other < 0) return 1;
                                if (other == 0) _exit(saveRepeatedly(path, 'B', rounds, outB));
                                const int mine = saveRepeatedly(path, 'A', rounds, outA);
                                int status = 0;
                                if (waitpid(other, &status, 0) != other) return 2;
                                return mine || !WIFEXITED(status) || WEXITSTATUS(status) ? 3 : 0;
                            }),
              0);
    const SaverCount counts[] = {readCount(outA), readCount(outB)};
    for (int32_t saver = 0; saver < 2; ++saver) {
        SCOPED_TRACE(saver ? "B" : "A");
        const SaverCount& count = counts[saver];
        std::cout << "saver " << (saver ? 'B' : 'A') << ": " << count.done << " done, " << count.busy
                  << " refused busy, " << count.wrong.size() << " otherwise of " << rounds << "\n";
        QStringList reasons = count.wrong;
        reasons.removeDuplicates();
        EXPECT_TRUE(count.wrong.isEmpty())
            << count.wrong.size() << " of " << rounds << ": " << reasons.join("; ").toStdString();
        EXPECT_EQ(count.done + count.busy + count.wrong.size(), rounds);
        EXPECT_GT(count.done, 0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text == whole[0] || text == whole[1]) << text.constData();
    EXPECT_EQ(entries(folder.filePath("settings")), "KDKSettings.ini");
}

// A scratch folder beside the file is a live save's while the lock on its "lock" file is held: a
// save clears the ones no save holds (a killed save's, with or without its lock file) and leaves
// a held one, and a link of that name, and the folder it leads to, alone.
TEST(SettingsSaves, AScratchFolderIsClearedOnlyWhenNoSaveHoldsIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("KDKSettings.ini");
    const QString prefix = folder.filePath(".KDKSettings.ini.scratch-");
    const auto makeFile = [](const QString& name) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("[General]\nLeft=1\n");
    };
    const struct {
        const char* name;
        bool lockFile; // as a killed save left it: with its lock file, no longer held
        bool held;
        bool kept;
    } cases[] = {
        {"crash1", false, false, false},
        {"crash2", true, false, false},
        {"live01", true, true, true},
    };
    int held = -1;
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(prefix + c.name));
        makeFile(prefix + c.name + "/draft.ini");
        if (!c.lockFile) continue;
        const int lock = open(QFile::encodeName(prefix + c.name + "/lock").constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        if (!c.held) {
            close(lock);
            continue;
        }
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        held = lock;
    }
    ASSERT_GE(held, 0);
    // A link of the scratch folders' name: no save makes one, and none follows it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    makeFile(elsewhere.filePath("kept.ini"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), prefix + "link01"));

    const auto save = [&] {
        const FileWriteResult saved =
            Settings_WriteWhole(path, [](QSettings& file) { file.setValue("Key", 1); });
        EXPECT_TRUE(saved.confirmed()) << saved.error.toStdString();
    };
    save();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(prefix + c.name + "/draft.ini"), c.kept) << c.name;
    EXPECT_TRUE(QFileInfo(prefix + "link01").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("kept.ini")));

    // Its save over (killed): the next save clears it.
    close(held);
    save();
    EXPECT_EQ(entries(folder.path()), ".KDKSettings.ini.scratch-link01 KDKSettings.ini");
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("kept.ini")));
}

// A save of each settings file over an old file that holds keys the program does not set itself
// (another version's, a plugin's section, a hand-made key) besides the program's own: what the old
// file holds, what the save writes, and the keys the new file must hold.
struct OldFileSave {
    const char* file;
    QByteArray old;
    std::function<void(QSettings&)> write;
    QList<QPair<const char*, const char*>> keys;
};

QList<OldFileSave> oldFileSaves() {
    MainSettings settings;
    settings.UndoLevels = 30;
    settings.GridDefaultSize = 64;
    return {
        {"KDKSettings.ini",
         "[General]\nUndoLevels=20\nFutureOption=on\n[View2D]\nGridDefaultSize=64\nHandMade=1\n"
         "[PluginX]\nPath=/opt/x\n",
         [settings](QSettings& file) { Settings_Write(file, settings, {}); },
         {{"UndoLevels", "30"},
          {"FutureOption", "on"},
          {"View2D/GridDefaultSize", "64"},
          {"View2D/HandMade", "1"},
          {"PluginX/Path", "/opt/x"}}},
        {"KDKLanguage.ini",
         "[General]\nLanguage=en\nFutureOption=on\n[PluginX]\nPath=/opt/x\n",
         [](QSettings& file) { file.setValue("Language", "ru"); },
         {{"Language", "ru"}, {"FutureOption", "on"}, {"PluginX/Path", "/opt/x"}}},
    };
}

// What is wrong with a save's outcome: the file holds the new settings whole, or the save failed
// and the file holds `before` byte for byte; a line named dropped is a good line blamed for the
// disk's fault. Empty when nothing is.
std::string wrongOutcome(const OldFileSave& save, const QString& path, const QByteArray& before,
                         const FileWriteResult& result, const QStringList& told) {
    const QStringList named = told.filter(QStringLiteral("dropped"));
    if (!named.isEmpty()) return "a line was named: " + named.join('\n').toStdString();
    if (!result.placed()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != before)
            return "failed (" + result.error.toStdString() + ") and the old file changed";
        return result.error.isEmpty() ? "failed with no reason" : "";
    }
    const QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : save.keys)
        if (file.value(QLatin1String(key)).toString() != QLatin1String(value))
            return std::string("saved without ") + key + "=" + value;
    return "";
}

// Every open, read and write the save makes in the settings folder is failed in turn, once, as a
// disk or a process out of descriptors fails it: each save holds the new settings whole, or fails
// with the old file byte for byte. A key lost with the disk is never blamed on the line it came from.
TEST_F(SettingsFileTest, EachOpenReadAndWriteOfASaveFailedInTurnLosesNothing) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    // A failing disk, or a network folder whose server is away, fails several calls in a row.
    const struct {
        SyscallKind kind;
        int error;
        int times;
    } faults[] = {
        {SyscallKind::Open, EIO, 1},     {SyscallKind::Open, EMFILE, 1}, {SyscallKind::Open, EIO, 3},
        {SyscallKind::Read, EIO, 1},     {SyscallKind::Read, EIO, 2},    {SyscallKind::Read, EIO, 3},
        {SyscallKind::Write, ENOSPC, 1}, {SyscallKind::Write, EIO, 1},   {SyscallKind::Write, EIO, 3},
        {SyscallKind::Stat, EIO, 1},     {SyscallKind::Stat, EIO, 3},
    };
    for (const OldFileSave& save : oldFileSaves()) {
        const QString path = settingsFolder + '/' + QLatin1String(save.file);
        for (const auto& fault : faults) {
            const auto saveOnce = [&](int32_t skip, int32_t* matched) {
                {
                    QFile old(path);
                    EXPECT_TRUE(old.open(QIODevice::WriteOnly));
                    old.write(save.old);
                }
                console->clear();
                FileWriteResult result;
                {
                    const cSyscallFault failing(fault.kind, fault.error, settingsFolder.toStdString(),
                                                fault.times, skip);
                    result = Settings_WriteWhole(path, save.write);
                    *matched = failing.matched();
                }
                return wrongOutcome(save, path, save.old, result, console->lines);
            };
            ASSERT_NO_FATAL_FAILURE(sweepFaultsInTurn(
                saveOnce, std::string(save.file) + ": " + SyscallKind_Name(fault.kind) + " " +
                              strerror(fault.error) + " " + std::to_string(fault.times) + " times"));
        }
        QFile::remove(path);
    }
}

// The old file read short, then every read after it failing (a network folder whose server went away
// in the middle): the save fails with the system's reason and the file stays as it was; what came
// before the failure is never taken for the whole file and saved over it.
TEST_F(SettingsFileTest, AReadOfTheOldFileThatFailsAfterAShortOneFailsTheSave) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    for (const OldFileSave& save : oldFileSaves()) {
        SCOPED_TRACE(save.file);
        const QString path = settingsFolder + '/' + QLatin1String(save.file);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(old.write(save.old), save.old.size());
        }
        console->clear();
        FileWriteResult result;
        {
            const cSyscallFault shortRead(SyscallKind::ShortRead, EIO, QFile::encodeName(path).toStdString(),
                                          1);
            const cSyscallFault failing(SyscallKind::Read, EIO, QFile::encodeName(path).toStdString(), 0, 1);
            result = Settings_WriteWhole(path, save.write);
            EXPECT_GT(failing.failed(), 0);
        }
        EXPECT_EQ(result.error.toStdString(), "Input/output error");
        EXPECT_EQ(wrongOutcome(save, path, save.old, result, console->lines), "");
        QFile::remove(path);
    }
}

// The draft read back otherwise than the settings class wrote it (the disk gave back other bytes
// than it was given): with a key the class did not write, without a key of the old file (cut at a
// line's end, as a disk out of room cuts it, the same way each time), or cut inside a line. No line
// of the old file is at fault, so the save fails and the old file stays; it is never put in place
// so, and no line is named for it.
TEST_F(SettingsFileTest, ADraftReadBackOtherwiseThanWrittenFailsTheSave) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> change; // of the healthy save's text
    } cases[] = {
        {"a key the class did not write",
         [](const QByteArray& text) { return text + "\n[Injected]\nKey=1\n"; }},
        {"a key of the old file missing",
         [](const QByteArray& text) { return QByteArray(text).replace("Path=/opt/x\n", ""); }},
        {"cut inside a line", [](const QByteArray& text) { return text.chopped(3); }},
    };
    for (const OldFileSave& save : oldFileSaves())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(save.file) + ", " + c.what);
            const QString path = settingsFolder + '/' + QLatin1String(save.file);
            const auto writeOld = [&] {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                ASSERT_EQ(old.write(save.old), save.old.size());
            };
            writeOld();
            const FileWriteResult healthy = Settings_WriteWhole(path, save.write);
            ASSERT_TRUE(healthy.confirmed()) << healthy.error.toStdString();
            QByteArray other;
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray text = file.readAll();
                ASSERT_TRUE(text.endsWith("Path=/opt/x\n")) << text.constData();
                other = c.change(text);
                ASSERT_NE(other, text);
            }
            writeOld();
            const QString replacement = settingsFolder + QStringLiteral("/other.ini");
            {
                QFile file(replacement);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(other), other.size());
            }
            console->clear();
            FileWriteResult result;
            {
                // The class reads its draft once before it writes it; the second read is the save's.
                const cSwapBeforeOpen swap(
                    QFile::encodeName(settingsFolder + "/." + save.file + ".scratch-*/round1/draft*.ini")
                        .toStdString(),
                    QFile::encodeName(replacement).toStdString(), 1);
                result = Settings_WriteWhole(path, save.write);
                ASSERT_TRUE(swap.swapped());
            }
            EXPECT_FALSE(result.placed());
            EXPECT_EQ(wrongOutcome(save, path, save.old, result, console->lines), "");
            QFile::remove(path);
        }
}

// The read at start-up: every open, read and write of the judge's and the reader's scratch files
// failed in turn. The settings come from the file as it is; no line is ignored for the disk's fault.
TEST_F(SettingsFileTest, EachOpenReadAndWriteOfTheStartUpReadFailedInTurnIgnoresNoLine) {
    const QString scratch = folder.filePath("tmp");
    QDir().mkpath(scratch);
    setEnvironment("TMPDIR", scratch);
    const struct {
        SyscallKind kind;
        int error;
        int times;
    } faults[] = {
        {SyscallKind::Open, EIO, 1},     {SyscallKind::Open, EIO, 3}, {SyscallKind::Read, EIO, 1},
        {SyscallKind::Read, EIO, 2},     {SyscallKind::Read, EIO, 3}, {SyscallKind::Write, ENOSPC, 1},
        {SyscallKind::Write, ENOSPC, 3}, {SyscallKind::Stat, EIO, 1}, {SyscallKind::Stat, EIO, 3}};
    int32_t run = 0;
    for (const auto& fault : faults) {
        const auto readOnce = [&](int32_t skip, int32_t* matched) -> std::string {
            // A text of its own each time: the judge's verdicts on a text it judged are kept.
            window->setDefaultSettings();
            writeUserFile("; run " + QByteArray::number(++run) +
                          "\n[General]\nUndoLevels=20\nFutureOption=on\n[View2D]\nGridDefaultSize=64\n");
            console->clear();
            {
                const cSyscallFault failing(fault.kind, fault.error, scratch.toStdString(), fault.times,
                                            skip);
                window->readSettings();
                *matched = failing.matched();
            }
            if (!console->lines.filter(QStringLiteral("ignored")).isEmpty())
                return "a line was ignored: " + console->lines.join('\n').toStdString();
            if (window->settings.UndoLevels != 20 || window->settings.GridDefaultSize != 64)
                return "the settings were not read: " + console->lines.join('\n').toStdString();
            return "";
        };
        ASSERT_NO_FATAL_FAILURE(sweepFaultsInTurn(readOnce, std::string(SyscallKind_Name(fault.kind)) + " " +
                                                                std::to_string(fault.times) + " times"));
    }
}

// A disk out of room: the settings folder on a small file system whose free room runs from none
// to more than a save needs (a ballast file takes the rest), under an old file with keys the
// program does not set. Two saves each: every save holds the new settings whole, or fails with
// "No space left on device" and the file as it was; no line is named for the disk's fault.
TEST_F(SettingsFileTest, OnADiskOutOfRoomEverySaveIsWholeOrKeepsTheOldFile) {
    const QString settingsFolder = folder.filePath("config/zarv");
    QDir().mkpath(settingsFolder);
    constexpr int32_t kRoom = 64 * 1024;
    const cSmallFileSystem small(settingsFolder, "size=64k,nr_inodes=256");
    if (!small.mounted()) GTEST_SKIP() << "no small file system could be mounted: " << strerror(errno);
    for (const OldFileSave& save : oldFileSaves()) {
        const QString path = settingsFolder + '/' + QLatin1String(save.file);
        int32_t saved = 0, failed = 0;
        for (int32_t ballast = 0; ballast <= kRoom; ballast += 2048) {
            SCOPED_TRACE(std::string(save.file) + ", ballast " + std::to_string(ballast));
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                ASSERT_EQ(old.write(save.old), save.old.size());
            }
            {
                // As much of it as there is room for.
                QFile fill(settingsFolder + QStringLiteral("/ballast"));
                ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
                fill.write(QByteArray(ballast, 'b'));
            }
            for (int32_t round = 1; round <= 2; ++round) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray before = file.readAll();
                file.close();
                console->clear();
                const FileWriteResult result = Settings_WriteWhole(path, save.write);
                EXPECT_EQ(wrongOutcome(save, path, before, result, console->lines), "") << "save " << round;
                if (result.placed()) {
                    ++saved;
                    continue;
                }
                ++failed;
                EXPECT_EQ(result.error.toStdString(), "No space left on device") << "save " << round;
            }
            QFile::remove(path);
            QFile::remove(settingsFolder + QStringLiteral("/ballast"));
        }
        EXPECT_GT(saved, 0) << save.file;
        EXPECT_GT(failed, 0) << save.file;
    }
}

// Healthy start-up reads and saves of small files, one after another, on a file system in memory
// whose file times tick coarsely: two scratch files of one size written within a tick differ by
// their names alone to the settings class, which keeps what it parsed of a file by its name. No two
// scratch files of the process share a name; every read takes the user's line and every save puts
// the new settings in place with it, naming no line.
TEST_F(SettingsFileTest, SmallFilesOfOneSizeReadAndSavedInTurnKeepTheUsersLines) {
    const QString settingsFolder = folder.filePath("config/zarv");
    const QString scratch = folder.filePath("tmp");
    QDir().mkpath(settingsFolder);
    QDir().mkpath(scratch);
    setEnvironment("TMPDIR", scratch);
    // Where no file system can be mounted the names are checked all the same.
    const cSmallFileSystem memory(settingsFolder, "size=4m");
    const cSmallFileSystem scratchMemory(scratch, "size=4m");
    const QString path = settingsFolder + QStringLiteral("/KDKLanguage.ini");
    // The user's line first, then lines that make the kept text as long as a line read alone.
    const char* const rests[] = {"", "Note=abcdefghijkl\n", "[View2D]\nB=1\n"};
    QStringList wrong;
    int32_t rounds = 0;
    // The scratch files, in the saves' folders beside the file and in the start-up reads' folders.
    const cCreatedNames created(QFile::encodeName(folder.path()).toStdString() + "/*.ini");
    for (const char* rest : rests)
        for (int32_t n = 0; n < 40; ++n, ++rounds) {
            const QByteArray line = "A=1" + QByteArray::number(10 + n);
            const QByteArray old = line + "\n" + rest;
            const QString shown = QString::fromUtf8(old).replace('\n', ' ');
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(old), old.size());
            }
            console->clear();
            {
                cSettingsFileRead read(path, true);
                if (read.settings().value("A").toString() != QString::fromLatin1(line.mid(2)))
                    wrong << shown + ": read without its line: " + console->lines.join(' ');
            }
            const FileWriteResult saved =
                Settings_WriteWhole(path, [](QSettings& file) { file.setValue("Language", "ru"); });
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            if (!saved.confirmed())
                wrong << shown + ": " + saved.error;
            else if (!console->lines.filter(QStringLiteral("dropped")).isEmpty())
                wrong << shown + ": " + console->lines.join(' ');
            else if (lineOf(written, "General", "A") != QString::fromLatin1(line.mid(2)))
                wrong << shown + ": saved without its line";
        }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << rounds << ":\n"
                                 << wrong.join('\n').toStdString();
    QStringList names;
    const std::string scratchFolders = QFile::encodeName(scratch).toStdString() + '/';
    for (const std::string& name : created.names())
        if (name.find(".scratch-") != std::string::npos || name.rfind(scratchFolders, 0) == 0)
            names << QString::fromStdString(name);
    ASSERT_GT(names.size(), rounds);
    QStringList twice = names;
    twice.removeDuplicates();
    for (const QString& name : twice)
        names.removeOne(name);
    names.removeDuplicates();
    EXPECT_TRUE(names.isEmpty()) << names.size() << " scratch names made more than once, among them:\n"
                                 << names.mid(0, 10).join('\n').toStdString();
}

} // namespace
