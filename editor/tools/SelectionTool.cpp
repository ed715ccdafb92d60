/*
 * Turns mouse and key input in 2D and 3D views into picking, rubber-band box selection,
 * radius-ring editing and transformation of the selected entities and brushes. refresh rebuilds
 * the selection box as the union of the selected bounds and records centre and size as the
 * baseline. Drags then change the box, and updateMatrix rebuilds `matrix` about that baseline. On
 * release, applyTransformation hands the matrix to Map_TransformSelection inside one undo level,
 * cloning the selection first when Shift is held after a move. hoverAt sets hoverHandle, inside
 * and radiusHover, and these decide what the next press and move do. justPicked makes the rest of
 * a picking click inert, so refresh must follow any selection change before a drag builds a
 * matrix.
 */
#include "tools/SelectionTool.h"

#include <QKeyEvent>
#include <QOpenGLFunctions>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "core/SysHost.h"
#include "document/MapDocument.h"
#include "document/MapSelection.h"
#include "document/MapTransform.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "document/UniqueName.h"
#include "core/MainSettings.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "document/SelectionBox.h"
#include "tools/SelectionMatrix.h"
#include "tools/ToolSupport.h"
#include "views/Canvas.h"
#include "render/ColorScheme.h"

namespace {

// Masks tested against the int modifier bits each handler receives.
constexpr int kShift = Qt::ShiftModifier;
constexpr int kCtrl = Qt::ControlModifier;
constexpr int kAlt = Qt::AltModifier;

// Walks both selection lists and returns entities plus brushes, also reporting the brush count
// through `brushes` when it is given.
int selectedCount(const MapWorld* world, int* brushes = nullptr) {
    int n = 0, b = 0;
    for (const EntityRecord* e = world->selectedEntities; e; e = e->selNext)
        ++n;
    for (const BrushRecord* r = world->selectedBrushes; r; r = r->selNext)
        ++b;
    if (brushes) *brushes = b;
    return n + b;
}

// The one selected entity with a radius ring and nothing else selected; null otherwise.
EntityRecord* radiusEntity(const MapWorld* world) {
    EntityRecord* e = world->selectedEntities;
    // Null as soon as a second entity, any brush or a missing handle is found.
    if (!e || e->selNext || world->selectedBrushes || !e->handle) return nullptr;
    return e->handle->hasRadiusHandle() ? e : nullptr;
}

// Distance from the entity's origin in the view's two axes.
float planarDistance(const cCanvas* view, const EntityRecord* e, const float p[3]) {
    const float di = p[view->hAxis] - e->origin[view->hAxis];
    const float dj = p[view->vAxis] - e->origin[view->vAxis];
    return std::sqrt(di * di + dj * dj);
}

// Box sides each handle drags: bit n the min side of axis n, bit n + 3 the max side.
int handleSides(int handle, int i, int j) {
    // kBoxHandleSide gives the handle's sign along the view's horizontal and vertical axes.
    // Example: with i = 0 and j = 1, a handle at negative horizontal and positive vertical sides
    // gives 1 << 0 | 1 << 4 = 17.
    int mask = 0;
    if (kBoxHandleSide[handle][0] < 0) mask |= 1 << i;
    if (kBoxHandleSide[handle][0] > 0) mask |= 1 << (i + 3);
    if (kBoxHandleSide[handle][1] < 0) mask |= 1 << j;
    if (kBoxHandleSide[handle][1] > 0) mask |= 1 << (j + 3);
    return mask;
}

} // namespace

// FLT_MAX in radiusGrab means no grab offset has been measured for the current press.
cSelectionTool::cSelectionTool() : radiusGrab(FLT_MAX) {
    SelectionMatrix_Identity(matrix);
}

// Always the document's first selection box; null when there is no view, document or world.
SelectionBox* cSelectionTool::boxOf(cCanvas* view) const {
    MapDocument* doc = view ? view->document() : nullptr;
    return doc && doc->world ? &doc->selectionBoxes[0] : nullptr;
}

void cSelectionTool::pickAt(cCanvas* view, int x, int y, bool replace, bool toggle) {
    MapDocument* doc = view->document();
    if (!doc || !doc->world) return;
    MapWorld* world = doc->world;
    // Id of the object under the pixel, 0 when there is none.
    const int id = view->renderForPick(x, y, 0);
    // With replace, a click on empty space (id 0) leaves nothing selected.
    if (replace) Map_SelectNone(world);
    Map_UpdateSelectionMode(world);
    if (id) Map_SelectById(world, id, toggle);
    Map_UpdateSelectionSummary(world);
    refresh(view);
    Tool_UpdateActions(0x115);
    // Marks the click as a pick, so mouseMove swallows the following motion and mouseRelease only
    // clears the mark.
    if (selectedCount(world) > 0 && (replace || id)) justPicked = true;
}

bool cSelectionTool::mousePress(cCanvas* view, int x, int y, int button, int modifiers) {
    if (button != Qt::LeftButton) return false;
    SelectionBox* box = boxOf(view);
    if (!box) return false;
    lastModifiers = modifiers;
    radiusGrab = FLT_MAX;
    pressX = x;
    pressY = y;
    const bool ctrl = modifiers & kCtrl;
    // A plain press over the box, a handle or the ring does not pick: it returns false and leaves
    // the drag to mouseMove. Ctrl always picks, toggling the object.
    if (!ctrl && (inside || hoverHandle || radiusHover)) return false;
    pickAt(view, x, y, !ctrl, ctrl);
    // pickAt has just rebuilt the box through refresh, so inside is tested against the new box.
    Tool_MapPoint(view, x, y, ScreenFlag::Snap, box, dragStart);
    const bool was = inside;
    inside = box->valid && Select_BoxContainsPoint(box, dragStart);
    if (inside != was) view->setCursorForTool();
    Tool_Redraw(view, 3);
    return true;
}

// Sets or clears Dragged on every selected brush.
void cSelectionTool::markDragged(MapWorld* world, bool on) {
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        if (on)
            b->flags |= BrushFlags::Dragged;
        else
            b->flags &= ~BrushFlags::Dragged;
    }
}

// Snap reference for moves. When the selection is entities only and count is 1, it is the box
// centre minus originOffset, which is the entity's origin for an origin-moved entity. Otherwise it
// is the box corner nearest dragStart in the view's axes.
void cSelectionTool::snapReference(cCanvas* view, const SelectionBox* box, float out[3]) const {
    MapWorld* world = view->document()->world;
    if (count == 1 && !world->selectedBrushes && world->selectedEntities) {
        for (int k = 0; k < 3; ++k)
            out[k] = (box->mins[k] + box->maxs[k]) * 0.5f - originOffset[k];
        return;
    }
    Select_BoxNearestCorner(box, out, view->hAxis, view->vAxis, dragStart);
}

void cSelectionTool::moveDrag(cCanvas* view, SelectionBox* box, const float p[3]) {
    MapWorld* world = view->document()->world;
    const MainSettings& s = Sys_Settings();
    const int i = view->hAxis, j = view->vAxis;
    markDragged(world, true);
    preview = true;
    moved = true;
    // Snaps only while snapPending is non-zero. Select_BoxSnapMove gets it by pointer, together
    // with the unsnapped offset from rawStart to lastDragPoint.
    if (s.SnapOnMove && s.SnapToGrid && snapPending) {
        float reference[3], pending[3];
        snapReference(view, box, reference);
        for (int k = 0; k < 3; ++k)
            pending[k] = lastDragPoint[k] - rawStart[k];
        Select_BoxSnapMove(box, pending, i, j, reference, false, &snapPending);
    }
    // Only the view's two axes move. dragStart follows p, so each move adds only the step since
    // the previous one.
    for (int axis : {i, j}) {
        const float d = p[axis] - dragStart[axis];
        dragStart[axis] += d;
        box->mins[axis] += d;
        box->maxs[axis] += d;
    }
    // Only the translation column is written. Example: a centre of 0 and a box now at 32..96 give
    // a translation of 64 on that axis.
    rotating = shearing = 0;
    for (int k = 0; k < 3; ++k) {
        newCentre[k] = (box->mins[k] + box->maxs[k]) * 0.5f;
        matrix[k * 4 + 3] = newCentre[k] - centre[k];
    }
}

void cSelectionTool::handleDrag(cCanvas* view, SelectionBox* box, const float p[3], int modifiers) {
    MapWorld* world = view->document()->world;
    const MainSettings& s = Sys_Settings();
    const int i = view->hAxis, j = view->vAxis, k = view->dAxis;
    const bool alt = modifiers & kAlt;
    markDragged(world, true);
    preview = true;
    float delta[3];
    for (int n = 0; n < 3; ++n)
        delta[n] = p[n] - dragStart[n];
    switch (mode) {
    case SelectMode::Rotate: {
        // The rotation turns about the view's depth axis.
        dragAxis = k;
        otherAxis = i;
        // Snaps to fixed degrees when exactly one of Shift and the default setting is on.
        const bool snap = bool(modifiers & kShift) != s.DefaultFixedDegreeRotation;
        // The angle lands in box->angle, which updateMatrix reads.
        Select_BoxRotationAngle(box, p, dragOrigin, i, j, snap);
        updateMatrix(view, MatrixKind::Rotate);
        break;
    }
    case SelectMode::Shear: {
        // Handles 5 and 6 shear along j, and 7 and 8 along i. Handles 5 and 8 also slide the box
        // along the drag axis and record the shear with its sign reversed.
        const bool alongJ = hoverHandle == 5 || hoverHandle == 6;
        dragAxis = alongJ ? j : i;
        otherAxis = alongJ ? i : j;
        const bool shifts = hoverHandle == 5 || hoverHandle == 8;
        const int a = dragAxis;
        if (shifts) {
            box->mins[a] += p[a] - dragStart[a];
            box->maxs[a] += p[a] - dragStart[a];
            dragStart[a] = p[a];
        }
        box->shear = shifts ? dragOrigin[a] - p[a] : p[a] - dragOrigin[a];
        updateMatrix(view, MatrixKind::Shear);
        break;
    }
    case SelectMode::Stretch: {
        // sideMask tells stretchKeepsThickness which sides move, and it reaches the transform as
        // keepBits.
        sideMask = handleSides(hoverHandle, i, j);
        // The box and dragStart from before the step let an axis be rolled back when the stretch
        // would squeeze a face below one grid step.
        const SelectionBox before = *box;
        float startBefore[3] = {dragStart[0], dragStart[1], dragStart[2]};
        Select_BoxDragHandle(box, delta, i, j, hoverHandle, alt, dragStart);
        updateMatrix(view, MatrixKind::Stretch);
        const bool keepI = stretchKeepsThickness(view, i);
        const bool keepJ = stretchKeepsThickness(view, j);
        // Each failing axis gets its old extent back, the box is rebuilt from the kept corners
        // with angle and shear carried across, and the matrix is rebuilt from the corrected box.
        if (!keepI || !keepJ) {
            for (int axis : {i, j}) {
                if (axis == i ? keepI : keepJ) continue;
                box->mins[axis] = before.mins[axis];
                box->maxs[axis] = before.maxs[axis];
                dragStart[axis] = startBefore[axis];
            }
            float a[3], b[3];
            for (int n = 0; n < 3; ++n) {
                a[n] = box->mins[n];
                b[n] = box->maxs[n];
            }
            const float angle = box->angle, shear = box->shear;
            Select_BoxFromPoints(box, a, b);
            box->angle = angle;
            box->shear = shear;
            updateMatrix(view, MatrixKind::Stretch);
        }
        break;
    }
    default:
        // Scale mode: the handle resizes the box, and the matrix scales by the new size over the
        // baseline size.
        Select_BoxDragHandle(box, delta, i, j, hoverHandle, alt, dragStart);
        updateMatrix(view, MatrixKind::Scale);
        break;
    }
}

bool cSelectionTool::mouseMove(cCanvas* view, int x, int y, int buttons, int modifiers) {
    MapDocument* doc = view->document();
    if (!doc || !doc->world) return false;
    MapWorld* world = doc->world;
    lastModifiers = modifiers;
    const MainSettings& s = Sys_Settings();
    // 3D views have no box hovering. A left drag with SelectMouseMove adds each object under the
    // cursor (no toggle), with no drag state kept.
    if (view->is3D()) {
        inside = false;
        hoverHandle = radiusHover = 0;
        if (buttons == Qt::LeftButton && !Tool_SpaceHeld() && s.SelectMouseMove) {
            const int id = view->renderForPick(x, y, 0);
            Map_UpdateSelectionMode(world);
            if (id) Map_SelectById(world, id, false);
            Map_UpdateSelectionSummary(world);
            refresh(view);
            Tool_UpdateActions(0x115);
            if (selectedCount(world) > 0 && id) justPicked = true;
            Tool_Redraw(view, 3);
            return true;
        }
        return false;
    }
    // Motion after a picking click is ignored until release.
    if (justPicked) return true;
    SelectionBox* box = boxOf(view);
    const bool alt = modifiers & kAlt;
    // Alt turns off grid snapping of the drag points.
    const int snapFlag = alt ? 0 : ScreenFlag::Snap;
    // The first move with the button held starts the drag from the press point, not the current
    // one. rawStart is the unsnapped press point at the snapped depth. dragOrigin stays fixed for
    // rotation and shear.
    if (!view->dragLeft && (buttons & Qt::LeftButton)) {
        view->dragLeft = true;
        Tool_MapPoint(view, pressX, pressY, snapFlag, box, dragStart);
        if (s.SnapOnMove && s.SnapToGrid && snapPending) {
            Tool_MapPoint(view, pressX, pressY, 0, nullptr, rawStart);
            rawStart[view->dAxis] = dragStart[view->dAxis];
        }
        std::copy(dragStart, dragStart + 3, dragOrigin);
        // No motion yet beyond the press.
        if (x == pressX && y == pressY) return true;
    }
    if (view->dragLeft && (buttons & Qt::LeftButton)) {
        // Cleared on every move; handleDrag sets them again for rotate, shear and stretch.
        dragAxis = otherAxis = -1;
        sideMask = 0;
        dragging = true;
        float p[3];
        // lastDragPoint is never snapped and serves snap-on-move and auto-scroll. p is snapped
        // unless Alt is held.
        Tool_MapPoint(view, x, y, 0, box, lastDragPoint);
        Tool_MapPoint(view, x, y, snapFlag, box, p);
        const int selected = selectedCount(world);
        EntityRecord* ring = radiusEntity(world);
        int status = -1;
        // Hovering the ring wins over the box even when the cursor is also inside it.
        if (!hoverHandle && (!inside || radiusHover) && ring && radiusHover) {
            radiusDrag = true;
            // The grab offset is measured once per press, so the ring keeps its distance from the
            // cursor. Example: radius 128 grabbed at distance 136 gives 8. The cursor at distance
            // 200 then gives floor(192) = 192. The result never falls below 4.
            if (radiusGrab == FLT_MAX) radiusGrab = planarDistance(view, ring, dragStart) - ring->radius;
            const float radius = std::max(4.0f, std::floor(planarDistance(view, ring, p) - radiusGrab));
            if (radius != ring->radius) {
                char text[32];
                std::snprintf(text, sizeof text, "%.0f", double(radius));
                // Written as whole-number text to the "radius" key and mirrored in ring->radius.
                ring->handle->setKeyValue("radius", text);
                ring->radius = radius;
                // The ring is kept in the file: a change that closing would lose unasked is a fault.
                Tool_MarkModified(doc);
            }
        } else if (!hoverHandle && !inside && (selected == 0 || (modifiers & kCtrl))) {
            // Empty space with nothing selected, or with Ctrl, spans a rubber band from dragStart
            // to p.
            rubberBand = true;
            Tool_SpanBox(view, box, dragStart, p);
        } else if (!hoverHandle && !inside) {
            // Nothing to drag here.
        } else if (hoverHandle) {
            handleDrag(view, box, p, modifiers);
            // Picks which box readout matches the drag mode.
            status = mode == SelectMode::Rotate  ? BoxStatus::Angle
                     : mode == SelectMode::Shear ? BoxStatus::Shear
                                                 : BoxStatus::Size;
        } else {
            moveDrag(view, box, p);
            status = BoxStatus::None;
        }
        // status stays -1 for rubber band, radius and empty drags, so those show no readout.
        if (status >= 0) Tool_BoxStatus(view, box, status);
        Tool_Redraw(view, 3);
        return true;
    }
    // Without a left drag, only the hover state is updated.
    return hoverAt(view, x, y);
}

// Returns true when the handle, ring or inside state changed. Each change also resets the cursor.
bool cSelectionTool::hoverAt(cCanvas* view, int x, int y) {
    SelectionBox* box = boxOf(view);
    MapWorld* world = view->document()->world;
    float p[3];
    Tool_MapPoint(view, x, y, 0, box, p);
    int handle = Tool_HitHandle(view, box, p);
    // Rotate offers only handles 1 to 4 and shear only 5 to 8, matching what draw shows; any other
    // handle counts as none.
    if (mode == SelectMode::Rotate && handle >= 5) handle = 0;
    if (mode == SelectMode::Shear && handle >= 1 && handle <= 4) handle = 0;
    bool changed = false;
    if (handle != hoverHandle) {
        hoverHandle = handle;
        inside = false;
        view->setCursorForTool();
        // On a handle, the ring and box tests are skipped.
        if (handle) return true;
        // Off a handle in one move: the point may already lie on the ring or in the box, and a
        // press there must find that out without waiting for another move.
        changed = true;
    }
    if (!handle) {
        if (EntityRecord* ring = radiusEntity(world)) {
            // The band is 8 pixels turned into world units by the zoom.
            const float d = planarDistance(view, ring, p), band = 8.0f / view->zoom;
            int code = 0;
            if (d > ring->radius - band && d < ring->radius + band) {
                const float di = p[view->hAxis] - ring->origin[view->hAxis];
                const float dj = p[view->vAxis] - ring->origin[view->vAxis];
                // atan2 divided by pi gives half-turns. The 0.125 shift and the wrap leave a in
                // [0, 1), so opposite sides of the ring share a sector. Example: a point along +h
                // gives 0.875 and sector 3, code 5; a point along +v gives 0.375 and sector 1,
                // code 7.
                float a = std::atan2(dj, di) / 3.14159265f - 0.125f;
                while (a < 0.0f)
                    a += 1.0f;
                static const int codes[4] = {2, 7, 1, 5};
                code = codes[std::clamp(int(std::floor(4.0f * a)), 0, 3)];
            }
            if (code != radiusHover) {
                radiusHover = code;
                view->setCursorForTool();
                return true;
            }
            // On the ring, the inside state is left alone.
            if (code) return changed;
        }
    }
    const bool now = box->valid && Select_BoxContainsPoint(box, p);
    if (now != inside) {
        inside = now;
        view->setCursorForTool();
        return true;
    }
    return changed;
}

// Starts from identity each call. newCentre and boxSize come from the current box and are compared
// with the centre and size captured by refresh.
void cSelectionTool::updateMatrix(cCanvas* view, int kind) {
    SelectionBox* box = boxOf(view);
    if (!box) return;
    SelectionMatrix_Identity(matrix);
    float boxSize[3];
    for (int k = 0; k < 3; ++k) {
        newCentre[k] = (box->mins[k] + box->maxs[k]) * 0.5f;
        boxSize[k] = box->maxs[k] - box->mins[k];
    }
    // Sets the translation column to factor times the centre shift.
    auto translate = [&](float factor) {
        for (int k = 0; k < 3; ++k)
            matrix[k * 4 + 3] = factor * (newCentre[k] - centre[k]);
    };
    switch (kind) {
    // Example: a size of 64 on x stretched to 96 gives 1.5 in m[0], and the translation follows
    // the centre.
    case MatrixKind::Scale:
        translate(1.0f);
        // A selection flat on an axis has nothing to scale there: that axis keeps factor 1.
        for (int k = 0; k < 3; ++k)
            matrix[k * 5] = size[k] > 0.0f ? boxSize[k] / size[k] : 1.0f;
        rotating = 0;
        break;
    case MatrixKind::Rotate: {
        // Rotates in the plane of the two axes other than dAxis: 2 gives (0,1), 1 gives (0,2), 0
        // gives (1,2). There is no translation, so it turns about the baseline centre.
        const float s = std::sin(box->angle), c = std::cos(box->angle);
        const int k = view->dAxis;
        const int a = k == 2 ? 0 : k == 1 ? 0 : 1;
        const int b = k == 2 ? 1 : k == 1 ? 2 : 2;
        matrix[a * 4 + a] = c;
        matrix[a * 4 + b] = -s;
        matrix[b * 4 + a] = s;
        matrix[b * 4 + b] = c;
        rotating = 1;
        break;
    }
    case MatrixKind::Shear:
        translate(1.0f);
        rotating = 0;
        shearing = 1;
        // A shear across a flat box has no lever: it is refused.
        if (dragAxis >= 0 && otherAxis >= 0 && boxSize[otherAxis] > 0.0f) {
            // Example: a shear of 32 over a thickness of 64 gives 0.5. With the extra 16 of
            // translation, the side at the minimum of otherAxis stays put and the maximum side
            // moves by the full 32.
            matrix[dragAxis * 4 + otherAxis] = box->shear / boxSize[otherAxis];
            matrix[dragAxis * 4 + 3] += box->shear / 2;
        }
        break;
    case MatrixKind::Stretch:
        // Only the translation is set, at twice the centre shift, with no scale terms. sideMask
        // travels separately to the transform as keepBits.
        translate(2.0f);
        rotating = 0;
        shearing = 1;
        break;
    default:
        // Any other kind is a pure translation by the centre shift.
        translate(1.0f);
        rotating = 0;
        break;
    }
}

// False when any face at least one grid step thick on the axis would end thinner than a step under
// the current matrix. Only face sides on dragged sides move: min sides below the brush's middle
// and max sides above it. Faces already thinner are ignored, and a NaN width also fails.
bool cSelectionTool::stretchKeepsThickness(cCanvas* view, int axis) {
    MapWorld* world = view->document()->world;
    const float grid = float(std::max(1, Sys_Settings().CurrentGridSize));
    const bool movesMin = sideMask & (1 << axis), movesMax = sideMask & (1 << (axis + 3));
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        const float mid = (b->mins[axis] + b->maxs[axis]) * 0.5f;
        for (FaceRecord* f = b->firstFace; f; f = f->next) {
            if (f->maxs[axis] - f->mins[axis] < grid) continue;
            float lo[3], hi[3];
            SelectionMatrix_Apply(matrix, centre, f->mins, lo);
            SelectionMatrix_Apply(matrix, centre, f->maxs, hi);
            float a = f->mins[axis], z = f->maxs[axis];
            if (movesMin && f->mins[axis] < mid) a = lo[axis];
            if (movesMax && f->maxs[axis] > mid) z = hi[axis];
            if (!(z - a >= grid)) return false;
        }
    }
    return true;
}

void cSelectionTool::cloneSelection(MapWorld* world, void* newGroupsOut) {
    // newGroupsOut must point to a vector of GroupRecord pointers; top-level group copies are
    // appended to it.
    auto& newGroups = *static_cast<std::vector<GroupRecord*>*>(newGroupsOut);
    const MainSettings& s = Sys_Settings();
    const bool groupMode = Map_UpdateSelectionMode(world) == SelectionMode::WholeGroups;
    std::vector<EntityRecord*> entities;
    std::vector<BrushRecord*> brushes;
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext)
        entities.push_back(e);
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext)
        brushes.push_back(b);
    const std::set<BrushRecord*> wasSelected(brushes.begin(), brushes.end());
    // Only the copies end up selected, so the transform that follows moves the copies and leaves
    // the originals in place.
    Map_SelectNone(world);

    std::map<GroupRecord*, GroupRecord*> copies;
    MapHandle map = Map_Handle(world);
    // A copy of the group and of each of its parents, made once per source group.
    std::function<GroupRecord*(GroupRecord*)> copyOf = [&](GroupRecord* group) -> GroupRecord* {
        if (!group || !groupMode) return nullptr;
        auto found = copies.find(group);
        if (found != copies.end()) return found->second;
        GroupRecord* copy = Group_Create(map);
        copies[group] = copy;
        if (GroupRecord* parent = copyOf(group->parent))
            Group_SetParent(parent, copy);
        else
            newGroups.push_back(copy);
        return copy;
    };

    std::set<BrushRecord*> done;
    for (EntityRecord* e : entities) {
        // Entities flagged World and entities without a handle are not duplicated.
        if (!e->handle || (e->flags & EntityFlag::World)) continue;
        EntityRecord* copy = e->handle->duplicate();
        if (!copy) continue;
        if (GroupRecord* g = copyOf(e->group)) Group_AddEntity(g, copy);
        // Every brush of the entity is cloned into the copy and marked done. Only the brushes that
        // were selected are reselected.
        for (BrushRecord* b = e->firstBrush; b; b = b->next) {
            if (!b->handle) continue;
            BrushRecord* clone = b->handle->cloneInto(copy);
            done.insert(b);
            if (clone && wasSelected.count(b)) Map_SelectObject(world, clone);
        }
        Map_SelectObject(world, copy);
    }
    // Runs once all entity copies exist.
    if (s.KeepInternalConnections) Map_RenameClonedEntities(world);
    EntityRecord* worldEntity = world->entities;
    // Remaining selected brushes are cloned into the first entity of the world's list.
    for (BrushRecord* b : brushes) {
        if (done.count(b) || !b->handle) continue;
        BrushRecord* clone = b->handle->cloneInto(worldEntity);
        if (!clone) continue;
        if (GroupRecord* g = copyOf(b->group)) Group_AddBrush(g, clone);
        Map_SelectObject(world, clone);
    }
    Tool_UpdateActions(0x115);
}

void cSelectionTool::applyTransformation(cCanvas* view, bool clone) {
    MapDocument* doc = view->document();
    if (!doc || !doc->world) return;
    MapWorld* world = doc->world;
    UndoHistory* history = doc->undo;
    // A matrix with a NaN or an infinity would scatter the geometry: it is never applied.
    if (!SelectionMatrix_IsFinite(matrix)) {
        refresh(view);
        return;
    }
    std::vector<GroupRecord*> newGroups;
    if (!clone) {
        // A plain transform saves groups, entities and brushes before they change. A clone records
        // the created objects after the transform instead.
        Undo_BeginLevel(history, "Transformation");
        Undo_SaveSelectedGroupsChanged(history);
        Undo_SaveSelectedEntitiesChanged(history);
        Undo_SaveSelectedBrushesChanged(history, true);
    } else {
        Undo_BeginLevel(history, "Clone Objects");
        cloneSelection(world, &newGroups);
    }
    const MainSettings& s = Sys_Settings();
    TransformParams params{};
    params.centre = centre;
    params.matrix = matrix;
    params.rotates = rotating;
    params.keepBits = uint8_t(sideMask);
    params.noTextureLock = shearing;
    // 3D views pass -1 for both view axes.
    params.viewAxisA = view->is3D() ? -1 : view->hAxis;
    params.viewAxisB = view->is3D() ? -1 : view->vAxis;
    // Alt scaling needs both the setting and Alt in the last modifiers seen.
    params.scaleEnabled = s.ModelAltScale && (lastModifiers & kAlt);
    Map_TransformSelection(world, nullptr, nullptr, &params);
    if (clone) {
        Undo_SaveSelectedEntitiesCreated(history);
        Undo_SaveSelectedBrushesCreated(history);
        for (GroupRecord* g : newGroups) {
            Map_SelectObject(world, g);
            Undo_SaveGroup(history, g, UndoList::CreatedGroups);
        }
    }
    Undo_EndLevel(history);
    Tool_UpdateActions(0x2);
    Map_UpdateSelectionSummary(world);
    // Makes the next refresh keep the current mode even when one object is selected.
    keepMode = true;
    refresh(view);
}

bool cSelectionTool::mouseRelease(cCanvas* view, int x, int y, int button, int modifiers) {
    lastModifiers = modifiers;
    // The release that ends a picking click does nothing else.
    if (justPicked) {
        justPicked = false;
        return false;
    }
    SelectionBox* box = boxOf(view);
    if (!box || view->is3D() || button != Qt::LeftButton) return false;
    MapWorld* world = view->document()->world;
    // Re-arms snap-on-move for the next drag.
    snapPending = 3;
    preview = false;
    markDragged(world, false);
    if (dragging && box->valid) {
        dragging = false;
        // A radius drag changed a key, not the geometry: it opens no undo level.
        if (radiusDrag) {
            radiusDrag = false;
        } else if (!rubberBand && selectedCount(world) > 0) {
            Tool_RememberBounds(view->document(), box);
            // A move released with Shift held clones and applies the matrix to the clones.
            applyTransformation(view, moved && (modifiers & kShift));
            moved = false;
            // Feeds a buttonless move so hover state fits the transformed box.
            mouseMove(view, x, y, 0, modifiers);
        } else if (Sys_Settings().SelectAuto) {
            // With SelectAuto, a finished rubber band (or a drag with nothing selected) selects
            // through the Return path.
            keyPress(view, Qt::Key_Return, modifiers);
        }
        Tool_Redraw(view, 3);
        Tool_BoxStatus(view, box, 0);
        sideMask = 0;
        return true;
    }
    dragging = false;
    // A click inside the box without a drag steps to the next mode and wraps to Scale after
    // Stretch. Stretch is skipped when no brush is selected.
    if (inside && count > 0) {
        int brushes = 0;
        selectedCount(world, &brushes);
        mode = mode + 1;
        if (mode == SelectMode::Stretch && !brushes) mode = SelectMode::Scale;
        if (mode > SelectMode::Stretch) mode = SelectMode::Scale;
        Tool_Redraw(view, 3);
    }
    moved = false;
    return false;
}

bool cSelectionTool::keyPress(cCanvas* view, int key, int modifiers) {
    SelectionBox* box = boxOf(view);
    if (!box) return false;
    MapWorld* world = view->document()->world;
    if (key == Qt::Key_Escape) {
        // Escape first cancels a rubber band, and only otherwise clears the selection when that
        // setting is on.
        if (rubberBand && box->valid) {
            dragging = inside = rubberBand = false;
            Select_ClearBox(box);
            Tool_Redraw(view, 3);
            Tool_BoxStatus(view, box, 0);
            return true;
        }
        if (Sys_Settings().ClearSelectionOnEscape && selectedCount(world) > 0) {
            Map_SelectNone(world);
            Map_UpdateSelectionSummary(world);
            refresh(view);
            inside = false;
            hoverHandle = radiusHover = 0;
            Tool_UpdateActions(0x115);
            Tool_Redraw(view, 3);
            return true;
        }
        return false;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !view->is3D() && rubberBand && box->valid) {
        dragging = inside = rubberBand = false;
        // Alt+Return drops the band without selecting.
        if (modifiers & kAlt) return false;
        // SelectByHandles overrides everything; Shift alone selects objects inside the box;
        // otherwise objects touching it are selected.
        int mode = BoxSelect::Touching;
        if (Sys_Settings().SelectByHandles)
            mode = BoxSelect::Handles;
        else if ((modifiers & (kShift | kCtrl | kAlt)) == kShift)
            mode = BoxSelect::Inside;
        Tool_SelectByBox(view, mode);
        return true;
    }
    return false;
}

void cSelectionTool::moveBox(cCanvas* view, int di, int dj, int dz) {
    SelectionBox* box = boxOf(view);
    MapWorld* world = view->document()->world;
    dragAxis = otherAxis = -1;
    sideMask = 0;
    float d[3] = {0, 0, 0};
    // di and dj follow the view's axes, while dz always moves world axis 2. Example: with hAxis 0,
    // di = 1 gives d = (1, 0, 0).
    if (di || dj) {
        d[view->hAxis] += float(di);
        d[view->vAxis] += float(dj);
    }
    d[2] += float(dz);
    for (int k = 0; k < 3; ++k) {
        box->mins[k] += d[k];
        box->maxs[k] += d[k];
    }
    // With nothing selected the box still moves, but nothing is transformed.
    if (!selectedCount(world)) return;
    Tool_RememberBounds(view->document(), box);
    SelectionMatrix_Identity(matrix);
    rotating = shearing = 0;
    for (int k = 0; k < 3; ++k) {
        newCentre[k] = (box->mins[k] + box->maxs[k]) * 0.5f;
        matrix[k * 4 + 3] = newCentre[k] - centre[k];
    }
    applyTransformation(view, false);
}

bool cSelectionTool::nudge(cCanvas* view, int dx, int dy, int modifiers) {
    SelectionBox* box = boxOf(view);
    if (view->is3D() || !box || !box->valid) return false;
    lastModifiers = modifiers;
    // Shift turns a vertical nudge into a move along z.
    if (modifiers & kShift)
        moveBox(view, 0, 0, dy);
    else
        moveBox(view, dx, dy, 0);
    return true;
}

bool cSelectionTool::nudgeDepth(cCanvas* view, int, int amount) {
    SelectionBox* box = boxOf(view);
    if (!box || !box->valid) return false;
    moveBox(view, 0, 0, amount);
    return true;
}

// Rebuilds the box as the min/max union of the selected bounds, starting from whatever
// Select_ClearBox leaves in it.
void cSelectionTool::refresh(cCanvas* view) {
    SelectionBox* box = boxOf(view);
    if (!box) return;
    MapWorld* world = view->document()->world;
    dragging = rubberBand = false;
    count = 0;
    Select_ClearBox(box);
    if (radiusHover) {
        radiusHover = 0;
        view->setCursorForTool();
    }
    // Sizing info is hidden when no brushes are selected, unless an origin-moved entity is.
    noSizing = world->selectedBrushes == nullptr;
    if (!world->selectedEntities && !world->selectedBrushes) {
        mode = SelectMode::Scale;
        Tool_SetStatusText(4, QString());
        return;
    }
    EntityRecord* pointEntity = nullptr;
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
        for (int k = 0; k < 3; ++k) {
            box->mins[k] = std::min(box->mins[k], e->mins[k]);
            box->maxs[k] = std::max(box->maxs[k], e->maxs[k]);
        }
        ++count;
        if (Entity_MovesByOrigin(e)) {
            noSizing = false;
            pointEntity = e;
        }
    }
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        for (int k = 0; k < 3; ++k) {
            box->mins[k] = std::min(box->mins[k], b->mins[k]);
            box->maxs[k] = std::max(box->maxs[k], b->maxs[k]);
        }
        ++count;
    }
    box->valid = 1;
    for (int k = 0; k < 3; ++k)
        originOffset[k] =
            count == 1 && pointEntity ? (box->mins[k] + box->maxs[k]) * 0.5f - pointEntity->origin[k] : 0.0f;
    if (!keepMode && count == 1) mode = SelectMode::Scale;
    keepMode = false;
    // centre and size are the baseline for updateMatrix and stretchKeepsThickness until the next
    // refresh.
    for (int k = 0; k < 3; ++k) {
        centre[k] = (box->mins[k] + box->maxs[k]) * 0.5f;
        size[k] = box->maxs[k] - box->mins[k];
        newCentre[k] = 0.0f;
    }
    SelectionMatrix_Identity(matrix);
    rotating = shearing = 0;
    markDragged(world, false);
    Tool_RememberBounds(view->document(), box);
    Tool_BoxStatus(view, box, 0);
}

// Priority runs handle, then ring, then box interior. False leaves the view's own cursor.
bool cSelectionTool::setCursor(cCanvas* view) {
    if (view->is3D()) return false;
    if (hoverHandle) {
        if (mode == SelectMode::Rotate)
            view->setCursor(Tool_Cursor(ToolCursor::Rotate));
        else
            view->setCursor(Tool_HandleCursor(hoverHandle, mode == SelectMode::Shear));
        return true;
    }
    if (radiusHover) {
        view->setCursor(Tool_HandleCursor(radiusHover, false));
        return true;
    }
    if (inside && Sys_Settings().CrosshairCursor) {
        view->setCursor(Tool_Cursor(ToolCursor::Cross));
        return true;
    }
    return false;
}

bool cSelectionTool::contextMenu(cCanvas* view, int x, int y, QPoint global, bool onRelease) {
    SelectionBox* box = boxOf(view);
    // Acts only on press, never on release.
    if (onRelease || !box) return false;
    MapWorld* world = view->document()->world;
    const int selected = selectedCount(world);
    if (view->is3D()) {
        if (!selected) return false;
        View_ExecContextMenu(QStringLiteral("Selection"), global);
        return true;
    }
    float p[3];
    Tool_MapPoint(view, x, y, 0, box, p);
    inside = box->valid && Select_BoxContainsPoint(box, p);
    if (!inside) return false;
    // Inside the box with nothing selected, or over a rubber band, the "Select" menu opens;
    // otherwise the "Selection" menu opens.
    if (!selected || rubberBand) {
        if (!box->valid) return false;
        View_ExecContextMenu(QStringLiteral("Select"), global);
        return true;
    }
    View_ExecContextMenu(QStringLiteral("Selection"), global);
    return true;
}

bool cSelectionTool::mouseDoubleClick(cCanvas* view, int, int, int, int) {
    SelectionBox* box = boxOf(view);
    // Only 3D views with a valid box open the property editor.
    if (!view->is3D() || !box || !box->valid) return false;
    Tool_EditProperties();
    return true;
}

void cSelectionTool::autoScroll(cCanvas* view, float seconds) {
    // Redraws the document's views only when Tool_ScrollDrag reports a scroll.
    if (Tool_ScrollDrag(view, lastDragPoint, seconds) && view->document())
        Project_RedrawViews(view->document(), 1);
}
