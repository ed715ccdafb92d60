#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "EntityTestWorld.h"
#include "document/EngineTable.h"
#include "document/MapWorldEntities.h"
#include "gamedata/PluginInterface.h"

namespace {

// Every case runs in the "C" locale and again with a comma locale switched on after the
// QApplication exists: key numbers must not follow the process locale.
class EntityKeysTest : public EntityTestWorld, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EntityTestWorld::SetUp();
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        EntityTestWorld::TearDown();
    }
    std::string value(EntityRecord* e, const char* key) {
        const EPair* pair = E(e)->findKey(key);
        return pair && pair->value ? pair->value : "<none>";
    }
    int pairCount(EntityRecord* e) {
        int n = 0;
        for (EPair* p = e->epairs; p; p = p->next)
            ++n;
        return n;
    }
};

TEST_P(EntityKeysTest, SetKeyValueOnlyChangesExistingKeys) {
    EntityRecord* e = create("info_null");
    EXPECT_EQ(E(e)->setKeyValue("missing", "1"), nullptr);
    EXPECT_EQ(e->epairs, nullptr);
    E(e)->appendKeyValue("Light", "300");
    EPair* pair = E(e)->setKeyValue("light", "200");
    ASSERT_NE(pair, nullptr);
    EXPECT_STREQ(pair->value, "200");
    EXPECT_EQ(pairCount(e), 1);
}

TEST_P(EntityKeysTest, ClassChangeDropsPairsEqualToOldDefaults) {
    loadDefinitions("@PointClass = light [ spawnflags(flags) = [ 512 : \"Start off\" : 1 ] ]\n"
                    "@PointClass = lamp []");
    EntityClass* light = pointClass("light");
    EntityClass* lamp = pointClass("lamp");
    // A key given again with another value keeps every pair: the later value is what a look-up by
    // name finds, and dropping the first would hand the field the later one.
    struct Case {
        bool keepDefaults;
        const char* value;
        const char* again;
        int kept;
    } cases[] = {{false, "512", nullptr, 0}, {true, "512", nullptr, 1}, {false, "1", nullptr, 1},
                 {true, "1", nullptr, 1},    {false, "512", "512", 0},  {false, "512", "3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.again ? std::string(" ") + c.again : "") +
                     (c.keepDefaults ? " keep" : " drop"));
        settings().KeepDefaultEpairs = c.keepDefaults;
        EntityRecord* e = create("light");
        ASSERT_EQ(E(e)->entityClass, light);
        E(e)->appendKeyValue("spawnflags", c.value);
        if (c.again) E(e)->appendKeyValue("SpawnFlags", c.again);
        E(e)->setClass(lamp);
        EXPECT_EQ(pairCount(e), c.kept);
        E(e)->setClass(nullptr); // to none: nothing removed
        EXPECT_EQ(pairCount(e), c.kept);
    }
}

TEST_P(EntityKeysTest, ItemAndPathFlagsFollowTheClassname) {
    loadDefinitions("@PointClass flags(path) = follower []");
    struct Case {
        const char* classname;
        uint32_t flags;
    } cases[] = {
        {"weapon_shotgun", EntityFlag::ItemOrWeapon},
        {"weaponbox", 0},
        {"Weapon", EntityFlag::ItemOrWeapon},
        {"item_health", EntityFlag::ItemOrWeapon},
        {"ItemX", EntityFlag::ItemOrWeapon},
        {"item", 0},
        {"path_corner", EntityFlag::PathLike},
        {"func_Path_track", EntityFlag::PathLike},
        {"func_path", 0},
        {"follower", EntityFlag::PathLike},
        {"info_player_start", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classname);
        EntityRecord* e = create(c.classname);
        EXPECT_EQ(e->flags & (EntityFlag::ItemOrWeapon | EntityFlag::PathLike), c.flags);
    }
}

TEST_P(EntityKeysTest, RenderKeysGiveColourAmountAndMode) {
    profile->capabilities = MAP_PROFILE_RENDER_KEYS | MAP_PROFILE_ALPHA_KEY;
    struct Case {
        const char* key;
        const char* value;
        uint8_t r, g, b, amount;
        int32_t mode;
        uint32_t state;
    } cases[] = {
        {"rendercolor", "0.5 0.5 1", 127, 127, 255, 255, 0, EntityBlendState::Opaque},
        {"rendercolor", "0 0 0", 255, 255, 255, 255, 0, EntityBlendState::Opaque},
        {"rendercolor", "255 128 0 7", 255, 128, 0, 255, 0, EntityBlendState::Opaque},
        {"rendercolor", "300 -5 0", 255, 0, 0, 255, 0, EntityBlendState::Opaque},
        {"_light", "1 0.25 0", 255, 63, 0, 255, 0, EntityBlendState::Opaque},
        {"alpha", "0.5", 255, 255, 255, 127, 5, EntityBlendState::Alpha},
        {"alpha", "1", 255, 255, 255, 255, 0, EntityBlendState::Opaque},
        {"alpha", "2", 255, 255, 255, 255, 0, EntityBlendState::Opaque},
        {"renderamt", "300", 255, 255, 255, 255, 0, EntityBlendState::Opaque},
        {"rendermode", "4", 255, 255, 255, 255, 4, EntityBlendState::AlphaTest},
        {"rendermode", "1", 255, 255, 255, 255, 1, EntityBlendState::Additive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        EntityRecord* e = create("info_null");
        E(e)->appendKeyValue(c.key, c.value);
        E(e)->readRenderKeys();
        EXPECT_EQ(e->renderColor[0], c.r);
        EXPECT_EQ(e->renderColor[1], c.g);
        EXPECT_EQ(e->renderColor[2], c.b);
        EXPECT_EQ(e->renderColor[3], c.amount);
        EXPECT_EQ(e->renderMode, c.mode);
        EXPECT_EQ(e->blendState, c.state);
        EXPECT_EQ((e->flags & EntityFlag::Blended) != 0, c.state != EntityBlendState::Opaque);
    }
}

TEST_P(EntityKeysTest, RenderKeysNeedTheProfile) {
    profile->capabilities = 0;
    EntityRecord* e = create("info_null");
    E(e)->appendKeyValue("rendercolor", "0 0 255");
    E(e)->appendKeyValue("alpha", "0.5");
    E(e)->readRenderKeys();
    EXPECT_EQ(e->renderColor[2], 255);
    EXPECT_EQ(e->renderColor[0], 255); // no colour key read: white
    EXPECT_EQ(e->renderColor[3], 255);
    EXPECT_EQ(e->renderMode, 0);
}

TEST_P(EntityKeysTest, SetAnglesRoundsAndNeverWritesMinusZero) {
    EntityRecord* e = create("info_null");
    const float small[3] = {0.0f, -0.2f, 0.0f};
    E(e)->setAngles(small);
    EXPECT_EQ(E(e)->findKey("angles"), nullptr);
    for (float a : e->angles)
        EXPECT_FALSE(std::signbit(a));

    const float turned[3] = {10.4f, -90.6f, 2.5f};
    E(e)->setAngles(turned);
    EXPECT_EQ(value(e, "angles"), "10 -91 3");
    EXPECT_EQ(e->epairs, E(e)->findKey("angles")); // pushed at the head
    E(e)->setAngles(small);
    EXPECT_EQ(value(e, "angles"), "0 0 0");
    EXPECT_EQ(pairCount(e), 1);
}

TEST_P(EntityKeysTest, FlipAnglesMirrorsTheFacing) {
    EntityRecord* e = create("info_null");
    const float yaw90[3] = {0, 90, 0};
    E(e)->setAngles(yaw90);
    E(e)->flipAngles(1);
    EXPECT_EQ(value(e, "angles"), "0 -90 0");
}

// Rotating writes every pair of "angle" and of the angles key so that the game reads the new angles
// from whichever comes first, and the compiler from the last: "angle" holds one number.
TEST_P(EntityKeysTest, SetAnglesWritesEveryAngleKeyAsTheGameReadsIt) {
    loadDefinitions("@PointClass = box []\n"
                    "@PointClass = dest [ angle(angle) : \"Facing\" : \"0\" ]");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* classname;
        Pairs pairs;
        float angles[3];
        Pairs written;
    } const cases[] = {
        {"box",
         {{"angle", "10"}, {"angles", "0 20 0"}, {"ANGLE", "30"}},
         {0, 90, 0},
         {{"angle", "90"}, {"angles", "0 90 0"}, {"ANGLE", "90"}}},
        {"box", {{"angle", "10"}}, {-90, 0, 0}, {{"angle", "-1"}}},
        {"box", {{"angle", "10"}}, {90, 0, 0}, {{"angle", "-2"}}},
        // What one number cannot say: the pair becomes one of the angles key, in its place.
        {"box",
         {{"light", "1"}, {"angle", "10"}, {"Angle", "20"}},
         {30, 45, 0},
         {{"light", "1"}, {"angles", "30 45 0"}, {"angles", "30 45 0"}}},
        {"box", {{"angle", "10"}}, {0, -1, 0}, {{"angles", "0 -1 0"}}}, // -1 would point it up
        {"box", {{"angle", "10"}}, {0, 0, 0}, {{"angle", "0"}}},
        {"box", {}, {0, 90, 0}, {{"angles", "0 90 0"}}},
        {"box", {}, {0, 0, 0}, {}},
        // A class that names "angle" for its angles keeps it for a yaw, and never writes three
        // numbers into it (the game would read the first, the pitch, as the yaw).
        {"dest", {}, {0, 90, 0}, {{"angle", "90"}}},
        {"dest", {{"angle", "0"}}, {0, 90, 0}, {{"angle", "90"}}},
        {"dest", {}, {10, 90, 0}, {{"angles", "10 90 0"}}},
        {"dest",
         {{"angle", "0"}, {"angles", "1 2 3"}},
         {0, -90, 0},
         {{"angle", "-90"}, {"angles", "0 -90 0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + std::to_string(c.pairs.size()) + " pair(s) to " +
                     std::to_string(c.angles[0]) + " " + std::to_string(c.angles[1]));
        EntityRecord* e = create(c.classname);
        E(e)->refreshKeyNames(false); // the class names its angles key
        for (const auto& [key, value] : c.pairs)
            E(e)->appendKeyValue(key.c_str(), value.c_str());
        E(e)->setAngles(c.angles);
        Pairs written;
        for (const EPair* p = e->epairs; p; p = p->next)
            written.emplace_back(p->key, p->value);
        EXPECT_EQ(written, c.written);
        // The keys give back the record's angles.
        float fromKeys[3] = {0, 0, 0};
        E(e)->keyAngles(fromKeys);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(e->angles[i], c.angles[i]);
            EXPECT_FLOAT_EQ(fromKeys[i], c.angles[i]);
        }
    }
}

// A moved point entity writes its place into every origin pair it holds, in the shortest text
// that reads back to the same numbers; an entity without one stays without, and a brush entity's
// origin key is its own.
TEST_P(EntityKeysTest, OriginKeysFollowTheRecordAndTheRecordFollowsTheKeys) {
    loadDefinitions("@PointClass size(-8 -8 -8, 8 8 8) = box []");
    EntityRecord* e = create("box", 16, 0, -96);
    E(e)->appendKeyValue("origin", "0x10 0 -96");
    E(e)->appendKeyValue("light", "1");
    E(e)->appendKeyValue("ORIGIN", "64 0 0");
    e->origin[0] = 0.1f;
    e->origin[1] = -0.0f;
    e->origin[2] = 1e-3f;
    E(e)->writeOriginKeys();
    EXPECT_STREQ(e->epairs->value, "0.1 0 0.001");
    EXPECT_STREQ(e->epairs->next->next->value, "0.1 0 0.001");
    EXPECT_EQ(value(e, "light"), "1");

    EntityRecord* bare = create("box", 8, 8, 8);
    E(bare)->writeOriginKeys();
    EXPECT_EQ(bare->epairs, nullptr);

    // The key editor's way round: the first pair, as the editor takes it, places the entity.
    EntityRecord* f = create("box", 0, 0, 0);
    E(f)->appendKeyValue("Origin", "64 0 -96");
    E(f)->appendKeyValue("origin", "1 1 1");
    ASSERT_TRUE(E(f)->moveToOriginKey());
    EXPECT_FLOAT_EQ(f->origin[0], 64);
    EXPECT_FLOAT_EQ(f->origin[2], -96);
    EXPECT_FLOAT_EQ(f->mins[0], 56);
    EXPECT_FLOAT_EQ(f->maxs[2], -88);
    E(f)->setKeyValue("origin", "nan 0 0");
    EXPECT_FALSE(E(f)->moveToOriginKey());
    EXPECT_FLOAT_EQ(f->origin[0], 64);
}

// A class change moves the first pair of each class key to the head; the later pairs of that key
// keep their own values (the compiler reads the last), and the defaults rule drops every pair of a
// key, never only the first.
TEST_P(EntityKeysTest, ClassKeysTreatEveryPairOfARepeatedKeyAlike) {
    loadDefinitions(R"(@PointClass = light [
        spawnflags(flags) = [ 512 : "Start off" : 1 ]
        light(integer) : "Brightness" : 300
    ]
    @PointClass = lamp [])");
    EntityRecord* e = create("light");
    E(e)->appendKeyValue("spawnflags", "1");
    E(e)->appendKeyValue("_color", "1 0 0");
    E(e)->appendKeyValue("SPAWNFLAGS", "4");
    E(e)->applyClassKeys(true);
    std::vector<std::string> flags;
    for (const EPair* p = e->epairs; p; p = p->next)
        if (strcasecmp(p->key, "spawnflags") == 0) flags.push_back(p->value);
    EXPECT_EQ(flags, (std::vector<std::string>{"513", "4"}));

    settings().KeepDefaultEpairs = false;
    EntityRecord* g = create("light");
    E(g)->appendKeyValue("light", "300");
    E(g)->appendKeyValue("Light", "150");
    E(g)->setClass(pointClass("lamp"));
    // Only the first holds the old default: the later value, the one the compiler reads, stays.
    EXPECT_EQ(pairCount(g), 2);
}

TEST_P(EntityKeysTest, ApplyClassKeysWithResetMergesFlagsAndOrdersPairs) {
    loadDefinitions(R"(@PointClass = light [
        spawnflags(flags) = [ 512 : "Start off" : 1 ]
        light(integer) : "Brightness" : 300
        model(studio)
    ])");
    EntityRecord* e = create("light");
    E(e)->appendKeyValue("spawnflags", "1");
    E(e)->appendKeyValue("_color", "1 0 0");
    E(e)->appendKeyValue("empty", "");
    E(e)->appendKeyValue("model", "lamp.mdl");
    E(e)->applyClassKeys(true);

    const char* order[][2] = {
        {"model", "lamp.mdl"}, {"light", "300"}, {"spawnflags", "513"}, {"_color", "1 0 0"}};
    EPair* pair = e->epairs;
    for (auto& expected : order) {
        ASSERT_NE(pair, nullptr);
        EXPECT_STREQ(pair->key, expected[0]);
        EXPECT_STREQ(pair->value, expected[1]);
        pair = pair->next;
    }
    EXPECT_EQ(pair, nullptr); // the empty pair is gone
    EXPECT_EQ(e->spawnflags, 513);
    EXPECT_EQ(e->renderColor[0], 255);
    EXPECT_EQ(e->renderColor[1], 0);
}

// What an undo asks after it put the pairs of a level back (the class's keys read again, no reset)
// keeps them exactly: the model key stays where it is, empty pairs and later pairs of a key in
// another case keep their values. The fields the pairs give are read.
TEST_P(EntityKeysTest, ClassKeysWithoutResetKeepEveryPair) {
    loadDefinitions(R"(@PointClass = light [
        light(integer) : "Brightness" : 300
        target(target_destination) : "Target"
        model(studio)
    ])");
    const char* const pairs[][2] = {
        {"origin", "0 0 64"},      {"light", "200"},          {"target", ""},
        {"model", "models/a.md3"}, {"MODEL", "models/b.md3"}, {"_color", "1 0 0"}};
    EntityRecord* e = create("light");
    for (const auto& pair : pairs)
        E(e)->appendKeyValue(pair[0], pair[1]);
    E(e)->update(EntityUpdate::RenderKeys | EntityUpdate::ModelKeys | EntityUpdate::SkyKeys |
                 EntityUpdate::ClassKeys);
    const EPair* p = e->epairs;
    for (const auto& pair : pairs) {
        ASSERT_NE(p, nullptr) << pair[0];
        EXPECT_STREQ(p->key, pair[0]);
        EXPECT_STREQ(p->value, pair[1]);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_STREQ(e->keyNames[KEY_STUDIO_MODEL], "model");
    EXPECT_EQ(e->renderColor[0], 255);
    EXPECT_EQ(e->renderColor[1], 0);
}

// After an edit the fields are what the first pairs give, by the rule of the class's name: a
// compiler model takes its angles as the compiler does, every other entity as the game does; the
// flags of the first flags pair, 0 without one, with a class or without.
TEST_P(EntityKeysTest, ReadKeyFieldsFollowsTheFirstPairsByTheClassRule) {
    loadDefinitions("@PointClass = info_notnull []");
    struct Case {
        const char* classname;
        const char* angle;
        const char* angles;
        float yaw, pitch;
    } cases[] = {{"info_notnull", "45", "10 0 0", 45, 0},
                 {"misc_model", "45", "10 0 0", 0, 10},
                 {"not_in_the_game_data", "45", "10 0 0", 45, 0},
                 {"misc_model", "45", "10 20", 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + c.angles);
        EntityRecord* e = create(c.classname, 0, 0, 0);
        E(e)->appendKeyValue("origin", "8 16 32");
        E(e)->appendKeyValue("angle", c.angle);
        E(e)->appendKeyValue("angles", c.angles);
        E(e)->appendKeyValue("spawnflags", "5");
        E(e)->appendKeyValue("SpawnFlags", "1");
        EXPECT_TRUE(E(e)->readKeyFields(cMapEntity::MissingKey::ResetsField));
        EXPECT_FLOAT_EQ(e->origin[2], 32.0f);
        EXPECT_FLOAT_EQ(e->maxs[2] - e->mins[2], 16.0f);
        EXPECT_FLOAT_EQ(e->angles[0], c.pitch);
        EXPECT_FLOAT_EQ(e->angles[1], c.yaw);
        EXPECT_EQ(e->spawnflags, 5);
        E(e)->removeKey("spawnflags");
        E(e)->removeKey("angle");
        E(e)->removeKey("angles");
        E(e)->readKeyFields(cMapEntity::MissingKey::ResetsField);
        EXPECT_EQ(e->spawnflags, 0);
        EXPECT_FLOAT_EQ(e->angles[0], 0.0f);
        EXPECT_FLOAT_EQ(e->angles[1], 0.0f);
    }
}

// A class's default is no pair of a key whose field a held pair of another key gives: the compiler
// reads "angles" over "angle" and "modelscale_vec" over "modelscale".
TEST_P(EntityKeysTest, ClassDefaultsLeaveAFieldAHeldKeyGives) {
    loadDefinitions(R"(@PointClass = misc_model [
        model(studio)
        angle(angle) : "Yaw"
        angles(angle) : "Angles" : "0 0 0"
        modelscale(float) : "Scale" : "1"
        modelscale_vec(vector) : "Scale per axis" : "1 1 1"
    ])");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Pairs held, after;
    } const cases[] = {
        {{{"angle", "90"}}, {{"modelscale_vec", "1 1 1"}, {"modelscale", "1"}, {"angle", "90"}}},
        {{{"ANGLES", "0 45 0"}}, {{"modelscale_vec", "1 1 1"}, {"modelscale", "1"}, {"angles", "0 45 0"}}},
        {{{"modelscale", "2"}}, {{"modelscale", "2"}, {"angles", "0 0 0"}}},
        {{{"modelscale_vec", "1 2 1"}, {"angle", "30"}}, {{"modelscale_vec", "1 2 1"}, {"angle", "30"}}},
        // An empty pair gives nothing: the other key's default is added beside it.
        {{{"modelscale", ""}}, {{"modelscale_vec", "1 1 1"}, {"modelscale", ""}, {"angles", "0 0 0"}}},
        // A later pair with a value gives the field all the same: the compiler takes the last.
        {{{"modelscale", ""}, {"modelscale", "0.5"}},
         {{"modelscale", ""}, {"angles", "0 0 0"}, {"modelscale", "0.5"}}},
        {{{"angle", ""}, {"angle", "90"}},
         {{"modelscale_vec", "1 1 1"}, {"modelscale", "1"}, {"angle", "90"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.front().first + " " + c.held.front().second);
        EntityRecord* e = create("misc_model");
        for (const auto& [key, value] : c.held)
            E(e)->appendKeyValue(key.c_str(), value.c_str());
        E(e)->applyClassKeys(true);
        Pairs pairs;
        for (const EPair* p = e->epairs; p; p = p->next)
            pairs.emplace_back(strcasecmp(p->key, "angles") == 0 ? "angles" : p->key, p->value);
        EXPECT_EQ(pairs, c.after);
    }
}

// The reader's update and the editor's reading after an edit are one reading: the same pairs give
// the same fields. A key taken away is where they part: after the editor's edit its field is 0,
// the update leaves what the field held.
TEST_P(EntityKeysTest, KeysChangedReadsTheFieldsAsAnEditDoes) {
    loadDefinitions("@PointClass = box [ spawnflags(flags) = [ 1 : \"One\" : 0 ] ]");
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    const Pairs cases[] = {
        {{"origin", "8 16 32"}, {"angle", "45"}, {"spawnflags", "5"}, {"targetname", "t"}},
        {{"angles", "10 20 30"}, {"SPAWNFLAGS", "2"}, {"spawnflags", "1"}},
        {{"angle", "-1"}},
        {},
    };
    for (const Pairs& pairs : cases) {
        SCOPED_TRACE(pairs.empty() ? "none" : std::string(pairs.front().first) + " " + pairs.front().second);
        auto holds = [&pairs](const char* key) {
            return std::any_of(pairs.begin(), pairs.end(), [key](const auto& p) {
                return strncasecmp(p.first, key, std::strlen(key)) == 0;
            });
        };
        // Both entities held other pairs first, read in: the fields are then what those gave.
        EntityRecord* read = create("box");
        EntityRecord* edited = create("box");
        for (EntityRecord* e : {read, edited}) {
            E(e)->appendKeyValue("angles", "1 2 3");
            E(e)->appendKeyValue("spawnflags", "7");
            E(e)->appendKeyValue("targetname", "old");
            E(e)->readKeyFields(cMapEntity::MissingKey::ResetsField);
            E(e)->removeKey("angles");
            E(e)->removeKey("spawnflags");
            E(e)->removeKey("targetname");
            for (const auto& [key, value] : pairs)
                E(e)->appendKeyValue(key, value);
        }
        E(read)->update(EntityUpdate::KeysChanged);
        E(edited)->readKeyFields(cMapEntity::MissingKey::ResetsField);
        EXPECT_EQ(std::vector<float>(read->origin, read->origin + 3),
                  std::vector<float>(edited->origin, edited->origin + 3));
        if (holds("angle")) {
            EXPECT_EQ(std::vector<float>(read->angles, read->angles + 3),
                      std::vector<float>(edited->angles, edited->angles + 3));
        } else {
            EXPECT_EQ(std::vector<float>(read->angles, read->angles + 3), std::vector<float>({1, 2, 3}));
            EXPECT_EQ(std::vector<float>(edited->angles, edited->angles + 3), std::vector<float>({0, 0, 0}));
        }
        EXPECT_EQ(read->spawnflags, holds("spawnflags") ? edited->spawnflags : 7);
        EXPECT_EQ(edited->spawnflags, holds("spawnflags") ? read->spawnflags : 0);
        EXPECT_STREQ(read->targetname, edited->targetname);
    }
}

// Plugins write an entity's fields into its record and ask the engine table's Entity_Update to read
// the keys (bit 1): a key the entity lacks leaves its field as the plugin wrote it, one it holds
// gives the field, by the same reading as the editor's.
TEST_P(EntityKeysTest, APluginsUpdateLeavesTheFieldsOfMissingKeys) {
    loadDefinitions("@PointClass = box [ spawnflags(flags) = [ 1 : \"One\" : 0 ] ]");
    EngineFuncs engine{};
    Plugin_FillEngineFuncs(&engine);
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* classname;
        Pairs pairs;
        std::vector<float> origin, angles;
        int32_t spawnflags;
    } const cases[] = {
        {"box", {}, {8, 16, 32}, {10, 20, 30}, 6},
        {"box", {{"targetname", "t"}, {"light", "300"}}, {8, 16, 32}, {10, 20, 30}, 6},
        {"not_in_the_game_data", {}, {8, 16, 32}, {10, 20, 30}, 6},
        {"box", {{"ORIGIN", "1 2 3"}}, {1, 2, 3}, {10, 20, 30}, 6},
        {"box", {{"angle", "45"}}, {8, 16, 32}, {0, 45, 0}, 6},
        {"box", {{"Angles", "5 6 7"}}, {8, 16, 32}, {5, 6, 7}, 6},
        {"box", {{"angles", "0 inf 0"}}, {8, 16, 32}, {10, 20, 30}, 6}, // a value that turns nothing
        {"box", {{"SpawnFlags", "1"}}, {8, 16, 32}, {10, 20, 30}, 1},
        {"not_in_the_game_data", {{"spawnflags", "0"}, {"angles", "0 0 0"}}, {8, 16, 32}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) +
                     (c.pairs.empty() ? " none" : std::string(" ") + c.pairs.front().first));
        EntityRecord* e = create(c.classname);
        for (const auto& [key, value] : c.pairs)
            E(e)->appendKeyValue(key, value);
        // As a plugin writes them, straight into the record.
        const float origin[3] = {8, 16, 32}, angles[3] = {10, 20, 30};
        std::memcpy(e->origin, origin, sizeof origin);
        std::memcpy(e->angles, angles, sizeof angles);
        e->spawnflags = 6;
        engine.Entity_Update(e, EntityUpdate::KeysChanged);
        EXPECT_EQ(std::vector<float>(e->origin, e->origin + 3), c.origin);
        EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3), c.angles);
        EXPECT_EQ(e->spawnflags, c.spawnflags);
    }
}

TEST_P(EntityKeysTest, KeysChangedDefersTheRebuildUntilTheLoadIsDone) {
    loadDefinitions("@PointClass size(8 8 8) = box []");
    EntityRecord* e = create("box");
    E(e)->update(EntityUpdate::RebuildModel);
    E(e)->appendKeyValue("origin", "1.5 -2 100");
    E(e)->appendKeyValue("angles", "0 45.5 0");
    E(e)->appendKeyValue("spawnflags", "3");
    e->flags |= EntityFlag::NeedsUpdate;
    E(e)->update(EntityUpdate::KeysChanged);

    EXPECT_FLOAT_EQ(e->origin[0], 1.5f);
    EXPECT_FLOAT_EQ(e->origin[2], 100.0f);
    EXPECT_FLOAT_EQ(e->angles[1], 45.5f);
    EXPECT_EQ(e->spawnflags, 3);
    EXPECT_TRUE(e->flags & EntityFlag::RefreshAfterLoad);
    EXPECT_FALSE(e->flags & EntityFlag::NeedsUpdate);
    EXPECT_FLOAT_EQ(e->mins[2], -4.0f); // drawable and bounds wait for the load to finish

    Map_RefreshAfterLoad(&world);
    EXPECT_FALSE(e->flags & EntityFlag::RefreshAfterLoad);
    EXPECT_FLOAT_EQ(e->mins[0], -2.5f);
    EXPECT_FLOAT_EQ(e->maxs[2], 104.0f);
}

// A file may give "angle" and "angles" together, or one of them twice: the game spawns the entity
// with the first of them, which gives all three angles; the compiler, which merges a misc_model
// into the map, lays the numbers of the last "angles" over what the last "angle" gives.
TEST_P(EntityKeysTest, TheFirstAngleKeyTurnsTheEntityAsTheGameSpawnsIt) {
    loadDefinitions("@PointClass = box []\n"
                    "@PointClass = dest [ angle(angle) : \"Facing\" : \"0\" ]\n"
                    "@PointClass = misc_model [ angle(angle) : \"Yaw\" angles(angle) : \"Angles\" ]");
    struct Case {
        const char* classname;
        std::vector<std::pair<const char*, const char*>> pairs;
        float angles[3];
    } const cases[] = {
        {"box", {{"angle", "10"}, {"angles", "0 20 0"}, {"angle", "30"}}, {0, 10, 0}},
        {"box", {{"angles", "5 20 0"}, {"angle", "30"}}, {5, 20, 0}},
        {"box", {{"ANGLE", "45"}, {"angle", "90"}}, {0, 45, 0}},
        {"box", {{"angle", "-1"}}, {-90, 0, 0}},
        {"box", {{"angle", "-2"}}, {90, 0, 0}},
        {"box", {{"angles", "0x10 1e 2"}}, {16, 1, 2}}, // numbers as sscanf reads them
        {"box", {{"angles", "1 2"}}, {1, 2, 0}},
        // A class that names "angle" for its angles: one number is the yaw, not the pitch.
        {"dest", {{"angle", "90"}}, {0, 90, 0}},
        {"misc_model", {{"angle", "10"}, {"angles", "0 20 0"}, {"angle", "30"}}, {0, 20, 0}},
        {"misc_model", {{"angle", "10"}, {"angles", "5"}, {"angle", "30"}}, {5, 30, 0}},
        {"MISC_MODEL", {{"angles", "1 2 3"}, {"angle", "30"}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + c.pairs.front().first + " " + c.pairs.front().second);
        EntityRecord* e = create(c.classname);
        for (const auto& [key, value] : c.pairs)
            E(e)->appendKeyValue(key, value);
        E(e)->update(EntityUpdate::KeysChanged);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(e->angles[i], c.angles[i]) << "angle " << i;
    }
}

// A value with a number that is not finite places and turns nothing: the entity keeps its place.
TEST_P(EntityKeysTest, KeysThatCannotPlaceTheEntityLeaveItWhereItWas) {
    loadDefinitions("@PointClass = box []");
    EntityRecord* e = create("box", 1, 2, 3);
    e->angles[1] = 45;
    E(e)->appendKeyValue("origin", "nan 0 0");
    E(e)->appendKeyValue("angles", "0 inf 0");
    E(e)->update(EntityUpdate::KeysChanged);
    EXPECT_FLOAT_EQ(e->origin[0], 1.0f);
    EXPECT_FLOAT_EQ(e->origin[2], 3.0f);
    EXPECT_FLOAT_EQ(e->angles[1], 45.0f);
    // The first of a repeated origin places it, read as the game reads it.
    E(e)->removeKey("origin");
    E(e)->appendKeyValue("ORIGIN", "0x10 0 -96");
    E(e)->appendKeyValue("origin", "64 0 0");
    E(e)->update(EntityUpdate::KeysChanged);
    EXPECT_FLOAT_EQ(e->origin[0], 16.0f);
    EXPECT_FLOAT_EQ(e->origin[2], -96.0f);
}

TEST_P(EntityKeysTest, SettingARepeatedKeySetsEveryPairOfIt) {
    EntityRecord* e = create("info_null");
    E(e)->appendKeyValue("target", "a");
    E(e)->appendKeyValue("light", "300");
    E(e)->appendKeyValue("TARGET", "b");
    EPair* first = E(e)->setKeyValue("Target", "c");
    ASSERT_EQ(first, e->epairs);
    int targets = 0;
    for (const EPair* p = e->epairs; p; p = p->next)
        if (strcasecmp(p->key, "target") == 0) {
            EXPECT_STREQ(p->value, "c");
            ++targets;
        }
    EXPECT_EQ(targets, 2);
    EXPECT_EQ(value(e, "light"), "300");
    EXPECT_EQ(pairCount(e), 3);
}

TEST_P(EntityKeysTest, TargetsSkipTheProfilePrefixAndEmptyValues) {
    std::strcpy(profile->targetPrefixes, "@");
    loadDefinitions("@PointClass = relay [ targetname(target_source) killtarget(target_destination)\n"
                    "target(target_destination) ]");
    EntityRecord* e = create("relay");
    E(e)->appendKeyValue("targetname", "me");
    E(e)->appendKeyValue("target", "@door");
    E(e)->appendKeyValue("killtarget", "");
    E(e)->updateTargets();
    EXPECT_STREQ(e->targetname, "me");
    ASSERT_EQ(E(e)->targets.size(), 1u);
    EXPECT_STREQ(E(e)->targets[0].name, "door");
    E(e)->setKeyValue("killtarget", "lamp");
    E(e)->setKeyValue("targetname", "");
    E(e)->updateTargets();
    EXPECT_EQ(e->targetname, nullptr);
    ASSERT_EQ(E(e)->targets.size(), 2u);
    EXPECT_STREQ(E(e)->targets[0].name, "lamp");
}

TEST_P(EntityKeysTest, KeyNumbersIgnoreTheProcessLocale) {
    float v[3] = {9, 9, 9};
    EXPECT_EQ(Key_ParseFloats(" 1.25 -2e1 +.5 x", v, 3), 3);
    EXPECT_FLOAT_EQ(v[0], 1.25f);
    EXPECT_FLOAT_EQ(v[1], -20.0f);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    EXPECT_EQ(Key_ParseFloats("1,5", v, 3), 1);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_EQ(Key_ParseFloats("0x10 1e 2", v, 3), 3); // hexadecimal, an exponent without digits
    EXPECT_FLOAT_EQ(v[0], 16.0f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    EXPECT_EQ(Key_ParseFloats("--1 2", v, 3), 0);
    EXPECT_EQ(Key_ParseFloats("-+1", v, 3), 0);
    EXPECT_FLOAT_EQ(v[0], 16.0f);
    EXPECT_EQ(Key_ToInt("99999999999"), INT32_MAX);
    EXPECT_EQ(Key_ToInt(" -12abc"), -12);
    char buf[32];
    EXPECT_STREQ(Key_FormatFloat(buf, sizeof buf, 1.23456f, 3), "1.23");
    EXPECT_STREQ(Key_FormatFloat(buf, sizeof buf, 0.5f), "0.5");
}

INSTANTIATE_TEST_SUITE_P(Locales, EntityKeysTest, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto& info) { return std::string(info.param[0] == 'C' ? "C" : "German"); });

} // namespace
