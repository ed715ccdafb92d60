// Reads that must be of a regular file: a pipe with no writer would block the open, a pipe a writer
// holds open would block the read until it closes, and a device such as /dev/zero never ends. Each
// is refused at once, and nothing is read from it. Every call runs in a child that is killed when
// it does not return within seconds, so a read that waits fails here at once.
#include "kstdlib/kfile.h"
#include "kstdlib/kprofile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "WholeFileFixture.h"

namespace {

using namespace wholefile;

constexpr int kSeconds = 10;

// A pipe at `path` that this test holds open for writing, with bytes waiting in it; they stay
// there unless something reads the pipe.
class cHeldPipe {
public:
    explicit cHeldPipe(const fs::path& path) {
        mkfifo(path.c_str(), 0644);
        m_reader = open(path.c_str(), O_RDONLY | O_NONBLOCK); // lets the writer's open return
        m_writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (m_writer >= 0) (void)!::write(m_writer, "[s]\nk=v\n", 8);
    }
    ~cHeldPipe() {
        close(m_writer);
        close(m_reader);
    }
    bool held() const { return m_reader >= 0 && m_writer >= 0; }
    // What is still waiting in the pipe.
    std::string waiting() const {
        char bytes[64];
        const ssize_t count = read(m_reader, bytes, sizeof bytes);
        return count > 0 ? std::string(bytes, size_t(count)) : std::string();
    }

private:
    int m_reader = -1;
    int m_writer = -1;
};

struct Source {
    const char* title;
    std::function<void(const fs::path& path)> make; // makes `path`
    int error;                                      // 0: a file, read
};

std::vector<Source> sources() {
    return {
        {"a file", [](const fs::path& path) { writeAll(path, "[s]\nk=v\n"); }, 0},
        {"a link to a file",
         [](const fs::path& path) {
             writeAll(path.parent_path() / "real.ini", "[s]\nk=v\n");
             fs::create_symlink("real.ini", path);
         },
         0},
        {"a missing file", [](const fs::path&) {}, ENOENT},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, EISDIR},
        {"a pipe with no writer", [](const fs::path& path) { mkfifo(path.c_str(), 0644); }, ENOTSUP},
        {"a link to an endless device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         ENOTSUP},
    };
}

TEST(RegularFileReads, OnlyARegularFileIsOpenedForReadingAndNothingElseWaitsOrIsRead) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.title);
        cScratch dir;
        const fs::path path = dir.path() / "level.ini";
        source.make(path);
        const int result = inChildWithin(kSeconds, [&] {
            int error = 0;
            const int fd = K_OpenFileForReading(path.c_str(), &error);
            if (fd < 0) return error;
            // Read as any reader would, blocking: the descriptor waits again once checked.
            const int flags = fcntl(fd, F_GETFL);
            char bytes[64] = {};
            const ssize_t count = read(fd, bytes, sizeof bytes - 1);
            close(fd);
            return (flags & O_NONBLOCK) == 0 && count == 8 && std::string(bytes) == "[s]\nk=v\n" ? 0 : 110;
        });
        EXPECT_EQ(result, source.error)
            << (result < 100 ? std::strerror(result) : "the child waited, died or read other bytes");
    }
    // A pipe a writer holds open, its bytes waiting: refused, and they are still there after.
    cScratch dir;
    const fs::path path = dir.path() / "level.ini";
    const cHeldPipe pipe(path);
    ASSERT_TRUE(pipe.held());
    const int result = inChildWithin(kSeconds, [&] {
        int error = 0;
        const int fd = K_OpenFileForReading(path.c_str(), &error);
        if (fd >= 0) close(fd);
        return fd < 0 ? error : 0;
    });
    EXPECT_EQ(result, ENOTSUP);
    EXPECT_EQ(pipe.waiting(), "[s]\nk=v\n");
}

// A profile is loaded from a file only; one saved over a pipe or a device is refused too, so a
// settings file that is one is neither waited on nor read without end.
TEST(RegularFileReads, AProfileIsLoadedAndSavedOnlyAsAFile) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.title);
        cScratch dir;
        const fs::path path = dir.path() / "level.ini";
        source.make(path);
        const int loaded = inChildWithin(kSeconds, [&] {
            errno = 0;
            KPrivateProfile* profile = K_LoadPrivateProfile(path.c_str());
            const int error = errno;
            if (!profile) return error ? error : 111;
            char value[16] = {};
            K_GetPrivateProfileString(profile, "s", "k", "", value, sizeof value);
            K_FreePrivateProfile(profile);
            return std::string(value) == "v" ? 0 : 110;
        });
        EXPECT_EQ(loaded, source.error)
            << (loaded < 100 ? std::strerror(loaded) : "the child waited, died or read other bytes");
    }
    cScratch dir;
    const fs::path path = dir.path() / "level.ini";
    const cHeldPipe pipe(path);
    ASSERT_TRUE(pipe.held());
    const int loaded = inChildWithin(kSeconds, [&] {
        errno = 0;
        KPrivateProfile* profile = K_LoadPrivateProfile(path.c_str());
        K_FreePrivateProfile(profile);
        return profile ? 0 : errno;
    });
    EXPECT_EQ(loaded, ENOTSUP);
    EXPECT_EQ(pipe.waiting(), "[s]\nk=v\n");

    // Loaded from a file, saved over a pipe or a device: refused, the pipe left a pipe.
    writeAll(dir.path() / "settings.ini", "[s]\nk=v\n");
    const fs::path device = dir.path() / "device.ini";
    fs::create_symlink("/dev/zero", device);
    for (const fs::path& target : {path, device}) {
        SCOPED_TRACE(target.filename().string());
        const int saved = inChildWithin(kSeconds, [&] {
            KPrivateProfile* profile = K_LoadPrivateProfile((dir.path() / "settings.ini").c_str());
            if (!profile) return 111;
            errno = 0;
            const bool done = K_SavePrivateProfile(profile, target.c_str());
            const int error = errno;
            K_FreePrivateProfile(profile);
            return done ? 0 : error;
        });
        EXPECT_EQ(saved, ENOTSUP);
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(pipe.waiting(), "");
}

} // namespace
