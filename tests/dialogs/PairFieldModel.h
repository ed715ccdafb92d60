// An independent model of what an entity's pairs give, written apart from the editor's own reading
// so that the key editor's property test can judge it: the first pair of a key in any case, and the
// angles by the game's rule or, for a compiler model, by the compiler's.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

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

inline std::string describe(const EntityRecord* e) {
    std::string text = std::string(e->classname ? e->classname : "?") + " {";
    for (const Pair& p : pairsOf(e))
        text += " \"" + p.key + "\" \"" + p.value + "\"";
    return text + " }";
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

} // namespace pairmodel
