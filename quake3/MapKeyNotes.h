// The keys of one entity as the map reader read them, and what it says of them once the entity is
// made: a key given more than once (with the value the game acts on for the entity's class,
// RepeatedKeys, and the one the editor shows), "angle" beside "angles",
// and values of the keys that place or turn the entity whose numbers the editor cannot take. Keys
// are compared without case, as the game and the compiler compare them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct EntityRecord;

class cMapKeyNotes {
public:
    // One pair as read.
    void add(const char* key, const std::string& value, int32_t line);
    // The first value given for the key, or null when it was not given.
    const std::string* first(const char* key) const;
    // Warnings, with the entity's number and class, about what the record's fields (made from the
    // pairs) and the game and its compiler take differently from the pairs kept.
    void name(int32_t entity, const char* classname, const EntityRecord* record) const;

private:
    struct Key {
        std::string name; // as its first pair spells it
        int32_t count = 0;
        std::string first, last;
        int32_t line = 0; // of its first pair
    };
    // A pair of a key that places or turns the entity (origin, angles, angle).
    struct Placing {
        std::string key, value;
        int32_t line;
    };
    std::vector<Key> keys;                         // in the order of their first pairs
    std::unordered_map<std::string, size_t> index; // lower-case key -> keys
    std::vector<Placing> placing;

    const Key* find(const char* name) const;
    void nameNumbers(int32_t entity, const char* classname, const EntityRecord* record) const;
    void nameRepeats(int32_t entity, const char* classname, const EntityRecord* record) const;
    void nameAngleKeys(int32_t entity, const char* classname) const;
};
