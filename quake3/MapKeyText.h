// Entity keys as map text carries them: the reader compares keys without case and cuts them to
// what it keeps; the writer leaves off what would not read back.
#pragma once

#include <string>

#include "MapSerializer.h"

namespace MapKeyText {

inline std::string Lower(const char* text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The key as far as a map file keeps it: the reader cuts a longer one, and backslashes before the
// closing quote would read back as an escaped quote, so they are left off. True when anything was.
inline bool Kept(const char* key, std::string* into) {
    *into = key;
    const size_t size = into->size();
    if (into->size() > kMapKeyMax) into->resize(kMapKeyMax);
    while (!into->empty() && into->back() == '\\')
        into->pop_back();
    return into->size() != size;
}

// The key as the reader takes it back from the writer's text: kept as above, line breaks written
// as blanks (quotes, written escaped, come back as they are).
inline std::string AsRead(const char* key) {
    std::string k;
    Kept(key, &k);
    for (char& c : k)
        if (c == '\r' || c == '\n') c = ' ';
    return k;
}

} // namespace MapKeyText
