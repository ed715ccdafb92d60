/*
 * Exercises the visgroup code of the map world: how ids are handed out, how the counter wraps or
 * is raised, purging and renumbering, toggling visibility (a set's flag follows whether any member
 * is still shown), deleting, merging, assigning, selecting, and the handle-based plain API. Each
 * test builds its own world through the fixture, which creates entities and brushes and joins them
 * to sets through their handles' visGroups lists. The state the tests share is the world's
 * visGroups map, which is iterated in id order, and visGroupIdCounter; many tests check both after
 * each call.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "document/MapWorld.h"
#include "document/VisGroup.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/VisGroupList.h"
#include "render/ColorScheme.h"

namespace {

// A world whose worldspawn, entities and brushes all have handles, so every one of them can hold
// visgroups. The world frees them all.
class VisGroupTest : public ::testing::Test {
protected:
    VisGroupTest() {
        Map_InitWorld(&world, nullptr);
        // Worldspawn is made through addEntity so it too has a handle and can join sets; tests use
        // it to show that the world entity's own memberships never hide anything and never count.
        worldspawn = addEntity(EntityFlag::World);
    }
    ~VisGroupTest() override { Map_DestroyWorld(&world); }

    MapHandle map() { return Map_Handle(&world); }
    // Flags, owner and a fresh id are set by hand, and the record is appended at the tail, so list
    // order is creation order.
    EntityRecord* addEntity(uint32_t flags = 0) {
        auto* entity = new cMapEntity;
        entity->record->flags = flags;
        entity->record->owner = map();
        entity->id = Map_AllocId(&world);
        List_Append(world.entities, world.entitiesTail, entity->record);
        return entity->record;
    }
    BrushRecord* addBrush(EntityRecord* entity) {
        auto* brush = new cMapBrush;
        Map_LinkBrush(&world, brush->record, entity);
        return brush->record;
    }
    // join and member act on the object's handle, not its record; the sets' memberCount is what
    // the tests read back.
    static void join(EntityRecord* e, VisGroup* set) { e->handle->visGroups.add(set); }
    static void join(BrushRecord* b, VisGroup* set) { b->handle->visGroups.add(set); }
    static bool member(EntityRecord* e, VisGroup* set) { return e->handle->visGroups.contains(set); }
    static bool member(BrushRecord* b, VisGroup* set) { return b->handle->visGroups.contains(set); }
    template <class R> static bool hidden(const R* r) { return r->flags & RecordFlag::Hidden; }
    template <class R> static bool selected(const R* r) { return r->flags & RecordFlag::Selected; }

    // Checks that each key equals the set's own id, so a set that was moved to a new id can't
    // still sit under its old key.
    std::vector<int32_t> ids() const {
        std::vector<int32_t> out;
        for (const auto& [id, set] : *world.visGroups) {
            EXPECT_EQ(id, set->id);
            out.push_back(id);
        }
        return out;
    }
    // A set without a name reads as "(none)" so null names can still be compared in the vectors.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [id, set] : *world.visGroups)
            out.push_back(set->name ? set->name : "(none)");
        return out;
    }

    MapWorld world{};
    EntityRecord* worldspawn = nullptr;
};

// ---- Ids ---------------------------------------------------------------------------------------

TEST_F(VisGroupTest, IdsStartAtOneAgainAfterDeletingAll) {
    // Ids start at 1, and an unnamed set takes an id like any other.
    EXPECT_EQ(Map_CreateVisGroup(&world, "a")->id, 1);
    EXPECT_EQ(Map_CreateVisGroup(&world, nullptr)->id, 2);
    Map_DeleteAllVisGroups(&world);
    EXPECT_TRUE(world.visGroups->empty());
    // Deleting every set resets the counter, so numbering starts over at 1 instead of going on
    // from 2.
    EXPECT_EQ(Map_CreateVisGroup(&world, "b")->id, 1);
}

TEST_F(VisGroupTest, CounterWrapsToOneAndPassesOverIdsInUse) {
    Map_CreateVisGroup(&world, "one");
    // With the counter at INT_MAX the next id wraps to 1; "one" already holds 1, so the search
    // moves on to 2 instead of overflowing.
    world.visGroupIdCounter = INT_MAX;
    EXPECT_EQ(Map_CreateVisGroup(&world, "wrapped")->id, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "wrapped"}));
}

TEST_F(VisGroupTest, NewSetHasNoMembersAndAColourBetweenTheSchemeBounds) {
    const VisGroup* set = Map_CreateVisGroup(&world, nullptr);
    EXPECT_EQ(set->name, nullptr);
    EXPECT_EQ(set->memberCount, 0);
    EXPECT_EQ(set->visible, 1);
    // Min and max are taken per channel so the check holds whichever bound is the larger in that
    // channel; alpha is always 255.
    uint8_t lo[4], hi[4];
    Color_FillRGBA(lo, COLOR_GROUP_RANDOM_MIN);
    Color_FillRGBA(hi, COLOR_GROUP_RANDOM_MAX);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(set->color[k], std::min(lo[k], hi[k])) << k;
        EXPECT_LE(set->color[k], std::max(lo[k], hi[k])) << k;
    }
    EXPECT_EQ(set->color[3], 255);
}

TEST_F(VisGroupTest, SetNameCopiesAndClears) {
    VisGroup* set = Map_CreateVisGroup(&world, "walls");
    char buffer[] = "walls";
    // Changing the caller's buffer afterwards must not reach the set, so the name is stored as a
    // copy; a null name clears it.
    VisGroup_SetName(set, buffer);
    buffer[0] = 'h';
    EXPECT_STREQ(set->name, "walls");
    VisGroup_SetName(set, nullptr);
    EXPECT_EQ(set->name, nullptr);
}

// ---- Purge and renumber ------------------------------------------------------------------------

TEST_F(VisGroupTest, PurgeTable) {
    // Each case gives one entity membership in the listed sets, then purges. It checks which names
    // survive, that survivors are renumbered 1..n in their old order, and that the counter drops
    // to the survivor count. Example: {1, 3, 5} removes s2 and s4 and leaves s1, s3, s5 with ids
    // 1, 2, 3.
    const struct {
        const char* name;
        std::vector<int> withMembers; // 1-based positions of the five sets that get a member
        bool purged;
        std::vector<std::string> left;
    } cases[] = {
        {"sets 2 and 4 empty", {1, 3, 5}, true, {"s1", "s3", "s5"}},
        {"every set used", {1, 2, 3, 4, 5}, false, {"s1", "s2", "s3", "s4", "s5"}},
        {"all empty", {}, true, {}},
    };
    for (const auto& c : cases) {
        // Each case relies on Map_ClearWorld dropping the previous case's sets, since the names
        // check expects exactly this case's five.
        Map_ClearWorld(&world);
        EntityRecord* entity = addEntity();
        std::vector<VisGroup*> sets;
        for (int n = 1; n <= 5; ++n)
            sets.push_back(
                Map_CreateVisGroup(&world, QByteArray("s").append(QByteArray::number(n)).constData()));
        for (int n : c.withMembers)
            join(entity, sets[n - 1]);

        EXPECT_EQ(Map_PurgeVisGroups(&world), c.purged) << c.name;
        EXPECT_EQ(names(), c.left) << c.name;
        std::vector<int32_t> expectIds;
        for (size_t k = 0; k < c.left.size(); ++k)
            expectIds.push_back(int32_t(k + 1));
        EXPECT_EQ(ids(), expectIds) << c.name;
        // Memberships follow the sets, whatever their new ids.
        EXPECT_EQ(entity->handle->visGroups.count(), int32_t(c.withMembers.size())) << c.name;
        // The counter is only checked when something was purged; when every set is kept it is left
        // unchecked.
        if (c.purged) {
            EXPECT_EQ(world.visGroupIdCounter, int32_t(c.left.size())) << c.name;
        }
    }
}

TEST_F(VisGroupTest, RenumberKeepsOrderAndResetsTheCounter) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    VisGroup* b = Map_CreateVisGroup(&world, "b");
    VisGroup* c = Map_CreateVisGroup(&world, "c");
    // Moving a to 40 and b to 7 raises the counter to the highest id, and the map order becomes c
    // (3), b (7), a (40).
    ASSERT_TRUE(Map_SetVisGroupId(&world, a, 40, "test"));
    ASSERT_TRUE(Map_SetVisGroupId(&world, b, 7, "test"));
    EXPECT_EQ(world.visGroupIdCounter, 40);
    // Renumbering follows id order, not creation order: c, b, a become 1, 2, 3, the counter falls
    // to 3, and the next set gets 4.
    VisGroup_Renumber(map());
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(c->id, 1);
    EXPECT_EQ(world.visGroupIdCounter, 3);
    EXPECT_EQ(Map_CreateVisGroup(&world, "d")->id, 4);
}

// ---- Show and hide -----------------------------------------------------------------------------

TEST_F(VisGroupTest, HidingASetHidesMembersSharedWithAVisibleSet) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    VisGroup* b = Map_CreateVisGroup(&world, "b");
    VisGroup* c = Map_CreateVisGroup(&world, "c");
    EntityRecord* lamp = addEntity();
    BrushRecord* lampBrush = addBrush(lamp); // not a member itself
    BrushRecord* wall = addBrush(worldspawn);
    BrushRecord* floor = addBrush(worldspawn);
    join(lamp, a);
    join(lamp, b);
    join(wall, a);
    join(wall, c);
    join(floor, c);
    join(worldspawn, a); // the world entity's own membership hides nothing

    // Hiding a hides each of its members, lamp and wall, and the lamp's brush goes with its
    // entity. Floor is only in c and stays shown. Each set's flag is then recomputed: b has
    // nothing left shown, and c still has floor.
    Map_SetVisGroupVisible(&world, a);
    EXPECT_TRUE(hidden(lamp));
    EXPECT_TRUE(hidden(lampBrush));
    EXPECT_TRUE(hidden(wall));
    EXPECT_FALSE(hidden(floor));
    EXPECT_FALSE(hidden(worldspawn));
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 0); // every member of b went with a
    EXPECT_EQ(c->visible, 1); // floor is still shown

    Map_SetVisGroupVisible(&world, b); // b is hidden: showing it shows the lamp again
    EXPECT_FALSE(hidden(lamp));
    EXPECT_FALSE(hidden(lampBrush));
    // Wall stays hidden because showing b only touches b's members; a turns visible again because
    // one member, the lamp, is shown.
    EXPECT_TRUE(hidden(wall));
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(b->visible, 1);

    Map_SetVisGroupVisible(&world, a); // a is visible again through the lamp: this hides
    EXPECT_TRUE(hidden(wall) && hidden(lamp) && hidden(lampBrush));
    // A second toggle of a, now hidden, shows all its members, and every set is visible again.
    Map_SetVisGroupVisible(&world, a);
    EXPECT_FALSE(hidden(wall) || hidden(lamp) || hidden(lampBrush));
    EXPECT_EQ(a->visible + b->visible + c->visible, 3);
}

TEST_F(VisGroupTest, HidingDropsHiddenObjectsFromTheSelection) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    EntityRecord* lamp = addEntity();
    BrushRecord* lampBrush = addBrush(lamp);
    BrushRecord* wall = addBrush(worldspawn);
    BrushRecord* floor = addBrush(worldspawn);
    join(lamp, a);
    join(wall, a);
    Map_SelectObject(&world, lamp);
    Map_SelectObject(&world, lampBrush);
    Map_SelectObject(&world, wall);
    Map_SelectObject(&world, floor);

    // Hidden objects leave the selection lists. Of the four selected objects only floor remains,
    // as the head of the brush list, and the entity list is empty.
    Map_SetVisGroupVisible(&world, a);
    EXPECT_FALSE(selected(lamp) || selected(lampBrush) || selected(wall));
    EXPECT_TRUE(selected(floor));
    EXPECT_EQ(world.selectedBrushes, floor);
    EXPECT_EQ(world.selectedEntities, nullptr);
}

TEST_F(VisGroupTest, EmptySetOnlyFlipsItsFlag) {
    VisGroup* used = Map_CreateVisGroup(&world, "used");
    VisGroup* empty = Map_CreateVisGroup(&world, "empty");
    BrushRecord* wall = addBrush(worldspawn);
    join(wall, used);
    // An empty set toggles only its own flag; no object changes and the other set keeps its flag.
    Map_SetVisGroupVisible(&world, empty);
    EXPECT_EQ(empty->visible, 0);
    EXPECT_EQ(used->visible, 1);
    EXPECT_FALSE(hidden(wall));
    Map_SetVisGroupVisible(&world, empty);
    EXPECT_EQ(empty->visible, 1);
}

TEST_F(VisGroupTest, StatesFollowHiddenBits) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    VisGroup* b = Map_CreateVisGroup(&world, "b");
    EntityRecord* lamp = addEntity();
    BrushRecord* wall = addBrush(worldspawn);
    join(lamp, a);
    join(wall, b);
    join(worldspawn, b); // never counts
    lamp->flags |= RecordFlag::Hidden;
    wall->flags |= RecordFlag::Hidden;
    // Each flag is computed from the members' hidden bits alone. a holds only the hidden lamp. b
    // holds the hidden wall plus worldspawn, which is shown but ignored. So both read 0, and
    // showing the wall then makes b read 1.
    Map_UpdateVisGroupStates(&world);
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 0);
    wall->flags &= ~RecordFlag::Hidden;
    Map_UpdateVisGroupStates(&world);
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 1);
}

// ---- Delete, merge, assign, select ------------------------------------------------------------

TEST_F(VisGroupTest, DeleteDropsEveryMembership) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    VisGroup* b = Map_CreateVisGroup(&world, "b");
    EntityRecord* lamp = addEntity();
    BrushRecord* wall = addBrush(worldspawn);
    join(lamp, a);
    join(lamp, b);
    join(wall, a);
    join(worldspawn, a);
    // Deleting a removes it from every holder, worldspawn included; lamp keeps b, so b's
    // memberCount of 1 is the lamp.
    Map_DeleteVisGroup(&world, a);
    EXPECT_EQ(Map_FindVisGroup(&world, 1), nullptr);
    EXPECT_EQ(lamp->handle->visGroups.count(), 1);
    EXPECT_EQ(wall->handle->visGroups.count(), 0);
    EXPECT_EQ(worldspawn->handle->visGroups.count(), 0);
    EXPECT_EQ(b->memberCount, 1);
}

TEST_F(VisGroupTest, MergeMovesMembersOnceAndDeletesTheSource) {
    VisGroup* from = Map_CreateVisGroup(&world, "from");
    VisGroup* into = Map_CreateVisGroup(&world, "into");
    EntityRecord* lamp = addEntity();
    BrushRecord* lampBrush = addBrush(lamp);
    BrushRecord* wall = addBrush(worldspawn);
    join(lamp, from);
    join(lampBrush, from);
    join(wall, from);
    join(wall, into); // already there: not counted twice
    join(worldspawn, from);

    // A merge fails and changes nothing when either id is unknown or when both ids are the same;
    // from is still found under 1.
    EXPECT_FALSE(Map_MergeVisGroups(&world, 1, 99));
    EXPECT_FALSE(Map_MergeVisGroups(&world, 99, 2));
    EXPECT_FALSE(Map_MergeVisGroups(&world, 1, 1));
    EXPECT_EQ(Map_FindVisGroup(&world, 1), from);

    // Each member of from joins into unless it is already there, then from is deleted. Worldspawn
    // is not carried over and loses its from membership with the set. into's count goes from 1
    // (wall) to 3: lamp and lampBrush are added, and wall is not counted twice.
    EXPECT_TRUE(Map_MergeVisGroups(&world, 1, 2));
    EXPECT_EQ(Map_FindVisGroup(&world, 1), nullptr);
    EXPECT_TRUE(member(lamp, into));
    EXPECT_TRUE(member(lampBrush, into));
    EXPECT_TRUE(member(wall, into));
    EXPECT_FALSE(member(worldspawn, into));
    EXPECT_EQ(worldspawn->handle->visGroups.count(), 0);
    EXPECT_EQ(wall->handle->visGroups.count(), 1);
    EXPECT_EQ(into->memberCount, 3);
}

TEST_F(VisGroupTest, AssignSelectionAddsSelectedEntitiesAndBrushes) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    EntityRecord* lamp = addEntity();
    BrushRecord* wall = addBrush(worldspawn);
    BrushRecord* floor = addBrush(worldspawn);
    join(wall, a);
    // With nothing selected, or with an unknown id, assigning changes no counts.
    Map_AssignSelectionToVisGroup(&world, 1); // nothing selected
    EXPECT_EQ(a->memberCount, 1);
    Map_SelectObject(&world, lamp);
    Map_SelectObject(&world, wall);
    Map_AssignSelectionToVisGroup(&world, 99);
    EXPECT_EQ(a->memberCount, 1);
    // Only selected objects join: lamp is added, wall is already a member and not counted again,
    // and floor was never selected, giving 1 + 1 = 2.
    Map_AssignSelectionToVisGroup(&world, 1);
    EXPECT_TRUE(member(lamp, a));
    EXPECT_FALSE(member(floor, a));
    EXPECT_EQ(a->memberCount, 2);
}

TEST_F(VisGroupTest, SelectSetTakesShownMembers) {
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    EntityRecord* lamp = addEntity();
    BrushRecord* lampShown = addBrush(lamp);
    BrushRecord* lampHidden = addBrush(lamp);
    EntityRecord* door = addEntity(); // hidden member: skipped with its brushes
    BrushRecord* doorBrush = addBrush(door);
    EntityRecord* train = addEntity(); // not a member, one member brush
    BrushRecord* trainMember = addBrush(train);
    BrushRecord* trainOther = addBrush(train);
    BrushRecord* wall = addBrush(worldspawn);
    BrushRecord* wallHidden = addBrush(worldspawn);
    BrushRecord* floor = addBrush(worldspawn);
    for (EntityRecord* e : {lamp, door})
        join(e, a);
    for (BrushRecord* b : {trainMember, wall, wallHidden})
        join(b, a);
    lampHidden->flags |= RecordFlag::Hidden;
    door->flags |= RecordFlag::Hidden;
    wallHidden->flags |= RecordFlag::Hidden;
    Map_SelectObject(&world, floor);

    // An unknown id leaves the current selection as it is.
    Map_SelectVisGroup(&world, 99);
    EXPECT_TRUE(selected(floor));
    // The selection is replaced (floor drops) by the members that are not hidden: lamp and its
    // shown brush but not its hidden one. The hidden door is skipped together with its brushes.
    // Train's member brush is taken without train or train's other brush. Wall is taken, but not
    // wallHidden.
    Map_SelectVisGroup(&world, 1);
    EXPECT_TRUE(selected(lamp) && selected(lampShown) && selected(trainMember) && selected(wall));
    EXPECT_FALSE(selected(lampHidden) || selected(door) || selected(doorBrush) || selected(train) ||
                 selected(trainOther) || selected(wallHidden) || selected(floor));
}

// ---- Plain API ---------------------------------------------------------------------------------

TEST_F(VisGroupTest, NullMapAnswersZero) {
    // With a null map each call answers 0 or -1, or does nothing.
    EXPECT_EQ(VisGroup_Create(nullptr), 0);
    EXPECT_EQ(VisGroup_GetCount(nullptr), 0);
    EXPECT_EQ(VisGroup_FindIndex(nullptr, 1), -1);
    // id is preset to 5 to show that GetInfo writes no output when the map is null.
    int32_t id = 5;
    EXPECT_EQ(VisGroup_GetInfo(nullptr, 0, nullptr, 0, &id, nullptr, nullptr), 0);
    EXPECT_EQ(id, 5);
    VisGroup_Delete(nullptr, 1);
    VisGroup_Set(nullptr, 1, "x", 2, nullptr);
    VisGroup_Renumber(nullptr);
}

TEST_F(VisGroupTest, CreateCountFindAndDelete) {
    // VisGroup_Create returns the new id. FindIndex gives a 0-based position in id order, and -1
    // for an id that isn't present.
    EXPECT_EQ(VisGroup_Create(map()), 1);
    EXPECT_EQ(VisGroup_Create(map()), 2);
    EXPECT_EQ(VisGroup_Create(map()), 3);
    EXPECT_EQ(VisGroup_GetCount(map()), 3);
    EXPECT_EQ(VisGroup_FindIndex(map(), 1), 0);
    EXPECT_EQ(VisGroup_FindIndex(map(), 3), 2);
    EXPECT_EQ(VisGroup_FindIndex(map(), 4), -1);
    // The second delete of 2 finds nothing and changes nothing; afterwards id 3 moves to index 1.
    VisGroup_Delete(map(), 2);
    VisGroup_Delete(map(), 2);
    EXPECT_EQ(VisGroup_GetCount(map()), 2);
    EXPECT_EQ(VisGroup_FindIndex(map(), 3), 1);
}

TEST_F(VisGroupTest, GetInfoCopiesIntoTheGivenOutputs) {
    Map_CreateVisGroup(&world, nullptr);
    VisGroup* named = Map_CreateVisGroup(&world, "brushwork");
    named->visible = 7; // any non-zero reads as 1
    const uint8_t colour[4] = {1, 2, 3, 4};
    std::memcpy(named->color, colour, 4);

    // Index 1 is the second set in id order. A buffer of 6 cuts "brushwork" to five characters
    // plus the terminator.
    char name[6] = "xxxxx";
    int32_t id = 0, visible = 0;
    uint8_t rgba[4] = {};
    EXPECT_EQ(VisGroup_GetInfo(map(), 1, name, sizeof name, &id, &visible, rgba), 1);
    EXPECT_STREQ(name, "brush");
    EXPECT_EQ(id, 2);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(std::memcmp(rgba, colour, 4), 0);

    // The set at index 0 has no name, so the buffer is left as it was. Null pointers for unwanted
    // outputs are accepted, and so is a buffer size of 0.
    char untouched[8] = "keep";
    EXPECT_EQ(VisGroup_GetInfo(map(), 0, untouched, sizeof untouched, &id, nullptr, nullptr), 1);
    EXPECT_STREQ(untouched, "keep");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(VisGroup_GetInfo(map(), 1, name, 0, nullptr, nullptr, nullptr), 1);

    // Indices below 0 or at or past the count return 0.
    for (int32_t index : {-1, 2, INT_MAX})
        EXPECT_EQ(VisGroup_GetInfo(map(), index, name, sizeof name, &id, &visible, rgba), 0) << index;
}

TEST_F(VisGroupTest, SetRenamesRecoloursAndMoves) {
    VisGroup* set = Map_CreateVisGroup(&world, "old");
    const uint8_t before[4] = {set->color[0], set->color[1], set->color[2], set->color[3]};
    // A null colour keeps the set's colour, and passing its current id keeps it in place while
    // only the name changes.
    VisGroup_Set(map(), 1, "new", 1, nullptr);
    EXPECT_STREQ(set->name, "new");
    EXPECT_EQ(std::memcmp(set->color, before, 4), 0);

    const uint8_t rgba[4] = {10, 20, 30, 40};
    // A new id moves the set to that key: nothing is left under 1, the counter rises to 9, and
    // VisGroup_Create then hands out 10.
    VisGroup_Set(map(), 1, "moved", 9, rgba);
    EXPECT_EQ(Map_FindVisGroup(&world, 1), nullptr);
    EXPECT_EQ(Map_FindVisGroup(&world, 9), set);
    EXPECT_EQ(set->id, 9);
    EXPECT_EQ(std::memcmp(set->color, rgba, 4), 0);
    EXPECT_EQ(world.visGroupIdCounter, 9);
    EXPECT_EQ(VisGroup_Create(map()), 10);

    // Moving a set to a lower id never lowers the counter, and an unknown source id (42) neither
    // moves nor creates anything.
    VisGroup_Set(map(), 10, "lower", 3, nullptr);
    EXPECT_EQ(world.visGroupIdCounter, 10); // not lowered
    VisGroup_Set(map(), 42, "nobody", 43, nullptr);
    EXPECT_EQ(VisGroup_GetCount(map()), 2);
}

TEST_F(VisGroupTest, SetRefusesIdsBelowOneOrInUse) {
    cConsoleCapture console;
    VisGroup* a = Map_CreateVisGroup(&world, "a");
    VisGroup* b = Map_CreateVisGroup(&world, "b");
    const uint8_t rgba[4] = {9, 9, 9, 9};
    const struct {
        int32_t newId;
        const char* message;
    } cases[] = {
        {2, "VisGroup_Set: visgroup id 2 is already in use"},
        {0, "VisGroup_Set: visgroup id 0 is not valid"},
        {-5, "VisGroup_Set: visgroup id -5 is not valid"},
    };
    for (const auto& c : cases) {
        console.clear();
        // A refused id leaves the set untouched: it is not renamed, recoloured or moved, and the
        // counter stays 2.
        VisGroup_Set(map(), 1, "renamed", c.newId, rgba);
        EXPECT_TRUE(console.contains(c.message)) << c.newId << ": " << console.lines.join("|").toStdString();
        EXPECT_EQ(Map_FindVisGroup(&world, 1), a) << c.newId;
        EXPECT_EQ(Map_FindVisGroup(&world, 2), b) << c.newId;
        EXPECT_STREQ(a->name, "a") << c.newId;
        EXPECT_NE(std::memcmp(a->color, rgba, 4), 0) << c.newId;
    }
    EXPECT_EQ(world.visGroupIdCounter, 2);
}

} // namespace
