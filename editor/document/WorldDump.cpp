/*
 * Builds a canonical text picture of a world by walking its cordon, visgroups, groups, cameras,
 * paths and entities, each object rendered by a helper into its own string through cDumpText.
 * Objects of one kind are sorted by their finished text before being joined, so the order of the
 * world's lists never shows; an entity does the same for its brushes and a brush for its faces.
 * Flag words mostly pass through shownFlags, which masks the per-kind transient bits and, with
 * NoSelection, the selected bit. The dump flags also add serials and drop colours, and float
 * values go through one formatter that folds negative zero.
 */
#include "document/WorldDump.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/MapWorld.h"
#include "document/VisGroup.h"
#include "map/EPair.h"
#include "map/KeptBrush.h"
#include "map/MapBrush.h"
#include "map/MapCamera.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"
#include "map/MapPath.h"

namespace {

// Flag bits that updates, drags and loads set on their own; they say nothing about the map.
constexpr uint32_t kEntityTransient = EntityFlag::NeedsUpdate | EntityFlag::Blended |
                                      EntityFlag::ItemOrWeapon | EntityFlag::PathLike |
                                      EntityFlag::ReprojectDecal | EntityFlag::RefreshAfterLoad;
constexpr uint32_t kBrushTransient = BrushFlags::NeedsUpdate | BrushFlags::Dragged;
constexpr uint32_t kFaceTransient =
    FaceFlags::NeedsUpdate | FaceFlags::Blended | FaceFlags::DecalRebuild | FaceFlags::NeedsAxesReset;
constexpr uint32_t kPatchTransient = PatchFlags::NeedsUpdate | PatchFlags::Blended | PatchFlags::Dragged;
constexpr uint32_t kOverlayTransient =
    OverlayFlags::NeedsUpdate | OverlayFlags::Blended | OverlayFlags::Dragged;
constexpr uint32_t kGroupTransient = 0x200; // the project writer's "written" mark
constexpr uint32_t kPathTransient = PathFlag::NeedsUpdate;

// Collects one object's text; each helper appends with a leading space before each value, so a
// line reads as a word followed by its values.
class cDumpText {
public:
    std::string text;

    // Formats into a 512-byte stack buffer; vsnprintf returns the length it wanted, so min keeps
    // the append inside buf and longer output is cut to 511 characters. A negative or zero return
    // appends nothing.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buf[512];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        if (n > 0) text.append(buf, size_t(std::min(n, int(sizeof buf) - 1)));
    }
    // Two spaces per level: depth 3 gives six spaces.
    void indent(int depth) { text.append(size_t(depth) * 2, ' '); }
    void number(float v) {
        if (v == 0.0f) v = 0.0f; // -0 prints as 0
        // %.6g keeps six significant digits, so 123.4567 prints as 123.457 and float noise past
        // that never separates two equal maps.
        printf(" %.6g", double(v));
    }
    void numbers(const float* v, int n) {
        for (int i = 0; i < n; ++i)
            number(v[i]);
    }
    // Quoted with escapes; a null string is the bare word null.
    void string(const char* s) { bytes(s, s ? std::strlen(s) : 0, s == nullptr); }
    // Takes an explicit length so fixed arrays without a terminator can be printed. Quote and
    // backslash get a backslash; control bytes and bytes from 0x7f up become \xNN, e.g. byte 0xe9
    // prints as \xe9, so the text stays ASCII and unambiguous.
    void bytes(const char* s, size_t n, bool null = false) {
        if (null) {
            text += " null";
            return;
        }
        text += " \"";
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '"' || c == '\\')
                (text += '\\') += char(c);
            else if (c < 0x20 || c >= 0x7f)
                printf("\\x%02x", c);
            else
                text += char(c);
        }
        text += '"';
    }
    // Bytes in memory order, two lowercase hex digits each, no separators, after one space.
    void hex(const void* data, size_t n) {
        text += ' ';
        for (size_t i = 0; i < n; ++i)
            printf("%02x", static_cast<const unsigned char*>(data)[i]);
    }
    // " color r,g,b,a", unless the dump leaves colours out.
    void color(ObjectColor c, uint32_t dumpFlags) {
        // Returns before appending anything, so the word color is gone as well as the values.
        if (dumpFlags & WorldDumpFlag::NoColors) return;
        uint8_t b[4];
        Color_ToBytes(c, b);
        printf(" color %u,%u,%u,%u", b[0], b[1], b[2], b[3]);
    }
};

// The flag bits a dump shows: without the transient ones, and without the selected bit when asked.
uint32_t shownFlags(uint32_t flags, uint32_t transient, uint32_t dumpFlags) {
    // Selected is added to the mask only for this call; the caller's transient constant is passed
    // by value and stays unchanged.
    if (dumpFlags & WorldDumpFlag::NoSelection) transient |= RecordFlag::Selected;
    return flags & ~transient;
}

// Sorting the finished strings makes the order depend only on content: two worlds holding the same
// objects in different list order give the same joined text.
void sortAndAppend(std::string& out, std::vector<std::string>& items) {
    std::sort(items.begin(), items.end());
    for (const std::string& item : items)
        out += item;
}

void dumpTexture(cDumpText& d, int depth, const TextureInfo& t) {
    d.indent(depth);
    d.text += "texture";
    // strnlen stops at the array size, so a name filling the whole array without a terminator
    // prints without reading past it.
    const size_t nameLength = strnlen(t.name, sizeof t.name);
    d.bytes(t.name, nameLength);
    d.text += " s";
    d.numbers(t.sAxis, 3);
    d.number(t.sShift);
    d.text += " t";
    d.numbers(t.tAxis, 3);
    d.number(t.tShift);
    d.text += " scale";
    d.number(t.sScale);
    d.number(t.tScale);
    d.text += " rotate";
    d.number(t.rotation);
    d.printf(" align %d value %d sample %d surface %d contents %d\n", t.alignment, t.value, t.sampleSize,
             t.surfaceFlags, t.contents);
}

void dumpPairs(cDumpText& d, int depth, const EPair* pairs) {
    for (const EPair* p = pairs; p; p = p->next) {
        d.indent(depth);
        d.text += "key";
        d.string(p->key);
        d.string(p->value);
        d.text += '\n';
    }
}

void dumpVisGroupIds(cDumpText& d, const cVisGroupList& sets) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < sets.count(); ++i)
        ids.push_back(sets.idAt(i));
    std::sort(ids.begin(), ids.end());
    d.text += " visgroups";
    for (int32_t id : ids)
        d.printf(" %d", id);
}

int32_t groupSerial(const GroupRecord* g) {
    return g ? g->serial : 0;
}

std::string dumpFace(const FaceRecord* f, uint32_t flags) {
    cDumpText d;
    d.indent(2);
    d.printf("face flags 0x%x", shownFlags(f->flags, kFaceTransient, flags));
    if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", f->serial);
    d.text += " plane";
    d.numbers(f->normal, 3);
    d.number(f->dist);
    d.printf(" type %d\n", f->axialType);
    dumpTexture(d, 3, f->texInfo);
    // Polygons may start anywhere round the loop: begin at the smallest point.
    const int32_t n = f->vertices ? f->vertexCount : 0;
    // Finds the lexicographically smallest point, comparing x, then y, then z. Example: vertices
    // (1,0,0), (0,0,0), (0,1,0) give first = 1, so they print as (0,0,0), (0,1,0), (1,0,0),
    // keeping the winding direction.
    int32_t first = 0;
    for (int32_t i = 1; i < n; ++i)
        if (std::lexicographical_compare(f->vertices[i].xyz, f->vertices[i].xyz + 3, f->vertices[first].xyz,
                                         f->vertices[first].xyz + 3))
            first = i;
    d.indent(3);
    // The stored count is printed even when vertices is null and n is 0, so such a face still
    // differs from an empty one.
    d.printf("vertices %d", f->vertexCount);
    for (int32_t k = 0; k < n; ++k) {
        const FaceVertex& v = f->vertices[(first + k) % n];
        d.text += " (";
        d.numbers(v.xyz, 3);
        // Vertex flags are printed only when non-zero.
        if (v.flags) d.printf(" flags %d", v.flags);
        d.text += " )";
    }
    d.text += '\n';
    return d.text;
}

void dumpPatch(cDumpText& d, const PatchRecord* p) {
    d.indent(2);
    d.printf("patch %d x %d flags 0x%x\n", p->columns, p->rows, p->flags & ~kPatchTransient);
    dumpTexture(d, 3, p->texInfo);
    // Rows and columns are clamped to the grid before indexing points: the header shows the stored
    // counts, but a negative count prints no lines and a larger one prints only kPatchGridLines.
    const int columns = std::clamp(p->columns, 0, kPatchGridLines);
    const int rows = std::clamp(p->rows, 0, kPatchGridLines);
    for (int c = 0; c < columns; ++c) {
        d.indent(3);
        d.printf("column %d", c);
        for (int r = 0; r < rows; ++r) {
            const PatchPoint& pt = p->points[c][r];
            d.text += " (";
            d.numbers(pt.xyz, 3);
            d.number(pt.s);
            d.number(pt.t);
            d.text += " )";
        }
        d.text += '\n';
    }
}

void dumpOverlay(cDumpText& d, const OverlayRecord* o) {
    d.indent(2);
    d.printf("overlay flags 0x%x plane", o->flags & ~kOverlayTransient);
    d.numbers(o->normal, 3);
    d.number(o->dist);
    d.printf(" type %d\n", o->planeType);
    dumpTexture(d, 3, o->texInfo);
    d.indent(3);
    d.text += "corners";
    // Every corner of the fixed array is printed, its reserved value too.
    for (const OverlayCorner& c : o->corners) {
        d.text += " (";
        d.numbers(c.xyz, 3);
        d.number(c.s);
        d.number(c.t);
        d.number(c.reserved);
        d.text += " )";
    }
    d.text += '\n';
}

std::string dumpBrush(const BrushRecord* b, uint32_t flags) {
    cDumpText d;
    d.indent(1);
    // Groups appear by serial, 0 when absent, so a brush's grouping is comparable even without
    // Serials.
    d.printf("brush kind %d flags 0x%x groups %d %d", b->kind, shownFlags(b->flags, kBrushTransient, flags),
             groupSerial(b->group), groupSerial(b->outerGroup));
    if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", b->serial);
    // Colour and visgroup ids exist only on the handle; a brush without one prints neither.
    if (const cMapBrush* handle = b->handle) {
        d.color(handle->baseColor, flags);
        dumpVisGroupIds(d, handle->visGroups);
    }
    d.text += '\n';
    std::vector<std::string> faces;
    for (const FaceRecord* f = b->firstFace; f; f = f->next)
        faces.push_back(dumpFace(f, flags));
    sortAndAppend(d.text, faces);
    faces.clear();
    for (const FaceRecord* f = b->keptFaces; f; f = f->next)
        faces.push_back("  kept" + dumpFace(f, flags));
    sortAndAppend(d.text, faces);
    // At most one patch and one overlay, printed after the faces.
    if (b->patch) dumpPatch(d, b->patch);
    if (b->overlay) dumpOverlay(d, b->overlay);
    return d.text;
}

// The place of a kept brush: the number (from 1) of the brush it follows in the entity's list, 0
// before all of them, -1 when that brush is no longer there.
int32_t keptPlace(const EntityRecord* e, int32_t after) {
    // Turns a serial into a position so the dump does not depend on serials. Example: brushes with
    // serials 7 and 9; after 9 gives 2, after 4 gives -1.
    if (after == 0) return 0;
    int32_t number = 1;
    for (const BrushRecord* b = e->firstBrush; b; b = b->next, ++number)
        if (b->serial == after) return number;
    return -1;
}

void dumpKeptBrushes(cDumpText& d, const EntityRecord* e) {
    for (const KeptBrushRecord* k = e->keptBrushes; k; k = k->next) {
        d.indent(1);
        d.printf("kept brush after %d\n", keptPlace(e, k->after));
        for (int32_t i = 0; i < k->faceCount; ++i) {
            const KeptFaceLine& f = k->faces[i];
            d.indent(2);
            d.text += "points";
            for (const double* p : f.points)
                d.printf(" ( %.17g %.17g %.17g )", p[0], p[1], p[2]);
            d.text += '\n';
            dumpTexture(d, 3, f.texInfo);
        }
    }
}

std::string dumpEntity(const EntityRecord* e, uint32_t flags) {
    cDumpText d;
    d.text += "entity";
    d.string(e->classname);
    d.printf(" flags 0x%x groups %d %d", shownFlags(e->flags, kEntityTransient, flags), groupSerial(e->group),
             groupSerial(e->outerGroup));
    if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", e->serial);
    if (const cMapEntity* handle = e->handle) {
        d.color(handle->displayColor, flags);
        dumpVisGroupIds(d, handle->visGroups);
    }
    d.text += "\n  origin";
    d.numbers(e->origin, 3);
    d.text += " angles";
    d.numbers(e->angles, 3);
    d.printf(" spawnflags %d\n", e->spawnflags);
    d.indent(1);
    // blendState in hex, then the four render colour bytes as unsigned numbers.
    d.printf("render 0x%x %u,%u,%u,%u mode %d fx %d\n", e->blendState, e->renderColor[0], e->renderColor[1],
             e->renderColor[2], e->renderColor[3], e->renderMode, e->renderFx);
    d.indent(1);
    d.printf("model body %d skin %d sequence %d framerate", e->body, e->skin, e->sequence);
    d.number(e->framerate);
    d.text += " scale";
    d.number(e->scale);
    d.text += " radius";
    d.number(e->radius);
    d.text += " reserved";
    // The reserved bytes are printed raw so any difference in them shows.
    d.hex(e->reserved, sizeof e->reserved);
    d.text += "\n  keynames";
    // Each slot is printed, a null one as the word null.
    for (const char* name : e->keyNames)
        d.string(name);
    d.text += '\n';
    // Key/value pairs keep their list order, unsorted.
    dumpPairs(d, 1, e->epairs);
    std::vector<std::string> brushes;
    for (const BrushRecord* b = e->firstBrush; b; b = b->next)
        brushes.push_back(dumpBrush(b, flags));
    sortAndAppend(d.text, brushes);
    // Kept brushes follow the sorted brushes, in their list order.
    dumpKeptBrushes(d, e);
    return d.text;
}

std::string dumpPath(const PathRecord* p, uint32_t flags) {
    cDumpText d;
    d.text += "path";
    d.string(p->className);
    d.string(p->name);
    d.printf(" type %d flags 0x%x", p->type, shownFlags(p->flags, kPathTransient, flags));
    if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", p->serial);
    d.text += '\n';
    // Nodes stay in list order, unsorted.
    for (const NodeRecord* n = p->firstNode; n; n = n->next) {
        d.indent(1);
        // Nodes have no transient mask; only the selected bit can be dropped.
        d.printf("node %d flags 0x%x", n->number, shownFlags(n->flags, 0, flags));
        if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", n->serial);
        d.string(n->name);
        d.string(n->message);
        d.text += " origin";
        d.numbers(n->origin, 3);
        d.text += " angles";
        d.numbers(n->angles, 3);
        d.text += '\n';
        dumpPairs(d, 2, n->epairs);
    }
    return d.text;
}

std::string dumpCamera(const MapWorld* world, const CameraRecord* c, uint32_t flags) {
    cDumpText d;
    // Camera flags are printed as stored.
    d.printf("camera flags 0x%x", c->flags);
    if (flags & WorldDumpFlag::Serials) d.printf(" serial %d", c->serial);
    // The current camera is found by comparing addresses with world->currentCamera.
    if (world->currentCamera == c) d.text += " current";
    if (c->handle) d.color(c->handle->baseColor, flags);
    d.text += " eye";
    d.numbers(c->eye, 3);
    d.text += " target";
    d.numbers(c->target, 3);
    d.text += '\n';
    return d.text;
}

} // namespace

QByteArray Map_DumpWorld(const MapWorld* world, uint32_t flags) {
    // A null world gives a fixed line rather than empty text, so it still compares unequal to an
    // empty dump.
    if (!world) return QByteArray("null world\n");
    cDumpText d;
    d.text += "cordon";
    d.numbers(world->cordonMins, 3);
    d.text += " to";
    d.numbers(world->cordonMaxs, 3);
    d.text += '\n';

    if (world->visGroups)
        for (const auto& [id, set] : *world->visGroups) {
            d.printf("visgroup %d", id);
            d.string(set->name);
            // Visgroup colours are printed from their bytes directly, not through
            // cDumpText::color, and obey NoColors here.
            if (!(flags & WorldDumpFlag::NoColors))
                d.printf(" color %u,%u,%u,%u", set->color[0], set->color[1], set->color[2], set->color[3]);
            d.printf(" visible %d members %d\n", set->visible, set->memberCount);
        }

    std::vector<std::string> items;
    for (const GroupRecord* g = world->groups; g; g = g->next) {
        cDumpText gd;
        // Serials are zero-padded to ten digits so string sort matches numeric sort for
        // non-negative serials: 9 prints as 0000000009 and sorts before 0000000010.
        gd.printf("group %010d parent %d flags 0x%x members %d", g->serial, groupSerial(g->parent),
                  shownFlags(g->flags, kGroupTransient, flags), g->memberCount);
        if (g->handle) gd.color(g->handle->baseColor, flags);
        gd.text += '\n';
        items.push_back(gd.text);
    }
    sortAndAppend(d.text, items);

    items.clear();
    for (const CameraRecord* c = world->cameras; c; c = c->next)
        items.push_back(dumpCamera(world, c, flags));
    sortAndAppend(d.text, items);

    items.clear();
    for (const PathRecord* p = world->paths; p; p = p->next)
        items.push_back(dumpPath(p, flags));
    sortAndAppend(d.text, items);

    // The world entity leads; the rest in text order.
    items.clear();
    std::vector<std::string> worldEntities;
    for (const EntityRecord* e = world->entities; e; e = e->next)
        ((e->flags & EntityFlag::World) ? worldEntities : items).push_back(dumpEntity(e, flags));
    sortAndAppend(d.text, worldEntities);
    sortAndAppend(d.text, items);

    // The size is passed explicitly, so the copy does not stop at a zero byte in the text.
    return QByteArray(d.text.data(), qsizetype(d.text.size()));
}
