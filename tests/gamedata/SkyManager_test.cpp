// Sky lists of game configurations over the test plugin's ".kps" sky format, loaded through the
// real host: game and mod folders made here, an archive of the game folder, names and their
// display forms, sharing between configurations, the profile checks, assignment of an edited copy
// (AddressSanitizer watches the freed configurations) with each map keeping its own game's sky, the
// world's sky key and the combo box.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

#include "MemoryArchive.h"
#include "PluginFixture.h"
#include "core/FileLookup.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "gamedata/SkyManager.h"
#include "dialogs/editing/SkyCombo.h"
#include "gamedata/TextureManager.h"
#include "map/MapEntity.h"

namespace {

// Face i of a sky is written with suffix kSuffixes[i] and contents face(i), so box[i] of a loaded
// sky can be checked against this order: box[3] comes from the "_ft" file and starts with 40.
const char* const kSuffixes[6] = {"_rt", "_bk", "_lf", "_ft", "_up", "_dn"};

// Each test gets a new temporary game folder and the test plugin as the only sky format; TearDown
// checks that no sky entry outlives the configurations that referenced it.
class SkyManagerTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(game.isValid());
        install("kpTestx64", QStringLiteral("kpTestx64.so"));
        window.loadPlugins();
        // Exactly one sky format must be registered here, because later tests count formats (two
        // after a second plugin) and read the decode counter of plugin 0.
        ASSERT_EQ(skies()->formats.size(), 1);
        plugin = stateOf(0);
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override {
        // Destroying the configurations must release every sky they hold; this comes first so that
        // the emptiness check two lines down can see the result.
        GameCfg_DestroyManager(configs());
        // load() pointed the global file lookup at a configuration; it is reset so that it does
        // not name one that was just destroyed.
        Sys_FileLookup() = FileLookupConfig();
        EXPECT_TRUE(skies()->entries.isEmpty());
        PluginFixture::TearDown();
    }
    SkyManager* skies() { return &window.skies; }
    GameConfigManager* configs() { return &window.gameConfigs; }

    void write(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A fatal assertion inside this void helper returns only from the helper, so the calling
        // test goes on after a failed write.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray face(int index) {
        // For example, face(2) gives "kps 30 0 0"; the tests read 30 back as the first byte of
        // that face's decoded pixels.
        return QByteArray("kps ") + QByteArray::number(10 * (index + 1)) + " 0 0";
    }
    // The six faces of a sky in the folder; `count` of them.
    void writeSky(const QString& folder, const QString& name, int count = 6,
                  const QString& extension = "kps") {
        // A count below six leaves out the last suffixes: a count of 5 drops "_dn", and a count of
        // 0 writes no file and makes no folder.
        for (int i = 0; i < count; ++i)
            write(QStringLiteral("%1/%2%3.%4").arg(folder, name, QLatin1String(kSuffixes[i]), extension),
                  face(i));
    }
    GameConfig* addConfig(const QString& title, const QString& base, const QString& mod = QString(),
                          const QString& profile = QStringLiteral("kpTest")) {
        // The profile defaults to "kpTest" and the mod folder to empty, so most tests need only a
        // title and a game folder.
        GameConfig* config = GameCfg_AddConfig(configs(), title);
        config->MapProfile = profile;
        config->GameBasedir = base;
        config->GameModdir = mod;
        return config;
    }
    void load(GameConfig* config) {
        // The global lookup is switched to the configuration before its skies are listed, and
        // every test that lists through this helper uses this order.
        Sys_SwitchFileLookup(config);
        Sky_LoadForConfig(skies(), config);
    }
    QStringList listed(const GameConfig* config, bool display = false) {
        QStringList names;
        // lists maps a configuration to its entries and may hold several values per key; sorting
        // makes the result independent of the map's order.
        for (const SkyEntry* entry : skies()->lists.values(config))
            names << (display ? entry->displayName : entry->name);
        names.sort();
        return names;
    }
    // A profile of the test plugin's library with its own sky fields.
    void registerProfile(const char* name, const char* folder, const char* suffixes,
                         uint32_t capabilities = 0) {
        // Zero-initialised so that every field not copied below is an empty string or 0; the
        // strcpy calls rely on the literals fitting the record's fixed fields.
        MapProfileRecord record{};
        std::strcpy(record.name, name);
        std::strcpy(record.skyExtensions, ".kps");
        // Suffixes are separated by ';' and must give all six faces: the "five" profile in
        // ProfileChecks is rejected for having five.
        std::strcpy(record.skySuffixes, suffixes);
        std::strcpy(record.skyFolder, folder);
        // The default sky "mysky" is what a world without a skyname key, or with an empty one,
        // shows (see the world sky key cases).
        std::strcpy(record.defaultSky, "mysky");
        record.capabilities = capabilities;
        // Registered against libraries[0], the test plugin loaded in SetUp, so that plugin decodes
        // for these profiles.
        GameCfg_RegisterProfile(configs(), window.plugins.libraries[0], &record);
    }
    QString base() const { return game.filePath(QStringLiteral("base")); }

    // Removed with the fixture, so each test starts with an empty game folder.
    QTemporaryDir game;
    TestPluginState* plugin = nullptr;
};

TEST_F(SkyManagerTest, CompleteSetsAreListedWithTheirFacesAndDisplayNames) {
    // mysky and city_ are complete sets; the other sets below each fail one condition for being
    // listed.
    writeSky(base() + "/env", "mysky");
    writeSky(base() + "/env", "city_");
    writeSky(base() + "/env", "partial", 5);      // one face missing
    writeSky(base() + "/env", "other", 6, "tga"); // no sky format for it
    writeSky(base() + "/elsewhere", "lost");      // not in the sky folder
    // broken's "_rt" face holds text that no format decodes, while its other five faces are valid.
    write(base() + "/env/broken_rt.kps", "not a sky face");
    for (int i = 1; i < 6; ++i)
        write(QStringLiteral("%1/env/broken%2.kps").arg(base(), QLatin1String(kSuffixes[i])), face(i));
    GameConfig* config = addConfig("Game", base());
    load(config);

    // A single pattern built from the format's extension and the first suffix: candidates are
    // found by their "_rt" face.
    EXPECT_EQ(skies()->filters, QStringList{"*_rt.kps"});
    // The name is the file name without the suffix; city_ keeps its trailing underscore, and
    // partial, other and lost are absent.
    EXPECT_EQ(listed(config), (QStringList{"broken", "city_", "mysky"}));
    // Display forms capitalise the first letter and drop a trailing underscore: "city_" becomes
    // "City" and "broken" becomes "Broken".
    EXPECT_EQ(listed(config, true), (QStringList{"Broken", "City", "Mysky"}));

    // Lookup ignores case, so "MYSKY" finds mysky.
    const SkyEntry* sky = Sky_FindForConfig(skies(), config, "MYSKY");
    ASSERT_NE(sky, nullptr);
    // The key is the full path of the "_rt" face in lower case; configurations reaching the same
    // file share an entry under it.
    EXPECT_EQ(sky->key, (base() + "/env/mysky_rt.kps").toLower());
    // One reference, from the one configuration that listed it.
    EXPECT_EQ(sky->refCount, 1);
    const ShaderRecord* shader = sky->shader;
    EXPECT_STREQ(shader->name, "mysky");
    EXPECT_EQ(shader->category, EFFECT_SKY_BOX);
    EXPECT_EQ(shader->refCount, 1);
    EXPECT_FLOAT_EQ(shader->opacity, 1.0f);
    // Face i holds the image its own file decoded to.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(shader->box[i], nullptr);
        const QByteArray pixels = window.textures.pixels.value(shader->box[i]);
        ASSERT_EQ(pixels.size(), 64) << i;
        EXPECT_EQ(uint8_t(pixels[0]), 10 * (i + 1)) << i;
    }
    // A face no format takes shows the shared white image.
    const SkyEntry* broken = Sky_FindForConfig(skies(), config, "broken");
    ASSERT_NE(broken, nullptr);
    // Only the face that failed to decode falls back to the white image; the other faces keep
    // their own images.
    EXPECT_EQ(broken->shader->box[0], Plugin_WhiteImage());
    EXPECT_NE(broken->shader->box[1], Plugin_WhiteImage());

    // An empty name, an incomplete set and a null configuration all give null rather than a
    // default.
    EXPECT_EQ(Sky_FindForConfig(skies(), config, ""), nullptr);
    EXPECT_EQ(Sky_FindForConfig(skies(), config, "partial"), nullptr);
    EXPECT_EQ(Sky_FindForConfig(skies(), nullptr, "mysky"), nullptr);
    // 17 = six faces each for mysky and city_, plus five for broken, whose "_rt" face is not
    // counted; partial, other and lost add nothing.
    EXPECT_EQ(plugin->skyLoads, 6 + 6 + 5);
}

TEST_F(SkyManagerTest, ModFolderFirstThenGameFolderThenArchives) {
    const QString mod = game.filePath("mod");
    writeSky(mod + "/env", "shared");
    writeSky(base() + "/env", "shared");
    writeSky(base() + "/env", "plain");
    cMemoryArchives archives;
    QMap<QString, QByteArray> files;
    for (int i = 0; i < 6; ++i)
        files.insert(QStringLiteral("env/packed%1.kps").arg(QLatin1String(kSuffixes[i])), face(i));
    // Only one face, so halfpacked is never listed.
    files.insert("env/halfpacked_rt.kps", face(0));
    archives.add(base() + "/pak0.zmem", files);
    GameConfig* config = addConfig("Game", base(), mod);
    // Opened for the configuration before load(), so the packed files are visible to the sky scan.
    archives.open(base() + "/pak0.zmem", config);
    load(config);

    // shared appears once, although both the mod folder and the game folder hold it.
    EXPECT_EQ(listed(config), (QStringList{"packed", "plain", "shared"}));
    // The mod folder's file won; the game folder's of the same name was not decoded.
    EXPECT_EQ(Sky_FindForConfig(skies(), config, "shared")->key, (mod + "/env/shared_rt.kps").toLower());
    // An archive file's key is its path under the game folder the archive sits in.
    EXPECT_EQ(Sky_FindForConfig(skies(), config, "packed")->key, (base() + "/env/packed_rt.kps").toLower());
    // 18 = six each for shared (the mod copy only), plain and packed.
    EXPECT_EQ(plugin->skyLoads, 18);
    // Runs while archives, declared in this test body, still exists; TearDown then calls it again.
    GameCfg_DestroyManager(configs());
}

TEST_F(SkyManagerTest, OneFileReachedFromTwoConfigurationsIsLoadedOnce) {
    writeSky(base() + "/env", "mysky");
    GameConfig* first = addConfig("First", base());
    GameConfig* second = addConfig("Second", base());
    load(first);
    load(second);
    // A configuration that is already listed gains no second reference, which is why refCount
    // stays 2 below.
    load(second); // listed already: no second reference
    SkyEntry* sky = Sky_FindForConfig(skies(), first, "mysky");
    ASSERT_NE(sky, nullptr);
    // Both configurations get the same entry, because they reach the same file and so the same
    // lower-case key.
    EXPECT_EQ(Sky_FindForConfig(skies(), second, "mysky"), sky);
    EXPECT_EQ(sky->refCount, 2);
    // The six faces were decoded once for both configurations.
    EXPECT_EQ(plugin->skyLoads, 6);
    const TextureImage* image = sky->shader->box[0];
    ASSERT_TRUE(window.textures.pixels.contains(image));

    Sky_ReleaseForConfig(skies(), first);
    // After the first release the entry stays in the table with one reference, but it is no longer
    // found through the released configuration.
    EXPECT_EQ(skies()->entries.value(sky->key), sky);
    EXPECT_EQ(sky->refCount, 1);
    EXPECT_EQ(Sky_FindForConfig(skies(), first, "mysky"), nullptr);
    // The last reference gone, the entry leaves the table and its face images are freed.
    Sky_ReleaseForConfig(skies(), second);
    EXPECT_TRUE(skies()->entries.isEmpty());
    EXPECT_FALSE(window.textures.pixels.contains(image)); // the face images went with it
    EXPECT_EQ(Plugin_WhiteImage()->refCount, 1);          // the shared white one stays
}

TEST_F(SkyManagerTest, TheProfilesOwnPluginDecodesFirst) {
    // A second plugin with the same sky format; the configuration's profile is its.
    ASSERT_TRUE(Plugin_Load(&window.plugins, install("kpTestBx64", QStringLiteral("kpTestZx64.so"))));
    // Both plugins register the same ".kps" format, so the profile alone decides which plugin
    // decodes.
    ASSERT_EQ(skies()->formats.size(), 2);
    TestPluginState* second = stateOf(1);
    ASSERT_NE(second, nullptr);
    writeSky(base() + "/env", "mysky");
    GameConfig* config = addConfig("B", base(), QString(), "kpTestB");
    load(config);
    EXPECT_EQ(listed(config), QStringList{"mysky"});
    // All six decodes go to the profile's plugin, and none to the plugin registered first.
    EXPECT_EQ(second->skyLoads, 6);
    EXPECT_EQ(plugin->skyLoads, 0);
}

TEST_F(SkyManagerTest, ProfileChecks) {
    writeSky(base() + "/env", "mysky");
    writeSky(base() + "/sky+box", "special", 0);
    // Suffixes containing parentheses, stored in a folder whose name holds '+', check that both
    // are matched as text.
    const char* special[6] = {"(rt)", "(bk)", "(lf)", "(ft)", "(up)", "(dn)"};
    for (int i = 0; i < 6; ++i)
        write(QStringLiteral("%1/sky+box/star%2.kps").arg(base(), QLatin1String(special[i])), face(i));
    registerProfile("five", "env", "_rt;_bk;_lf;_ft;_up");
    registerProfile("nofolder", "", "_rt;_bk;_lf;_ft;_up;_dn");
    registerProfile("special", "sky+box", "(rt);(bk);(lf);(ft);(up);(dn)");

    // Cleared so that the search below sees only the messages of this load.
    console.clear();
    GameConfig* five = addConfig("Five", base(), QString(), "five");
    load(five);
    // A suffix list with five entries lists nothing and reports the profile by name.
    EXPECT_TRUE(listed(five).isEmpty());
    EXPECT_TRUE(
        plainLines().contains("Error: invalid sky suffix list \"_rt;_bk;_lf;_ft;_up\" in profile \"five\"!"))
        << plainLines().join('\n').toStdString();

    GameConfig* none = addConfig("None", base(), QString(), "nofolder");
    // "absent" was never registered; loading it lists nothing rather than failing.
    GameConfig* missing = addConfig("Missing", base(), QString(), "absent");
    load(none);
    load(missing);
    EXPECT_TRUE(listed(none).isEmpty());
    EXPECT_TRUE(listed(missing).isEmpty());

    // Folder and suffix are matched as text, not as patterns.
    GameConfig* config = addConfig("Special", base(), QString(), "special");
    load(config);
    // Only star, from the "sky+box" folder with the parenthesised suffixes; mysky in "env" is
    // outside this profile's folder.
    EXPECT_EQ(listed(config), QStringList{"star"});
}

TEST_F(SkyManagerTest, AssignmentKeepsEveryConfigurationsSkies) {
    writeSky(base() + "/env", "mysky");
    const QString other = game.filePath("other");
    writeSky(other + "/env", "dusk");
    GameConfig* first = addConfig("First", base());
    GameConfig* second = addConfig("Second", other);
    GameCfg_Precache(configs(), first); // precaching lists the skies
    GameCfg_Precache(configs(), second);
    // The global lookup is reset before assigning, so the checks that follow work without it.
    Sys_FileLookup() = FileLookupConfig();
    ASSERT_EQ(listed(first), QStringList{"mysky"});
    {
        // The preferences dialog edits a copy and assigns it back.
        GameConfigManager edited(*configs());
        GameCfg_Assign(configs(), edited, false);
    }
    ASSERT_EQ(configs()->configs.size(), 2);
    const GameConfig* newFirst = GameCfg_FindConfig(configs(), "First");
    const GameConfig* newSecond = GameCfg_FindConfig(configs(), "Second");
    // The assignment replaced the configuration objects, yet each new one lists its own game's
    // skies.
    EXPECT_NE(newFirst, first);
    EXPECT_EQ(listed(newFirst), QStringList{"mysky"});
    EXPECT_EQ(listed(newSecond), QStringList{"dusk"});
    // Only the two new configurations have lists; the freed ones were removed.
    EXPECT_EQ(skies()->lists.size(), 2); // nothing left listed for freed configurations
    // The reference moved to the new configuration instead of being added, so the count stays 1.
    EXPECT_EQ(Sky_FindForConfig(skies(), newFirst, "mysky")->refCount, 1);
    // 12 = six each for mysky and dusk, all decoded during precaching.
    EXPECT_EQ(plugin->skyLoads, 12); // nothing decoded again
}

TEST_F(SkyManagerTest, WorldSkyKeyFindsTheSkyOfTheCurrentConfiguration) {
    writeSky(base() + "/env", "mysky");
    writeSky(base() + "/env", "dusk");
    registerProfile("named", "env", "_rt;_bk;_lf;_ft;_up;_dn", MAP_PROFILE_SKY_NAME | MAP_PROFILE_SKY_AXIS);
    GameConfig* config = addConfig("Game", base(), QString(), "named");
    load(config);
    // Selecting the configuration makes it the current one that the new document binds to.
    GameCfg_Select(configs(), config);
    MapDocument doc;
    // Paired with Project_Destroy at the end of the test.
    Project_Construct(&doc);
    const float origin[3] = {0, 0, 0};
    EntityRecord* world = Entity_Create(Map_Handle(doc.world), "worldspawn", origin, EntityFlag::World);
    auto* entity = static_cast<cMapEntity*>(world->handle);
    entity->appendKeyValue("skyaxis", "0 0 1");
    // Set once and checked in every case, so changing skyname must leave the rotation at 15.
    entity->appendKeyValue("skyrotate", "15");

    struct Case {
        const char* skyname; // null: no key
        const char* shown;   // null: no sky
    };
    // "DUSK" finds dusk regardless of case; an unknown name shows no sky at all, not the default;
    // an empty or missing key shows the profile's default, mysky.
    const Case cases[] = {{"DUSK", "dusk"}, {"nothing", nullptr}, {"", "mysky"}, {nullptr, "mysky"}};
    for (const Case& c : cases) {
        // Each case starts without skyname, so the value from the previous case never carries
        // over.
        entity->removeKey("skyname");
        if (c.skyname) entity->appendKeyValue("skyname", c.skyname);
        // Recomputes the world's sky from its keys; the expected value is the shader of the entry
        // the current configuration lists.
        Entity_Update(world, EntityUpdate::SkyKeys);
        const SkyEntry* expected = c.shown ? Sky_FindForConfig(skies(), config, c.shown) : nullptr;
        EXPECT_EQ(doc.world->sky, expected ? expected->shader : nullptr)
            << (c.skyname ? c.skyname : "(none)");
        EXPECT_FLOAT_EQ(doc.world->skyRotation, 15.0f);
    }
    Project_Destroy(&doc);
}

// Two maps of two games, each game's default sky in its own game folder under the same name: once
// the options hand their edited copy of the games back (Options -> OK) with the second game chosen,
// every map is bound again and shows its own game's sky.
TEST_F(SkyManagerTest, EachMapKeepsItsOwnGamesSkyThroughOptionsOk) {
    // Only the sky name flag here; rotation is not checked in this test.
    registerProfile("named", "env", "_rt;_bk;_lf;_ft;_up;_dn", MAP_PROFILE_SKY_NAME);
    const struct {
        const char* title;
        QString folder;
        // 40 for First and 80 for Second; the first pixel byte tells which game's file a sky came
        // from.
        int shade; // the first byte of each face's pixels
    } games[] = {{"First", game.filePath("first"), 40}, {"Second", game.filePath("second"), 80}};
    // Each document is destroyed when the test body ends, even after a failed ASSERT, and before
    // TearDown destroys the configurations.
    struct Map {
        MapDocument document;
        Map() { Project_Construct(&document); }
        ~Map() { Project_Destroy(&document); }
    } maps[2];
    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 6; ++i)
            write(QStringLiteral("%1/env/mysky%2.kps").arg(games[g].folder, QLatin1String(kSuffixes[i])),
                  "kps " + QByteArray::number(games[g].shade) + " 0 0");
        GameCfg_Precache(configs(), addConfig(games[g].title, games[g].folder, QString(), "named"));
        const float origin[3] = {0, 0, 0};
        Entity_Create(Map_Handle(maps[g].document.world), "worldspawn", origin, EntityFlag::World);
        // The document names its game by title, and rebinding looks the configuration up by that
        // title.
        maps[g].document.gameConfigName = QString::fromLatin1(games[g].title);
        Project_RebindGameConfig(&maps[g].document);
    }
    // The assignment with true calls this callback so that each map binds again to the
    // configuration replacing its old one.
    configs()->rebindConfigUsers = [&maps] {
        for (Map& map : maps)
            Project_RebindGameConfig(&map.document);
    };
    {
        GameConfigManager edited(*configs());
        // With Second made current in the copy, the test checks that First's map still shows
        // First's sky and not the current game's.
        GameCfg_SelectByTitle(&edited, "Second");
        GameCfg_Assign(configs(), edited, true);
    }
    // Cleared before maps is destroyed, so nothing can later call into documents that no longer
    // exist.
    configs()->rebindConfigUsers = nullptr;
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(games[g].title);
        const GameConfig* config = maps[g].document.gameConfig;
        // The document now points at the new configuration, found by its title.
        ASSERT_EQ(config, GameCfg_FindConfig(configs(), games[g].title));
        const SkyEntry* own = Sky_FindForConfig(skies(), config, "mysky");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(maps[g].document.world->sky, own->shader);
        const QByteArray pixels = window.textures.pixels.value(own->shader->box[0]);
        ASSERT_FALSE(pixels.isEmpty());
        // The shade shows which folder the sky came from: 40 for First, 80 for Second.
        EXPECT_EQ(uint8_t(pixels[0]), games[g].shade);
    }
}

TEST_F(SkyManagerTest, ComboBoxInAWidgetTree) {
    // "Alpha" starts upper case and "city_" ends in an underscore, so the display forms differ
    // from the names.
    for (const char* name : {"zeta", "city_", "Alpha", "mysky"})
        writeSky(base() + "/env", name);
    GameConfig* config = addConfig("Game", base());
    load(config);
    // One sky has an editor image with an icon.
    SkyEntry* city = Sky_FindForConfig(skies(), config, "city_");
    const uint8_t red[4] = {255, 0, 0, 255};
    // A 1x1 red image uploaded with no effect and no name; city_'s shader takes it as its editor
    // image, which carries an icon.
    city->shader->image = Plugin_UploadImage(nullptr, nullptr, 0x1908, 0x1908, 4, 1, 1, false, red);
    ASSERT_NE(city->shader->image->icon, nullptr);

    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* combo = new QComboBox(&parent);
    combo->setEditable(true);
    layout->addWidget(combo);
    parent.show();

    // The current name "CITY_" is matched ignoring case, which selects City.
    Sky_FillComboBox(skies(), config, combo, "CITY_");
    QStringList texts, data;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        data << combo->itemData(i).toString();
    }
    // Items are in display-name order; the item data keeps the names, with "Alpha" unchanged and
    // "city_" keeping its underscore.
    EXPECT_EQ(texts, (QStringList{"Alpha", "City", "Mysky", "Zeta"}));
    EXPECT_EQ(data, (QStringList{"Alpha", "city_", "mysky", "zeta"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    // Only city_ has an editor image, so only its item has an icon.
    EXPECT_FALSE(combo->itemIcon(1).isNull());
    EXPECT_TRUE(combo->itemIcon(0).isNull());

    combo->clear();
    Sky_FillComboBox(skies(), config, combo, "unknown_sky");
    EXPECT_EQ(combo->currentIndex(), -1);
    // An unknown name selects no item, but the editable field still shows the text.
    EXPECT_EQ(combo->currentText(), "unknown_sky");
}

} // namespace
