#include "RepeatedKeys.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "gamedata/PluginInterface.h"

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
    {"wait", nullptr},         {"wait", "trigger_multiple"}, {"wait", "func_timer"},
    {"wait", "target_delay"},  {"random", nullptr},          {"random", "trigger_multiple"},
    {"random", "func_timer"},  {"dmg", "func_door"},         {"dmg", "func_plat"},
    {"dmg", "func_bobbing"},   {"dmg", "func_pendulum"},     {"speed", "func_plat"},
    {"speed", "func_bobbing"}, {"speed", "func_pendulum"},   {"health", "func_door"},
    {"message", "worldspawn"},
};

constexpr const char* kWorld = "worldspawn";

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The game looks a class up in its item table before its spawn functions: weapons, ammunition,
// holdables, the flags and the "item_" classes but the bots' roaming mark, which is no item.
bool isItem(const char* classname) {
    if (std::strcmp(classname, "item_botroam") == 0) return false;
    for (const char* prefix : {"item_", "weapon_", "ammo_", "holdable_"})
        if (startsWith(classname, prefix)) return true;
    for (const char* flag : {"team_CTF_redflag", "team_CTF_blueflag", "team_CTF_neutralflag"})
        if (std::strcmp(classname, flag) == 0) return true;
    return false;
}

bool isField(const char* key) {
    for (const char* name : kFields)
        if (strcasecmp(key, name) == 0) return true;
    return false;
}

} // namespace

int32_t RepeatedKeys::ValueActedOn(const char* classname, const char* key) {
    if (!key) return KP_KEY_VALUE_UNKNOWN;
    if (!classname) classname = "";
    const bool world = std::strcmp(classname, kWorld) == 0;
    if (world && strcasecmp(key, "classname") == 0) return KP_KEY_VALUE_LAST_NAMES_CLASS;
    if (!isField(key)) return KP_KEY_VALUE_LAST;
    for (const ReadAgain& row : kReadAgain)
        if (strcasecmp(key, row.key) == 0 &&
            (!row.classname ? isItem(classname) : std::strcmp(classname, row.classname) == 0))
            return KP_KEY_VALUE_LAST;
    return KP_KEY_VALUE_FIRST;
}

int32_t RepeatedKeyValue(const char* classname, const char* key) {
    return RepeatedKeys::ValueActedOn(classname, key);
}
