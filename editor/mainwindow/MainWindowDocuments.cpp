// The main window's close and the map documents it holds.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "core/RegularFile.h"
#include "core/FileWriteReport.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "dialogs/application/PluginDialog.h"
#include "dialogs/application/QCustomAction.h"
#include "views/Canvas.h"
#include "dialogs/application/NamedDialogs.h"
#include "core/TextEncoding.h"
#include "dialogs/application/RunMapDialog.h"
#include "dialogs/application/RunMapOutput.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "kstdlib/kstdlib.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MapWindowFit.h"
#include "document/WorldRefresh.h"
#include "mainwindow/SettingsFile.h"
#include "views/ChildWindow.h"
#include "views/DialogParent.h"
#include "views/ViewState.h"

void cMainWindow::closeEvent(QCloseEvent* event) {
    // A run returns into this window: close once it has.
    if (runMapOutput && runMapOutput->isRunning()) {
        event->ignore();
        if (runMapOutput->askInterrupt()) runMapOutput->afterRun([this] { close(); });
        return;
    }
    const QList<MapDocument*> open = documents;
    // Every save question first, each with its map in front; a Cancel keeps every map open and
    // asks again next time.
    for (MapDocument* document : open) {
        endMorphModeFor(document); // a vertex edit in progress is part of what the question saves
        if (document->saveAsked || Project_AskSaveChanges(document)) {
            document->saveAsked = true;
            continue;
        }
        for (MapDocument* asked : open)
            asked->saveAsked = false;
        event->ignore();
        return;
    }
    // Then the maps go at once: none is made current on the way as the one before it closes, and
    // no view draws while its window closes.
    View_ClosingWindows = 1;
    leaving = true;
    for (MapDocument* document : open)
        closeDocument(document);
    leaving = false;
    noMapWindowLeft();
    View_ClosingWindows = 0;
    exitTextureApplication();
    if (objectPropertiesDialog) objectPropertiesDialog->close();
    // The console goes with the window: a file that could not be written is told here, apart from
    // those a file that could not be read at start and what of the session it got, and a file in
    // place whose folder the disk did not confirm.
    FileWriteReport report;
    writeSettings(&report);
    saveCommandInterface(&report);
    if (runMapDialog) runMapDialog->saveAtExit(&report);
    QStringList told;
    if (!report.failed.isEmpty())
        told << tr("These files could not be saved; each keeps what it held before:\n\n%1")
                    .arg(report.failed.join(QLatin1Char('\n')));
    if (!report.unread.isEmpty()) told << File_UnreadListText(report.unread);
    if (!report.unconfirmed.isEmpty()) told << File_UnconfirmedListText(report.unconfirmed);
    if (!told.isEmpty())
        Prompt_Message(App_DialogParent(this), PromptIcon::Warning, told.join(QStringLiteral("\n\n")));
    event->accept();
}

namespace {

// One spelling per file: the canonical path of an existing file, the cleaned absolute path of a
// missing one.
QString canonicalPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Single independent windows cycle through the view kinds 1, 2, 3.
int g_singleViewCounter = 0;

// A normal map window smaller than this never had a size of its own: one born maximized and
// restored has the sub-window's minimum.
bool hasOwnNormalSize(QSize size) {
    return size.isValid() && size.width() >= 200 && size.height() >= 150;
}

} // namespace

MapDocument* cMainWindow::findDocument(const QString& path) const {
    if (path.isEmpty()) return nullptr;
    const QString wanted = canonicalPath(path);
    for (MapDocument* document : documents)
        if (!document->filePath.isEmpty() && canonicalPath(document->filePath) == wanted) return document;
    return nullptr;
}

bool cMainWindow::loadDocument(MapDocument* document, const QString& path, GameConfig* config) {
    const int32_t waitCursors = App_WaitCursorCount();
    cLoggedErrors errors;
    beginConsoleBurst();
    const bool loaded = Project_Load(document, path, config);
    endConsoleBurst();
    // Without a configuration bound the file was never read: the choice was cancelled, or its own
    // box said why there was none.
    if (!loaded && document->gameConfig) {
        while (App_WaitCursorCount() > waitCursors)
            App_EndWaitCursor();
        Project_ReportFileFailure(App_DialogParent(this), path, MapFileAction::Open, errors.lines);
    }
    return loaded;
}

MapDocument* cMainWindow::openFile(const QString& path) {
    if (MapDocument* open = findDocument(path)) {
        Sys_Printf("%s is already opened", Text_ToWindows1251(path).constData());
        Project_RaiseWindows(open);
        addRecentFile(path);
        return open;
    }
    // A plugin's importer may leave wait-cursor levels on: none survive the open.
    const int32_t waitCursors = App_WaitCursorCount();
    auto* document = new MapDocument;
    Project_Construct(document);
    if (!loadDocument(document, path, nullptr)) {
        while (App_WaitCursorCount() > waitCursors)
            App_EndWaitCursor();
        QApplication::beep();
        Project_Destroy(document);
        delete document;
        return nullptr;
    }
    Model_PurgeUnused(&models);
    // The map's current camera is marked before the windows exist: they place their camera on it.
    Project_ApplyCurrentCamera(document);
    openDocumentWindows(document);
    documents.append(document);
    addRecentFile(path);
    if (mdiArea) {
        if (cCanvas* view = Project_FindCanvas(document, -1)) setActiveCanvas(view);
        notifySelectionChanged();
        statusBar()->showMessage(tr("File loaded"), 5000);
    }
    while (App_WaitCursorCount() > waitCursors)
        App_EndWaitCursor();
    return document;
}

int cMainWindow::openFiles(const QStringList& paths) {
    const int32_t waitCursors = App_WaitCursorCount();
    GameConfig* config = nullptr;
    int loaded = 0;
    int failed = 0;
    for (const QString& path : paths) {
        if (MapDocument* open = findDocument(path)) {
            Sys_Printf("%s is already opened", Text_ToWindows1251(path).constData());
            Project_RaiseWindows(open);
            addRecentFile(path);
            continue;
        }
        auto* document = new MapDocument;
        Project_Construct(document);
        if (!loadDocument(document, path, config)) {
            ++failed;
            Project_Destroy(document);
            delete document;
            continue;
        }
        if (loaded == 0) Model_PurgeUnused(&models);
        config = document->gameConfig;
        Project_ApplyCurrentCamera(document);
        openDocumentWindows(document);
        documents.append(document);
        addRecentFile(path);
        ++loaded;
    }
    while (App_WaitCursorCount() > waitCursors)
        App_EndWaitCursor();
    if (failed) QApplication::beep();
    if (loaded) {
        Sys_Printf("%i projects loaded", loaded);
        if (mdiArea) statusBar()->showMessage(tr("File loaded"), 5000);
    }
    return loaded;
}

void cMainWindow::openDocumentWindows(MapDocument* document) {
    if (!mdiArea) return;
    cChildWindow* before = activeChildWindow();
    // Read before the new window exists: activating it takes the maximised state from the others.
    QWidget* beforeFrame = before ? before->parentWidget() : nullptr;
    const bool beforeMaximized = beforeFrame && beforeFrame->isMaximized();
    const QSize beforeSize = beforeFrame ? beforeFrame->size() : QSize();
    auto focusFirstView = [this, document](cChildWindow* child) {
        if (cCanvas* view = child->findCanvas(-1)) {
            setActiveCanvas(view);
            view->setFocus();
        }
        // The camera is placed now, so that a paint before the window has its size (the status
        // bar's) draws the map from there and no second time; the 2D views fit once it has.
        MapWindow_PlaceCamera(child, document->world);
        QPointer<cChildWindow> guard(child);
        QTimer::singleShot(0, this, [guard, document] {
            if (guard && guard->document == document) MapWindow_FitViews2D(guard, document->world);
        });
    };
    if (settings.IndependentWindows && settings.CreateDefaultWindows) {
        for (int kind = 0; kind < 4; ++kind) {
            cChildWindow* child = createChildWindow(document, kind);
            showMapWindowNormal(child->parentWidget(), QSize(), kind);
            child->parentWidget()->raise();
            focusFirstView(child);
        }
        if (!before) mdiArea->tileSubWindows();
    } else {
        const bool independent = settings.IndependentWindows;
        const int kind = independent ? g_singleViewCounter++ % 3 + 1 : -1;
        cChildWindow* child = createChildWindow(document, kind);
        QWidget* frame = child->parentWidget();
        if (!before || beforeMaximized)
            frame->showMaximized();
        else
            showMapWindowNormal(frame, beforeSize, 0);
        frame->raise();
        focusFirstView(child);
    }
    Project_RebindGameConfig(document);
}

bool cMainWindow::closeDocument(MapDocument* document) {
    if (!documents.contains(document)) return true;
    endMorphModeFor(document);
    // Taken first: a closed frame leaves the area's list at once, but goes only later, and its
    // window must go before the document does.
    QList<QPointer<QMdiSubWindow>> frames;
    if (mdiArea) {
        for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
            auto* child = qobject_cast<cChildWindow*>(sub->widget());
            if (child && child->document == document) frames.append(sub);
        }
    }
    if (!Project_CloseAllWindows(document)) return false;
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(frames))
        delete sub.data();
    destroyDocument(document);
    return true;
}

void cMainWindow::destroyDocument(MapDocument* document) {
    // The clipboard's content stays; only its way back to this map goes.
    if (document->world) Clip_ForgetMap(&clipboard, &document->world->handle);
    documents.removeAll(document);
    faceDialog.dropTarget(document->world);
    closeEntityListFor(document);
    Project_Destroy(document);
    delete document;
}

void cMainWindow::addRecentFile(const QString& path) {
    // "\\" is an ordinary file-name character here: duplicates are found by the file they name.
    const QString wanted = canonicalPath(path);
    recentFiles.removeIf([&wanted](const QString& entry) { return canonicalPath(entry) == wanted; });
    recentFiles.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    updateRecentFilesMenu();
}

void cMainWindow::updateRecentFilesMenu() {
    // A map the system could not look up (a network folder away) stays: it is gone only when absent.
    recentFiles.removeIf([](const QString& path) { return File_IsAbsent(path, nullptr); });
    for (int i = 0; i < int(recentFileActions.size()); ++i) {
        QCustomAction* action = recentFileActions[size_t(i)];
        if (!action) continue;
        if (i < recentFiles.size()) {
            const QFileInfo info(recentFiles[i]);
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(info.fileName()));
            action->setStatusTip(info.canonicalFilePath());
            action->setData(info.canonicalFilePath());
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    if (recentFilesSeparator) recentFilesSeparator->setVisible(!recentFiles.isEmpty());
}

void cMainWindow::openRecentFile() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) return;
    App_FinishSplash(this);
    QCoreApplication::processEvents();
    openFile(action->data().toString());
    checkActiveState(false, true);
    updateTextureBar(false);
}

void cMainWindow::closeEmptyDocuments() {
    const QList<MapDocument*> open = documents;
    for (MapDocument* document : open) {
        if (!document->windows.isEmpty()) continue;
        endMorphModeFor(document);
        destroyDocument(document);
    }
}

void cMainWindow::showMapWindowNormal(QWidget* frame, QSize size, int corner) {
    frame->showNormal();
    if (!hasOwnNormalSize(size)) {
        const QSize area = mdiArea->viewport()->size();
        size = QSize(std::max(area.width() / 2, 200), std::max(area.height() / 2, 150));
        frame->move((corner & 1) * size.width(), (corner >> 1 & 1) * size.height());
    }
    frame->resize(size);
}

void cMainWindow::showMapWindow(cChildWindow* child) {
    auto* frame = child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
    if (!frame || !mdiArea) {
        if (child) child->raise();
        return;
    }
    if (frame->isMinimized()) frame->showNormal();
    mdiArea->setActiveSubWindow(frame);
    frame->raise();
    updateWindowTitle();
}

// Restoring the maximized window restores the others too, each to the size it had before it was
// maximized: the sub-window's minimum for windows born maximized; a minimized one comes back to
// that size too. Those get places as Tile gives them; windows the user sized keep theirs. Looked
// at once the event is through: when another window is activated, Qt restores the one before and
// maximizes the new one in the same event.
void cMainWindow::arrangeRestoredWindows() {
    if (!mdiArea) return;
    QList<QMdiSubWindow*> shown, unsized;
    for (QMdiSubWindow* frame : mdiArea->subWindowList()) {
        if (frame->isMaximized()) return;
        if (!frame->isVisible() || frame->isMinimized()) continue;
        shown.append(frame);
        if (!hasOwnNormalSize(frame->size())) unsized.append(frame);
    }
    if (unsized.isEmpty()) return;
    if (unsized.size() == shown.size()) {
        mdiArea->tileSubWindows();
        return;
    }
    // Each unsized one takes its cell of a grid over the area for all that are shown, in their
    // order; the last row's cells share its width.
    const QSize area = mdiArea->viewport()->size();
    const int count = int(shown.size());
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        if (!unsized.contains(shown[i])) continue;
        const int row = i / columns, column = i % columns;
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const int left = area.width() * column / inRow, right = area.width() * (column + 1) / inRow;
        const int top = area.height() * row / rows, bottom = area.height() * (row + 1) / rows;
        shown[i]->setGeometry(left, top, right - left, bottom - top);
    }
}

// Minimizing the maximized window shows another in its place at that one's normal size: the
// sub-window's minimum for a window born maximized. It is shown maximized as the one before was.
void cMainWindow::maximizeInPlaceOfMinimized() {
    if (!mdiArea) return;
    QMdiSubWindow* next = nullptr;
    // The stacking order runs from the bottom: the last one shown is on top.
    for (QMdiSubWindow* frame : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!frame->isVisible() || frame->isMinimized()) continue;
        if (frame->isMaximized()) return;
        next = frame;
    }
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (active && active->isVisible() && !active->isMinimized()) next = active;
    if (!next) return;
    next->showMaximized();
    mdiArea->setActiveSubWindow(next);
}

void cMainWindow::updateWindowTitle() {
    const QString program = tr("Z.A.R.V.");
    const cChildWindow* child = activeChildWindow();
    setWindowTitle(child ? QStringLiteral("%1 - [%2]").arg(program, child->windowTitle()) : program);
}

// While a map window is maximized Qt titles the main window itself, after the handlers of the
// change that maximized it have run: the title is set once the event is through.
void cMainWindow::queueWindowTitle() {
    QTimer::singleShot(0, this, [this] { updateWindowTitle(); });
}

namespace {

// The entries of a map window's system menu as the toolkit names them: it builds the menu once,
// translated for the language of that moment, and never again, so a language change sets them.
constexpr const char* kSystemMenuTexts[] = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                            "Ma&ximize", "Stay on &Top", "&Close"};
constexpr char kSystemMenuContext[] = "QMdiSubWindow";
constexpr char kSystemMenuSource[] = "zarvSourceText";

// Each entry keeps the toolkit's source of its text, found by the text it shows now.
void rememberSystemMenuSources(QMenu* menu) {
    for (QAction* action : menu->actions())
        for (const char* source : kSystemMenuTexts)
            if (action->text() == QCoreApplication::translate(kSystemMenuContext, source))
                action->setProperty(kSystemMenuSource, QByteArray(source));
}

} // namespace

void cMainWindow::retranslateSystemMenus() {
    if (!mdiArea) return;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (QMenu* menu = sub->systemMenu())
            for (QAction* action : menu->actions()) {
                const QByteArray source = action->property(kSystemMenuSource).toByteArray();
                if (!source.isEmpty())
                    action->setText(QCoreApplication::translate(kSystemMenuContext, source));
            }
}

cChildWindow* cMainWindow::createChildWindow(MapDocument* document, int layout) {
    auto* child = new cChildWindow(document);
    child->buildLayout(layout);
    QMdiSubWindow* sub = mdiArea->addSubWindow(child, Qt::WindowFlags());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's close key would compete with the editor's own shortcuts.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* action : menu->actions())
            if (action->shortcut().matches(QKeySequence(QKeySequence::Close)) == QKeySequence::ExactMatch)
                action->setShortcut(QKeySequence());
        rememberSystemMenuSources(menu);
    }
    connect(sub, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { closeEmptyDocuments(); }); });
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const Qt::WindowStates maxOrMin = Qt::WindowMaximized | Qt::WindowMinimized;
                if ((before & Qt::WindowMaximized) && (now & Qt::WindowMinimized))
                    QTimer::singleShot(0, this, [this] { maximizeInPlaceOfMinimized(); });
                else if ((before & maxOrMin) && !(now & maxOrMin))
                    QTimer::singleShot(0, this, [this] { arrangeRestoredWindows(); });
                queueWindowTitle();
            });
    connect(child, &QWidget::windowTitleChanged, this, [this] { queueWindowTitle(); });
    sub->showMaximized();
    mdiArea->setActiveSubWindow(sub);
    return child;
}

cChildWindow* cMainWindow::activeChildWindow() const {
    if (!mdiArea) return nullptr;
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub) sub = mdiArea->currentSubWindow();
    return sub ? qobject_cast<cChildWindow*>(sub->widget()) : nullptr;
}
