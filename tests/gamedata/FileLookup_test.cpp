// Remembered file look-ups against the real look-up: loose files, other spellings, PK3 members
// through the Quake III plugin's format, and what has to make a remembered answer go.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "Pk3Writer.h"
#include "core/BaseDirectory.h"
#include "core/FileLookup.h"
#include "core/Platform.h"
#include "core/System.h"
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/ModelCache.h"
#include "gamedata/PluginManager.h"
#include "mainwindow/MainWindow.h"

namespace {

// Checks that the remembered look-up Sys_FindFileRemembered gives the same found flag and path as
// the direct Sys_FindFile, over a temporary tree with a base folder, a mod folder and a PK3. The
// fixture loads the game plugin once (the test is skipped when the plugin is not built), writes
// the files, loads the archives for its configuration and makes that configuration current.
// TearDown undoes each of those steps and forgets remembered files, so the table-driven tests call
// TearDown and then SetUp to give every row a fresh start. Further tests cover look-up passes, in
// which misses are remembered too, and the reload actions that must drop a remembered answer.
struct Answer {
    bool found = false;
    QString path;
};

class FileLookupTest : public ::testing::Test {
public: // the table rows change the fixture through lambdas
    // The plugin is loaded only while the registry has no formats, so the repeated SetUp calls
    // made by table rows do not load it twice.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString plugin = QStringLiteral(ZARV_BIN_DIR) + "/plugins/kpQuake3x64.so";
        if (!QFileInfo::exists(plugin)) GTEST_SKIP() << "the Quake III plugin is not built";
        if (registry().formats.isEmpty()) {
            ASSERT_TRUE(Plugin_Load(GameData_Plugins(), plugin));
        }
        config.MapProfile = "kpQuake3";
        config.GameBasedir = path("baseoa");
        config.GameModdir = path("mod");
        write("baseoa/models/loose.md3", "loose");
        // The mixed-case spelling on disk is what lets lower-case look-ups test case-insensitive
        // matching.
        write("baseoa/Sprites/Upper.SPR", "upper");
        write("baseoa/models/both.md3", "game");
        // The same name exists in both folders so that the look-up must prefer the mod folder.
        write("mod/models/both.md3", "mod");
        write("baseoa/pak0.pk3", Pk3Build({{"models/packed.md3", "packed", 8}}));
        // This call must come after the PK3 is written, or the packed member would not be indexed.
        Archive_LoadForConfig(&registry(), &config);
        GameCfg_Manager()->makeCurrent(&config);
        // The working folder is saved so that TearDown can restore it after a row changes it.
        working = QDir::currentPath();
    }
    // Sys_ForgetFoundFiles comes last, so no remembered answer carries over into the next SetUp.
    void TearDown() override {
        App_SetBaseDirectory(QString());
        QDir::setCurrent(working);
        GameCfg_Manager()->makeCurrent(nullptr);
        Archive_ReleaseByOwner(&registry(), &config);
        Archive_ReleaseByOwner(&registry(), &other);
        Sys_ForgetFoundFiles();
    }

    static ArchiveRegistry& registry() { return *GameData_Archives(); }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Parent folders are created first. A failed ASSERT here returns only from this helper, not
    // from the test.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // On a miss the buffer holds the name itself; the table expectations rely on this.
    static Answer uncached(const char* name) {
        char buffer[4096];
        const bool found = Sys_FindFile(name, buffer, sizeof buffer);
        return {found, QFile::decodeName(buffer)};
    }
    static Answer remembered(const char* name) {
        QByteArray resolved;
        const bool found = Sys_FindFileRemembered(name, &resolved);
        return {found, QFile::decodeName(resolved)};
    }

    cConsoleCapture console;
    QTemporaryDir dir;
    GameConfig config;
    // A second configuration, which some rows make current in place of config.
    GameConfig other;
    QString working;
};

// The name is attached to each failure message.
void expectSame(const Answer& actual, const Answer& expected, const char* name) {
    EXPECT_EQ(actual.found, expected.found) << name;
    EXPECT_EQ(actual.path, expected.path) << name;
}

// Rows cover a loose file, a case-insensitive match that reports the spelling on disk, a mod
// folder winning over the base folder, a PK3 member reported under the base folder's path, and a
// miss that reports the name itself.
TEST_F(FileLookupTest, RememberedAnswersMatchTheLookUp) {
    const struct {
        const char* name;
        bool found;
        const char* expected; // relative to the temporary folder; the name itself when missing
    } cases[] = {
        {"models/loose.md3", true, "baseoa/models/loose.md3"},
        {"sprites/upper.spr", true, "baseoa/Sprites/Upper.SPR"},
        {"models/both.md3", true, "mod/models/both.md3"},
        {"models/packed.md3", true, "baseoa/models/packed.md3"},
        {"models/none.md3", false, nullptr},
    };
    for (const auto& c : cases) {
        const Answer expected{c.found, c.expected ? path(c.expected) : QString(c.name)};
        expectSame(uncached(c.name), expected, c.name);
        // The first answer is looked up, the second one comes from memory.
        expectSame(remembered(c.name), expected, c.name);
        // The repeated call must return the same answer from memory.
        expectSame(remembered(c.name), expected, c.name);
    }
}

// Each change makes a name resolve elsewhere; the remembered answer follows without being told.
TEST_F(FileLookupTest, ChangedFoldersArchivesAndConfigurationsAreSeen) {
    const struct {
        const char* what;
        const char* name;
        std::function<void(FileLookupTest&)> change;
        const char* expected;
    } cases[] = {
        {"mod folder dropped", "models/both.md3", [](FileLookupTest& t) { t.config.GameModdir.clear(); },
         "baseoa/models/both.md3"},
        {"game folder moved", "models/loose.md3",
         [](FileLookupTest& t) {
             t.write("other/models/loose.md3", "other");
             t.config.GameBasedir = t.path("other");
         },
         "other/models/loose.md3"},
        {"archive added to the mod folder", "models/packed.md3",
         [](FileLookupTest& t) {
             t.write("mod/zz.pk3", Pk3Build({{"models/packed.md3", "mod", 8}}));
             // The archives are released and loaded again so that the new PK3 in the mod folder is
             // indexed.
             Archive_ReleaseByOwner(&registry(), &t.config);
             Archive_LoadForConfig(&registry(), &t.config);
         },
         "mod/models/packed.md3"},
        {"other configuration current", "models/loose.md3",
         [](FileLookupTest& t) {
             t.write("third/models/loose.md3", "third");
             t.other.GameBasedir = t.path("third");
             GameCfg_Manager()->makeCurrent(&t.other);
         },
         "third/models/loose.md3"},
        {"working folder changed", "models/loose.md3",
         [](FileLookupTest& t) {
             t.write("work/models/loose.md3", "work");
             // Here a null expected means the look-up reports the relative name itself, found from
             // the new working folder.
             QDir::setCurrent(t.path("work"));
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the fixture so that no earlier row's remembered answers or changes leak into this
        // one.
        TearDown();
        SetUp();
        // The name must already be found and remembered, so that the change has an answer to
        // replace.
        const Answer before = remembered(c.name);
        ASSERT_TRUE(before.found);
        c.change(*this);
        const Answer after{true, c.expected ? path(c.expected) : QString(c.name)};
        // Guards against a row whose change does not really move the name.
        ASSERT_NE(before.path, after.path);
        expectSame(uncached(c.name), after, c.name);
        expectSame(remembered(c.name), after, c.name);
    }
}

TEST_F(FileLookupTest, AFileAddedAfterAMissIsFound) {
    // Outside a look-up pass a miss is not kept, so the file written next is found.
    EXPECT_FALSE(remembered("models/late.md3").found);
    write("baseoa/models/late.md3", "late");
    expectSame(remembered("models/late.md3"), {true, path("baseoa/models/late.md3")}, "late");

    // Through the model cache: the miss's unloaded entry does not hide the file added later.
    ModelCache* cache = Model_Cache();
    const QString key = Model_CacheKey("models/later.md3");
    // The cache key of a file that cannot be found is the name itself. Once the file exists, the
    // key becomes the full path.
    EXPECT_EQ(key, QStringLiteral("models/later.md3"));
    write("baseoa/models/later.md3", "later");
    EXPECT_EQ(Model_CacheKey("models/later.md3"), path("baseoa/models/later.md3"));
    Model_FreeAll(cache);
}

// Within a look-up pass every answer is remembered, misses too (the remembered look-up's as well);
// whatever the pass takes as unchanged may change between passes, and the archives and the
// configuration within one.
TEST_F(FileLookupTest, APassRemembersItsAnswersNoLongerThanTheyHold) {
    using Step = std::function<void(FileLookupTest&)>;
    const Step nothing = [](FileLookupTest&) {};
    const struct {
        const char* what;
        const char* name;
        Step before; // ahead of the pass
        Step change;
        // When true, the miss must still hold after the change until the current pass ends.
        bool newPass; // the change is seen from the next pass on
        const char* expected;
    } cases[] = {
        {"file added in a folder missing before", "textures/late/wall.tga", nothing,
         [](FileLookupTest& t) { t.write("baseoa/Textures/Late/Wall.tga", "late"); }, true,
         "baseoa/Textures/Late/Wall.tga"},
        {"file added beside others", "models/late.md3", nothing,
         [](FileLookupTest& t) { t.write("baseoa/models/Late.md3", "late"); }, true,
         "baseoa/models/Late.md3"},
        {"archive added", "models/boxed.md3",
         [](FileLookupTest& t) {
             t.write("mod/zz.pk3", Pk3Build({{"models/boxed.md3", "mod", 8}}));
         },
         [](FileLookupTest& t) {
             Archive_ReleaseByOwner(&registry(), &t.config);
             Archive_LoadForConfig(&registry(), &t.config);
         },
         false, "mod/models/boxed.md3"},
        {"other configuration current", "models/third.md3",
         [](FileLookupTest& t) {
             t.write("third/models/third.md3", "third");
             t.other.GameBasedir = t.path("third");
         },
         [](FileLookupTest& t) { GameCfg_Manager()->makeCurrent(&t.other); }, false,
         "third/models/third.md3"},
        {"program folder set", "models/program.md3",
         [](FileLookupTest& t) { t.write("program/models/program.md3", "program"); },
         [](FileLookupTest& t) { App_SetBaseDirectory(t.path("program")); }, false,
         "program/models/program.md3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.before(*this);
        // The full path of the file that should be found, in the byte encoding the look-ups take.
        const QByteArray found = QFile::encodeName(path(c.expected));
        // A path under another configuration's folder is there on disk whichever is current.
        const bool foundOnDisk = QFileInfo::exists(path(c.expected));
        Plat_BeginLookupPass();
        // Two rounds, so that the second round's misses come from what the pass remembered.
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(uncached(c.name).found);
            EXPECT_FALSE(remembered(c.name).found);
            EXPECT_FALSE(Sys_FileExists(c.name));
            EXPECT_EQ(Sys_FileExists(found.constData()), foundOnDisk);
        }
        c.change(*this);
        if (c.newPass) {
            // Until the pass ends the folders on disk count as unchanged: the miss holds.
            EXPECT_FALSE(remembered(c.name).found);
            // Ending the pass and starting a new one is what lets the folders on disk count as
            // changed.
            Plat_EndLookupPass();
            Plat_BeginLookupPass();
        }
        expectSame(uncached(c.name), {true, path(c.expected)}, c.name);
        expectSame(remembered(c.name), {true, path(c.expected)}, c.name);
        EXPECT_TRUE(Sys_FileExists(c.name));
        EXPECT_TRUE(Sys_FileExists(found.constData()));
        Plat_EndLookupPass();
    }
}

// A file put in front of a found one is seen after a reload or once the editor writes files.
TEST_F(FileLookupTest, ReloadingFindsAFileInAnEarlierFolder) {
    // A later file in the mod folder shadows the remembered base-folder answer. Each reload action
    // must make the look-up find the mod file.
    const struct {
        const char* what;
        std::function<void(FileLookupTest&)> reload;
    } cases[] = {
        {"map opened", [](FileLookupTest&) { Model_PurgeUnused(); }},
        {"configuration loaded", [](FileLookupTest& t) { GameCfg_Precache(nullptr, &t.config); }},
        {"model reloaded",
         [](FileLookupTest&) {
             ModelCacheEntry* entry = Model_AcquireModel(Model_Cache(), "models/loose.md3", nullptr);
             Model_ReloadModel(Model_Cache(), entry, nullptr);
             Model_ReleaseModelEntry(Model_Cache(), entry);
         }},
        {"folders created for a file",
         [](FileLookupTest& t) {
             // Given a file's path, this creates its folders.
             EXPECT_TRUE(Sys_CreatePath(QFile::encodeName(t.path("mod/maps/new.map")).constData()));
         }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row uses its own name, front0 to front3, because rows are not reset between them
        // and an earlier row's remembered answer must not serve a later row.
        const QByteArray name = QStringLiteral("models/front%1.md3").arg(round++).toUtf8();
        write("baseoa/" + name, "game");
        // First the base-folder copy is found and remembered, before the mod copy exists.
        ASSERT_EQ(remembered(name).path, path("baseoa/" + name));
        write("mod/" + name, "mod");
        c.reload(*this);
        EXPECT_EQ(remembered(name).path, path("mod/" + name));
    }
}

} // namespace
