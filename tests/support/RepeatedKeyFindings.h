// Which value of a key given twice the game acts on, by class, as measured with the map compiler and
// the game's server (the first of the .map or the last): every measured row, and the item classes
// that share the item spawn path. Tests of the words the program says take their rows from here.
#pragma once

#include <QByteArray>

enum class ActedOn { First, Last, RefusedMap };

struct RepeatedKeyRow {
    const char* classname;
    const char* key;
    ActedOn acted;
};

inline constexpr RepeatedKeyRow kRepeatedKeyRows[] = {
    // A class's spawn function looks the key up again by name: the last.
    {"item_health", "wait", ActedOn::Last},
    {"weapon_railgun", "wait", ActedOn::Last},
    {"ammo_bullets", "wait", ActedOn::Last},
    {"holdable_teleporter", "wait", ActedOn::Last},
    {"team_CTF_redflag", "wait", ActedOn::Last},
    {"trigger_multiple", "wait", ActedOn::Last},
    {"func_timer", "wait", ActedOn::Last},
    {"target_delay", "wait", ActedOn::Last},
    {"item_health", "random", ActedOn::Last},
    {"trigger_multiple", "random", ActedOn::Last},
    {"func_timer", "random", ActedOn::Last},
    {"func_door", "dmg", ActedOn::Last},
    {"func_plat", "dmg", ActedOn::Last},
    {"func_bobbing", "dmg", ActedOn::Last},
    {"func_pendulum", "dmg", ActedOn::Last},
    {"func_plat", "speed", ActedOn::Last},
    {"func_bobbing", "speed", ActedOn::Last},
    {"func_pendulum", "speed", ActedOn::Last},
    {"func_door", "health", ActedOn::Last},
    {"worldspawn", "message", ActedOn::Last},
    {"worldspawn", "classname", ActedOn::RefusedMap},
    // Fields the game parses for every entity, not looked up again by the class: the first.
    {"func_door", "speed", ActedOn::First},
    {"func_rotating", "speed", ActedOn::First},
    {"func_train", "speed", ActedOn::First},
    {"func_button", "speed", ActedOn::First},
    {"path_corner", "speed", ActedOn::First},
    {"func_door", "wait", ActedOn::First},
    {"func_button", "wait", ActedOn::First},
    {"path_corner", "wait", ActedOn::First},
    {"target_delay", "random", ActedOn::First},
    {"trigger_hurt", "dmg", ActedOn::First},
    {"func_rotating", "dmg", ActedOn::First},
    {"func_train", "dmg", ActedOn::First},
    {"func_button", "health", ActedOn::First},
    {"target_print", "message", ActedOn::First},
    {"item_health", "count", ActedOn::First},
    {"item_armor_combat", "classname", ActedOn::First},
    {"item_armor_shard", "origin", ActedOn::First},
    {"func_static", "model2", ActedOn::First},
    {"func_door", "spawnflags", ActedOn::First},
    {"target_relay", "target", ActedOn::First},
    {"target_position", "targetname", ActedOn::First},
    {"func_door", "team", ActedOn::First},
    {"target_position", "angle", ActedOn::First},
    {"target_position", "angles", ActedOn::First},
    {"target_remove_powerups", "targetShaderName", ActedOn::First},
    {"target_remove_powerups", "targetShaderNewName", ActedOn::First},
    {"func_door", "model", ActedOn::First},
    // Looked up by name only: the last.
    {"item_armor_shard", "notfree", ActedOn::Last},
    {"item_health", "gametype", ActedOn::Last},
    {"worldspawn", "gravity", ActedOn::Last},
    {"worldspawn", "music", ActedOn::Last},
    {"func_door", "lip", ActedOn::Last},
    {"func_plat", "height", ActedOn::Last},
    {"target_speaker", "noise", ActedOn::Last},
};

inline bool RepeatedKey_IsWorld(const RepeatedKeyRow& row) {
    return QByteArray(row.classname) == "worldspawn";
}
inline bool RepeatedKey_IsClass(const RepeatedKeyRow& row) {
    return QByteArray(row.key) == "classname";
}
// The first value of the key given twice: "a", or for the class key the class itself.
inline QByteArray RepeatedKey_First(const RepeatedKeyRow& row) {
    return RepeatedKey_IsClass(row) ? QByteArray(row.classname) : QByteArray("a");
}
// The row's pairs after the entity's class: the key "a" then "b"; the class key "b" once more.
inline QByteArray RepeatedKey_Pairs(const RepeatedKeyRow& row) {
    const QByteArray key = row.key;
    return RepeatedKey_IsClass(row) ? QByteArray("\"classname\" \"b\"\n")
                                    : "\"" + key + "\" \"a\"\n\"" + key + "\" \"b\"\n";
}
// Map text of every row but the world's, an entity each, in row order.
inline QByteArray RepeatedKey_Entities() {
    QByteArray text;
    for (const RepeatedKeyRow& row : kRepeatedKeyRows)
        if (!RepeatedKey_IsWorld(row))
            text +=
                "{\n\"classname\" \"" + QByteArray(row.classname) + "\"\n" + RepeatedKey_Pairs(row) + "}\n";
    return text;
}
// The world rows' pairs, for the world's block.
inline QByteArray RepeatedKey_WorldPairs() {
    QByteArray text;
    for (const RepeatedKeyRow& row : kRepeatedKeyRows)
        if (RepeatedKey_IsWorld(row)) text += RepeatedKey_Pairs(row);
    return text;
}
