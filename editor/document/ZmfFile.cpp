// The byte stream of a project pass and one serializer routine per record kind. Each routine
// lists its record's fields once, in file order; the pass's direction decides whether a field
// is taken from the world or put into it.
#include "document/ZmfFile.h"

#include <QGuiApplication>
#include <QFile>
#include <QKeySequence>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Prompt.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/VisGroup.h"
#include "gamedata/EntityClass.h"
#include "map/EPair.h"
#include "map/KeptBrush.h"
#include "map/FaceOrder.h"
#include "map/FaceSource.h"
#include "map/MapBrush.h"
#include "map/MapCamera.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"
#include "map/MapPath.h"

// Reads and writes a project file through one routine per record kind, where each routine keeps
// one field order for both directions: when writing it copies values out of the world's records,
// and when reading it allocates new records, links them into the world and fills them. The
// ProjectSerializer is shared by every routine and carries the direction, the file version, the
// read position, a map from group serial to group, the highest group serial seen and the answer to
// the bug-fix question. Entities call the brush routine, brushes call the face routine and then
// the patch or overlay block, and paths call the node routine. Fields that arrived in later
// versions are read or written only when s.version reaches that version. Groups are looked up by
// serial when a brush or entity finishes reading, so a group that has not been read by then
// resolves to no group.
static_assert(std::endian::native == std::endian::little, "project files are copied as little-endian blocks");

namespace {

// The entity's render settings and the block after them travel as raw bytes.
constexpr size_t kRenderBlockOffset = offsetof(EntityRecord, blendState);
// 16 bytes starting at blendState are copied raw with no per-field conversion, so their meaning on
// disk is whatever the struct layout is.
constexpr qsizetype kRenderBlockBytes = 16;
// The block starting at body follows the render block directly; files from version 115 on hold 48
// bytes of it.
constexpr size_t kExtraBlockOffset = offsetof(EntityRecord, body);
constexpr qsizetype kExtraBlockBytes = 48;
// Older files hold only the first 16 bytes of this block; the reader zeroes all 48 bytes first, so
// the remaining 32 stay zero.
constexpr qsizetype kOldExtraBlockBytes = 16; // before version 115
// These asserts pin the raw blocks to fixed offsets, back to back and ending where keyNames
// starts, so a struct layout change fails the build instead of silently changing the file format.
static_assert(kRenderBlockOffset == 176 && kExtraBlockOffset == kRenderBlockOffset + kRenderBlockBytes);
static_assert(offsetof(EntityRecord, keyNames) == kExtraBlockOffset + kExtraBlockBytes);

// Before version 120 each column stored only its first 16 points, and only the first 16 columns
// were stored.
constexpr qsizetype kOldPatchLines = 16; // the control grid before version 120
// A plane takes 3 normal floats, one dist float and one type int, so 12 + 4 + 4 = 20 bytes; this
// is used as a minimum size when checking face counts.
constexpr qsizetype kPlaneBytes = 20;
// Overlay corners are copied raw as one 96-byte block.
constexpr qsizetype kOverlayCornerBytes = sizeof(OverlayCorner) * kOverlayCorners;
static_assert(kOverlayCornerBytes == 96);

// These are update masks handed to the entity and brush handles once their records are fully read.
constexpr uint32_t kUpdateEntityAfterLoad = 0x38A;
constexpr uint32_t kUpdateBrushAfterLoad = 10;

// The key-name roles in file order, each with the version that brought it.
struct KeyNameField {
    // Indexes entity->keyNames.
    int32_t role;
    // The first file version that carries this string; older files have no bytes for it.
    int32_t since;
};
// The order here is the file order. A role whose since value is above the file version is skipped
// on reading, so its keyNames slot keeps what Entity_Alloc left in it.
constexpr KeyNameField kKeyNameFields[] = {
    {KEY_SPAWNFLAGS, 0},     {KEY_ORIGIN, 113},         {KEY_ANGLES, 113},         {KEY_SCALE, 114},
    {KEY_TARGETNAME, 116},   {KEY_TARGET, 116},         {KEY_SKYNAME, 117},        {KEY_STUDIO_MODEL, 119},
    {KEY_SPRITE_MODEL, 119}, {KEY_PARTICLE_MODEL, 119}, {KEY_INSTANCE_MODEL, 119}, {KEY_TEXTURE, 119},
    {KEY_SCRIPT, 121},
};
// Makes sure the table has exactly one entry per key role.
static_assert(std::size(kKeyNameFields) == kEntityKeyRoles);

// A texture takes the full TextureInfo from version 118 on and the shorter old size before that;
// here the result only feeds minimum-size checks.
qsizetype textureBytes(const ProjectSerializer& s) {
    return s.version >= 118 ? qsizetype(sizeof(TextureInfo)) : kZmfOldTextureBytes;
}

// A count read from the file must be possible: not negative, within the data model, and small
// enough for the rest of the file to hold that many records of at least minBytes each. A count
// the reader would refuse is not written either: the write stops, and the file it would replace
// stays.
bool checkCount(const ProjectSerializer& s, int32_t count, int32_t limit, qsizetype minBytes,
                const char* what) {
    // A writer has no bytes left to compare against, so only the limit applies, and a refusal here
    // makes the whole write stop.
    if (s.writing) {
        if (count >= 0 && count <= limit) return true;
        Sys_Error("%s count %i over the limit of %i: not saved", what, count, limit);
        return false;
    }
    // Example: a count of 1000 with minBytes 8 needs at least 8000 unread bytes, so a corrupt huge
    // count fails here before anything is allocated.
    if (count < 0 || count > limit || qsizetype(count) * minBytes > Project_Remaining(s)) {
        Sys_Error("bad %s count %i", what, count);
        return false;
    }
    return true;
}

// Serial 0 means no group. An unknown serial also gives null, so a reference to a group that is
// absent or not read yet is dropped.
GroupRecord* findGroup(const ProjectSerializer& s, int32_t serial) {
    if (serial == 0) return nullptr;
    const auto it = s.groupsBySerial.find(serial);
    return it == s.groupsBySerial.end() ? nullptr : it->second;
}

// The inverse of findGroup: a missing group is written as serial 0.
int32_t serialOf(const GroupRecord* group) {
    return group ? group->serial : 0;
}

// Key/value pairs: count, then key and value per pair. Pairs with a null key or value are
// dropped on reading.
bool serializePairs(ProjectSerializer& s, EPair*& pairs) {
    // On writing the count comes from walking the list; on reading it is overwritten by the file
    // value.
    int32_t count = 0;
    if (s.writing)
        for (const EPair* p = pairs; p; p = p->next)
            ++count;
    // 8 bytes is the least a pair can take, which is the two 4-byte string lengths.
    if (!Project_SerializeInt(s, count) || !checkCount(s, count, kZmfMaxKeyValues, 8, "key/value"))
        return false;
    if (s.writing) {
        for (const EPair* p = pairs; p; p = p->next)
            if (!Project_WriteString(s, p->key) || !Project_WriteString(s, p->value)) return false;
        return true;
    }
    // Read pairs are appended after any pairs already on the list, keeping file order.
    EPair** tail = &pairs;
    while (*tail)
        tail = &(*tail)->next;
    for (int32_t i = 0; i < count; ++i) {
        char* key = nullptr;
        char* value = nullptr;
        const bool ok = Project_ReadString(s, &key) && Project_ReadString(s, &value);
        // A pair is added only when both strings read and both are non-null; either way both
        // strings are freed here.
        if (ok && key && value) {
            EPair_Append(tail, key, value);
            tail = &(*tail)->next;
        }
        Sys_Free(key);
        Sys_Free(value);
        // Checked after the frees so a failed read leaks neither string; the pairs already
        // appended stay on the list.
        if (!ok) return false;
    }
    return true;
}

// Visgroup memberships: count, then the ids. Unknown ids are skipped on reading.
bool serializeVisGroupIds(ProjectSerializer& s, cVisGroupList& sets) {
    // No limit other than the remaining bytes at 4 per id, so INT32_MAX is passed.
    int32_t count = s.writing ? sets.count() : 0;
    if (!Project_SerializeInt(s, count) || !checkCount(s, count, INT32_MAX, 4, "visgroup id")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = s.writing ? sets.idAt(i) : 0;
        if (!Project_SerializeInt(s, id)) return false;
        if (!s.writing) {
            // An id with no matching visgroup is skipped with a warning that shows the path in
            // Windows-1251, and the load goes on.
            if (VisGroup* set = Map_FindVisGroup(s.world, id))
                sets.add(set);
            else
                Sys_Warning("%s: unknown visgroup id %i ignored", Text_ToWindows1251(s.path).constData(), id);
        }
    }
    return true;
}

// Colours of records written; a bare record (no handle) has none.
ObjectColor baseColorOf(const void* record) {
    const cMapObject* handle = Object_FromRecord(record);
    return handle ? handle->baseColor : kObjectColorBlack;
}
ObjectColor displayColorOf(const void* record) {
    const cMapObject* handle = Object_FromRecord(record);
    return handle ? handle->displayColor : kObjectColorBlack;
}

// The memberships of a handle; a bare record (no handle) has none.
template <class Handle> cVisGroupList& visGroupsOf(Handle* handle) {
    static cVisGroupList none;
    return handle ? handle->visGroups : none;
}

// Normal, then distance, then type: the 20 bytes counted by kPlaneBytes.
bool serializePlane(ProjectSerializer& s, float normal[3], float& dist, int32_t& type) {
    return Project_SerializeFloats(s, normal, 3) && Project_SerializeFloats(s, &dist, 1) &&
           Project_SerializeInt(s, type);
}

// Patch block: the patch is made and attached before its grid is read, so a short read leaves
// nothing the brush does not own.
// Where a brush stands as "Go to Brush" counts: entity index (the world entity is 0) and brush
// index within the entity.
void brushPosition(const MapWorld* world, const BrushRecord* brush, int32_t* entityIndex,
                   int32_t* brushIndex) {
    *entityIndex = *brushIndex = -1;
    // Entities are counted in world list order and brushes in entity list order, both from 0; if
    // the brush is not found, both outputs stay -1. Example: the third brush of the second entity
    // gives entity 1, brush 2.
    int32_t e = 0;
    for (const EntityRecord* entity = world ? world->entities : nullptr; entity; entity = entity->next, ++e) {
        if (entity != brush->entity) continue;
        int32_t b = 0;
        for (const BrushRecord* other = entity->firstBrush; other; other = other->next, ++b)
            if (other == brush) {
                *entityIndex = e;
                *brushIndex = b;
                return;
            }
    }
}

// The counts a patch is written with: the reader refuses any outside odd 3..31 (plugins write
// patch records directly), so they are normalised as everywhere else, with a warning.
void writtenPatchCounts(const ProjectSerializer& s, const BrushRecord* brush, int32_t* columns,
                        int32_t* rows) {
    // Only the written counts are normalised; the patch in memory keeps its own counts.
    const PatchRecord* patch = brush->patch;
    *columns = Patch_NormalizeCount(patch->columns);
    *rows = Patch_NormalizeCount(patch->rows);
    // A warning is logged only when a count actually changed, and it names the brush by its
    // position.
    if (*columns == patch->columns && *rows == patch->rows) return;
    int32_t entityIndex, brushIndex;
    brushPosition(s.world, brush, &entityIndex, &brushIndex);
    Sys_Warning("patch of brush %i of entity %i has a bad size %i x %i: saved as %i x %i", brushIndex,
                entityIndex, patch->columns, patch->rows, *columns, *rows);
}

// On writing, the counts are the normalised ones, so a file this routine writes always passes the
// size check below on reading.
bool serializePatch(ProjectSerializer& s, BrushRecord* brush) {
    int32_t columns = 0;
    int32_t rows = 0;
    if (s.writing) writtenPatchCounts(s, brush, &columns, &rows);
    if (!Project_SerializeInt(s, columns) || !Project_SerializeInt(s, rows)) return false;
    // Version 120 and later store the whole fixed-size grid; older files store 16 by 16.
    const bool fullGrid = s.version >= 120;
    if (!s.writing) {
        // Older files allow at most 16 lines in either direction.
        const int32_t most = fullGrid ? kPatchMaxLines : int32_t(kOldPatchLines);
        if (columns < kPatchMinLines || columns > most || rows < kPatchMinLines || rows > most) {
            Sys_Error("bad patch size %i x %i", columns, rows);
            return false;
        }
        // The patch is attached to the brush before anything else is read, so if the read fails
        // midway the partial patch still belongs to the brush.
        PatchRecord* made = Patch_Alloc(columns, rows);
        made->brush = brush;
        brush->patch = made;
    }
    PatchRecord* patch = brush->patch;
    // The texture and flags go through locals so the same calls can either write them or receive
    // them; on reading they are applied only after the grid.
    TextureInfo texture = patch->texInfo;
    int32_t flags = int32_t(patch->flags);
    if (!Project_SerializeTexture(s, texture) || !Project_SerializeInt(s, flags)) return false;
    // The points' flags are the vertex tool's working marks: neither written nor taken from a file.
    using PointGrid = PatchPoint[kPatchGridLines][kPatchGridLines];
    // Writing works on a copy of the grid so that clearing the point flags leaves the live
    // vertex-tool marks untouched.
    std::vector<PatchPoint> written;
    PointGrid* points = &patch->points;
    if (s.writing) {
        written.resize(sizeof patch->points / sizeof(PatchPoint));
        std::memcpy(written.data(), patch->points, sizeof patch->points);
        points = reinterpret_cast<PointGrid*>(written.data());
    }
    auto clearFlags = [](PointGrid& grid) {
        for (auto& column : grid)
            for (PatchPoint& point : column)
                point.flags = 0;
    };
    if (s.writing) clearFlags(*points);
    if (fullGrid) {
        if (!Project_SerializeBytes(s, *points, sizeof *points)) return false;
    } else {
        // Old layout: for each of the first 16 columns, its first 16 points in one run.
        for (qsizetype c = 0; c < kOldPatchLines; ++c)
            if (!Project_SerializeBytes(s, (*points)[c], kOldPatchLines * qsizetype(sizeof(PatchPoint))))
                return false;
    }
    if (!s.writing) {
        // Raw bytes from the file may carry point flags, so they are cleared after reading.
        clearFlags(*points);
        // The file flags are ORed with whatever Patch_Alloc set, not assigned over it.
        patch->flags |= uint32_t(flags);
        patch->handle->setTextureInfo(&texture);
        // Tessellation runs only after the grid and texture are both in place.
        patch->handle->update(BrushUpdate::TessellatePatch);
    }
    return true;
}

bool serializeOverlay(ProjectSerializer& s, BrushRecord* brush) {
    // As with patches, the overlay is attached before reading so a short read leaves it owned by
    // the brush.
    if (!s.writing) {
        OverlayRecord* made = Overlay_Alloc();
        made->brush = brush;
        brush->overlay = made;
    }
    OverlayRecord* overlay = brush->overlay;
    TextureInfo texture = overlay->texInfo;
    int32_t flags = int32_t(overlay->flags);
    // Texture, flags, plane and the raw corner block, in that order.
    if (!Project_SerializeTexture(s, texture) || !Project_SerializeInt(s, flags) ||
        !serializePlane(s, overlay->normal, overlay->dist, overlay->planeType) ||
        !Project_SerializeBytes(s, overlay->corners, kOverlayCornerBytes))
        return false;
    if (!s.writing) {
        // The file flags are ORed into the flags the allocator set, then the texture is applied
        // through the handle.
        overlay->flags |= uint32_t(flags);
        overlay->handle->setTextureInfo(&texture);
        overlay->handle->update(0);
    }
    return true;
}

// The kind a brush is written as: a patch or overlay brush that lost its block is a plain one,
// so the file never promises a block it does not hold.
int32_t writtenKind(const BrushRecord* brush) {
    // A patch or overlay kind with its block pointer null falls through to Solid.
    if (brush->kind == BrushKind::Patch && brush->patch) return BrushKind::Patch;
    if (brush->kind == BrushKind::Overlay && brush->overlay) return BrushKind::Overlay;
    return BrushKind::Solid;
}

// No box can open without a widget application: the answer is no then.
bool askWithMessageBox(const QString& question) {
    const QCoreApplication* app = QCoreApplication::instance();
    // With no QApplication, for example in a console run, this returns no, so the fix is not
    // applied.
    if (!app || !app->inherits("QApplication")) return false;
    // A wait cursor would hide the question, so it is lifted while the box is open and put back
    // afterwards.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting) QGuiApplication::restoreOverrideCursor();
    PromptDetails details;
    // No is the default button, so dismissing with Enter does not apply the fix.
    details.defaultButton = PromptButton::No;
    const int32_t answer = Prompt_Question(nullptr, PromptIcon::Warning, question,
                                           PromptButton::Yes | PromptButton::No, details);
    if (waiting) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return answer == PromptButton::Yes;
}

} // namespace

// ---- Records -----------------------------------------------------------------------------------

bool Project_SerializeHeader(ProjectSerializer& s) {
    char magic[4];
    // When writing, the buffer holds the expected magic, so the comparison passes; when reading,
    // it is overwritten with the file bytes and then checked.
    std::memcpy(magic, kZmfMagic, 4);
    // A failed write is the writer's to report ("can't write file header").
    if (!Project_SerializeBytes(s, magic, 4) || std::memcmp(magic, kZmfMagic, 4) != 0) {
        if (!s.writing) Sys_Error("bad file header");
        return false;
    }
    // The version travels as a plain int; reading refuses anything older than kZmfOldestVersion.
    if (!Project_SerializeInt(s, s.version) || s.version < kZmfOldestVersion) {
        if (!s.writing)
            Sys_Error("bad file version (%i should be %i or higher)", s.version, kZmfOldestVersion);
        return false;
    }
    return true;
}

// The member count is stored as it stands and is not rebuilt from the brushes and entities that
// refer to this group.
bool Project_SerializeGroup(ProjectSerializer& s, GroupRecord*& group) {
    int32_t serial = 0, parent = 0, flags = 0, members = 0;
    ObjectColor color = kObjectColorBlack;
    if (s.writing) {
        serial = group->serial;
        parent = serialOf(group->parent);
        flags = int32_t(group->flags);
        members = group->memberCount;
        color = baseColorOf(group);
    }
    if (!Project_SerializeInt(s, serial) || !Project_SerializeInt(s, parent) ||
        !Project_SerializeInt(s, flags) || !Project_SerializeInt(s, members) ||
        !Project_SerializeColor(s, color))
        return false;
    if (s.writing) return true;

    group = Group_Alloc();
    Map_LinkGroup(s.world, group);
    group->serial = serial;
    // Selected is stripped and then set again through Map_SelectObject, so the world's selection
    // records the group instead of a bare flag.
    group->flags = uint32_t(flags) & ~GroupFlag::Selected;
    group->memberCount = members;
    group->handle->baseColor = color;
    group->handle->updateRandomColor();
    // The parent is found only if it was read earlier.
    group->parent = findGroup(s, parent);
    // With a duplicate serial, the first group read keeps the map entry for later lookups.
    s.groupsBySerial.try_emplace(serial, group);
    // Parents count too. Example: group 3 naming parent 7 before 7 is read raises the highest
    // serial to 7.
    s.highestGroupSerial = std::max({s.highestGroupSerial, serial, parent});
    if (flags & GroupFlag::Selected) Map_SelectObject(s.world, group);
    return true;
}

bool Project_SerializeVisGroup(ProjectSerializer& s, VisGroup*& set) {
    // When writing, the name is borrowed from the set; when reading, it is allocated by the read
    // and freed on every exit below.
    char* name = s.writing ? set->name : nullptr;
    int32_t id = s.writing ? set->id : 0;
    uint8_t color[4] = {};
    uint8_t visible = 0;
    if (s.writing) {
        std::memcpy(color, set->color, 4);
        visible = set->visible ? 1 : 0;
    }
    const bool ok = Project_SerializeString(s, name) && Project_SerializeInt(s, id) &&
                    Project_SerializeBytes(s, color, 4) && Project_SerializeBytes(s, &visible, 1);
    if (s.writing) return ok;
    if (!ok) {
        Sys_Free(name);
        return false;
    }
    // Two sets under one id would leave one of them unreachable.
    if (Map_FindVisGroup(s.world, id)) {
        Sys_Free(name);
        Sys_Error("duplicate visgroup id %i", id);
        return false;
    }
    // Map_CreateVisGroup receives the name and the local copy is freed right after.
    set = Map_CreateVisGroup(s.world, name);
    Sys_Free(name);
    // If the id cannot be set, the load fails with the set already created in the world.
    if (!Map_SetVisGroupId(s.world, set, id, "Project_ReadFile")) return false;
    std::memcpy(set->color, color, 4);
    set->visible = visible;
    return true;
}

// The file holds no camera serial; a fresh one is assigned on reading.
bool Project_SerializeCamera(ProjectSerializer& s, CameraRecord*& camera) {
    float eye[3] = {}, target[3] = {};
    int32_t flags = 0;
    ObjectColor color = kObjectColorBlack;
    if (s.writing) {
        std::memcpy(eye, camera->eye, sizeof eye);
        std::memcpy(target, camera->target, sizeof target);
        flags = int32_t(camera->flags);
        color = baseColorOf(camera);
    }
    if (!Project_SerializeFloats(s, eye, 3) || !Project_SerializeFloats(s, target, 3) ||
        !Project_SerializeInt(s, flags) || !Project_SerializeColor(s, color))
        return false;
    if (s.writing) return true;

    camera = Camera_Alloc();
    Map_LinkCamera(s.world, camera, Map_Handle(s.world));
    camera->serial = Map_NextSerial(s.world, SerialKind::Camera);
    // The file flags, Selected included, are ORed into the new camera; Selected also makes it the
    // world's current camera.
    camera->flags |= uint32_t(flags);
    camera->handle->setEyeAndTarget(eye, target);
    camera->handle->baseColor = color;
    camera->handle->updateRandomColor();
    if (flags & CameraFlag::Selected) s.world->currentCamera = camera;
    return true;
}

bool Project_SerializeNode(ProjectSerializer& s, PathRecord* path, NodeRecord*& node) {
    // The node is appended to the path before its fields are read, so a failed read leaves it in
    // the path's list.
    if (!s.writing) {
        node = Node_Alloc();
        node->handle->id = Map_AllocId(s.world);
        node->serial = Map_NextSerial(s.world, SerialKind::Node);
        node->path = path;
        List_Append(path->firstNode, path->lastNode, node);
    }
    // Name, message, origin and angles are read straight into the node; flags and colour go
    // through locals.
    int32_t flags = int32_t(node->flags);
    ObjectColor color = displayColorOf(node);
    if (!Project_SerializeString(s, node->name) || !Project_SerializeString(s, node->message) ||
        !Project_SerializeFloats(s, node->origin, 3) || !Project_SerializeFloats(s, node->angles, 3) ||
        !Project_SerializeInt(s, flags) || !Project_SerializeColor(s, color) ||
        !serializePairs(s, node->epairs))
        return false;
    if (!s.writing) {
        // Selected is removed, so a loaded node always starts unselected.
        node->flags = (node->flags | uint32_t(flags)) & ~NodeFlag::Selected;
        node->handle->displayColor = color;
    }
    return true;
}

bool Project_SerializePath(ProjectSerializer& s, PathRecord*& path) {
    // Writing: the header fields, then the node count found by walking the list, then each node in
    // list order.
    if (s.writing) {
        ObjectColor color = displayColorOf(path);
        int32_t type = path->type, flags = int32_t(path->flags), count = 0;
        for (const NodeRecord* node = path->firstNode; node; node = node->next)
            ++count;
        if (!Project_WriteString(s, path->className) || !Project_WriteString(s, path->name) ||
            !Project_SerializeInt(s, type) || !Project_SerializeInt(s, flags) ||
            !Project_SerializeColor(s, color) || !Project_SerializeInt(s, count))
            return false;
        for (NodeRecord* node = path->firstNode; node; node = node->next)
            if (!Project_SerializeNode(s, path, node)) return false;
        return true;
    }

    // The class name is read before anything is allocated, so a path with a missing or empty one
    // is refused and nothing is linked.
    char* className = nullptr;
    if (!Project_ReadString(s, &className)) return false;
    if (!className || !*className) {
        Sys_Free(className);
        Sys_Error("path without a class name");
        return false;
    }
    path = Path_Alloc();
    // The path takes over the class name string.
    path->className = className;
    Map_LinkPath(s.world, path);
    int32_t type = 0, flags = 0, count = 0;
    ObjectColor color = kObjectColorBlack;
    if (!Project_SerializeString(s, path->name) || !Project_SerializeInt(s, type) ||
        !Project_SerializeInt(s, flags) || !Project_SerializeColor(s, color) ||
        !Project_SerializeInt(s, count) || !checkCount(s, count, INT32_MAX, 44, "path node"))
        return false;
    path->type = type;
    path->flags = uint32_t(flags);
    path->handle->displayColor = color;
    for (int32_t i = 0; i < count; ++i) {
        NodeRecord* node = nullptr;
        if (!Project_SerializeNode(s, path, node)) return false;
    }
    // Numbering and update run once all nodes are in place; Selected is then cleared from the path
    // flags.
    path->handle->renumber();
    path->handle->update();
    path->flags &= ~RecordFlag::Selected;
    return true;
}

// The source block of a face: since 123 field by field with the points in double precision;
// version 122 held the points as floats.
bool serializeSource(ProjectSerializer& s, FaceSource& source) {
    // From 123 the points are copied as raw doubles; the matrix is 2 by 3 floats, so 6 of them.
    if (s.version >= 123)
        return Project_SerializeBytes(s, source.points, sizeof source.points) &&
               Project_SerializeFloats(s, &source.matrix[0][0], 6) &&
               Project_SerializeBytes(s, &source.flags, sizeof source.flags) &&
               Project_SerializeInt(s, source.width) && Project_SerializeInt(s, source.height);
    // Version 122 stored 9 floats, which are widened into the double points after the whole block
    // has read.
    float points[3][3];
    if (!Project_SerializeFloats(s, &points[0][0], 9) ||
        !Project_SerializeFloats(s, &source.matrix[0][0], 6) ||
        !Project_SerializeBytes(s, &source.flags, sizeof source.flags) ||
        !Project_SerializeInt(s, source.width) || !Project_SerializeInt(s, source.height))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 3; ++a)
            source.points[i][a] = points[i][a];
    return true;
}

bool Project_SerializeFace(ProjectSerializer& s, BrushRecord* brush, FaceRecord*& face, bool kept) {
    // Count and flags come first so the reader can check the count before sizing the face.
    int32_t flags = s.writing ? int32_t(face->flags) : 0;
    int32_t count = s.writing ? face->vertexCount : 0;
    if (!Project_SerializeInt(s, flags) || !Project_SerializeInt(s, count) ||
        !checkCount(s, count, kFaceMaxVertices, qsizetype(sizeof(FaceVertex)), "face vertex"))
        return false;
    // A kept face must have no vertices; it is appended to the end of brush->keptFaces and is not
    // linked into the world.
    if (!s.writing && kept) {
        // Kept faces bound nothing: they have no polygon, id or place in the face list.
        if (count != 0) {
            Sys_Error("bad kept face vertex count %i", count);
            return false;
        }
        face = Face_Alloc(0);
        // Selected and NeedsUpdate are cleared so a kept face never enters the selection or the
        // update queue.
        face->flags = uint32_t(flags) & ~(FaceFlags::Selected | FaceFlags::NeedsUpdate);
        face->brush = brush;
        FaceRecord** tail = &brush->keptFaces;
        while (*tail)
            tail = &(*tail)->next;
        *tail = face;
    } else if (!s.writing) {
        // Face_Alloc sizes the vertex array from count, and the vertex bytes are read straight
        // into it below.
        face = Face_Alloc(count);
        face->flags |= uint32_t(flags) & ~FaceFlags::Selected;
        Map_LinkBrush(s.world, face, brush);
        // Every regular face gets a fresh serial; no face serial is stored in the file.
        face->serial = Map_NextSerial(s.world, SerialKind::Face);
    }
    TextureInfo texture = face->texInfo;
    // The vertices' flags are the vertex tool's working marks: neither written nor taken from a file.
    FaceVertex written[kFaceMaxVertices];
    FaceVertex* vertices = face->vertices;
    if (s.writing) {
        if (count > 0) std::memcpy(written, face->vertices, size_t(count) * sizeof(FaceVertex));
        for (int32_t i = 0; i < count; ++i)
            written[i].flags = 0;
        vertices = written;
    }
    if (!Project_SerializeTexture(s, texture) ||
        !serializePlane(s, face->normal, face->dist, face->axialType) ||
        !Project_SerializeBytes(s, vertices, qsizetype(count) * qsizetype(sizeof(FaceVertex))))
        return false;
    // What the map file gave for the face (since 122): a map kept as a project file and exported
    // again writes its faces as they were read.
    if (s.version >= 122) {
        // 1 means a source block follows, 0 means none; any other value means a corrupt file.
        int32_t hasSource = s.writing && face->source ? 1 : 0;
        if (!Project_SerializeInt(s, hasSource)) return false;
        if (hasSource != 0 && hasSource != 1) {
            Sys_Error("bad face source marker %i", hasSource);
            return false;
        }
        if (hasSource) {
            // Read into a local first and copied to the heap only once the whole block has read.
            FaceSource source = s.writing ? *face->source : FaceSource{};
            if (!serializeSource(s, source)) return false;
            if (!s.writing) {
                face->source = static_cast<FaceSource*>(Sys_Alloc(sizeof(FaceSource)));
                *face->source = source;
            }
        }
    }
    // The face's place in the brush in map files (since 123; before, faces keep the list's order).
    if (s.version >= 123 && !Project_SerializeInt(s, face->fileOrder)) return false;
    // The raw vertex bytes may carry flags, so they are zeroed.
    if (!s.writing)
        for (int32_t i = 0; i < count; ++i)
            face->vertices[i].flags = 0;
    if (!s.writing && kept) {
        face->handle->setTextureInfo(&texture);
    } else if (!s.writing) {
        face->handle->setTextureInfo(&texture);
        // Coordinates from the stored mapping, never the mapping solved back from them (UV
        // lock), so loading cannot drift a texture. A face without a polygon may delete itself.
        face->handle->update(FaceUpdate::TexCoords);
    }
    return true;
}

bool Project_SerializeBrush(ProjectSerializer& s, EntityRecord* entity, BrushRecord*& brush) {
    // Files before 112 have no kind field, so every brush in them loads as Solid.
    int32_t kind = s.writing ? writtenKind(brush) : BrushKind::Solid;
    int32_t flags = 0, inner = 0, outer = 0;
    ObjectColor color = kObjectColorBlack;
    // The marks of a running drag or vertex edit belong to the tool, not to the map.
    constexpr uint32_t toolMarks = BrushFlags::Dragged | BrushFlags::Morphed;
    if (s.writing) {
        // Drag and vertex-edit marks are dropped before writing; they are also masked off again on
        // reading.
        flags = int32_t(brush->flags & ~toolMarks);
        inner = serialOf(brush->group);
        outer = serialOf(brush->outerGroup);
        color = baseColorOf(brush);
    }
    if ((s.version >= 112 && !Project_SerializeInt(s, kind)) || !Project_SerializeInt(s, flags) ||
        !Project_SerializeInt(s, inner) || !Project_SerializeInt(s, outer) ||
        !Project_SerializeColor(s, color))
        return false;
    if (!s.writing) {
        // Kinds outside Solid to Overlay are refused before any brush is allocated.
        if (kind < BrushKind::Solid || kind > BrushKind::Overlay) {
            Sys_Error("bad brush kind %i", kind);
            return false;
        }
        brush = Brush_Alloc();
        // Selected is stripped here and applied at the end through Map_SelectObject, once the
        // brush is complete.
        brush->flags |= uint32_t(flags) & ~(BrushFlags::Selected | toolMarks);
        brush->entity = entity;
        brush->kind = kind;
        brush->handle->baseColor = color;
        brush->handle->updateRandomColor();
        Map_LinkBrush(s.world, brush, entity);
        brush->serial = Map_NextSerial(s.world, SerialKind::Brush);
    }
    // Visgroup ids follow the header in both directions.
    if (!serializeVisGroupIds(s, visGroupsOf(brush->handle))) return false;

    int32_t faceCount = 0;
    if (s.writing)
        for (const FaceRecord* f = brush->firstFace; f; f = f->next)
            ++faceCount;
    // A face takes at least its flags and count (8 bytes), a texture and a 20-byte plane; for a
    // version-118 file that is 28 + sizeof(TextureInfo).
    if (!Project_SerializeInt(s, faceCount) ||
        !checkCount(s, faceCount, INT32_MAX, 8 + textureBytes(s) + kPlaneBytes, "face"))
        return false;
    if (s.writing) {
        for (FaceRecord* f = brush->firstFace; f; f = f->next)
            if (!Project_SerializeFace(s, brush, f)) return false;
    } else {
        for (int32_t i = 0; i < faceCount; ++i) {
            FaceRecord* f = nullptr;
            if (!Project_SerializeFace(s, brush, f)) return false;
        }
    }
    // Faces read from a map file that bound nothing, kept to be written back (since 123).
    if (s.version >= 123) {
        int32_t keptCount = 0;
        if (s.writing)
            for (const FaceRecord* f = brush->keptFaces; f; f = f->next)
                ++keptCount;
        if (!Project_SerializeInt(s, keptCount) ||
            !checkCount(s, keptCount, INT32_MAX, 8 + textureBytes(s) + kPlaneBytes, "kept face"))
            return false;
        if (s.writing) {
            for (FaceRecord* f = brush->keptFaces; f; f = f->next)
                if (!Project_SerializeFace(s, brush, f, true)) return false;
        } else {
            for (int32_t i = 0; i < keptCount; ++i) {
                FaceRecord* f = nullptr;
                if (!Project_SerializeFace(s, brush, f, true)) return false;
            }
        }
    }
    // The patch or overlay block comes after all faces; the kind read above decides whether one
    // follows.
    if (kind == BrushKind::Patch && !serializePatch(s, brush)) return false;
    if (kind == BrushKind::Overlay && !serializeOverlay(s, brush)) return false;

    if (!s.writing) {
        // The update and the group lookups run last, when the faces and any block are all read.
        brush->handle->update(kUpdateBrushAfterLoad);
        brush->group = findGroup(s, inner);
        brush->outerGroup = findGroup(s, outer);
        if (flags & BrushFlags::Selected) Map_SelectObject(s.world, brush);
    }
    return true;
}

namespace {

// Brushes read from a map file whose planes enclose no space (since 124), after the entity's
// brushes: each with its place, the number (from 1) of the brush it follows, 0 before all of them;
// one whose brush is gone goes after the last.
bool serializeKeptBrushes(ProjectSerializer& s, EntityRecord* entity, int32_t brushCount) {
    // The count comes from walking the list when writing; on reading the entity's list is grown
    // from its tail.
    int32_t keptCount = 0;
    if (s.writing)
        for (const KeptBrushRecord* k = entity->keptBrushes; k; k = k->next)
            ++keptCount;
    if (!Project_SerializeInt(s, keptCount) || !checkCount(s, keptCount, INT32_MAX, 8, "kept brush"))
        return false;
    KeptBrushRecord** tail = &entity->keptBrushes;
    KeptBrushRecord* k = entity->keptBrushes;
    for (int32_t i = 0; i < keptCount; ++i) {
        int32_t place = 0, faceCount = 0;
        if (s.writing) {
            // Writing: place is the 1-based number of the brush whose serial equals k->after. It
            // is brushCount when none matches and 0 when after is 0. Example: five brushes and a
            // deleted brush give place 5; a match on the second gives 2.
            place = k->after ? brushCount : 0;
            int32_t number = 1;
            for (const BrushRecord* b = entity->firstBrush; b && k->after; b = b->next, ++number)
                if (b->serial == k->after) {
                    place = number;
                    break;
                }
            faceCount = k->faceCount;
        }
        // Each face line is its raw points plus a texture, and that sum is the minimum checked per
        // line.
        if (!Project_SerializeInt(s, place) || !Project_SerializeInt(s, faceCount) ||
            !checkCount(s, faceCount, INT32_MAX, qsizetype(sizeof(KeptFaceLine::points)) + textureBytes(s),
                        "kept brush face"))
            return false;
        // Refused on reading, so never written either.
        if (place < 0 || place > brushCount || faceCount == 0) {
            Sys_Error("bad kept brush (place %i, %i faces)", place, faceCount);
            return false;
        }
        if (!s.writing) {
            k = static_cast<KeptBrushRecord*>(Sys_Alloc(sizeof(KeptBrushRecord)));
            if (!k) return false;
            *tail = k;
            tail = &k->next;
            k->faces = static_cast<KeptFaceLine*>(Sys_Alloc(sizeof(KeptFaceLine) * size_t(faceCount)));
            if (!k->faces) return false;
            k->faceCount = faceCount;
            const BrushRecord* b = entity->firstBrush;
            // Reading: walk to the place-th brush. Example: place 2 stops on the second brush, and
            // its serial becomes after; place 0 keeps after 0.
            for (int32_t n = 1; b && n < place; ++n)
                b = b->next;
            k->after = place && b ? b->serial : 0;
        }
        // Each face line is its points as raw bytes followed by its texture.
        for (int32_t f = 0; f < faceCount; ++f) {
            KeptFaceLine& line = k->faces[f];
            if (!Project_SerializeBytes(s, line.points, sizeof line.points) ||
                !Project_SerializeTexture(s, line.texInfo))
                return false;
        }
        k = k->next;
    }
    return true;
}

} // namespace

bool Project_SerializeEntity(ProjectSerializer& s, EntityRecord*& entity) {
    // When writing, the classname is borrowed from the entity; when reading, it is allocated by
    // the read and freed below.
    char* classname = nullptr;
    float origin[3] = {};
    int32_t flags = 0, inner = 0, outer = 0;
    ObjectColor color = kObjectColorBlack;
    if (s.writing) {
        classname = entity->classname;
        std::memcpy(origin, entity->origin, sizeof origin);
        flags = int32_t(entity->flags);
        inner = serialOf(entity->group);
        outer = serialOf(entity->outerGroup);
        color = displayColorOf(entity);
    }
    const bool headOk = Project_SerializeString(s, classname) && Project_SerializeFloats(s, origin, 3) &&
                        Project_SerializeInt(s, flags) && Project_SerializeInt(s, inner) &&
                        Project_SerializeInt(s, outer) && Project_SerializeColor(s, color);
    if (!s.writing) {
        // Only an empty or missing classname is reported here; a failed read is reported by the
        // read itself.
        if (headOk && (!classname || !*classname)) Sys_Error("entity without a classname");
        if (!headOk || !classname || !*classname) {
            Sys_Free(classname);
            return false;
        }
        // Entity_Alloc receives the classname, which is freed right after; Selected is kept out of
        // the initial flags.
        entity = Entity_Alloc(classname, origin, uint32_t(flags) & ~EntityFlag::Selected);
        Sys_Free(classname);
        entity->handle->displayColor = color;
        Map_LinkEntity(s.world, entity);
        entity->serial = Map_NextSerial(s.world, SerialKind::Entity);
    }
    // Covers the writing direction, where a failed head write has not returned yet.
    if (!headOk) return false;

    for (const KeyNameField& field : kKeyNameFields) {
        bool present = s.version >= field.since;
        // In version 113 files the scale string may or may not be there, so the reader peeks for
        // it and asks whether to read it.
        if (field.role == KEY_SCALE && !s.writing && s.version == 113) {
            Project_AskExportBugFix(s);
            present = s.bugFixAnswer == ZmfBugFix::Apply;
        }
        if (present && !Project_SerializeString(s, entity->keyNames[field.role])) return false;
    }

    char* record = reinterpret_cast<char*>(entity);
    // Zeroing the full block before reading means an old 16-byte block leaves the rest zero.
    if (!s.writing) std::memset(record + kExtraBlockOffset, 0, kExtraBlockBytes);
    if (!Project_SerializeInt(s, entity->spawnflags) || !Project_SerializeFloats(s, entity->angles, 3) ||
        !Project_SerializeBytes(s, record + kRenderBlockOffset, kRenderBlockBytes) ||
        !Project_SerializeBytes(s, record + kExtraBlockOffset,
                                s.version >= 115 ? kExtraBlockBytes : kOldExtraBlockBytes) ||
        !serializePairs(s, entity->epairs) || !serializeVisGroupIds(s, visGroupsOf(entity->handle)))
        return false;

    int32_t brushCount = 0;
    if (s.writing)
        for (const BrushRecord* b = entity->firstBrush; b; b = b->next)
            ++brushCount;
    // Per brush the minimum is flags, two group serials, a colour, a visgroup count and a face
    // count, plus 4 bytes for the kind field from version 112.
    if (!Project_SerializeInt(s, brushCount) ||
        !checkCount(s, brushCount, INT32_MAX, s.version >= 112 ? 28 : 24, "brush"))
        return false;
    if (s.writing) {
        for (BrushRecord* b = entity->firstBrush; b; b = b->next)
            if (!Project_SerializeBrush(s, entity, b)) return false;
        // The writer returns here; none of the after-load steps below apply to writing.
        return s.version < 124 || serializeKeptBrushes(s, entity, brushCount);
    }
    for (int32_t i = 0; i < brushCount; ++i) {
        BrushRecord* b = nullptr;
        if (!Project_SerializeBrush(s, entity, b)) return false;
    }
    if (s.version >= 124 && !serializeKeptBrushes(s, entity, brushCount)) return false;

    // Key names are refreshed and the entity updated only after all its brushes are read; groups
    // and selection are set last.
    entity->handle->refreshKeyNames(true);
    entity->handle->update(kUpdateEntityAfterLoad);
    entity->group = findGroup(s, inner);
    entity->outerGroup = findGroup(s, outer);
    if (flags & EntityFlag::Selected) Map_SelectObject(s.world, entity);
    return true;
}

// ---- The faulty writer -------------------------------------------------------------------------

bool Project_ProbeExportBug(const ProjectSerializer& s) {
    // Only peeks at the buffer and never moves s.pos: a 4-byte length of 5 followed by the five
    // bytes "scale" needs 9 bytes.
    if (s.writing || Project_Remaining(s) < 9) return false;
    int32_t length;
    std::memcpy(&length, s.buffer.constData() + s.pos, 4);
    return length == 5 && std::memcmp(s.buffer.constData() + s.pos + 4, "scale", 5) == 0;
}

void Project_AskExportBugFix(ProjectSerializer& s) {
    // Asked at most once per pass, and any later scale field reuses the stored answer.
    if (s.bugFixAnswer != ZmfBugFix::NotAsked) return;
    // DontApply is set before probing, so every early return below leaves that answer.
    s.bugFixAnswer = ZmfBugFix::DontApply;
    if (!Project_ProbeExportBug(s)) return;
    const QString question = QStringLiteral(
        "This ZMF project seems to be saved in the intermediate version of Zarvock 1.1, which had an export "
        "BUG. "
        "Do you want to apply the BUGFIX?\n\nIf you select 'No', the map may not be loaded, or the editor "
        "may "
        "crash.\nIf the map is loaded successfully, immediately re-save it to the relevant format!");
    // A callback set on the serializer replaces the message box, so the question can be answered
    // without a widget application.
    const bool yes = s.askBugFix ? s.askBugFix(question) : askWithMessageBox(question);
    if (!yes) return;
    // The Save shortcut is shown in the platform's native notation for the warning.
    const QString shortcut = QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText);
    Sys_Warning("should the project be loaded correctly, please IMMEDIATELY save it (%s)!",
                shortcut.toUtf8().constData());
    s.bugFixAnswer = ZmfBugFix::Apply;
}
