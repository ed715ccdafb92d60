#include "kstdlib/kimage.h"

#include <algorithm>

namespace {

uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

} // namespace

uint32_t K_JpegFrameOffset(const uint8_t* data, uint32_t size, uint32_t* reach) {
    if (reach) *reach = 0;
    if (!data || size < 2 || data[0] != 0xFF || data[1] != 0xD8) return 0;
    uint32_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 0;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 <= size) return at;
            if (reach) *reach = at + 10;
            return 0;
        }
        const uint32_t length = be16(data + at + 2);
        if (marker == 0xDA || length < 2) return 0;
        at += 2 + length;
    }
    // Out of bytes, after a segment or among fill bytes and standalone markers alike.
    if (reach) *reach = at + 4;
    return 0;
}

void* K_ReadImageHead(int jpeg, const uint8_t* known, uint32_t knownBytes, KReadHeadFunc read,
                      KFreeHeadFunc release, void* context, uint32_t* size, uint32_t* asked) {
    constexpr uint32_t kLastHead = 65536, kRoom = 4096;
    if (size) *size = 0;
    if (asked) *asked = 0;
    if (!read) return nullptr;
    uint32_t have = known ? knownBytes : 0, reach = 0;
    if (jpeg && have > 0) K_JpegFrameOffset(known, have, &reach);
    uint32_t want = jpeg ? 4096u : 64u;
    void* last = nullptr;
    while (true) {
        if (want > have) {
            if (last && release) release(context, last);
            uint32_t got = 0;
            if (asked) *asked = want;
            last = read(context, want, &got);
            if (!last) return nullptr;
            if (size) *size = got;
            reach = 0;
            if (jpeg) K_JpegFrameOffset(static_cast<const uint8_t*>(last), got, &reach);
            // The whole file was read, or the walk did not run out of bytes: it tells or never will.
            if (got < want || reach == 0) return last;
            have = got;
        }
        if (want >= kLastHead || (have > 0 && reach == 0)) return last;
        // A walk that ran out among fill bytes or standalone markers (a reach just past the bytes
        // it had) cannot tell how many more there are: the ask doubles, so that a long run of them
        // takes a few reads, not one per few KiB, each inflating the file from its start again.
        const bool blind = reach <= have + 4;
        want = std::min(kLastHead, std::max({want + 1, reach + kRoom, blind ? 2 * have : 0u}));
    }
}
