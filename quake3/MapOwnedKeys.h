// The keys the map reader and writer treat as their own. The writer writes the class name of every
// entity from its record, and in the world entity the format version and the program that wrote the
// file; the reader drops those two in any entity, and the wad list (MapOwnedKey). The reader takes
// the first "classname" pair for the record's class and keeps any later one in the key list, and
// the entity's fields come from the origin and angle keys (MapFieldKey), whose pairs stay in the
// list too.
#pragma once

#include <cstring>
#include <strings.h>

#include "kstdlib/kstring.h"

namespace MapOwnedKey {

inline constexpr char kClassname[] = "classname";
inline constexpr char kMapVersion[] = "mapversion";
inline constexpr char kGenerator[] = "_generator";

struct Entry {
    const char* name;
    bool worldOnly; // written by the world entity alone
};
inline constexpr Entry kAll[] = {{kClassname, false}, {kMapVersion, true}, {kGenerator, true}};

// Whether the writer writes the key itself for an entity of this kind.
inline bool IsOwned(const char* key, bool world) {
    for (const Entry& entry : kAll)
        if ((world || !entry.worldOnly) && strcasecmp(key, entry.name) == 0) return true;
    return false;
}

} // namespace MapOwnedKey

namespace MapFieldKey {

inline constexpr char kOrigin[] = "origin";
inline constexpr char kAngles[] = "angles";
inline constexpr char kAngle[] = "angle";
inline constexpr char kWad[] = "wad";
// The model the compiler merges into the map and the game never spawns: the compiler's reading of
// its angle keys is what counts.
inline constexpr char kCompilerModel[] = "misc_model";

// Whether the key (without case) places or turns the entity: its numbers make the entity's fields.
inline bool IsPlacing(const char* key) {
    for (const char* name : {kOrigin, kAngles, kAngle})
        if (strcasecmp(key, name) == 0) return true;
    return false;
}

// Where a point entity's first origin pair places it: its numbers as the game reads them, unread
// ones 0; at 0 0 0 when one is not finite. The reader places the entity so and the writer writes
// the pairs as held while the entity stands there: the two must agree exactly, or a save would
// rewrite every origin pair.
inline void OriginPlace(const char* value, float at[3]) {
    at[0] = at[1] = at[2] = 0;
    if (K_ScanFiniteFloats(value, at, 3) < 0) std::memset(at, 0, 3 * sizeof(float));
}

} // namespace MapFieldKey

namespace MapOwnedKey {

// Whether the reader drops the key in any entity: the version and program keys the world's writer
// writes itself, and the wad list, which a Quake III map has no use for. The writer leaves such a
// held key out, named.
inline bool IsDropped(const char* key) {
    return strcasecmp(key, kMapVersion) == 0 || strcasecmp(key, kGenerator) == 0 ||
           strcasecmp(key, MapFieldKey::kWad) == 0;
}

// Whether the reader takes the key (without case) for anything but a pair of the list: the class,
// a field, or a key it drops. The writer never makes another key into one of these.
inline bool IsReadersOwn(const char* key) {
    return strcasecmp(key, kClassname) == 0 || MapFieldKey::IsPlacing(key) || IsDropped(key);
}

} // namespace MapOwnedKey
