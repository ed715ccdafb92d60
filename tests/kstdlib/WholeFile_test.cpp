// Files written whole: every way the disk can refuse (a failed write, sync, close or rename, a
// file-size limit) fails the save with the system's errno and leaves the old file byte for byte and
// no temporary file; links are written through, a file the user may not write is refused, the mode
// stays, and a temporary file a killed save left is cleared by the next save.
#include "kstdlib/kfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "FileSizeLimit.h"
#include "WholeFileFixture.h"
#include "SyscallFault.h"
#include "kstdlib/kprofile.h"

namespace {

using namespace wholefile;

std::string newText() {
    std::string text;
    for (int i = 0; text.size() < 20000; ++i)
        text += "key" + std::to_string(i) + "=value of the new text\n";
    return text;
}

// The writers of this floor: the whole-file calls and the profile save.
struct Writer {
    const char* title;
    std::function<bool(const fs::path& target, int* error)> write;
    std::function<bool(const std::string& text)> isWhole;
};

std::vector<Writer> writers(const std::string& text) {
    return {
        {"one call",
         [text](const fs::path& target, int* error) {
             return K_WriteFileWhole(target.c_str(), text.data(), text.size(), error);
         },
         [text](const std::string& written) { return written == text; }},
        {"in pieces, staged",
         [text](const fs::path& target, int* error) {
             KWholeFile* file = K_WholeFileOpen(target.c_str(), error);
             if (!file) return false;
             for (size_t at = 0; at < text.size(); at += 700)
                 K_WholeFileWrite(file, text.data() + at, std::min<size_t>(700, text.size() - at));
             if (!K_WholeFileSync(file)) {
                 *error = K_WholeFileError(file);
                 K_WholeFileCancel(file);
                 return false;
             }
             return K_WholeFileCommit(file, error);
         },
         [text](const std::string& written) { return written == text; }},
        {"profile",
         [](const fs::path& target, int* error) {
             // A profile starts from a file: a device is not read as one.
             const cScratch empty;
             writeAll(empty.path() / "empty.ini", "");
             KPrivateProfile* profile = K_LoadPrivateProfile((empty.path() / "empty.ini").c_str());
             for (int i = 0; i < 600; ++i)
                 K_WritePrivateProfileInt(profile, "Section", ("Key" + std::to_string(i)).c_str(), i);
             errno = 0;
             const bool saved = K_SavePrivateProfile(profile, target.c_str());
             *error = errno;
             K_FreePrivateProfile(profile);
             return saved;
         },
         [](const std::string& written) { return written.find("Key599=599") != std::string::npos; }},
    };
}

TEST(WholeFile, AFailureAnywhereFailsTheSaveWithItsReasonAndKeepsTheOldFile) {
    const std::string text = newText();
    struct Fault {
        const char* title;
        SyscallKind kind; // unused for the size limit
        int error;
        int times;
        bool sizeLimit;
    };
    const Fault faults[] = {
        {"a file-size limit", SyscallKind::Write, EFBIG, 0, true},
        {"a write that fails once", SyscallKind::Write, EIO, 1, false},
        {"writes on a full disk", SyscallKind::Write, ENOSPC, 0, false},
        {"a sync that fails once", SyscallKind::Sync, EIO, 1, false},
        {"a sync over the quota", SyscallKind::Sync, EDQUOT, 0, false},
        {"a sync on a full disk", SyscallKind::Sync, ENOSPC, 0, false},
        {"a close that fails", SyscallKind::Close, EIO, 1, false},
        {"a rename that fails", SyscallKind::Rename, EIO, 1, false},
    };
    for (const Writer& writer : writers(text)) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(writer.title) + ", " + fault.title);
            cScratch dir;
            const fs::path target = dir.path() / "level.ini";
            writeAll(target, "old text");
            chmod(target.c_str(), 0640);
            int error = 0;
            bool saved = true;
            if (fault.sizeLimit) {
                const cFileSizeLimit limit(1024);
                saved = writer.write(target, &error);
            } else {
                const cSyscallFault failing(fault.kind, fault.error, dir.path().string(), fault.times);
                saved = writer.write(target, &error);
                EXPECT_GE(failing.failed(), 1);
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, fault.error) << std::strerror(error);
            EXPECT_EQ(readAll(target), "old text");
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.ini"});

            error = 0;
            EXPECT_TRUE(writer.write(target, &error)) << std::strerror(error);
            EXPECT_TRUE(writer.isWhole(readAll(target)));
            EXPECT_EQ(modeOf(target), 0640u);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.ini"});
        }
    }
}

// The rename is made safe by the folder's sync: its failure fails the save, though the new file is
// in place then (the caller keeps the replaced version); a file system without the call, or a
// read-only one, is no failure, nor is an interrupted write.
TEST(WholeFile, TheFolderIsSyncedAndWhatIsNoFailureFailsNoSave) {
    const std::string text = newText();
    const struct {
        const char* title;
        SyscallKind kind;
        int error;
        int times;
        int skip; // the calls that go through first: the file's own sync before the folder's
        bool saved;
    } cases[] = {
        {"the folder's sync fails", SyscallKind::Sync, EIO, 1, 1, false},
        {"the folder's sync on a full disk", SyscallKind::Sync, ENOSPC, 1, 1, false},
        {"a folder that cannot be synced", SyscallKind::Sync, EINVAL, 1, 1, true},
        {"a read-only file system's folder", SyscallKind::Sync, EROFS, 1, 1, true},
        {"a write interrupted by a signal", SyscallKind::Write, EINTR, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        cScratch dir;
        const fs::path target = dir.path() / "level.map";
        writeAll(target, "old text");
        int error = 0;
        bool placed = false;
        bool saved = false;
        {
            const cSyscallFault failing(c.kind, c.error, dir.path().string(), c.times, c.skip);
            KWholeFile* file = K_WholeFileOpen(target.c_str(), &error);
            ASSERT_NE(file, nullptr);
            EXPECT_TRUE(K_WholeFileWrite(file, text.data(), text.size()));
            saved = K_WholeFileCommitPlaced(file, &error, &placed);
            EXPECT_EQ(failing.failed(), c.times);
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(error, c.saved ? 0 : c.error) << std::strerror(error);
        EXPECT_TRUE(placed);
        EXPECT_EQ(readAll(target), text);
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
    }
}

// A folder its owner may write and enter but not read (mode 0300) cannot be opened to sync: the
// rename is made safe by syncing the file system the file is on, and the save stands.
TEST(WholeFile, AFolderThatCannotBeReadIsConfirmedThroughItsFileSystem) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become another user";
    cScratch dir;
    chmod(dir.path().c_str(), 0711);
    const fs::path folder = dir.path() / "drop";
    fs::create_directory(folder);
    writeAll(folder / "level.map", "old");
    (void)!chown(folder.c_str(), 65534, 65534);
    (void)!chown((folder / "level.map").c_str(), 65534, 65534);
    chmod(folder.c_str(), 0300);
    const int error = runAs(User{65534, 65534, {}}, [&] {
        int failed = 0;
        bool placed = false;
        KWholeFile* file = K_WholeFileOpen((folder / "level.map").c_str(), &failed);
        if (!file) return failed;
        K_WholeFileWrite(file, "new", 3);
        return K_WholeFileCommitPlaced(file, &failed, &placed) && placed ? 0 : failed ? failed : 99;
    });
    EXPECT_EQ(error, 0) << std::strerror(error);
    EXPECT_EQ(readAll(folder / "level.map"), "new");
}

// A program the editor starts (the compiler, the game) inherits no temporary file: it would hold
// the file, and its lock, open.
TEST(WholeFile, TheTemporaryFileIsClosedInStartedPrograms) {
    cScratch dir;
    const fs::path target = dir.path() / "level.map";
    writeAll(target, "old");
    KWholeFile* file = K_WholeFileOpen(target.c_str(), nullptr);
    ASSERT_NE(file, nullptr);
    const std::string temporary = K_WholeFileTemporaryPath(file);
    const auto flagsOfTemporary = [&] {
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code failed;
            if (fs::read_symlink(entry.path(), failed) == temporary)
                return fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
        }
        return -1;
    };
    EXPECT_EQ(flagsOfTemporary() & FD_CLOEXEC, FD_CLOEXEC);
    EXPECT_TRUE(K_WholeFileSync(file));
    EXPECT_EQ(flagsOfTemporary() & FD_CLOEXEC, FD_CLOEXEC);
    EXPECT_TRUE(K_WholeFileCommit(file, nullptr));
}

TEST(WholeFile, LinksAreWrittenThroughAndFilesTheUserMayNotWriteAreRefused) {
    struct Case {
        const char* title;
        std::function<void(const fs::path& dir)> setUp; // makes "level.map" and what it names
        int error;                                      // 0: written
        const char* written;                            // the file that gets the bytes
        std::vector<std::string> files;                 // in the folder afterwards
        int rule = K_RULE_NONE;                         // the superuser's own rule refuses it
    };
    const Case cases[] = {
        {"a link to a file",
         [](const fs::path& dir) {
             writeAll(dir / "real.map", "old");
             fs::create_symlink("real.map", dir / "level.map");
         },
         0,
         "real.map",
         {"level.map", "real.map"}},
        {"a link to a link in another folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "maps");
             writeAll(dir / "maps/real.map", "old");
             fs::create_symlink(dir / "maps/real.map", dir / "middle.map");
             fs::create_symlink("middle.map", dir / "level.map");
         },
         0,
         "maps/real.map",
         {"level.map", "maps", "middle.map"}},
        {"a link to a file not made yet",
         [](const fs::path& dir) { fs::create_symlink("new.map", dir / "level.map"); },
         0,
         "new.map",
         {"level.map", "new.map"}},
        {"a read-only file of the user's",
         [](const fs::path& dir) {
             writeAll(dir / "level.map", "old");
             chmod((dir / "level.map").c_str(), 0444);
         },
         EACCES,
         "level.map",
         {"level.map"},
         K_RULE_READ_ONLY_FILE},
        {"another user's file",
         [](const fs::path& dir) {
             writeAll(dir / "level.map", "old");
             chmod((dir / "level.map").c_str(), 0644);
             if (geteuid() == 0) (void)!chown((dir / "level.map").c_str(), 65534, 65534);
         },
         EACCES,
         "level.map",
         {"level.map"},
         K_RULE_OTHER_USERS_FILE},
        {"a folder of that name",
         [](const fs::path& dir) { fs::create_directory(dir / "level.map"); },
         EISDIR,
         nullptr,
         {"level.map"}},
        // Refused before anything opens them: opening a pipe waits for a writer, a device may
        // never end.
        {"a pipe of that name",
         [](const fs::path& dir) { mkfifo((dir / "level.map").c_str(), 0644); },
         ENOTSUP,
         nullptr,
         {"level.map"}},
        {"a link to an endless device",
         [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "level.map"); },
         ENOTSUP,
         nullptr,
         {"level.map"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (std::string(c.title) == "another user's file" && geteuid() != 0) {
            // Only the superuser can give a file away; an ordinary user meets this in shared folders.
            continue;
        }
        cScratch dir;
        c.setUp(dir.path());
        const bool wasLink = fs::is_symlink(dir.path() / "level.map");
        EXPECT_EQ(K_WholeFileRefusal((dir.path() / "level.map").c_str()), c.error);
        // Only the superuser is refused by the rule; every other user by the system.
        EXPECT_EQ(K_WholeFileRuleRefusal((dir.path() / "level.map").c_str()),
                  geteuid() == 0 ? c.rule : K_RULE_NONE);
        int error = 0;
        const bool saved = K_WriteFileWhole((dir.path() / "level.map").c_str(), "new", 3, &error);
        EXPECT_EQ(saved, c.error == 0);
        EXPECT_EQ(error, c.error) << std::strerror(error);
        if (c.written) {
            EXPECT_EQ(readAll(dir.path() / c.written), c.error ? "old" : "new");
        }
        EXPECT_EQ(fs::is_symlink(dir.path() / "level.map"), wasLink);
        EXPECT_EQ(filesIn(dir.path()), c.files);
    }
}

// An ordinary user (the superuser's rule is the mode bits): the system's own answer, in a child
// that gave up the superuser's rights.
TEST(WholeFile, AnOrdinaryUserIsRefusedWhatTheSystemRefuses) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become another user";
    cScratch dir;
    chmod(dir.path().c_str(), 0777);
    const struct {
        const char* name;
        mode_t mode;
        int error;
    } cases[] = {{"mine.map", 0644, 0}, {"read-only.map", 0444, EACCES}};
    for (const auto& c : cases) {
        const fs::path file = dir.path() / c.name;
        writeAll(file, "old");
        chmod(file.c_str(), c.mode);
        (void)!chown(file.c_str(), 65534, 65534);
    }
    const int failures = runAs(User{65534, 65534, {}}, [&] {
        int failed = 0;
        for (const auto& c : cases) {
            int error = 0;
            const bool saved = K_WriteFileWhole((dir.path() / c.name).c_str(), "new", 3, &error);
            if (saved != (c.error == 0) || error != c.error) ++failed;
        }
        return failed;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readAll(dir.path() / "mine.map"), "new");
    EXPECT_EQ(readAll(dir.path() / "read-only.map"), "old");
}

TEST(WholeFile, AReplacedFileKeepsItsModeAndANewOneTakesTheUsersMask) {
    cScratch dir;
    const fs::path kept = dir.path() / "kept.ini";
    writeAll(kept, "old");
    chmod(kept.c_str(), 0604);
    EXPECT_TRUE(K_WriteFileWhole(kept.c_str(), "new", 3, nullptr));
    EXPECT_EQ(modeOf(kept), 0604u);

    const mode_t mask = umask(027);
    const fs::path made = dir.path() / "new.ini";
    EXPECT_TRUE(K_WriteFileWhole(made.c_str(), "new", 3, nullptr));
    umask(mask);
    EXPECT_EQ(modeOf(made), 0640u);

    // A mode the writer chooses (a copy takes its source's) wins over the replaced file's.
    KWholeFile* file = K_WholeFileOpen(kept.c_str(), nullptr);
    ASSERT_NE(file, nullptr);
    K_WholeFileSetMode(file, 0600);
    EXPECT_TRUE(K_WholeFileWrite(file, "copy", 4));
    EXPECT_TRUE(K_WholeFileCommit(file, nullptr));
    EXPECT_EQ(modeOf(kept), 0600u);
    EXPECT_EQ(readAll(kept), "copy");
}

TEST(WholeFile, ATemporaryFileAKilledSaveLeftIsClearedByTheNextSave) {
    cScratch dir;
    const fs::path target = dir.path() / "level.map";
    writeAll(target, "old");
    // What a save killed after its write leaves: the whole temporary file, or a link planted there.
    writeAll(dir.path() / ".level.saving.map", std::string(5000, 'x'));
    EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "new", 3, nullptr));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});

    writeAll(dir.path() / "elsewhere", "not to be touched");
    fs::create_symlink("elsewhere", dir.path() / ".level.saving.map");
    EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "newer", 5, nullptr));
    EXPECT_EQ(readAll(target), "newer");
    EXPECT_EQ(readAll(dir.path() / "elsewhere"), "not to be touched");
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"elsewhere", "level.map"}));

    // A save still writing its temporary file is not disturbed: the second one is refused.
    KWholeFile* first = K_WholeFileOpen(target.c_str(), nullptr);
    ASSERT_NE(first, nullptr);
    int error = 0;
    EXPECT_FALSE(K_WriteFileWhole(target.c_str(), "second", 6, &error));
    EXPECT_EQ(error, EBUSY);
    EXPECT_TRUE(K_WholeFileWrite(first, "first", 5));
    EXPECT_TRUE(K_WholeFileCommit(first, nullptr));
    EXPECT_EQ(readAll(target), "first");
}

// A save killed in a child once `work` has run on it (a write, and more); what it left stays
// beside the target. True when the child was killed, not ended otherwise.
bool killASave(const fs::path& target, const std::function<void(KWholeFile*)>& work) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        KWholeFile* file = K_WholeFileOpen(target.c_str(), nullptr);
        if (file) work(file);
        (void)!::write(ready[1], "r", 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char word = 0;
    const bool started = read(ready[0], &word, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return started && WIFSIGNALED(status);
}

// A save killed at any moment leaves the old file whole; what it left beside it goes with the
// next save of that file.
TEST(WholeFile, ASaveKilledMidwayKeepsTheOldFileAndTheNextSaveClearsWhatItLeft) {
    cScratch dir;
    const fs::path target = dir.path() / "level.zmf";
    writeAll(target, "old");
    for (const bool afterSync : {false, true}) {
        SCOPED_TRACE(afterSync ? "killed after the sync" : "killed while writing");
        EXPECT_TRUE(killASave(target, [afterSync](KWholeFile* file) {
            const std::string block(1 << 16, 'n');
            for (int i = 0; i < 16; ++i)
                K_WholeFileWrite(file, block.data(), block.size());
            if (afterSync) K_WholeFileSync(file);
        }));
        EXPECT_EQ(readAll(target), "old");
        EXPECT_EQ(filesIn(dir.path()).size(), 2u); // the target and what the killed save left

        EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "new", 3, nullptr));
        EXPECT_EQ(readAll(target), "new");
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.zmf"});
        writeAll(target, "old");
    }
}

// What flock answers on a file system without locks (some network and FUSE ones).
const int kNoLocks[] = {ENOLCK, EINVAL, EOPNOTSUPP};

// ".level.saving-Xy3k9Q.map": a save's own temporary name beside "level.map".
bool isOwnName(const std::string& name) {
    const std::string head = ".level.saving-", tail = ".map";
    if (name.size() != head.size() + 6 + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return std::all_of(name.begin() + head.size(), name.end() - tail.size(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Where a leftover cannot be told from a live save, each save writes to a name of its own: no file
// left at any name stops a save, and none is cleared (it may be a save under way).
TEST(WholeFile, OnAFileSystemWithoutLocksEachSaveHasANameOfItsOwnAndNoLeftoverStopsIt) {
    for (const int error : kNoLocks) {
        SCOPED_TRACE(std::string("flock: ") + std::strerror(error));
        cScratch dir;
        const fs::path target = dir.path() / "level.map";
        writeAll(target, "old");
        chmod(target.c_str(), 0640);
        const cSyscallFault noLocks(SyscallKind::Lock, error, dir.path().string());
        int failed = 0;
        EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "saved", 5, &failed)) << std::strerror(failed);
        EXPECT_EQ(readAll(target), "saved");
        EXPECT_EQ(modeOf(target), 0640u);
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
        EXPECT_GE(noLocks.failed(), 1);

        // Left by killed saves: at a save's own name, and at the fixed name (a save killed before the
        // file system lost its locks, or another program's).
        writeAll(dir.path() / ".level.saving.map", "killed at the fixed name");
        EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "past the fixed name", 19, &failed))
            << std::strerror(failed);
        EXPECT_EQ(readAll(target), "past the fixed name");
        EXPECT_TRUE(killASave(target, [](KWholeFile* file) { K_WholeFileWrite(file, "killed", 6); }));
        const std::vector<std::string> left = filesIn(dir.path());
        ASSERT_EQ(left.size(), 3u);
        EXPECT_TRUE(isOwnName(left[0])) << left[0];
        EXPECT_EQ(readAll(target), "past the fixed name");
        EXPECT_TRUE(K_WriteFileWhole(target.c_str(), "after the killed saves", 22, &failed))
            << std::strerror(failed);
        EXPECT_EQ(readAll(target), "after the killed saves");
        EXPECT_EQ(filesIn(dir.path()), left);
        EXPECT_EQ(readAll(dir.path() / left[0]), "killed");
        EXPECT_EQ(readAll(dir.path() / ".level.saving.map"), "killed at the fixed name");

        // Two saves at once are not kept apart: each has its own name and puts a whole file in place.
        KWholeFile* first = K_WholeFileOpen(target.c_str(), &failed);
        KWholeFile* second = K_WholeFileOpen(target.c_str(), &failed);
        ASSERT_TRUE(first && second) << std::strerror(failed);
        const std::string firstName = K_WholeFileTemporaryPath(first);
        EXPECT_NE(firstName, K_WholeFileTemporaryPath(second));
        EXPECT_TRUE(isOwnName(fs::path(firstName).filename().string())) << firstName;
        EXPECT_EQ(fs::path(firstName).parent_path(), dir.path());
        K_WholeFileWrite(first, "first", 5);
        K_WholeFileWrite(second, "second", 6);
        EXPECT_TRUE(K_WholeFileCommit(first, nullptr));
        EXPECT_TRUE(K_WholeFileCommit(second, nullptr));
        EXPECT_EQ(readAll(target), "second");
        EXPECT_EQ(filesIn(dir.path()), left);
    }
}

// Another user's file at the fixed name cannot be tried for a lock: where the folder's file system
// has none, it stops no save; where it has, it may be that user's save, and refuses this one.
TEST(WholeFile, AnotherUsersFileAtTheFixedNameStopsNoSaveWhereThereAreNoLocks) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    for (const int error : {0, ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error ? std::string("flock: ") + std::strerror(error) : std::string("with locks"));
        cScratch dir;
        chmod(dir.path().c_str(), 0777);
        const fs::path target = dir.path() / "level.map";
        writeAll(target, "old");
        chmod(target.c_str(), 0666);
        const fs::path fixed = dir.path() / ".level.saving.map";
        writeAll(fixed, "nobody's");
        chmod(fixed.c_str(), 0600);
        (void)!chown(fixed.c_str(), 65534, 65534);
        std::unique_ptr<cSyscallFault> noLocks;
        if (error) noLocks = std::make_unique<cSyscallFault>(SyscallKind::Lock, error, dir.path().string());
        const int refused = runAs(User{4001, 4001, {}}, [&] {
            int failed = 0;
            return K_WriteFileWhole(target.c_str(), "new", 3, &failed) ? 0 : failed;
        });
        EXPECT_EQ(refused, error ? 0 : EACCES) << std::strerror(refused);
        EXPECT_EQ(readAll(target), error ? "new" : "old");
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{".level.saving.map", "level.map"}));
    }
}

TEST(WholeFile, AWriterThatFillsTheTemporaryFileByNameIsSyncedAndPutInPlace) {
    cScratch dir;
    const fs::path target = dir.path() / "level.map";
    writeAll(target, "old");
    chmod(target.c_str(), 0640);
    enum class Fill { InPlace, WholeFileCall, OwnRename };
    const struct {
        const char* title;
        Fill fill;
    } cases[] = {{"written in place", Fill::InPlace},
                 {"saved whole by name (a plugin's writer)", Fill::WholeFileCall},
                 {"replaced by a rename of the writer's own", Fill::OwnRename}};
    const auto fillByName = [&](const std::string& temporary, const std::string& text, Fill fill) {
        if (fill == Fill::WholeFileCall)
            return K_WriteFileWhole(temporary.c_str(), text.data(), text.size(), nullptr);
        if (fill == Fill::InPlace) {
            writeAll(temporary, text);
            return true;
        }
        writeAll(dir.path() / "own", text);
        return rename((dir.path() / "own").c_str(), temporary.c_str()) == 0;
    };
    // On a file system without locks the name handed out is the save's own, and works alike.
    for (const int noLocks : {0, ENOLCK})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (noLocks ? ", no locks" : ""));
            std::unique_ptr<cSyscallFault> lockless;
            if (noLocks)
                lockless = std::make_unique<cSyscallFault>(SyscallKind::Lock, noLocks, dir.path().string());
            const std::string before = readAll(target);
            KWholeFile* file = K_WholeFileOpen(target.c_str(), nullptr);
            ASSERT_NE(file, nullptr);
            const std::string temporary = K_WholeFileTemporaryPath(file);
            EXPECT_EQ(fs::path(temporary).parent_path(), dir.path());
            EXPECT_EQ(isOwnName(fs::path(temporary).filename().string()), noLocks != 0) << temporary;
            ASSERT_TRUE(fillByName(temporary, c.title, c.fill));
            {
                // Its sync is this writer's too: a failure there fails the save.
                const cSyscallFault failing(SyscallKind::Sync, EIO, dir.path().string(), 1);
                int error = 0;
                EXPECT_FALSE(K_WholeFileCommit(file, &error));
                EXPECT_EQ(error, EIO);
            }
            EXPECT_EQ(readAll(target), before);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});

            // Dropped once filled, before any sync: nothing stays either.
            file = K_WholeFileOpen(target.c_str(), nullptr);
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(fillByName(K_WholeFileTemporaryPath(file), c.title, c.fill));
            K_WholeFileCancel(file);
            EXPECT_EQ(readAll(target), before);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});

            file = K_WholeFileOpen(target.c_str(), nullptr);
            const std::string again = K_WholeFileTemporaryPath(file);
            ASSERT_TRUE(fillByName(again, c.title, c.fill));
            // Filled by the writer of this process, the file is still the save's, locked: a second
            // save is refused rather than taking it for a leftover.
            if (c.fill != Fill::OwnRename && !noLocks) {
                int busy = 0;
                EXPECT_FALSE(K_WriteFileWhole(target.c_str(), "second", 6, &busy));
                EXPECT_EQ(busy, EBUSY);
            }
            EXPECT_TRUE(K_WholeFileCommit(file, nullptr));
            EXPECT_EQ(readAll(target), c.title);
            EXPECT_EQ(modeOf(target), 0640u);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
        }
}

} // namespace
