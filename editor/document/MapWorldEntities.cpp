/*
 * Binds entity records to game-data classes and ids, and keeps entities and paths in the world's
 * lists that track their tails. Linking runs Map_InitEntity before the append. Unlinking deselects
 * the entity, drops its cull-tree entry and frees its id before the list removal.
 * Map_RefreshAfterLoad walks every entity once after a load, inside one platform look-up pass. It
 * rebuilds deferred models and resets blend bits and texture shifts from the current settings.
 */
#include "document/MapWorldEntities.h"

#include <cmath>

#include "document/CullTree.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/WorldRefresh.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameData.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureManager.h"
#include "core/MainSettings.h"
#include "core/Platform.h"
#include "core/SysHost.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapPath.h"

GameConfig* Map_GameConfig(const MapWorld* world) {
    // A world of no document, or of one never bound (a scratch world, a tool's), has no game of its
    // own; one whose configuration was removed has none at all.
    const MapDocument* document = Project_FromWorld(world);
    if (!document || (!document->gameConfig && document->gameConfigName.isEmpty())) return GameCfg_Current();
    return document->gameConfig;
}

EntityClass* Map_FindEntityClass(const MapWorld* world, EntityRecord* entity) {
    if (!world || !entity || !entity->classname) return nullptr;
    const GameConfig* config = Map_GameConfig(world);
    // The flags pick the selector in the order World, Point, then solid, so an entity carrying
    // both World and Point is looked up only as a world class.
    if (entity->flags & EntityFlag::World)
        return Fgd_FindClassInConfig(config, entity->classname, ClassSelector::World);
    if (entity->flags & EntityFlag::Point) {
        if (EntityClass* eclass = Fgd_FindClassInConfig(config, entity->classname, ClassSelector::Point))
            return eclass;
        EntityClass* eclass = Fgd_FindClassInConfig(config, entity->classname, ClassSelector::Solid);
        // Clearing the flag makes every later call for this entity skip the point search and go
        // straight to the solid look-up below; nothing changes when neither class matches.
        if (eclass) entity->flags &= ~EntityFlag::Point;
        return eclass;
    }
    return Fgd_FindClassInConfig(config, entity->classname, ClassSelector::Solid);
}

void Map_InitEntity(MapWorld* world, EntityRecord* entity) {
    cMapEntity* handle = cMapEntity::fromRecord(entity);
    // A null world or a record without a handle leaves the entity unbound and takes no id.
    if (!world || !handle) return;
    EntityClass* eclass = Map_FindEntityClass(world, entity);
    handle->entityClass = eclass;
    // Map_UnlinkEntity gives this id back through Map_FreeObjectId.
    handle->id = Map_AllocId(world);
    handle->setClass(eclass);
}

void Map_LinkEntity(MapWorld* world, EntityRecord* entity) {
    if (!world || !entity) return;
    // Initialising before the append means the entity already carries its class and id when it
    // appears in the list.
    Map_InitEntity(world, entity);
    List_Append(world->entities, world->entitiesTail, entity);
    entity->owner = Map_Handle(world);
}

void Map_UnlinkEntity(MapWorld* world, EntityRecord* entity) {
    if (!world || !entity) return;
    // The entity leaves the selection and the cull tree while it is still in the world, its id is
    // freed before the list removal, and its owner is cleared last.
    Map_DeselectObject(world, entity);
    Cull_RemoveFromWorld(world, entity);
    Map_FreeObjectId(world, Object_FromRecord(entity));
    List_Remove(world->entities, &world->entitiesTail, entity);
    entity->owner = nullptr;
}

void Map_LinkPath(MapWorld* world, PathRecord* path) {
    if (!world || !path) return;
    List_Append(world->paths, world->pathsTail, path);
    // Serials come from the world's path counter at link time; sortsBefore in the path operations
    // orders nodes by them.
    path->serial = Map_NextSerial(world, SerialKind::Path);
    path->owner = Map_Handle(world);
}

void Map_UnlinkPath(MapWorld* world, PathRecord* path) {
    if (!world || !path) return;
    // Every node is deselected so the selection chain keeps no node of a path leaving the list;
    // node ids are not freed here, and Map_DeletePath frees them itself.
    for (NodeRecord* node = path->firstNode; node; node = node->next)
        Map_DeselectObject(world, node);
    List_Remove(world->paths, &world->pathsTail, path);
}

void Map_RefreshAfterLoad(MapWorld* world) {
    if (!world) return;
    // The settings are read once, so every entity and face in the pass follows the same values.
    const bool entityBlend = Sys_Settings().EntityTransparency;
    const bool textureBlend = Sys_Settings().TextureTransparency;
    // One look-up pass for every entity's model and sprite: a map names the same few for
    // thousands of entities (lights), and a name found nowhere is searched for once.
    Plat_BeginLookupPass();
    for (EntityRecord* e = world->entities; e; e = e->next) {
        if ((e->flags & EntityFlag::RefreshAfterLoad) && e->handle) {
            // The flag is cleared before the rebuild, so a later refresh does not rebuild this
            // model again.
            e->flags &= ~EntityFlag::RefreshAfterLoad;
            e->handle->update(EntityUpdate::RebuildModel);
        }
        // Blend is applied to every entity, whether or not it was flagged.
        Map_UpdateEntityBlend(e, entityBlend);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            for (FaceRecord* f = b->firstFace; f; f = f->next) {
                const ShaderRecord* tex = f->texture;
                if (!tex) continue;
                // Shifts are kept within one texture size so they stay small in files.
                if (tex->width > 0 && tex->height > 0 && !(tex->flags & SHADER_NO_SHIFT_WRAP)) {
                    f->texInfo.sShift = std::fmod(f->texInfo.sShift, float(tex->width));
                    f->texInfo.tShift = std::fmod(f->texInfo.tShift, float(tex->height));
                }
                // The bit is both set and cleared, so turning TextureTransparency off removes
                // blending that an earlier refresh set.
                if (textureBlend && (tex->flags & SHADER_TRANSPARENT))
                    f->flags |= FaceFlags::Blended;
                else
                    f->flags &= ~FaceFlags::Blended;
            }
    }
    Plat_EndLookupPass();
}

void Map_MarkModified(MapHandle map) {
    // A null handle does nothing.
    if (map) Project_SetModified(map);
}

void Map_CullUpdateEntity(MapWorld* world, EntityRecord* entity) {
    // The world entity is never passed to the cull tree here; any other entity is, given a world.
    if (world && entity && !(entity->flags & EntityFlag::World)) Cull_UpdateWorldEntity(world, entity);
}
