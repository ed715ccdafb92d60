#include "MapKeyNotes.h"

#include <strings.h>

#include "Engine.h"
#include "MapKeyText.h"
#include "MapOwnedKeys.h"
#include "NumberText.h"
#include "RepeatedKeys.h"
#include "gamedata/PluginInterface.h"
#include "kstdlib/kstring.h"
#include "map/EPair.h"
#include "map/ObjectRecords.h"

namespace {

std::string numbersText(const float v[3]) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
        if (i) text += ' ';
        NumberText::AppendShortest(text, v[i]);
    }
    return text;
}

} // namespace

void cMapKeyNotes::add(const char* key, const std::string& value, int32_t line) {
    const auto [found, added] = index.emplace(MapKeyText::Lower(key), keys.size());
    if (added) keys.push_back({key, 0, value, value, line});
    Key& given = keys[found->second];
    ++given.count;
    given.last = value;
    if (MapFieldKey::IsPlacing(key)) placing.push_back({key, value, line});
}

const cMapKeyNotes::Key* cMapKeyNotes::find(const char* name) const {
    const auto found = index.find(MapKeyText::Lower(name));
    return found == index.end() ? nullptr : &keys[found->second];
}

const std::string* cMapKeyNotes::first(const char* key) const {
    const Key* given = find(key);
    return given ? &given->first : nullptr;
}

void cMapKeyNotes::name(int32_t entity, const char* classname, const EntityRecord* record) const {
    nameNumbers(entity, classname, record);
    nameRepeats(entity, classname, record);
    nameAngleKeys(entity, classname);
}

// A value the editor cannot take whole is kept as written; the editor shows what its fields hold.
void cMapKeyNotes::nameNumbers(int32_t entity, const char* classname, const EntityRecord* record) const {
    for (const Placing& p : placing) {
        const bool origin = strcasecmp(p.key.c_str(), MapFieldKey::kOrigin) == 0;
        const int32_t wanted = Key_NumberCount(p.key.c_str());
        float numbers[3];
        const int32_t read = K_ScanFiniteFloats(p.value.c_str(), numbers, wanted);
        if (read == wanted) continue;
        const std::string shown = std::string(origin ? "origin " : "angles ") +
                                  numbersText(origin ? record->origin : record->angles);
        if (read < 0)
            Engine::Warning(
                "entity %i (\"%s\"), line %i: key \"%s\" \"%s\" holds a number that is not finite: "
                "kept as written; the editor shows %s",
                entity, classname, p.line, p.key.c_str(), p.value.c_str(), shown.c_str());
        else
            Engine::Warning(
                "entity %i (\"%s\"), line %i: key \"%s\" \"%s\" gives %i number(s) of %i: kept as "
                "written; the editor shows %s",
                entity, classname, p.line, p.key.c_str(), p.value.c_str(), read, wanted, shown.c_str());
    }
}

// Which value the game acts on depends on the key, the class and at times another key of the
// entity (RepeatedKeys); the editor shows the first. Where the game acts on neither, none is named.
// A world whose last class is not its own is a map that cannot be played.
void cMapKeyNotes::nameRepeats(int32_t entity, const char* classname, const EntityRecord* record) const {
    for (const Key& k : keys) {
        if (k.count < 2) continue;
        const char* name = k.name.c_str();
        const int32_t acted = RepeatedKeys::ValueActedOn(classname, name, record->epairs);
        if (acted == KP_KEY_VALUE_LAST_NAMES_CLASS && strcasecmp(k.last.c_str(), classname) != 0)
            Engine::Warning(
                "entity %i (\"%s\"), line %i: key \"%s\" is given %i times: the last value \"%s\" "
                "is not \"%s\", so the map cannot be played; the editor shows the first \"%s\"; "
                "all are kept",
                entity, classname, k.line, name, k.count, k.last.c_str(), classname, k.first.c_str());
        else if (acted == KP_KEY_VALUE_FIRST)
            Engine::Warning(
                "entity %i (\"%s\"), line %i: key \"%s\" is given %i times: for this class the "
                "game acts on the first value \"%s\", which the editor shows; the compiler, where "
                "it reads the key, takes the last \"%s\"; all are kept",
                entity, classname, k.line, name, k.count, k.first.c_str(), k.last.c_str());
        else if (acted == KP_KEY_VALUE_LAST || acted == KP_KEY_VALUE_LAST_NAMES_CLASS)
            Engine::Warning(
                "entity %i (\"%s\"), line %i: key \"%s\" is given %i times: for this class the "
                "game acts on the last value \"%s\", as the compiler does where it reads the key; "
                "the editor shows the first \"%s\"; all are kept",
                entity, classname, k.line, name, k.count, k.last.c_str(), k.first.c_str());
        else
            Engine::Warning("entity %i (\"%s\"), line %i: key \"%s\" is given %i times: the editor shows the "
                            "first value \"%s\", the last is \"%s\"; all are kept",
                            entity, classname, k.line, name, k.count, k.first.c_str(), k.last.c_str());
    }
}

// The game turns an entity by the first of the two keys; the compiler, which merges a model into
// the map, lays the numbers of the last "angles" over what the last "angle" gives.
void cMapKeyNotes::nameAngleKeys(int32_t entity, const char* classname) const {
    const Key* angle = find(MapFieldKey::kAngle);
    const Key* angles = find(MapFieldKey::kAngles);
    if (!angle || !angles) return;
    const Key* first = angle < angles ? angle : angles; // keys stand in the order of their first pairs
    if (strcasecmp(classname, MapFieldKey::kCompilerModel) == 0)
        Engine::Warning(
            "entity %i (\"%s\"), line %i: keys \"angle\" and \"angles\" are both given: the "
            "compiler turns the model by the numbers of the last \"%s\" \"%s\" over what the last "
            "\"%s\" \"%s\" gives; all are kept",
            entity, classname, first->line, angles->name.c_str(), angles->last.c_str(), angle->name.c_str(),
            angle->last.c_str());
    else
        Engine::Warning("entity %i (\"%s\"), line %i: keys \"angle\" and \"angles\" are both given: the game "
                        "spawns it turned by the first of them, \"%s\" \"%s\"; all are kept",
                        entity, classname, first->line, first->name.c_str(), first->first.c_str());
}
