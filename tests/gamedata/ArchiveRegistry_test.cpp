// The archive registry over the test format ("Memory Archive") and, when the build has it, the
// Quake III plugin's PK3 format loaded through the real host.
#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "MemoryArchive.h"
#include "Pk3Writer.h"
#include "TestJpeg.h"
#include "core/FileLookup.h"
#include "core/System.h"
#include "gamedata/ArchiveHeadPrefetch.h"
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/GamePackages.h"
#include "gamedata/PluginFormats.h"
#include "gamedata/MapProfile.h"
#include "gamedata/PluginManager.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"
#include "kstdlib/kimage.h"
#include "mainwindow/MainWindow.h"

namespace {

class ArchiveRegistryTest : public ::testing::Test {
protected:
    cConsoleCapture console;
    QTemporaryDir dir;
    GameConfig config;
    ArchiveRegistry& registry = *GameData_Archives();

    void SetUp() override {
        config.GameBasedir = dir.filePath("baseoa");
        config.GameModdir = dir.filePath("mod");
    }
    void TearDown() override { GameCfg_Manager()->makeCurrent(nullptr); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    static QByteArray load(const QString& path) {
        void* data = nullptr;
        uint32_t size = 0;
        const QByteArray native = QFile::encodeName(path);
        if (!Archive_LoadFile(GameData_Archives(), native.constData(), &data, &size)) return {};
        QByteArray bytes(static_cast<const char*>(data), size);
        Sys_Free(data);
        return bytes;
    }
    static bool exists(const QString& path) {
        return Archive_FileExists(GameData_Archives(), QFile::encodeName(path).constData());
    }
};

TEST_F(ArchiveRegistryTest, SharedArchivesLiveUntilTheirLastOwnerGoes) {
    cMemoryArchives memory;
    memory.add(path("baseoa/pak0.zmem"), {{"a.txt", "a"}});
    GameConfig other = config;
    ArchiveHandle* first = memory.open(path("baseoa/pak0.zmem"), &config);
    console.clear();
    ArchiveHandle* second = memory.open(path("baseoa/pak0.zmem"), &other);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->ownerCount, 2);
    EXPECT_TRUE(console.contains(QString("Reusing archive: \"%1\"").arg(path("baseoa/pak0.zmem"))));

    Archive_ReleaseByOwner(&registry, &config);
    EXPECT_EQ(registry.open.size(), 1);
    EXPECT_EQ(first->ownerCount, 1);
    GameCfg_Manager()->makeCurrent(&other);
    EXPECT_EQ(load(path("baseoa/a.txt")), "a");
    Archive_ReleaseByOwner(&registry, &other);
    EXPECT_TRUE(registry.open.isEmpty());
    EXPECT_TRUE(registry.baseArchives.isEmpty());
    EXPECT_EQ(load(path("baseoa/a.txt")), QByteArray());
}

TEST_F(ArchiveRegistryTest, LaterArchivesOfAFolderWinAndRelativeNamesTryTheModFirst) {
    cMemoryArchives memory;
    memory.add(path("baseoa/pak0.zmem"),
               {{"maps/a.map", "pak0"}, {"base.txt", "base"}, {"both.txt", "base"}});
    memory.add(path("baseoa/pak1.zmem"), {{"maps/a.map", "pak1"}});
    memory.add(path("mod/zz.zmem"), {{"both.txt", "mod"}, {"Mixed\\Name.txt", "?"}});
    memory.open(path("baseoa/pak0.zmem"), &config);
    memory.open(path("baseoa/pak1.zmem"), &config);
    memory.open(path("mod/zz.zmem"), &config, true);
    // Without a current configuration only the program archives answer.
    EXPECT_EQ(load("maps/a.map"), QByteArray());
    GameCfg_Manager()->makeCurrent(&config);

    EXPECT_EQ(load(path("baseoa/maps/a.map")), "pak1");
    EXPECT_TRUE(exists(path("baseoa/maps/a.map")));
    EXPECT_EQ(load("maps/a.map"), "pak1");
    EXPECT_EQ(load("both.txt"), "mod");
    EXPECT_EQ(load(path("mod/both.txt")), "mod");
    EXPECT_FALSE(exists(path("mod/base.txt")));
    EXPECT_FALSE(exists("base.txt")) << "a relative path is not searched";
    // Backslashes match no folder: not found to exist, loaded as a name from the whole path.
    QString backslashed = path("baseoa/base.txt");
    backslashed.replace('/', '\\');
    EXPECT_FALSE(exists(backslashed));
    EXPECT_EQ(load(backslashed), QByteArray());
}

TEST_F(ArchiveRegistryTest, AFolderPrefixEndsAtASeparator) {
    cMemoryArchives memory;
    memory.add(path("baseoa/pak0.zmem"), {{"x.txt", "x"}});
    memory.open(path("baseoa/pak0.zmem"), &config);
    GameCfg_Manager()->makeCurrent(&config);
    EXPECT_TRUE(exists(path("baseoa/x.txt")));
    EXPECT_FALSE(exists(path("baseoa2/x.txt")));
    EXPECT_FALSE(exists(path("baseoax.txt")));
    EXPECT_EQ(load(path("baseoa2/x.txt")), QByteArray());
    config.GameBasedir += '/';
    EXPECT_TRUE(exists(path("baseoa/x.txt")));
}

TEST_F(ArchiveRegistryTest, ProgramArchivesNeedNoConfiguration) {
    cMemoryArchives memory;
    const QString pak = QDir(App_GetBaseDirectory()).filePath("test-program.zmem");
    memory.add(pak, {{"scripts/editor.txt", "program"}});
    ArchiveHandle* handle = Archive_Open(&registry, pak, nullptr);
    ASSERT_TRUE(handle->loaded);
    registry.programArchives.prepend(handle);
    const QString inside = QDir(App_GetBaseDirectory()).filePath("scripts/editor.txt");
    EXPECT_TRUE(exists(inside));
    EXPECT_EQ(load(inside), "program");
    uint32_t size = 0;
    char* data = Sys_LoadFile(QFile::encodeName(inside).constData(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QByteArray(data, size), "program");
    Sys_Free(data);
    Archive_FreeAll(&registry);
    EXPECT_TRUE(registry.programArchives.isEmpty());
}

TEST_F(ArchiveRegistryTest, AGameFolderInsideTheProgramFolderServesItsOwnArchives) {
    // The sample game lies beside the program: its paths are under both folders.
    cMemoryArchives memory;
    QTemporaryDir game(QDir(App_GetBaseDirectory()).filePath("sample-XXXXXX"));
    ASSERT_TRUE(game.isValid());
    config.GameBasedir = game.filePath("baseq3");
    const QString pak = game.filePath("baseq3/pak0.zmem");
    memory.add(pak, {{"textures/a/b.jpg", "game"}});
    memory.open(pak, &config);
    GameCfg_Manager()->makeCurrent(&config);
    const QString image = game.filePath("baseq3/textures/a/b.jpg");
    EXPECT_TRUE(exists(image));
    EXPECT_EQ(load(image), "game");
    EXPECT_FALSE(exists(game.filePath("baseq3/textures/a/c.jpg")));
    Archive_ReleaseByOwner(&registry, &config);
}

TEST_F(ArchiveRegistryTest, UnopenedArchivesStayAndListingsHoldEachNameOnce) {
    cMemoryArchives memory;
    // Registered nowhere: the format refuses it; a ".zip" has no format at all.
    ArchiveHandle* refused = Archive_Open(&registry, path("baseoa/none.zmem"), &config);
    EXPECT_FALSE(refused->loaded);
    console.clear();
    EXPECT_EQ(Archive_Open(&registry, path("baseoa/none.zmem"), &config), refused);
    EXPECT_TRUE(console.contains("Reusing archive"));
    EXPECT_FALSE(Archive_Open(&registry, path("baseoa/x.zip"), &config)->loaded);

    memory.add(path("baseoa/a.zmem"), {{"textures/a.tga", "1"}, {"textures/b.tga", "2"}});
    memory.add(path("baseoa/b.zmem"), {{"textures/b.tga", "3"}, {"textures/c.jpg", "4"}});
    memory.open(path("baseoa/a.zmem"), &config);
    memory.open(path("baseoa/b.zmem"), &config);
    EXPECT_TRUE(Archive_ListFiles(&registry, "*.tga", false).isEmpty()) << "no current configuration";
    GameCfg_Manager()->makeCurrent(&config);
    EXPECT_EQ(Archive_ListFiles(&registry, "textures/*.tga", false),
              QStringList({"textures/b.tga", "textures/a.tga"}));
    EXPECT_TRUE(Archive_ListFiles(&registry, "*", true).isEmpty());
    Archive_ReleaseByOwner(&registry, &config);
    EXPECT_TRUE(registry.open.isEmpty());
}

// Look-ups and folder listings go through one index of every member name: it must follow the
// archives as they are added and released, and match names as the archives do.
TEST_F(ArchiveRegistryTest, TheMemberIndexFollowsTheArchivesAddedAndReleased) {
    cMemoryArchives memory;
    memory.add(path("baseoa/a.zmem"), {{"textures/base/a.tga", "1"}, {"textures/base/deep/x.tga", "2"}});
    memory.add(path("baseoa/b.zmem"), {{"textures/base/B.jpg", "3"}, {"textures/base/a.tga", "4"}});
    memory.add(path("mod/m.zmem"), {{"textures/base/m.tga", "5"}});
    memory.open(path("baseoa/a.zmem"), &config);
    GameCfg_Manager()->makeCurrent(&config);
    const QStringList filters{"*.tga", "*.jpg"};
    EXPECT_TRUE(exists(path("baseoa/textures/base/a.tga")));
    EXPECT_FALSE(exists(path("baseoa/textures/base/b.jpg")));
    EXPECT_EQ(Archive_ListFolder(&registry, "textures/base", filters, false), QStringList({"a.tga"}));

    // A map pack added after the first look-ups: its members are found and listed at once.
    memory.open(path("baseoa/b.zmem"), &config);
    memory.open(path("mod/m.zmem"), &config, true);
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"baseoa/textures/base/b.jpg", true},      {"baseoa/TEXTURES/Base/B.JPG", true},
        {"baseoa/textures/base/deep/x.tga", true}, {"baseoa/textures/base/m.tga", false},
        {"mod/textures/base/m.tga", true},         {"mod/textures/base/a.tga", false},
        {"baseoa/textures/base/c.tga", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exists(path(c.path)), c.found) << c.path;
    QStringList listed = Archive_ListFolder(&registry, "Textures/BASE", filters, false);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"B.jpg", "a.tga"}))
        << "each name once, only members directly in the folder";
    EXPECT_EQ(Archive_ListFolder(&registry, "textures/base", {"*.jpg"}, false), QStringList({"B.jpg"}));
    EXPECT_EQ(Archive_ListFolder(&registry, "textures/base", filters, true), QStringList({"m.tga"}));
    EXPECT_TRUE(Archive_ListFolder(&registry, "textures", filters, false).isEmpty());

    // Released: its members are gone from both.
    Archive_ReleaseByOwner(&registry, &config);
    EXPECT_FALSE(exists(path("baseoa/textures/base/a.tga")));
    EXPECT_TRUE(Archive_ListFolder(&registry, "textures/base", filters, false).isEmpty());
}

// ---- The PK3 format of the Quake III plugin, through the host ----------------------------------

class Pk3Registry : public ArchiveRegistryTest {
protected:
    void SetUp() override {
        ArchiveRegistryTest::SetUp();
        const QString plugin = QStringLiteral(ZARV_BIN_DIR) + "/plugins/kpQuake3x64.so";
        if (!QFileInfo::exists(plugin)) GTEST_SKIP() << "the Quake III plugin is not built";
        if (registry.formats.isEmpty()) {
            ASSERT_TRUE(Plugin_Load(GameData_Plugins(), plugin));
        }
        config.MapProfile = "kpQuake3";
    }
    void write(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(Pk3Registry, ConfigurationArchivesServeFileLoading) {
    write("baseoa/pak0.pk3",
          Pk3Build({{"scripts/a.shader", "pak0", 8}, {"textures/Base/Wall.TGA", "wall", 0}}));
    write("baseoa/pak1.pk3", Pk3Build({{"scripts/a.shader", "pak1", 8}}));
    write("baseoa/broken.pk3", "not a zip");
    write("mod/zz.pk3", Pk3Build({{"scripts/a.shader", "mod", 0}}));
    write("baseoa2/pak9.pk3", Pk3Build({{"x.txt", "sibling", 0}}));
    Archive_LoadForConfig(&registry, &config);
    EXPECT_EQ(registry.baseArchives.values(&config).size(), 2);
    EXPECT_EQ(registry.modArchives.values(&config).size(), 1);
    EXPECT_TRUE(console.contains(QString("archive \"%1\" refused").arg(path("baseoa/broken.pk3"))));

    GameCfg_Manager()->makeCurrent(&config);
    EXPECT_EQ(load(path("baseoa/scripts/a.shader")), "pak1");
    EXPECT_EQ(load("scripts/a.shader"), "mod");
    EXPECT_EQ(load("textures/base/wall.tga"), "wall");
    EXPECT_TRUE(Sys_FileExists(QFile::encodeName(path("baseoa/TEXTURES/base/wall.tga")).constData()));
    char found[1024];
    EXPECT_TRUE(Sys_FindFile("textures/base/wall.tga", found, sizeof found));
    EXPECT_EQ(QString(found), path("baseoa/textures/base/wall.tga"));
    EXPECT_FALSE(exists(path("baseoa2/x.txt")));
    EXPECT_EQ(Archive_ListFiles(&registry, "scripts/*", false), QStringList({"scripts/a.shader"}));

    Archive_ReleaseByOwner(&registry, &config);
    EXPECT_TRUE(registry.open.isEmpty());
    EXPECT_TRUE(registry.baseArchives.isEmpty());
    EXPECT_TRUE(registry.modArchives.isEmpty());
}

TEST_F(Pk3Registry, AGameFolderOfArchivesGivesItsScriptsAndTextureFolders) {
    // The game lists its scripts (one missing, one unlisted); the mod lists none.
    write("baseoa/pak0.pk3", Pk3Build({{"scripts/shaderlist.txt", "b // first\r\na\r\ngone\r\n", 8},
                                       {"scripts/a.shader", "textures/wall/a\n{\n}\n", 8},
                                       {"scripts/b.shader", "textures/wall/b\n{\n}\n", 8},
                                       {"scripts/unlisted.shader", "x\n{\n}\n", 8},
                                       {"textures/wall/x.tga", "x", 0},
                                       {"textures/floor/y.jpg", "y", 0},
                                       {"textures/floor/deep/z.jpg", "z", 0},
                                       {"textures/subfoldersonly/deep/q.jpg", "q", 0}}));
    write("mod/zz.pk3", Pk3Build({{"scripts/m.shader", "textures/modgroup/m\n{\n}\n", 8},
                                  {"textures/modgroup/z.tga", "z", 0}}));
    // A map pack beside the game brings scripts no list names; one on disk too.
    write("baseoa/map-pack.pk3", Pk3Build({{"scripts/Pack.shader", "textures/pack/sky\n{\n}\n", 8},
                                           {"scripts/A.shader", "textures/wall/a\n{\n}\n", 8},
                                           {"scripts/deep/no.shader", "n\n{\n}\n", 8}}));
    write("baseoa/scripts/local.shader", "textures/local/l\n{\n}\n");
    Archive_LoadForConfig(&registry, &config);
    GameCfg_Manager()->makeCurrent(&config);
    const QString base = path("baseoa"), mod = path("mod");
    const QStringList expected = {
        mod + "/scripts::*.shader",          mod + "/textures/modgroup::*.tga;*.jpg",
        base + "/scripts/b.shader",          base + "/scripts/a.shader",
        base + "/scripts/local.shader",
        base + "/scripts/pack.shader", // archive names are lower case
        base + "/scripts/unlisted.shader",   base + "/textures/floor::*.tga;*.jpg",
        base + "/textures/wall::*.tga;*.jpg"};
    console.clear();
    EXPECT_EQ(GameCfg_FindTexturePackages(&config).join('\n').toStdString(),
              expected.join('\n').toStdString());
    EXPECT_TRUE(console.contains(QString("3 effect scripts of \"%1\" are not named in "
                                         "scripts/shaderlist.txt: read after the listed ones")
                                     .arg(base)))
        << console.lines.join('\n').toStdString();

    // The pack's script loads from its archive.
    TexturePackage* pack = Tex_AcquirePackage(base + "/scripts/pack.shader");
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(Tex_LoadPackage(pack, nullptr, config.GameBasedir, QString()));
    EXPECT_NE(Tex_FindShader(GameData_Textures(), "pack/sky"), nullptr);
    Tex_ReleasePackage(base + "/scripts/pack.shader");

    // The mod's folder package of scripts loads them through the effect-script format.
    TexturePackage* scripts = Tex_AcquirePackage(mod + "/scripts::*.shader");
    ASSERT_NE(scripts, nullptr);
    console.clear();
    EXPECT_TRUE(Tex_LoadPackage(scripts, nullptr, config.GameBasedir, QString()));
    EXPECT_FALSE(console.contains("couldn't load textures")) << console.lines.join('\n').toStdString();
    EXPECT_NE(Tex_FindShader(GameData_Textures(), "modgroup/m"), nullptr);
    Tex_ReleasePackage(mod + "/scripts::*.shader");
    Archive_ReleaseByOwner(&registry, &config);
}

// A texture folder inside the game's archives counts and sizes its members as one on disk does.
TEST_F(Pk3Registry, ATextureFolderInsideArchivesHasTheSizeOfItsMembers) {
    write("baseoa/pak0.pk3", Pk3Build({{"textures/wall/a.tga", QByteArray(1000, 'a'), 8},
                                       {"textures/wall/b.jpg", "bb", 0},
                                       {"textures/wall/deep/c.tga", "not counted", 0}}));
    write("baseoa/textures/wall/d.tga", "dddd");
    Archive_LoadForConfig(&registry, &config);
    GameCfg_Manager()->makeCurrent(&config);
    const QString key = path("baseoa") + "/textures/wall::*.tga;*.jpg";
    TexturePackage* package = Tex_AcquirePackage(key);
    ASSERT_NE(package, nullptr);
    const TexturePackageInfo info = Tex_GetPackageInfo(GameData_Textures(), package);
    EXPECT_EQ(info.kind, kPackageDirectory);
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.size, 1006);
    EXPECT_EQ(Archive_FileSize(&registry, QFile::encodeName(path("baseoa/textures/wall/a.tga")).constData()),
              1000);
    EXPECT_EQ(Archive_FileSize(&registry, QFile::encodeName(path("baseoa/textures/none.tga")).constData()),
              -1);
    Tex_ReleasePackage(key);
    Archive_ReleaseByOwner(&registry, &config);
}

// ---- Heads read ahead ---------------------------------------------------------------------------

QByteArray pattern(int size, char seed = 'a') {
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char(seed + (i * 7 + i / 13) % 23));
    return b;
}

class HeadPrefetchTest : public Pk3Registry {
protected:
    QByteArray head(const char* name, uint32_t maxBytes) {
        void* data = nullptr;
        uint32_t size = 0;
        const QByteArray native = QFile::encodeName(path("baseoa/") + name);
        if (!Archive_LoadFileHead(&registry, native.constData(), maxBytes, &data, &size)) return {};
        EXPECT_EQ(static_cast<const char*>(data)[size], 0);
        QByteArray bytes(static_cast<const char*>(data), size);
        Sys_Free(data);
        return bytes;
    }
    // Starts reading ahead and waits until the workers have read count heads.
    void prefetchAll(int count) {
        Archive_StartHeadPrefetch(&registry, {".tga", ".jpg"}, 4096, 2);
        ASSERT_NE(registry.headPrefetch, nullptr);
        for (int i = 0; i < 1000 && registry.headPrefetch->readCount() < count; ++i)
            QThread::msleep(5);
        ASSERT_EQ(registry.headPrefetch->readCount(), count);
    }
    int refusals() const { return int(console.lines.filter("refused").size()); }
};

// Each head as the archive gives it when asked directly, whatever is asked for: less or more than
// was read ahead, a member shorter than that, one the workers' reader refused (whose warning comes
// once, when it is asked for), a second time, or a name that was not read ahead.
TEST_F(HeadPrefetchTest, HeadsReadAheadAreTheHeadsTheArchivesGive) {
    const QByteArray big = pattern(70000);
    Pk3Layout layout;
    QByteArray pak = Pk3Build({{"textures/a/Big.JPG", big, 8},
                               {"textures/a/exact.tga", pattern(4096, 'b'), 8},
                               {"textures/a/small.tga", "tiny", 0},
                               {"textures/a/stored.jpg", pattern(9000, 'c'), 0},
                               {"textures/a/broken.tga", pattern(5000, 'd'), 8},
                               {"scripts/a.shader", "textures/a/x {}", 0}},
                              &layout);
    pak[layout.local[4]] = 'X';
    write("baseoa/pak0.pk3", pak);
    Archive_LoadForConfig(&registry, &config);
    GameCfg_Manager()->makeCurrent(&config);
    const struct {
        const char* name;
        uint32_t maxBytes;
    } asks[] = {
        {"textures/a/big.jpg", 64},     {"textures/a/big.jpg", 4096},    {"textures/A/Big.jpg", 65536},
        {"textures/a/exact.tga", 4096}, {"textures/a/exact.tga", 5000},  {"textures/a/small.tga", 4096},
        {"textures/a/small.tga", 2},    {"textures/a/stored.jpg", 4095}, {"textures/a/broken.tga", 64},
        {"scripts/a.shader", 8},
    };
    for (const auto& ask : asks) {
        SCOPED_TRACE(QString("%1, %2 bytes").arg(ask.name).arg(ask.maxBytes).toStdString());
        console.clear();
        const QByteArray direct = head(ask.name, ask.maxBytes);
        const int directRefusals = refusals();
        EXPECT_EQ(directRefusals, QByteArray(ask.name).contains("broken") ? 1 : 0);

        console.clear();
        prefetchAll(5);
        EXPECT_EQ(refusals(), 0) << "the workers tell nothing";
        EXPECT_EQ(head(ask.name, ask.maxBytes), direct);
        EXPECT_EQ(refusals(), directRefusals);
        EXPECT_EQ(head(ask.name, ask.maxBytes), direct) << "asked again";
        EXPECT_EQ(refusals(), 2 * directRefusals);
        Archive_StopHeadPrefetch(&registry);
    }
    EXPECT_EQ(big.left(64), head("textures/a/big.jpg", 64));
    Archive_ReleaseByOwner(&registry, &config);
}

// A map pack added while heads are read ahead: its members win as they would (the latest archive
// first), not the heads read from the older one; releasing the archives stops the workers first.
TEST_F(HeadPrefetchTest, AnArchiveAddedOrReleasedWhileHeadsAreReadAhead) {
    QList<Pk3Entry> many = {{"textures/a/wall.tga", "old wall", 0}};
    for (int i = 0; i < 300; ++i)
        many.append({QString("textures/b/%1.jpg").arg(i).toUtf8(), pattern(20000, char('a' + i % 20)), 8});
    write("baseoa/pak0.pk3", Pk3Build(many));
    write("baseoa/pak1.pk3", Pk3Build({{"textures/a/wall.tga", "new wall", 0}}));
    ArchiveHandle* old = Archive_Open(&registry, path("baseoa/pak0.pk3"), &config);
    ASSERT_TRUE(old->loaded);
    registry.baseArchives.insert(&config, old);
    ++registry.generation;
    GameCfg_Manager()->makeCurrent(&config);
    prefetchAll(301);

    ArchiveHandle* added = Archive_Open(&registry, path("baseoa/pak1.pk3"), &config);
    ASSERT_TRUE(added->loaded);
    registry.baseArchives.insert(&config, added);
    ++registry.generation;
    EXPECT_EQ(head("textures/a/wall.tga", 4096), "new wall");
    EXPECT_EQ(head("textures/b/7.jpg", 100), pattern(20000, char('a' + 7)).left(100));

    // Released in the middle of the reads: nothing is read from a closed archive (the sanitizers
    // tell), and the heads come from the archives again once they are back.
    Archive_StartHeadPrefetch(&registry, {".jpg"}, 4096, 2);
    Archive_ReleaseByOwner(&registry, &config);
    EXPECT_EQ(registry.headPrefetch, nullptr);
    EXPECT_TRUE(head("textures/b/7.jpg", 100).isEmpty());
}

// A precache of a game folder of archives: sizes come from the heads read ahead as they would from
// the archives (a TGA, a JPEG whose frame lies past the first 4 KiB, an image a script names again),
// a damaged image is told of where it was, and the workers are gone when the precache returns.
TEST_F(HeadPrefetchTest, APrecacheSizesItsImagesFromTheHeadsReadAhead) {
    auto tga = [](int w, int h) {
        QByteArray b(18, '\0');
        b[2] = 2;
        b[12] = char(w), b[14] = char(h), b[16] = 24;
        return b + QByteArray(w * h * 3, char(0x80));
    };
    QByteArray jpeg = Test_Jpeg(24, 40);
    jpeg.insert(2, QByteArray("\xFF\xE1\x27\x10", 4) + QByteArray(9998, 'x')); // 10 KB of metadata first
    Pk3Layout layout;
    QByteArray pak = Pk3Build({{"textures/lazy/broken.tga", tga(4, 4), 8},
                               {"textures/lazy/wide.tga", tga(64, 16), 8},
                               {"textures/lazy/tall.tga", tga(8, 32), 0},
                               {"textures/lazy/far.jpg", jpeg, 8},
                               {"scripts/lazy.shader",
                                "textures/lazy/fx\n{\n{\nmap textures/lazy/far.jpg\n}\n}\n"
                                "textures/lazy/again\n{\n{\nmap textures/lazy/wide.tga\n}\n}\n",
                                8}},
                              &layout);
    pak[layout.local[0]] = 'X';
    write("baseoa/pak0.pk3", pak);
    GameConfigManager manager;
    GameConfig* oa = GameCfg_AddConfig(&manager, "OA");
    oa->MapProfile = "kpQuake3";
    oa->GameBasedir = path("baseoa");
    GameCfg_Precache(&manager, oa);
    EXPECT_EQ(registry.headPrefetch, nullptr);
    TextureManager* m = GameData_Textures();
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"lazy/wide", 64, 16},
                 {"lazy/tall", 8, 32},
                 {"lazy/far", 24, 40},
                 {"lazy/fx", 24, 40},
                 {"lazy/again", 64, 16}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const ShaderRecord* shader = Tex_FindShader(m, size.name);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(std::pair(shader->width, shader->height), std::pair(size.width, size.height));
    }
    // Told by the head read and by the whole read that follows it, as without reading ahead.
    EXPECT_EQ(console.lines.filter(QRegularExpression("lazy/broken\\.tga.{1,6} refused")).size(), 2)
        << console.lines.join('\n').toStdString();
}

// The caller's own head reads (through the format's reader that tells), counted on the way.
int g_ownHeadReads = 0;
kpLoadArchiveFileHeadFn g_formatHead = nullptr;
int32_t countingHead(int32_t id, ArchiveHandle* archive, const char* name, uint32_t maxBytes, void** data) {
    ++g_ownHeadReads;
    return g_formatHead(id, archive, name, maxBytes, data);
}

// A JPEG's head read as the image reader reads it (as far as the segments before its frame tell,
// past the first 4 KiB): read ahead, it comes with the same bytes and no read of the caller's own,
// and again the first 4 KiB once it was given; a damaged one is told of once, by the caller's read,
// as when nothing is read ahead.
TEST_F(HeadPrefetchTest, AJpegHeadAsFarAsItsFrameIsReadAhead) {
    QByteArray jpeg = Test_Jpeg(24, 40);
    QByteArray far = jpeg, farther = jpeg;
    far.insert(2, QByteArray("\xFF\xE1\x27\x10", 4) + pattern(9998));
    for (int i = 0; i < 2; ++i)
        farther.insert(2, QByteArray("\xFF\xE1\x4E\x20", 4) + pattern(19998, char('f' + i)));
    Pk3Layout layout;
    QByteArray pak = Pk3Build({{"textures/j/far.jpg", far, 8},
                               {"textures/j/farther.jpg", farther, 8},
                               {"textures/j/stored.jpg", far, 0},
                               {"textures/j/broken.jpg", far, 8}},
                              &layout);
    pak[layout.local[3]] = 'X';
    write("baseoa/pak0.pk3", pak);
    Archive_LoadForConfig(&registry, &config);
    GameCfg_Manager()->makeCurrent(&config);
    ArchiveFormatEntry* pk3 = nullptr;
    for (ArchiveFormatEntry& format : registry.formats)
        if (format.loadFileHead) pk3 = &format;
    ASSERT_NE(pk3, nullptr);
    g_formatHead = pk3->loadFileHead;
    pk3->loadFileHead = &countingHead;
    struct Reading {
        ArchiveRegistry* registry;
        QByteArray path;
    };
    // As the image reader asks, from the first 4 KiB on; the last head read.
    auto imageHead = [&](const char* name) {
        Reading reading{&registry, QFile::encodeName(path("baseoa/") + name)};
        const KReadHeadFunc read = [](void* context, uint32_t maxBytes, uint32_t* size) -> void* {
            const auto* r = static_cast<const Reading*>(context);
            void* data = nullptr;
            return Archive_LoadFileHead(r->registry, r->path.constData(), maxBytes, &data, size) ? data
                                                                                                 : nullptr;
        };
        const KFreeHeadFunc release = [](void*, void* block) { Sys_Free(block); };
        uint32_t size = 0;
        void* block = K_ReadImageHead(1, nullptr, 0, read, release, &reading, &size, nullptr);
        QByteArray bytes(static_cast<const char*>(block), block ? int(size) : 0);
        Sys_Free(block);
        return bytes;
    };
    for (const char* name :
         {"textures/j/far.jpg", "textures/j/farther.jpg", "textures/j/stored.jpg", "textures/j/broken.jpg"}) {
        SCOPED_TRACE(name);
        const bool broken = QByteArray(name).contains("broken");
        console.clear();
        g_ownHeadReads = 0;
        const QByteArray direct = imageHead(name);
        const int directReads = g_ownHeadReads;
        EXPECT_EQ(refusals(), broken ? 1 : 0);
        EXPECT_GT(direct.size(), broken ? -1 : 4096);
        EXPECT_LE(direct.size(), 65536);

        console.clear();
        prefetchAll(4);
        g_ownHeadReads = 0;
        EXPECT_EQ(imageHead(name), direct);
        EXPECT_EQ(g_ownHeadReads, broken ? directReads : 0);
        EXPECT_EQ(refusals(), broken ? 1 : 0);
        g_ownHeadReads = 0;
        EXPECT_EQ(head(name, 4096), direct.left(4096)) << "asked again";
        EXPECT_EQ(g_ownHeadReads, broken ? 1 : 0);
        Archive_StopHeadPrefetch(&registry);
    }
    pk3->loadFileHead = g_formatHead;
    Archive_ReleaseByOwner(&registry, &config);
}

// The hand-over between the workers and the one caller, with a reader that holds its first read
// until the caller has asked: a head being read is waited for, one not taken yet is the caller's to
// read (no worker reads it then), and every other is read once and given as often as asked.
TEST(ArchiveHeadPrefetch, EachHeadIsReadOnceByAWorkerOrByTheCaller) {
    static std::mutex mutex;
    static QStringList reads;
    static std::atomic<bool> holding{false}, release{false};
    reads.clear();
    holding = false, release = false; // a repeated run starts with the worker held again
    const kpLoadArchiveFileHeadQuietFn read = [](int32_t, ArchiveHandle*, const char* name, uint32_t maxBytes,
                                                 void** data) -> int32_t {
        if (std::strcmp(name, "first") == 0) {
            holding = true;
            while (!release)
                std::this_thread::yield();
        }
        {
            std::lock_guard lock(mutex);
            reads << name;
        }
        if (std::strcmp(name, "refused") == 0) return 0;
        const QByteArray bytes = QByteArray(name).repeated(400).left(int(maxBytes));
        auto* block = static_cast<char*>(Sys_Alloc(uint64_t(bytes.size()) + 1));
        std::memcpy(block, bytes.constData(), size_t(bytes.size()));
        *data = block;
        return int32_t(bytes.size());
    };
    ArchiveHandle archive{};
    std::vector<cArchiveHeadPrefetch::Member> members;
    for (const char* name : {"first", "second", "refused", "last"})
        members.push_back({&archive, read, name, name});
    cArchiveHeadPrefetch prefetch(std::move(members), 1000, 1);
    auto take = [&](const char* name, uint32_t maxBytes) {
        void* data = nullptr;
        uint32_t size = 0;
        if (!prefetch.take(&archive, name, maxBytes, &data, &size)) return QByteArray("(caller reads)");
        QByteArray bytes(static_cast<const char*>(data), size);
        Sys_Free(data);
        return bytes;
    };
    // The one worker holds "first": "second" is not taken yet.
    while (!holding)
        std::this_thread::yield();
    EXPECT_EQ(take("second", 10), "(caller reads)");
    std::thread releaser([] {
        QThread::msleep(50);
        release = true;
    });
    EXPECT_EQ(take("first", 10), "firstfirst") << "waited for";
    releaser.join();
    while (prefetch.readCount() < 3)
        std::this_thread::yield();
    EXPECT_EQ(take("refused", 10), "(caller reads)");
    EXPECT_EQ(take("last", 2000), "(caller reads)") << "more than was read";
    EXPECT_EQ(take("last", 8), "lastlast") << "asked again";
    EXPECT_EQ(take("last", 6), "lastla");
    EXPECT_EQ(take("other", 8), "(caller reads)");
    std::lock_guard lock(mutex);
    EXPECT_EQ(reads, QStringList({"first", "refused", "last"}));
}

// A configuration naming only its game folder needs its precache, which finds the packages; the
// editor's list is found again at every precache (a map pack added later shows its textures) and
// is not written to the file, while a list the user edited is kept as written.
TEST_F(Pk3Registry, TheEditorsPackageListIsFoundAgainAtEveryPrecache) {
    const QString base = path("baseoa"), file = path("KDKGameCfg.ini");
    write("baseoa/pak0.pk3", Pk3Build({{"textures/wall/x.tga", "x", 0}}));
    const QString wall = base + "/textures/wall::*.tga;*.jpg", pack = base + "/textures/pack::*.tga;*.jpg";
    {
        GameConfigManager first;
        GameConfig* oa = GameCfg_AddConfig(&first, "OA");
        oa->MapProfile = "kpQuake3";
        oa->GameBasedir = base;
        EXPECT_TRUE(GameCfg_NeedsPrecache(oa)); // nothing listed yet: still to be found
        GameCfg_Precache(&first, oa);
        EXPECT_EQ(oa->Parcel, QStringList{wall});
        EXPECT_FALSE(GameCfg_NeedsPrecache(oa));
        oa->GameModdir = path("mod"); // other folders: found again
        EXPECT_TRUE(GameCfg_NeedsPrecache(oa));
        oa->GameModdir.clear();
        ASSERT_TRUE(GameCfg_SaveConfigurationsTo(&first, file));
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains("Parcel")) << "the editor's list was written";
    saved.close();

    write("baseoa/map-pack.pk3", Pk3Build({{"textures/pack/y.tga", "y", 0}}));
    {
        GameConfigManager second;
        ASSERT_TRUE(GameCfg_LoadConfigurationsFrom(&second, file));
        ASSERT_EQ(second.configs.size(), 1);
        GameConfig* oa = second.configs[0];
        EXPECT_TRUE(GameCfg_NeedsPrecache(oa));
        GameCfg_Precache(&second, oa);
        EXPECT_EQ(oa->Parcel, (QStringList{pack, wall}));
        // The user drops the pack, as the Game Profiles page does: the list is theirs now.
        oa->Parcel.removeOne(pack);
        Tex_ReleasePackage(pack);
        oa->ParcelEdited = true;
        ASSERT_TRUE(GameCfg_SaveConfigurationsTo(&second, file));
    }
    write("baseoa/more.pk3", Pk3Build({{"textures/more/z.tga", "z", 0}}));
    {
        GameConfigManager third;
        ASSERT_TRUE(GameCfg_LoadConfigurationsFrom(&third, file));
        ASSERT_EQ(third.configs.size(), 1);
        GameConfig* oa = third.configs[0];
        EXPECT_TRUE(oa->ParcelEdited);
        GameCfg_Precache(&third, oa);
        EXPECT_EQ(oa->Parcel, QStringList{wall});
        EXPECT_FALSE(GameCfg_NeedsPrecache(oa));
    }
}

} // namespace
