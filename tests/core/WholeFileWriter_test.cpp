// Files written whole or not at all: under a file-size limit (a full disk), a write or a sync
// that fails, every way of writing fails, names the reason and leaves the old file and no
// temporary one; without the fault the file is whole.
#include "core/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <functional>

#include "FileSizeLimit.h"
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
        std::function<bool(const QString& source, const QString& target, QString* error)> write;
    } cases[] = {
        {"one block", [&](const QString&, const QString& target,
                          QString* error) { return File_WriteWhole(target, text, error); }},
        {"a copy", [&](const QString& source, const QString& target,
                       QString* error) { return File_CopyWhole(source, target, error); }},
        {"in pieces",
         [&](const QString&, const QString& target, QString* error) {
             cWholeFileWriter writer(target);
             bool ok = writer.open();
             for (qsizetype at = 0; ok && at < text.size(); at += 700)
                 ok = writer.write(text.mid(at, 700));
             ok = ok && writer.commit();
             *error = writer.errorText();
             return ok;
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
    };
    for (const Case& c : cases) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(c.title) + ", " + fault.title);
            QTemporaryDir dir;
            const QString source = dir.filePath("source.txt");
            const QString target = dir.filePath("target.txt");
            writeAll(source, text);
            writeAll(target, "old text");
            QString error;
            bool ok = true;
            if (fault.error == 0) {
                const cFileSizeLimit limit(1024);
                ok = c.write(source, target, &error);
            } else {
                const cSyscallFault failing(fault.kind, fault.error, dir.path().toStdString(), 1);
                ok = c.write(source, target, &error);
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, QString::fromLatin1(fault.reason));
            EXPECT_EQ(readAll(target), QByteArray("old text"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{QStringLiteral("source.txt"), QStringLiteral("target.txt")}));

            error.clear();
            EXPECT_TRUE(c.write(source, target, &error)) << error.toStdString();
            EXPECT_EQ(readAll(target), text);
            EXPECT_TRUE(error.isEmpty());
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
    QString error;
    ASSERT_TRUE(File_CopyWhole(source, dir.filePath("new.txt"), &error)) << error.toStdString();
    EXPECT_EQ(int(QFile::permissions(dir.filePath("new.txt")) & 0x7077), int(sourceMode & 0x7077));

    std::unique_ptr<cWholeFileWriter> staged = File_StageCopy(source, kept, &error);
    ASSERT_TRUE(staged);
    EXPECT_EQ(readAll(kept), QByteArray("older copy")); // until the save it keeps succeeds
    ASSERT_TRUE(staged->commit());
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
    QString error;
    EXPECT_FALSE(File_WriteWhole(target, "second", &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Device or resource busy"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"%1\"").arg(dir.filePath(".level.saving.zmf"))))
        << error.toStdString();
    // A refusal of the file itself says only that.
    EXPECT_FALSE(File_WriteWhole(dir.path(), "text", &error));
    EXPECT_EQ(error, QStringLiteral("Is a directory"));
    EXPECT_EQ(File_WriteRefusal(dir.path()), QStringLiteral("Is a directory"));
    EXPECT_TRUE(File_WriteRefusal(target).isEmpty());
    first.write("first");
    EXPECT_TRUE(first.commit());
    EXPECT_TRUE(first.placed());
    EXPECT_EQ(readAll(target), QByteArray("first"));
}

// A pipe or a device is never read as the source of a copy: a pipe would wait for a writer.
TEST(WholeFileWriter, ACopyOfAPipeOrADeviceIsRefusedUnread) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("level.zmf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    for (const QString& source : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(source.toStdString());
        QString error;
        EXPECT_FALSE(File_StageCopy(source, dir.filePath("level.zmx"), &error));
        EXPECT_EQ(error, QStringLiteral("Operation not supported"));
        EXPECT_FALSE(QFile::exists(dir.filePath("level.zmx")));
    }
}

TEST(WholeFileWriter, ATargetThatCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(File_WriteWhole(dir.filePath("gone/target.txt"), "text", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, QStringLiteral("Unknown error"));
    EXPECT_FALSE(File_CopyWhole(dir.filePath("none.txt"), dir.filePath("target.txt"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("target.txt")));
}

} // namespace
