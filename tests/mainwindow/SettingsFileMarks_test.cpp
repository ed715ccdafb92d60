// How a message shows a line of a settings file it names: the characters that do not print written
// out, a long line cut between characters, and what is shown read back as the line was typed.
#include <gtest/gtest.h>

#include <QSettings>

#include "SettingsFileFixture.h"
#include "core/System.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsFileMarks.h"
#include "mainwindow/SettingsFileRead.h"

// A header the settings class does not read as one for a character that does not print before it:
// the named line shows that character written out, so the user can find what to remove, both at
// the start-up read and at the save.
TEST_F(SettingsFileTest, ADroppedLineShowsTheCharacterThatMakesItWrong) {
    const struct {
        const char* what;
        QByteArray before; // the header's line, as written
        const char* shown;
    } cases[] = {
        {"a page break", "\f[View2D]", "<U+000C>[View2D]"},
        {"a vertical tab", "\v[View2D]", "<U+000B>[View2D]"},
        {"a byte order mark", "\xEF\xBB\xBF[View2D]", "<U+FEFF>[View2D]"},
        {"a zero-width space and a control character",
         "\xE2\x80\x8B[View\x01"
         "2D]",
         "<U+200B>[View<U+0001>2D]"},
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

// A line named for a character that does not print shows it written out as "<U+...>": a tab (the
// console lays it out as a blank), other spaces and the characters a console prints as nothing, a
// character beyond 16 bits as one mark. A key whose name holds one is another key than
// the one shown, and is named; the setting keeps its value and the save writes no such key.
TEST_F(SettingsFileTest, ANamedLineShowsWhatDoesNotPrint) {
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Undo\tLevels=37", "Undo<U+0009>Levels=37"},
        {"UndoLevels\u00A0=37", "UndoLevels<U+00A0>=37"},
        {"Undo\u2003Levels=37", "Undo<U+2003>Levels=37"},
        {"Undo\u202FLevels=37", "Undo<U+202F>Levels=37"},
        {"UndoLevels\u034F=37", "UndoLevels<U+034F>=37"},
        {"UndoLevels\uFE0F=37", "UndoLevels<U+FE0F>=37"},
        {"Undo\u3164Levels=37", "Undo<U+3164>Levels=37"},
        {"Undo\uFFA0Levels=37", "Undo<U+FFA0>Levels=37"},
        {"UndoLevels\U000E0001=37", "UndoLevels<U+E0001>=37"},
        {"UndoLevels\U000E0101=37", "UndoLevels<U+E0101>=37"},
        {"Undo\u2060Levels=37", "Undo<U+2060>Levels=37"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        console->clear();
        read(QByteArray("[General]\nUndoLevels=20\n") + c.line + "\n[View2D]\nGridDefaultSize=64\n");
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(namedLine(3, QStringLiteral("malformed line ignored")), c.shown)
            << console->lines.join('\n').toStdString();
        EXPECT_EQ(withMarksRead(QString::fromUtf8(c.shown)), QString::fromUtf8(c.line));
        console->clear();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_EQ(namedLine(3, QStringLiteral("malformed line dropped")), c.shown)
            << console->lines.join('\n').toStdString();
        const QByteArray saved = readUserFile();
        EXPECT_FALSE(saved.contains("=37")) << saved.constData();
        EXPECT_EQ(lineOf(saved, "General", "UndoLevels"), "20");
        QFile::remove(userFile());
    }
}

// What a message shows of a line reads apart from text: a tab apart from a path's "\t", a run of
// blanks as typed in the Messages pane; a value that is not valid is named at its line, with its
// control character written out.
TEST_F(SettingsFileTest, WhatIsShownReadsApartFromText) {
    console->clear();
    Settings_ReportLines(userFile(),
                         {{SettingsFileLine::Malformed, 1, "GamePath=C:\temp\\maps"},
                          {SettingsFileLine::Malformed, 2, "GamePath=C:\\temp\\maps"},
                          {SettingsFileLine::Malformed, 3, "Undo  Levels\u00A0=37"}},
                         false);
    const QString ignored = QStringLiteral("malformed line ignored");
    EXPECT_EQ(namedLine(1, ignored), "GamePath=C:<U+0009>emp\\maps");
    EXPECT_EQ(namedLine(2, ignored), "GamePath=C:\\temp\\maps");
    EXPECT_EQ(namedLine(3, ignored), "Undo  Levels<U+00A0>=37");
    // As the Messages pane lays the line out: its HTML folds a run of blanks unless kept.
    const QStringList lines = console->lines.filter(QStringLiteral("Levels"));
    ASSERT_EQ(lines.size(), 1);
    QTextDocument pane;
    pane.setHtml(lines.first());
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Undo  Levels<U+00A0>=37")))
        << pane.toPlainText().toStdString();

    console->clear();
    read("[General]\nNote=x\nUndoLevels = 37\x01\n");
    EXPECT_TRUE(warned(QStringLiteral("%1:3: UndoLevels = \"37<U+0001>\" is not a valid value")
                           .arg(userFile())
                           .toHtmlEscaped()))
        << console->lines.join('\n').toStdString();
}

// A line is named whole up to the length a person types, counted in its own characters however many
// it takes to write them out; a longer one is cut where the message ends, never within a character
// written out nor between the halves of one beyond 16 bits, and says how much more it holds; a line
// of megabytes is named as briefly.
TEST_F(SettingsFileTest, ALongNamedLineIsCutBetweenCharacters) {
    constexpr qsizetype n = kSettingsShownLength;
    const auto as = [](qsizetype count, char c) { return QByteArray(count, c); };
    // Letters the console's code page lacks, in UTF-8, and as a message writes them out.
    const auto letters = [](qsizetype count, char32_t first, char32_t span) {
        QString text;
        for (qsizetype i = 0; i < count; ++i) {
            const char32_t code = first + char32_t(i) % span;
            text += QString::fromUcs4(&code, 1);
        }
        return text.toUtf8();
    };
    const auto greek = [&](qsizetype count) { return letters(count, 0x03B1, 25); };
    const auto chinese = [&](qsizetype count) { return letters(count, 0x4E00, 500); };
    const auto codes = [](const QByteArray& text) {
        QByteArray written;
        for (const uint code : QString::fromUtf8(text).toUcs4())
            written += QStringLiteral("<U+%1>").arg(code, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
        return written;
    };
    const QByteArray megabytes = as(4 << 20, 'x');
    const struct {
        const char* what;
        QByteArray line;
        QByteArray shown; // as the console shows it; GCC 12 sees false bounds in std::string's "+"
    } cases[] = {
        {"as long as shown", as(n, 'a'), as(n, 'a')},
        {"a character more", as(n + 1, 'a'), as(n, 'a') + "... (cut: 1 more character)"},
        {"a mark as the last character shown", as(n - 2, 'a') + "\u00A0=1",
         as(n - 2, 'a') + "<U+00A0>=... (cut: 1 more character)"},
        {"a tab as the last character shown", as(n - 1, 'a') + "\t=1",
         as(n - 1, 'a') + "<U+0009>... (cut: 2 more characters)"},
        {"a tag character as the last character shown", as(n - 1, 'a') + "\U000E0001=1",
         as(n - 1, 'a') + "<U+E0001>... (cut: 2 more characters)"},
        {"a letter beyond 16 bits as the last character shown", as(n - 1, 'a') + "\U0001D538=1",
         as(n - 1, 'a') + "<U+1D538>... (cut: 2 more characters)"},
        {"a letter the console lacks as the last character shown", as(n - 1, 'a') + "\u00E9=1",
         as(n - 1, 'a') + "<U+00E9>... (cut: 2 more characters)"},
        {"a letter the console lacks past the last character shown", as(n, 'a') + "\u00E9=1",
         as(n, 'a') + "... (cut: 3 more characters)"},
        {"a mark that ends the line at the end", as(n - 8, 'a') + "\u00A0", as(n - 8, 'a') + "<U+00A0>"},
        // Every character written out takes eight in the message: the line's own are counted.
        {"a Greek line", "Note=" + greek(201), "Note=" + codes(greek(201))},
        {"a Chinese note", "; " + chinese(130), "; " + codes(chinese(130))},
        {"as long as shown, Greek in it", greek(100) + as(n - 100, 'a'),
         codes(greek(100)) + as(n - 100, 'a')},
        {"a character more, Greek in it", greek(100) + as(n - 99, 'a'),
         codes(greek(100)) + as(n - 100, 'a') + "... (cut: 1 more character)"},
        {"megabytes of a value", "Note=" + megabytes,
         "Note=" + as(n - 5, 'x') + "... (cut: 4,193,285 more characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        console->clear();
        Settings_ReportLines(userFile(), {{SettingsFileLine::Malformed, 7, c.line}}, false);
        EXPECT_EQ(namedLine(7, QStringLiteral("malformed line ignored")), c.shown.toStdString())
            << console->lines.join('\n').toStdString();
    }
    // Lines whose characters, written out, take more than the console's buffer holds: each is cut
    // between two characters where the buffer ends, and says how much more it holds.
    const struct {
        const char* what;
        QByteArray line;
    } longer[] = {
        {"Greek", greek(n)},
        {"emoji", QByteArray("\U0001F600").repeated(n)},
        {"megabytes of no-break spaces", QByteArray(megabytes).replace("x", "\u00A0")},
    };
    static const QRegularExpression cut(
        QStringLiteral("^(.*)\\.\\.\\. \\(cut: ([0-9,]+) more characters\\)$"));
    for (const auto& c : longer) {
        SCOPED_TRACE(c.what);
        console->clear();
        Settings_ReportLines(userFile(), {{SettingsFileLine::Malformed, 7, c.line}}, false);
        ASSERT_EQ(console->lines.size(), 1);
        QTextDocument pane;
        pane.setHtml(console->lines.first());
        EXPECT_LE(pane.toPlainText().size(), kSysLogBufferSize - 1 - QStringLiteral("Warning: ").size());
        const QRegularExpressionMatch m =
            cut.match(QString::fromStdString(namedLine(7, QStringLiteral("malformed line ignored"))));
        ASSERT_TRUE(m.hasMatch()) << console->lines.first().right(200).toStdString();
        const QString shown = withMarksRead(m.captured(1));
        EXPECT_FALSE(shown.contains(QLatin1Char('<'))) << m.captured(1).right(40).toStdString();
        EXPECT_TRUE(QString::fromUtf8(c.line).startsWith(shown));
        EXPECT_EQ(shown.toUcs4().size() + m.captured(2).remove(QLatin1Char(',')).toLongLong(),
                  QString::fromUtf8(c.line).toUcs4().size());
        EXPECT_GT(shown.size(), kSysLogBufferSize / 16);
    }
}

// A named line shows each character the console shows as itself, and writes out as its code every
// other (a character its code page lacks would print as "?"), so the line reads back as typed.
TEST_F(SettingsFileTest, ANamedLineReadsBackAsTyped) {
    const struct {
        const char* what;
        const char* line;
        const char* shown;
    } cases[] = {
        {"ASCII", "Server=http://a.b/~c?d=1&e=[f]", "Server=http://a.b/~c?d=1&e=[f]"},
        {"Cyrillic", "Note=Жёлтая стена", "Note=Жёлтая стена"},
        {"signs of the code page", "Note=«Карта» № 2 – 5 €", "Note=«Карта» № 2 – 5 €"},
        {"letters the code page lacks", "Note=Équipe modifiée", "Note=<U+00C9>quipe modifi<U+00E9>e"},
        {"a combining accent", "Note=e\u0301", "Note=e<U+0301>"},
        {"an emoji beyond 16 bits", "Note=\U0001F600!", "Note=<U+1F600>!"},
        {"a mark", "Note=a\u00A0b", "Note=a<U+00A0>b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        console->clear();
        Settings_ReportLines(userFile(), {{SettingsFileLine::Malformed, 2, c.line}}, false);
        const std::string shown = namedLine(2, QStringLiteral("malformed line ignored"));
        EXPECT_EQ(shown, c.shown) << console->lines.join('\n').toStdString();
        EXPECT_EQ(withMarksRead(QString::fromStdString(shown)).toStdString(), c.line);
    }
}

// A long path under a header that is not kept: its line is named whole, letters the console lacks
// written out, and the user sets the setting back by typing in what the message shows.
TEST_F(SettingsFileTest, ALongPathNamedIsSetBackFromTheMessage) {
    const QString dir = QStringLiteral("/home/u/Cartes modifiées/OpenArena – Équipe/sauvegardes/") +
                        QStringLiteral("campagne d’été/").repeated(8) + QStringLiteral("q3dm17-révision");
    const QString map = existingFile("a.map");
    const auto file = [&](const QString& header, const QString& line) {
        return QStringLiteral("[RecentFiles]\nRecentFile1=%1\n%2\n%3\n[General]\nUndoLevels=20\n")
            .arg(map, header, line)
            .toUtf8();
    };
    const QString line = QStringLiteral("AutosaveDir=") + dir;
    read(file(QStringLiteral("\u200B[Autosave]"), line));
    const std::string shown = namedLine(4, QStringLiteral("malformed line ignored"));
    EXPECT_EQ(withMarksRead(QString::fromStdString(shown)).toStdString(), line.toStdString());
    EXPECT_TRUE(QString::fromStdString(shown).contains(QStringLiteral("OpenArena – <U+00C9>quipe"))) << shown;
    console->clear();
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(namedLine(4, QStringLiteral("malformed line dropped")), shown);

    read(file(QStringLiteral("[Autosave]"), withMarksRead(QString::fromStdString(shown))));
    EXPECT_EQ(window->settings.AutosaveDir.toStdString(), dir.toStdString());
}

// A value that is not valid is shown as typed, as a named line is, and a long one says where it
// is cut, after its closing quote.
TEST_F(SettingsFileTest, AnInvalidValueReadsBackAsTyped) {
    const struct {
        const char* what;
        QByteArray value;
        QByteArray shown;
    } cases[] = {
        {"a letter the code page lacks", "37\u00E9", "\"37<U+00E9>\""},
        {"Cyrillic", "37Ж", "\"37Ж\""},
        {"a long one", QByteArray(kSettingsShownLength + 976, '7'),
         "\"" + QByteArray(kSettingsShownLength, '7') + "...\" (cut: 976 more characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        console->clear();
        read("[General]\nNote=x\nUndoLevels=" + c.value + "\n");
        EXPECT_TRUE(warned(QStringLiteral("%1:3: UndoLevels = %2 is not a valid value; the default stays")
                               .arg(userFile(), QString::fromUtf8(c.shown))
                               .toHtmlEscaped()))
            << console->lines.join('\n').toStdString();
    }
}
