// The dock frame and the console "Messages": the one place every log line reaches the screen.
#include <QCoreApplication>
#include <QDockWidget>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "core/WaitScope.h"

#include "mainwindow/ConsoleSink.h"
#include "mainwindow/MainWindow.h"
#include "views/PaintHold.h"
#include "views/ViewState.h"

void cMainWindow::createDocks() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    createConsoleDock();
    createObjectsDock();
    createTexturesDock();
    createVisGroupsDock();
}

void cMainWindow::createConsoleDock() {
    // The console's background is the window's, in every colour group.
    QPalette palette;
    const QPalette own = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, own.color(group, QPalette::Window));

    consoleDock = new QDockWidget(this);
    consoleDock->setObjectName(QStringLiteral("console"));
    connect(consoleDock, &QDockWidget::visibilityChanged, this, &cMainWindow::updateScreenElements);

    consoleText = new QTextEdit(consoleDock);
    consoleText->setObjectName(QStringLiteral("ConsoleText"));
    consoleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    consoleText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    consoleText->setUndoRedoEnabled(false);
    consoleText->setReadOnly(true);
    consoleText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    consoleText->setPlainText(QString());
    consoleText->setPalette(palette);
    consoleText->setAutoFillBackground(true);

    consoleDock->setWidget(consoleText);

    consolePaintHold = new cPaintHold(consoleText);
    consoleFlushTimer = new QTimer(this);
    consoleFlushTimer->setSingleShot(true);
    connect(consoleFlushTimer, &QTimer::timeout, this, &cMainWindow::flushConsole);
    retranslateConsoleDock();
    addDockWidget(Qt::BottomDockWidgetArea, consoleDock);
}

void cMainWindow::retranslateConsoleDock() {
    if (!consoleDock) return;
    consoleDock->setWindowTitle(tr("Messages"));
    consoleDock->setStatusTip(tr("For Help, press F1"));
    consoleText->setStatusTip(tr("For Help, press F1"));
}

void cMainWindow::printToConsole(const QString& text, bool asHtml, bool bold) {
    // Plain text is escaped fully: "&" would otherwise start an entity.
    QString line = asHtml ? text : text.toHtmlEscaped();
    if (bold) line = QStringLiteral("<b>%1</b>").arg(line);
    Console_Feed(line);
    if (!consoleText) return;

    // A paint of the window costs milliseconds: lines in a burst are painted together.
    consolePaintHold->open();
    consolePending.append({text, asHtml, bold});

    // Behind the splash screen or a wait window (a precache prints a line a package), or while a map
    // is opened (a line a model), the console is not what the user watches: its lines are laid out,
    // and pending events processed, at most every kHoldMs, the last of them when the event loop runs
    // that long or the map is open. Otherwise each line at once.
    constexpr qint64 kHoldMs = 50;
    if ((g_splashScreen || g_waitScope || consoleBursts > 0) && consoleFlushClock.isValid() &&
        consoleFlushClock.elapsed() < kHoldMs) {
        if (!consoleFlushTimer->isActive())
            consoleFlushTimer->start(int(kHoldMs - consoleFlushClock.elapsed()));
        return;
    }
    flushConsole();
}

void cMainWindow::endConsoleBurst() {
    if (--consoleBursts == 0) flushConsole();
}

void cMainWindow::releaseConsolePaint() {
    flushConsole();
    if (consolePaintHold) consolePaintHold->release();
}

void cMainWindow::flushConsole() {
    if (!consoleText || consolePending.isEmpty()) return;
    consoleFlushTimer->stop();
    // Each line is its own paragraph at the end; appending keeps a long log linear. Plain text goes
    // in as it is, without a trip through the HTML reader.
    QTextDocument* document = consoleText->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // One edit: the document lays the new paragraphs out once, not once for each break and once
    // more for each text.
    cursor.beginEditBlock();
    for (const ConsoleLine& line : std::as_const(consolePending)) {
        if (!document->isEmpty()) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (line.asHtml) {
            cursor.insertHtml(line.bold ? QStringLiteral("<b>%1</b>").arg(line.text) : line.text);
        } else {
            QTextCharFormat format;
            if (line.bold) format.setFontWeight(QFont::Bold);
            cursor.insertText(line.text, format);
        }
    }
    consolePending.clear();
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::End);
    consoleText->setTextCursor(cursor);
    consoleFlushClock.start();

    // Show the lines at once during long operations, but never re-enter a view that is painting.
    if (!View_Painting) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
