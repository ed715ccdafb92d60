/*
 * Tests the main window's console dock: where it sits among the docks, how printToConsole renders
 * plain and HTML lines with or without bold, and when printed lines reach the text edit. Each test
 * builds its own interactive cMainWindow on the cWindowFixture, and most clear consoleText first
 * so block counts start from the test's own lines. The timing tests hold lines back in several
 * ways: a view painting, a wait scope, the splash, or a burst opened with beginConsoleBurst and
 * closed with endConsoleBurst. Each one checks that the held lines arrive in order with their
 * formats, with the cursor at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "PaintBurst.h"
#include "core/WaitScope.h"
#include "WindowFixture.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Splash.h"
#include "views/ViewState.h"

namespace {

// Adds nothing to the window fixture and only gives the suite its name.
class ConsoleDockTest : public cWindowFixture {};

// Counts the custom events it receives.
class cEventCounter : public QObject {
public:
    // Counts the QEvent::User events delivered so far.
    int count = 0;
    bool event(QEvent* e) override {
        // Other event types go to QObject::event so the object keeps its normal handling, and
        // returning true marks a User event as handled.
        if (e->type() != QEvent::User) return QObject::event(e);
        ++count;
        return true;
    }
};

} // namespace

TEST_F(ConsoleDockTest, FrameAndConsoleWidgets) {
    cMainWindow window(WindowMode::Interactive);
    auto* dock = window.findChild<QDockWidget*>(QStringLiteral("console"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Messages"));
    // The three other docks are all expected in the right dock area.
    for (const char* name : {"newobjects", "textures", "visgroups"})
        EXPECT_EQ(window.dockWidgetArea(window.findChild<QDockWidget*>(QLatin1String(name))),
                  Qt::RightDockWidgetArea)
            << name;
    auto* text = dock->findChild<QTextEdit*>(QStringLiteral("ConsoleText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // Only mouse selection and links are allowed, so the console cannot be edited from the
    // keyboard.
    EXPECT_EQ(text->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // The text area's base colour matches the window colour, so the console blends into the window
    // background.
    EXPECT_EQ(text->palette().color(QPalette::Active, QPalette::Base),
              window.palette().color(QPalette::Active, QPalette::Window));
    // Bottom-left goes to the bottom dock and top-right to the top dock, which sets how the
    // console dock meets the side docks.
    EXPECT_EQ(window.corner(Qt::BottomLeftCorner), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window.corner(Qt::TopRightCorner), Qt::TopDockWidgetArea);
    // The start-up line is the first paragraph, bold.
    EXPECT_TRUE(text->document()->firstBlock().text().contains(QStringLiteral("initialized")));
}

TEST_F(ConsoleDockTest, PlainTextShowsAsTypedHtmlIsMarkupOneParagraphEach) {
    cMainWindow window(WindowMode::Interactive);
    QTextEdit* text = window.consoleText;
    // Clearing removes the start-up line but leaves one empty block, which the first printed line
    // fills instead of adding a second block.
    text->clear();
    const QString typed = QStringLiteral("<b>a & b</b> &lt;");
    window.printToConsole(typed, false, false);
    EXPECT_EQ(text->document()->blockCount(), 1);
    // As HTML, the tag becomes bold and "&lt;" becomes "<", so the second paragraph reads "a & b
    // <".
    window.printToConsole(typed, true, false);
    // The third argument makes plain text bold without any markup.
    window.printToConsole(QStringLiteral("x < y"), false, true);
    ASSERT_EQ(text->document()->blockCount(), 3);
    const QTextBlock first = text->document()->firstBlock();
    // Plain text keeps the tags and entities exactly as typed.
    EXPECT_EQ(first.text(), typed);
    EXPECT_FALSE(first.begin().fragment().charFormat().font().bold());
    const QTextBlock second = first.next();
    EXPECT_EQ(second.text(), QStringLiteral("a & b <"));
    EXPECT_TRUE(second.begin().fragment().charFormat().font().bold());
    const QTextBlock third = second.next();
    EXPECT_EQ(third.text(), QStringLiteral("x < y"));
    EXPECT_TRUE(third.begin().fragment().charFormat().font().bold());
    // The newest line is where the cursor is.
    EXPECT_EQ(text->textCursor().position(), text->document()->characterCount() - 1);
    // Plain text keeps its runs of spaces, which HTML would fold into one.
    window.printToConsole(QStringLiteral("name   size"), false, false);
    EXPECT_EQ(text->document()->lastBlock().text(), QStringLiteral("name   size"));
}

TEST_F(ConsoleDockTest, NoEventsProcessedWhileAViewPaints) {
    cMainWindow window(WindowMode::Interactive);
    cEventCounter counter;
    // The posted event waits in the queue until something processes events.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    // While a view paints, printToConsole must not process events, so the queued User event stays
    // undelivered.
    View_Painting = 1;
    window.printToConsole(QStringLiteral("during paint"), false, false);
    View_Painting = 0;
    EXPECT_EQ(counter.count, 0);
    window.printToConsole(QStringLiteral("after paint"), false, false);
    // Once painting is over, the next print processes pending events and the counter reaches 1.
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(window.consoleText->toPlainText().endsWith(QStringLiteral("during paint\nafter paint")));
}

TEST_F(ConsoleDockTest, ABurstOfLinesIsPaintedTogetherAndTheLastOneShows) {
    cMainWindow window(WindowMode::Interactive);
    // The window is shown and the queue drained, so the burst starts from a painted console.
    window.show();
    QCoreApplication::processEvents();
    Paint_ExpectBurstPaintedTogether(window.consoleText, [&](int i) {
        window.printToConsole(QStringLiteral("line %1").arg(i), false, false);
    });
}

// Behind a wait window lines may be laid out together: each keeps its place, its paragraph and its
// format, and the last ones show once the event loop runs.
// The window's first paint shows the console with what was printed while the window was built.
TEST_F(ConsoleDockTest, TheConsolePaintsWhenTheSplashGoes) {
    App_CreateSplash();
    cMainWindow window(WindowMode::Interactive);
    window.printToConsole(QStringLiteral("first"), false, false);
    window.printToConsole(QStringLiteral("second"), false, false);
    // While the splash is up the console's updates are off, so the printed lines are not painted
    // yet.
    ASSERT_FALSE(window.consoleText->updatesEnabled());
    window.show();
    // Finishing the splash turns updates back on, so the first paint already holds both lines.
    App_FinishSplash(&window);
    EXPECT_TRUE(window.consoleText->updatesEnabled());
    EXPECT_TRUE(window.consoleText->toPlainText().endsWith(QStringLiteral("first\nsecond")));
}

TEST_F(ConsoleDockTest, LinesHeldBehindAWaitWindowShowInOrderWithTheirFormats) {
    cMainWindow window(WindowMode::Interactive);
    QTextEdit* text = window.consoleText;
    text->clear();
    struct Line {
        QString text;
        bool asHtml;
        bool bold;
        QString shown;
    };
    // Each entry pairs its input and flags with the text expected on screen: plain input keeps its
    // markup, and HTML input is parsed.
    const QList<Line> lines = {
        {QStringLiteral("<b>a & b</b>"), false, false, QStringLiteral("<b>a & b</b>")},
        {QStringLiteral("x &lt; y"), true, false, QStringLiteral("x < y")},
        {QStringLiteral("name   size"), false, true, QStringLiteral("name   size")},
        {QStringLiteral("<i>c</i>"), true, true, QStringLiteral("c")},
    };
    // 50 rounds of 4 lines give 200 paragraphs.
    constexpr int kRounds = 50;
    {
        // Lines are printed only while the wait scope lives, and it ends at the closing brace.
        cWaitScope wait(QStringLiteral("Precaching game configuration..."));
        for (int round = 0; round < kRounds; ++round)
            for (const Line& line : lines)
                window.printToConsole(line.text, line.asHtml, line.bold);
    }
    QElapsedTimer clock;
    clock.start();
    // Held lines may still arrive after the scope ends, so events are processed for up to 5 s, in
    // 10 ms steps, until all 200 blocks exist.
    while (text->document()->blockCount() < kRounds * lines.size() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(text->document()->blockCount(), kRounds * lines.size());
    QTextBlock block = text->document()->firstBlock();
    for (int round = 0; round < kRounds; ++round)
        for (const Line& line : lines) {
            EXPECT_EQ(block.text(), line.shown) << round;
            // Bold must follow each line's own flag, so formats must not carry over to
            // neighbouring lines when lines are laid out together.
            EXPECT_EQ(block.begin().fragment().charFormat().font().bold(), line.bold) << round;
            block = block.next();
        }
    // The cursor sits after the newest line.
    EXPECT_EQ(text->textCursor().position(), text->document()->characterCount() - 1);
}

// The lines printed while a map is read (one a model it binds) are laid out together, at most every
// hold, and every one of them, in order, once the read ends.
TEST_F(ConsoleDockTest, LinesOfAMapsReadAreLaidOutTogetherAndAllByItsEnd) {
    cMainWindow window(WindowMode::Interactive);
    QTextEdit* text = window.consoleText;
    text->clear();
    constexpr int kLines = 200;
    // Inside the burst, lines are not each laid out at once, so fewer than 200 blocks exist before
    // the burst ends.
    window.beginConsoleBurst();
    for (int i = 0; i < kLines; ++i)
        window.printToConsole(QStringLiteral("Loading: model %1").arg(i), false, false);
    EXPECT_LT(text->document()->blockCount(), kLines);
    // Ending the burst lays out everything still held, giving exactly 200 blocks in print order.
    window.endConsoleBurst();
    ASSERT_EQ(text->document()->blockCount(), kLines);
    QTextBlock block = text->document()->firstBlock();
    for (int i = 0; i < kLines; ++i, block = block.next())
        EXPECT_EQ(block.text(), QStringLiteral("Loading: model %1").arg(i));
    EXPECT_EQ(text->textCursor().position(), text->document()->characterCount() - 1);
}
