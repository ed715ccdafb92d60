#include "map/MapObject.h"

#include <QtGlobal>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "kstdlib/krandom.h"

namespace {

// Records this large (a patch's fixed 32 x 32 control grid) come straight from the kernel: its
// pages are zero already and only those the object writes become resident, where calloc clears
// every byte. A 3 x 3 patch writes 2 of the 10 pages of its record.
constexpr size_t kPagedRecordBytes = 16384;

size_t pageRounded(size_t bytes) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* allocPaged(size_t bytes) {
    void* p = mmap(nullptr, pageRounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef __SANITIZE_ADDRESS__
    // The record holds the only pointers to its mesh and texture reference; the leak checker
    // scans the heap, not mappings of our own. The slack after the record stays out of bounds.
    __lsan_register_root_region(p, bytes);
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + bytes, pageRounded(bytes) - bytes);
#endif
    return p;
}

void freePaged(void* p, size_t bytes) {
#ifdef __SANITIZE_ADDRESS__
    __lsan_unregister_root_region(p, bytes);
    ASAN_UNPOISON_MEMORY_REGION(p, pageRounded(bytes));
#endif
    munmap(p, pageRounded(bytes));
}

} // namespace

cMapObject::cMapObject(MapObjectKind kind, size_t recordSize) : m_record(nullptr), m_kind(kind) {
    const size_t bytes = recordSize < sizeof(void*) ? sizeof(void*) : recordSize;
    // Past the process's limit of mappings (tens of thousands of patches whose mappings the
    // kernel could not merge) the heap takes over.
    if (bytes >= kPagedRecordBytes && (m_record = allocPaged(bytes)))
        m_pagedBytes = uint32_t(bytes);
    else
        m_record = std::calloc(1, bytes);
    if (!m_record) qFatal("out of memory allocating a map record of %zu bytes", recordSize);
    cMapObject* self = this;
    std::memcpy(m_record, &self, sizeof(self));
}

cMapObject::~cMapObject() {
    if (m_pagedBytes)
        freePaged(m_record, m_pagedBytes);
    else
        std::free(m_record);
    m_record = nullptr;
}

ObjectColor Object_RandomDisplayColor(ObjectColor base, ObjectColor min, ObjectColor max) {
    uint8_t b[4], lo[4], hi[4], out[4];
    Color_ToBytes(base, b);
    Color_ToBytes(min, lo);
    Color_ToBytes(max, hi);
    for (int i = 0; i < 3; ++i) {
        // A maximum below the minimum gives a negative step, which leaves the minimum.
        const int step = ((int(hi[i]) - int(lo[i])) * int(b[i])) >> 8;
        out[i] = uint8_t(step >= 1 ? lo[i] + step : lo[i]);
    }
    out[3] = 255;
    return Color_FromBytes(out[0], out[1], out[2], out[3]);
}

ObjectColor Object_RandomBaseColor() {
    const uint8_t r = uint8_t(K_RandomLong(0, 255));
    const uint8_t g = uint8_t(K_RandomLong(0, 255));
    const uint8_t b = uint8_t(K_RandomLong(0, 255));
    return Color_FromBytes(r, g, b, 255);
}
