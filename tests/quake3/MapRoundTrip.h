// The read-write property of map files, shared by the tests and the fuzzing harness: any text the
// map reader accepts is written, read back and written again, and the two writes are the same
// bytes; the read of the first write has the entities, brushes and patches of the read of the
// text, every entity keeping the class, origin and angles it was read with and every pair of its
// key list, in order, keys and values exactly as read (unless the writer named keys it wrote
// otherwise than held); the same through a project file. Paths added to the world read (which a
// map text cannot give) come back as their nodes' entities: the path's class, each node's origin
// and, when it has any, its own angles. The map reader and writer are reached
// through callables (the plugin's kpImport/kpExport, however the caller has it), what the writer
// said through the caller's console; the project file through the editor's own reader and writer.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "document/MapWorld.h"
#include "MapRoundTripPaths.h"
#include "core/System.h"
#include "document/ZmfFile.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapPath.h"
#include "map/ObjectRecords.h"

// Counts of what a world holds.
struct WorldCounts {
    int entities = 0;
    int brushes = 0;
    int faces = 0;
    int patches = 0;
    bool operator==(const WorldCounts&) const = default;
};
inline WorldCounts Quake3_Count(const MapWorld* world) {
    WorldCounts c;
    for (const EntityRecord* e = world->entities; e; e = e->next) {
        ++c.entities;
        for (const BrushRecord* b = e->firstBrush; b; b = b->next) {
            ++c.brushes;
            if (b->patch) ++c.patches;
            for (const FaceRecord* f = b->firstFace; f; f = f->next)
                ++c.faces;
        }
    }
    return c;
}
inline void PrintTo(const WorldCounts& c, std::ostream* os) {
    *os << "{entities " << c.entities << ", brushes " << c.brushes << ", faces " << c.faces << ", patches "
        << c.patches << "}";
}

// kpImport or kpExport of format 1: (path, world) → the plugin's result.
using MapFileCall = std::function<int32_t(const QString& path, MapWorld* world)>;
// The console lines so far, as the caller captures them (the same list growing, or cleared by the
// caller between checks).
using MapConsoleCall = std::function<QStringList()>;

struct MapRoundTripResult {
    bool read = false;           // the reader took the text (else the property says nothing)
    bool projectWritten = false; // the project writer took the world (else it refused, with a message)
    std::string fault;           // what broke the property; empty when it holds
};

namespace MapRoundTripDetail {

// A world of its own, without a document.
struct World {
    World() { Map_InitWorld(&world, nullptr); }
    ~World() { Map_DestroyWorld(&world); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    MapWorld world{};
};

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when the texts are equal, else the first line that differs in both.
inline std::string difference(const char* what, const QByteArray& a, const QByteArray& b) {
    if (a == b) return {};
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
            return std::string(what) + ", line " + std::to_string(i + 1) + ":\n" + la[i].toStdString() +
                   "\n" + lb[i].toStdString();
    return std::string(what) + ": one text ends early (" + std::to_string(la.size()) + " and " +
           std::to_string(lb.size()) + " lines)";
}

inline std::string countDifference(const char* what, const WorldCounts& a, const WorldCounts& b) {
    if (a.entities == b.entities && a.brushes == b.brushes && a.patches == b.patches) return {};
    auto text = [](const WorldCounts& c) {
        return std::to_string(c.entities) + " entities, " + std::to_string(c.brushes) + " brushes, " +
               std::to_string(c.patches) + " patches";
    };
    return std::string(what) + ": " + text(a) + " became " + text(b);
}

inline std::string vectorText(const float v[3]) {
    return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
}

// Empty when every entity of the second world has the class, origin and angles of the first's
// (as numbers: a "-0" read back as 0 is the same place).
inline std::string entityDifference(const char* what, const MapWorld* a, const MapWorld* b) {
    int index = 0;
    auto same = [](const float u[3], const float v[3]) {
        return u[0] == v[0] && u[1] == v[1] && u[2] == v[2];
    };
    for (const EntityRecord *e = a->entities, *f = b->entities; e && f; e = e->next, f = f->next, ++index) {
        const std::string before = e->classname ? e->classname : "", after = f->classname ? f->classname : "";
        const std::string entity = std::string(what) + ": entity " + std::to_string(index);
        if (before != after) return entity + " \"" + before + "\" became \"" + after + "\"";
        if (!same(e->origin, f->origin))
            return entity + " (\"" + before + "\") moved from " + vectorText(e->origin) + " to " +
                   vectorText(f->origin);
        if (!same(e->angles, f->angles))
            return entity + " (\"" + before + "\") turned from " + vectorText(e->angles) + " to " +
                   vectorText(f->angles);
    }
    return {};
}

// The writer's summary line when it wrote a key otherwise than held or left one out: the key
// lists of the read of its file may differ from what it was given.
inline constexpr char kKeysWrittenOtherwise[] = "key(s) written otherwise than held";

inline int keyChangeLines(const MapConsoleCall& console) {
    return int(console().filter(QLatin1String(kKeysWrittenOtherwise)).size());
}

using KeyList = std::vector<std::pair<std::string, std::string>>;

inline KeyList keyList(const EntityRecord* e) {
    KeyList pairs;
    for (const EPair* p = e->epairs; p; p = p->next)
        pairs.emplace_back(p->key ? p->key : "", p->value ? p->value : "");
    return pairs;
}

inline std::string keyListText(const KeyList& pairs) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) text += ' ';
        text += '"';
        text += key;
        text += "\" \"";
        text += value;
        text += '"';
    }
    return text;
}

// Empty when every entity of the second world has the key list of the first's: the same pairs in
// the same order, keys (case too) and values byte for byte.
inline std::string pairDifference(const char* what, const MapWorld* a, const MapWorld* b) {
    int index = 0;
    for (const EntityRecord *e = a->entities, *f = b->entities; e && f; e = e->next, f = f->next, ++index) {
        const KeyList before = keyList(e), after = keyList(f);
        if (before != after)
            return std::string(what) + ": entity " + std::to_string(index) + " (\"" +
                   (e->classname ? e->classname : "") + "\") has the pairs\n" + keyListText(before) +
                   "\nread back as\n" + keyListText(after);
    }
    return {};
}

inline void addPaths(MapWorld* world, const std::vector<MapRoundTripPath>& paths) {
    for (const MapRoundTripPath& p : paths) {
        PathRecord* path = Path_Create(Map_Handle(world));
        path->name = Sys_StrDup(p.name.c_str());
        path->className = Sys_StrDup(p.className.c_str());
        path->type = p.type;
        for (const MapRoundTripNode& n : p.nodes) {
            NodeRecord* node = Node_Append(Map_Handle(world), path);
            std::copy(n.origin, n.origin + 3, node->origin);
            std::copy(n.angles, n.angles + 3, node->angles);
            if (!n.name.empty()) node->name = Sys_StrDup(n.name.c_str());
            if (!n.message.empty()) node->message = Sys_StrDup(n.message.c_str());
            for (const auto& [key, value] : n.pairs)
                EPair_Append(&node->epairs, key.c_str(), value.c_str());
        }
    }
}

// The nodes the map writer writes an entity for, in its order: each node of a path with nodes and a
// class, and a ping-pong path's way back (its nodes from the last but one to the second).
inline std::vector<std::pair<const PathRecord*, const NodeRecord*>> nodeEntities(const MapWorld* world) {
    std::vector<std::pair<const PathRecord*, const NodeRecord*>> written;
    for (const PathRecord* path = world->paths; path; path = path->next) {
        if (!path->firstNode || !path->className || !*path->className) continue;
        const NodeRecord* last = path->firstNode;
        for (const NodeRecord* node = path->firstNode; node; node = node->next) {
            written.emplace_back(path, node);
            last = node;
        }
        if (path->type == PathType::PingPong)
            for (const NodeRecord* node = last->prev; node && node->prev; node = node->prev)
                written.emplace_back(path, node);
    }
    return written;
}

// Empty when the entities of the second world after those of the first are the first's path nodes:
// the path's class, the node's origin and, when it has any, its angles.
inline std::string pathDifference(const char* what, const MapWorld* a, const MapWorld* b) {
    const EntityRecord* f = b->entities;
    for (const EntityRecord* e = a->entities; e && f; e = e->next)
        f = f->next;
    int index = 0;
    for (const auto& [path, node] : nodeEntities(a)) {
        const std::string entity = std::string(what) + ": the entity of path \"" +
                                   (path->name ? path->name : "") + "\", node " +
                                   std::to_string(node->number) + " (" + std::to_string(index++) + ")";
        if (!f) return entity + " is missing";
        const std::string classname = f->classname ? f->classname : "";
        if (classname != path->className) return entity + " has the class \"" + classname + "\"";
        if (!std::equal(node->origin, node->origin + 3, f->origin))
            return entity + " moved from " + vectorText(node->origin) + " to " + vectorText(f->origin);
        const bool angled = node->angles[0] != 0 || node->angles[1] != 0 || node->angles[2] != 0;
        if (angled && !std::equal(node->angles, node->angles + 3, f->angles))
            return entity + " turned from " + vectorText(node->angles) + " to " + vectorText(f->angles);
        f = f->next;
    }
    return {};
}

} // namespace MapRoundTripDetail

// Runs the property over the text, with the paths added to the world read, with files in the folder
// (in.map, a.map, b.map, c.map, p.zmf). The console tells whether the writer named keys it wrote
// otherwise than held in the first write: then the pairs are not compared through the map file.
inline MapRoundTripResult MapRoundTrip_Check(const QString& folder, const QByteArray& text,
                                             const MapFileCall& importMap, const MapFileCall& exportMap,
                                             const MapConsoleCall& console,
                                             const std::vector<MapRoundTripPath>& paths = {}) {
    using namespace MapRoundTripDetail;
    MapRoundTripResult result;
    auto path = [&folder](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    {
        QFile file(path("in.map"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
            result.fault = "can't write the input file";
            return result;
        }
    }
    World read;
    if (importMap(path("in.map"), &read.world) != 1) return result;
    result.read = true;
    const WorldCounts counts = Quake3_Count(&read.world);
    addPaths(&read.world, paths);
    // Read back, every node the writer writes is an entity.
    WorldCounts mapCounts = counts;
    mapCounts.entities += int(nodeEntities(&read.world).size());

    const int keyChangesBefore = keyChangeLines(console);
    if (exportMap(path("a.map"), &read.world) != 1) {
        result.fault = "the map writer failed on what the reader took";
        return result;
    }
    const bool keysWrittenAsHeld = keyChangeLines(console) == keyChangesBefore;
    World again;
    if (importMap(path("a.map"), &again.world) != 1) {
        result.fault = "the map reader refused the map writer's file";
        return result;
    }
    if (exportMap(path("b.map"), &again.world) != 1) {
        result.fault = "the map writer failed on its own file read back";
        return result;
    }
    const QByteArray a = readFile(path("a.map"));
    result.fault = difference("map, map: the second write differs", a, readFile(path("b.map")));
    if (result.fault.empty())
        result.fault = countDifference("map, map", mapCounts, Quake3_Count(&again.world));
    if (result.fault.empty()) result.fault = entityDifference("map, map", &read.world, &again.world);
    if (result.fault.empty()) result.fault = pathDifference("map, map", &read.world, &again.world);
    if (result.fault.empty() && keysWrittenAsHeld)
        result.fault = pairDifference("map, map", &read.world, &again.world);
    if (!result.fault.empty()) return result;

    // Through a project file: a write the reader would refuse is refused itself.
    QFile::remove(path("p.zmf"));
    result.projectWritten = Project_WriteWorld(&read.world, path("p.zmf"));
    if (!result.projectWritten) {
        if (QFile::exists(path("p.zmf"))) result.fault = "a refused project write left a file";
        return result;
    }
    World project;
    if (!Project_ReadWorld(&project.world, path("p.zmf"))) {
        result.fault = "the project reader refused the project writer's file";
        return result;
    }
    if (exportMap(path("c.map"), &project.world) != 1) {
        result.fault = "the map writer failed on the project read back";
        return result;
    }
    result.fault = difference("map, project, map: the write differs", a, readFile(path("c.map")));
    if (result.fault.empty())
        result.fault = countDifference("map, project", counts, Quake3_Count(&project.world));
    if (result.fault.empty()) result.fault = entityDifference("map, project", &read.world, &project.world);
    if (result.fault.empty()) result.fault = pairDifference("map, project", &read.world, &project.world);
    return result;
}
