// A view's keyboard, mouse and wheel handlers: what belongs to the view itself (focus, zoom,
// scrolling, panning, free-look, view types, display toggles) is done here, the rest goes to the
// active tool through its slots.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "document/MapDocument.h"
#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "views/AbstractTool.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"
#include "views/ViewHost.h"

namespace {

// Sorts each key, mouse and wheel event of a view into what the view handles itself (focus, zoom,
// scrolling, panning, free-look, view type and display toggles) and what it passes on to the
// active tool, the camera tool or the host. Every handler reads the host through View_Host; keys
// and the wheel also need writable settings and return at once without them. Most paths end in
// redrawNowFast, which paints at once with the fast-redraw bit set for that paint only. The drag
// flags, panning, freeLook and moveKeys are shared with the paint code and are all reset together
// when the pointer leaves.
constexpr int kShift = Qt::ShiftModifier, kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier;
// Modifiers are masked to these three before any test, so a keypad or meta bit cannot make Shift+Z
// fail the modifiers == kShift comparison.
constexpr int kModifierMask = kShift | kCtrl | kAlt;

// Input is taken only with a host that keeps the settings the keys and the wheel change.
MainSettings* inputSettings() {
    // Null without a host, so keyPressEvent and wheelEvent change no setting before a host exists.
    return View_Host() ? Sys_MutableSettings() : nullptr;
}

cAbstractTool* activeTool() {
    return View_ActiveTool();
}

// The camera tool takes mouse motion ahead of the active tool while free-look is on or space is
// held.
cAbstractTool* cameraTool() {
    const ViewHost* host = View_Host();
    return host ? host->cameraTool() : nullptr;
}

bool spaceHeld() {
    return View_SpaceHeld();
}

// The letter a key is, on the Latin or the Russian layout; 0 for other keys.
int letterOf(int key) {
    // Both columns map to the Latin key code, so callers test only against Qt::Key_A and its like;
    // a key in neither column gives 0, which matches no letter test.
    static const struct {
        int latin, cyrillic;
    } letters[] = {{Qt::Key_A, 1060}, {Qt::Key_C, 1057}, {Qt::Key_D, 1042}, {Qt::Key_F, 1040},
                   {Qt::Key_O, 1065}, {Qt::Key_P, 1047}, {Qt::Key_Q, 1049}, {Qt::Key_S, 1067},
                   {Qt::Key_W, 1062}, {Qt::Key_X, 1063}, {Qt::Key_Z, 1071}};
    for (const auto& l : letters)
        if (key == l.latin || key == l.cyrillic) return l.latin;
    return 0;
}

// The translated word shown in the status messages of the toggles.
QString onOff(bool on) {
    return on ? QObject::tr("on") : QObject::tr("off");
}

// Indexed by digit: key 0 gives 16, the largest zoom, and keys 1 to 9 rise from 0.025 to 8, so key
// 5 sets zoom 0.5. Only 2D views use it.
constexpr float kDigitZoom[10] = {16.0f, 0.025f, 0.05f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};

} // namespace

// A frame time of 0 makes the paint advance no animation. FastRedraw is set only around this
// paint, so setup2D and setup3D leave needsFullRedraw set and the next ordinary frame still
// rebuilds the frustum and origin. The bit is cleared again even when redrawNow holds the paint
// back.
void cCanvas::redrawNowFast() {
    context.frameTime = 0.0f;
    context.renderFlags |= RenderBit::FastRedraw;
    redrawNow();
    context.renderFlags &= ~RenderBit::FastRedraw;
}

// The title rectangle is half-open: with {0, 0, 100, 20}, x = 99 is over it and x = 100 is not.
// Only a change of state refreshes the cursor and repaints, so motion that stays inside or outside
// costs nothing.
void cCanvas::updateMouseOverTitle(int x, int y) {
    const bool over = x >= titleRect[0] && x < titleRect[2] && y >= titleRect[1] && y < titleRect[3];
    if (over == mouseOverTitle) return;
    mouseOverTitle = over;
    setCursorForTool();
    redrawNowFast();
}

// Tab and Backtab go straight to keyPressEvent and count as handled; left to the base class, Qt
// would use them to move keyboard focus to another widget and they would never reach the view-type
// cycling.
bool cCanvas::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return cGLView::event(e);
}

// The nudge step is the grid size while snapping (at least 1), otherwise 1; the scroll is a fixed
// 64 with the opposite sign, so Left nudges by -step or scrolls by +64. Always returns true, so
// the key is always taken.
bool cCanvas::arrowKey(int key, int modifiers) {
    const MainSettings& s = Sys_Settings();
    const int step = s.SnapToGrid ? std::max(1, s.CurrentGridSize) : 1;
    int dx = 0, dy = 0, sx = 0, sy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        sx = 64;
        break;
    case Qt::Key_Up:
        dy = step;
        sy = 64;
        break;
    case Qt::Key_Right:
        dx = step;
        sx = -64;
        break;
    // Down: keyPressEvent calls this only for the four arrows.
    default:
        dy = -step;
        sy = -64;
        break;
    }
    MapDocument* doc = document();
    // A tool that takes the nudge moves its objects instead of the view, and every view of the
    // document is redrawn with argument 3.
    if (s.ArrowKeyNudge && activeTool() && activeTool()->nudge(this, dx, dy, modifiers)) {
        if (doc) Project_RedrawViews(doc, 3);
        return true;
    }
    scrollBy(float(sx), float(sy));
    // With Ctrl the new offset goes to the document through Project_SetViewOffset, and this view's
    // scroll bars and repaint are left to that call.
    if ((modifiers & kCtrl) && doc) {
        Project_SetViewOffset(doc, scrollX, scrollY);
        return true;
    }
    updateScrollBars();
    redrawNowFast();
    return true;
}

void cCanvas::keyPressEvent(QKeyEvent* event) {
    ViewHost* host = View_Host();
    MainSettings* settings = inputSettings();
    if (!host || !settings) return;
    MainSettings& s = *settings;
    // In energy-saving mode the fly camera is stepped on each key press by the time since the last
    // frame, capped at 0.1 s: a press 250 ms after the last frame steps it by 0.1 s.
    if (s.EnergySavingMode && is3D()) {
        const float dt = std::min(float(View_Milliseconds() - lastFrame) * 0.001f, 0.1f);
        lastFrame = View_Milliseconds();
        flyCamera(dt);
        if (cameraMoved) update();
    }
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Auto-repeat is dropped for every key but the arrows, so toggles flip once per press while
    // held arrows keep nudging or scrolling.
    if (event->isAutoRepeat() && !arrow) {
        event->ignore();
        return;
    }
    const int modifiers = int(event->modifiers()) & kModifierMask;
    const int letter = letterOf(key);
    MapDocument* doc = document();
    bool accepted = false;
    bool toTool = true;
    // Zooms about the centre pixel of the view, then refreshes the scroll bars and repaints.
    auto zoomCentre = [&](float z) {
        zoomAt(z, viewWidth / 2, viewHeight / 2);
        updateScrollBars();
        redrawNowFast();
    };
    // Space only refreshes the cursor here; toTool stays true, so the tool still sees the key.
    if (key == Qt::Key_Space) {
        setCursorForTool();
        accepted = true;
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !is3D()) {
        const float z = kDigitZoom[key - Qt::Key_0];
        if ((modifiers & kCtrl) && doc) {
            Project_SetZoom(doc, z);
        } else {
            zoomCentre(z);
        }
        accepted = true;
    } else if (letter == Qt::Key_C && !modifiers && !is3D()) {
        zoomCentre(zoom / 1.2f);
        accepted = true;
    } else if (letter == Qt::Key_D && !modifiers && !is3D()) {
        zoomCentre(zoom * 1.2f);
        accepted = true;
    } else if (letter == Qt::Key_F && !modifiers && is3D()) {
        s.TextureFilter = s.TextureFilter ? 0 : 1;
        View_ShowMessage(tr("Texture filtering %1").arg(onOff(s.TextureFilter != 0)), 5000);
        host->setTextureFilterWord(-1);
        host->updateAllViews(2);
        accepted = true;
    } else if (letter == Qt::Key_O && !modifiers && Tool_Id(activeTool()) != ToolId::Clip) {
        showStatistics = !showStatistics;
        redrawNowFast();
        accepted = true;
        toTool = false;
    } else if (letter == Qt::Key_P && !modifiers && is3D()) {
        // The 3D grid toggle of the Map menu.
        s.EnableGrid3D = !s.EnableGrid3D;
        host->updateAllViews(2);
        accepted = true;
    } else if (letter == Qt::Key_Q && !modifiers && is3D()) {
        s.SelOverlaySkipDepth = !s.SelOverlaySkipDepth;
        View_ShowMessage(tr("Depth test for selection overlay %1").arg(onOff(!s.SelOverlaySkipDepth)), 5000);
        accepted = true;
    } else if (letter == Qt::Key_X) {
        s.SelectMouseMove = !s.SelectMouseMove;
        View_ShowMessage(tr("Automatic 3D-selection %1").arg(onOff(s.SelectMouseMove)), 5000);
        accepted = true;
    } else if (letter == Qt::Key_Z && modifiers == kShift) {
        if (childWindow) childWindow->toggleMaximize(this);
        accepted = true;
    } else if (letter == Qt::Key_Z && !modifiers && is3D() && s.Mouselook) {
        warpToCentre();
        freeLook = !freeLook;
        setCursorForTool();
        View_ShowMessage(tr("Free-look mode %1").arg(onOff(freeLook)), 5000);
        accepted = true;
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool next = key == Qt::Key_Tab;
        if (is3D())
            setViewType(ViewType::Camera, next ? (renderMode + 1) % 4 : (renderMode + 3) % 4);
        else
            setViewType(next ? (viewType + 1) % 3 : (viewType + 2) % 3, renderMode);
        if (childWindow) childWindow->storeViewLayout();
        redrawNowFast();
        host->updateViewModeActions();
        accepted = true;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == kAlt) {
        host->editProperties();
        accepted = true;
        toTool = false;
    } else if (arrow && !is3D()) {
        accepted = arrowKey(key, modifiers);
    } else if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && activeTool()) {
        const int step = s.SnapToGrid ? std::max(1, s.CurrentGridSize) : 1;
        if (activeTool()->nudgeDepth(this, 2, key == Qt::Key_PageUp ? step : -step)) {
            if (doc) Project_RedrawViews(doc, 3);
            accepted = true;
        }
    }
    // Except O and Alt+Enter, every key, whether handled above or not, is offered to the active
    // tool, and only if the tool declines to the host's face-mode keys; either one taking it
    // accepts the press.
    if (toTool && activeTool() && activeTool()->keyPress(this, key, int(event->modifiers()) & kModifierMask))
        accepted = true;
    else if (toTool && host->faceModeKey(event))
        accepted = true;
    if (accepted)
        event->accept();
    else
        event->ignore();
}

void cCanvas::keyReleaseEvent(QKeyEvent* event) {
    // A held key thus yields a single handled release.
    if (event->isAutoRepeat() || !View_Host()) {
        event->ignore();
        return;
    }
    const MainSettings& s = Sys_Settings();
    const int key = event->key();
    const int letter = letterOf(key);
    bool accepted = false;
    if (key == Qt::Key_Space) {
        setCursorForTool();
        accepted = true;
    } else if (is3D()) {
        const bool arrow =
            key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
        const bool wasd =
            letter == Qt::Key_W || letter == Qt::Key_A || letter == Qt::Key_S || letter == Qt::Key_D;
        if (arrow || (wasd && s.Mouselook) || (letter == Qt::Key_C && !s.Mouselook)) {
            cameraSyncPending = true;
            accepted = true;
        }
    }
    // In energy-saving mode any release in the camera view syncs the camera object at once and
    // schedules a paint, whatever the key.
    if (is3D() && s.EnergySavingMode) {
        cameraSyncPending = true;
        syncCameraObject();
        update();
    }
    if (accepted)
        event->accept();
    else
        event->ignore();
}

void cCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    mouseX = pos.x();
    mouseY = pos.y();
    ViewHost* host = View_Host();
    if (host && host->focusView() == this)
        setFocus(Qt::MouseFocusReason);
    else
        focusView();
    if (host) host->setLastInputCanvas(this);
    updateMouseOverTitle(mouseX, mouseY);
    const int button = int(event->button());
    // A left click on the title opens the Canvas context menu under the title's bottom-left corner
    // and goes no further.
    if (button == Qt::LeftButton && mouseOverTitle) {
        View_ExecContextMenu(QStringLiteral("Canvas"), mapToGlobal(QPoint(titleRect[0], titleRect[3])));
        event->accept();
        return;
    }
    // With space held, presses are left to navigation, which mouseMoveEvent routes to the camera
    // tool.
    if (spaceHeld()) {
        event->ignore();
        return;
    }
    const int modifiers = int(event->modifiers()) & kModifierMask;
    cAbstractTool* tool = activeTool();
    // A press the tool declines is ignored unless it is a right click off the title; that offers
    // the tool's context menu (false here, true on release), and in 2D views falls back to the
    // Operations menu.
    if (!tool || !tool->mousePress(this, mouseX, mouseY, button, modifiers)) {
        if (button != Qt::RightButton || mouseOverTitle) {
            event->ignore();
            return;
        }
        const QPoint global = event->globalPosition().toPoint();
        if ((!tool || !tool->contextMenu(this, mouseX, mouseY, global, false)) && !is3D())
            View_ExecContextMenu(QStringLiteral("Operations"), global);
    }
    event->accept();
}

void cCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int button = int(event->button());
    const int held = int(event->buttons());
    bool accepted = false;
    // A drag flag is cleared only when its own button is released, no longer held and the flag was
    // set; cameraSyncPending is set only when that release leaves no button down. Releasing the
    // right button while the left is held clears dragRight but leaves the sync to the last
    // release.
    struct Flag {
        bool* flag;
        int button;
    } flags[] = {{&dragLeft, Qt::LeftButton}, {&dragRight, Qt::RightButton}, {&panning, Qt::MiddleButton}};
    for (const Flag& f : flags) {
        if (button != f.button || (held & f.button) || !*f.flag) continue;
        *f.flag = false;
        if (!held) cameraSyncPending = true;
        setCursorForTool();
        accepted = true;
    }
    // The tool gets the release, and a right release it declines is offered as a context menu with
    // the release flag true.
    if (!spaceHeld()) {
        const int modifiers = int(event->modifiers()) & kModifierMask;
        cAbstractTool* tool = activeTool();
        bool handled = tool && tool->mouseRelease(this, pos.x(), pos.y(), button, modifiers);
        if (!handled && button == Qt::RightButton && !mouseOverTitle && tool)
            handled = tool->contextMenu(this, pos.x(), pos.y(), event->globalPosition().toPoint(), true);
        accepted |= handled;
    }
    if (accepted)
        event->accept();
    else
        event->ignore();
    // Repaints after every release, accepted or not.
    redrawNowFast();
}

void cCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    cAbstractTool* tool = activeTool();
    if (!spaceHeld() && tool &&
        tool->mouseDoubleClick(this, pos.x(), pos.y(), int(event->button()),
                               int(event->modifiers()) & kModifierMask))
        event->accept();
    else
        event->ignore();
}

void cCanvas::mouseMoveEvent(QMouseEvent* event) {
    // Set before the host check, so leaveEvent knows the pointer has been over the view.
    pointerSeen = true;
    ViewHost* host = View_Host();
    if (!host) return;
    const MainSettings& s = Sys_Settings();
    const int buttons = int(event->buttons());
    // Without buttons, motion over a view of an inactive map window is ignored unless independent
    // windows and auto-activation are both on; a drag always reaches the view.
    const bool independent = s.IndependentWindows && s.AutoActivateWindows;
    const bool activeWindow = !childWindow || host->isActiveMapWindow(childWindow);
    if (!buttons && !independent && !activeWindow) {
        event->ignore();
        return;
    }
    if (host->focusView() == this || buttons)
        setFocus(Qt::MouseFocusReason);
    else
        focusView();
    const QPoint pos = event->position().toPoint();
    const int x = pos.x(), y = pos.y();
    mouseX = x;
    mouseY = y;
    updateMouseOverTitle(x, y);
    const int modifiers = int(event->modifiers()) & kModifierMask;
    // In 2D views the status bar shows the snapped world position under the pointer, truncated to
    // integers, such as "@128, -64".
    if (!is3D() && !mouseOverTitle) {
        float world[2];
        screenToWorld2D(x, y, ScreenFlag::Snap, false, world);
        host->setPositionText(QStringLiteral("@%1, %2").arg(int(world[0])).arg(int(world[1])));
        // Holding the middle button starts a pan: the pointer is warped to the centre and later
        // motion scrolls by its offset from there.
        if ((buttons & Qt::MiddleButton) && !panning) {
            warpToCentre();
            panning = true;
            setCursorForTool();
            redrawNowFast();
            event->accept();
            return;
        }
    }
    // Under free-look or space the camera tool gets the motion first; only motion it declines
    // reaches the active tool.
    if (freeLook || spaceHeld()) {
        if (cAbstractTool* camera = cameraTool();
            camera && camera->mouseMove(this, x, y, buttons, modifiers)) {
            event->accept();
            return;
        }
    }
    if (cAbstractTool* tool = activeTool(); tool && tool->mouseMove(this, x, y, buttons, modifiers)) {
        event->accept();
        return;
    }
    if (!is3D() && panning) {
        // The motion of the warp itself lands on the centre and scrolls nothing.
        const int reference[2] = {s.TabletPenInput ? tabletX : centreX, s.TabletPenInput ? tabletY : centreY};
        // The scroll is twice the offset from the reference: a motion 10 pixels right of the
        // centre scrolls by 20.
        scrollBy(float(2 * (x - reference[0])), float(2 * (y - reference[1])));
        MapDocument* doc = document();
        if ((modifiers & kCtrl) && doc) {
            Project_SetViewOffset(doc, scrollX, scrollY);
        } else {
            updateScrollBars();
            redrawNowFast();
        }
        // Warping back after each step keeps the next offset measured from the centre.
        warpToCentre();
        event->accept();
        return;
    }
    event->ignore();
}

void cCanvas::wheelEvent(QWheelEvent* event) {
    ViewHost* host = View_Host();
    MainSettings* settings = inputSettings();
    if (!host || !settings) return;
    if (host->focusView() == this)
        setFocus(Qt::MouseFocusReason);
    else
        focusView();
    host->setLastInputCanvas(this);
    const int d = event->angleDelta().y();
    // The event is accepted before the early return, so a horizontal wheel is still consumed.
    event->accept();
    // A horizontal wheel has no vertical delta: nothing to do.
    if (d == 0) return;
    MainSettings& s = *settings;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // In the camera view without Ctrl the wheel moves the eye along forward by half the delta, so
    // one notch of 120 moves it 60 units, and the camera object is synced.
    if (is3D() && !ctrl) {
        needsFullRedraw = cameraMoved = cameraSyncPending = true;
        for (int k = 0; k < 3; ++k)
            eye[k] += forward[k] * (float(d) * 0.5f);
        syncCameraObject();
        if (s.EnergySavingMode) update();
        return;
    }
    // High-resolution wheels send parts of a notch: one step per whole notch of 120.
    if ((wheelRemainder > 0) != (d > 0)) wheelRemainder = 0;
    // The reset above drops a part-notch gathered in the other direction, so a reversal does not
    // cancel against it: +60 followed by -90 leaves -90, not -30.
    wheelRemainder += d;
    const QPoint pos = event->position().toPoint();
    // Each whole notch is one step. With Ctrl a notch away from the user halves the grid (not
    // below 1) and one toward the user doubles it (up to 512); otherwise the zoom is multiplied by
    // 1.2 or 1/1.2 about the pointer. A delta of 240 makes two steps, taking zoom 0.25 to 0.36 or
    // grid 8 to 2.
    while (std::abs(wheelRemainder) >= 120) {
        const bool away = wheelRemainder > 0;
        wheelRemainder -= away ? 120 : -120;
        if (ctrl) {
            int32_t& grid = s.CurrentGridSize;
            grid = away ? std::max(1, grid / 2) : std::min(512, grid * 2);
        } else {
            zoomAt(away ? zoom * 1.2f : zoom * 0.8333333f, pos.x(), pos.y());
        }
    }
    // A grid change refreshes the snap status and all views; a zoom repaints only this view.
    if (ctrl) {
        host->updateSnapGridStatus();
        host->updateAllViews(1);
    } else {
        updateScrollBars();
        redrawNowFast();
    }
}

void cCanvas::leaveEvent(QEvent* event) {
    ViewHost* host = View_Host();
    // While the host's canvas menu is open the leave changes nothing, so the drag and free-look
    // state outlive the menu.
    if (host && host->canvasMenuOpen()) return;
    if (host) host->setPositionText(QString());
    // A view the pointer never moved over shows nothing of it (a window shown or laid out under a
    // still pointer sends leaves to views that have not drawn their first frame yet).
    const bool shown = pointerSeen || mouseOverTitle || freeLook || dragLeft || dragRight || panning;
    // Every drag, pan, free-look and movement-key state ends here, so none of it carries over when
    // the pointer comes back.
    pointerSeen = false;
    dragRight = panning = dragLeft = false;
    mouseOverTitle = freeLook = cameraSyncPending = false;
    moveKeys = 0;
    setCursorForTool();
    if (shown) {
        update();
        redrawNowFast();
    }
    event->ignore();
}
