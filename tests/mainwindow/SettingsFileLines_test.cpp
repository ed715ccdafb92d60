// The lines of a hand-edited settings file, judged by the settings class itself: what a save keeps
// reads through the class as the line shows it, and every other line is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

#include "SettingsFileFixture.h"
#include "core/System.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsFileMarks.h"
#include "mainwindow/SettingsFileRead.h"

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

// A header behind a character the settings class does not skip before its "[": the class reads
// the keys under it into the section before. The header and each of its keys are named with the
// character written out, none of the keys lands in the section before, and once the user removes
// what the named line shows, the keys are read in their section.
TEST_F(SettingsFileTest, AHeaderBehindAMarkTakesItsKeysWithItEachNamed) {
    const struct {
        const char* what;
        const char* mark;
        const char* shown;
    } cases[] = {
        {"a zero-width space", "\u200B", "<U+200B>"},
        {"a no-break space", "\u00A0", "<U+00A0>"},
        {"a word joiner", "\u2060", "<U+2060>"},
        {"an em space", "\u2003", "<U+2003>"},
        {"a line separator", "\u2028", "<U+2028>"},
        {"a variation selector", "\uFE0F", "<U+FE0F>"},
        {"a Hangul filler", "\u3164", "<U+3164>"},
        {"a tag character", "\U000E0001", "<U+E0001>"},
        {"a combining grapheme joiner", "\u034F", "<U+034F>"},
        {"a braille blank", "\u2800", "<U+2800>"},
    };
    const QString map = existingFile("a.map");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString header = QString::fromUtf8(c.mark) + QStringLiteral("[View2D]");
        const auto file = [&](const QString& line) {
            return QStringLiteral("[RecentFiles]\nRecentFile1=%1\n%2\nGridDefaultSize=16\nDottedGrid=true\n"
                                  "[General]\nUndoLevels=20\n")
                .arg(map, line)
                .toUtf8();
        };
        console->clear();
        read(file(header));
        EXPECT_EQ(window->settings.GridDefaultSize, 32);
        EXPECT_FALSE(window->settings.DottedGrid);
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->recentFiles, QStringList{map});
        const QString ignored = QStringLiteral("malformed line ignored");
        const std::string shown = namedLine(3, ignored);
        EXPECT_EQ(shown, c.shown + std::string("[View2D]")) << console->lines.join('\n').toStdString();
        EXPECT_EQ(withMarksRead(QString::fromStdString(shown)), header);
        EXPECT_EQ(namedLine(4, ignored), "GridDefaultSize=16");
        EXPECT_EQ(namedLine(5, ignored), "DottedGrid=true");
        EXPECT_EQ(console->lines.filter(ignored).size(), 3) << console->lines.join('\n').toStdString();

        console->clear();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_EQ(namedLine(3, QStringLiteral("malformed line dropped")), shown);
        EXPECT_EQ(namedLine(4, QStringLiteral("malformed line dropped")), "GridDefaultSize=16");
        EXPECT_EQ(namedLine(5, QStringLiteral("malformed line dropped")), "DottedGrid=true");
        {
            const QSettings saved(userFile(), QSettings::IniFormat);
            EXPECT_FALSE(saved.contains("RecentFiles/GridDefaultSize")) << readUserFile().constData();
            EXPECT_FALSE(saved.contains("RecentFiles/DottedGrid")) << readUserFile().constData();
            EXPECT_EQ(saved.value("RecentFiles/RecentFile1").toString(), map);
        }

        // Mended by what the message shows: the marks it writes out removed.
        static const QRegularExpression mark(QStringLiteral("<U\\+[0-9A-F]{4,6}>"));
        console->clear();
        read(file(QString::fromStdString(shown).remove(mark)));
        EXPECT_EQ(window->settings.GridDefaultSize, 16);
        EXPECT_TRUE(window->settings.DottedGrid);
        EXPECT_EQ(window->recentFiles, QStringList{map});
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join('\n').toStdString();
        QFile::remove(userFile());
    }
}

// A line that shows a section header and is not kept, whatever the reason, takes every key under
// it with it up to the next header, each named at the start-up read and at the save, however many:
// none lands in the section above (here the recent files), where it could replace the user's own
// line of the same name.
TEST_F(SettingsFileTest, AHeaderNotKeptTakesEveryKeyUnderIt) {
    const struct {
        const char* what;
        QByteArray header;
        const char* shown;
    } cases[] = {
        {"a NUL in the name",
         QByteArray("[View\0"
                    "2D]",
                    9),
         "[View<U+0000>2D]"},
        {"a byte that is not UTF-8 in the name",
         "[View\xe9"
         "2D]",
         "[View\\xe92D]"},
        {"no closing bracket", "[View2D", "[View2D"},
        {"a braille blank before it", "\xE2\xA0\x80[View2D]", "<U+2800>[View2D]"},
    };
    const QString map = existingFile("a.map");
    // More keys than a message list was ever cut at.
    QByteArray keys;
    QStringList keyLines;
    for (int32_t i = 0; i < 24; ++i) {
        keyLines << QStringLiteral("Key%1=%1").arg(i);
        keys += keyLines.last().toUtf8() + '\n';
    }
    keys += "GridDefaultSize=16\n";
    keyLines << QStringLiteral("GridDefaultSize=16");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = "[RecentFiles]\nRecentFile1=" + map.toUtf8() + "\nGridDefaultSize=8\n" +
                                c.header + '\n' + keys + "[General]\nUndoLevels=20\n";
        console->clear();
        read(text);
        EXPECT_EQ(window->settings.GridDefaultSize, 32);
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->recentFiles, QStringList{map});
        for (const char* what : {"malformed line ignored", "malformed line dropped"}) {
            EXPECT_EQ(namedLine(4, QLatin1String(what)), c.shown) << console->lines.join('\n').toStdString();
            for (qsizetype i = 0; i < keyLines.size(); ++i)
                EXPECT_EQ(namedLine(int32_t(5 + i), QLatin1String(what)), keyLines[i].toStdString()) << what;
            EXPECT_EQ(console->lines.filter(QLatin1String(what)).size(), keyLines.size() + 1);
            EXPECT_FALSE(warned(QStringLiteral("more lines")));
            if (QLatin1String(what) == QLatin1String("malformed line dropped")) break;
            console->clear();
            ASSERT_TRUE(window->writeSettings());
        }
        const QSettings saved(userFile(), QSettings::IniFormat);
        EXPECT_EQ(saved.value("RecentFiles/GridDefaultSize").toString(), "8") << readUserFile().constData();
        EXPECT_FALSE(saved.contains("RecentFiles/Key0")) << readUserFile().constData();
        EXPECT_FALSE(readUserFile().contains("Key23")) << readUserFile().constData();
        QFile::remove(userFile());
    }
}

// What follows a header's "]" costs only itself: the settings class reads the header up to it as
// it shows, so a note saved by an editor in another code page ("vue modifi\xe9e" in Latin-1), or a
// NUL there, is named, and the section keeps its keys.
TEST_F(SettingsFileTest, WhatFollowsAHeadersBracketCostsOnlyItself) {
    const struct {
        QByteArray after;
        const char* shown;
    } cases[] = {
        {" ; vue modifi\xe9"
         "e",
         "[View2D] ; vue modifi\\xe9e"},
        {QByteArray("\0 note", 6), "[View2D]<U+0000> note"},
    };
    const QString map = existingFile("a.map");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        console->clear();
        read("[RecentFiles] ; fichiers r\xe9"
             "cents\nRecentFile1=" +
             map.toUtf8() + "\n[View2D]" + c.after + "\nGridDefaultSize=16\nDottedGrid=true\n");
        EXPECT_EQ(window->recentFiles, QStringList{map});
        EXPECT_EQ(window->settings.GridDefaultSize, 16);
        EXPECT_TRUE(window->settings.DottedGrid);
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join('\n').toStdString();
        console->clear();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_EQ(namedLine(3, QStringLiteral("text after the section name dropped")), c.shown)
            << console->lines.join('\n').toStdString();
        EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), 2);
        const QByteArray saved = readUserFile();
        EXPECT_EQ(lineOf(saved, "View2D", "GridDefaultSize"), "16") << saved.constData();
        EXPECT_EQ(lineOf(saved, "RecentFiles", "RecentFile1"), map);
        QFile::remove(userFile());
    }
}

// A key or section whose name prints (a private-use icon, an emoji with its variation selector, a
// keycap, a flag, a character beyond the first plane) is read and saved as written, unnamed; one
// whose mark stands alone is named.
TEST_F(SettingsFileTest, ANameThatPrintsIsKept) {
    const struct {
        const char* text;
        const char* path;
    } kept[] = {
        {"[General]\nIcon\uE0A0=5\n", "Icon\uE0A0"},
        {"[Nerd\uE0A0]\nk=1\n", "Nerd\uE0A0/k"},
        {"[General]\n\u2764\uFE0F=3\n", "\u2764\uFE0F"},
        {"[\u2714\uFE0F]\nk=1\n", "\u2714\uFE0F/k"},
        {"[General]\n\U0001F600=1\n", "\U0001F600"},
        {"[General]\n1\uFE0F\u20E3=1\n", "1\uFE0F\u20E3"},
        {"[General]\n\u2764\uFE0F\u200D\U0001F525=1\n", "\u2764\uFE0F\u200D\U0001F525"},
        {"[General]\n\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F=1\n",
         "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
        {"[General]\n\u6F22\U000E0100=1\n", "\u6F22\U000E0100"},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.text);
        console->clear();
        read(c.text);
        ASSERT_TRUE(window->writeSettings());
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join('\n').toStdString();
        const QSettings saved(userFile(), QSettings::IniFormat);
        EXPECT_TRUE(saved.contains(QString::fromUtf8(c.path))) << readUserFile().constData();
        // Written back in the class's own notation, it reads as the same name.
        console->clear();
        window->readSettings();
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join('\n').toStdString();
        QFile::remove(userFile());
    }
    const struct {
        const char* line;
        const char* shown;
    } named[] = {
        {"a\uFE0F=1", "a<U+FE0F>=1"},
        {"\u200D\u0416=1", "<U+200D>\u0416=1"},
        {"a\u200Db=1", "a<U+200D>b=1"},
        {"a\U000E0067=1", "a<U+E0067>=1"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.line);
        console->clear();
        read(QByteArray("[General]\n") + c.line + '\n');
        EXPECT_EQ(namedLine(2, QStringLiteral("malformed line ignored")), c.shown)
            << console->lines.join('\n').toStdString();
        QFile::remove(userFile());
    }
}

// A key path opening with "general" in another case than "General", under the top level or a
// header: the settings class writes it under the top level's own "[%General]" and reads it back as
// "General/...", another key. The save once failed so every time, every later save with it. The
// line is named and dropped, the save goes through, and so does the next.
TEST_F(SettingsFileTest, AKeyTheClassWritesBackUnderAnotherNameIsNamedAndTheSaveGoesThrough) {
    const struct {
        const char* text;
        int32_t line;
        const char* shown;
    } cases[] = {
        {"[General]\ngeneral\\x=1\n", 2, "general\\x=1"},
        {"[General]\nGENERAL/x=1\n", 2, "GENERAL/x=1"},
        {"[General]\ngeneral\\x=\n", 2, "general\\x="},
        {"[general\\sub]\nk=1\n", 1, "[general\\sub]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeUserFile(QByteArray(c.text) + "[View2D]\nGridDefaultSize=64\n");
        console->clear();
        window->setDefaultSettings();
        window->readSettings();
        EXPECT_EQ(window->settings.GridDefaultSize, 64);
        ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
        EXPECT_EQ(namedLine(c.line, QStringLiteral("malformed line dropped")), c.shown)
            << console->lines.join('\n').toStdString();
        const QByteArray saved = readUserFile();
        EXPECT_FALSE(saved.contains("%General")) << saved.constData();
        EXPECT_EQ(lineOf(saved, "View2D", "GridDefaultSize"), "64");
        console->clear();
        ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
        EXPECT_EQ(readUserFile(), saved);
        QFile::remove(userFile());
    }
}

// Two keys that the settings class writes as one key: the key that goes missing in the read-back is
// named, and its line is left out. The key at whose path it landed is kept, because on its own it
// writes back and reads the same ("General\x=2", or "[%General]" / "x=5", the class's own notation
// for "General/x"). That holds also when the values are the same and nothing else tells the two apart.
TEST_F(SettingsFileTest, OfTwoKeysTheClassWritesAsOneTheOneThatGoesMissingIsNamed) {
    const struct {
        const char* text;
        int32_t line;
        const char* shown;
        const char* kept; // General/x in the saved file
    } cases[] = {
        {"general\\x=1\nGeneral\\x=2\n", 1, "general\\x=1", "2"},
        {"General\\x=2\ngeneral\\x=1\n", 2, "general\\x=1", "2"},
        {"general\\x=1\n[%General]\nx=5\n", 1, "general\\x=1", "5"},
        {"general\\x=1\nGeneral\\x=1\n", 1, "general\\x=1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeUserFile(QByteArray(c.text) + "[View2D]\nGridDefaultSize=64\n");
        console->clear();
        const FileWriteResult saved =
            Settings_WriteWhole(userFile(), [](QSettings& file) { file.setValue("UndoLevels", 30); });
        ASSERT_TRUE(saved.confirmed()) << saved.error.toStdString();
        const std::string told = console->lines.join('\n').toStdString();
        EXPECT_EQ(namedLine(c.line, QStringLiteral("malformed line dropped")), c.shown) << told;
        EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), 1) << told;
        const QSettings file(userFile(), QSettings::IniFormat);
        EXPECT_EQ(file.value("General/x").toString().toStdString(), c.kept) << readUserFile().constData();
        EXPECT_EQ(file.value("View2D/GridDefaultSize").toString(), "64");
        EXPECT_EQ(file.value("UndoLevels").toString(), "30");
        QFile::remove(userFile());
    }
}

// Two headers the settings class reads as two sections and writes back as one ("[General\sub]" and
// "[general\sub]" both under the top level's own "[%General]"), in either order: the header whose
// section does not come back as written is named with its key, at the start-up read and at the
// save; the other keeps its key, as it does standing alone.
TEST_F(SettingsFileTest, OfTwoHeadersTheClassWritesAsOneTheOneThatDoesNotComeBackIsNamed) {
    const struct {
        const char* text;
        int32_t line; // of "[general\sub]"
    } cases[] = {
        {"[General\\sub]\nk=2\n[general\\sub]\nk=1\n", 3},
        {"[general\\sub]\nk=1\n[General\\sub]\nk=2\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        console->clear();
        read(QByteArray(c.text) + "[View2D]\nGridDefaultSize=64\n");
        EXPECT_EQ(window->settings.GridDefaultSize, 64);
        std::string told = console->lines.join('\n').toStdString();
        EXPECT_EQ(namedLine(c.line, QStringLiteral("malformed line ignored")), "[general\\sub]") << told;
        EXPECT_EQ(namedLine(c.line + 1, QStringLiteral("malformed line ignored")), "k=1") << told;
        EXPECT_EQ(console->lines.filter(QStringLiteral("ignored")).size(), 2) << told;
        {
            cSettingsFileRead kept(userFile());
            EXPECT_EQ(kept.settings().value("General/sub/k").toString(), "2");
        }
        console->clear();
        ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
        told = console->lines.join('\n').toStdString();
        EXPECT_EQ(namedLine(c.line, QStringLiteral("malformed line dropped")), "[general\\sub]") << told;
        EXPECT_EQ(namedLine(c.line + 1, QStringLiteral("malformed line dropped")), "k=1") << told;
        EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), 2) << told;
        cSettingsFileRead saved(userFile());
        EXPECT_EQ(saved.settings().value("General/sub/k").toString(), "2") << readUserFile().constData();
        EXPECT_EQ(saved.settings().value("View2D/GridDefaultSize").toString(), "64");
        QFile::remove(userFile());
    }
}

// A value in the settings class's own notation that is not equal to itself: a list or a map holding
// a NaN, as the class writes it. Its line is kept at the start-up read, which checks every line, and
// by each save, which goes through.
TEST_F(SettingsFileTest, AValueNotEqualToItselfIsKeptAndSaved) {
    QList<QByteArray> lines;
    {
        const QString scratch = folder.filePath("nan.ini");
        {
            QSettings file(scratch, QSettings::IniFormat);
            file.setValue("nanList", QVariantList{qQNaN()});
            file.setValue("nanMap", QVariantMap{{QStringLiteral("a"), qQNaN()}});
        }
        for (const QByteArray& line : readFile(scratch).split('\n'))
            if (line.startsWith("nan")) lines << line;
        ASSERT_EQ(lines.size(), 2);
    }
    read("[General]\n" + lines.join('\n') + "\nUndoLevels=20\n");
    EXPECT_EQ(window->settings.UndoLevels, 20);
    EXPECT_TRUE(console->lines.filter(QStringLiteral("could not")).isEmpty())
        << console->lines.join('\n').toStdString();
    EXPECT_TRUE(console->lines.filter(QStringLiteral("ignored")).isEmpty())
        << console->lines.join('\n').toStdString();
    for (int32_t save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        console->clear();
        ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
        EXPECT_TRUE(console->lines.filter(QStringLiteral("dropped")).isEmpty())
            << console->lines.join('\n').toStdString();
        const QByteArray saved = readUserFile();
        for (const QByteArray& line : lines)
            EXPECT_TRUE(saved.contains(line + '\n')) << line.constData() << " in\n" << saved.constData();
    }
}

// A value the settings class reads from its line but cannot write back the same (a control
// character before a byte order mark: it writes the control as an escape, after which it reads the
// mark as nothing) would fail every save. The line is named and dropped; the rest saves, every
// other line of the file read back by the class as it was.
TEST_F(SettingsFileTest, AValueTheClassCannotWriteBackIsNamedAndTheRestSaves) {
    const QByteArray text = "[General]\nNote=\x01\xEF\xBB\xBFy\nOther=kept\nQuoted=\"a, b\"\n"
                            "Escaped=\\x1 two\nUndoLevels=20\n[View2D]\nGridDefaultSize=64\n";
    console->clear();
    read(text);
    EXPECT_EQ(namedLine(2, QStringLiteral("malformed line ignored")), "Note=<U+0001><U+FEFF>y")
        << console->lines.join('\n').toStdString();
    EXPECT_EQ(console->lines.filter(QStringLiteral("malformed")).size(), 1);
    console->clear();
    ASSERT_TRUE(window->writeSettings()) << console->lines.join('\n').toStdString();
    EXPECT_EQ(namedLine(2, QStringLiteral("malformed line dropped")), "Note=<U+0001><U+FEFF>y")
        << console->lines.join('\n').toStdString();
    EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), 1);
    const QSettings saved(userFile(), QSettings::IniFormat);
    EXPECT_FALSE(saved.contains("Note")) << readUserFile().constData();
    const QString written = folder.filePath("written.ini");
    {
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text).replace("Note=\x01\xEF\xBB\xBFy\n", ""));
    }
    const QSettings asWritten(written, QSettings::IniFormat);
    for (const char* key : {"Other", "Quoted", "Escaped", "UndoLevels", "View2D/GridDefaultSize"})
        EXPECT_EQ(saved.value(key), asWritten.value(key)) << key << "\n" << readUserFile().constData();

    // And the next save keeps what this one wrote.
    const QByteArray first = readUserFile();
    console->clear();
    window->setDefaultSettings();
    window->readSettings();
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(readUserFile(), first);
    EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join('\n').toStdString();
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
        const FileWriteResult written =
            Settings_WriteWhole(path, [](QSettings& file) { file.setValue("Saved", 1); });
        ASSERT_TRUE(written.confirmed()) << written.error.toStdString();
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
        const FileWriteResult savedAgain =
            Settings_WriteWhole(path, [](QSettings& file) { file.setValue("Saved", 1); });
        ASSERT_TRUE(savedAgain.confirmed()) << savedAgain.error.toStdString();
        const QByteArray again = readFile(path);
        EXPECT_EQ(again, saved) << saved.constData() << "\n----\n" << again.constData();
        if (HasFailure()) break;
    }
    // The random lines make keys too, not only lines that are dropped.
    EXPECT_GT(keptKeys, 200);
}
