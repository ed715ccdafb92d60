// An independent model of what an entity's pairs give, written apart from the editor's own reading
// so that the key editor's property test can judge it: the first pair of a key in any case, the
// angles by the game's rule or, for a compiler model, by the compiler's; what a class change must
// keep of the pairs, and what a pasted key/value text makes of them.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gamedata/EntityClass.h"
#include "kstdlib/kstring.h"
#include "map/EPair.h"
#include "map/ObjectRecords.h"

namespace pairmodel {

// The pairs of one entity, in file order.
struct Pair {
    std::string key, value;
};

inline bool sameKey(const char* a, const char* b) {
    return a && b && qstricmp(a, b) == 0;
}

// The first pair of a key (any case), or null.
inline const EPair* firstPair(const EntityRecord* e, const char* key) {
    for (const EPair* p = e->epairs; p; p = p->next)
        if (sameKey(p->key, key)) return p;
    return nullptr;
}

inline std::vector<Pair> pairsOf(const EntityRecord* e) {
    std::vector<Pair> list;
    for (const EPair* p = e->epairs; p; p = p->next)
        list.push_back({p->key ? p->key : "", p->value ? p->value : ""});
    return list;
}

inline std::string describe(const char* classname, const std::vector<Pair>& pairs) {
    std::string text = std::string(classname ? classname : "?") + " {";
    for (const Pair& p : pairs)
        text += " \"" + p.key + "\" \"" + p.value + "\"";
    return text + " }";
}

inline std::string describe(const EntityRecord* e) {
    return describe(e->classname, pairsOf(e));
}

// What one "angle" value gives, as the game reads it: the yaw; -1 and -2 point up and down.
inline bool angleOf(const char* value, float out[3]) {
    float a = 0;
    if (K_ScanFiniteFloats(value, &a, 1) < 0) return false;
    out[0] = a == -1.0f ? -90.0f : a == -2.0f ? 90.0f : 0.0f;
    out[1] = (a == -1.0f || a == -2.0f) ? 0.0f : a;
    out[2] = 0;
    return true;
}

// The angles the pairs give: the first of "angle" and "angles" as the game spawns an entity; for a
// compiler model what the last "angle" gives with the numbers of the last "angles" over it. False
// when a value the editor cannot take decides.
inline bool expectedAngles(const EntityRecord* e, float out[3]) {
    out[0] = out[1] = out[2] = 0;
    const bool model = sameKey(e->classname, "misc_model");
    const EPair *angle = nullptr, *angles = nullptr;
    for (const EPair* p = e->epairs; p; p = p->next) {
        const bool isAngle = sameKey(p->key, "angle"), isAngles = sameKey(p->key, "angles");
        if (!model && (isAngle || isAngles)) {
            if (isAngle) return angleOf(p->value, out);
            float n[3] = {0, 0, 0};
            if (K_ScanFiniteFloats(p->value, n, 3) < 0) return false;
            std::copy(n, n + 3, out);
            return true;
        }
        if (isAngle) angle = p;
        if (isAngles) angles = p;
    }
    if (angle && !angleOf(angle->value, out)) out[0] = out[1] = out[2] = 0;
    if (angles) {
        float n[3];
        const int read = K_ScanFiniteFloats(angles->value, n, 3);
        for (int i = 0; i < read; ++i)
            out[i] = n[i];
    }
    return true;
}

// ---- Pair lists -------------------------------------------------------------------------------------

inline std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The values of a key's pairs (any case) in order; empty ones left out when asked.
inline std::vector<std::string> valuesOf(const std::vector<Pair>& pairs, const std::string& key,
                                         bool skipEmpty = false) {
    std::vector<std::string> values;
    for (const Pair& p : pairs)
        if (lower(p.key) == lower(key) && !(skipEmpty && p.value.empty())) values.push_back(p.value);
    return values;
}

inline bool holds(const std::vector<Pair>& pairs, const std::string& key) {
    return !valuesOf(pairs, key, true).empty();
}

// The key that holds the flags: the class's flags property, "spawnflags" without one.
inline std::string flagsKeyOf(const EntityClass* eclass) {
    if (eclass)
        for (const EntityProperty& p : eclass->properties)
            if (p.type == PropertyType::Flags) return p.name.toStdString();
    return "spawnflags";
}

// How the compiler turns and scales a model: the last "angle", the numbers of the last "angles"
// over it; the last "modelscale" (0 is 1) for every axis, the numbers of the last
// "modelscale_vec" over it. Empty pairs, which a class's rules may drop, are passed over.
inline std::vector<float> compilerTurn(const std::vector<Pair>& pairs) {
    float out[3] = {0, 0, 0};
    const std::vector<std::string> angle = valuesOf(pairs, "angle", true),
                                   angles = valuesOf(pairs, "angles", true);
    if (!angle.empty() && !angleOf(angle.back().c_str(), out)) out[0] = out[1] = out[2] = 0;
    if (!angles.empty()) {
        float n[3];
        const int read = K_ScanFiniteFloats(angles.back().c_str(), n, 3);
        for (int i = 0; i < read; ++i)
            out[i] = n[i];
    }
    return {out[0], out[1], out[2]};
}

inline std::vector<float> compilerScale(const std::vector<Pair>& pairs) {
    float scale = 1;
    const std::vector<std::string> one = valuesOf(pairs, "modelscale", true),
                                   vec = valuesOf(pairs, "modelscale_vec", true);
    if (!one.empty() && K_ScanFiniteFloats(one.back().c_str(), &scale, 1) <= 0) scale = 0;
    if (scale == 0) scale = 1;
    std::vector<float> out = {scale, scale, scale};
    if (!vec.empty()) {
        float n[3];
        const int read = K_ScanFiniteFloats(vec.back().c_str(), n, 3);
        for (int i = 0; i < read; ++i)
            out[size_t(i)] = n[i];
    }
    return out;
}

// ---- Class changes ----------------------------------------------------------------------------------

// Whether an entity takes a class, typed in the class box or named by a pasted or typed class key:
// never the world's class (a map has one world); never one the definitions know only as the other
// kind (a brush class for a point entity, a point class for a brush entity), which would write the
// entity as what it is not. Refused, the entity is unchanged, no level opens and the console says
// why. A class the definitions do not know at all is taken.
inline bool classTaken(bool worldClass, bool knownAsOwnKind, bool knownAsOtherKind) {
    return !worldClass && (knownAsOwnKind || !knownAsOtherKind);
}

// What a class change broke of the pairs, empty when it kept them. It may move pairs, drop empty
// ones and give a key the entity lacks the new class's default; leaving a class, a key every pair of
// which holds that class's default may go (unless the settings keep defaults). Every other
// non-empty value of a key the entity held stays, in its order, and no default joins a key that
// outranks or is outranked by one held ("angles" beside "angle", "modelscale_vec" over
// "modelscale"): the compiler turns and scales a misc_model as before.
inline std::vector<std::string> classChangeFaults(const std::vector<Pair>& before,
                                                  const std::vector<Pair>& after, const EntityClass* from,
                                                  const EntityClass* to, bool keepDefaults) {
    std::vector<std::string> faults;
    auto defaultsOf = [](const EntityClass* eclass) {
        std::map<std::string, std::string> defaults;
        if (eclass)
            for (const EntityProperty& p : eclass->properties)
                if (!p.defaultValue.isEmpty())
                    defaults.emplace(lower(p.name.toStdString()), p.defaultValue.toStdString());
        return defaults;
    };
    const std::map<std::string, std::string> olds = defaultsOf(from), news = defaultsOf(to);
    const bool dropsOld = !keepDefaults && from && to && from != to;
    std::map<std::string, bool> seen;
    for (const std::vector<Pair>* list : {&before, &after})
        for (const Pair& p : *list)
            seen[lower(p.key)] = true;
    static const char* const rivals[][2] = {
        {"angles", "angle"}, {"angle", "angles"}, {"modelscale_vec", "modelscale"}};
    for (const auto& [key, unused] : seen) {
        (void)unused;
        if (key == "classname") continue;
        const std::vector<std::string> was = valuesOf(before, key, true), is = valuesOf(after, key, true);
        const auto fresh = news.find(key);
        const bool isDefault =
            fresh != news.end() &&
            std::all_of(is.begin(), is.end(), [&](const std::string& v) { return v == fresh->second; });
        const auto old = olds.find(key);
        const std::vector<std::string> held = valuesOf(before, key);
        const bool dropped =
            dropsOld && old != olds.end() && !held.empty() &&
            std::all_of(held.begin(), held.end(), [&](const std::string& v) { return v == old->second; }) &&
            (is.empty() || isDefault);
        if (!was.empty()) {
            if (is != was && !dropped) faults.push_back("the values of " + key + " were not kept");
            continue;
        }
        if (is.empty()) continue;
        if (!isDefault) faults.push_back(key + " was added with no default of the class");
        for (const auto& rival : rivals)
            // A rival that went as the old class's default gives way to the new class's default.
            if (key == rival[0] && holds(before, rival[1]) && holds(after, rival[1]))
                faults.push_back("a default " + key + " was added beside the " + rival[1] + " held");
    }
    if (to && lower(to->name.toStdString()) == "misc_model") {
        if (compilerTurn(before) != compilerTurn(after))
            faults.push_back("the compiler turns the model otherwise");
        if (compilerScale(before) != compilerScale(after))
            faults.push_back("the compiler scales the model otherwise");
    }
    return faults;
}

// ---- Pasted key/value texts -------------------------------------------------------------------------

// The pairs a pasted text (its class line left out) gives an entity that keeps its class, as
// reading the text as a map would give them over the entity's own: keys the entity lacks come
// first in the text's order, each pair as the text spells it; a key it holds takes the pasted
// value in every pair. A key the text gives more than once and the entity holds is left to
// repeatedPasteFollows (*exact false).
inline std::vector<Pair> pastedPairs(const std::vector<Pair>& held, const std::vector<Pair>& text,
                                     bool* exact) {
    *exact = true;
    std::vector<Pair> out;
    for (const Pair& p : text)
        if (valuesOf(held, p.key).empty()) out.push_back(p);
    for (Pair p : held) {
        const std::vector<std::string> given = valuesOf(text, p.key);
        if (given.size() > 1) *exact = false;
        if (!given.empty()) p.value = given.front();
        out.push_back(p);
    }
    return out;
}

// A key given more than once by the text: its pairs hold the text's values in the text's order
// (a value repeated in a row counts once), the first pair the first value.
inline bool repeatedPasteFollows(const std::vector<Pair>& after, const std::vector<Pair>& text,
                                 const std::string& key) {
    std::vector<std::string> is = valuesOf(after, key), given = valuesOf(text, key);
    is.erase(std::unique(is.begin(), is.end()), is.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    return is == given;
}

} // namespace pairmodel
