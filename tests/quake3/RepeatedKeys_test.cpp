// Which value of a key given twice the Quake III profile says the game acts on, asked as the editor
// asks it: by the entity read from a map, its class and its pairs, through the profile the plugin
// registered. A profile whose function table ends before the call by entity is asked by class.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

#include "Quake3Fixture.h"
#include "RepeatedKeyFindings.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"

namespace {

int32_t expectedAnswer(ActedOn acted) {
    switch (acted) {
    case ActedOn::First:
        return KP_KEY_VALUE_FIRST;
    case ActedOn::Last:
        return KP_KEY_VALUE_LAST;
    case ActedOn::RefusedMap:
        return KP_KEY_VALUE_LAST_NAMES_CLASS;
    case ActedOn::Neither:
        return KP_KEY_VALUE_UNKNOWN;
    }
    return -1;
}

// The entity of each row in the map RepeatedKey_WorldPairs and RepeatedKey_Entities make: the
// world's rows in the world, the others one entity each, in order.
std::vector<const EntityRecord*> entitiesOfRows(const MapWorld& world) {
    std::vector<const EntityRecord*> entities, rows;
    for (const EntityRecord* e = world.entities; e; e = e->next)
        entities.push_back(e);
    size_t next = 1;
    for (const RepeatedKeyRow& row : kRepeatedKeyRows)
        rows.push_back(RepeatedKey_IsWorld(row) ? entities.at(0) : entities.at(next++));
    EXPECT_EQ(next, entities.size());
    return rows;
}

TEST(RepeatedKeysProfileTest, EveryMeasuredRowIsAnsweredForTheEntityAsTheEditorAsks) {
    ASSERT_TRUE(Quake3().loaded);
    const MapProfileRecord* profile = GameCfg_FindProfile(GameCfg_Manager(), "kpQuake3");
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->funcs, nullptr);
    cQuake3Files files;
    cImportedWorld imported;
    const QByteArray text =
        "{\n\"classname\" \"worldspawn\"\n" + RepeatedKey_WorldPairs() + "}\n" + RepeatedKey_Entities();
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("rows.map"), text), &imported.world), 1);
    const std::vector<const EntityRecord*> entities = entitiesOfRows(imported.world);
    ASSERT_EQ(entities.size(), std::size(kRepeatedKeyRows));

    // The same table ending before the call by entity, as a plugin built before it gives it, and
    // one whose call by entity is missing: the editor asks by class alone, which cannot tell what
    // another key of the entity decides.
    ProfileFuncs older = *profile->funcs;
    older.size = offsetof(ProfileFuncs, RepeatedEntityKeyValue);
    older.RepeatedEntityKeyValue = [](const char*, const char*, const EPair*) { return KP_KEY_VALUE_FIRST; };
    ProfileFuncs missing = *profile->funcs;
    missing.RepeatedEntityKeyValue = nullptr;
    MapProfileRecord olderProfile = *profile, missingProfile = *profile;
    olderProfile.funcs = &older;
    missingProfile.funcs = &missing;

    for (size_t i = 0; i < std::size(kRepeatedKeyRows); ++i) {
        const RepeatedKeyRow& row = kRepeatedKeyRows[i];
        const EntityRecord* e = entities[i];
        SCOPED_TRACE(std::string(row.classname) + " " + row.key);
        ASSERT_STREQ(e->classname, row.classname);
        const int32_t expected = expectedAnswer(row.acted);
        EXPECT_EQ(Profile_RepeatedKeyValue(profile, e->classname, row.key, e->epairs), expected);
        // By class alone no answer is given where another key of the class decides, given or not.
        const bool decided = std::any_of(
            std::begin(kRepeatedKeyRows), std::end(kRepeatedKeyRows), [&](const RepeatedKeyRow& other) {
                return other.given && std::strcmp(other.classname, row.classname) == 0 &&
                       std::strcmp(other.key, row.key) == 0;
            });
        const int32_t byClass = decided ? KP_KEY_VALUE_UNKNOWN : expected;
        EXPECT_EQ(Profile_RepeatedKeyValue(&olderProfile, e->classname, row.key, e->epairs), byClass);
        EXPECT_EQ(Profile_RepeatedKeyValue(&missingProfile, e->classname, row.key, e->epairs), byClass);
    }
}

} // namespace
