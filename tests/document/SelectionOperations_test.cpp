/*
 * Tests deleting the selection and applying a texture to it. Each test builds records through
 * OperationFixture, selects some of them, and takes a dump before running the command. It then
 * checks the entity, brush, group and selection lists directly. Most tests end with
 * expectUndoRedo, which takes the expected undo level name and that earlier dump.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

#include "OperationFixture.h"
#include "document/MapSelection.h"
#include "document/SelectionOperations.h"
#include "map/MapGroup.h"
#include "map/MapPatch.h"
#include "map/PatchRecord.h"

namespace {

class SelectionOperationsTest : public OperationFixture {
protected:
    // Selects the entity and then walks its firstBrush/next list, so the entity and each brush it
    // holds are selected together.
    void selectWithBrushes(EntityRecord* e) {
        Map_SelectObject(w, e);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            Map_SelectObject(w, b);
    }
};

// ---- Delete -----------------------------------------------------------------------------------------

TEST_F(SelectionOperationsTest, DeletingAllBrushesOfAnEntityDeletesIt) {
    EntityRecord* door = brushEntity("func_door");
    cube(door, 0);
    cube(door, 128);
    BrushRecord* keep = cube(worldspawn, 512);
    BrushRecord* gone = cube(worldspawn, 256);
    EntityRecord* light = pointEntity("light", 64);
    selectWithBrushes(door);
    Map_SelectObject(w, gone);
    Map_SelectObject(w, light);
    const std::string before = dump();

    // The false argument keeps path mode off; DeleteCommandPrefersNodesInPathMode passes true.
    ASSERT_TRUE(Map_CmdEditDelete(w, false));

    // entities() leaves out worldspawn, which stays and keeps only the brush keep.
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(worldspawn->firstBrush, keep);
    EXPECT_EQ(worldspawn->lastBrush, keep);
    EXPECT_EQ(w->selectedBrushes, nullptr);
    EXPECT_EQ(w->selectedEntities, nullptr);
    expectUndoRedo("Delete Selection", before);
}

// Undo puts deleted entities back between the ones that stayed, in their old order, and redo
// takes the same ones out again.
TEST_F(SelectionOperationsTest, UndoRestoresDeletedEntitiesAtTheirPlaces) {
    // Builds five lights at x = 0, 64, 128, 192 and 256, with targetnames e0 to e4.
    std::vector<EntityRecord*> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(pointEntity("light", 64.0f * float(i),
                                  QByteArray("e").append(QByteArray::number(i)).constData()));
    // The selection order 3, 0, 2 differs from the list order, so Undo must restore the entities
    // by their old places, not by the order they were selected.
    Map_SelectObject(w, all[3]);
    Map_SelectObject(w, all[0]);
    Map_SelectObject(w, all[2]);
    auto names = [&] {
        std::string list;
        for (EntityRecord* e : entities())
            list += key(e, "targetname") + " ";
        return list;
    };
    const std::string before = dump();
    Map_DeleteSelection(w);
    // Deleting e0, e2 and e3 leaves e1 and e4, still in list order.
    EXPECT_EQ(names(), "e1 e4 ");
    ASSERT_TRUE(Undo_StepUndo(history));
    EXPECT_EQ(names(), "e0 e1 e2 e3 e4 ");
    EXPECT_EQ(dump(), before);
    ASSERT_TRUE(Undo_StepRedo(history));
    EXPECT_EQ(names(), "e1 e4 ");
}

TEST_F(SelectionOperationsTest, DeletingSomeBrushesKeepsTheEntityDeselected) {
    EntityRecord* door = brushEntity("func_door");
    BrushRecord* stays = cube(door, 0);
    BrushRecord* goes = cube(door, 128);
    Map_SelectObject(w, goes);
    const std::string before = dump();
    Map_DeleteSelection(w);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(door->firstBrush, stays);
    EXPECT_EQ(door->lastBrush, stays);
    // Only one of the door's brushes was selected, so after the delete the door remains and
    // carries no Selected flag.
    EXPECT_EQ(door->flags & EntityFlag::Selected, 0u);
    expectUndoRedo("Delete Selection", before);
}

TEST_F(SelectionOperationsTest, DeletingTheLastMembersRemovesTheirGroup) {
    BrushRecord* a = cube(worldspawn, 0);
    BrushRecord* b = cube(worldspawn, 128);
    // Both brushes go into one group, so deleting them leaves the group empty; the group and
    // selected-group lists must then be null.
    GroupRecord* g = Group_Create(map());
    Group_AddBrush(g, a);
    Group_AddBrush(g, b);
    Map_SelectGroup(w, g);
    const std::string before = dump();
    Map_DeleteSelection(w);
    EXPECT_EQ(w->groups, nullptr);
    EXPECT_EQ(w->selectedGroups, nullptr);
    expectUndoRedo("Delete Selection", before);
}

TEST_F(SelectionOperationsTest, DeleteCommandPrefersNodesInPathMode) {
    // Builds a path of three nodes; the first node and a world brush are both selected.
    PathRecord* p = path("track", 3);
    BrushRecord* b = cube(worldspawn, 0);
    Map_SelectObject(w, p->firstNode);
    Map_SelectObject(w, b);
    // In path mode only the node is deleted, so the path drops from 3 to 2 nodes and the brush
    // stays.
    ASSERT_TRUE(Map_CmdEditDelete(w, true));
    EXPECT_EQ(nodeCount(p), 2);
    EXPECT_EQ(worldspawn->firstBrush, b);
    // With the node gone, the next delete takes the brush; the third call returns false because
    // nothing is left to delete.
    ASSERT_TRUE(Map_CmdEditDelete(w, true));
    EXPECT_EQ(worldspawn->firstBrush, nullptr);
    EXPECT_FALSE(Map_CmdEditDelete(w, true));
}

// ---- Apply texture ----------------------------------------------------------------------------------

TEST_F(SelectionOperationsTest, ApplyTextureToBrushesChangesOnlyDifferingNames) {
    BrushRecord* mixed = cube(worldspawn, 0, "base/wall");
    // Only the first face already uses base/floor, so the brush mixes two names.
    mixed->firstFace->handle->setTextureName("base/floor");
    BrushRecord* other = cube(worldspawn, 128, "base/wall");
    Map_SelectObject(w, mixed);
    // Clears NeedsUpdate so any flag seen afterwards was set by the operation itself.
    for (FaceRecord* f = mixed->firstFace; f; f = f->next)
        f->flags &= ~FaceFlags::NeedsUpdate;
    const std::string before = dump();

    ASSERT_TRUE(Map_CmdApplyTexture(w, "base/floor"));

    for (FaceRecord* f = mixed->firstFace; f; f = f->next)
        EXPECT_STREQ(f->texInfo.name, "base/floor");
    // The unselected brush keeps base/wall.
    EXPECT_STREQ(other->firstFace->texInfo.name, "base/wall");
    expectUndoRedo("Apply Texture", before);
}

TEST_F(SelectionOperationsTest, ApplyTextureToFacesLeavesMatchingFacesUnmarked) {
    BrushRecord* b = cube(worldspawn, 0, "base/wall");
    FaceRecord* same = b->firstFace;
    FaceRecord* differing = b->lastFace;
    same->handle->setTextureName("base/floor");
    for (FaceRecord* f = b->firstFace; f; f = f->next)
        f->flags &= ~FaceFlags::NeedsUpdate;
    Map_SelectObject(w, same);
    Map_SelectObject(w, differing);

    Map_ApplyTexture(w, "base/floor");

    EXPECT_STREQ(differing->texInfo.name, "base/floor");
    // A face that already has the requested name is left unmarked.
    EXPECT_EQ(same->flags & FaceFlags::NeedsUpdate, 0u);
    // The second face was not selected and keeps base/wall.
    EXPECT_STREQ(b->firstFace->next->texInfo.name, "base/wall");
    EXPECT_EQ(newestLevelName(), "Apply Texture");
    EXPECT_TRUE(doc.modified);
}

TEST_F(SelectionOperationsTest, ApplyTextureReachesPatches) {
    BrushRecord* carrier = Brush_Create(map(), worldspawn);
    const TextureInfo info = texture("base/wall");
    // The brush carries a 3 by 3 patch instead of faces, and update(0) refreshes worldspawn before
    // it is selected.
    Patch_Create(carrier, &info, 3, 3);
    worldspawn->handle->update(0);
    Map_SelectObject(w, carrier);
    const std::string before = dump();
    Map_ApplyTexture(w, "base/floor");
    // Applying the texture reaches the patch's own texInfo.
    EXPECT_STREQ(carrier->patch->texInfo.name, "base/floor");
    expectUndoRedo("Apply Texture", before);
}

} // namespace
