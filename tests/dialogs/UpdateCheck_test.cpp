// The update check against an HTTP server the test runs on 127.0.0.1: what each answer gives, what
// the server is sent, and the dialogs and boxes of the Help menu and of start-up.
#include "dialogs/application/UpdateCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "../mainwindow/WindowFixture.h"
#include "ConsoleCapture.h"
#include "DialogAnswer.h"
#include "HttpServerStub.h"
#include "UrlCapture.h"
#include "core/Prompt.h"
#include "core/AppVersion.h"
#include "dialogs/application/UpdateCheckDialog.h"

namespace {

// Builds the third version field from this program's own build number plus an offset, so a case
// stays newer, equal or older whatever build runs the test; with build 40, offset 1 gives "41" and
// offset -1 gives "39".
QByteArray build(int offset) {
    return QByteArray::number(static_cast<int>(App_GetBuildNumber()) + offset);
}

// Each case gets a fresh stub server, and the check must send exactly one request whatever comes
// back. The version is filled only when the answer is accepted as newer. Otherwise failure holds a
// reason, or stays empty when the answer is simply not newer.
TEST(UpdateCheck, EachAnswerGivesANewerVersionNothingOrAReason) {
    // As the cases show, a higher first field does not make "2.0.N-1" newer, and an empty field in
    // "1.1..N+1" does not stop the build after it from being read as newer.
    const QByteArray newer = "1.1." + build(1);
    const struct {
        const char* name;
        QByteArray response;
        QString version;     // expected
        const char* failure; // part of the reason; null: none
    } cases[] = {
        {"newer", cHttpServerStub::answer(200, newer), newer, nullptr},
        {"newer, line end", cHttpServerStub::answer(200, newer + "\r\n"), newer, nullptr},
        {"same", cHttpServerStub::answer(200, "1.1." + build(0)), "", nullptr},
        {"older", cHttpServerStub::answer(200, "1.1." + build(-1)), "", nullptr},
        {"higher first, lower third", cHttpServerStub::answer(200, "2.0." + build(-1)), "", nullptr},
        {"empty field", cHttpServerStub::answer(200, "1.1.." + build(1)), "1.1.." + build(1), nullptr},
        {"html", cHttpServerStub::answer(200, "<html><body>Not here.</body></html>"), "", "no version text"},
        {"no number", cHttpServerStub::answer(200, "1.1.abc"), "", "no version text"},
        {"empty body", cHttpServerStub::answer(200, ""), "", "no version text"},
        {"404 with a newer body", cHttpServerStub::answer(404, newer), "", "404"},
        {"redirect", cHttpServerStub::answer(302, newer, "Location: http://127.0.0.1:1/pub/version.info\r\n"),
         "", "redirects"},
        {"2 MB", cHttpServerStub::answer(200, QByteArray(2 << 20, '7')), "", "too long"},
        // Found by fuzzing: the size was added to what the body held and overflowed.
        {"chunk size 2^63 - 1 after a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nA\r\n7fffffffffffffff\r\n", "",
         "too long"},
        {"chunk size 2^63 - 1 first",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n", "", "too long"},
    };
    for (const auto& c : cases) {
        // All cases share one loop, so each failure is tagged with the case name.
        SCOPED_TRACE(c.name);
        cHttpServerStub server;
        server.response = c.response;
        const UpdateCheckResult result = Update_Check(server.address());
        EXPECT_EQ(result.version, c.version);
        if (c.failure) {
            // Only part of the reason is matched, so the words around it can change; on failure
            // the whole reason is printed.
            EXPECT_TRUE(result.failure.contains(QLatin1String(c.failure))) << result.failure.toStdString();
        } else
            EXPECT_EQ(result.failure, QString());
        // ASSERT ends the loop at the first case that sent no request or more than one.
        ASSERT_EQ(server.requests.size(), 1);
    }
}

// The longest time the GUI thread went without serving a 5 ms timer during one check, and the
// check's whole time.
struct Stalls {
    // Largest time between two ticker timeouts, or between the last tick and the return of the
    // check.
    qint64 longestGapMs = 0;
    qint64 totalMs = 0;
};
// Runs one check while a 5 ms timer ticks on the calling thread. The timer can only fire while
// Update_Check keeps the event loop served during its wait, so a long gap means the thread was
// held up. For example, ticks at 0, 5 and 10 ms followed by a block until 900 ms give a gap of 890
// ms.
UpdateCheckResult checkMeasured(const QString& server, Stalls* stalls) {
    QElapsedTimer total, sinceTick;
    total.start();
    sinceTick.start();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { stalls->longestGapMs = std::max(stalls->longestGapMs, sinceTick.restart()); });
    ticker.start(5);
    const UpdateCheckResult result = Update_Check(server);
    // Counts the stretch from the last tick to the return, which no timeout would measure.
    stalls->longestGapMs = std::max(stalls->longestGapMs, sinceTick.elapsed());
    stalls->totalMs = total.elapsed();
    return result;
}

// Here the server runs on its own thread, so it can pause, trickle or keep sending while the check
// waits. Each case must end with the expected result, a gap of under a second and a total time
// within the check's own timeout plus slack.
TEST(UpdateCheck, WhateverTheServerSendsTheWindowIsServedAndTheCheckEndsInTime) {
    cConsoleCapture console;
    const QByteArray newer = "1.1." + build(1);
    // A status line followed by a header that is never finished, so no end of headers ever
    // arrives.
    const QByteArray openHeader = "HTTP/1.1 200 OK\r\nX-Pad: ";
    const struct {
        const char* name;
        QByteArray response;
        int trickleMs, trickleBytes;
        QByteArray endless;
        QString version;
        // The same unfinished header gives "too long" when it is fed fast enough to reach the size
        // limit, and "no answer" when it is fed slowly and the timeout comes first.
        const char* failure;
    } cases[] = {
        {"good answer", cHttpServerStub::answer(200, newer), 0, 1, {}, newer, nullptr},
        {"slow trickle within the limit", cHttpServerStub::answer(200, newer), 10, 1, {}, newer, nullptr},
        {"header line without end", openHeader, 5, 64, QByteArray(64, 'a'), "", "too long"},
        {"header line without end, flooding", openHeader, 1, 1 << 16, QByteArray(1 << 16, 'a'), "",
         "too long"},
        {"header line without end, slowly", openHeader, 50, 8, QByteArray(8, 'a'), "", "no answer"},
        {"2 MB header", openHeader + QByteArray(2 << 20, 'a') + "\r\n\r\n" + newer, 0, 1, {}, "", "too long"},
        {"body that never ends", "HTTP/1.1 200 OK\r\n\r\n1.1.", 5, 64, QByteArray(64, '7'), "", "too long"},
        {"trickle past the limit", cHttpServerStub::answer(200, newer), 200, 1, {}, "", "no answer"},
        {"404", cHttpServerStub::answer(404, newer), 0, 1, {}, "", "404"},
        {"redirect",
         cHttpServerStub::answer(301, newer, "Location: http://127.0.0.1:1/\r\n"),
         0,
         1,
         {},
         "",
         "redirects"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n1.1.\r\n" +
             QByteArray::number(build(1).size(), 16) + "\r\n" + build(1) + "\r\n0\r\n\r\n",
         0,
         1,
         {},
         newer,
         nullptr},
        {"no length, ends with the connection", "HTTP/1.0 200 OK\r\n\r\n" + newer, 0, 1, {}, newer, nullptr},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + newer, 0, 1, {}, "", "cut short"},
        {"no HTTP", "SSH-2.0-x\r\n\r\n", 0, 1, {}, "", "no HTTP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On its own thread the server goes on sending while the check's thread is held up.
        cHttpServerThread server([&c](cHttpServerStub& stub) {
            stub.response = c.response;
            stub.trickleMs = c.trickleMs;
            stub.trickleBytes = c.trickleBytes;
            stub.endless = c.endless;
        });
        Stalls stalls;
        const UpdateCheckResult result = checkMeasured(server.address(), &stalls);
        EXPECT_EQ(result.version, c.version);
        if (c.failure) {
            EXPECT_TRUE(result.failure.contains(QLatin1String(c.failure))) << result.failure.toStdString();
        } else
            EXPECT_EQ(result.failure, QString());
        // Bounds far above a sound run and far below the seconds a blocked thread takes.
        EXPECT_LT(stalls.longestGapMs, 1000);
        // kUpdateTimeoutMs is the check's own limit, so the cases that end in "no answer" run
        // close to it; the 1500 ms leaves room for start-up and teardown.
        EXPECT_LT(stalls.totalMs, kUpdateTimeoutMs + 1500);
    }
}

// Covers the failures that happen before any usable answer arrives: no server set, a scheme other
// than http, a refused connection, and an answer slower than the timeout.
TEST(UpdateCheck, NoServerAClosedPortAndALateAnswer) {
    cConsoleCapture console;
    EXPECT_EQ(Update_Check(QString()).failure, QStringLiteral("no update server is set"));
    // For the ftp address, only the presence of some reason is checked, not its wording.
    EXPECT_FALSE(Update_Check(QStringLiteral("ftp://127.0.0.1")).failure.isEmpty());

    // Listening and then closing yields a local port that was just free, so a connection to it is
    // refused rather than answered.
    QTcpServer closed; // a port nobody listens on any more
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    const UpdateCheckResult refused = Update_Check(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(refused.version, QString());
    EXPECT_FALSE(refused.failure.isEmpty());

    cHttpServerStub server;
    server.response = cHttpServerStub::answer(200, "1.1." + build(1));
    // The delay is long enough that the check gives up before the answer is sent, which the
    // expectations below require.
    server.delayMs = 3000;
    const UpdateCheckResult late = Update_Check(server.address());
    EXPECT_EQ(late.version, QString());
    EXPECT_TRUE(late.failure.contains("no answer")) << late.failure.toStdString();
    // The console capture shows that a timeout is also logged, not only returned.
    EXPECT_TRUE(console.contains("Update server is down!"));
    // The late answer arrives with nobody waiting for it.
    QTimer wait;
    // Runs the event loop for 700 ms after the check has returned, so the stub's delayed reply,
    // and anything still connected to the finished check, gets to run.
    wait.start(700);
    QEventLoop loop;
    QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

// The address carries credentials, another path and a query, yet the request must ask for the
// fixed path, with none of these and with no body.
TEST(UpdateCheck, TheServerIsAskedForThePathAloneWithoutCredentials) {
    cHttpServerStub server;
    server.response = cHttpServerStub::answer(200, "1.1.0");
    Update_Check(QStringLiteral("http://u:p@127.0.0.1:%1/x?y").arg(server.serverPort()));
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray request = server.requests[0];
    EXPECT_TRUE(request.startsWith("GET /pub/version.info HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.endsWith("\r\n\r\n")); // no body
    // Headers are compared in lower case because HTTP header names are case-insensitive.
    for (const char* header : {"authorization:", "cookie:", "content-length:"})
        EXPECT_FALSE(request.toLower().contains(header)) << header;
}

// Each test gets a window fixture, a stub server and a record of the pages opened. The server
// exists before the test body runs, so the settings can point at its address.
class UpdateCheckWindowTest : public cWindowFixture {
protected:
    // Writes the settings file that the main window reads when it is constructed, so this must be
    // called before cMainWindow is made. automatic turns the start-up check on.
    void writeSettings(const QString& server, bool automatic) {
        writeFile("config/zarv/KDKSettings.ini", QStringLiteral("[Updates]\nAutoUpdateCheck=%1\nServer=%2\n")
                                                     .arg(automatic ? "true" : "false", server)
                                                     .toUtf8());
    }
    cHttpServerStub server;
    cUrlCapture pages;
};

// The Help menu check runs whatever the start-up setting is, and answers in one of three ways: the
// update dialog for a newer version, an information box when the version is current, and a warning
// with the reason on failure.
TEST_F(UpdateCheckWindowTest, HelpMenuShowsTheNewVersionOrSaysWhy) {
    writeSettings(server.address(), false);
    cMainWindow window(WindowMode::Interactive);
    EXPECT_TRUE(server.requests.isEmpty()); // start-up check off

    // A newer version: the dialog without its check box, 30 pixels shorter; OK opens the download page.
    server.response = cHttpServerStub::answer(200, "1.1." + build(5));
    QSize size;
    bool boxVisible = true;
    QString shownNew;
    {
        // The callback runs while the dialog is shown. Its state is copied out there, and checked
        // only after the block, once the dialog is gone.
        cDialogAnswer answer([&](QDialog* dialog) {
            size = dialog->size();
            boxVisible = dialog->findChild<QCheckBox*>("cbNoShow")->isVisible();
            shownNew = dialog->findChild<QLabel*>("lblNew")->text();
            qobject_cast<cUpdateCheckDialog*>(dialog)->exec_on_accept();
        });
        window.cmdHelpUpdateCheck();
        EXPECT_TRUE(answer.answered);
    }
    EXPECT_EQ(size, QSize(381, 215));
    EXPECT_FALSE(boxVisible);
    EXPECT_EQ(shownNew, QString::fromLatin1("1.1." + build(5)));
    ASSERT_EQ(pages.opened.size(), 1);
    EXPECT_EQ(pages.opened[0].host(), QStringLiteral("zarv.invalid"));
    EXPECT_FALSE(window.settings.AutoUpdateCheck); // only the start-up dialog changes it

    const struct {
        QByteArray response;
        PromptIcon icon;
        const char* text;
    } boxes[] = {
        {cHttpServerStub::answer(200, "1.1." + build(0)), PromptIcon::Information,
         "You have the most recent version of Z.A.R.V. installed."},
        {cHttpServerStub::answer(500, "1.1." + build(5)), PromptIcon::Warning,
         "Could not check for updates: "},
    };
    // A fresh cPromptScript on each pass records only that pass's prompts. The 500 answer carries
    // a newer body yet gives the warning, so the status decides before the body is read.
    for (const auto& c : boxes) {
        cPromptScript script;
        server.response = c.response;
        window.cmdHelpUpdateCheck();
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].icon, c.icon);
        EXPECT_TRUE(script.asked[0].text.startsWith(QLatin1String(c.text)))
            << script.asked[0].text.toStdString();
    }
    window.close();
}

// While the first check waits 600 ms, a timer at 100 ms starts a second one. The second must send
// no request and show no box, so the two calls give one request and one prompt.
TEST_F(UpdateCheckWindowTest, ASecondCheckWhileOneWaitsAsksNothing) {
    writeSettings(server.address(), false);
    cMainWindow window(WindowMode::Interactive);
    server.response = cHttpServerStub::answer(200, "1.1." + build(0));
    server.delayMs = 600;
    bool fired = false;
    cPromptScript script;
    QTimer::singleShot(100, &window, [&] {
        fired = true; // timers are served while the check waits
        window.cmdHelpUpdateCheck();
    });
    window.cmdHelpUpdateCheck();
    EXPECT_TRUE(fired);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(script.asked.size(), 1);
    window.close();
}

// With the start-up check on, constructing the window runs the check and shows the dialog with its
// check box. Ticking the box and closing the dialog turns the setting off and keeps it off, so the
// next window sends no request.
TEST_F(UpdateCheckWindowTest, StartUpOffersToStopChecking) {
    writeSettings(server.address(), true);
    server.response = cHttpServerStub::answer(200, "1.1." + build(1));
    bool boxVisible = false;
    QSize size;
    {
        cDialogAnswer answer(
            [&](QDialog* dialog) {
                size = dialog->size();
                auto* box = dialog->findChild<QCheckBox*>("cbNoShow");
                boxVisible = box->isVisible();
                box->click();
                // Close rather than the accept button, so no download page is opened, as checked
                // after the block.
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
            },
            false);
        cMainWindow window(WindowMode::Interactive);
        EXPECT_TRUE(answer.answered);
        EXPECT_FALSE(window.settings.AutoUpdateCheck);
        window.close();
    }
    EXPECT_TRUE(boxVisible);
    // The dialog is 30 pixels taller than from the Help menu: the row of the visible check box.
    EXPECT_EQ(size, QSize(381, 245));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(pages.opened.isEmpty());
    // Not asked at the next start.
    cMainWindow again(WindowMode::Interactive);
    EXPECT_EQ(server.requests.size(), 1);
    again.close();
}

} // namespace
