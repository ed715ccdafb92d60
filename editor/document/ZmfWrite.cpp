// Writing a project file: the whole world is serialized into memory and handed to a temporary
// file beside the target, which replaces the target only once it is complete and closed.
#include <QFile>
#include <vector>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/WholeFileWriter.h"
#include "document/MapWorld.h"
#include "document/VisGroup.h"
#include "document/ZmfFile.h"
#include "map/MapCamera.h"
#include "map/MapEntity.h"
#include "map/MapPath.h"

namespace {

// Groups in the order they are written: each group with members in world order, its parent
// chain first, every group once. A corrupt parent chain (a cycle) is cut at its length.
std::vector<GroupRecord*> groupWriteOrder(const MapWorld* world, int32_t* skipped) {
    std::vector<GroupRecord*> order;
    std::unordered_set<const GroupRecord*> placed;
    int32_t total = 0;
    *skipped = 0;
    for (GroupRecord* g = world->groups; g; g = g->next)
        ++total;
    for (GroupRecord* g = world->groups; g; g = g->next) {
        if (g->memberCount <= 0) {
            ++*skipped;
            continue;
        }
        std::vector<GroupRecord*> chain;
        for (GroupRecord* p = g; p && !placed.count(p) && int32_t(chain.size()) <= total; p = p->parent)
            chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (placed.insert(*it).second) order.push_back(*it);
    }
    // A memberless group written as some member's parent was not skipped after all.
    for (const GroupRecord* g : order)
        if (g->memberCount <= 0) --*skipped;
    return order;
}

bool writeable(const EntityRecord* e) {
    return e->classname && *e->classname;
}

bool writeable(const PathRecord* p) {
    return p->firstNode && p->className && *p->className;
}

int32_t pairCount(const EPair* pair) {
    int32_t n = 0;
    for (; pair; pair = pair->next)
        ++n;
    return n;
}

// What the reader would refuse, named with its place before anything is written: a file without
// an entity (the reader takes it for a cut one), and an entity or path node with more key/value
// pairs than a file may hold.
bool withinReadLimits(const MapWorld* world) {
    bool ok = true;
    bool anyEntity = false;
    int32_t index = 0;
    for (const EntityRecord* e = world->entities; e; e = e->next, ++index) {
        anyEntity = anyEntity || writeable(e);
        const int32_t pairs = pairCount(e->epairs);
        if (writeable(e) && pairs > kZmfMaxKeyValues) {
            Sys_Error("entity %i (\"%s\") has %i keys, a project file holds at most %i", index, e->classname,
                      pairs, kZmfMaxKeyValues);
            ok = false;
        }
    }
    for (const PathRecord* p = world->paths; p; p = p->next)
        for (const NodeRecord* n = p->firstNode; n && writeable(p); n = n->next) {
            const int32_t pairs = pairCount(n->epairs);
            if (pairs > kZmfMaxKeyValues) {
                Sys_Error("a node of path \"%s\" has %i keys, a project file holds at most %i",
                          p->name ? p->name : "", pairs, kZmfMaxKeyValues);
                ok = false;
            }
        }
    if (!anyEntity) {
        Sys_Error("the map has no entity: a project file needs its world entity");
        ok = false;
    }
    return ok;
}

// Stops at the first record that cannot be written (the file stays as far as it got).
bool writeBody(ProjectSerializer& s, int32_t* skippedGroups) {
    MapWorld* world = s.world;
    if (!Project_SerializeHeader(s)) {
        Sys_Error("can't write file header");
        return false;
    }

    const QByteArray exportPath = QFile::encodeName(s.exportPath);
    int32_t hasExport = exportPath.isEmpty() ? 0 : 1;
    if (!Project_SerializeInt(s, hasExport) ||
        (hasExport && !Project_WriteString(s, exportPath.constData()))) {
        Sys_Error("can't write export info");
        return false;
    }

    const std::vector<GroupRecord*> groups = groupWriteOrder(world, skippedGroups);
    int32_t count = int32_t(groups.size());
    if (!Project_SerializeInt(s, count)) return false;
    for (GroupRecord* g : groups)
        if (!Project_SerializeGroup(s, g)) return false;

    Map_RenumberVisGroups(world);
    count = int32_t(world->visGroups->size());
    if (!Project_SerializeInt(s, count)) return false;
    for (auto& [id, set] : *world->visGroups)
        if (!Project_SerializeVisGroup(s, set)) return false;

    if (!Project_SerializeFloats(s, world->cordonMins, 3) ||
        !Project_SerializeFloats(s, world->cordonMaxs, 3))
        return false;

    count = 0;
    for (CameraRecord* c = world->cameras; c; c = c->next)
        ++count;
    if (!Project_SerializeInt(s, count)) return false;
    for (CameraRecord* c = world->cameras; c; c = c->next)
        if (!Project_SerializeCamera(s, c)) return false;

    // A path the reader would refuse (no class name) would make the whole file unreadable.
    count = 0;
    for (PathRecord* p = world->paths; p; p = p->next)
        if (writeable(p))
            ++count;
        else if (p->firstNode)
            Sys_Warning("path \"%s\" without a class name not saved", p->name ? p->name : "");
    if (!Project_SerializeInt(s, count)) return false;
    for (PathRecord* p = world->paths; p; p = p->next)
        if (writeable(p) && !Project_SerializePath(s, p)) return false;

    for (EntityRecord* e = world->entities; e; e = e->next) {
        if (!writeable(e)) {
            Sys_Warning("entity without a classname not saved");
            continue;
        }
        if (!Project_SerializeEntity(s, e)) return false;
    }
    return true;
}

} // namespace

bool Project_WriteFile(ProjectSerializer& s) {
    MapWorld* world = Map_FromHandle(s.map);
    if (!world) return false;
    const QByteArray shown = Text_ToWindows1251(s.path); // the console's code page
    Sys_Printf("Saving: \"%s\"", shown.constData());
    s.writing = 1;
    s.version = kZmfVersion;
    s.world = world;
    // A file its reader refuses is never written: the one it would replace stays.
    if (!withinReadLimits(world)) {
        Sys_Error("can't %s \"%s\" (%s)", "write", shown.constData(), "the reader would refuse it");
        return false;
    }
    if (!Project_OpenFile(s)) return false;

    // A refused write stops the pass; the temporary file is then dropped below, so the
    // previous file stays.
    s.writeFailed = false;
    int32_t skippedGroups = 0;
    const bool complete = writeBody(s, &skippedGroups);
    if (complete && skippedGroups > 0) Sys_Printf("%i empty group(s) ignored", skippedGroups);

    cWholeFileWriter& file = *s.target;
    const bool whole = complete && Project_FlushWrite(s) && file.sync();
    if (whole && s.placing) s.placing();
    const FileWriteResult committed = whole ? file.commit() : FileWriteResult{};
    // In place though the disk did not confirm its folder: the file holds the map, the save stands.
    const bool ok = committed.placed();
    s.unconfirmed.clear();
    if (committed.state == FileWriteResult::Unconfirmed) {
        s.unconfirmed = QStringLiteral("can't confirm the folder of \"%1\" on the disk (%2)")
                            .arg(s.path, committed.error);
        Sys_Error("%s", Text_ToWindows1251(s.unconfirmed).constData());
    }
    if (!ok) {
        file.cancel();
        // A record the pass refused names no system reason: the stream stopped on it.
        const QString reason =
            file.failed() ? file.errorText() : QStringLiteral("a record could not be written");
        Sys_Error("can't %s \"%s\" (%s)", "write", shown.constData(), Text_ToWindows1251(reason).constData());
    }
    s.target.reset();
    s.buffer = QByteArray();
    return ok;
}

bool Project_WriteWorld(MapWorld* world, const QString& path, const QString& exportPath) {
    ProjectSerializer s;
    s.map = Map_Handle(world);
    s.document = world ? world->owner : nullptr;
    s.path = path;
    s.exportPath = exportPath;
    return Project_WriteFile(s);
}
