/*
 * Keeps entity key and value pairs in a singly linked list whose strings are owned copies made
 * with Sys_StrDup and released with Sys_Free, and converts key text to and from numbers. Lists are
 * changed through a pointer to the head pointer, so adding at the front or removing the first node
 * updates the caller's head. Key matching ignores case; a list may hold one key several times,
 * EPair_Find returning the first and EPair_RemoveKey removing all.
 */
#include "map/EPair.h"

#include <charconv>
#include <cctype>
#include <climits>
#include <cstring>
#include <strings.h>

#include "core/System.h"
#include "kstdlib/kstring.h"

namespace {

// A null key or value stays null rather than becoming an empty copy.
EPair* newPair(const char* key, const char* value) {
    EPair* pair = static_cast<EPair*>(Sys_Alloc(sizeof(EPair)));
    pair->key = key ? Sys_StrDup(key) : nullptr;
    pair->value = value ? Sys_StrDup(value) : nullptr;
    return pair;
}

} // namespace

void EPair_Free(EPair* pair) {
    if (!pair) return;
    Sys_Free(pair->key);
    Sys_Free(pair->value);
    Sys_Free(pair);
}

// The caller's head is set to null afterwards, leaving an empty list rather than a dangling
// pointer.
void EPair_FreeList(EPair** head) {
    if (!head) return;
    for (EPair* pair = *head; pair;) {
        EPair* next = pair->next;
        EPair_Free(pair);
        pair = next;
    }
    *head = nullptr;
}

EPair* EPair_CopyList(const EPair* first) {
    EPair* head = nullptr;
    EPair** tail = &head;
    for (const EPair* pair = first; pair; pair = pair->next) {
        *tail = newPair(pair->key, pair->value);
        tail = &(*tail)->next;
    }
    return head;
}

EPair* EPair_Append(EPair** head, const char* key, const char* value) {
    EPair* pair = newPair(key, value);
    EPair** tail = head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = pair;
    return pair;
}

EPair* EPair_Prepend(EPair** head, const char* key, const char* value) {
    EPair* pair = newPair(key, value);
    pair->next = *head;
    *head = pair;
    return pair;
}

EPair* EPair_Find(EPair* first, const char* key) {
    if (!key) return nullptr;
    for (EPair* pair = first; pair; pair = pair->next)
        if (pair->key && strcasecmp(pair->key, key) == 0) return pair;
    return nullptr;
}

// Removes every matching pair and returns the count: a list with "origin" and "Origin" gives 2.
int32_t EPair_RemoveKey(EPair** head, const char* key) {
    if (!head || !key) return 0;
    int32_t removed = 0;
    for (EPair** link = head; *link;) {
        EPair* pair = *link;
        if (pair->key && strcasecmp(pair->key, key) == 0) {
            *link = pair->next;
            EPair_Free(pair);
            ++removed;
        } else {
            link = &pair->next;
        }
    }
    return removed;
}

// The copy is made before the old value is freed, so passing the pair's own value still works.
void EPair_SetValue(EPair* pair, const char* value) {
    char* copy = value ? Sys_StrDup(value) : nullptr;
    Sys_Free(pair->value);
    pair->value = copy;
}

int32_t Key_ParseFloats(const char* text, float* out, int32_t count) {
    return K_ScanFloats(text, out, count);
}

float Key_ToFloat(const char* text) {
    float value = 0.0f;
    return Key_ParseFloats(text, &value, 1) == 1 ? value : 0.0f;
}

// Skips leading space, takes an optional sign and stops at the first non-digit, so "12abc" gives
// 12 and no digits give 0. Example: "-2147483649" exceeds INT_MAX + 1, which ends the loop, is
// negated and clamps to INT_MIN.
int32_t Key_ToInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}

// One byte is kept for the terminator; when the number does not fit, the buffer is returned as an
// empty string.
char* Key_FormatFloat(char* buf, size_t size, float value, int32_t precision) {
    if (!buf || size == 0) return buf;
    auto result =
        std::to_chars(buf, buf + size - 1, static_cast<double>(value), std::chars_format::general, precision);
    *(result.ec == std::errc() ? result.ptr : buf) = '\0';
    return buf;
}

char* Key_FormatShortest(char* buf, size_t size, const float* values, int32_t count) {
    if (!buf || size == 0) return buf;
    char* p = buf;
    char* const end = buf + size - 1;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && p < end) *p++ = ' ';
        // Adding 0.0f turns negative zero into positive zero, so "-0" is never written; each value
        // is written in its shortest form.
        const auto result = std::to_chars(p, end, values[i] + 0.0f);
        if (result.ec != std::errc()) break;
        p = result.ptr;
    }
    *p = '\0';
    return buf;
}
