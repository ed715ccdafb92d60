/*
 * Checks the file helpers in core/System.h against real files in a temporary folder: whole-file
 * loads, case-insensitive name matching, fallback into in-memory archives, the mod-then-game
 * search, folder creation and relative-path stripping. The fixture owns a console capture, a
 * game-data service holder, the temporary folder and one GameConfig. Tests that need game folders
 * set fields on that config and make it current. TearDown clears the current configuration again,
 * so no test sees the one before it. The last test forks a process that keeps swapping a file and
 * a named pipe at one name while loads run in a bounded child.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "MemoryArchive.h"
#include "core/System.h"
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameConfig.h"
#include "document/GameDataServices.h"

namespace {

class SysFiles : public ::testing::Test {
protected:
    // Every helper builds paths inside the temporary folder, so a folder that failed to be created
    // stops the test before anything is written.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { gameData.configs.makeCurrent(nullptr); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Gives the bytes the file system expects for the name, which is the form the Sys_ functions
    // take.
    QByteArray native(const QString& relative) const { return QFile::encodeName(path(relative)); }

    void write(const QString& relative, const QByteArray& bytes) const {
        // Parent folders are made first because QFile does not create them, for example
        // "Textures/Base" for "Textures/Base/Wall.TGA".
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A current game configuration whose game folder is the temporary folder.
    void useGameConfig() {
        config.GameBasedir = dir.path();
        // The configuration is used by pointer, so later field changes in a test are seen without
        // calling this again.
        gameData.configs.makeCurrent(&config);
    }

    cConsoleCapture console;
    cGameDataServices gameData;
    QTemporaryDir dir;
    GameConfig config;
};

} // namespace

TEST_F(SysFiles, LoadFileReadsWholeFileZeroTerminated) {
    // The embedded zero shows that the length comes from the file size and not from strlen: 11
    // bytes, not 5.
    write("a.txt", QByteArray("hello\0world", 11));
    uint32_t length = 99;
    char* data = Sys_LoadFile(native("a.txt").constData(), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(QByteArray(data, 11), QByteArray("hello\0world", 11));
    // One terminator byte is added past the data, at index 11 here, so callers may treat the
    // buffer as a C string.
    EXPECT_EQ(data[11], '\0');
    Sys_Free(data);

    write("empty.txt", QByteArray());
    // A null length pointer is allowed, and an empty file still gives a buffer holding just the
    // terminator.
    data = Sys_LoadFile(native("empty.txt").constData(), nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], '\0');
    Sys_Free(data);
}

TEST_F(SysFiles, LoadFileReportsMissingFilesAndFolders) {
    uint32_t length = 5;
    EXPECT_EQ(Sys_LoadFile(native("missing.txt").constData(), &length), nullptr);
    // A failed load also resets the caller's length to 0, even though it started at 5.
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(console.contains("can't open \"" + path("missing.txt") + "\" (No such file or directory)"));
    // A folder can be opened on some systems but not read as a file, so it must be reported
    // through its own errno text.
    EXPECT_EQ(Sys_LoadFile(QFile::encodeName(dir.path()).constData(), nullptr), nullptr);
    EXPECT_TRUE(console.contains("(Is a directory)"));
    EXPECT_EQ(Sys_LoadFile(nullptr, nullptr), nullptr);
}

TEST_F(SysFiles, GameFilesMatchWithoutRegardToCase) {
    write("Textures/Base/Wall.TGA", "pixels");
    uint32_t length = 0;
    // The lowercase path must resolve to the mixed-case file on disk, giving the 6 bytes of
    // "pixels".
    char* data = Sys_LoadFile(native("textures/base/wall.tga").constData(), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 6u);
    Sys_Free(data);
    EXPECT_TRUE(Sys_FileExists(native("TEXTURES/base/WALL.tga").constData()));
    EXPECT_FALSE(Sys_FileExists(native("textures/base/floor.tga").constData()));
}

TEST_F(SysFiles, LoadFileFallsBackToArchivesOfTheCurrentConfiguration) {
    cMemoryArchives memory;
    memory.add(path("pak0.zmem"), {{"scripts/base.shader", "textures/base/wall\n{\n}\n"}});
    memory.open(path("pak0.zmem"), &config);
    // The name differs in case from the archive entry "scripts/base.shader", so the archive lookup
    // must also ignore case.
    const QByteArray relative = "Scripts/Base.shader";
    // Without a current configuration the archives are not consulted.
    EXPECT_EQ(Sys_LoadFile(relative.constData(), nullptr), nullptr);

    useGameConfig();
    uint32_t length = 0;
    char* data = Sys_LoadFile(relative.constData(), &length);
    ASSERT_NE(data, nullptr);
    // "textures/base/wall" is 18 characters, and the three newlines plus the two braces bring the
    // total to 23.
    EXPECT_EQ(length, 23u);
    EXPECT_STREQ(data, "textures/base/wall\n{\n}\n");
    Sys_Free(data);
    EXPECT_TRUE(Sys_FileExists(relative.constData()));
}

TEST_F(SysFiles, FindFileSearchesModThenGameFolder) {
    write("game/maps/a.map", "game");
    write("mod/maps/a.map", "mod");
    write("game/maps/b.map", "game");
    config.GameBasedir = path("game");
    config.GameModdir = path("mod");
    gameData.configs.makeCurrent(&config);

    char buffer[512];
    // a.map exists in both folders, and the mod copy must win.
    EXPECT_TRUE(Sys_FindFile("maps/a.map", buffer, sizeof buffer));
    EXPECT_EQ(QString(buffer), path("mod/maps/a.map"));
    // b.map exists only in the game folder and is named in other case, so the search falls back to
    // the game folder and ignores case.
    EXPECT_TRUE(Sys_FindFile("MAPS/B.map", buffer, sizeof buffer));
    EXPECT_EQ(QString(buffer), path("game/maps/b.map"));

    EXPECT_FALSE(Sys_FindFile("maps/none.map", buffer, sizeof buffer));
    // On failure the buffer holds the requested name instead of a found path.
    EXPECT_STREQ(buffer, "maps/none.map");
    char small[5];
    EXPECT_FALSE(Sys_FindFile("maps/none.map", small, sizeof small));
    // A 5-byte buffer keeps only 4 characters plus the terminator, so the name is cut to "maps".
    EXPECT_STREQ(small, "maps");
}

TEST_F(SysFiles, GameAndModFolders) {
    char buffer[256] = "stale";
    EXPECT_FALSE(Sys_GetGameDir(buffer, sizeof buffer));
    // A stale buffer is emptied when there is no current configuration.
    EXPECT_STREQ(buffer, "");
    config.GameBasedir = "/games/q3";
    gameData.configs.makeCurrent(&config);
    EXPECT_TRUE(Sys_GetModDir(buffer, sizeof buffer));
    // With no mod folder set, the mod folder reported is the game folder.
    EXPECT_STREQ(buffer, "/games/q3");
    config.GameModdir = "/games/q3/mymod";
    EXPECT_TRUE(Sys_GetModDir(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/games/q3/mymod");
    EXPECT_TRUE(Sys_GetGameDir(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/games/q3");
}

// Only the part before the last slash is created, so a trailing file name is never made as a
// folder.
TEST_F(SysFiles, CreatePathMakesEveryFolderBeforeTheLastSlash) {
    const QByteArray folders = native("maps/new/");
    EXPECT_TRUE(Sys_CreatePath(folders.constData()));
    EXPECT_TRUE(QFileInfo(path("maps/new")).isDir());

    const QByteArray file = native("maps/deep/file.txt");
    char caller[512];
    std::strcpy(caller, file.constData());
    EXPECT_TRUE(Sys_CreatePath(caller));
    // The caller's writable string must come back exactly as passed.
    EXPECT_STREQ(caller, file.constData());
    EXPECT_TRUE(QFileInfo(path("maps/deep")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("maps/deep/file.txt")));
    // Existing folders are accepted.
    EXPECT_TRUE(Sys_CreatePath(folders.constData()));
}

TEST_F(SysFiles, CreatePathRefusesRelativeParts) {
    const QByteArray upward = native("maps/../x/");
    EXPECT_FALSE(Sys_CreatePath(upward.constData()));
    // The refusal happens before any folder is made, so "maps" alone is not checked here but "x"
    // must not appear.
    EXPECT_TRUE(console.contains("Sys_CreatePath: refusing to create relative path \"" + QString(upward)));
    EXPECT_FALSE(QFileInfo::exists(path("x")));
    EXPECT_FALSE(Sys_CreatePath("c::/x/"));
}

TEST_F(SysFiles, CreatePathStopsAtAFileInTheWay) {
    write("blocker", "x");
    // Creation fails once a path part exists as a plain file.
    EXPECT_FALSE(Sys_CreatePath(native("blocker/sub/").constData()));
}

// The stripped part is the parent of the given folder, so the result keeps the folder's own name,
// as in "baseq3/textures/wall.tga".
TEST(SysPaths, MakeRelativePathStripsTheParentFolder) {
    struct Case {
        const char *directory, *path, *expected;
    };
    const Case cases[] = {
        {"/games/quake3/baseq3", "/games/quake3/baseq3/textures/wall.tga", "baseq3/textures/wall.tga"},
        {"\\games\\quake3\\baseq3", "\\games\\quake3\\pak0.pk3", "pak0.pk3"},
        {"/games/quake3/baseq3", "/other/file.tga", "/other/file.tga"},
        // A longer folder name is no parent.
        {"/games/q/baseq3", "/games/quake3/file.tga", "/games/quake3/file.tga"},
    };
    // For "/games/q/baseq3" the parent is "/games/q", which is a text prefix of
    // "/games/quake3/file.tga", so only a match ending on a separator may count.
    for (const Case& c : cases)
        EXPECT_EQ(Sys_MakeRelativePath(c.directory, c.path), QString(c.expected)) << c.path;
}

TEST(SysPaths, NativePathIsTheSamePointer) {
    const char* path = "maps/a.map";
    // No conversion happens: the same pointer comes back.
    EXPECT_EQ(Sys_NativePath(path), path);
}

// A pipe swapped in at a file's name between the look and the open is refused on the descriptor
// that is read: no load waits for a writer. Another process swaps a file and a pipe at the name
// while this one loads it; a load that opened the pipe by name would hold the child to its limit.
TEST_F(SysFiles, APipeSwappedInAfterTheLookIsNeverWaitedOn) {
    write("file.txt", "hello");
    const QByteArray name = native("map.txt"), file = native("file.txt"), link = native("link.txt"),
                     pipe = native("pipe.txt");
    // The child runs forever and is killed with SIGKILL once the timed loads finish.
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        for (;;) {
            // A hard link renamed onto the name replaces the pipe in one step, so the name never
            // goes missing.
            if (::link(file.constData(), link.constData()) == 0) rename(link.constData(), name.constData());
            usleep(200);
            // A successful mkfifo is renamed over the regular file in the same way.
            if (mkfifo(pipe.constData(), 0644) == 0) rename(pipe.constData(), name.constData());
            usleep(200);
        }
    }
    // If the loads run in a child with a time limit, a load that blocks on the pipe ends as a
    // failed child and does not hang the whole test run.
    const int code = inChildWithin(60, [&] {
        // Bounded by the clock as well, so that a loaded machine makes fewer loads, never a failure.
        QElapsedTimer clock;
        clock.start();
        int loaded = 0;
        for (int i = 0; i < 3000 && clock.elapsed() < 3000; ++i) {
            uint32_t length = 0;
            if (char* data = Sys_LoadFile(name.constData(), &length)) {
                // Returning 1 marks a load that read something other than the file, such as data
                // taken from the pipe.
                if (QByteArray(data, int(length)) != "hello") return 1;
                Sys_Free(data);
                ++loaded;
            }
        }
        return loaded > 0 ? 0 : 2; // some loads must have found the file
    });
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    EXPECT_EQ(code, 0);
}
