// Memory blocks, C-string conversion and the seconds timer of the system layer.
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/Platform.h"
#include "core/System.h"
#include "core/TextEncoding.h"

// calloc gives the zero-filled blocks the header promises. Where size_t is narrower than 64 bits,
// a larger request gets null rather than being cut short.
void* Sys_Alloc(uint64_t size) {
    if (size > SIZE_MAX) return nullptr;
    return std::calloc(1, static_cast<size_t>(size));
}

void Sys_Free(void* block) {
    std::free(block);
}

void Sys_ReleaseFreedMemory() {
#if defined(__GLIBC__)
    // Only glibc has malloc_trim; on other platforms this call does nothing.
    malloc_trim(0);
#endif
}

char* Sys_StrDup(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    // Sys_Alloc leaves the extra byte zero, so only the characters are copied and the copy still
    // ends with a terminator. A failed allocation returns null.
    char* copy = static_cast<char*>(Sys_Alloc(length + 1));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

char* Sys_QStringToCString(const QString& text) {
    if (text.isEmpty()) return nullptr;
    const QByteArray bytes = Text_ToWindows1251(text);
    char* copy = static_cast<char*>(Sys_Alloc(static_cast<uint64_t>(bytes.size()) + 1));
    if (copy) std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    return copy;
}

const char* Sys_QStringToTemp(const QString& text) {
    enum { kRingSize = 16, kTempSize = 260 };
    static char ring[kRingSize][kTempSize];
    static uint32_t next = 0;
    // 2^32 is a multiple of 16, so the index keeps cycling through the buffers in order when next
    // wraps.
    char* buffer = ring[next++ % kRingSize];
    const QByteArray bytes = Text_ToWindows1251(text);
    // For example, a 300-byte text is cut to 259 bytes and buffer[259] gets the terminator.
    const size_t length = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(kTempSize - 1));
    std::memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
    return buffer;
}

float Sys_Seconds() {
    static bool started = false;
    static uint32_t origin = 0;
    const uint32_t now = Plat_Milliseconds();
    if (!started) {
        started = true;
        origin = now;
    }
    // Unsigned difference stays right across the counter's wrap.
    return static_cast<float>(now - origin) * 0.001f;
}
