// Files written whole or not at all: under a file-size limit (a full disk), a write or a sync
// that fails, every way of writing fails, names the reason and leaves the old file and no
// temporary one; without the fault the file is whole.
#include "core/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

#include "FileSizeLimit.h"
#include "PipeReaderWatch.h"
#include "SyscallFault.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// 20 KB: past the limit, and past the 16 KB Qt buffers before its first write to the disk.
QByteArray newText() {
    QByteArray text;
    for (int i = 0; text.size() < 20000; ++i)
        text += "line " + QByteArray::number(i) + " of the new text\n";
    return text;
}

TEST(WholeFileWriter, AFailedWriteNamesTheReasonAndKeepsTheOldFile) {
    const QByteArray text = newText();
    const struct Case {
        const char* title;
        std::function<FileWriteResult(const QString& source, const QString& target)> write;
    } cases[] = {
        {"one block", [&](const QString&, const QString& target) { return File_WriteWhole(target, text); }},
        {"a copy",
         [&](const QString& source, const QString& target) { return File_CopyWhole(source, target); }},
        {"in pieces",
         [&](const QString&, const QString& target) {
             cWholeFileWriter writer(target);
             bool ok = writer.open();
             for (qsizetype at = 0; ok && at < text.size(); at += 700)
                 ok = writer.write(text.mid(at, 700));
             return ok ? writer.commit() : FileWriteResult{FileWriteResult::Failed, writer.errorText()};
         }},
    };
    const struct Fault {
        const char* title;
        SyscallKind kind;
        int error; // 0: a file-size limit
        const char* reason;
    } faults[] = {
        {"a file-size limit", SyscallKind::Write, 0, "File too large"},
        {"a write that fails once", SyscallKind::Write, EIO, "Input/output error"},
        // The last step before the rename: the data reaches the disk, or the save fails.
        {"a sync that fails once", SyscallKind::Sync, EIO, "Input/output error"},
        {"a sync over the quota", SyscallKind::Sync, EDQUOT, "Disk quota exceeded"},
        {"a close that fails", SyscallKind::Close, ENOSPC, "No space left on device"},
        // The step that puts the file in place: until it is done, nothing is.
        {"a rename that fails", SyscallKind::Rename, EIO, "Input/output error"},
    };
    for (const Case& c : cases) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(c.title) + ", " + fault.title);
            QTemporaryDir dir;
            const QString source = dir.filePath("source.txt");
            const QString target = dir.filePath("target.txt");
            writeAll(source, text);
            writeAll(target, "old text");
            FileWriteResult result;
            if (fault.error == 0) {
                const cFileSizeLimit limit(1024);
                result = c.write(source, target);
            } else {
                const cSyscallFault failing(fault.kind, fault.error, dir.path().toStdString(), 1);
                result = c.write(source, target);
            }
            // Failed before its rename: not in place, whatever the step.
            EXPECT_EQ(result.state, FileWriteResult::Failed);
            EXPECT_FALSE(result.placed());
            EXPECT_EQ(result.error, QString::fromLatin1(fault.reason));
            EXPECT_EQ(readAll(target), QByteArray("old text"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{QStringLiteral("source.txt"), QStringLiteral("target.txt")}));

            result = c.write(source, target);
            EXPECT_EQ(result.state, FileWriteResult::Written) << result.error.toStdString();
            EXPECT_EQ(readAll(target), text);
            EXPECT_TRUE(result.error.isEmpty());
        }
    }
}

TEST(WholeFileWriter, ACopyTakesTheSourcesPermissionsAndAStagedOneWaitsForItsCommit) {
    QTemporaryDir dir;
    const QString source = dir.filePath("source.txt");
    const QString kept = dir.filePath("kept.txt");
    writeAll(source, "source");
    writeAll(kept, "older copy");
    const auto sourceMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(source, sourceMode);
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const FileWriteResult copy = File_CopyWhole(source, dir.filePath("new.txt"));
    ASSERT_TRUE(copy.confirmed()) << copy.error.toStdString();
    QString error;
    EXPECT_EQ(int(QFile::permissions(dir.filePath("new.txt")) & 0x7077), int(sourceMode & 0x7077));

    std::unique_ptr<cWholeFileWriter> staged = File_StageCopy(source, kept, &error);
    ASSERT_TRUE(staged);
    EXPECT_EQ(readAll(kept), QByteArray("older copy")); // until the save it keeps succeeds
    ASSERT_TRUE(staged->commit().confirmed());
    EXPECT_EQ(readAll(kept), QByteArray("source"));
    EXPECT_EQ(int(QFile::permissions(kept) & 0x7077), int(sourceMode & 0x7077));
    staged = File_StageCopy(source, kept, &error);
    staged.reset(); // a save that failed drops it
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{QStringLiteral("kept.txt"), QStringLiteral("new.txt"), QStringLiteral("source.txt")}));
}

// A save refused by the file saves of it are written to first (another save's under way, another
// user's) names that file, which the user cannot otherwise see.
TEST(WholeFileWriter, ASaveRefusedByAnotherSaveNamesItsFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath("level.zmf");
    writeAll(target, "old");
    cWholeFileWriter first(target);
    ASSERT_TRUE(first.open());
    const FileWriteResult second = File_WriteWhole(target, "second");
    EXPECT_FALSE(second.placed());
    EXPECT_TRUE(second.error.startsWith(QStringLiteral("Device or resource busy")))
        << second.error.toStdString();
    EXPECT_TRUE(second.error.contains(QStringLiteral("\"%1\"").arg(dir.filePath(".level.saving.zmf"))))
        << second.error.toStdString();
    // A refusal of the file itself says only that.
    const FileWriteResult folder = File_WriteWhole(dir.path(), "text");
    EXPECT_FALSE(folder.placed());
    EXPECT_EQ(folder.error, QStringLiteral("Is a directory"));
    EXPECT_EQ(File_WriteRefusal(dir.path()), QStringLiteral("Is a directory"));
    EXPECT_TRUE(File_WriteRefusal(target).isEmpty());
    first.write("first");
    EXPECT_EQ(first.commit().state, FileWriteResult::Written);
    EXPECT_EQ(readAll(target), QByteArray("first"));
}

// What stops a save at the file saves write first decides the words: a save under way is waited
// for, another user's file is theirs to clear, and what no save leaves (a folder, a pipe) is for the
// user to remove.
TEST(WholeFileWriter, ASaveStoppedByTheHiddenFileSaysWhatStopsIt) {
    const struct {
        const char* title;
        std::function<void(const QString& hidden)> plant;
        const char* reason;
        const char* words;
        bool otherUser; // saved by an ordinary user, not the file's owner
    } cases[] = {
        {"a folder", [](const QString& hidden) { QDir().mkdir(hidden); }, "File exists",
         "is a folder, not a save's file: remove it to save", false},
        {"a pipe", [](const QString& hidden) { mkfifo(QFile::encodeName(hidden).constData(), 0644); },
         "File exists", "is not a file (a pipe, a device or a socket): remove it to save", false},
        {"another user's file",
         [](const QString& hidden) {
             writeAll(hidden, "killed midway");
             QFile::setPermissions(hidden, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             (void)!chown(QFile::encodeName(hidden).constData(), 65534, 65534);
         },
         "Permission denied", "belongs to another user, whose save may be under way", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.otherUser && geteuid() != 0) continue; // only the superuser can become another user
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString target = dir.filePath("level.zmf");
        const QString hidden = dir.filePath(".level.saving.zmf");
        writeAll(target, "old");
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther);
        c.plant(hidden);
        const QString expected = QStringLiteral("%1: \"%2\", the file saves of it are written to first, %3")
                                     .arg(QLatin1String(c.reason), hidden, QLatin1String(c.words));
        const auto saveAndCheck = [&] {
            const FileWriteResult written = File_WriteWhole(target, "new");
            return !written.placed() && written.error.startsWith(expected);
        };
        if (c.otherUser) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                _exit(setgroups(0, nullptr) == 0 && setgid(4001) == 0 && setuid(4001) == 0 && saveAndCheck()
                          ? 0
                          : 1);
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else {
            const FileWriteResult written = File_WriteWhole(target, "new");
            EXPECT_FALSE(written.placed());
            EXPECT_TRUE(written.error.startsWith(expected)) << written.error.toStdString();
        }
        EXPECT_EQ(readAll(target), QByteArray("old"));
        EXPECT_TRUE(QFileInfo::exists(hidden));
    }
}

// A pipe or a device is never read as the source of a copy: a pipe would wait for a writer, a
// device such as /dev/zero never end. A copy that read one anyway ends at once here (the pipe's
// watch hands its reader a few bytes and the end, the size limit stops a copy of the device), so
// the test fails rather than hangs.
TEST(WholeFileWriter, ACopyOfAPipeOrADeviceIsRefusedUnread) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("level.zmf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString device = dir.filePath("device.zmf");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const struct Case {
        QString source;
        const char* reason;
    } cases[] = {
        {pipe, "Operation not supported"},
        {device, "Operation not supported"},
        {QStringLiteral("/dev/null"), "Operation not supported"},
        {dir.path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const cFileSizeLimit limit(1 << 20);
        const cPipeReaderWatch watch(pipe);
        QString error;
        EXPECT_FALSE(File_StageCopy(c.source, dir.filePath("level.zmx"), &error));
        EXPECT_EQ(error.toStdString(), c.reason);
        const FileWriteResult copy = File_CopyWhole(c.source, dir.filePath("level.zmx"));
        EXPECT_FALSE(copy.placed());
        EXPECT_EQ(copy.error.toStdString(), c.reason);
        EXPECT_FALSE(watch.seen());
        EXPECT_FALSE(QFile::exists(dir.filePath("level.zmx")));
    }
}

TEST(WholeFileWriter, ATargetThatCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    const FileWriteResult written = File_WriteWhole(dir.filePath("gone/target.txt"), "text");
    EXPECT_FALSE(written.placed());
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_NE(written.error, QStringLiteral("Unknown error"));
    const FileWriteResult copy = File_CopyWhole(dir.filePath("none.txt"), dir.filePath("target.txt"));
    EXPECT_FALSE(copy.placed());
    EXPECT_FALSE(copy.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("target.txt")));
}

// A copy (a backup) of a file only its group may read, made by a user outside that group, lands
// in the user's own group, which gets no more than everyone.
TEST(WholeFileWriter, ACopyInTheUsersGroupGetsNoMoreThanEveryone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become another user";
    constexpr uid_t kUser = 4003;
    constexpr gid_t kTeam = 4242;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QByteArray source = QFile::encodeName(dir.filePath("level.zmf"));
    {
        QFile file(dir.filePath("level.zmf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("map");
    }
    ASSERT_EQ(chown(source.constData(), kUser, kTeam), 0);
    ASSERT_EQ(chmod(source.constData(), 0640), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kUser) != 0 || setuid(kUser) != 0) _exit(2);
        _exit(File_CopyWhole(dir.filePath("level.zmf"), dir.filePath("level.zmx")).confirmed() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(dir.filePath("level.zmx")).constData(), &st), 0);
    EXPECT_EQ(st.st_gid, kUser);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The superuser's copy of a user's private file (a backup of the map, the configurations' .bak) is
// that user's, in the user's group with the file's mode, whatever copy it replaces: the owner can
// read the backup of a file only the owner may read.
TEST(WholeFileWriter, TheSuperusersCopyIsItsSourcesOwners) {
    if (geteuid() != 0) GTEST_SKIP() << "the superuser's copy is made by the superuser";
    constexpr uid_t kOwner = 4001;
    constexpr gid_t kOwnersGroup = 4001;
    const struct {
        const char* title;
        uid_t older;      // the owner of the copy replaced (in its own group); -1: none
        mode_t olderMode; // another user's the superuser replaces only where all may write it
    } cases[] = {{"a new copy", uid_t(-1), 0},
                 {"over the superuser's older copy", 0, 0600},
                 {"over the owner's older copy", kOwner, 0666},
                 {"over another user's older copy", 4003, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray source = QFile::encodeName(dir.filePath("level.zmf"));
        const QByteArray copy = QFile::encodeName(dir.filePath("level.zmx"));
        writeAll(dir.filePath("level.zmf"), "map");
        ASSERT_EQ(chown(source.constData(), kOwner, kOwnersGroup), 0);
        ASSERT_EQ(chmod(source.constData(), 0600), 0);
        if (c.older != uid_t(-1)) {
            writeAll(dir.filePath("level.zmx"), "older");
            ASSERT_EQ(chown(copy.constData(), c.older, gid_t(c.older)), 0);
            ASSERT_EQ(chmod(copy.constData(), c.olderMode), 0);
        }
        ASSERT_TRUE(File_CopyWhole(dir.filePath("level.zmf"), dir.filePath("level.zmx")).confirmed());
        EXPECT_EQ(readAll(dir.filePath("level.zmx")), "map");
        struct stat st;
        ASSERT_EQ(stat(copy.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kOwner);
        EXPECT_EQ(st.st_gid, kOwnersGroup);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

} // namespace
