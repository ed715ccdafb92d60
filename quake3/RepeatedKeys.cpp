#include "RepeatedKeys.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "gamedata/PluginInterface.h"
#include "map/EPair.h"

namespace {

// The fields the game parses for every entity. "light" is in the game's table too, but only to be
// ignored: the compiler alone reads it, by name, so it is not listed.
constexpr const char* kFields[] = {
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

// Fields a class's spawn function looks up again by name, so the game acts on their last value.
struct ReadAgain {
    const char* key;
    const char* classname; // null: every class the game spawns through its item table
};
constexpr ReadAgain kReadAgain[] = {
    {"wait", nullptr},
    {"wait", "trigger_multiple"},
    {"wait", "func_timer"},
    {"wait", "target_delay"},
    {"wait", "target_speaker"},
    {"random", nullptr},
    {"random", "trigger_multiple"},
    {"random", "target_speaker"},
    {"random", "func_timer"},
    {"dmg", "func_door"},
    {"dmg", "func_plat"},
    {"dmg", "func_bobbing"},
    {"dmg", "func_pendulum"},
    {"speed", "func_plat"},
    {"speed", "func_bobbing"},
    {"speed", "func_pendulum"},
    {"health", "func_door"},
    {"message", "worldspawn"},
};

constexpr const char* kWorld = "worldspawn";

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isOneOf(const char* classname, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(classname, name) == 0) return true;
    return false;
}

// The game looks a class up in its item table before its spawn functions: weapons, ammunition,
// holdables, the flags, the "item_" classes but the bots' roaming mark, which is no item, and
// OpenArena's domination and double-domination points.
bool isItem(const char* classname) {
    if (std::strcmp(classname, "item_botroam") == 0) return false;
    for (const char* prefix : {"item_", "weapon_", "ammo_", "holdable_"})
        if (startsWith(classname, prefix)) return true;
    return isOneOf(classname,
                   {"team_CTF_redflag", "team_CTF_blueflag", "team_CTF_neutralflag", "team_DD_pointAred",
                    "team_DD_pointAblue", "team_DD_pointAwhite", "team_DD_pointBred", "team_DD_pointBblue",
                    "team_DD_pointBwhite", "team_dom_pointWhite", "team_dom_pointRed", "team_dom_pointBlue"});
}

// The items of the powerup type, whose "speed" the item path sets from "noglobalsound".
bool isPowerup(const char* classname) {
    return isOneOf(classname,
                   {"item_quad", "item_enviro", "item_haste", "item_invis", "item_regen", "item_flight"});
}

bool isField(const char* key) {
    for (const char* name : kFields)
        if (strcasecmp(key, name) == 0) return true;
    return false;
}

bool hasKey(const EPair* pairs, const char* key) {
    for (const EPair* p = pairs; p; p = p->next)
        if (p->key && strcasecmp(p->key, key) == 0) return true;
    return false;
}

// A field a class's spawn function sets from something else: the game acts on neither value.
// Without the entity's pairs (known false) a rule that depends on them is not given either.
bool setOtherwise(const char* classname, const char* key, const EPair* pairs, bool pairsKnown) {
    if (strcasecmp(key, "wait") == 0) {
        // A platform looks its wait up, then sets 1000 all the same.
        if (std::strcmp(classname, "func_plat") == 0) return true;
        // A delay takes its wait from "delay" when one is given, without looking "wait" up.
        if (std::strcmp(classname, "target_delay") == 0) return !pairsKnown || hasKey(pairs, "delay");
    }
    return strcasecmp(key, "speed") == 0 && isPowerup(classname);
}

int32_t valueActedOn(const char* classname, const char* key, const EPair* pairs, bool pairsKnown) {
    if (!key) return KP_KEY_VALUE_UNKNOWN;
    if (!classname) classname = "";
    const bool world = std::strcmp(classname, kWorld) == 0;
    if (world && strcasecmp(key, "classname") == 0) return KP_KEY_VALUE_LAST_NAMES_CLASS;
    if (!isField(key)) return KP_KEY_VALUE_LAST;
    if (setOtherwise(classname, key, pairs, pairsKnown)) return KP_KEY_VALUE_UNKNOWN;
    for (const ReadAgain& row : kReadAgain)
        if (strcasecmp(key, row.key) == 0 &&
            (!row.classname ? isItem(classname) : std::strcmp(classname, row.classname) == 0))
            return KP_KEY_VALUE_LAST;
    // The game parses no field of the world: it acts only on what it looks up by name.
    return world ? KP_KEY_VALUE_UNKNOWN : KP_KEY_VALUE_FIRST;
}

} // namespace

int32_t RepeatedKeys::ValueActedOn(const char* classname, const char* key, const EPair* pairs) {
    return valueActedOn(classname, key, pairs, true);
}

int32_t RepeatedKeyValue(const char* classname, const char* key) {
    return valueActedOn(classname, key, nullptr, false);
}

int32_t RepeatedEntityKeyValue(const char* classname, const char* key, const EPair* pairs) {
    return RepeatedKeys::ValueActedOn(classname, key, pairs);
}
