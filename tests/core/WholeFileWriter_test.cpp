// Files written whole or not at all: under a file-size limit (a full disk) every way of writing
// fails, names the reason and leaves the old file and no temporary one; without it the file is
// whole.
#include "core/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "FileSizeLimit.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QTemporaryDir dir;
        const QString source = dir.filePath("source.txt");
        const QString target = dir.filePath("target.txt");
        writeAll(source, text);
        writeAll(target, "old text");
        QString error;
        bool ok = true;
        {
            const cFileSizeLimit limit(1024);
            ok = c.write(source, target, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, QStringLiteral("File too large"));
        EXPECT_EQ(readAll(target), QByteArray("old text"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("source.txt"), QStringLiteral("target.txt")}));

        error.clear();
        EXPECT_TRUE(c.write(source, target, &error)) << error.toStdString();
        EXPECT_EQ(readAll(target), text);
        EXPECT_TRUE(error.isEmpty());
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
