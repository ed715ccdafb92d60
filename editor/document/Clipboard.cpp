/*
 * Holds one selection of a map as entity and world-brush records, plus private copies of their
 * groups, and places it back as any number of copies. A cut moves the map's own records into the
 * clipboard inside an undo level named "Cut" and watches that level. If it is undone, the objects
 * are back in the map and the cut is no longer pending. A copy stores data copies and opens no
 * undo level. A paste rebuilds objects from the stored records, with fresh ids, serials and
 * groups, inside one undo level for all copies. The bounds gathered by a cut or copy give the
 * centre that a paste moves and turns about.
 */
#include "document/Clipboard.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/SysHost.h"
#include "core/System.h"
#include "document/CullTree.h"
#include "document/GroupChain.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "document/UniqueName.h"
#include "kstdlib/kstdlib.h"
#include "core/MainSettings.h"
#include "map/Decal.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"
#include "core/Vector.h"

namespace {

// Names the cut's undo level; onLevelUndone compares an undone level's name with it before
// trusting the level's address.
constexpr const char* kCutStepName = "Cut";

// Leaves the bounds empty (mins above maxs), which Clip_GetCenter reads as no content and answers
// with the origin.
void clearBounds(Clipboard* c) {
    K_ClearBounds(c->mins, c->maxs);
}

void addBounds(Clipboard* c, const float mins[3], const float maxs[3]) {
    K_AddPointToBounds(mins, c->mins, c->maxs);
    K_AddPointToBounds(maxs, c->mins, c->maxs);
}

// Takes the first entity flagged World; with none, Clip_Paste refuses to paste world brushes.
EntityRecord* worldEntityOf(MapWorld* world) {
    for (EntityRecord* e = world->entities; e; e = e->next)
        if (e->flags & EntityFlag::World) return e;
    return nullptr;
}

// The world entity is never taken: cutting it would leave the map without one, and pasting a
// copy would give the map a second one. Its selected brushes are taken as world brushes. Bare
// records without a handle (an importer's leftovers) can be neither copied nor destroyed.
std::vector<EntityRecord*> selectedEntities(MapWorld* world) {
    // Gathered first because cutEntity deselects each entity, which changes the selNext chain this
    // loop walks.
    std::vector<EntityRecord*> list;
    for (EntityRecord* e = world->selectedEntities; e; e = e->selNext)
        if (!(e->flags & EntityFlag::World) && e->handle) list.push_back(e);
    return list;
}

// ---- Listening for the undo of a pending cut ---------------------------------------------------

void stopListening(Clipboard* c) {
    // The undo hook is cleared only while it still points at this clipboard, so a hook set up by
    // another listener stays; cutLevel is always dropped.
    if (c->source)
        if (UndoHistory* h = Undo_HistoryOf(c->source); h && h->levelUndoneContext == c) {
            h->levelUndone = nullptr;
            h->levelUndoneContext = nullptr;
        }
    c->cutLevel = nullptr;
}

// Undoing the cut puts its objects back into the map, so the mode turns Pasted and
// restorePendingCut will not paste them a second time.
void onLevelUndone(void* context, const UndoLevel* level) {
    auto* c = static_cast<Clipboard*>(context);
    if (!c || level != c->cutLevel) return;
    // A recycled level at the same address holds another operation's name.
    if (c->mode == ClipMode::Cut && level->name && std::strcmp(level->name, kCutStepName) == 0)
        c->mode = ClipMode::Pasted;
    stopListening(c);
}

// Watches only while the history records and has a level open; the watched level is the head of
// undoChain, read right after Clip_Cut begins its "Cut" level.
void listenForUndo(Clipboard* c, UndoHistory* h) {
    if (!h || !h->recording || !h->undoChain) return;
    c->cutLevel = h->undoChain;
    h->levelUndone = onLevelUndone;
    h->levelUndoneContext = c;
}

// ---- Steps -------------------------------------------------------------------------------------

void finishStep(MapHandle map) {
    // Closes the undo step, then refreshes the selection summary, marks the map modified and
    // redraws the 2D and 3D views of its document, if it has one.
    Undo_EndStep(map);
    Map_UpdateSelectionSummary(Map_FromHandle(map));
    Project_SetModified(map);
    if (MapDocument* document = Project_FromHandle(map))
        Project_RedrawViews(document, ViewMask::Views2D | ViewMask::View3D);
}

// Puts a still pending cut back into its source map before the clipboard is cleared: one
// unselected copy, with no position, offset or rotation, so each object lands where it was, under
// its own "Restore Cut" level.
void restorePendingCut(Clipboard* c, bool restore) {
    if (c->mode != ClipMode::Cut || !restore || !Map_FromHandle(c->source)) return;
    Clip_Paste(c, c->source, 1, nullptr, nullptr, nullptr, false, false, false, "Restore Cut");
}

// What every cut brush leaves behind in the world: selection, ids, cull-tree place, visgroups,
// and the decal fragments laid on it (their decals would otherwise point into the clipboard).
void detachBrush(MapWorld* world, BrushRecord* b) {
    if (cMapBrush* handle = b->handle) {
        handle->unlinkDecalFragments();
        handle->clearVisGroups();
    }
    // Faces are deselected and their ids freed before the brush itself is deselected.
    for (FaceRecord* f = b->firstFace; f; f = f->next) {
        Map_DeselectObject(world, f);
        Map_FreeObjectId(world, Object_FromRecord(f));
    }
    Map_DeselectObject(world, b);
}

// The entity and each of its brushes go into the undo level's deleted lists before anything is
// unlinked, so an undo can bring them back.
void cutEntity(Clipboard* c, MapWorld* world, UndoHistory* h, EntityRecord* e, bool groups) {
    addBounds(c, e->mins, e->maxs);
    Undo_SaveEntity(h, e, UndoList::DeletedEntities);
    for (BrushRecord* b = e->firstBrush; b; b = b->next) {
        Undo_SaveBrush(h, b, UndoList::DeletedBrushes, true);
        detachBrush(world, b);
        Map_ReleaseBrushGroups(world, b); // brushes of entities are normally ungrouped
        Cull_RemoveFromWorld(world, b);
        Map_FreeObjectId(world, Object_FromRecord(b));
    }
    // Group copies are made while e->group and e->outerGroup still name the map's groups; the
    // release below comes after, and the fields then point at the clipboard's copies.
    GroupRecord* inner = groups ? Clip_CopyGroup(c, e->group) : nullptr;
    GroupRecord* outer = groups ? Clip_CopyGroup(c, e->outerGroup) : nullptr;
    if (cMapEntity* handle = e->handle) {
        handle->clearVisGroups();
        // A cut decal leaves the faces it lay on; a paste projects it again.
        if (e->modelKind == EntityModelKind::Decal && e->model) Decal_FreeFragments(e->model);
    }
    Map_ReleaseEntityGroups(world, e, true);
    Map_DeselectObject(world, e);
    Map_UnlinkEntity(world, e);
    e->group = inner;
    e->outerGroup = outer;
    // The record now belongs to the clipboard, not to any map; Clip_Clear deletes it through its
    // handle.
    e->owner = nullptr;
    List_Prepend(c->entities, static_cast<EntityRecord**>(nullptr), e);
}

void cutBrush(Clipboard* c, MapWorld* world, UndoHistory* h, BrushRecord* b, bool groups,
              std::vector<EntityRecord*>& touched) {
    Undo_SaveBrush(h, b, UndoList::DeletedBrushes, true);
    addBounds(c, b->mins, b->maxs);
    detachBrush(world, b);
    GroupRecord* inner = groups ? Clip_CopyGroup(c, b->group) : nullptr;
    GroupRecord* outer = groups ? Clip_CopyGroup(c, b->outerGroup) : nullptr;
    // As in cutEntity, the group copies above are taken before the map's groups are released.
    Map_ReleaseBrushGroups(world, b);
    EntityRecord* owner = b->entity;
    Map_UnlinkBrush(world, b, owner);
    if (owner && std::find(touched.begin(), touched.end(), owner) == touched.end()) touched.push_back(owner);
    b->group = inner;
    b->outerGroup = outer;
    b->entity = nullptr;
    List_Prepend(c->worldBrushes, static_cast<BrushRecord**>(nullptr), b);
}

// ---- Paste -------------------------------------------------------------------------------------

// One copy's placement: p -> R (p - centre) + centre + translation when transforming, then + move.
struct PlacedCopy {
    // Set when the paste has a non-zero offset or rotation; without it turn leaves points as they
    // are.
    bool transforming = false;
    // A rotation is present, so entity angles may be rotated too.
    bool turns = false;
    float centre[3] = {0, 0, 0};
    // A 3x4 matrix stored by rows: the rotation in the first three columns of each row and the
    // translation in index r*4+3. It starts as identity with no translation.
    float matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // The shift from the clipboard's centre to the requested position; it is applied to every copy
    // after the turn.
    float move[3] = {0, 0, 0};

    // Applies the matrix about the centre, translation included, but not move; entities use it for
    // the origin alone.
    void turn(float p[3]) const {
        if (!transforming) return;
        float rel[3], out[3];
        Vec_Sub(p, centre, rel);
        K_VectorTransform(rel, matrix, out);
        for (int i = 0; i < 3; ++i)
            p[i] = out[i] + centre[i];
    }
    void place(float p[3]) const {
        turn(p);
        for (int i = 0; i < 3; ++i)
            p[i] += move[i];
    }
    // Drops the translation column, leaving the rotation that entity angles need.
    void rotation3x3(float out[9]) const {
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                out[r * 3 + col] = matrix[r * 4 + col];
    }
};

// A null vector counts as zero, so callers may pass no offset or rotation.
bool anyNonZero(const float* v) {
    return v && (v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f);
}

// State for one Clip_Paste call: placed is rewritten for each copy, and group is that copy's
// enclosing group, made anew for each copy.
struct PasteContext {
    Clipboard* clipboard;
    MapHandle map;
    MapWorld* world;
    UndoHistory* history;
    const MainSettings* settings;
    PlacedCopy placed;
    GroupRecord* group; // G: the group of this copy, or null
    bool select;
};

// With texture lock on, the texture follows the object. Example: move (16,0,0), sAxis (1,0,0) and
// sScale 0.5 lower sShift by 32, so the texture slides with the brush; the shift is then wrapped.
void keepTexture(const PasteContext& ctx, FaceRecord* f) {
    cMapFace* face = f->handle;
    if (ctx.placed.transforming) face->transformTexture(ctx.placed.centre, ctx.placed.matrix, false);
    TextureInfo& ti = f->texInfo;
    ti.sShift -= Vec_Dot(ctx.placed.move, ti.sAxis) / TexInfo_SafeScale(ti.sScale);
    ti.tShift -= Vec_Dot(ctx.placed.move, ti.tAxis) / TexInfo_SafeScale(ti.tScale);
    face->wrapTextureShift();
}

// Group fields of a new object from its entry's group copies; the innermost gains a member.
template <class R> void mapGroups(PasteContext& ctx, R* object, const R* entry) {
    if (!entry->group) return;
    object->group = Clip_MapGroup(ctx.clipboard, ctx.map, entry->group);
    // Only the innermost group gains this member; Clip_MapGroup counts each parent link.
    if (object->group) ++object->group->memberCount;
    object->outerGroup = entry->outerGroup ? Clip_MapGroup(ctx.clipboard, ctx.map, entry->outerGroup)
                                           : Group_Outermost(object->group);
}

// worldBrush is false for brushes of a pasted entity: those get no group mapping and are not added
// to the copy's group.
BrushRecord* pasteBrush(PasteContext& ctx, const BrushRecord* entry, EntityRecord* owner, bool worldBrush) {
    BrushRecord* b = Brush_CreateFromCopy(entry);
    if (!b) return nullptr;
    for (FaceRecord* f = b->firstFace; f; f = f->next)
        for (int32_t i = 0; i < f->vertexCount; ++i)
            ctx.placed.place(f->vertices[i].xyz);
    if (PatchRecord* patch = b->patch) {
        // Clamped to the grid size, so a count above kPatchGridLines never indexes past the points
        // array.
        const int32_t columns = std::min(patch->columns, int32_t(kPatchGridLines));
        const int32_t rows = std::min(patch->rows, int32_t(kPatchGridLines));
        for (int32_t col = 0; col < columns; ++col)
            for (int32_t row = 0; row < rows; ++row)
                ctx.placed.place(patch->points[col][row].xyz);
        patch->flags |= PatchFlags::NeedsUpdate;
    }
    if (OverlayRecord* overlay = b->overlay) {
        for (OverlayCorner& corner : overlay->corners)
            ctx.placed.place(corner.xyz);
        overlay->flags |= OverlayFlags::NeedsUpdate;
    }
    // The setting is read once for the whole brush.
    const bool lock = ctx.settings->TextureLock;
    for (FaceRecord* f = b->firstFace; f; f = f->next) {
        if (lock) keepTexture(ctx, f);
        // Each face and brush gets a new serial and id, so the copies never share the originals'
        // numbers.
        f->serial = Map_NextSerial(ctx.world, SerialKind::Face);
        f->handle->id = Map_AllocId(ctx.world);
    }
    Map_LinkBrush(ctx.world, b, owner);
    b->serial = Map_NextSerial(ctx.world, SerialKind::Brush);
    if (worldBrush) {
        mapGroups(ctx, b, entry);
        if (ctx.group) Map_AddBrushToGroupChain(b, ctx.group);
    }
    b->handle->update(FaceUpdate::Plane | BrushUpdate::TessellatePatch);
    if (ctx.select) Map_SelectObject(ctx.world, b);
    // Recorded once the brush is linked, placed and selected, so a redo brings it back in this
    // state.
    Undo_SaveBrush(ctx.history, b, UndoList::CreatedBrushes, true);
    Decal_InvalidateAroundBrush(b);
    return b;
}

// Its origin is turned only for entities that move by origin; other entities take the turn through
// their brushes.
EntityRecord* pasteEntity(PasteContext& ctx, const EntityRecord* entry) {
    EntityRecord* e = Entity_CreateFromCopy(entry);
    if (!e) return nullptr;
    cMapEntity* handle = e->handle;
    // The copy's brushes are pasted after it: the entry says whether it has any.
    const bool byOrigin = Entity_MovesByOrigin(entry);
    if (ctx.placed.transforming && byOrigin) {
        ctx.placed.turn(e->origin);
        if (ctx.placed.turns && ctx.settings->TransformAngles) {
            float m[9];
            ctx.placed.rotation3x3(m);
            handle->rotateAngles(m);
        }
    }
    // The move applies to every entity, transformed or not.
    for (int i = 0; i < 3; ++i)
        e->origin[i] += ctx.placed.move[i];
    // A copy placed elsewhere takes its origin pairs along; one in the original's place keeps them as held.
    if (std::memcmp(e->origin, entry->origin, sizeof e->origin) != 0 && byOrigin) handle->writeOriginKeys();
    e->owner = ctx.map;
    Map_InitEntity(ctx.world, e);
    List_Append(ctx.world->entities, ctx.world->entitiesTail, e);
    e->serial = Map_NextSerial(ctx.world, SerialKind::Entity);
    mapGroups(ctx, e, entry);
    if (ctx.group && !(e->flags & EntityFlag::World)) Map_AddEntityToGroupChain(e, ctx.group);
    handle->updateTargets();
    if (entry->modelKind != EntityModelKind::None) handle->rebuildModel(false);
    if (ctx.select) Map_SelectObject(ctx.world, e);
    return e;
}

void pasteOneCopy(PasteContext& ctx, EntityRecord* worldEntity, bool groupCopies, bool keepConnections) {
    // groupMap and newGroups are cleared for each copy, so each copy maps the clipboard's group
    // copies to groups of its own.
    Clipboard* c = ctx.clipboard;
    c->groupMap.clear();
    c->newGroups.clear();
    ctx.group = groupCopies ? Group_Create(ctx.map) : nullptr;

    QList<EntityRecord*> pasted;
    for (const EntityRecord* entry = c->entities; entry; entry = entry->next) {
        EntityRecord* e = pasteEntity(ctx, entry);
        if (!e) continue;
        pasted.append(e);
        for (const BrushRecord* b = entry->firstBrush; b; b = b->next)
            pasteBrush(ctx, b, e, false);
        e->handle->update(0);
    }
    // Links between pasted entities are renamed only when asked; Clip_Paste asks only with two or
    // more entities.
    if (keepConnections) Map_RenamePastedEntities(ctx.world, pasted);
    // Recorded after the renaming, so that a redo brings back the renamed links.
    for (EntityRecord* e : pasted)
        Undo_SaveEntity(ctx.history, e, UndoList::CreatedEntities);

    for (const BrushRecord* entry = c->worldBrushes; entry; entry = entry->next)
        pasteBrush(ctx, entry, worldEntity, true);

    // Groups are recorded once their members and selection are final, so a redo rebuilds them
    // as they are now.
    for (GroupRecord* g : c->newGroups) {
        // With no enclosing copy group, only top-level new groups are selected; with one, that
        // group alone is selected below.
        if (ctx.select && !ctx.group && !g->parent) Map_SelectObject(ctx.world, g);
        Undo_SaveGroup(ctx.history, g, UndoList::CreatedGroups);
    }
    if (GroupRecord* g = ctx.group) {
        if (ctx.select) Map_SelectObject(ctx.world, g);
        Undo_SaveGroup(ctx.history, g, UndoList::CreatedGroups);
    }
}

} // namespace

// ---- Cut and copy ------------------------------------------------------------------------------

void Clip_Cut(Clipboard* c, MapHandle map, bool restorePendingCutArg) {
    // An entity is cut with its brushes first; the brushes still selected after that are cut one
    // by one, and every cut object goes into the undo level's deleted lists.
    MapWorld* world = Map_FromHandle(map);
    if (!c || !world) return;
    restorePendingCut(c, restorePendingCutArg);
    Clip_Clear(c);
    // The selection mode is refreshed here; Clip_Copy reads it as stored.
    const bool groups = Map_UpdateSelectionMode(world) == SelectionMode::WholeGroups;

    UndoHistory* h = Undo_HistoryOf(map);
    Undo_BeginLevel(h, kCutStepName);
    // The clipboard takes the cut before listening, so onLevelUndone sees mode Cut.
    c->mode = ClipMode::Cut;
    c->source = map;
    clearBounds(c);
    listenForUndo(c, h);

    for (EntityRecord* e : selectedEntities(world))
        cutEntity(c, world, h, e, groups);

    // Entity brushes were deselected by detachBrush, so this chain holds only brushes still to
    // cut; it is copied because cutBrush changes the chain.
    std::vector<BrushRecord*> brushes;
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext)
        brushes.push_back(b);
    std::vector<EntityRecord*> touched;
    for (BrushRecord* b : brushes)
        cutBrush(c, world, h, b, groups, touched);
    // The entities that lost brushes take their bounds from the ones left.
    for (EntityRecord* e : touched)
        if (e->handle) e->handle->update(0);

    finishStep(map);
}

// Stores data copies, leaving the map untouched and opening no undo level; mode Copy keeps
// restorePendingCut from pasting anything later.
void Clip_Copy(Clipboard* c, MapHandle map, bool restorePendingCutArg) {
    MapWorld* world = Map_FromHandle(map);
    if (!c || !world) return;
    restorePendingCut(c, restorePendingCutArg);
    Clip_Clear(c);
    c->mode = ClipMode::Copy;
    c->source = map;
    const bool groups = world->selectionMode == SelectionMode::WholeGroups;
    clearBounds(c);

    for (EntityRecord* e : selectedEntities(world)) {
        addBounds(c, e->mins, e->maxs);
        EntityRecord* copy = e->handle->copyData();
        if (groups) {
            copy->group = Clip_CopyGroup(c, e->group);
            copy->outerGroup = Clip_CopyGroup(c, e->outerGroup);
        }
        for (const BrushRecord* b = e->firstBrush; b; b = b->next)
            if (b->handle) List_Prepend(copy->firstBrush, &copy->lastBrush, b->handle->copyData());
        List_Prepend(c->entities, static_cast<EntityRecord**>(nullptr), copy);
    }
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        const EntityRecord* owner = b->entity;
        // Mirrors the filter of selectedEntities: a brush of an entity copied whole is skipped, as
        // are brushes without a handle.
        const bool taken = owner && (owner->flags & EntityFlag::Selected) &&
                           !(owner->flags & EntityFlag::World) && owner->handle;
        if (taken || !b->handle) continue;
        addBounds(c, b->mins, b->maxs);
        BrushRecord* copy = b->handle->copyData();
        if (groups) {
            copy->group = Clip_CopyGroup(c, b->group);
            copy->outerGroup = Clip_CopyGroup(c, b->outerGroup);
        }
        List_Prepend(c->worldBrushes, static_cast<BrushRecord**>(nullptr), copy);
    }
}

// ---- Paste -------------------------------------------------------------------------------------

bool Clip_Paste(Clipboard* c, MapHandle map, int32_t copies, const float position[3], const float offset[3],
                const float rotation[3], bool select, bool groupCopies, bool keepConnections,
                const char* undoName) {
    MapWorld* world = Map_FromHandle(map);
    // Fails with nothing stored, or with zero or negative copies.
    if (!c || !world || !Clip_HasContent(c)) return false;
    if (copies < 1) {
        Sys_Warning("Paste: %i copies requested", copies);
        return false;
    }
    EntityRecord* worldEntity = worldEntityOf(world);
    if (c->worldBrushes && !worldEntity) {
        Sys_Warning("Paste: the map has no world entity for the brushes");
        return false;
    }

    PasteContext ctx{c, map, world, Undo_HistoryOf(map), &Sys_Settings(), {}, nullptr, select};
    // Example: bounds (0,0,0)-(64,64,64) give centre 32 on each axis; position (128,0,0) then sets
    // move to (96,-32,-32).
    Clip_GetCenter(c, ctx.placed.centre);
    if (position)
        for (int i = 0; i < 3; ++i)
            ctx.placed.move[i] = position[i] - ctx.placed.centre[i];
    const bool moves = anyNonZero(offset);
    const bool turns = anyNonZero(rotation);
    ctx.placed.transforming = moves || turns;
    ctx.placed.turns = turns;

    Undo_BeginLevel(ctx.history, undoName);
    // Any pending cut ends with a paste, so a later undo of the cut no longer changes the mode.
    stopListening(c);
    c->mode = ClipMode::Pasted;
    if (select) Map_SelectNone(world);

    int32_t entityCount = 0;
    for (const EntityRecord* e = c->entities; e; e = e->next)
        ++entityCount;
    // Renaming needs at least two entities for a link between them to exist.
    const bool keep = keepConnections && entityCount >= 2;

    // Each copy k takes k times the offset and rotation. Example: offset (64,0,0) over 3 copies
    // translates them by 64, 128 and 192.
    for (int32_t k = 1; k <= copies; ++k) {
        PlacedCopy& placed = ctx.placed;
        if (turns) {
            float m[16];
            // The dialog's angles are about x, y and z; the matrix takes them z first.
            Math_RotationMatrix(float(k) * rotation[2], float(k) * rotation[1], float(k) * rotation[0],
                                nullptr, m);
            std::memcpy(placed.matrix, m, sizeof placed.matrix);
        }
        // Rewritten for every copy, and zero without an offset, so no earlier translation stays in
        // the matrix.
        for (int i = 0; i < 3; ++i)
            placed.matrix[i * 4 + 3] = moves ? float(k) * offset[i] : 0.0f;

        pasteOneCopy(ctx, worldEntity, groupCopies, keep);
    }
    // The world entity is updated once, after all copies have added brushes to it.
    if (c->worldBrushes && worldEntity->handle) worldEntity->handle->update(0);

    finishStep(map);
    return true;
}

// ---- Centre, groups, clearing ------------------------------------------------------------------

void Clip_GetCenter(const Clipboard* c, float center[3]) {
    // The bounds' midpoint, rounded to the grid when snapping is on. Example: bounds 0..40 with
    // grid 16: the midpoint 20 gives floor(1.25 + 0.5) = 1, so 16. A grid size below 1 counts as
    // 1.
    if (!center) return;
    if (!c || c->mins[0] > c->maxs[0]) {
        Vec_Set(center, 0, 0, 0);
        return;
    }
    const MainSettings& s = Sys_Settings();
    const float grid = float(s.CurrentGridSize > 0 ? s.CurrentGridSize : 1);
    for (int i = 0; i < 3; ++i) {
        center[i] = (c->mins[i] + c->maxs[i]) * 0.5f;
        if (s.SnapToGrid) center[i] = std::floor(center[i] / grid + 0.5f) * grid;
    }
}

// Each group is copied once per clipboard, matched by serial, so objects that share a group share
// one copy and its parent chain.
GroupRecord* Clip_CopyGroup(Clipboard* c, const GroupRecord* group) {
    if (!c || !group) return nullptr;
    for (GroupRecord* copy = c->groupCopies; copy; copy = copy->next)
        if (copy->serial == group->serial) return copy;
    auto* copy = static_cast<GroupRecord*>(std::calloc(1, sizeof(GroupRecord)));
    copy->serial = group->serial;
    copy->flags = group->flags;
    // Listed before the parent is copied, so a corrupt chain that loops ends here.
    List_Prepend(c->groupCopies, static_cast<GroupRecord**>(nullptr), copy);
    copy->parent = Clip_CopyGroup(c, group->parent);
    return copy;
}

// Maps a group copy to a new group of the map, once per copy pass through groupMap; each new group
// is listed in newGroups so pasteOneCopy can record it, and a parent counts it as a member.
GroupRecord* Clip_MapGroup(Clipboard* c, MapHandle map, const GroupRecord* copy) {
    if (!c || !copy || !Map_FromHandle(map)) return nullptr;
    if (const auto it = c->groupMap.find(copy); it != c->groupMap.end()) return it->second;
    GroupRecord* group = Group_Create(map);
    c->groupMap[copy] = group; // before the parent: a looping chain of copies ends here
    if (copy->parent)
        if (GroupRecord* parent = Clip_MapGroup(c, map, copy->parent)) {
            group->parent = parent;
            ++parent->memberCount;
        }
    c->newGroups.push_back(group);
    return group;
}

// Frees everything stored and drops the undo hook. Records with a handle are the map's own, moved
// in by a cut; records without one are Clip_Copy's data copies, freed brush by brush.
void Clip_Clear(Clipboard* c) {
    if (!c) return;
    stopListening(c);
    while (EntityRecord* e = c->entities) {
        c->entities = e->next;
        if (e->handle) {
            delete e->handle; // a cut entity, with its brushes
            continue;
        }
        for (BrushRecord* b = e->firstBrush; b;) {
            BrushRecord* next = b->next;
            Brush_FreeCopy(b);
            b = next;
        }
        e->firstBrush = e->lastBrush = nullptr;
        Entity_FreeCopy(e);
    }
    while (BrushRecord* b = c->worldBrushes) {
        c->worldBrushes = b->next;
        if (b->handle)
            delete b->handle;
        else
            Brush_FreeCopy(b);
    }
    while (GroupRecord* g = c->groupCopies) {
        c->groupCopies = g->next;
        std::free(g);
    }
    c->groupMap.clear();
    c->newGroups.clear();
    // An empty clipboard has no pending cut, so restorePendingCut does nothing.
    c->mode = ClipMode::Pasted;
    clearBounds(c);
}

// Called for a map that goes away: the clipboard no longer watches its undo history, and forgets
// it as its source.
void Clip_ForgetMap(Clipboard* c, MapHandle map) {
    if (!c || !map || c->source != map) return;
    stopListening(c);
    c->source = nullptr;
}

bool Clip_HasContent(const Clipboard* c) {
    return c && (c->entities || c->worldBrushes);
}
