// Map texts for the key editor's property test, made from a seed: a world with keys of its own, a
// brush entity now and then, and point entities of the shipped Quake III classes (and a few others)
// with keys given again in any order and case. A file may name an entity by a class of the other
// kind (a door with no brush, a light with one), and a turning or scaling key may be given first
// empty, then with a value.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ObjectPropertiesFixture.h"
#include "PairFieldModel.h"

namespace objectprops {

// A class whose flags are held by a key of another name, beside the shipped Quake III classes.
const char* const kExtraFgd = R"(
@PointClass size(-8 -8 -8, 8 8 8) = zz_flagged : "Flags under another key" [
	targetname(target_source) : "Name"
	flags(flags) = [
		1 : "One" : 0
		4 : "Four" : 0
	]
]
)";

// A brush of the brush entity, apart from the world's floor.
const char* const kEntityBrush = R"({
( 256 256 64 ) ( 256 288 64 ) ( 256 256 96 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 288 256 64 ) ( 288 256 96 ) ( 288 288 64 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 256 256 64 ) ( 256 256 96 ) ( 288 256 64 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 256 288 64 ) ( 288 288 64 ) ( 256 288 96 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 256 256 64 ) ( 288 256 64 ) ( 256 288 64 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 256 256 96 ) ( 256 288 96 ) ( 288 256 96 ) common/caulk 0 0 0 0.5 0.5 0 0 0
}
)";

// Point classes: the shipped Quake III ones with flag, colour, target, model and angle keys and
// defaults (misc_model turned and scaled by the compiler), two of the fixture's, the one above
// and two the game data lacks.
const char* const kClasses[] = {"light",       "info_notnull",         "misc_model",      "misc_model",
                                "info_target", "misc_teleporter_dest", "item_armor_body", "target_relay",
                                "misc_decal",  "zz_flagged",           "zz_unknown",      "item_lost"};
const char* const kBrushClasses[] = {"func_door", "func_group"};
// Point classes a file gives a brush entity now and then, brush classes a point entity.
const char* const kPointClassesOnBrushes[] = {"light", "target_relay", "info_notnull"};
const char* const kBrushClassesOnPoints[] = {"func_door", "func_plat", "func_group"};

class cEntityMapGenerator {
public:
    using Pair = pairmodel::Pair;
    std::mt19937 rng;

    int pick(int n) { return n <= 0 ? 0 : int(rng() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T, size_t N> const T& oneOf(const T (&list)[N]) { return list[pick(int(N))]; }

    // The key in a case of its own now and then.
    std::string anyCase(const std::string& key) {
        std::string out = key;
        switch (pick(5)) {
        case 0:
            for (char& c : out)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 1:
            out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
            break;
        default:
            break;
        }
        return out;
    }
    // A value fit for the key.
    std::string valueFor(const std::string& key) {
        const std::string k = QByteArray::fromStdString(key).toLower().toStdString();
        char text[64];
        if (k == "origin") {
            std::snprintf(text, sizeof text, "%d %d %d", 16 * (pick(32) - 8), 16 * (pick(32) - 8),
                          16 * pick(8));
            return text;
        }
        if (k == "angle") {
            static const char* const yaws[] = {"0", "45", "90", "-1", "-2", "270", "12.5", "100.25"};
            return oneOf(yaws);
        }
        if (k == "angles") {
            static const char* const angles[] = {"0 90 0", "10 0 0", "0 45 30", "-20 180 0", "5", "0 12.5 0"};
            return oneOf(angles);
        }
        if (k == "spawnflags" || k == "flags") {
            static const char* const flags[] = {"0", "1", "3", "5", "32", "33"};
            return oneOf(flags);
        }
        if (k == "modelscale") {
            static const char* const scales[] = {"1", "2", "0.5", ""};
            return oneOf(scales);
        }
        if (k == "modelscale_vec") {
            static const char* const scales[] = {"1 1 1", "2 1 1", "0.5 0.5 2"};
            return oneOf(scales);
        }
        if (k == "target" || k == "targetname") {
            static const char* const names[] = {"a", "b", "c", ""};
            return oneOf(names);
        }
        if (k == "_color") {
            static const char* const colours[] = {"1 0 0", "0 0.5 1", "255 128 0", "0 0 0", ""};
            return oneOf(colours);
        }
        if (k == "model") {
            static const char* const models[] = {"models/a.md3", "models/b.md3", ""};
            return oneOf(models);
        }
        if (k == "texture") {
            static const char* const textures[] = {"decals/x", "decals/y", ""};
            return oneOf(textures);
        }
        if (k == "classname") return oneOf(kClasses);
        static const char* const words[] = {"200", "5", "hello", "", "1 2 3"};
        return oneOf(words);
    }
    // Keys of every kind, the classes' own mostly; a misc_model's turning and scaling keys.
    std::vector<Pair> entity(const std::string& klass) {
        static const char* const keys[] = {"origin",     "angle",   "angles",    "spawnflags", "target",
                                           "targetname", "_color",  "model",     "texture",    "light",
                                           "speed",      "message", "classname", "flags"};
        static const char* const modelKeys[] = {"angle", "angles", "modelscale", "modelscale_vec", "model"};
        std::vector<Pair> pairs;
        const int count = 2 + pick(6);
        for (int i = 0; i < count; ++i) {
            const std::string key = klass == "misc_model" && chance(60) ? oneOf(modelKeys) : oneOf(keys);
            const int repeats = chance(55) ? 1 : chance(75) ? 2 : 3;
            for (int r = 0; r < repeats; ++r)
                pairs.push_back({anyCase(key), valueFor(key)});
        }
        if (klass == "zz_flagged") pairs.push_back({"flags", chance(50) ? "1" : "5"});
        if (chance(70)) pairs.push_back({"origin", valueFor("origin")});
        std::shuffle(pairs.begin(), pairs.end(), rng);
        if (chance(40)) emptyThenHeld(pairs, klass == "misc_model" && chance(50) ? "modelscale" : "angle");
        // The class opens the entity mostly; now and then it comes after other keys.
        const Pair named{chance(85) ? "classname" : anyCase("classname"), klass};
        pairs.insert(chance(80) ? pairs.begin() : pairs.begin() + pick(int(pairs.size()) + 1), named);
        return pairs;
    }
    // A turning or scaling key given empty, then with a value in a later pair: the key is held (the
    // compiler takes the last pair), so a class change brings no default of its rival.
    void emptyThenHeld(std::vector<Pair>& pairs, const std::string& key) {
        static const char* const yaws[] = {"90", "45", "270"};
        static const char* const scales[] = {"0.5", "2"};
        const size_t at = size_t(pick(int(pairs.size()) + 1));
        pairs.insert(pairs.begin() + long(at), {anyCase(key), ""});
        const size_t later = at + 1 + size_t(pick(int(pairs.size() - at)));
        pairs.insert(pairs.begin() + long(later),
                     {anyCase(key), key == "angle" ? oneOf(yaws) : oneOf(scales)});
    }
    static QByteArray entityText(const std::vector<Pair>& pairs, const char* brush = "") {
        QByteArray text = "{\n";
        for (const Pair& p : pairs)
            text += "\"" + QByteArray::fromStdString(p.key) + "\" \"" + QByteArray::fromStdString(p.value) +
                    "\"\n";
        return text + brush + "}\n";
    }
    // The world with keys of its own, a brush entity now and then, and two or three point entities.
    QByteArray map() {
        std::vector<Pair> world = {{"classname", "worldspawn"}};
        static const char* const worldKeys[] = {"message", "music", "_color", "gravity", "target"};
        for (int i = pick(4); i > 0; --i) {
            const std::string key = oneOf(worldKeys);
            world.push_back({anyCase(key), valueFor(key)});
        }
        QByteArray text = entityText(world, kWorldBrush);
        if (chance(75)) {
            static const char* const brushKeys[] = {"angle", "target",  "targetname",
                                                    "speed", "message", "lip"};
            std::vector<Pair> pairs = {
                {"classname", chance(25) ? oneOf(kPointClassesOnBrushes) : oneOf(kBrushClasses)}};
            for (int i = 1 + pick(4); i > 0; --i) {
                const std::string key = oneOf(brushKeys);
                pairs.push_back({anyCase(key), valueFor(key)});
            }
            text += entityText(pairs, kEntityBrush);
        }
        const int count = 2 + pick(2);
        for (int i = 0; i < count; ++i)
            text += entityText(entity(oneOf(kClasses)));
        if (chance(35)) text += entityText(entity(oneOf(kBrushClassesOnPoints)));
        return text;
    }
};

} // namespace objectprops
