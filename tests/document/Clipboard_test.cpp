// The internal clipboard: cut, copy and paste of brushes, point and brush entities and groups,
// paste special with copies, offsets and rotations, renaming of internal links, and what
// happens to a pending cut. Every operation that changes a map is checked against the dump
// oracle: undo gives the dump from before, redo the dump from after.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

#include "ConsoleCapture.h"
#include "DocumentFixture.h"
#include "TestWorld.h"
#include "document/Clipboard.h"
#include "document/GroupChain.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "gamedata/TextureManager.h"
#include "mainwindow/MainWindow.h"
#include "map/Decal.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "map/TextureInfo.h"

namespace {

using Vec3 = std::array<float, 3>;

// Passes the std::array corners to Test_Box as raw float pointers. The owner decides whose brush
// list gets the box: the world entity for plain brushes, or an entity for its own brushes.
BrushRecord* makeBox(MapHandle map, EntityRecord* owner, const Vec3& lo, const Vec3& hi) {
    return Test_Box(map, owner, lo.data(), hi.data());
}

// Gives "" when the key is missing or has no value, so EXPECT_STREQ and std::string can take the
// result directly. This is how the renaming test tells a renamed targetname from "door1".
const char* keyValue(const EntityRecord* e, const char* key) {
    const EPair* pair = e->handle->findKey(key);
    return pair && pair->value ? pair->value : "";
}

// One open map with its history.
struct TestDocument {
    // Test_NewDocument fills doc and returns its world entity. The destructor gives doc back
    // through Project_Destroy, so copying is deleted: only the one owner destroys the document.
    TestDocument() { worldspawn = Test_NewDocument(&doc); }
    ~TestDocument() { Project_Destroy(&doc); }
    TestDocument(const TestDocument&) = delete;
    TestDocument& operator=(const TestDocument&) = delete;

    MapHandle map() { return Map_Handle(doc.world); }
    MapWorld* world() { return doc.world; }
    UndoHistory* undo() { return doc.undo; }
    // Serials are in the default dump, so the undo oracle also sees whether undo and redo restore
    // each object's identity, not only its shape.
    std::string dump(uint32_t flags = WorldDumpFlag::Serials) {
        return Map_DumpWorld(doc.world, flags).toStdString();
    }
    // Serials aside and brush colours (random for every new brush) set alike: what two maps
    // holding the same objects share.
    std::string plainDump() {
        // Sets every brush's colours to black in the live map, so calling this changes the map.
        // Two maps with the same objects then dump alike even though new brushes get random
        // colours. dump(0) also leaves out the serials.
        for (EntityRecord* e = doc.world->entities; e; e = e->next)
            for (BrushRecord* b = e->firstBrush; b; b = b->next)
                b->handle->baseColor = b->handle->displayColor = kObjectColorBlack;
        return dump(0);
    }

    MapDocument doc;
    EntityRecord* worldspawn = nullptr;
};

// Gives each test one open document, a console capture and a clipboard. TearDown clears the
// clipboard before the members are destroyed, so its records are freed while the document they
// came from still exists.
class ClipboardTest : public ::testing::Test {
protected:
    void TearDown() override { Clip_Clear(&clip); }

    MapHandle map() { return a.map(); }
    MapWorld* w() { return a.world(); }

    // With no owner given, the box becomes a world brush of the document's world entity.
    BrushRecord* box(const Vec3& lo, const Vec3& hi, EntityRecord* owner = nullptr) {
        return makeBox(map(), owner ? owner : a.worldspawn, lo, hi);
    }
    EntityRecord* pointEntity(const char* classname, const Vec3& origin) {
        return Test_Entity(map(), classname, origin.data(), EntityFlag::Point);
    }
    // Creates the entity at the origin with no flags, adds the classname pair and one box brush,
    // then refreshes the entity once both are in place.
    EntityRecord* brushEntity(const char* classname, const Vec3& lo, const Vec3& hi) {
        const float origin[3] = {0, 0, 0};
        EntityRecord* e = Entity_Create(map(), classname, origin, 0);
        e->handle->appendKeyValue("classname", classname);
        makeBox(map(), e, lo, hi);
        Test_RefreshEntity(e);
        return e;
    }
    // Selecting an entity selects each of its brushes too, one call each, the way the copy code
    // expects a brush entity to be chosen.
    void select(EntityRecord* e) {
        Map_SelectObject(w(), e);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            Map_SelectObject(w(), b);
    }
    void select(BrushRecord* b) { Map_SelectObject(w(), b); }
    // A world brush, a door and a light, all selected.
    struct Kinds {
        BrushRecord* brush;
        EntityRecord* door;
        EntityRecord* light;
    };
    // Layout along x: the world brush spans 0..64, the door's brush 128..192, and the light sits
    // at -64. The copy test reads its clipboard bounds off these numbers.
    Kinds selectOneOfEachKind() {
        const Kinds k{box({0, 0, 0}, {64, 64, 64}), brushEntity("func_door", {128, 0, 0}, {192, 64, 64}),
                      pointEntity("light", {-64, 0, 0})};
        select(k.brush);
        select(k.door);
        select(k.light);
        return k;
    }

    // Runs the operation, then checks undo against the dump from before and redo against the
    // dump from after; leaves the map in its state after the operation.
    void expectUndoOracle(const std::function<void()>& operation, const char* levelName) {
        const std::string before = a.dump();
        operation();
        const std::string after = a.dump();
        ASSERT_NE(Undo_NewestLevel(a.undo()), nullptr);
        EXPECT_STREQ(Undo_NewestLevel(a.undo())->name, levelName);
        ASSERT_TRUE(Undo_StepUndo(a.undo()));
        EXPECT_EQ(a.dump(), before);
        ASSERT_TRUE(Undo_StepRedo(a.undo()));
        EXPECT_EQ(a.dump(), after);
    }

    // Walks the world entity's brush list in list order. The originals come first and pasted
    // copies after them, and tests index into the list on that basis.
    std::vector<BrushRecord*> worldBrushes() {
        std::vector<BrushRecord*> out;
        for (BrushRecord* b = a.worldspawn->firstBrush; b; b = b->next)
            out.push_back(b);
        return out;
    }
    // Entities without a classname are skipped. Index 0 is the original and later indices are
    // copies, in the order the world lists them.
    std::vector<EntityRecord*> entities(const char* classname) {
        std::vector<EntityRecord*> out;
        for (EntityRecord* e = w()->entities; e; e = e->next)
            if (e->classname && std::strcmp(e->classname, classname) == 0) out.push_back(e);
        return out;
    }
    int groupCount() {
        int n = 0;
        for (const GroupRecord* g = w()->groups; g; g = g->next)
            ++n;
        return n;
    }
    // Both centre and size come from the brush's mins and maxs bounds, not from its faces.
    static Vec3 centre(const BrushRecord* b) {
        return {(b->mins[0] + b->maxs[0]) / 2, (b->mins[1] + b->maxs[1]) / 2, (b->mins[2] + b->maxs[2]) / 2};
    }
    static Vec3 size(const BrushRecord* b) {
        return {b->maxs[0] - b->mins[0], b->maxs[1] - b->mins[1], b->maxs[2] - b->mins[2]};
    }

    // console is declared before the document, so it is built first and destroyed last. It
    // captures every message the document and clipboard print.
    cConsoleCapture console;
    TestDocument a;
    Clipboard clip;
};

// ---- Copy and paste ---------------------------------------------------------------------------

TEST_F(ClipboardTest, CopyTakesTheSelectionWithoutChangingTheMap) {
    selectOneOfEachKind();
    // Selecting the world entity checks that copying leaves it out even when it is selected.
    Map_SelectObject(w(), a.worldspawn); // the world entity itself is never taken
    const std::string before = a.dump();

    // The third argument decides whether a pending cut is put back first. Here no cut is pending,
    // so the call only copies.
    Clip_Copy(&clip, map(), true);

    EXPECT_EQ(a.dump(), before);
    // Copying records no undo level. The history stays empty.
    EXPECT_EQ(Undo_NewestLevel(a.undo()), nullptr);
    EXPECT_EQ(clip.mode, ClipMode::Copy);
    EXPECT_EQ(clip.source, map());
    // Two entries, the door and the light. Each has a null handle, so none of them is an object of
    // the map.
    int entries = 0;
    for (const EntityRecord* e = clip.entities; e; e = e->next, ++entries)
        EXPECT_EQ(e->handle, nullptr); // detached copies
    EXPECT_EQ(entries, 2);
    // The door's brush comes with the door, not a second time as a world brush.
    ASSERT_NE(clip.worldBrushes, nullptr);
    EXPECT_EQ(clip.worldBrushes->next, nullptr);
    // x bounds -72..192: -72 comes from the light's box around its origin at -64, and 192 is the
    // door brush's far side.
    EXPECT_FLOAT_EQ(clip.mins[0], -72.0f); // the light's box
    EXPECT_FLOAT_EQ(clip.maxs[0], 192.0f);
}

TEST_F(ClipboardTest, PasteInPlaceDuplicatesEveryKind) {
    const EntityRecord* door = selectOneOfEachKind().door;
    Clip_Copy(&clip, map(), true);
    // Clearing the selection here keeps the selection change out of the paste's undo level, so the
    // oracle's before-dump is the true pre-paste state.
    Map_SelectNone(w()); // the selection before a paste is not part of its undo level

    expectUndoOracle(
        [&] {
            // One copy, with no position, offset or rotation, which pastes in place. The last two
            // flags (group copies and keep connections) are off. The level is named "Paste".
            EXPECT_TRUE(Clip_Paste(&clip, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste"));
        },
        "Paste");

    EXPECT_EQ(worldBrushes().size(), 2u);
    ASSERT_EQ(entities("func_door").size(), 2u);
    ASSERT_EQ(entities("light").size(), 2u);
    // Index 1 is the copy, since pasted entities follow the originals in the list.
    EntityRecord* doorCopy = entities("func_door")[1];
    ASSERT_NE(doorCopy->firstBrush, nullptr);
    EXPECT_EQ(doorCopy->firstBrush->next, nullptr);
    EXPECT_FLOAT_EQ(doorCopy->firstBrush->mins[0], 128.0f);
    // A copy gets a fresh serial and a fresh handle id. It shares neither with the original.
    EXPECT_NE(doorCopy->serial, door->serial);
    EXPECT_NE(doorCopy->handle->id, door->handle->id);
    EXPECT_TRUE(doorCopy->flags & EntityFlag::Selected);
    EXPECT_FLOAT_EQ(entities("light")[1]->origin[0], -64.0f);
    EXPECT_EQ(clip.mode, ClipMode::Pasted);
    // The content stays for further pastes.
    EXPECT_TRUE(Clip_HasContent(&clip));
}

// Pasting at a position moves the clipboard's grid-rounded centre onto that point and offsets
// every object by the same amount.
TEST_F(ClipboardTest, PasteAtAPositionMovesTheCentreThere) {
    box({0, 0, 0}, {64, 64, 64});
    EntityRecord* light = pointEntity("light", {32, 32, 96});
    select(worldBrushes()[0]);
    select(light);
    Clip_Copy(&clip, map(), true);
    float c[3];
    Clip_GetCenter(&clip, c);
    // Bounds 0..64 in x and y, 0..104 in z: centre (32, 32, 52), rounded to the 32 grid.
    EXPECT_EQ(Vec3({c[0], c[1], c[2]}), Vec3({32, 32, 64}));
    Map_SelectNone(w());

    const float position[3] = {256, 32, 64};
    // Centre (32, 32, 64) moved to (256, 32, 64) gives an offset of (224, 0, 0). The brush centre
    // (32, 32, 32) lands at (256, 32, 32) and the light's x goes from 32 to 256.
    expectUndoOracle(
        [&] { Clip_Paste(&clip, map(), 1, position, nullptr, nullptr, true, false, false, "Paste"); },
        "Paste");

    ASSERT_EQ(worldBrushes().size(), 2u);
    EXPECT_EQ(centre(worldBrushes()[1]), Vec3({256, 32, 32}));
    EXPECT_FLOAT_EQ(entities("light")[1]->origin[0], 256.0f);
}

// The clipboard centre is the origin here: the bar spans -64..64. The cube's centre (48, 0, 0)
// shows how each copy was turned and moved.
TEST_F(ClipboardTest, PasteSpecialAccumulatesOffsetAndRotation) {
    // A long bar through the centre and a cube off to +x: the cube shows where each turn went.
    box({-64, -16, -64}, {64, 16, 64});
    box({32, -16, -16}, {64, 16, 16});
    struct Case {
        const char* name;
        int copies;
        Vec3 offset;
        Vec3 rotation;
        std::vector<Vec3> cubeCentres; // of copy 1, 2, ... in any order
    };
    // Copy k gets k times the offset and k times the rotation. With offset 64 the cube goes to
    // 48+64, 48+128 and 48+192. With 90 degrees about z and 32 up, copy 1 is (0, 48, 32) and copy
    // 2, at 180 degrees, is (-48, 0, 64).
    const Case cases[] = {
        {"3 copies offset 64", 3, {64, 0, 0}, {0, 0, 0}, {{112, 0, 0}, {176, 0, 0}, {240, 0, 0}}},
        // About y: +x turns to -z at 90 degrees.
        {"rotation 90 about y x 4",
         4,
         {0, 0, 0},
         {0, 90, 0},
         {{0, 0, -48}, {-48, 0, 0}, {0, 0, 48}, {48, 0, 0}}},
        {"rotation 90 about z with offset", 2, {0, 0, 32}, {0, 0, 90}, {{0, 48, 32}, {-48, 0, 64}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        for (BrushRecord* b : worldBrushes())
            select(b);
        Clip_Copy(&clip, map(), true);
        Map_SelectNone(w());

        expectUndoOracle(
            [&] {
                // An all-zero rotation is passed as nullptr rather than as a zero vector. The
                // first case therefore takes the path without rotation.
                Clip_Paste(&clip, map(), tc.copies, nullptr, tc.offset.data(),
                           tc.rotation[0] || tc.rotation[1] || tc.rotation[2] ? tc.rotation.data() : nullptr,
                           true, false, false, "Paste Special");
            },
            "Paste Special");

        const std::vector<BrushRecord*> all = worldBrushes();
        // Each copy adds both brushes: 2 originals plus 2 per copy.
        ASSERT_EQ(all.size(), size_t(2 + 2 * tc.copies));
        std::vector<Vec3> cubes;
        for (size_t i = 2; i < all.size(); ++i)
            if (size(all[i]) == Vec3({32, 32, 32})) cubes.push_back(centre(all[i]));
        std::vector<Vec3> expected = tc.cubeCentres;
        std::sort(cubes.begin(), cubes.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cubes, expected);
        // Undoing the paste leaves only the two originals, which the next case reselects and
        // copies again.
        ASSERT_TRUE(Undo_StepUndo(a.undo())); // back to the two originals for the next case
    }
}

// The entity at (64, 0, 0), turned 90 degrees about z around the centre at the origin, lands at
// (0, 64, 0). Its yaw, angles[1], turns by the same 90.
TEST_F(ClipboardTest, RotatedPointEntityTurnsItsAngles) {
    EntityRecord* light = pointEntity("info_player_start", {64, 0, 0});
    box({-64, -64, -64}, {64, 64, 64});
    select(light);
    select(worldBrushes()[0]);
    Clip_Copy(&clip, map(), true);
    Map_SelectNone(w());
    const float rotation[3] = {0, 0, 90};

    Clip_Paste(&clip, map(), 1, nullptr, nullptr, rotation, true, false, false, "Paste Special");

    EntityRecord* copy = entities("info_player_start")[1];
    EXPECT_NEAR(copy->origin[0], 0.0f, 1e-4f);
    EXPECT_NEAR(copy->origin[1], 64.0f, 1e-4f);
    EXPECT_NEAR(copy->angles[1], 90.0f, 1e-3f);
}

// A copy pasted in the original's place holds its origin pairs as the original does; one pasted
// elsewhere writes its new place into every one of them (a file may give the key twice, in any case).
TEST_F(ClipboardTest, PastedCopiesTakeTheirOriginPairsAlong) {
    // The entity's origin field is (16, 0, -96). The two pairs below disagree with it and with
    // each other, so the test can see which source a paste writes from.
    EntityRecord* player = pointEntity("info_player_start", {16, 0, -96});
    player->handle->appendKeyValue("origin", "0x10 0 -96");
    player->handle->appendKeyValue("ORIGIN", "64 0 0");
    select(player);
    Clip_Copy(&clip, map(), true);
    Map_SelectNone(w());
    const float offset[3] = {64, 0, 0};
    // In place, both pairs keep their text as given, "0x10" included. With offset 64, each pair
    // gets the moved origin field 16+64=80, not its own old text moved.
    const struct {
        const float* offset;
        const char* origins[2];
    } cases[] = {{nullptr, {"origin 0x10 0 -96", "ORIGIN 64 0 0"}},
                 {offset, {"origin 80 0 -96", "ORIGIN 80 0 -96"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset ? "offset" : "in place");
        expectUndoOracle(
            [&] { Clip_Paste(&clip, map(), 1, nullptr, c.offset, nullptr, true, false, false, "Paste"); },
            "Paste");
        // back() is the newest copy. The original stays at index 0.
        EntityRecord* copy = entities("info_player_start").back();
        std::vector<std::string> origins;
        for (const EPair* p = copy->epairs; p; p = p->next)
            if (strcasecmp(p->key, "origin") == 0) origins.push_back(std::string(p->key) + ' ' + p->value);
        EXPECT_EQ(origins, (std::vector<std::string>{c.origins[0], c.origins[1]}));
        ASSERT_TRUE(Undo_StepUndo(a.undo()));
    }
}

// The texture coordinate a face's mapping gives a point (before division by the texture size).
Vec3 texelAt(const FaceRecord* f, const Vec3& p) {
    // s = sShift + sum of p[i] * sAxis[i] / sScale, and t alike. The unused third component lets
    // the result be a Vec3.
    const TextureInfo& ti = f->texInfo;
    float s = ti.sShift, t = ti.tShift;
    for (int i = 0; i < 3; ++i) {
        s += p[i] * ti.sAxis[i] / ti.sScale;
        t += p[i] * ti.tAxis[i] / ti.tScale;
    }
    return {s, t, 0};
}

TEST_F(ClipboardTest, TextureLockKeepsTheTextureOnMovedFaces) {
    // Each pass uses a local clipboard and its own window settings with TextureLock set. It cleans
    // up at the end, so the next pass starts from an empty world.
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "lock on" : "lock off");
        cMainWindow window;
        window.settings.TextureLock = lock;
        Clipboard local;
        BrushRecord* b = box({0, 0, 0}, {64, 64, 64});
        select(b);
        Clip_Copy(&local, map(), true);
        Map_SelectNone(w());
        // The box's centre (32, 32, 32) is already on the grid, so the copy moves by exactly (40,
        // 8, 0). The home point below subtracts that same offset.
        const float position[3] = {32 + 40, 32 + 8, 32}; // 40 along x and 8 along y from the centre

        Clip_Paste(&local, map(), 1, position, nullptr, nullptr, false, false, false, "Paste");

        BrushRecord* copy = worldBrushes().back();
        for (FaceRecord* f = copy->firstFace; f; f = f->next) {
            // Faces are matched by normal (dot product at least 0.999), not by list position,
            // since the copy's face order is not relied on.
            const FaceRecord* o = b->firstFace; // the original face with the same normal
            while (o &&
                   o->normal[0] * f->normal[0] + o->normal[1] * f->normal[1] + o->normal[2] * f->normal[2] <
                       0.999f)
                o = o->next;
            ASSERT_NE(o, nullptr);
            const Vec3 moved = {f->vertices[0].xyz[0], f->vertices[0].xyz[1], f->vertices[0].xyz[2]};
            const Vec3 home = {moved[0] - 40, moved[1] - 8, moved[2]};
            if (lock) { // the moved point shows the texel its original showed (shifts wrap)
                int32_t width, height;
                f->handle->textureSize(&width, &height);
                // With lock on, the texel may differ only by whole texture widths or heights.
                // std::remainder folds the difference into a half-size window around 0.
                EXPECT_NEAR(std::remainder(texelAt(f, moved)[0] - texelAt(o, home)[0], float(width)), 0.0f,
                            1e-3f);
                EXPECT_NEAR(std::remainder(texelAt(f, moved)[1] - texelAt(o, home)[1], float(height)), 0.0f,
                            1e-3f);
            } else {
                // With lock off, the shifts are copied unchanged, so the texture slides with the
                // move.
                EXPECT_EQ(f->texInfo.sShift, o->texInfo.sShift);
                EXPECT_EQ(f->texInfo.tShift, o->texInfo.tShift);
            }
        }
        // Clears the local clipboard, undoes the paste and deletes the original, so the world has
        // no brushes for the next pass.
        Clip_Clear(&local);
        Undo_StepUndo(a.undo());
        Map_DeleteBrush(w(), b, false);
    }
}

TEST_F(ClipboardTest, PasteOfAnEmptyClipboardOrNoCopiesDoesNothing) {
    // An empty clipboard, zero copies, a null clipboard or a null map each make paste return
    // false. None of them adds a level or a brush.
    EXPECT_FALSE(Clip_Paste(&clip, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste"));
    select(box({0, 0, 0}, {64, 64, 64}));
    Clip_Copy(&clip, map(), true);
    EXPECT_FALSE(Clip_Paste(&clip, map(), 0, nullptr, nullptr, nullptr, true, false, false, "Paste"));
    EXPECT_FALSE(Clip_Paste(nullptr, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste"));
    EXPECT_FALSE(Clip_Paste(&clip, nullptr, 1, nullptr, nullptr, nullptr, true, false, false, "Paste"));
    EXPECT_EQ(Undo_NewestLevel(a.undo()), nullptr);
    EXPECT_EQ(worldBrushes().size(), 1u);
}

TEST_F(ClipboardTest, PasteIntoAnotherMapAndAfterTheSourceCloses) {
    select(box({0, 0, 0}, {64, 64, 64}));
    Clip_Copy(&clip, map(), true);
    TestDocument other;
    // The paste goes into the other document. Clip_ForgetMap then drops the source pointer, and a
    // second paste still works from the clipboard's own records.
    Clip_Paste(&clip, other.map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste");
    Clip_ForgetMap(&clip, map());
    EXPECT_EQ(clip.source, nullptr);
    Clip_Paste(&clip, other.map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste");

    int brushes = 0;
    for (const BrushRecord* b = other.worldspawn->firstBrush; b; b = b->next)
        ++brushes;
    // Two copies in the other map, while the source map still holds only its original.
    EXPECT_EQ(brushes, 2);
    EXPECT_EQ(worldBrushes().size(), 1u);
}

// ---- Renaming ---------------------------------------------------------------------------------

TEST_F(ClipboardTest, KeepConnectionsRenamesLinksInsideEachCopy) {
    // The button targets the door by both spellings of the key. The door's targetname is "door1".
    EntityRecord* button = pointEntity("func_button", {0, 0, 0});
    button->handle->appendKeyValue("target", "door1");
    button->handle->appendKeyValue("TARGET", "door1"); // a file's repeat follows the first
    Test_RefreshEntity(button);
    EntityRecord* door = pointEntity("func_door", {64, 0, 0});
    door->handle->appendKeyValue("targetname", "door1");
    Test_RefreshEntity(door);

    struct Case {
        const char* name;
        bool both;
        bool keep;
        bool renamed;
    };
    // Links are renamed only when keep connections is on and both ends of the link are in the
    // clipboard. The door copied alone keeps "door1" in each copy.
    const Case cases[] = {
        {"two entities, keep", true, true, true},
        {"two entities, no keep", true, false, false},
        {"one entity, keep", false, true, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        select(door);
        if (tc.both) select(button);
        Clip_Copy(&clip, map(), true);
        Map_SelectNone(w());

        expectUndoOracle(
            [&] { Clip_Paste(&clip, map(), 2, nullptr, nullptr, nullptr, true, false, tc.keep, "Paste"); },
            "Paste");

        const std::vector<EntityRecord*> doors = entities("func_door");
        ASSERT_EQ(doors.size(), 3u);
        EXPECT_STREQ(keyValue(door, "targetname"), "door1");
        EXPECT_STREQ(keyValue(button, "target"), "door1");
        for (size_t i = 1; i < doors.size(); ++i)
            EXPECT_EQ(std::string(keyValue(doors[i], "targetname")) != "door1", tc.renamed);
        if (tc.renamed) {
            const std::vector<EntityRecord*> buttons = entities("func_button");
            ASSERT_EQ(buttons.size(), 3u);
            // Each copy's door gets its own new name, different from the other copy's and from
            // "door1".
            EXPECT_STRNE(keyValue(doors[1], "targetname"), keyValue(doors[2], "targetname"));
            for (size_t i = 1; i < 3; ++i) // each copy's button opens that copy's door
                for (const EPair* p = buttons[i]->epairs; p; p = p->next)
                    if (strcasecmp(p->key, "target") == 0) {
                        EXPECT_STREQ(p->value, keyValue(doors[i], "targetname")) << p->key;
                    }
        }
        ASSERT_TRUE(Undo_StepUndo(a.undo()));
    }
}

// ---- Groups -----------------------------------------------------------------------------------

class ClipboardGroupTest : public ClipboardTest {
protected:
    // b1 is added to inner first and to outer after, which builds the chain outer > inner > b1. b2
    // goes straight into outer. Selecting outer makes the whole hierarchy part of the copy.
    void SetUp() override {
        // outer holds inner and b2; inner holds b1.
        b1 = box({0, 0, 0}, {64, 64, 64});
        b2 = box({128, 0, 0}, {192, 64, 64});
        inner = Group_Create(map());
        outer = Group_Create(map());
        Map_AddBrushToGroupChain(b1, inner);
        Map_AddBrushToGroupChain(b1, outer);
        Map_AddBrushToGroupChain(b2, outer);
        select(b1);
        select(b2);
        Map_SelectObject(w(), outer);
    }
    GroupRecord* newestGroup() { return w()->groups; }

    BrushRecord* b1 = nullptr;
    BrushRecord* b2 = nullptr;
    GroupRecord* inner = nullptr;
    GroupRecord* outer = nullptr;
};

TEST_F(ClipboardGroupTest, WholeGroupModePastesACopyOfTheHierarchy) {
    // In whole-group mode the copy takes the selected groups along. Pasting then makes a copy of
    // outer and a copy of inner: 2 + 2 = 4 groups.
    w()->selectionMode = SelectionMode::WholeGroups;
    Clip_Copy(&clip, map(), true);
    Map_SelectNone(w());

    expectUndoOracle(
        [&] { Clip_Paste(&clip, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste"); },
        "Paste");

    ASSERT_EQ(groupCount(), 4);
    const std::vector<BrushRecord*> all = worldBrushes();
    // The in-place copy of b1 is the one whose mins x is 0. The other copy is b2's.
    BrushRecord* c1 = all[2]->mins[0] == 0 ? all[2] : all[3];
    BrushRecord* c2 = c1 == all[2] ? all[3] : all[2];
    ASSERT_NE(c1->group, nullptr);
    EXPECT_NE(c1->group, inner);
    EXPECT_NE(c1->group->parent, nullptr);
    EXPECT_EQ(c1->group->parent, c2->group);
    EXPECT_EQ(c1->outerGroup, c2->group);
    // The inner copy holds b1's copy alone. The outer copy holds the inner copy and b2's copy.
    EXPECT_EQ(c1->group->memberCount, 1);
    EXPECT_EQ(c2->group->memberCount, 2);
    // Only the top group of the copy is selected.
    EXPECT_TRUE(c2->group->flags & GroupFlag::Selected);
    EXPECT_FALSE(c1->group->flags & GroupFlag::Selected);
}

TEST_F(ClipboardGroupTest, IgnoreGroupsModePastesUngrouped) {
    // Ignoring groups, the copies are pasted without any group, and only the two original groups
    // remain.
    w()->selectionMode = SelectionMode::IgnoreGroups;
    Clip_Copy(&clip, map(), true);
    Map_SelectNone(w());

    Clip_Paste(&clip, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste");

    EXPECT_EQ(groupCount(), 2);
    const std::vector<BrushRecord*> all = worldBrushes();
    EXPECT_EQ(all[2]->group, nullptr);
    EXPECT_EQ(all[3]->group, nullptr);
}

TEST_F(ClipboardGroupTest, GroupCopiesPutsEachCopyInItsOwnGroup) {
    w()->selectionMode = SelectionMode::WholeGroups;
    EntityRecord* light = pointEntity("light", {32, 32, 128});
    select(light);
    Clip_Copy(&clip, map(), true);
    Map_SelectNone(w());

    const float offset[3] = {0, 256, 0};
    expectUndoOracle(
        [&] { Clip_Paste(&clip, map(), 2, nullptr, offset, nullptr, true, true, false, "Paste Special"); },
        "Paste Special");

    // Per copy: the copied pair of groups and G.
    ASSERT_EQ(groupCount(), 2 + 2 * 3);
    std::vector<GroupRecord*> tops;
    // The tops are groups with no parent, leaving out the original outer. Only the two new groups
    // qualify, since the copied outers have them as parent.
    for (GroupRecord* g = w()->groups; g; g = g->next)
        if (!g->parent && g != outer) tops.push_back(g);
    ASSERT_EQ(tops.size(), 2u);
    for (const GroupRecord* g : tops) {
        EXPECT_EQ(g->memberCount, 2); // the light and the copy of outer
        EXPECT_TRUE(g->flags & GroupFlag::Selected);
    }
    const std::vector<EntityRecord*> lights = entities("light");
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_NE(lights[1]->group, lights[2]->group);
    EXPECT_TRUE(lights[1]->group == tops[0] || lights[1]->group == tops[1]);
    std::vector<float> ys = {lights[1]->origin[1], lights[2]->origin[1]};
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, std::vector<float>({32.0f + 256.0f, 32.0f + 512.0f}));
}

// ---- Cut --------------------------------------------------------------------------------------

TEST_F(ClipboardTest, CutMovesTheSelectionIntoTheClipboard) {
    const EntityRecord* door = selectOneOfEachKind().door;
    box({512, 0, 0}, {576, 64, 64}); // stays
    const int32_t doorId = door->handle->id;
    // Reset so the check below shows that the cut itself marks the document modified.
    a.doc.modified = false;
    const std::string before = a.dump();

    Clip_Cut(&clip, map(), true);

    EXPECT_TRUE(a.doc.modified);
    EXPECT_STREQ(Undo_NewestLevel(a.undo())->name, "Cut");
    EXPECT_EQ(worldBrushes().size(), 1u);
    EXPECT_TRUE(entities("func_door").empty());
    EXPECT_TRUE(entities("light").empty());
    EXPECT_EQ(w()->selectedBrushes, nullptr);
    EXPECT_EQ(w()->selectedEntities, nullptr);
    // Cutting releases the door's id in the map.
    EXPECT_FALSE(Map_IsIdInUse(w(), doorId));
    // The cut records themselves, detached.
    EXPECT_EQ(clip.mode, ClipMode::Cut);
    ASSERT_NE(clip.entities, nullptr);
    // The records moved into the clipboard are detached: no owner entity, no entity for the brush,
    // and id -1.
    EXPECT_EQ(clip.entities->owner, nullptr);
    ASSERT_NE(clip.worldBrushes, nullptr);
    EXPECT_EQ(clip.worldBrushes->entity, nullptr);
    EXPECT_EQ(clip.worldBrushes->handle->id, -1);

    // Cut records its own level. Undo and redo must match the dumps taken around it.
    const std::string after = a.dump();
    ASSERT_TRUE(Undo_StepUndo(a.undo()));
    EXPECT_EQ(a.dump(), before);
    ASSERT_TRUE(Undo_StepRedo(a.undo()));
    EXPECT_EQ(a.dump(), after);

    // Pasting the cut elsewhere ends the pending state.
    Map_SelectNone(w());
    const float position[3] = {0, 512, 0};
    // Pasting the pending cut sets the mode to Pasted. A later copy or cut then no longer puts the
    // cut objects back.
    expectUndoOracle(
        [&] { Clip_Paste(&clip, map(), 1, position, nullptr, nullptr, true, false, false, "Paste"); },
        "Paste");
    EXPECT_EQ(entities("func_door").size(), 1u);
    EXPECT_EQ(clip.mode, ClipMode::Pasted);
}

TEST_F(ClipboardTest, CutGroupedBrushesRemovesTheirEmptyGroups) {
    BrushRecord* b = box({0, 0, 0}, {64, 64, 64});
    GroupRecord* g = Group_Create(map());
    Map_AddBrushToGroupChain(b, g);
    select(b);
    Map_SelectObject(w(), g);

    // Removing the only brush empties the group, so the cut removes the group too and the
    // clipboard keeps a copy of it with a null handle.
    expectUndoOracle([&] { Clip_Cut(&clip, map(), true); }, "Cut");

    EXPECT_EQ(groupCount(), 0);
    ASSERT_NE(clip.worldBrushes, nullptr);
    ASSERT_NE(clip.worldBrushes->group, nullptr); // a group copy
    EXPECT_EQ(clip.worldBrushes->group->handle, nullptr);

    Map_SelectNone(w());
    // Pasting brings one group back, the new head of the group list, and the pasted brush belongs
    // to it.
    Clip_Paste(&clip, map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste");
    EXPECT_EQ(groupCount(), 1);
    EXPECT_EQ(worldBrushes()[0]->group, w()->groups);
}

TEST_F(ClipboardTest, PendingCutIsRestoredBeforeTheNextCopyOrCut) {
    BrushRecord* b = box({0, 0, 0}, {64, 64, 64});
    EntityRecord* light = pointEntity("light", {-64, 0, 0});
    // Taken before selecting, because the restored objects come back unselected. plainDump ignores
    // serials and brush colours, which restoring may change.
    const std::string reference = a.plainDump(); // unselected
    select(b);
    select(light);
    Clip_Cut(&clip, map(), true);

    // A copy with restore on first puts the pending cut back as a level named "Restore Cut". It
    // then copies the empty selection, which leaves the clipboard with no entities.
    Clip_Copy(&clip, map(), true);

    EXPECT_STREQ(Undo_NewestLevel(a.undo())->name, "Restore Cut");
    EXPECT_EQ(a.plainDump(), reference);
    EXPECT_EQ(clip.mode, ClipMode::Copy);
    EXPECT_EQ(clip.entities, nullptr); // nothing was selected to copy

    // Restoring is itself an undo level.
    const std::string restored = a.plainDump();
    // Undoing "Restore Cut" takes the objects out again, and redo brings them back.
    ASSERT_TRUE(Undo_StepUndo(a.undo()));
    EXPECT_TRUE(worldBrushes().empty());
    ASSERT_TRUE(Undo_StepRedo(a.undo()));
    EXPECT_EQ(a.plainDump(), restored);
}

TEST_F(ClipboardTest, PendingCutIsNotRestoredWhenSwitchedOffOrTheMapClosed) {
    struct Case {
        const char* name;
        bool restore;
        bool close;
    };
    // With restore off, or after the source map is forgotten, the pending cut is not put back. The
    // map stays as the cut left it and "Cut" stays the newest level.
    for (const Case& tc : {Case{"restore off", false, false}, Case{"source closed", true, true}}) {
        SCOPED_TRACE(tc.name);
        select(box({0, 0, 0}, {64, 64, 64}));
        Clip_Cut(&clip, map(), true);
        if (tc.close) Clip_ForgetMap(&clip, map());
        const std::string before = a.dump();

        Clip_Copy(&clip, map(), tc.restore);

        EXPECT_EQ(a.dump(), before);
        EXPECT_TRUE(worldBrushes().empty());
        EXPECT_STREQ(Undo_NewestLevel(a.undo())->name, "Cut");
    }
}

TEST_F(ClipboardTest, UndoingTheCutClearsThePendingCut) {
    select(box({0, 0, 0}, {64, 64, 64}));
    EntityRecord* light = pointEntity("light", {-64, 0, 0});
    select(light);
    Clip_Cut(&clip, map(), true);
    // Undoing the cut itself brings the objects back and sets the mode to Pasted. The copy or cut
    // that follows therefore does not restore them a second time.
    ASSERT_TRUE(Undo_StepUndo(a.undo()));
    EXPECT_EQ(clip.mode, ClipMode::Pasted);
    Map_SelectNone(w());
    const std::string before = a.dump();

    // With nothing selected, neither Copy nor Cut changes the map, so the dump at the end equals
    // the one taken after the undo.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "then Cut" : "then Copy");
        Map_SelectNone(w());
        if (cut)
            Clip_Cut(&clip, map(), true);
        else
            Clip_Copy(&clip, map(), true);
        // The objects are in the map once: undo already brought them back.
        EXPECT_EQ(worldBrushes().size(), 1u);
        EXPECT_EQ(entities("light").size(), 1u);
    }
    EXPECT_EQ(a.dump(), before);
}

TEST_F(ClipboardTest, UndoingAnotherLevelKeepsThePendingCut) {
    select(box({0, 0, 0}, {64, 64, 64}));
    Clip_Cut(&clip, map(), true);
    BrushRecord* other = box({256, 0, 0}, {320, 64, 64});
    // An unrelated level is recorded and undone. Only undoing the cut's own level ends the pending
    // cut, so the mode stays Cut.
    Undo_BeginStep(map(), "Create Block");
    Undo_SaveBrush(a.undo(), other, UndoList::CreatedBrushes, true);
    Undo_EndStep(map());
    ASSERT_TRUE(Undo_StepUndo(a.undo()));
    EXPECT_EQ(clip.mode, ClipMode::Cut);

    // The pending cut is restored: the unrelated block is undone and the cut box is back, which
    // leaves one world brush.
    Clip_Copy(&clip, map(), true);

    EXPECT_STREQ(Undo_NewestLevel(a.undo())->name, "Restore Cut");
    EXPECT_EQ(worldBrushes().size(), 1u);
}

TEST_F(ClipboardTest, CutLeavesTheWorldEntityInTheMap) {
    BrushRecord* b = box({0, 0, 0}, {64, 64, 64});
    select(b);
    Map_SelectObject(w(), a.worldspawn);

    Clip_Cut(&clip, map(), true);

    // The world entity stays first in the list and stays owned by the map. Only its selected brush
    // goes to the clipboard.
    ASSERT_EQ(w()->entities, a.worldspawn);
    EXPECT_EQ(a.worldspawn->owner, map());
    EXPECT_EQ(clip.entities, nullptr);
    ASSERT_NE(clip.worldBrushes, nullptr);
}

// A bare decal entity lies on the brush of a brush entity; cutting the entity takes the brush
// out of the map, so its fragments must leave it.
TEST(ClipboardDecalTest, CutBrushesOfASelectedEntityLeaveTheirDecalFragments) {
    // The decal is a stack record appended to the entity list by hand. It must be taken off the
    // list again before it goes out of scope.
    cTestWorld t;
    ShaderRecord texture;
    texture.width = texture.height = 64;
    EntityModel model{};
    model.entry = &texture;
    EntityRecord decal{};
    decal.flags = EntityFlag::Point;
    decal.modelKind = EntityModelKind::Decal;
    decal.model = &model;
    decal.owner = t.handle();
    List_Append(t.world.entities, t.world.entitiesTail, &decal);
    const float origin[3] = {0, 0, 0};
    EntityRecord* door = Entity_Create(t.handle(), "func_door", origin, 0);
    BrushRecord* brush = makeBox(t.handle(), door, {-64, -64, -64}, {64, 64, 64});
    // The decal box spans -32..32 in x and y and 32..96 in z. It overlaps the door brush (-64..64)
    // from z 32 to 64, so projecting it leaves fragments on that brush.
    for (int i = 0; i < 3; ++i) {
        model.mins[i] = (i == 2 ? 64.0f : 0.0f) - 32.0f;
        model.maxs[i] = (i == 2 ? 64.0f : 0.0f) + 32.0f;
    }
    decal.origin[2] = 64.0f;
    Decal_Project(&decal, &model);
    ASSERT_NE(brush->decalFragments, nullptr);
    Map_SelectObject(&t.world, door);
    Map_SelectObject(&t.world, brush);
    // The flag is cleared here so the check after the cut shows that the cut itself asks for the
    // decal to be projected again.
    decal.flags &= ~EntityFlag::ReprojectDecal;

    Clipboard clip;
    Clip_Cut(&clip, t.handle(), true);

    // Cutting detaches the fragments both ways: the brush holds none, and no fragment points to
    // the brush.
    EXPECT_EQ(brush->decalFragments, nullptr);
    for (auto* f = static_cast<DecalFragment*>(model.fragments); f; f = f->next)
        EXPECT_EQ(f->brush, nullptr);
    EXPECT_TRUE(decal.flags & EntityFlag::ReprojectDecal);
    // Clear the clipboard, free the fragments, then unlink the stack decal, so nothing still
    // refers to the stack records when the test ends.
    Clip_Clear(&clip);
    Decal_FreeFragments(&model);
    List_Remove(t.world.entities, &t.world.entitiesTail, &decal);
}

} // namespace

namespace {

// Closing the map the clipboard was filled from must not leave the clipboard pointing into the
// freed world: the next paste and the program's exit read the source's undo history.
TEST(ClipboardSource, ClosingTheSourceMapKeepsLaterPastesSafe) {
    // Makes a main window only when none exists, and uses that window's clipboard, the one a
    // closing document is expected to reach.
    std::unique_ptr<cMainWindow> own;
    if (!g_mainWindow) own = std::make_unique<cMainWindow>();
    Clipboard& clip = g_mainWindow->clipboard;
    auto source = std::make_unique<TestDocument>();
    Map_SelectObject(source->world(), makeBox(source->map(), source->worldspawn, {0, 0, 0}, {64, 64, 64}));
    Clip_Cut(&clip, source->map(), false); // a pending cut listens to the source's history
    ASSERT_EQ(clip.source, source->map());
    // Destroying the source document clears the clipboard's source pointer, as the check below
    // shows. The cut records stay in the clipboard.
    source.reset();
    EXPECT_EQ(clip.source, nullptr);
    TestDocument target;
    // A paste into a new document still succeeds from the detached records alone.
    EXPECT_TRUE(Clip_Paste(&clip, target.map(), 1, nullptr, nullptr, nullptr, true, false, false, "Paste"));
    EXPECT_NE(target.worldspawn->firstBrush, nullptr);
    // Cleared here because this clipboard belongs to the main window, which may outlive the test.
    Clip_Clear(&clip);
}

} // namespace
