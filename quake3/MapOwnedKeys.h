// The keys the map writer writes itself, from the entity's own fields rather than from its key
// list: every entity's class name, and in the world entity the format version and the program
// that wrote the file. The writer skips them in a key list; the reader keeps them out of the key
// lists it builds, so that they are never written twice. Besides them, the keys the reader reads
// into an entity's own fields or drops (MapFieldKey).
#pragma once

#include <strings.h>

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

// Whether the reader takes the key (without case) for the entity's origin or angles, or drops it:
// the writer never makes another key into one of these.
inline bool IsField(const char* key) {
    for (const char* name : {kOrigin, kAngles, kAngle, kWad})
        if (strcasecmp(key, name) == 0) return true;
    return false;
}

} // namespace MapFieldKey

namespace MapOwnedKey {

// Whether the reader drops the key in any entity: the keys the writer writes itself, and the wad
// list, which a Quake III map has no use for. The writer leaves such a held key out, named.
inline bool IsDropped(const char* key) {
    return IsOwned(key, true) || strcasecmp(key, MapFieldKey::kWad) == 0;
}

} // namespace MapOwnedKey
