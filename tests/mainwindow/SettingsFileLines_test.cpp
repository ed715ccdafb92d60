// The lines of a hand-edited settings file, judged by the settings class itself: what a save keeps
// reads through the class as the line shows it, and every other line is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "SettingsFileFixture.h"
#include "mainwindow/SettingsFile.h"

namespace {

// A scratch folder in memory where there is one: the random files below are saved thousands of
// times, each synced to the disk.
QString fastFolder() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

// What the settings class reads from a text, every section parsed first: key path -> value.
QMap<QString, QVariant> classReading(const QString& folder, const QByteArray& text, int32_t* counter) {
    const QString path = QStringLiteral("%1/oracle%2.ini").arg(folder).arg(++*counter);
    writeFile(path, text);
    QMap<QString, QVariant> read;
    {
        QSettings file(path, QSettings::IniFormat);
        for (const QString& key : file.allKeys())
            if (!key.isEmpty()) read.insert(key, file.value(key));
    }
    QFile::remove(path);
    return read;
}

QString shownValue(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

} // namespace

// A note after a section header: the settings class reads the header up to its "]". After a start
// and an exit the section's keys keep their values in their own section, where a key of the same
// name in the section before stays as it was; only the note is named.
TEST_F(SettingsFileTest, ANoteAfterASectionHeaderKeepsItsSection) {
    const QString map = existingFile("a.map");
    read(QStringLiteral("[General]\nUndoLevels=20\n[RecentFiles]\nRecentFile1=%1\nGridDefaultSize=8\n"
                        "[View2D] ; my grid\nGridDefaultSize=64\nHideSmallGrid=false\nDottedGrid=true\n")
             .arg(map)
             .toUtf8());
    EXPECT_EQ(window->settings.GridDefaultSize, 64);
    EXPECT_FALSE(window->settings.HideSmallGrid);
    EXPECT_TRUE(window->settings.DottedGrid);
    EXPECT_EQ(window->recentFiles, QStringList{map});
    console->clear();
    ASSERT_TRUE(window->writeSettings());
    EXPECT_TRUE(warned(QStringLiteral("%1:6: text after the section name dropped: [View2D] ; my grid")
                           .arg(userFile())
                           .toHtmlEscaped()))
        << console->lines.join("\n").toStdString();
    EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), 1)
        << console->lines.join("\n").toStdString();
    const QByteArray saved = readUserFile();
    EXPECT_EQ(lineOf(saved, "View2D", "GridDefaultSize"), "64") << saved.constData();
    EXPECT_EQ(lineOf(saved, "View2D", "HideSmallGrid"), "false");
    EXPECT_EQ(lineOf(saved, "View2D", "DottedGrid"), "true");
    EXPECT_EQ(lineOf(saved, "RecentFiles", "GridDefaultSize"), "8");
    EXPECT_EQ(lineOf(saved, "RecentFiles", "HideSmallGrid"), "<absent>");
    EXPECT_FALSE(saved.contains("my grid"));
}

// A sub-group's header: the settings class parses a section when a key in it is first asked for,
// and with a sub-group beside it looks in another. Every setting of the group keeps its value when
// read and saved, and the sub-group stays as it was.
TEST_F(SettingsFileTest, ASubGroupHeaderCostsNoSettingOfItsGroup) {
    const struct {
        const char* what;
        const char* text;
        const char* key;   // of the group itself, in the saved file
        const char* value; // as the user wrote it, not the default
        const char* subKey;
        const char* subValue;
    } cases[] = {
        {"View2D", "[View2D]\nCrosshairCursor=false\n[View2D\\Backup]\nCrosshairCursor=true\n",
         "View2D/CrosshairCursor", "false", "View2D/Backup/CrosshairCursor", "true"},
        {"Tools", "[Tools]\nTextureLock=false\n[Tools\\Custom]\nTextureLock=true\n", "Tools/TextureLock",
         "false", "Tools/Custom/TextureLock", "true"},
        {"RecentFiles", "[RecentFiles]\nRecentFile1=%1\n[RecentFiles\\Old]\nRecentFile1=/maps/old.map\n",
         "RecentFiles/RecentFile1", "%1", "RecentFiles/Old/RecentFile1", "/maps/old.map"},
    };
    const QString map = existingFile("a.map");
    const auto withMap = [&](const char* text) {
        return QString::fromUtf8(text).replace(QLatin1String("%1"), map);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read(withMap(c.text).toUtf8());
        EXPECT_FALSE(window->settings.CrosshairCursor && QByteArray(c.what) == "View2D");
        EXPECT_FALSE(window->settings.TextureLock && QByteArray(c.what) == "Tools");
        if (QByteArray(c.what) == "RecentFiles") {
            EXPECT_EQ(window->recentFiles, QStringList{map});
        }
        ASSERT_TRUE(window->writeSettings());
        const QSettings saved(userFile(), QSettings::IniFormat);
        EXPECT_EQ(saved.value(c.key).toString(), withMap(c.value)) << readUserFile().constData();
        EXPECT_EQ(saved.value(c.subKey).toString(), c.subValue) << readUserFile().constData();
        QFile::remove(userFile());
    }
}

// A header the settings class does not read as one for a character that does not print before it:
// the named line shows that character written out, so the user can find what to remove, both at
// the start-up read and at the save.
TEST_F(SettingsFileTest, ADroppedLineShowsTheCharacterThatMakesItWrong) {
    const struct {
        const char* what;
        QByteArray before; // the header's line, as written
        const char* shown;
    } cases[] = {
        {"a page break", "\f[View2D]", "\\f[View2D]"},
        {"a vertical tab", "\v[View2D]", "\\v[View2D]"},
        {"a byte order mark", "\xEF\xBB\xBF[View2D]", "<U+FEFF>[View2D]"},
        {"a zero-width space and a control character",
         "\xE2\x80\x8B[View\x01"
         "2D]",
         "<U+200B>[View\\x012D]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        console->clear();
        read("just words\n" + c.before + "\nGridDefaultSize=32\n[General]\nUndoLevels=20\n");
        EXPECT_TRUE(
            warned((userFile() + QStringLiteral(":2: malformed line ignored: ") + c.shown).toHtmlEscaped()))
            << console->lines.join('\n').toStdString();
        console->clear();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_TRUE(
            warned((userFile() + QStringLiteral(":2: malformed line dropped: ") + c.shown).toHtmlEscaped()))
            << console->lines.join('\n').toStdString();
        QFile::remove(userFile());
    }
}

// Random lines of every byte the settings class reads specially, between settings before and
// after them, saved by the settings file's own writer; the class's reading of the saved file is the
// judge. The save succeeds; every line it does not name reads there, in the section above it, as
// the class reads that line alone; lines of plain text read as they show; no setting before or
// after the random lines is lost; and a second save writes the same bytes.
TEST(SettingsFileLines, AnyLinesSaveAsTheSettingsClassReadsThem) {
    const char* const alphabet[] = {"a",    "b",     "=",         "\"",      ";",
                                    "\\",   "\r",    "\n",        "\n",      "[",
                                    "]",    " ",     "\t",        "\v",      "\f",
                                    "/",    "%",     ",",         "#",       "x",
                                    "0",    "d8",    "\\x",       "\\xd800", "\xEF\xBB\xBF",
                                    "\\\n", "[G]",   "k=v",       "\\\\",    "%U",
                                    "\nk=", "\na=b", "\n[G\\H]\n"};
    QTemporaryDir folder(fastFolder() + QStringLiteral("/settings-lines-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("KDKSettings.ini"));
    int32_t counter = 0;
    uint32_t seed = 20261214;
    const auto random = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    int32_t keptKeys = 0;
    for (int32_t round = 0; round < 2000; ++round) {
        QByteArray lines;
        for (uint32_t i = random(16) + 1; i > 0; --i)
            lines += alphabet[random(std::size(alphabet))];
        const QByteArray text =
            "[General]\nFirst=1\n" + lines + "\n[General]\nLater=kept\n[Group]\nOther=1\n";
        SCOPED_TRACE(QByteArray(text).replace('\r', "<CR>").replace('\n', "<LF>").constData());
        writeFile(path, text);
        QString error;
        ASSERT_TRUE(Settings_WriteWhole(
            path, [](QSettings& file) { file.setValue("Saved", 1); }, &error))
            << error.toStdString();
        const QByteArray saved = readFile(path);
        const QMap<QString, QVariant> read = classReading(folder.path(), saved, &counter);
        EXPECT_EQ(read.value("First").toString(), "1");
        EXPECT_EQ(read.value("Later").toString(), "kept");
        EXPECT_EQ(read.value("Group/Other").toString(), "1");
        EXPECT_EQ(read.value("Saved").toString(), "1");

        // The lines the save named, by the same judge the save used.
        QByteArray kept;
        QList<SettingsFileLine> left;
        ASSERT_TRUE(Settings_KeptLines(text, folder.path(), &kept, &left, &error)) << error.toStdString();
        // Every kept key line, read by the class alone under the kept header above it. Lines end
        // where the class ends them: at "\n", "\r\n" and a lone "\r".
        QByteArray header;
        QString prefix; // the header's section as the class files keys under it
        for (const QByteArray& single :
             QByteArray(kept).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
            if (single.trimmed().startsWith('[')) {
                header = single;
                const QMap<QString, QVariant> probe =
                    classReading(folder.path(), header + "\nk=1\n", &counter);
                ASSERT_EQ(probe.size(), 1) << single.constData();
                prefix = probe.firstKey().chopped(1);
                continue;
            }
            const QMap<QString, QVariant> alone = classReading(
                folder.path(), (header.isEmpty() ? single : header + '\n' + single) + '\n', &counter);
            for (auto it = alone.cbegin(); it != alone.cend(); ++it) {
                if (!QStringList{"First", "Later", "Group/Other"}.contains(it.key())) ++keptKeys;
                // The class takes one value of a key set more than once: the kept line is that one.
                EXPECT_EQ(shownValue(read.value(it.key())), shownValue(it.value()))
                    << "line \"" << single.constData() << "\" key " << it.key().toStdString() << "\n"
                    << saved.constData();
                // A line of plain text reads as it shows.
                const qsizetype equals = single.indexOf('=');
                if (equals > 0 && !single.contains('"') && !single.contains('\\') && !single.contains(',') &&
                    !single.contains('%')) {
                    EXPECT_EQ(it.key(), prefix + QString::fromUtf8(single.left(equals).trimmed()));
                    EXPECT_EQ(it.value().toString(), QString::fromUtf8(single.mid(equals + 1).trimmed()));
                }
            }
        }
        // Nothing the first save kept is lost at the next.
        ASSERT_TRUE(Settings_WriteWhole(
            path, [](QSettings& file) { file.setValue("Saved", 1); }, &error))
            << error.toStdString();
        const QByteArray again = readFile(path);
        EXPECT_EQ(again, saved) << saved.constData() << "\n----\n" << again.constData();
        if (HasFailure()) break;
    }
    // The random lines make keys too, not only lines that are dropped.
    EXPECT_GT(keptKeys, 200);
}
