// Entity handles and records: construction, copies, duplication, destruction and the plain
// entity entries plugins call.
#include "map/MapEntity.h"

#include <cstring>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/System.h"
#include "map/KeptBrush.h"
#include "map/MapBrush.h"
#include "map/WorldHooks.h"

namespace {

// The 48 bytes from body through the reserved block, stored and copied whole.
constexpr size_t kModelBlockStart = offsetof(EntityRecord, body);
// The size is the byte distance from body to keyNames, so it covers every field declared between
// them in EntityRecord; a field added in that range grows it and trips the assert below.
constexpr size_t kModelBlockSize = offsetof(EntityRecord, keyNames) - kModelBlockStart;
static_assert(kModelBlockSize == 48);
// GL state word, render colour, rendermode, renderfx.
constexpr size_t kRenderBlockStart = offsetof(EntityRecord, blendState);
// The render block is the bytes from blendState up to body, so copyBlocks depends on blendState
// being declared before body with nothing unrelated in between.
constexpr size_t kRenderBlockSize = offsetof(EntityRecord, body) - kRenderBlockStart;
static_assert(kRenderBlockSize == 16);

// Both a null pointer and an empty text give null, so a record built through this never owns an
// empty classname copy; any other text is copied with Sys_StrDup.
char* dupOrNull(const char* text) {
    return text && *text ? Sys_StrDup(text) : nullptr;
}

// Both blocks are copied byte for byte, pointers in the model block included, so the destination
// ends up with the same entry values as the source.
void copyBlocks(EntityRecord* to, const EntityRecord* from) {
    std::memcpy(reinterpret_cast<char*>(to) + kRenderBlockStart,
                reinterpret_cast<const char*>(from) + kRenderBlockStart, kRenderBlockSize);
    std::memcpy(reinterpret_cast<char*>(to) + kModelBlockStart,
                reinterpret_cast<const char*>(from) + kModelBlockStart, kModelBlockSize);
}

// Each destination name is passed to Sys_Free before it is replaced, so the destination must hold
// null or Sys_Alloc-owned names in all kEntityKeyRoles slots; a null source name leaves the slot
// null.
void copyKeyNames(EntityRecord* to, const EntityRecord* from) {
    for (int i = 0; i < kEntityKeyRoles; ++i) {
        Sys_Free(to->keyNames[i]);
        to->keyNames[i] = from->keyNames[i] ? Sys_StrDup(from->keyNames[i]) : nullptr;
    }
}

void copyVec(float* to, const float* from) {
    std::memcpy(to, from, 3 * sizeof(float));
}

// Called only after World_Link, so the serial is drawn from the world the entity now belongs to.
void assignSerial(MapHandle map, EntityRecord* e) {
    e->serial = World_NextSerial(map, SerialKind::Entity);
}

using FindTest = bool (*)(const EntityRecord*, const char*, const char*);

// The search starts at start->next and follows next links to the end of the list; a null start or
// a null first text ends it at once with null. The second text is handed to the test unchanged.
EntityRecord* findAfter(EntityRecord* start, const char* a, const char* b, FindTest test) {
    if (!start || !a) return nullptr;
    for (EntityRecord* e = start->next; e; e = e->next)
        if (test(e, a, b)) return e;
    return nullptr;
}

} // namespace

// ---- Handle ----------------------------------------------------------------------------------------

cMapEntity::cMapEntity()
    : cMapDrawable(MapObjectKind::Entity, sizeof(EntityRecord)),
      record(static_cast<EntityRecord*>(cMapObject::record())) {
    displayColor = kObjectColorBlack;
    resetBounds();
    record->epairs = nullptr;
}

// The next brush is read before the delete, because deleting the object frees the record whose
// next link the walk needs.
cMapEntity::~cMapEntity() {
    for (BrushRecord* brush = record->firstBrush; brush;) {
        BrushRecord* next = brush->next;
        delete Object_FromRecord(brush);
        brush = next;
    }
    // The list ends are cleared so that nothing called after this step can reach the deleted
    // brushes.
    record->firstBrush = record->lastBrush = nullptr;
    KeptBrush_FreeList(record->keptBrushes);
    releaseModel();
    EPair_FreeList(&record->epairs);
    Sys_Free(record->classname);
    Sys_Free(record->targetname);
    // Nulled after freeing so that freeKeyNames and any later reader of the record see no freed
    // names.
    record->classname = record->targetname = nullptr;
    freeKeyNames();
    targets.clear();
}

void cMapEntity::freeKeyNames() {
    Entity_FreeKeyNames(record);
}

void Entity_FreeKeyNames(EntityRecord* record) {
    if (!record) return;
    for (char*& name : record->keyNames) {
        Sys_Free(name);
        name = nullptr;
    }
}

void cMapEntity::resetBounds() {
    // An entity with brushes keeps its bounds; only a brushless one gets the box about its origin.
    if (!record->firstBrush) setBoundsAboutOrigin();
    // The flags stay: they are what the entity's pairs say, with a class or without.
    displayColor = (record->flags & EntityFlag::World) ? kEntityWorldColor : kEntityNoClassColor;
}

// Example: origin (100, 0, -16) gives mins (92, -8, -24) and maxs (108, 8, -8).
void cMapEntity::setBoundsAboutOrigin() {
    for (int i = 0; i < 3; ++i) {
        record->mins[i] = record->origin[i] - 8.0f;
        record->maxs[i] = record->origin[i] + 8.0f;
    }
}

void cMapEntity::markModified() const {
    World_MarkModified(record->owner);
}

// ---- Creation and copies ---------------------------------------------------------------------------

EntityRecord* Entity_Alloc(const char* classname, const float origin[3], uint32_t flags) {
    // Without an origin, the record keeps the origin the constructor left, and the bounds below
    // collapse onto it.
    cMapEntity* entity = new cMapEntity;
    EntityRecord* e = entity->record;
    e->serial = 0;
    if (origin) copyVec(e->origin, origin);
    // These overwrite the box resetBounds set in the constructor, which was taken about the origin
    // before it was copied in: the bounds become a zero-size box at the origin.
    copyVec(e->mins, e->origin);
    copyVec(e->maxs, e->origin);
    e->classname = dupOrNull(classname);
    e->flags = flags | EntityFlag::NeedsUpdate;
    return e;
}

EntityRecord* Entity_Create(MapHandle map, const char* classname, const float origin[3], uint32_t flags) {
    EntityRecord* e = Entity_Alloc(classname, origin, flags);
    // Without world hooks the entity is returned unlinked, with serial 0 and no owner, just as
    // Entity_Alloc made it.
    if (!World_Hooks(map)) return e;
    World_Link(map, e); // the world entity goes first
    assignSerial(map, e);
    e->owner = map;
    return e;
}

EntityRecord* Entity_CreateFromCopy(const EntityRecord* copy) {
    if (!copy) return nullptr;
    EntityRecord* e = Entity_Alloc(copy->classname, copy->origin, copy->flags);
    // Reassigned to drop the NeedsUpdate bit Entity_Alloc added, unless the source carried it; the
    // result is neither linked nor given a serial.
    e->flags = copy->flags;
    copyVec(e->angles, copy->angles);
    // The source's bounds replace the zero-size box Entity_Alloc set.
    copyVec(e->mins, copy->mins);
    copyVec(e->maxs, copy->maxs);
    copyKeyNames(e, copy);
    e->spawnflags = copy->spawnflags;
    copyBlocks(e, copy);
    e->epairs = EPair_CopyList(copy->epairs);
    return e;
}

EntityRecord* Entity_CreateFromSnapshot(const EntitySnapshot* snapshot) {
    if (!snapshot) return nullptr;
    EntityRecord* e = Entity_Alloc(snapshot->classname, snapshot->origin, snapshot->flags);
    cMapEntity* entity = e->handle;
    // The snapshot's serial is restored instead of drawing a new one; the flags keep the
    // NeedsUpdate bit from Entity_Alloc, since they are not reassigned.
    e->serial = snapshot->serial;
    copyVec(e->angles, snapshot->angles);
    copyVec(e->mins, snapshot->mins);
    copyVec(e->maxs, snapshot->maxs);
    e->spawnflags = snapshot->spawnflags;
    e->epairs = EPair_CopyList(snapshot->epairs);
    e->keptBrushes = KeptBrush_CopyList(snapshot->keptBrushes);
    entity->displayColor = snapshot->color;
    entity->refreshKeyNames(false); // the class is bound when the entity is linked
    // The targets are rebuilt from the pairs just copied, because the snapshot keeps no target
    // list.
    entity->updateTargets();
    return e;
}

EntityRecord* cMapEntity::copyData() const {
    // No cMapEntity is constructed for this record; Entity_FreeCopy frees only records without a
    // handle.
    EntityRecord* copy = static_cast<EntityRecord*>(Sys_Alloc(sizeof(EntityRecord)));
    // The kind goes along (a paste rebuilds the drawable from it); the drawable itself stays.
    copy->modelKind = record->modelKind;
    copy->classname = record->classname ? Sys_StrDup(record->classname) : nullptr;
    copyKeyNames(copy, record);
    copyVec(copy->origin, record->origin);
    copyVec(copy->angles, record->angles);
    copyVec(copy->mins, record->mins);
    copyVec(copy->maxs, record->maxs);
    // As in duplicate, the selected bit is cleared so a paste does not arrive selected.
    copy->flags = record->flags & ~EntityFlag::Selected;
    copy->spawnflags = record->spawnflags;
    copyBlocks(copy, record);
    copy->epairs = EPair_CopyList(record->epairs);
    return copy;
}

void Entity_FreeCopy(EntityRecord* copy) {
    // A record with a handle belongs to a live cMapEntity, whose destructor frees it; such a
    // record is left alone.
    if (!copy || copy->handle) return;
    EPair_FreeList(&copy->epairs);
    Sys_Free(copy->classname);
    Sys_Free(copy->targetname);
    Entity_FreeKeyNames(copy);
    Sys_Free(copy);
}

EntityRecord* cMapEntity::duplicate() {
    // The copy is not in the selection list, so it must not carry the selected bit.
    EntityRecord* e = Entity_Alloc(record->classname, record->origin, record->flags & ~EntityFlag::Selected);
    cMapEntity* copy = e->handle;
    copyKeyNames(e, record);
    copyVec(e->angles, record->angles);
    e->spawnflags = record->spawnflags;
    // The owner is set before linking so that the serial and any modification mark go to the same
    // world as the source.
    e->owner = record->owner;
    if (World_Hooks(record->owner)) {
        World_Link(record->owner, e); // at the tail: the world entity is never duplicated
        assignSerial(record->owner, e);
    }
    copyBlocks(e, record);
    e->epairs = EPair_CopyList(record->epairs);
    // Visgroups follow the copy only when the KeepCloneVisGroup setting is on; otherwise the
    // duplicate starts in none.
    if (Sys_Settings().KeepCloneVisGroup) copy->visGroups.addAll(visGroups);
    // Runs last, after the pairs and render bytes are in place, so the class keys and model are
    // worked out from the copied data.
    copy->update(EntityUpdate::ClassKeys | EntityUpdate::RebuildModel);
    return e;
}

// ---- Plain API ---------------------------------------------------------------------------------------

void Entity_Update(EntityRecord* entity, uint32_t bits) {
    // A null record, or one without a handle, is ignored.
    if (cMapEntity* handle = cMapEntity::fromRecord(entity)) handle->update(bits);
}

void Entity_SetColor(EntityRecord* entity, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (cMapEntity* handle = cMapEntity::fromRecord(entity))
        handle->displayColor = Color_FromBytes(r, g, b, a);
}

void Entity_GetColor(const EntityRecord* entity, uint8_t* rgba) {
    // Nothing is written when the record has no handle or rgba is null.
    if (cMapEntity* handle = cMapEntity::fromRecord(entity); handle && rgba)
        Color_ToBytes(handle->displayColor, rgba);
}

EntityRecord* Entity_FindByClassname(EntityRecord* start, const char* name) {
    return findAfter(start, name, nullptr, [](const EntityRecord* e, const char* n, const char*) {
        return e->classname && std::strcmp(e->classname, n) == 0;
    });
}

EntityRecord* Entity_FindByTargetname(EntityRecord* start, const char* name) {
    return findAfter(start, name, nullptr, [](const EntityRecord* e, const char* n, const char*) {
        return e->targetname && std::strcmp(e->targetname, n) == 0;
    });
}

EntityRecord* Entity_FindByKeyValue(EntityRecord* start, const char* key, const char* value) {
    // A null value ends the search here; a null key or start is caught by findAfter.
    if (!value) return nullptr;
    return findAfter(start, key, value, [](const EntityRecord* e, const char* k, const char* v) {
        const EPair* pair = EPair_Find(e->epairs, k);
        // A pair whose value is null never matches, so only an entity whose first pair of the key
        // holds exactly this value is returned.
        return pair && pair->value && std::strcmp(pair->value, v) == 0;
    });
}
