/*
 * Typed, null-safe front ends for a world's hooks table. Each World_* call finds the table through
 * World_Hooks(map), forwards to it, and otherwise does nothing or returns a neutral answer. The
 * many overloads of Link, Unlink, Deselect, CullUpdate and JoinGroup only tag the record with its
 * MapObjectKind and hand it, untyped and with its parent, to one shared forwarder. The World_Of*
 * functions climb face to brush to entity to owner to reach the handle. The game configuration is
 * the one call with a real fallback, and the profile and texture lists are derived from whatever
 * it answers.
 */
#include "map/WorldHooks.h"

#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"

#include "map/MapBrush.h"
#include "map/MapFace.h"
#include "map/ObjectRecords.h"

// Every lookup by object ends here: a brush or face reaches its map only through its entity's
// owner, so a detached entity makes its whole subtree worldless.
MapHandle World_OfEntity(const EntityRecord* entity) {
    return entity ? entity->owner : nullptr;
}

// Any null link on the way returns null, and World_Hooks then treats every call for the object as
// having no world.
MapHandle World_OfBrush(const BrushRecord* brush) {
    return brush ? World_OfEntity(brush->entity) : nullptr;
}

MapHandle World_OfFace(const FaceRecord* face) {
    return face ? World_OfBrush(face->brush) : nullptr;
}

// Returning -1 without a world matches the hook's own answer when no id is left, so callers need
// to test for only one failure value.
int32_t World_AllocId(MapHandle map) {
    const WorldHooks* hooks = World_Hooks(map);
    return hooks ? hooks->allocId(map) : -1;
}

void World_FreeId(MapHandle map, cMapObject* object) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->freeId(map, object);
}

// The hook never returns 0 because serials start at 1, so a 0 here can only mean the map has no
// world.
int32_t World_NextSerial(MapHandle map, SerialKind kind) {
    const WorldHooks* hooks = World_Hooks(map);
    return hooks ? hooks->nextSerial(map, kind) : 0;
}

namespace {

// The single forwarder for all kinds; root kinds such as entity, group, path and camera pass a
// null parent.
void link(MapHandle map, MapObjectKind kind, void* record, void* parent) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->link(map, kind, record, parent);
}

void unlink(MapHandle map, MapObjectKind kind, void* record, void* parent) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->unlink(map, kind, record, parent);
}

void deselect(MapHandle map, MapObjectKind kind, void* record) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->deselect(map, kind, record);
}

void cullUpdate(MapHandle map, MapObjectKind kind, void* record) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->cullUpdate(map, kind, record);
}

// The group is passed on as given; this layer does not check it against the record's map.
void joinGroup(MapHandle map, MapObjectKind kind, void* record, GroupRecord* group) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->joinGroup(map, kind, record, group);
}

} // namespace

void World_Link(MapHandle map, EntityRecord* entity) {
    link(map, MapObjectKind::Entity, entity, nullptr);
}
void World_Link(MapHandle map, BrushRecord* brush, EntityRecord* entity) {
    link(map, MapObjectKind::Brush, brush, entity);
}
void World_Link(MapHandle map, FaceRecord* face, BrushRecord* brush) {
    link(map, MapObjectKind::Face, face, brush);
}
void World_Link(MapHandle map, GroupRecord* group) {
    link(map, MapObjectKind::Group, group, nullptr);
}
void World_Link(MapHandle map, PathRecord* path) {
    link(map, MapObjectKind::Path, path, nullptr);
}
void World_Link(MapHandle map, CameraRecord* camera) {
    link(map, MapObjectKind::Camera, camera, nullptr);
}

void World_Unlink(MapHandle map, BrushRecord* brush, EntityRecord* entity) {
    unlink(map, MapObjectKind::Brush, brush, entity);
}
void World_Unlink(MapHandle map, GroupRecord* group) {
    unlink(map, MapObjectKind::Group, group, nullptr);
}
void World_Unlink(MapHandle map, PathRecord* path) {
    unlink(map, MapObjectKind::Path, path, nullptr);
}
void World_Unlink(MapHandle map, CameraRecord* camera) {
    unlink(map, MapObjectKind::Camera, camera, nullptr);
}

void World_Deselect(MapHandle map, BrushRecord* brush) {
    deselect(map, MapObjectKind::Brush, brush);
}
void World_Deselect(MapHandle map, FaceRecord* face) {
    deselect(map, MapObjectKind::Face, face);
}
void World_Deselect(MapHandle map, GroupRecord* group) {
    deselect(map, MapObjectKind::Group, group);
}
void World_Deselect(MapHandle map, NodeRecord* node) {
    deselect(map, MapObjectKind::Node, node);
}

void World_CullUpdate(MapHandle map, EntityRecord* entity) {
    cullUpdate(map, MapObjectKind::Entity, entity);
}
void World_CullUpdate(MapHandle map, BrushRecord* brush) {
    cullUpdate(map, MapObjectKind::Brush, brush);
}

void World_MarkModified(MapHandle map) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->markModified(map);
}

// The current configuration is used only when there is no table. A world whose hook answers null
// yields null here, not the current configuration.
GameConfig* World_GameConfig(MapHandle map) {
    const WorldHooks* hooks = World_Hooks(map);
    return hooks ? hooks->gameConfig(map) : GameCfg_Current();
}

// This follows World_GameConfig, so a detached object gets the profile of the current
// configuration.
const MapProfileRecord* World_Profile(MapHandle map) {
    return GameCfg_ProfileOf(World_GameConfig(map));
}

TextureLists* World_TextureLists(MapHandle map) {
    return GameCfg_TextureListsOf(World_GameConfig(map));
}

EntityRecord* World_Entities(MapHandle map) {
    const WorldHooks* hooks = World_Hooks(map);
    return hooks ? hooks->entities(map) : nullptr;
}

void World_SetSky(MapHandle map, void* sky, const float axis[3], float rotation) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->setSky(map, sky, axis, rotation);
}

void World_JoinGroup(MapHandle map, EntityRecord* entity, GroupRecord* group) {
    joinGroup(map, MapObjectKind::Entity, entity, group);
}
void World_JoinGroup(MapHandle map, BrushRecord* brush, GroupRecord* group) {
    joinGroup(map, MapObjectKind::Brush, brush, group);
}

// This is not routed through the kind-tagged forwarders because only groups are dissolved.
void World_DissolveGroup(MapHandle map, GroupRecord* group) {
    if (const WorldHooks* hooks = World_Hooks(map)) hooks->dissolveGroup(map, group);
}
