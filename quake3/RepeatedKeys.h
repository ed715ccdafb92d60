// Which value of a key given more than once in one entity Quake III acts on, by the entity's class.
// The compiler writes an entity's pairs into the BSP in the reverse order of the .map and the game
// applies them one after another, so a field it parses for every entity ends with the FIRST value
// of the .map. A key looked up by name (a class's spawn function, the compiler) finds the LAST, and
// so does a field a class's spawn function looks up again: a door's "dmg", an item's "wait". Keys
// compare without case, class names exactly, as the game compares them. Where the game acts on
// neither value no rule is given.
#pragma once

#include <cstdint>

struct EPair;

namespace RepeatedKeys {

// KP_KEY_VALUE_FIRST, KP_KEY_VALUE_LAST, or KP_KEY_VALUE_LAST_NAMES_CLASS for the world's class:
// the game looks it up by name and the map cannot be played unless the last value is "worldspawn".
// KP_KEY_VALUE_UNKNOWN where the game acts on neither value: a field of the world (the game parses
// none of its fields), or one a class's spawn function sets from something else. The entity's pairs
// (may be null) decide where another key does: a "target_delay" with a "delay" takes no "wait".
int32_t ValueActedOn(const char* classname, const char* key, const EPair* pairs);

} // namespace RepeatedKeys

// The profile's calls (ProfileFuncs::RepeatedKeyValue, by class alone, and RepeatedEntityKeyValue).
int32_t RepeatedKeyValue(const char* classname, const char* key);
int32_t RepeatedEntityKeyValue(const char* classname, const char* key, const EPair* pairs);
