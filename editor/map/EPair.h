// Key/value pairs of entities and path nodes: a singly linked list of heap strings that plugins
// build and walk directly, so every pair and string comes from the editor's allocator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <strings.h>
#include <type_traits>

struct EPair {
    EPair* next;
    char* key;   // may be null
    char* value; // may be null
};
static_assert(std::is_standard_layout_v<EPair>);
static_assert(sizeof(EPair) == 24);
static_assert(offsetof(EPair, key) == 8);
static_assert(offsetof(EPair, value) == 16);

// Lists are given by the address of their head pointer.
void EPair_FreeList(EPair** head);
// A deep copy in the same order; null strings stay null.
EPair* EPair_CopyList(const EPair* first);
// The new pair holds copies of key and value.
EPair* EPair_Append(EPair** head, const char* key, const char* value);
EPair* EPair_Prepend(EPair** head, const char* key, const char* value);
// The first pair whose key equals the key ignoring case (pairs without a key are skipped).
EPair* EPair_Find(EPair* first, const char* key);
// Frees one pair with its strings.
void EPair_Free(EPair* pair);
// Unlinks and frees every pair whose key equals the key ignoring case; the number removed.
int32_t EPair_RemoveKey(EPair** head, const char* key);
// Replaces the value by a copy of the text.
void EPair_SetValue(EPair* pair, const char* value);

// ---- Numbers in key values ---------------------------------------------------------------------
// Always in the "C" locale, whatever the process locale: map files travel between machines.

// How many numbers a key that places or turns an entity holds: "angle" one (the yaw), "angles" and
// "origin" three (keys compared without case).
inline int32_t Key_NumberCount(const char* key) {
    return key && strcasecmp(key, "angle") == 0 ? 1 : 3;
}

// Up to count floats as the C library's sscanf "%f %f %f" reads them in the "C" locale (K_ScanFloats:
// hexadecimal, exponents, "inf" and "nan" as the game and its compiler read them); returns how many
// were read. Unread outputs are left alone.
int32_t Key_ParseFloats(const char* text, float* out, int32_t count);
// atof: the leading number, 0 when there is none.
float Key_ToFloat(const char* text);
// atoi, clamped to the int32 range instead of overflowing.
int32_t Key_ToInt(const char* text);
// printf "%g" / "%.<precision>g" into buf (at least 32 bytes); returns buf.
char* Key_FormatFloat(char* buf, size_t size, float value, int32_t precision = 6);
// The count numbers separated by blanks, each in the shortest text that reads back to the same
// float (a negative zero as "0"), into buf (at least 16 bytes a number); returns buf. Keys written
// so keep their place exactly through any number of saves and loads.
char* Key_FormatShortest(char* buf, size_t size, const float* values, int32_t count);
