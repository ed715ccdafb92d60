// The world's side of the hooks its objects call (map/WorldHooks.h).
#include <cstring>

#include "document/CullTree.h"
#include "document/GroupChain.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "map/MapBrush.h"
#include "map/MapCamera.h"
#include "map/MapFace.h"
#include "map/WorldHooks.h"

namespace {

// Each hook takes the MapHandle that objects hold, turns it into the world with Map_FromHandle and
// forwards to the world-level function.
int32_t allocId(MapHandle map) {
    return Map_AllocId(Map_FromHandle(map));
}

void freeId(MapHandle map, cMapObject* object) {
    Map_FreeObjectId(Map_FromHandle(map), object);
}

int32_t nextSerial(MapHandle map, SerialKind kind) {
    return Map_NextSerial(Map_FromHandle(map), kind);
}

// record and parent arrive untyped and kind alone decides the cast, so a caller must pass a record
// of the matching type, and for brushes and faces a parent of the matching type.
void link(MapHandle map, MapObjectKind kind, void* record, void* parent) {
    MapWorld* world = Map_FromHandle(map);
    switch (kind) {
    case MapObjectKind::Entity: {
        auto* entity = static_cast<EntityRecord*>(record);
        // The entity gets its class and id before it is placed in the list.
        Map_InitEntity(world, entity);
        // The world entity goes first; a further one (a file may hold two) keeps its place in
        // creation order, so a map read and written keeps its entity order.
        const bool worldFirst = world->entities && (world->entities->flags & EntityFlag::World);
        if ((entity->flags & EntityFlag::World) && !worldFirst)
            List_Prepend(world->entities, &world->entitiesTail, entity);
        else
            List_Append(world->entities, world->entitiesTail, entity);
        break;
    }
    case MapObjectKind::Brush:
        Map_LinkBrush(world, static_cast<BrushRecord*>(record), static_cast<EntityRecord*>(parent));
        break;
    case MapObjectKind::Face:
        // Faces go through the Map_LinkBrush overload that takes a face with its brush as parent.
        Map_LinkBrush(world, static_cast<FaceRecord*>(record), static_cast<BrushRecord*>(parent));
        break;
    case MapObjectKind::Group:
        Map_LinkGroup(world, static_cast<GroupRecord*>(record));
        break;
    case MapObjectKind::Path:
        Map_LinkPath(world, static_cast<PathRecord*>(record));
        break;
    case MapObjectKind::Camera:
        Map_LinkCamera(world, static_cast<CameraRecord*>(record), Map_Handle(world));
        break;
    default:
        break; // patches, overlays and nodes live in their carriers' lists
    }
}

// Only brushes, groups, paths and cameras are handled here; every other kind, entities and faces
// included, falls to the default and does nothing.
void unlink(MapHandle map, MapObjectKind kind, void* record, void* parent) {
    MapWorld* world = Map_FromHandle(map);
    switch (kind) {
    case MapObjectKind::Brush:
        Map_UnlinkBrush(world, static_cast<BrushRecord*>(record), static_cast<EntityRecord*>(parent));
        break;
    case MapObjectKind::Group:
        Map_UnlinkGroup(world, static_cast<GroupRecord*>(record));
        break;
    case MapObjectKind::Path:
        Map_UnlinkPath(world, static_cast<PathRecord*>(record));
        break;
    case MapObjectKind::Camera:
        Map_UnlinkCamera(world, static_cast<CameraRecord*>(record), map);
        break;
    default:
        break;
    }
}

void deselect(MapHandle map, MapObjectKind kind, void* record) {
    MapWorld* world = Map_FromHandle(map);
    // Each case casts to its record type so that the matching Map_DeselectObject overload is
    // chosen; any kind not listed does nothing.
    switch (kind) {
    case MapObjectKind::Entity:
        Map_DeselectObject(world, static_cast<EntityRecord*>(record));
        break;
    case MapObjectKind::Brush:
        Map_DeselectObject(world, static_cast<BrushRecord*>(record));
        break;
    case MapObjectKind::Face:
        Map_DeselectObject(world, static_cast<FaceRecord*>(record));
        break;
    case MapObjectKind::Group:
        Map_DeselectObject(world, static_cast<GroupRecord*>(record));
        break;
    case MapObjectKind::Node:
        Map_DeselectObject(world, static_cast<NodeRecord*>(record));
        break;
    case MapObjectKind::Camera:
        Map_DeselectObject(world, static_cast<CameraRecord*>(record));
        break;
    default:
        break;
    }
}

void cullUpdate(MapHandle map, MapObjectKind kind, void* record) {
    MapWorld* world = Map_FromHandle(map);
    // Only entities and brushes are re-inserted, and the entity route skips the world entity.
    if (kind == MapObjectKind::Entity)
        Map_CullUpdateEntity(world, static_cast<EntityRecord*>(record));
    else if (kind == MapObjectKind::Brush)
        Cull_UpdateWorldBrush(world, static_cast<BrushRecord*>(record));
}

void markModified(MapHandle map) {
    Map_MarkModified(map);
}

GameConfig* gameConfig(MapHandle map) {
    return Map_GameConfig(Map_FromHandle(map));
}

EntityRecord* entities(MapHandle map) {
    // Returns the head of the world's entity list, which link keeps led by the world entity once
    // one is linked.
    return Map_FromHandle(map)->entities;
}

void setSky(MapHandle map, void* sky, const float axis[3], float rotation) {
    MapWorld* world = Map_FromHandle(map);
    world->sky = sky;
    // The copy length is the size of skyAxis, so the caller's axis array must be at least that
    // long.
    std::memcpy(world->skyAxis, axis, sizeof world->skyAxis);
    world->skyRotation = rotation;
}

// The map handle is not used; only entities and brushes join a group chain, and any other kind is
// ignored.
void joinGroup(MapHandle, MapObjectKind kind, void* record, GroupRecord* group) {
    if (kind == MapObjectKind::Entity)
        Map_AddEntityToGroupChain(static_cast<EntityRecord*>(record), group);
    else if (kind == MapObjectKind::Brush)
        Map_AddBrushToGroupChain(static_cast<BrushRecord*>(record), group);
}

void dissolveGroup(MapHandle map, GroupRecord* group) {
    Map_DissolveGroup(Map_FromHandle(map), group, false);
}

// The initializers are positional, so their order must follow the field order of WorldHooks;
// reordering one without the other binds a hook to the wrong slot.
constexpr WorldHooks kHooks = {allocId,  freeId,     nextSerial,   link,       unlink,
                               deselect, cullUpdate, markModified, gameConfig, entities,
                               setSky,   joinGroup,  dissolveGroup};

} // namespace

const WorldHooks* Map_WorldHooks() {
    // The table is a namespace-scope constant, so the pointer stays valid for the whole run and
    // every caller shares it.
    return &kHooks;
}
