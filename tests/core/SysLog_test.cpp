/*
 * Covers the console logging and string-memory helpers of core/System.h. Each logging test
 * captures console lines through cConsoleCapture and checks level templates, the length cut, HTML
 * escaping, Windows-1251 decoding, verbose lines held back while a cWaitScope is open, and
 * file-name substitution under cLoggedFileName. The memory tests cover string duplication,
 * conversion to the console code page, the ring of temporary strings, and the clock.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "ConsoleCapture.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/WaitScope.h"

TEST(SysLog, LevelsUseTheirTemplates) {
    cConsoleCapture console;
    Sys_Printf("plain %d", 1);
    Sys_Warning("careful %s", "now");
    Sys_Error("broken %i", 3);
    Sys_DebugPrintf("debugger only");
    // Sys_DebugPrintf does not reach the console, so four calls give three lines.
    ASSERT_EQ(console.lines.size(), 3);
    EXPECT_EQ(console.lines[0], "plain 1");
    EXPECT_EQ(console.lines[1], "<font color=\"#FF6000\"><b>Warning:</b></font> careful now");
    EXPECT_EQ(console.lines[2], "<font color=\"red\"><b>Error:</b></font> broken 3");
}

TEST(SysLog, LongMessageIsCutAt8191Characters) {
    cConsoleCapture console;
    const std::string longText(10000, 'x');
    Sys_Printf("%s", longText.c_str());
    ASSERT_EQ(console.lines.size(), 1);
    // 10000 characters are cut to 8191, which fits an 8192-byte buffer with its terminator.
    EXPECT_EQ(console.lines[0].size(), 8191);
}

TEST(SysLog, MarkupInMessagesIsShownLiterally) {
    cConsoleCapture console;
    Sys_Warning("texture \"<none>\" & more");
    ASSERT_EQ(console.lines.size(), 1);
    // Only the message is escaped, while the warning prefix keeps its markup, so the check looks
    // at the end of the line.
    EXPECT_TRUE(console.lines[0].endsWith("texture &quot;&lt;none&gt;&quot; &amp; more"))
        << console.lines[0].toStdString();
}

TEST(SysLog, Windows1251TextReachesTheConsole) {
    cConsoleCapture console;
    Sys_Printf("%s", "\xCF\xF0\xE8\xE2\xE5\xF2");
    ASSERT_EQ(console.lines.size(), 1);
    // Bytes handed to the printers are read as Windows-1251 text, so these six bytes must arrive
    // as the Unicode string given.
    EXPECT_EQ(console.lines[0], QString::fromUtf8("Привет"));
}

TEST(SysLog, VerboseLinesWaitForSplashAndWaitDialog) {
    cConsoleCapture console;
    {
        cWaitScope wait("Precaching game configuration...");
        // Printed while the wait scope is open, so it is dropped and does not reach the console
        // later.
        Sys_VerbosePrintf("progress");
    }
    Sys_VerbosePrintf("shown");
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_EQ(console.lines[0], "shown");
}

// A file written under a temporary name is named as the file chosen in every line printed while
// it is written, in the console and in the logged errors alike: printed in the console's code page
// (the editor) or in the file system's encoding (a plugin, handed the name so), Cyrillic names too;
// inner names are replaced as well as outer ones, and nothing once the scope ends.
TEST(SysLog, ALoggedFileNameShowsTheFileChosen) {
    const QString written = QStringLiteral("/maps/.карта-Ab12Cd.map");
    const QString chosen = QStringLiteral("/maps/карта.map");
    const QByteArray native = QFile::encodeName(written);
    const QByteArray codePage = Text_ToWindows1251(written);
    // The two encodings must differ, or the test could not show that both forms of the name are
    // replaced.
    ASSERT_NE(native, codePage);
    cConsoleCapture console;
    cLoggedErrors errors;
    {
        const cLoggedFileName named(written, chosen);
        Sys_Printf("Saving: \"%s\"", native.constData());
        Sys_Warning("\"%s\": 2 key(s) written otherwise than held", codePage.constData());
        Sys_Error("can't write \"%s\"", native.constData());
        {
            const cLoggedFileName inner(QStringLiteral("/maps/.b-1.map"), QStringLiteral("/maps/b.map"));
            // The inner scope replaces its own name while the outer name is still replaced as
            // well.
            Sys_Printf("%s and %s", native.constData(), "/maps/.b-1.map");
        }
        // The inner scope has ended, so its temporary name is printed as written.
        Sys_Printf("%s", "/maps/.b-1.map");
    }
    Sys_Printf("Saving: \"%s\"", codePage.constData());
    // Six lines come from the six print calls, and the Sys_Error line is counted here as well as
    // in the logged errors.
    ASSERT_EQ(console.lines.size(), 6);
    EXPECT_TRUE(console.contains(QStringLiteral("Saving: \"/maps/карта.map\"")));
    EXPECT_TRUE(console.lines[1].endsWith(
        QStringLiteral("&quot;/maps/карта.map&quot;: 2 key(s) written otherwise than held")))
        << console.lines[1].toStdString();
    // Only Sys_Error lines are logged as errors, without the console markup.
    ASSERT_EQ(errors.lines.size(), 1);
    EXPECT_EQ(errors.lines[0], QStringLiteral("can't write \"/maps/карта.map\""));
    EXPECT_EQ(console.lines[3], QStringLiteral("/maps/карта.map and /maps/b.map"));
    EXPECT_EQ(console.lines[4], QStringLiteral("/maps/.b-1.map"));
    // After both scopes end, the written name is shown unchanged, with its quotes escaped for the
    // console.
    EXPECT_EQ(console.lines[5], QStringLiteral("Saving: &quot;/maps/.карта-Ab12Cd.map&quot;"));
}

TEST(SysMemory, StringCopies) {
    // A null input gives null, and Sys_Free accepts null as well.
    EXPECT_EQ(Sys_StrDup(nullptr), nullptr);
    char* copy = Sys_StrDup("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    Sys_Free(copy);
    Sys_Free(nullptr);

    // A null QString converts to a null pointer, not to an empty string.
    EXPECT_EQ(Sys_QStringToCString(QString()), nullptr);
    char* text = Sys_QStringToCString(QString::fromUtf8("Привет"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2");
    Sys_Free(text);
}

TEST(SysMemory, TempStringsRingOfSixteen) {
    const char* first = Sys_QStringToTemp("first");
    for (int i = 0; i < 15; ++i)
        Sys_QStringToTemp(QString::number(i));
    const char* seventeenth = Sys_QStringToTemp("again");
    // After "first" and 15 more calls, the seventeenth call reuses the first slot, overwriting the
    // text that earlier pointer sees.
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, "again");

    const char* cut = Sys_QStringToTemp(QString(300, 'y'));
    // A 300-character string is cut to 259 characters plus the terminator.
    EXPECT_EQ(std::strlen(cut), 259u);
}

TEST(SysMemory, SecondsNeverGoBack) {
    const float first = Sys_Seconds();
    const float later = Sys_Seconds();
    EXPECT_GE(first, 0.0f);
    // Two reads in a row must not go backwards.
    EXPECT_GE(later, first);
}
