// Which value of a key given twice the game acts on, by class, as measured with the map compiler and
// the game's server (the first of the .map or the last, or neither where the game sets the field
// from something else): every measured row, and the item classes that share the item spawn path.
// Tests of the words the program says take their rows from here.
#pragma once

#include <QByteArray>

enum class ActedOn { First, Last, RefusedMap, Neither };

struct RepeatedKeyRow {
    const char* classname;
    const char* key;
    ActedOn acted;
    const char* given = nullptr; // a key the entity gives once before the repeated one, which decides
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
    // Measured later, with one entity of every class of the game's spawn and item tables. The
    // speaker looks both keys up by name; OpenArena's domination points spawn through the item path.
    {"target_speaker", "wait", ActedOn::Last},
    {"target_speaker", "random", ActedOn::Last},
    {"team_DD_pointAred", "wait", ActedOn::Last},
    {"team_DD_pointAblue", "wait", ActedOn::Last},
    {"team_DD_pointAwhite", "wait", ActedOn::Last},
    {"team_DD_pointBred", "wait", ActedOn::Last},
    {"team_DD_pointBblue", "wait", ActedOn::Last},
    {"team_DD_pointBwhite", "wait", ActedOn::Last},
    {"team_dom_pointWhite", "wait", ActedOn::Last},
    {"team_dom_pointRed", "wait", ActedOn::Last},
    {"team_dom_pointBlue", "wait", ActedOn::Last},
    {"team_DD_pointAred", "random", ActedOn::Last},
    {"team_DD_pointAblue", "random", ActedOn::Last},
    {"team_DD_pointAwhite", "random", ActedOn::Last},
    {"team_DD_pointBred", "random", ActedOn::Last},
    {"team_DD_pointBblue", "random", ActedOn::Last},
    {"team_DD_pointBwhite", "random", ActedOn::Last},
    {"team_dom_pointWhite", "random", ActedOn::Last},
    {"team_dom_pointRed", "random", ActedOn::Last},
    {"team_dom_pointBlue", "random", ActedOn::Last},
    // Neither: a platform sets its wait to 1000 after looking it up; a delay with a "delay" key
    // takes its wait from that; the item path sets a powerup's speed from "noglobalsound" (measured
    // on the quad and haste, the other four are powerups of the same item type).
    {"func_plat", "wait", ActedOn::Neither},
    {"target_delay", "wait", ActedOn::Neither, "delay"},
    {"item_quad", "speed", ActedOn::Neither},
    {"item_haste", "speed", ActedOn::Neither},
    {"item_enviro", "speed", ActedOn::Neither},
    {"item_invis", "speed", ActedOn::Neither},
    {"item_regen", "speed", ActedOn::Neither},
    {"item_flight", "speed", ActedOn::Neither},
    // The game parses no field of the world, its message and class aside, which it looks up by name.
    {"worldspawn", "origin", ActedOn::Neither},
    {"worldspawn", "model", ActedOn::Neither},
    {"worldspawn", "model2", ActedOn::Neither},
    {"worldspawn", "spawnflags", ActedOn::Neither},
    {"worldspawn", "speed", ActedOn::Neither},
    {"worldspawn", "target", ActedOn::Neither},
    {"worldspawn", "targetname", ActedOn::Neither},
    {"worldspawn", "team", ActedOn::Neither},
    {"worldspawn", "wait", ActedOn::Neither},
    {"worldspawn", "random", ActedOn::Neither},
    {"worldspawn", "count", ActedOn::Neither},
    {"worldspawn", "health", ActedOn::Neither},
    {"worldspawn", "dmg", ActedOn::Neither},
    {"worldspawn", "angles", ActedOn::Neither},
    {"worldspawn", "angle", ActedOn::Neither},
    {"worldspawn", "targetShaderName", ActedOn::Neither},
    {"worldspawn", "targetShaderNewName", ActedOn::Neither},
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
// The row's pairs after the entity's class: the deciding key "1" when the row has one, then the key
// "a" then "b"; the class key "b" once more.
inline QByteArray RepeatedKey_Pairs(const RepeatedKeyRow& row) {
    const QByteArray key = row.key;
    const QByteArray given = row.given ? "\"" + QByteArray(row.given) + "\" \"1\"\n" : QByteArray();
    return given + (RepeatedKey_IsClass(row) ? QByteArray("\"classname\" \"b\"\n")
                                             : "\"" + key + "\" \"a\"\n\"" + key + "\" \"b\"\n");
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
