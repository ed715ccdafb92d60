// Which value of a key given more than once in one entity Quake III takes. The compiler writes an
// entity's pairs into the BSP in the reverse order of the .map. The game sets the fields it parses
// for every entity from those pairs one after another, so such a field ends with the FIRST value of
// the .map; any other key is looked up by name (the game's spawn code, the compiler's own look-ups),
// which finds the LAST value of the .map. Keys compare without case in both. Header-only: the plugin
// reads it too (tests/layering/plugin_headers.txt).
#pragma once

#include <strings.h>

namespace GameFieldKeys {

// The game's table of fields parsed for every entity. "light" is in that table too, but only to
// be ignored: the compiler alone reads it, by name, so it is not listed. A class's spawn code may
// look a field up by name again (a door's "dmg", an item's "wait"): that look-up takes the last.
inline constexpr const char* kAll[] = {
    "classname",
    "origin",
    "model",
    "model2",
    "spawnflags",
    "speed",
    "target",
    "targetname",
    "message",
    "team",
    "wait",
    "random",
    "count",
    "health",
    "dmg",
    "angles",
    "angle",
    "targetShaderName",
    "targetShaderNewName",
};

// Whether the key (without case) is a field the game parses: given more than once, its first value
// counts for the game; otherwise the last counts, for the game and the compiler alike.
inline bool Contains(const char* key) {
    if (!key) return false;
    for (const char* name : kAll)
        if (strcasecmp(key, name) == 0) return true;
    return false;
}

} // namespace GameFieldKeys
