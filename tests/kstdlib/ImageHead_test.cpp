#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "kstdlib/kimage.h"

namespace {

// A baseline JPEG's start: what lies between the start marker and a 1x1 frame header, the frame
// header itself, then scan data enough to make a file far larger than any head.
std::string jpegWith(const std::string& beforeFrame) {
    const std::string frame("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
    return std::string("\xFF\xD8", 2) + beforeFrame + frame + std::string("\xFF\xDA\x00\x02", 4) +
           std::string(200000, '\x55');
}

std::string repeated(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

const uint8_t* bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The file's first bytes as a head reader gives them, each size asked for recorded.
struct MemoryFile {
    std::string data;
    uint32_t mostAsked = 0;
    static void* read(void* context, uint32_t maxBytes, uint32_t* size) {
        auto* file = static_cast<MemoryFile*>(context);
        file->mostAsked = std::max(file->mostAsked, maxBytes);
        *size = uint32_t(std::min<size_t>(maxBytes, file->data.size()));
        void* block = malloc(*size);
        memcpy(block, file->data.data(), *size);
        return block;
    }
    static void release(void*, void* block) { free(block); }
};

// Fill bytes and standalone markers before the frame move it past the first bytes read as
// surely as segments do: the walk says it ran out of bytes, and the head is read on as far as
// the frame, not taken for one that never tells (which sends the caller to the whole file).
TEST(ImageHead, AJpegFrameBehindFillBytesOrStandaloneMarkersIsReadFromTheHead) {
    const struct {
        const char* name;
        std::string beforeFrame;
    } cases[] = {
        {"fill bytes", std::string(4100, '\xFF')},
        {"restart markers", repeated(std::string("\xFF\xD0", 2), 2050)},
        {"temporary markers", repeated(std::string("\xFF\x01", 2), 2050)},
        {"a segment", std::string("\xFF\xE1\x10\x04", 4) + std::string(0x1002, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile file{jpegWith(c.beforeFrame)};
        const uint32_t frame = uint32_t(2 + c.beforeFrame.size());

        uint32_t reach = 0;
        EXPECT_EQ(K_JpegFrameOffset(bytes(file.data), 4096, &reach), 0u);
        EXPECT_GT(reach, 4096u) << "the walk ran out of bytes";
        EXPECT_LE(reach, frame + 10);
        EXPECT_EQ(K_JpegFrameOffset(bytes(file.data), frame + 10, &reach), frame);
        EXPECT_EQ(reach, 0u);

        uint32_t size = 0, asked = 0;
        void* head =
            K_ReadImageHead(1, nullptr, 0, &MemoryFile::read, &MemoryFile::release, &file, &size, &asked);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(K_JpegFrameOffset(static_cast<const uint8_t*>(head), size, nullptr), frame);
        EXPECT_LE(file.mostAsked, 65536u);
        EXPECT_LT(size, file.data.size());
        free(head);
    }
}

} // namespace
