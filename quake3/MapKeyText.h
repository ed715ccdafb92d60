// Entity keys as map text carries them: the reader compares keys without case and cuts them to
// what it keeps; the writer leaves off what would not read back.
#pragma once

#include <cstring>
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

// Text as it can stand in quotes: a quote is written \" (the reader takes that back as a quote). A
// line break stands as it is in a value (the reader, the compiler and the game all read a quoted
// value over line ends), but not in a key, nor in a value holding a quote (the reader finds escaped
// quotes line by line): there it is written as a blank. True when anything had to change.
inline bool Writable(const char* text, std::string* into, bool value) {
    const bool breaksKept = value && !std::strchr(text, '"');
    bool altered = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '"') {
            *into += "\\\"";
            altered = true;
        } else if ((*c == '\r' || *c == '\n') && !breaksKept) {
            *into += ' ';
            altered = true;
        } else {
            *into += *c;
        }
    }
    return altered;
}

// A key or value as a message shows it: quotes and line breaks escaped.
inline std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '"'    ? std::string("\\\"")
               : c == '\n' ? std::string("\\n")
               : c == '\r' ? std::string("\\r")
                           : std::string(1, c);
    return out;
}

} // namespace MapKeyText
