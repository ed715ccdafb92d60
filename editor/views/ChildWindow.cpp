/*
 * Hosts the views of one map document: either one canvas, or four canvases in a two-by-two grid of
 * splitters whose shared corner is dragged by a cross handle. The four views' types and render
 * modes are packed into one 32-bit settings word, read by buildLayout and written by
 * storeViewLayout. Broadcast methods forward zoom, scroll, camera and redraw requests to the
 * canvases, skipping the hidden ones while one view is maximised. Inside an MDI area the window
 * watches its frame and the area so that views left stale under a maximised window are repainted
 * once they are uncovered.
 */
#include "views/ChildWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/MapDocument.h"
#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "views/Canvas.h"
#include "render/GLFormat.h"
#include "views/ViewSplitters.h"

namespace {

const MainSettings& settings() {
    return Sys_Settings();
}

} // namespace

// Each of the four slots takes seven bits, at shift 21, 14, 7 and 0: two bits of type, then a
// five-bit mode field stored as mode plus one. For example, slot 1 with type 2 and mode 0 has type
// bits 2<<14 and field 1<<16. A word without the marker bit falls back to the default layout.
void Layout_Decode(int32_t word, int types[4], int modes[4]) {
    if (!(word & LayoutWord::Marker)) word = LayoutWord::Default;
    for (int i = 0; i < 4; ++i) {
        const int shift = 21 - 7 * i;
        types[i] = (word >> shift) & 0x3;
        const int field = (word >> (shift + 2)) & 0x1f;
        // Field 0, or anything above 4, decodes as mode -1, meaning no mode.
        modes[i] = field >= 1 && field <= 4 ? field - 1 : -1;
    }
}

int32_t Layout_Encode(const int types[4], const int modes[4]) {
    int32_t word = LayoutWord::Marker;
    for (int i = 0; i < 4; ++i) {
        const int shift = 21 - 7 * i;
        // A mode outside 0..3 is stored as field 0, so it decodes back as -1. Types are masked to
        // two bits, so only 0..3 survive the round trip.
        const int field = modes[i] >= 0 && modes[i] <= 3 ? modes[i] + 1 : 0;
        word |= (types[i] & 0x3) << shift;
        word |= field << (shift + 2);
    }
    return word;
}

cChildWindow::cChildWindow(MapDocument* doc) : QWidget(nullptr), document(doc) {
    // Qt deletes the window once a close is accepted, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    if (document) {
        Project_AddWindow(document, this);
        Project_UpdateTitles(document);
    }
}

cChildWindow::~cChildWindow() {
    // Views first: their destructors clear the view host's pointers to them.
    for (cCanvas* view : views)
        delete view;
    views.clear();
    // After requestClose succeeds, document is null, so this unregistration is skipped.
    if (document) Project_RemoveWindow(document, this);
}

cCanvas* cChildWindow::addView(QWidget* container, int type, int mode) {
    // The container becomes the parent of the canvas, both scroll bars and the grid. The canvas
    // keeps the bars through setScrollBars.
    auto* canvas = new cCanvas(type, mode, View_CanvasFormat(), this, container);
    views.append(canvas);
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(canvas, 0, 0);
    auto* h = new QScrollBar(Qt::Horizontal, container);
    auto* v = new QScrollBar(Qt::Vertical, container);
    for (QScrollBar* bar : {h, v}) {
        bar->setSingleStep(1);
        bar->setPageStep(50);
        // Bars are shown only when enabled in settings and only for 2D canvases. refreshCanvases
        // applies the same rule again after settings or maximise changes.
        bar->setVisible(settings().EnableScrollbars && !canvas->is3D());
    }
    // The horizontal bar sits under the canvas and the vertical one to its right.
    grid->addWidget(h, 1, 0);
    grid->addWidget(v, 0, 1);
    canvas->setScrollBars(h, v);
    return canvas;
}

void cChildWindow::buildLayout(int viewType) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A non-negative type gives a single view with mode -1 and no splitters. rows, topRow and
    // cross stay unset, and the methods that follow check for them.
    if (viewType >= 0) {
        auto* container = new QWidget(this);
        addView(container, viewType, -1);
        layout->addWidget(container);
        return;
    }
    const int32_t stored = Sys_Settings().CanvasConfig;
    int types[4], modes[4];
    Layout_Decode(stored, types, modes);

    rows = new QCustomSplitter(Qt::Vertical, this);
    bottomRow = new QCustomSplitter(Qt::Horizontal);
    topRow = new QCustomSplitter(Qt::Horizontal);
    // splitterMovedH tells the two rows apart by these object names.
    bottomRow->setObjectName(QStringLiteral("s1"));
    topRow->setObjectName(QStringLiteral("s2"));
    for (QCustomSplitter* s : {rows, bottomRow, topRow})
        s->setChildrenCollapsible(true);
    for (int i = 0; i < 4; ++i) {
        auto* container = new QWidget;
        // Views 0 and 1 fill the top row and views 2 and 3 the bottom row. toggleMaximize relies
        // on this index order.
        addView(container, types[i], modes[i]);
        (i < 2 ? topRow : bottomRow)->addWidget(container);
    }
    rows->addWidget(topRow);
    rows->addWidget(bottomRow);
    layout->addWidget(rows);
    cross = new QCrossSplitter(this);
    cross->setCursor(Qt::SizeAllCursor);
    // Only the bottom row follows the cross horizontally. The top row is kept in step by
    // splitterMovedH.
    connect(cross, &QCrossSplitter::crossMovedX, bottomRow, &QCustomSplitter::moveByCross);
    connect(cross, &QCrossSplitter::crossMovedY, rows, &QCustomSplitter::moveByCross);
    updateSplitterSizes();
    connect(bottomRow, &QSplitter::splitterMoved, this, &cChildWindow::splitterMovedH);
    connect(topRow, &QSplitter::splitterMoved, this, &cChildWindow::splitterMovedH);
    connect(rows, &QSplitter::splitterMoved, this, &cChildWindow::splitterMovedV);
    for (QCustomSplitter* s : {rows, bottomRow, topRow})
        connect(s, &QCustomSplitter::splitterResized, this, &cChildWindow::splitterResized);
}

void cChildWindow::updateSplitterSizes() {
    if (maximised) maximised->needsFullRedraw = true;
    maximised = nullptr;
    for (QCustomSplitter* s : {bottomRow, topRow, rows}) {
        if (!s) continue;
        const int total = s->orientation() == Qt::Horizontal ? s->width() : s->height();
        // Each splitter is split in half, floored at 1 pixel per pane. A splitter 801 wide gets
        // {400, 400}. Calling this also ends any maximised view, so that view is marked for a full
        // redraw.
        s->setSizes({std::max(total / 2, 1), std::max(total / 2, 1)});
    }
    splitterResized();
}

void cChildWindow::splitterResized() {
    if (!bottomRow || !rows || !cross) return;
    const int a = bottomRow->sizes().value(0);
    const int b = rows->sizes().value(0);
    // The cross covers the spot where the row handle and the column handle meet. With a first
    // column 400 wide, a top row 300 high and 4-pixel handles, it spans (400,300) to (403,303).
    cross->setGeometry(
        QRect(QPoint(a, b), QPoint(a + bottomRow->handleWidth() - 1, b + rows->handleWidth() - 1)));
    // Raising keeps the cross above the splitters, which are stacked after it in the same parent.
    cross->raise();
}

void cChildWindow::splitterMovedH() {
    const QObject* from = sender();
    if (from && bottomRow && topRow) {
        // Whichever row was dragged, the other row copies its sizes so the columns stay lined up.
        if (from->objectName() == QLatin1String("s1"))
            topRow->setSizes(bottomRow->sizes());
        else if (from->objectName() == QLatin1String("s2"))
            bottomRow->setSizes(topRow->sizes());
    }
    splitterMovedV();
}

void cChildWindow::splitterMovedV() {
    splitterResized();
    for (QCustomSplitter* s : {bottomRow, topRow, rows})
        if (s) s->repaint();
    redrawNow();
}

void cChildWindow::redrawNow() {
    for (cCanvas* view : views)
        view->redrawNow();
}

bool cChildWindow::setViewSize(int w, int h) {
    if (views.isEmpty()) return false;
    // Up to four rounds, each first draining events so that earlier resizes have reached the
    // layout before view 0 is measured.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const int dw = w - views[0]->width(), dh = h - views[0]->height();
        if (!dw && !dh) return true;
        // In the four-view grid a view gets only half of any change in window size, so the window
        // changes by twice the gap. For example, view 0 at 480 wide with 500 wanted makes the
        // window grow by 40.
        const int factor = views.size() == 4 ? 2 : 1;
        resize(width() + factor * dw, height() + factor * dh);
        // Re-halving the splitters spreads the new size evenly, so view 0 gets its share.
        updateSplitterSizes();
    }
    // Reports whether view 0 reached the requested size after the last round.
    return views[0]->width() == w && views[0]->height() == h;
}

void cChildWindow::toggleMaximize(cCanvas* view) {
    if (views.size() != 4 || !rows) return;
    // Toggling the maximised view again restores the even split.
    if (view == maximised) {
        view->needsFullRedraw = true;
        maximised = nullptr;
        updateSplitterSizes();
        refreshCanvases();
        return;
    }
    const int i = int(views.indexOf(view));
    if (i < 0) return;
    const int w = width() - rows->handleWidth();
    const int h = height() - bottomRow->handleWidth();
    view->needsFullRedraw = true;
    maximised = view;
    // Runs before the sizes change so that maximised is already set when the other views' scroll
    // bars are hidden.
    refreshCanvases();
    // Bit 0 of the index picks the column and i < 2 picks the top row. For example, i = 3 gives
    // columns {0, w} and rows {0, h}, leaving only the bottom-right view.
    const QList<int> columns = (i & 1) ? QList<int>{0, w} : QList<int>{w, 0};
    bottomRow->setSizes(columns);
    topRow->setSizes(columns);
    rows->setSizes(i < 2 ? QList<int>{h, 0} : QList<int>{0, h});
    splitterResized();
}

void cChildWindow::storeViewLayout() {
    MainSettings* settings = Sys_MutableSettings();
    // Only the four-view layout is stored, in the same slot order as buildLayout reads it.
    if (views.size() != 4 || !settings) return;
    int types[4], modes[4];
    for (int i = 0; i < 4; ++i) {
        types[i] = views[i]->viewType;
        modes[i] = views[i]->renderMode;
    }
    settings->CanvasConfig = Layout_Encode(types, modes);
}

// ---- Broadcasts ---------------------------------------------------------------------------------------

void cChildWindow::redrawViews(int32_t mask) {
    // mask bit 0 selects the 2D views and bit 1 the 3D views.
    for (cCanvas* view : views) {
        if (maximised && view != maximised) continue;
        if (view->is3D() ? (mask & 2) : (mask & 1)) {
            view->context.frameTime = 0.0f;
            view->update();
        }
    }
}

void cChildWindow::zoomViewsToBounds(const float mins[3], const float maxs[3]) {
    for (cCanvas* view : views) {
        if (view->is3D() || (maximised && view != maximised)) continue;
        // Extents are floored at 1 so that flat bounds cannot divide by zero.
        const float w = std::max(maxs[view->hAxis] - mins[view->hAxis], 1.0f);
        const float h = std::max(maxs[view->vAxis] - mins[view->vAxis], 1.0f);
        // The smaller ratio makes both axes fit. A 800x600 view of 400x100 bounds gets min(2, 6) =
        // 2.
        float zoom = std::min(float(view->viewWidth) / w, float(view->viewHeight) / h);
        // A zoom that is not finite or not positive leaves that view unchanged.
        if (!std::isfinite(zoom) || zoom <= 0.0f) continue;
        zoom = std::clamp(zoom, view->minimumZoom(), view->maxZoom);
        view->zoom = zoom;
        const float centre[3] = {(mins[0] + maxs[0]) / 2, (mins[1] + maxs[1]) / 2, (mins[2] + maxs[2]) / 2};
        view->scrollX = centre[view->hAxis] * zoom;
        // The vertical scroll is negated, so the view's screen Y runs opposite to the world axis.
        view->scrollY = -centre[view->vAxis] * zoom;
        view->needsFullRedraw = true;
        view->clampScroll();
        view->updateScrollBars();
        view->update();
    }
}

void cChildWindow::centerViewsOn(const float point[3], int32_t mask) {
    for (cCanvas* view : views)
        if (view->is3D() ? (mask & 2) : (mask & 1)) view->centerOn(point);
}

void cChildWindow::setZoom2D(float zoom) {
    // Unlike zoomViewsToBounds, this applies to every 2D view, even those hidden by a maximised
    // view, and redraws at once.
    for (cCanvas* view : views) {
        if (view->is3D()) continue;
        view->zoom = zoom;
        view->needsFullRedraw = true;
        view->updateScrollBars();
        view->redrawNow();
    }
}

void cChildWindow::setScroll2D(float x, float y) {
    for (cCanvas* view : views) {
        if (view->is3D()) continue;
        view->scrollX = x;
        view->scrollY = y;
        view->needsFullRedraw = true;
        view->updateScrollBars();
        view->redrawNow();
    }
}

void cChildWindow::setCameraOrigin(const float eye[3]) {
    for (cCanvas* view : views) {
        if (!view->is3D()) continue;
        for (int k = 0; k < 3; ++k)
            view->eye[k] = eye[k];
        view->cameraMoved = true;
        // A view draws only when asked to: without this it keeps showing the old camera.
        view->update();
    }
}

void cChildWindow::setCameraAngles(const float angles[3]) {
    for (cCanvas* view : views) {
        if (!view->is3D()) continue;
        for (int k = 0; k < 3; ++k)
            view->angles[k] = angles[k];
        // The camera flag and update() are needed here for the same reason as in setCameraOrigin.
        view->cameraMoved = true;
        view->update();
    }
}

void cChildWindow::endFreeLook() {
    for (cCanvas* view : views) {
        if (!view->freeLook) continue;
        view->freeLook = false;
        view->setCursorForTool();
    }
}

cCanvas* cChildWindow::findCanvas(int32_t axis) {
    // Returns the first view in grid order that shows the axis either across or up. Returns null
    // if none does.
    for (cCanvas* view : views)
        if (view->hAxis == axis || view->vAxis == axis) return view;
    return nullptr;
}

void cChildWindow::refreshCanvases() {
    const MainSettings& s = settings();
    for (cCanvas* view : views) {
        // While one view is maximised, only that view can show scroll bars.
        const bool bars = s.EnableScrollbars && !view->is3D() && (!maximised || maximised == view);
        if (view->hScroll) view->hScroll->setVisible(bars);
        if (view->vScroll) view->vScroll->setVisible(bars);
        if (bars) view->updateScrollBars();
        view->setCursorForTool();
        // The FOV setting is clamped to 30..120, so a setting of 150 becomes 120. projectionDirty
        // makes the view rebuild its projection from the new value.
        view->fovH = float(std::clamp(s.CameraFOV, 30, 120));
        view->projectionDirty = true;
    }
}

void cChildWindow::retranslateCanvases() {
    for (cCanvas* view : views) {
        view->updateTitle();
        view->update();
    }
}

void cChildWindow::invalidateCameraRects(const float a[3], const float b[3]) {
    for (cCanvas* view : views) {
        if (view->is3D() || (maximised && view != maximised)) continue;
        view->invalidateCameraRect(a, b);
    }
}

void cChildWindow::repaintViews2D() {
    for (cCanvas* view : views)
        if (!view->is3D()) view->update();
}

void cChildWindow::setFrameTimersRunning(bool running) {
    for (cCanvas* view : views) {
        if (running)
            view->restartFrameTimer();
        else if (view->frameTimer)
            view->frameTimer->stop();
    }
}

void cChildWindow::closeSubWindow() {
    // Through the frame: the area then activates the next window in the state the closed one
    // had (maximised stays maximised) and gives the main window's title its name.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

bool cChildWindow::isCovered() const {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area) return false;
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    // Only frames stacked above this one are checked. If the frame is not in the list, indexOf
    // gives -1, i starts at 0 and the loop never runs.
    for (qsizetype i = stack.indexOf(frame) + 1; i > 0 && i < stack.size(); ++i)
        if (stack[i]->isVisible() && stack[i]->isMaximized()) return true;
    return false;
}

bool cChildWindow::isActive() const {
    // Inside an area every map window shares the main window's activation: only the area's active
    // one is the active map window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = frame->mdiArea()) return isActiveWindow() && area->activeSubWindow() == frame;
    return isActiveWindow();
}

bool cChildWindow::requestClose() {
    // With closedByDocument set or no document, the close goes ahead without asking the project.
    if (closedByDocument || !document) return true;
    if (!Project_OnChildWindowClose(document, this)) return false;
    // Clearing document makes the destructor skip Project_RemoveWindow.
    document = nullptr;
    return true;
}

// ---- Qt overrides -------------------------------------------------------------------------------------

QSize cChildWindow::sizeHint() const {
    const QWidget* area = parentWidget();
    // Starts at half the parent's size, or 640x480 when there is no parent.
    return area ? area->size() / 2 : QSize(640, 480);
}

QSize cChildWindow::minimumSizeHint() const {
    return {32, 32};
}

void cChildWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

void cChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The MDI frame and area may exist only once the window is shown, so the watch is set up here.
    watchCover();
}

namespace {

void repaintUncoveredWindows(QMdiArea* area) {
    // Asks every map window in the area to repaint the views that have gone stale.
    for (QMdiSubWindow* frame : area->subWindowList())
        if (auto* child = qobject_cast<cChildWindow*>(frame->widget())) child->repaintStaleViews();
}

// Checked once the change is done: an activation restores, raises and maximises in steps.
void repaintUncoveredLater(QMdiArea* area) {
    if (area) QTimer::singleShot(0, area, [area] { repaintUncoveredWindows(area); });
}

} // namespace

void cChildWindow::watchCover() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // m_watchedFrame keeps repeated shows from connecting the same signals twice. A new frame is
    // watched afresh.
    if (!area || m_watchedFrame == frame) return;
    m_watchedFrame = frame;
    connect(area, &QMdiArea::subWindowActivated, this,
            [this] { QTimer::singleShot(0, this, [this] { repaintStaleViews(); }); });
    auto later = [area] { repaintUncoveredLater(area); };
    connect(frame, &QMdiSubWindow::windowStateChanged, area, later);
    connect(frame, &QObject::destroyed, area, later);
    // A maximised window hidden without a state change uncovers the others too.
    frame->installEventFilter(this);
}

bool cChildWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only Hide events from the watched frame start the deferred repaint. Every event is still
    // passed on to the base filter.
    if (watched == m_watchedFrame && event->type() == QEvent::Hide)
        repaintUncoveredLater(static_cast<QMdiSubWindow*>(watched)->mdiArea());
    return QWidget::eventFilter(watched, event);
}

void cChildWindow::repaintStaleViews() {
    for (cCanvas* view : views)
        view->repaintIfStale();
}

void cChildWindow::closeEvent(QCloseEvent* event) {
    // A refused close keeps the window open and stops the delete that WA_DeleteOnClose would do.
    if (!requestClose()) {
        event->ignore();
        return;
    }
    event->accept();
}
