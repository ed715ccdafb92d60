/*
 * Moves, transforms, snaps, aligns and mirrors the selected entities and brushes of a map world by
 * editing face vertices, patch points and overlay corners in place. Each operation marks the
 * brushes it touches, changes their coordinates and, with texture lock on, the face texture shifts
 * or axes. It then calls finish, which rebuilds the brushes through their owning entity,
 * re-projects nearby decals and marks the document modified. Point entities move by origin and
 * box, after which refreshMovedEntity updates their keys and model or cull placement. The command
 * functions wrap one operation in a named undo level and redraw the 2D and 3D views afterwards,
 * and the snap operations advance the world's snapCorner through eight box corners.
 */
#include "document/MapTransform.h"

#include <cmath>

#include "core/SysHost.h"
#include "core/System.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/UndoHistory.h"
#include "kstdlib/kstdlib.h"
#include "core/MainSettings.h"
#include "map/Decal.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"
#include "core/Vector.h"

namespace {

// Entity update bits of the refresh after a transform: face planes from the moved vertices, and
// patches tessellated again; ResetAxes when the texture axes must be derived anew.
constexpr uint32_t kRefreshBits = FaceUpdate::Plane | BrushUpdate::TessellatePatch;
// Map_TransformSelection picks this only for a rotation without texture lock, where
// transformTexture never ran on the faces.
constexpr uint32_t kRefreshResetAxes = kRefreshBits | FaceUpdate::ResetAxes;

// Whether each axis of a snap corner lies on the max side of the box.
constexpr bool kCornerMaxSide[8][3] = {
    {false, false, false}, {true, false, false}, {true, true, false}, {false, true, false},
    {false, false, true},  {true, false, true},  {true, true, true},  {false, true, true},
};

// A null entity is never the world; otherwise the head of the world's entity list counts, and so
// does any entity flagged World.
bool isWorldEntity(const MapWorld* world, const EntityRecord* entity) {
    return entity && (entity == world->entities || (entity->flags & EntityFlag::World));
}

// The owner's NeedsUpdate flag set here is what finish later tests to decide whether to rebuild
// that entity, so every brush edit must pass through this first.
void markBrush(BrushRecord* brush) {
    brush->flags |= BrushFlags::NeedsUpdate;
    if (brush->entity) brush->entity->flags |= EntityFlag::NeedsUpdate;
    for (FaceRecord* face = brush->firstFace; face; face = face->next)
        face->flags |= FaceFlags::NeedsUpdate;
    if (brush->patch) brush->patch->flags |= PatchFlags::NeedsUpdate;
    if (brush->overlay) brush->overlay->flags |= OverlayFlags::NeedsUpdate;
}

// Faces, patch and overlay of the brush marked; the brushes rebuilt through their owners (each
// owner once, since its update clears its mark); decals around them re-projected; the document
// marked modified.
void finish(MapWorld* world, BrushRecord* brushes, uint32_t bits) {
    // Only the brush chain is walked, so an entity-only selection gets no update call here; point
    // entities are refreshed by refreshMovedEntity instead.
    for (BrushRecord* brush = brushes; brush; brush = brush->selNext) {
        EntityRecord* owner = brush->entity;
        // A brush with no owner gets no update call, but its decals are still invalidated below.
        if (owner && (owner->flags & EntityFlag::NeedsUpdate)) {
            if (cMapEntity* entity = cMapEntity::fromRecord(owner))
                entity->update(bits);
            else if (cMapBrush* handle = cMapBrush::fromRecord(brush))
                handle->update(bits); // a bare owner record (importer in progress)
        }
        Decal_InvalidateAroundBrush(brush);
    }
    // Runs even when the brush chain is empty.
    Map_MarkModified(Map_Handle(world));
}

// After a point entity's origin or bounds moved: its origin pairs say the new place, its attached
// drawable follows, else its place in the cull tree.
void refreshMovedEntity(MapWorld* world, EntityRecord* entity) {
    // With no handle the origin keys are not rewritten, though a non-model, non-world entity is
    // still placed in the cull tree.
    cMapEntity* handle = cMapEntity::fromRecord(entity);
    if (handle) handle->writeOriginKeys();
    if (entity->modelKind != EntityModelKind::None) {
        if (handle) handle->updateModelBounds(true);
    } else if (!(entity->flags & EntityFlag::World)) {
        Map_CullUpdateEntity(world, entity);
    }
}

// The box a brush snaps by: its patch's, else its overlay's, else its own.
void snapBoundsOfBrush(const BrushRecord* brush, const float** mins, const float** maxs) {
    // A patch box wins over an overlay box when a brush has both.
    if (brush->patch) {
        *mins = brush->patch->mins;
        *maxs = brush->patch->maxs;
    } else if (brush->overlay) {
        *mins = brush->overlay->mins;
        *maxs = brush->overlay->maxs;
    } else {
        *mins = brush->mins;
        *maxs = brush->maxs;
    }
}

// The box around the entities' and the brushes' boxes, brushes by their snap box when asked;
// false when both chains are empty.
bool chainBounds(const EntityRecord* entities, const BrushRecord* brushes, bool snapBoxes, float mins[3],
                 float maxs[3]) {
    // With both chains empty the box is left exactly as K_ClearBounds set it.
    K_ClearBounds(mins, maxs);
    bool any = false;
    // Entities count by their box corners, not their origin.
    for (const EntityRecord* e = entities; e; e = e->selNext) {
        K_AddPointToBounds(e->mins, mins, maxs);
        K_AddPointToBounds(e->maxs, mins, maxs);
        any = true;
    }
    for (const BrushRecord* b = brushes; b; b = b->selNext) {
        const float *lo = b->mins, *hi = b->maxs;
        // Only the snap path asks for patch and overlay boxes; the centre and align paths use the
        // brush's own box.
        if (snapBoxes) snapBoundsOfBrush(b, &lo, &hi);
        K_AddPointToBounds(lo, mins, maxs);
        K_AddPointToBounds(hi, mins, maxs);
        any = true;
    }
    return any;
}

int32_t currentCorner(const MapWorld* world) {
    // The double modulo folds a negative stored value into 0..7, e.g. -3 % 8 is -3, plus 8 is 5,
    // and 5 % 8 stays 5.
    return ((world->snapCorner % 8) + 8) % 8;
}
void advanceCorner(MapWorld* world) {
    // Wraps 7 back to 0, so repeated snaps cycle through all eight corners.
    world->snapCorner = (currentCorner(world) + 1) % 8;
}

// One offset per axis, each from the min or max face of the box as the corner table says.
void cornerOffset(int32_t corner, float grid, const float mins[3], const float maxs[3], float d[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        const bool maxSide = kCornerMaxSide[corner][axis];
        d[axis] = Map_SnapAxisOffset(maxSide ? maxs[axis] : mins[axis], grid, maxSide);
    }
}

// Texture lock for a plain move: the shifts follow so the texture stays on the moved face.
void followShift(FaceRecord* face, const float d[3]) {
    // The shift drops by the move's projection on each texture axis over the scale, e.g. sAxis
    // (1,0,0), d (16,0,0) and scale 0.5 give sShift -= 32.
    TextureInfo& ti = face->texInfo;
    ti.sShift -= Vec_Dot(ti.sAxis, d) / TexInfo_SafeScale(ti.sScale);
    ti.tShift -= Vec_Dot(ti.tAxis, d) / TexInfo_SafeScale(ti.tScale);
    if (face->handle) face->handle->wrapTextureShift();
}

void moveBrush(BrushRecord* brush, const float d[3], bool lock) {
    // Marked before the move so finish sees the owner flag set.
    markBrush(brush);
    for (FaceRecord* face = brush->firstFace; face; face = face->next) {
        for (int32_t i = 0; i < face->vertexCount; ++i)
            for (int axis = 0; axis < 3; ++axis)
                face->vertices[i].xyz[axis] += d[axis];
        if (lock) followShift(face, d);
    }
    if (PatchRecord* patch = brush->patch) {
        // Called before the point loops that read columns and rows.
        patch->handle->clampCounts();
        for (int c = 0; c < patch->columns; ++c)
            for (int r = 0; r < patch->rows; ++r)
                for (int axis = 0; axis < 3; ++axis)
                    patch->points[c][r].xyz[axis] += d[axis];
    }
    if (OverlayRecord* overlay = brush->overlay)
        for (OverlayCorner& corner : overlay->corners)
            for (int axis = 0; axis < 3; ++axis)
                corner.xyz[axis] += d[axis];
}

void moveEntity(MapWorld* world, EntityRecord* entity, const float d[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        // Origin and box move by the same amount, so the box keeps its place relative to the
        // origin.
        entity->origin[axis] += d[axis];
        entity->mins[axis] += d[axis];
        entity->maxs[axis] += d[axis];
    }
    refreshMovedEntity(world, entity);
}

// One transform about a centre, with the keep rule: a coordinate lying more than tolerance to a
// kept side of the reference keeps its old value.
struct PointTransform {
    // Borrowed pointers: the struct holds no copy, so centre and matrix must outlive every apply
    // call.
    const float* centre;
    const float* matrix;
    // Per axis, PlusX << axis keeps the plus side and MinusX << axis the minus side.
    uint8_t keepBits;

    // True when any coordinate was kept.
    bool apply(float p[3], const float reference[3], float tolerance) const {
        // Transformed relative to the centre, then shifted back, so the centre itself never moves.
        const float rel[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        float out[3];
        K_VectorTransform(rel, matrix, out);
        bool kept = false;
        for (int axis = 0; axis < 3; ++axis) {
            // For example, with only PlusX set, reference x 0 and tolerance 0.001, a point at x 10
            // keeps x while one at x -10 is transformed; y and z are judged on their own.
            const float side = p[axis] - reference[axis];
            if (((keepBits & (TransformKeep::PlusX << axis)) && side > tolerance) ||
                ((keepBits & (TransformKeep::MinusX << axis)) && side < -tolerance)) {
                kept = true;
                continue;
            }
            p[axis] = out[axis] + centre[axis];
        }
        return kept;
    }
};

// Points within this distance of the reference are never kept.
constexpr float kKeepTolerance = 0.001f;

void transformBrush(BrushRecord* brush, const PointTransform& xf, bool lock, bool lockScale) {
    // The brush's own box centre, taken before any vertex moves, is the keep reference; e.g. with
    // PlusX kept and x from 0 to 64, b is 32, so vertices at 64 stay and those at 0 are
    // transformed, as in a resize by the min side.
    float b[3];
    for (int axis = 0; axis < 3; ++axis)
        b[axis] = (brush->mins[axis] + brush->maxs[axis]) * 0.5f;
    markBrush(brush);
    for (FaceRecord* face = brush->firstFace; face; face = face->next) {
        bool kept = false;
        for (int32_t i = 0; i < face->vertexCount; ++i)
            kept |= xf.apply(face->vertices[i].xyz, b, kKeepTolerance);
        // Faces without a handle still have their vertices moved but get no texture work.
        if (!face->handle) continue;
        // A face with any kept vertex has its texture left alone, since the face was only partly
        // transformed; the shift is wrapped in either case.
        if (lock && !kept) face->handle->transformTexture(xf.centre, xf.matrix, lockScale);
        face->handle->wrapTextureShift();
    }
    if (PatchRecord* patch = brush->patch) {
        patch->handle->clampCounts();
        for (int c = 0; c < patch->columns; ++c)
            for (int r = 0; r < patch->rows; ++r)
                xf.apply(patch->points[c][r].xyz, b, kKeepTolerance);
    }
    if (OverlayRecord* overlay = brush->overlay)
        for (OverlayCorner& corner : overlay->corners)
            xf.apply(corner.xyz, b, kKeepTolerance);
}

// Sides of a model entity's box that a box resize moves: those not kept.
uint32_t movedSides(uint8_t keepBits) {
    // Bits 1 << axis are min sides and 8 << axis are max sides, e.g. keepBits 0 gives 0x3F, and
    // keeping PlusX clears bit 8 to give 0x37.
    uint32_t sides = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(keepBits & (TransformKeep::MinusX << axis))) sides |= 1u << axis;
        if (!(keepBits & (TransformKeep::PlusX << axis))) sides |= 8u << axis;
    }
    return sides;
}

void transformPointEntity(MapWorld* world, EntityRecord* entity, const PointTransform& xf,
                          const TransformParams& params, bool turnAngles) {
    // The box is stored as offsets from the origin so it moves rigidly with it; it is neither
    // scaled nor turned here.
    float origin[3], relMins[3], relMaxs[3];
    Vec_Copy(entity->origin, origin);
    Vec_Sub(entity->mins, origin, relMins);
    Vec_Sub(entity->maxs, origin, relMaxs);
    // Tolerance 0 with the transform centre as reference, so the keep rule compares the origin
    // with the centre rather than with the entity's own box.
    xf.apply(origin, xf.centre, 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        entity->origin[axis] = origin[axis];
        entity->mins[axis] = relMins[axis] + origin[axis];
        entity->maxs[axis] = relMaxs[axis] + origin[axis];
    }
    cMapEntity* handle = cMapEntity::fromRecord(entity);
    if (handle && turnAngles) {
        float rotation[9];
        bool turns = false;
        // Copies the upper-left 3x3 of the row-major matrix (stride 4).
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                rotation[row * 3 + col] = params.matrix[row * 4 + col];
                turns = turns || rotation[row * 3 + col] != (row == col ? 1.0f : 0.0f);
            }
        // A turn by nothing is a move: the angle pairs stay as they are written.
        if (turns) handle->rotateAngles(rotation);
    }
    if (handle && entity->modelKind == EntityModelKind::Model) {
        // A model entity's box is resized through its handle with the full three rows of four, the
        // centre as reference, and only the sides not kept.
        EntityBoxTransform box{};
        Vec_Copy(xf.centre, box.reference);
        for (int i = 0; i < 12; ++i)
            box.matrix[i] = params.matrix[i];
        box.sideFlags = movedSides(params.keepBits);
        box.axes[0] = params.viewAxisA;
        box.axes[1] = params.viewAxisB;
        box.enabled = params.scaleEnabled != 0;
        handle->applyScaleTransform(box);
    }
    refreshMovedEntity(world, entity);
}

bool hasSelection(const MapWorld* world) {
    // False for a null world as well as an empty selection.
    return world && (world->selectedEntities || world->selectedBrushes);
}

// The calling pattern of the selection commands: a named level with the changed groups,
// entities and brushes (with geometry) recorded first.
bool beginSelectionLevel(MapWorld* world, const char* name) {
    // Nothing is opened when this returns false, so callers must call endSelectionLevel only after
    // true.
    if (!hasSelection(world)) return false;
    UndoHistory* history = Undo_HistoryOf(Map_Handle(world));
    Undo_BeginLevel(history, name);
    Undo_SaveSelectedGroupsChanged(history);
    Undo_SaveSelectedEntitiesChanged(history);
    Undo_SaveSelectedBrushesChanged(history, true);
    return true;
}

bool endSelectionLevel(MapWorld* world) {
    // Always returns true so the commands can return it directly.
    Undo_EndLevel(Undo_HistoryOf(Map_Handle(world)));
    if (MapDocument* document = Project_FromWorld(world))
        Project_RedrawViews(document, ViewMask::Views2D | ViewMask::View3D);
    return true;
}

} // namespace

float Map_SnapAxisOffset(float p, float grid, bool maxSide) {
    // The negated test also returns 0 for a NaN grid.
    if (!(grid > 0.0f)) return 0.0f;
    // The max side rounds halves up and the min side rounds halves down, e.g. grid 8 and p 12 give
    // +4 on the max side and -4 on the min side, while p 13 gives +3 on both.
    const float n = maxSide ? std::floor(p / grid + 0.5f) : std::ceil(p / grid - 0.5f);
    return n * grid - p;
}

void Map_TransformSelection(MapWorld* world, EntityRecord* entities, BrushRecord* brushes,
                            const TransformParams* params) {
    // A null chain falls back to the world's selection, so callers need not pass one.
    if (!world || !params || !params->matrix) return;
    if (!entities) entities = world->selectedEntities;
    if (!brushes) brushes = world->selectedBrushes;

    const MainSettings& settings = Sys_Settings();
    // Lock needs both the caller not disabling it and the global setting on; lockScale
    // additionally needs TextureLockScale.
    const bool lock = params->noTextureLock == 0 && settings.TextureLock;
    const bool lockScale = lock && settings.TextureLockScale;
    const bool turnAngles = params->rotates != 0 && settings.TransformAngles;

    // With no centre given and an empty selection, the world origin is used.
    float centre[3] = {0, 0, 0};
    if (params->centre) {
        Vec_Copy(params->centre, centre);
    } else {
        float mins[3], maxs[3];
        if (chainBounds(entities, brushes, false, mins, maxs))
            for (int axis = 0; axis < 3; ++axis)
                centre[axis] = (mins[axis] + maxs[axis]) * 0.5f;
    }

    const PointTransform xf{centre, params->matrix, params->keepBits};
    for (EntityRecord* e = entities; e; e = e->selNext)
        if (Entity_MovesByOrigin(e)) transformPointEntity(world, e, xf, *params, turnAngles);
    for (BrushRecord* b = brushes; b; b = b->selNext)
        transformBrush(b, xf, lock, lockScale);

    // Angle rotation reset is requested only when a rotation ran without texture lock.
    finish(world, brushes, (!lock && params->rotates) ? kRefreshResetAxes : kRefreshBits);
}

void Map_SnapSelectionCorner(MapWorld* world, float grid, const float mins[3], const float maxs[3]) {
    // One offset from the given box corner moves every selected brush and entity alike, so their
    // layout relative to one another is kept.
    if (!world || !mins || !maxs) return;
    float d[3];
    cornerOffset(currentCorner(world), grid, mins, maxs, d);
    const bool lock = Sys_Settings().TextureLock;
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext)
        moveBrush(b, d, lock);
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext)
        moveEntity(world, e, d);
    finish(world, world->selectedBrushes, kRefreshBits);
    advanceCorner(world);
}

void Map_SnapSelectionToGrid(MapWorld* world, float grid, bool eachObject) {
    if (!world) return;
    if (!eachObject) {
        float mins[3], maxs[3];
        chainBounds(world->selectedEntities, world->selectedBrushes, true, mins, maxs);
        Map_SnapSelectionCorner(world, grid, mins, maxs);
        return;
    }

    // The corner is read once, so every object in this pass snaps by the same corner.
    const int32_t corner = currentCorner(world);
    const bool lock = Sys_Settings().TextureLock;
    float d[3];
    // Brushes first: those of an entity move by the entity's box, which must not have moved yet.
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        const float *lo, *hi;
        // Brushes of a non-world entity use the entity's box, so all brushes of that entity get
        // the same offset and stay together.
        if (!b->entity || isWorldEntity(world, b->entity)) {
            snapBoundsOfBrush(b, &lo, &hi);
        } else {
            lo = b->entity->mins;
            hi = b->entity->maxs;
        }
        cornerOffset(corner, grid, lo, hi, d);
        moveBrush(b, d, lock);
    }
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
        if (e->firstBrush)
            cornerOffset(corner, grid, e->mins, e->maxs, d);
        else
            cornerOffset(corner, grid, e->origin, e->origin, d);
        moveEntity(world, e, d);
    }
    finish(world, world->selectedBrushes, kRefreshBits);
    advanceCorner(world);
}

void Map_AlignSelection(MapWorld* world, int32_t axis, int32_t side) {
    if (!world || axis < 0 || axis > 2) return;
    float mins[3], maxs[3];
    chainBounds(world->selectedEntities, world->selectedBrushes, false, mins, maxs);
    // Any nonzero side aligns to the max face, zero to the min face.
    const bool toMax = side != 0;
    const float target = toMax ? maxs[axis] : mins[axis];
    const bool lock = Sys_Settings().TextureLock;

    // Brushes first: those of an entity move by the entity's box, which must not have moved yet.
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        const EntityRecord* owner = b->entity;
        const bool own = !owner || isWorldEntity(world, owner);
        const float reference =
            own ? (toMax ? b->maxs[axis] : b->mins[axis]) : (toMax ? owner->maxs[axis] : owner->mins[axis]);
        float d[3] = {0, 0, 0};
        // For example, a selection max x of 128 and a brush max x of 64 give a move of 64 along x.
        d[axis] = target - reference;
        moveBrush(b, d, lock);
    }
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
        float d[3] = {0, 0, 0};
        d[axis] = target - (toMax ? e->maxs[axis] : e->mins[axis]);
        moveEntity(world, e, d);
    }
    finish(world, world->selectedBrushes, kRefreshBits);
}

void Map_FlipSelection(MapWorld* world, int32_t axis) {
    if (!world || axis < 0 || axis > 2) return;
    const MainSettings& settings = Sys_Settings();
    // Starting from the world size bounds, fmin and fmax find the selection's extent on the axis.
    float lo = float(settings.MaxWorldSize), hi = -float(settings.MaxWorldSize);
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
        lo = std::fmin(lo, e->mins[axis]);
        hi = std::fmax(hi, e->maxs[axis]);
    }
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        lo = std::fmin(lo, b->mins[axis]);
        hi = std::fmax(hi, b->maxs[axis]);
    }
    // Mirroring x to f - x swaps lo and hi, e.g. lo 0 and hi 64 give f 64, so x 16 becomes 48.
    const float f = lo + hi;
    const bool lock = settings.TextureLock;

    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        markBrush(b);
        for (FaceRecord* face = b->firstFace; face; face = face->next) {
            for (int32_t i = 0; i < face->vertexCount; ++i)
                face->vertices[i].xyz[axis] = f - face->vertices[i].xyz[axis];
            if (!face->handle) continue;
            face->handle->reverseVertices(); // the mirror turned the winding inside out
            if (lock) {
                TextureInfo& ti = face->texInfo;
                // The axis component is negated first, then the shift is corrected by the new
                // component times f over the scale.
                ti.sAxis[axis] = -ti.sAxis[axis];
                ti.tAxis[axis] = -ti.tAxis[axis];
                ti.sShift -= ti.sAxis[axis] * f / TexInfo_SafeScale(ti.sScale);
                ti.tShift -= ti.tAxis[axis] * f / TexInfo_SafeScale(ti.tScale);
                face->handle->wrapTextureShift();
            }
        }
        if (PatchRecord* patch = b->patch) {
            patch->handle->clampCounts();
            for (int c = 0; c < patch->columns; ++c)
                for (int r = 0; r < patch->rows; ++r)
                    patch->points[c][r].xyz[axis] = f - patch->points[c][r].xyz[axis];
            patch->handle->invertMatrix(); // keeps the facing
        }
        if (OverlayRecord* overlay = b->overlay) {
            for (OverlayCorner& corner : overlay->corners)
                corner.xyz[axis] = f - corner.xyz[axis];
            overlay->handle->flipCorners();
        }
    }
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
        e->origin[axis] = f - e->origin[axis];
        // The old min is saved because the mirror swaps the two ends.
        const float oldMin = e->mins[axis];
        e->mins[axis] = f - e->maxs[axis];
        e->maxs[axis] = f - oldMin;
        if (settings.TransformAngles)
            if (cMapEntity* handle = cMapEntity::fromRecord(e)) handle->flipAngles(axis);
        refreshMovedEntity(world, e);
    }
    finish(world, world->selectedBrushes, kRefreshBits);
}

// ---- Commands ----------------------------------------------------------------------------------

bool Map_RotateSelectionCommand(MapWorld* world, int32_t axis, float degrees) {
    // The axis is checked before beginSelectionLevel, so a bad axis opens no undo level.
    if (axis < 0 || axis > 2 || !beginSelectionLevel(world, "Rotate Selection")) return false;
    float angles[3] = {0, 0, 0}; // x, y, z
    angles[axis] = degrees;
    const float origin[3] = {0, 0, 0};
    float m[16];
    // Math_RotationMatrix takes its angles in z, y, x order; the pivot comes from
    // Map_TransformSelection, which uses the selection's box centre.
    Math_RotationMatrix(angles[2], angles[1], angles[0], origin, m);
    // The first three rows of the row-major 4x4 are the 3x4 transform.
    TransformParams params{nullptr, m, 1, 0, 0, -1, -1, 0};
    Map_TransformSelection(world, nullptr, nullptr, &params);
    return endSelectionLevel(world);
}

bool Map_TransformSelectionCommand(MapWorld* world, const float matrix[16], bool rotates) {
    // A null matrix is rejected before any undo level opens.
    if (!matrix || !beginSelectionLevel(world, "Transformation")) return false;
    TransformParams params{nullptr, matrix, rotates ? 1 : 0, 0, 0, -1, -1, 0};
    Map_TransformSelection(world, nullptr, nullptr, &params);
    return endSelectionLevel(world);
}

bool Map_AlignSelectionCommand(MapWorld* world, int32_t axis, int32_t side) {
    if (axis < 0 || axis > 2 || !beginSelectionLevel(world, "Align Selection")) return false;
    Map_AlignSelection(world, axis, side);
    return endSelectionLevel(world);
}

bool Map_FlipSelectionCommand(MapWorld* world, int32_t axis) {
    if (axis < 0 || axis > 2 || !beginSelectionLevel(world, "Flip Selection")) return false;
    Map_FlipSelection(world, axis);
    return endSelectionLevel(world);
}

bool Map_SnapToGridCommand(MapWorld* world, bool eachObject) {
    if (!beginSelectionLevel(world, "Snap to Grid")) return false;
    // The grid size comes from the settings at call time.
    Map_SnapSelectionToGrid(world, float(Sys_Settings().CurrentGridSize), eachObject);
    return endSelectionLevel(world);
}
