/*
 * Lets the user draw, move and resize a selection box in the 2D views, and shows it in every view.
 * A press only records the screen point. The first move with the left button held maps that point
 * into dragStart and starts the drag. Later moves then either translate the box (pointer inside
 * it), resize it through a hovered handle, or draw a new box. Without the button, moves only
 * update hoverHandle, inside and the cursor. Release ends the drag, resets snapPending and reports
 * the change. Keys nudge or clear a valid box.
 */
#include "tools/BoxTool.h"

#include <QOpenGLFunctions>
#include <algorithm>

#include "core/SysHost.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "core/MainSettings.h"
#include "document/SelectionBox.h"
#include "tools/SelectionTool.h"
#include "tools/ToolSupport.h"
#include "views/Canvas.h"
#include "render/ColorScheme.h"

// The box in the document's selectionBoxes at boxSlot. It is null without a view, a document or a
// world, and every caller that uses it checks for that.
SelectionBox* cBoxTool::boxOf(cCanvas* view) const {
    MapDocument* doc = view ? view->document() : nullptr;
    return doc && doc->world ? &doc->selectionBoxes[boxSlot] : nullptr;
}

// Nothing moves here: the drag starts in mouseMove, from this recorded point.
bool cBoxTool::mousePress(cCanvas* view, int x, int y, int button, int) {
    if (button != Qt::LeftButton) return false;
    pressX = x;
    pressY = y;
    return true;
}

bool cBoxTool::mouseMove(cCanvas* view, int x, int y, int buttons, int modifiers) {
    SelectionBox* box = boxOf(view);
    if (view->is3D() || !box) return false;
    const MainSettings& s = Sys_Settings();
    const int i = view->hAxis, j = view->vAxis;
    const int flags = ((modifiers & Qt::AltModifier) ? 0 : ScreenFlag::Snap) | ScreenFlag::DepthFromOtherView;
    // dragStart is mapped from the press point, not the current one, so the first drag step covers
    // the whole way from the press.
    if (!view->dragLeft && (buttons & Qt::LeftButton)) {
        view->dragLeft = true;
        Tool_MapPoint(view, pressX, pressY, flags, box, dragStart);
        // rawStart keeps the unsnapped press point but takes the snapped depth, so the pending
        // snap offset is measured in the view's two axes only.
        if (s.SnapOnMove && s.SnapToGrid && snapPending) {
            Tool_MapPoint(view, pressX, pressY, 0, nullptr, rawStart);
            rawStart[view->dAxis] = dragStart[view->dAxis];
        }
        view->setCursorForTool();
        // A move event that has not left the press pixel only starts the drag.
        if (x == pressX && y == pressY) return true;
    }
    if (view->dragLeft && (buttons & Qt::LeftButton)) {
        float p[3];
        Tool_MapPoint(view, x, y, flags, box, p);
        Tool_MapPoint(view, x, y, 0, box, lastDragPoint);
        // Status stays -1 when nothing changed, as when pressing outside a standing box, and then
        // no status is reported.
        int status = -1;
        if (inside) {
            dragging = true;
            if (s.SnapOnMove && s.SnapToGrid && snapPending) {
                float reference[3], pending[3];
                Select_BoxNearestCorner(box, reference, i, j, dragStart);
                for (int k = 0; k < 3; ++k)
                    pending[k] = lastDragPoint[k] - rawStart[k];
                // snapPending goes in by pointer, so the call can change it for the next moves.
                Select_BoxSnapMove(box, pending, i, j, reference, false, &snapPending);
            }
            // Only the view's two axes move, and dragStart follows p so each step adds just the
            // new offset. For example, dragStart 64 and p 80 on an axis shift the box by 16, and
            // dragStart becomes 80.
            for (int axis : {i, j}) {
                const float d = p[axis] - dragStart[axis];
                dragStart[axis] += d;
                box->mins[axis] += d;
                box->maxs[axis] += d;
            }
            status = BoxStatus::None;
        } else if (hoverHandle) {
            dragging = true;
            float delta[3];
            for (int k = 0; k < 3; ++k)
                delta[k] = p[k] - dragStart[k];
            Select_BoxDragHandle(box, delta, i, j, hoverHandle, modifiers & Qt::AltModifier, dragStart);
            status = BoxStatus::Size;
        } else if (!dragging && box->valid) {
            // Outside a standing box: it must be removed before a new one is drawn.
        } else {
            dragging = true;
            // With no valid box, or while a new box is already being drawn, the box is built from
            // p.
            newBox(view, box, p);
        }
        if (status >= 0) Tool_BoxStatus(view, box, status);
        Tool_Redraw(view, 3);
        return true;
    }
    // Hover.
    float p[3];
    Tool_MapPoint(view, x, y, 0, box, p);
    const int handle = Tool_HitHandle(view, box, p);
    const bool changed = handle != hoverHandle;
    // A new handle clears inside, because a handle's cursor takes precedence over the inside
    // cursor.
    if (changed) {
        hoverHandle = handle;
        inside = false;
        view->setCursorForTool();
        // Off a handle in one move, the point may already lie in the box.
        if (handle) return true;
    }
    // When the handle is unchanged and still hovered, the event is not taken.
    if (handle) return false;
    const bool now = box->valid && Select_BoxContainsPoint(box, p);
    // If the inside state has not changed, the event counts as handled only when the handle
    // changed.
    if (now == inside) return changed;
    inside = now;
    view->setCursorForTool();
    return true;
}

bool cBoxTool::mouseRelease(cCanvas* view, int, int, int button, int) {
    SelectionBox* box = boxOf(view);
    if (view->is3D() || !box || button != Qt::LeftButton || !dragging) return false;
    // snapPending goes back to 3 after every drag, ready for the next one.
    snapPending = 3;
    dragging = false;
    boxChanged(view, box);
    view->setCursorForTool();
    Tool_Redraw(view, 3);
    Tool_BoxStatus(view, box, 0);
    return true;
}

void cBoxTool::clearBox(cCanvas* view, SelectionBox* box) {
    // State is cleared first, so the cursor and the status set below see no drag and no box.
    dragging = inside = false;
    Select_ClearBox(box);
    boxChanged(view, box);
    Tool_Redraw(view, 3);
    view->setCursorForTool();
    Tool_BoxStatus(view, box, 0);
}

bool cBoxTool::keyPress(cCanvas* view, int key, int) {
    SelectionBox* box = boxOf(view);
    if (!box || key != Qt::Key_Escape || !box->valid) return false;
    clearBox(view, box);
    return true;
}

// boxOf is not checked here, so callers must check the box first. In 3D, di and dj are dropped and
// only dz moves index 2.
void cBoxTool::moveBy(cCanvas* view, int di, int dj, int dz) {
    SelectionBox* box = boxOf(view);
    float d[3] = {0, 0, 0};
    if (!view->is3D()) {
        d[view->hAxis] += float(di);
        d[view->vAxis] += float(dj);
    }
    d[2] += float(dz);
    for (int k = 0; k < 3; ++k) {
        box->mins[k] += d[k];
        box->maxs[k] += d[k];
    }
    nudged(view, box);
    boxChanged(view, box);
}

bool cBoxTool::nudge(cCanvas* view, int dx, int dy, int modifiers) {
    SelectionBox* box = boxOf(view);
    if (view->is3D() || !box || !box->valid) return false;
    // With Shift, the vertical step moves index 2 instead of the view's axes.
    if (modifiers & Qt::ShiftModifier)
        moveBy(view, 0, 0, dy);
    else
        moveBy(view, dx, dy, 0);
    return true;
}

bool cBoxTool::nudgeDepth(cCanvas* view, int, int amount) {
    SelectionBox* box = boxOf(view);
    if (!box || !box->valid) return false;
    moveBy(view, 0, 0, amount);
    return true;
}

void cBoxTool::autoScroll(cCanvas* view, float seconds) {
    // Views are redrawn only when the scroll moved and a document exists.
    if (Tool_ScrollDrag(view, lastDragPoint, seconds) && view->document())
        Project_RedrawViews(view->document(), 1);
}

bool cBoxTool::setCursor(cCanvas* view) {
    if (view->is3D()) return false;
    // Cursor order: a hovered handle first, then a crosshair while dragging or inside (if the
    // setting is on), else the tool's own cursor.
    if (hoverHandle) {
        view->setCursor(Tool_HandleCursor(hoverHandle, false));
        return true;
    }
    if ((dragging && view->dragLeft) || inside) {
        if (Sys_Settings().CrosshairCursor) {
            view->setCursor(Tool_Cursor(ToolCursor::Cross));
            return true;
        }
    }
    return ownCursor(view);
}

void cBoxTool::draw(cCanvas* view, RenderContext*, RenderCounters*) {
    SelectionBox* box = boxOf(view);
    if (!box || !box->valid) return;
    if (view->is3D()) {
        Tool_SetColour(outlineColour());
        view->drawBoxLines(box->mins, box->maxs);
        return;
    }
    Tool_SetColour(dragging ? COLOR_ACTIVE_SELECTION : outlineColour());
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    view->drawBoxLines(box->mins, box->maxs);
    glDisable(GL_LINE_STIPPLE);
    // While moving the box, the corner used as the snap reference is marked.
    if (dragging && inside) {
        float reference[3];
        Select_BoxNearestCorner(box, reference, view->hAxis, view->vAxis, dragStart);
        Tool_SetColour(COLOR_ACTIVE_SELECTION);
        view->drawSquareMarker(reference, 16.0f);
    }
    if (boxSlot == 1 && Sys_Settings().DrawSizingInfo)
        Tool_DrawSizingGuides(view, box, dragging ? COLOR_ACTIVE_SELECTION : COLOR_BRUSH_CREATION);
    // Handles are hidden during any drag, including a handle drag.
    if (!dragging) Tool_DrawBoxHandles(view, box, 1, 8, hoverHandle, bulletColour(), false);
}
