// Random editing on a small map: every step, all levels are undone and redone again, each state
// compared with the dump taken when it was live; at the end the map is saved and loaded. A
// handful of fixed seeds run here; more run by hand:
//   ZARV_PROPERTY_SEEDS=1-500 ZARV_PROPERTY_STEPS=40 document_tests --gtest_filter='EditingProperty*'
// (seeds as a list of numbers and ranges, e.g. "3,7,100-120").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "OperationFixture.h"
#include "PropertySeeds.h"
#include "UndoOracle.h"
#include "document/CarveMerge.h"
#include "document/HollowClip.h"
#include "document/Clipboard.h"
#include "document/Grouping.h"
#include "document/MapSelection.h"
#include "document/MapTransform.h"
#include "document/PatchMatrix.h"
#include "document/PathOperations.h"
#include "document/Primitives.h"
#include "document/SelectionOperations.h"
#include "document/VisGroup.h"
#include "kstdlib/krandom.h"
#include "map/MapGroup.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"

namespace {

// Compared dumps include serials and leave out the selection, so undo must bring back the same
// objects. Selection is checked separately through the selection lists.
constexpr uint32_t kCompared = WorldDumpFlag::Serials | WorldDumpFlag::NoSelection;

class EditingPropertyTest : public OperationFixture {
public:
    // The undo history is reset after the fixture's setup, so only levels made during a run are
    // counted.
    void SetUp() override {
        OperationFixture::SetUp();
        refresh(worldspawn);
        Undo_Reset(history);
        history->levelCount = 400; // no level is recycled during a run
    }
    void TearDown() override {
        // The clipboard forgets this map before the fixture frees it, so a later paste never
        // refers to freed records.
        Clip_ForgetMap(&clip, map()); // as closing the map does
        Clip_Clear(&clip);
        OperationFixture::TearDown();
    }

    std::string compared() { return Map_DumpWorld(w, kCompared).toStdString(); }

    // ---- The starting map ------------------------------------------------------------------------
    void buildMap() {
        // Three world cubes at offsets 0, 128 and 256.
        for (int i = 0; i < 3; ++i)
            cube(worldspawn, float(128 * i));
        EntityRecord* door = brushEntity("func_door");
        cube(door, 0)->handle->update(0);
        const float lo[3] = {0, 128, 0};
        const float hi[3] = {64, 192, 128};
        box(door, lo, hi);
        pointEntity("light", 300);
        pointEntity("info_player_start", 420, "start");
        path("route", 3, PathType::OneWay, 0);
        // A patch made as the curve rows make it, recorded as its own level and then forgotten.
        PrimitiveParams p{};
        p.map = map();
        p.texInfo = texture("base/curve");
        p.flags = PrimitiveFlag::Handedness;
        p.axes[0] = 0;
        p.axes[1] = 1;
        p.axes[2] = 2;
        const float pl[3] = {0, -256, 0}, ph[3] = {128, -128, 64};
        std::memcpy(p.mins, pl, sizeof pl);
        std::memcpy(p.maxs, ph, sizeof ph);
        Prim_CreateCurveCylinder3(&p);
        // An overlay quad on a brush of the world entity.
        BrushRecord* carrier = Brush_Create(map(), worldspawn);
        const TextureInfo poster = texture("decals/poster");
        OverlayRecord* o = Overlay_Create(carrier, &poster);
        const float corners[4][2] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
        for (int i = 0; i < 4; ++i) {
            o->corners[i].xyz[0] = corners[i][0] + 256;
            o->corners[i].xyz[1] = corners[i][1];
            o->corners[i].xyz[2] = 65;
        }
        // The overlay's geometry is updated first, then its carrier brush.
        o->handle->update(OverlayUpdate::Geometry);
        carrier->handle->update(0);
        // With no selection and no undo levels, undoing a whole trail must end at exactly this
        // map.
        Map_SelectNone(w);
        Undo_Reset(history);
    }

    // ---- Random choices --------------------------------------------------------------------------
    int pick(int n) { return n <= 0 ? 0 : int(rng() % uint32_t(n)); }
    bool coin() { return rng() & 1; }

    // Ids of every entity, brush, group and node.
    std::vector<int32_t> objectIds() {
        std::vector<int32_t> ids;
        auto add = [&ids](const void* r) {
            if (const cMapObject* h = Object_FromRecord(r); h && h->id != -1) ids.push_back(h->id);
        };
        for (const EntityRecord* e = w->entities; e; e = e->next) {
            add(e);
            for (const BrushRecord* b = e->firstBrush; b; b = b->next)
                add(b);
        }
        for (const GroupRecord* g = w->groups; g; g = g->next)
            add(g);
        for (const PathRecord* p = w->paths; p; p = p->next)
            for (const NodeRecord* n = p->firstNode; n; n = n->next)
                add(n);
        return ids;
    }
    // Face ids, for the face selection mode.
    std::vector<int32_t> faceIds() {
        std::vector<int32_t> ids;
        for (const EntityRecord* e = w->entities; e; e = e->next)
            for (const BrushRecord* b = e->firstBrush; b; b = b->next)
                for (const FaceRecord* f = b->firstFace; f; f = f->next)
                    if (const cMapObject* h = Object_FromRecord(f); h && h->id != -1) ids.push_back(h->id);
        return ids;
    }
    // Mostly whole groups; sometimes groups ignored or faces.
    void selectRandomly() {
        Map_SelectNone(w);
        Map_DeselectNodes(w);
        // Ten outcomes: 0 to 6 select whole groups (7 of 10), 7 and 8 ignore groups, 9 selects
        // faces.
        const int mode = pick(10);
        w->selectionMode = mode < 7 ? SelectionMode::WholeGroups
                                    : (mode < 9 ? SelectionMode::IgnoreGroups : SelectionMode::Faces);
        const std::vector<int32_t> ids = w->selectionMode == SelectionMode::Faces ? faceIds() : objectIds();
        // One to three picks from the ids, which may repeat the same id.
        const int count = 1 + pick(3);
        for (int i = 0; i < count && !ids.empty(); ++i)
            Map_SelectById(w, ids[size_t(pick(int(ids.size())))], false);
    }
    PathRecord* randomPath() {
        std::vector<PathRecord*> paths;
        for (PathRecord* p = w->paths; p; p = p->next)
            paths.push_back(p);
        return paths.empty() ? nullptr : paths[size_t(pick(int(paths.size())))];
    }
    bool patchSelected() const {
        for (const BrushRecord* b = w->selectedBrushes; b; b = b->selNext)
            if (b->patch) return true;
        return false;
    }
    bool anythingSelected() const { return w->selectedBrushes || w->selectedEntities; }

    // ---- Operations --------------------------------------------------------------------------------
    // One user action the way its caller runs it. False: nothing was done (no level).
    struct Operation {
        const char* name;
        bool undoable; // opens a level when done
        std::function<bool(EditingPropertyTest&)> run;
    };

    // A move or scale as the tools make it: one step, the selection recorded, transformed, the
    // step closed.
    bool transformSelection(const char* name, const float matrix[12]) {
        if (!anythingSelected()) return false;
        Undo_BeginStep(map(), name);
        Undo_RecordSelectedBrushesChanged(map(), 1);
        Undo_RecordSelectedEntitiesChanged(map());
        TransformParams params{};
        params.matrix = matrix;
        params.viewAxisA = params.viewAxisB = -1;
        Map_TransformSelection(w, nullptr, nullptr, &params);
        Undo_EndStep(map());
        return true;
    }
    // A point entity as a plugin makes one: created, selected, recorded.
    bool createEntity() {
        // The origin lies on a 64-unit grid: x from 0 to 448, y from 0 to 192, z fixed at 32.
        const float origin[3] = {float(64 * pick(8)), float(64 * pick(4)), 32};
        Undo_BeginStep(map(), "Create Entity");
        Map_SelectNone(w);
        EntityRecord* e = Entity_Create(map(), coin() ? "light" : "info_null", origin, EntityFlag::Point);
        e->handle->appendKeyValue("classname", e->classname);
        refresh(e);
        // The selection was cleared at the start of the step, so the recorded selection holds only
        // the new entity.
        Map_SelectObject(w, e);
        Undo_RecordSelectedEntitiesCreated(map());
        Undo_EndStep(map());
        return true;
    }
    bool createPrimitive(PrimitiveCreateFn create, int32_t count) {
        PrimitiveParams p{};
        p.map = map();
        p.texInfo = texture("base/new");
        p.count = count;
        p.flags = PrimitiveFlag::Handedness; // the top view's (x, y, z)
        p.axes[0] = 0;
        p.axes[1] = 1;
        p.axes[2] = 2;
        // The box is 64 by 64, with x from 0 to 576, y from -192 to 128, and a top at 32, 64 or
        // 96.
        const float x = float(64 * pick(10)), y = float(64 * (pick(6) - 3));
        const float lo[3] = {x, y, 0}, hi[3] = {x + 64, y + 64, float(32 + 32 * pick(3))};
        std::memcpy(p.mins, lo, sizeof lo);
        std::memcpy(p.maxs, hi, sizeof hi);
        Map_SelectNone(w);
        // Counts as done only when the create function returns 1.
        return create(&p) == 1;
    }

    // Built once and indexed by the random generator. Reordering or adding an entry changes which
    // operations each seed runs.
    static const std::vector<Operation>& operations() {
        using T = EditingPropertyTest;
        static const std::vector<Operation> list = {
            {"create brush", true, [](T& t) { return t.createPrimitive(Prim_CreateBlock, 0); }},
            {"create cylinder", true, [](T& t) { return t.createPrimitive(Prim_CreateCylinder, 6); }},
            {"create patch", true, [](T& t) { return t.createPrimitive(Prim_CreateCurveBlock, 0); }},
            {"create entity", true, [](T& t) { return t.createEntity(); }},
            {"move", true,
             [](T& t) {
                 // Three rows of four with the translation in the last column. The move is along x
                 // and y by multiples of 16, from -64 to 64.
                 const float matrix[12] = {
                     1, 0, 0, float(16 * (t.pick(9) - 4)), 0, 1, 0, float(16 * (t.pick(9) - 4)), 0, 0, 1, 0};
                 return t.transformSelection("Move", matrix);
             }},
            {"scale", true,
             [](T& t) {
                 float matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
                 const int axis = t.pick(3);
                 // The diagonal entry of one axis becomes 2 or 0.5; the others stay 1.
                 matrix[axis * 4 + axis] = t.coin() ? 2.0f : 0.5f;
                 return t.transformSelection("Scale", matrix);
             }},
            {"snap", true, [](T& t) { return Map_SnapToGridCommand(t.w, t.coin()); }},
            {"align", true, [](T& t) { return Map_AlignSelectionCommand(t.w, t.pick(3), t.pick(2)); }},
            {"rotate", true,
             [](T& t) { return Map_RotateSelectionCommand(t.w, t.pick(3), t.coin() ? 90.0f : 45.0f); }},
            {"flip", true, [](T& t) { return Map_FlipSelectionCommand(t.w, t.pick(3)); }},
            {"group", true, [](T& t) { return Map_CmdGroup(t.w); }},
            {"ungroup", true,
             [](T& t) {
                 // A group picked by its id when none is selected: groups are few.
                 std::vector<GroupRecord*> groups;
                 for (GroupRecord* g = t.w->groups; g; g = g->next)
                     groups.push_back(g);
                 // When no group is selected, a group is selected by id in whole-group mode, so
                 // ungroup runs more often than a random pick would allow.
                 if (!t.w->selectedGroups && !groups.empty()) {
                     t.w->selectionMode = SelectionMode::WholeGroups;
                     Map_SelectById(t.w, Object_FromRecord(groups[size_t(t.pick(int(groups.size())))])->id,
                                    false);
                 }
                 if (!t.w->selectedGroups) return false;
                 if (!t.anythingSelected()) { // a nested group alone: the command would refuse
                     Map_UngroupSelection(t.w);
                     return true;
                 }
                 return Map_CmdUngroup(t.w);
             }},
            {"move to world", true,
             [](T& t) {
                 // Done only when a selected brush belongs to a non-world entity.
                 for (const BrushRecord* b = t.w->selectedBrushes; b; b = b->selNext)
                     if (!(b->entity->flags & EntityFlag::World)) {
                         Map_MoveToWorld(t.w);
                         return true;
                     }
                 return false;
             }},
            {"tie to entity", true,
             [](T& t) {
                 // Into a new entity, one per brush, or into a brush entity of the map.
                 EntityRecord* into = nullptr;
                 // 0 passes a null target, 1 makes one entity per brush, and 2 passes the last
                 // brush entity in the list that has brushes, or null if there is none.
                 const int how = t.pick(3);
                 if (how == 1) return Map_TieEachToEntity(t.w, "func_wall", &into);
                 if (how == 2)
                     for (EntityRecord* e = t.w->entities; e; e = e->next)
                         if (!(e->flags & (EntityFlag::World | EntityFlag::Point)) && e->firstBrush) into = e;
                 return Map_TieToEntity(t.w, "func_wall", &into);
             }},
            {"carve", true,
             [](T& t) {
                 if (!t.w->selectedBrushes) return false;
                 Map_Carve(t.w);
                 return true;
             }},
            {"merge", true, [](T& t) { return t.w->selectedBrushes && Map_Merge(t.w); }},
            {"hollow", true,
             [](T& t) { return t.w->selectedBrushes && Map_MakeHollow(t.w, t.coin() ? 8.0f : -8.0f); }},
            {"clip", true,
             [](T& t) {
                 // An axis-aligned plane facing either way, 0 to 64 units out, with keep from 1 to
                 // 3.
                 float normal[3] = {0, 0, 0};
                 normal[t.pick(3)] = t.coin() ? 1.0f : -1.0f;
                 const float dist = float(16 * t.pick(5));
                 const int keep = 1 + t.pick(3);
                 return t.w->selectedBrushes && Map_ClipObjects(t.w, normal, dist, keep);
             }},
            {"delete", true,
             [](T& t) {
                 if (!t.anythingSelected()) return false;
                 Map_DeleteSelection(t.w);
                 return true;
             }},
            {"cut", true,
             [](T& t) {
                 if (!t.anythingSelected()) return false;
                 Clip_Cut(&t.clip, t.map(), false);
                 return true;
             }},
            {"paste", true,
             [](T& t) {
                 // Sometimes the current selection is copied first, so a paste may use a fresh
                 // copy or whatever an earlier cut or copy left.
                 if (t.anythingSelected() && t.coin()) Clip_Copy(&t.clip, t.map(), false);
                 if (!Clip_HasContent(&t.clip)) return false;
                 const float offset[3] = {64, 64, 0};
                 const float rotation[3] = {0, 0, 90};
                 // Pastes one or two times, with the 90-degree rotation half of the time.
                 return Clip_Paste(&t.clip, t.map(), 1 + t.pick(2), nullptr, offset,
                                   t.coin() ? rotation : nullptr, true, t.coin(), t.coin(), "Paste");
             }},
            {"apply texture", true,
             [](T& t) {
                 if (!t.anythingSelected()) return false;
                 Map_ApplyTexture(t.w, t.coin() ? "base/other" : "base/wall");
                 return true;
             }},
            {"patch matrix", true,
             [](T& t) {
                 static const int32_t commands[] = {PatchMatrix::Invert, PatchMatrix::Transpose,
                                                    PatchMatrix::AppendRows, PatchMatrix::PrependColumns,
                                                    PatchMatrix::RemoveLastRows};
                 // pick(5) covers the five commands in the table.
                 return t.patchSelected() && Map_PatchMatrixMenuCommand(t.w, commands[t.pick(5)], nullptr);
             }},
            {"add nodes", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 if (!p || !p->firstNode) return false;
                 Map_DeselectNodes(t.w);
                 // firstNode is non-null here, so nodeCount is at least 1 and the picked index is
                 // valid.
                 Map_SelectObject(t.w, t.nodeAt(p, t.pick(t.nodeCount(p))));
                 Map_AddPathNodes(t.w, 0, 1);
                 return true;
             }},
            {"reverse path", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 if (!p || t.nodeCount(p) < 2) return false;
                 Map_ReversePath(t.w, p);
                 return true;
             }},
            {"split path", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 // Splitting at the second node requires at least three nodes.
                 return p && t.nodeCount(p) >= 3 && Map_SplitPath(t.w, t.nodeAt(p, 1), 0, 1);
             }},
            {"delete nodes", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 if (!p || !p->firstNode) return false;
                 Map_DeselectNodes(t.w);
                 Map_SelectObject(t.w, t.nodeAt(p, t.pick(t.nodeCount(p))));
                 Map_DeleteSelectedNodes(t.w);
                 return true;
             }},
            {"merge paths", true,
             [](T& t) {
                 std::vector<PathRecord*> paths;
                 for (PathRecord* p = t.w->paths; p; p = p->next)
                     if (t.nodeCount(p) >= 2) paths.push_back(p);
                 if (paths.size() < 2) return false;
                 PathRecord* from = paths[size_t(t.pick(int(paths.size())))];
                 PathRecord* into = paths[size_t(t.pick(int(paths.size())))];
                 // Both picks may name the same path; that counts as not done.
                 return from && into && from != into && t.nodeCount(from) >= 2 && into->lastNode &&
                        Map_MergePaths(t.w, from->firstNode, into->lastNode);
             }},
            {"delete path", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 if (!p) return false;
                 Map_DeletePath(t.w, p, true);
                 return true;
             }},
            {"convert path", true,
             [](T& t) {
                 PathRecord* p = t.randomPath();
                 return p && Map_ConvertPath(t.w, p);
             }},
            // Visgroup memberships are not undo steps: the checks start again from here.
            {"assign visgroup", false,
             [](T& t) {
                 if (!t.anythingSelected()) return false;
                 // A new visgroup is made when the map has none, or on a coin toss; otherwise the
                 // first one is reused.
                 VisGroup* set = t.w->visGroups->empty() || t.coin() ? Map_CreateVisGroup(t.w, "set")
                                                                     : t.w->visGroups->begin()->second;
                 Map_AssignSelectionToVisGroup(t.w, set->id);
                 return true;
             }},
        };
        return list;
    }

    // Every brush is closed: its polygons stay inside the map's extent.
    void expectBrushesBounded() {
        // A coordinate beyond 65536 in any face vertex fails the check. Only the first such vertex
        // is reported.
        for (const EntityRecord* e = w->entities; e; e = e->next)
            for (const BrushRecord* b = e->firstBrush; b; b = b->next)
                for (const FaceRecord* f = b->firstFace; f; f = f->next)
                    for (int32_t i = 0; i < f->vertexCount; ++i)
                        for (float v : f->vertices[i].xyz)
                            if (std::fabs(v) > 65536.0f) {
                                ADD_FAILURE()
                                    << "brush " << b->serial << " face " << f->serial << " reaches " << v;
                                return;
                            }
    }

    // ---- The checks --------------------------------------------------------------------------------
    // Undoes every level, each state compared with the one before its operation, then redoes
    // every level, each compared with the state after it. The map is left as it was.
    void checkUndoAllRedoAll(const std::string& context) {
        // `i-- > 0` counts down from size - 1 to 0 without wrapping; for three levels it visits 2,
        // 1, 0.
        for (size_t i = after.size(); i-- > 0;) {
            ASSERT_TRUE(Undo_StepUndo(history)) << context << ": undo of " << names[i];
            ASSERT_EQ(compared(), before[i]) << context << ": undo of " << names[i] << " (step " << i << ")";
            Test_ExpectSelectionListsMatchFlags(w);
            Test_ExpectGroupCountsMatchLinks(w);
        }
        // Only recorded levels exist after the reset, so one undo beyond after.size() must fail.
        ASSERT_FALSE(Undo_StepUndo(history)) << context << ": a level too many";
        for (size_t i = 0; i < after.size(); ++i) {
            ASSERT_TRUE(Undo_StepRedo(history)) << context << ": redo of " << names[i];
            ASSERT_EQ(compared(), after[i]) << context << ": redo of " << names[i] << " (step " << i << ")";
            Test_ExpectSelectionListsMatchFlags(w);
            Test_ExpectGroupCountsMatchLinks(w);
        }
        // The redo list must be empty again, leaving the map at the newest state.
        ASSERT_FALSE(Undo_StepRedo(history)) << context;
    }

    void runSeed(uint32_t seed, int steps) {
        // Two generators are seeded: rng drives the test's choices and K_SRand the library's own
        // randomness. A seed therefore replays the same run.
        rng.seed(seed);
        K_SRand(int(seed));
        buildMap();
        before.clear();
        after.clear();
        names.clear();
        std::string trail;
        for (int step = 0; step < steps; ++step) {
            selectRandomly();
            // Every operation has the same chance regardless of the selection; those that cannot
            // act return false.
            const Operation& op = operations()[size_t(pick(int(operations().size())))];
            // The dump and the newest level are taken before the run, so afterwards they give the
            // "before" state and show whether a level was added.
            const std::string state = compared();
            const UndoLevel* newest = Undo_NewestLevel(history);
            if (!op.run(*this)) continue;
            trail += std::string(trail.empty() ? "" : ", ") + op.name;
            ++done[op.name];
            const std::string context = "seed " + std::to_string(seed) + " after " + trail;
            Test_ExpectGroupCountsMatchLinks(w);
            Test_ExpectSelectionListsMatchFlags(w);
            Test_ExpectGroupCountsMatchLinks(w);
            expectBrushesBounded();
            // Stops at the first failure, adding the trail of operations that led there.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << context;
                return;
            }
            if (!op.undoable) {
                // Earlier levels apply to a map the step changed outside them: start again.
                Undo_Reset(history);
                // The stored states are cleared with the history, so the next check only undoes
                // levels made from here on.
                before.clear();
                after.clear();
                names.clear();
                continue;
            }
            if (Undo_NewestLevel(history) == newest) continue; // done without a level
            before.push_back(state);
            after.push_back(compared());
            names.push_back(op.name);
            // Every recorded step undoes and redoes the whole trail, so a run of n levels costs
            // about n² state comparisons.
            checkUndoAllRedoAll(context);
            if (::testing::Test::HasFailure()) return;
        }
        // The final map must come back unchanged from a save and load, selection aside.
        Test_ExpectSameAfterSaveAndLoad(w, WorldDumpFlag::NoSelection,
                                        ("seed " + std::to_string(seed)).c_str());
    }

    Clipboard clip;
    std::map<std::string, int> done; // operations done, for runs by hand
    std::mt19937 rng;
    // before[i], after[i] and names[i] describe the same undo level, in the order the levels were
    // made.
    std::vector<std::string> before, after;
    std::vector<const char*> names;
};

TEST_F(EditingPropertyTest, RandomEditingUndoesAndRedoesExactly) {
    const std::vector<uint32_t> seeds = Test_PropertySeeds("ZARV_PROPERTY_SEEDS", {1, 2, 3, 4, 5, 6});
    const int steps = Test_PropertyCount("ZARV_PROPERTY_STEPS", 24);
    for (uint32_t seed : seeds) {
        // Each seed gets a fresh fixture. The first pass tears down the setup gtest already ran,
        // and gtest tears down the last one.
        TearDown();
        SetUp();
        runSeed(seed, steps);
        if (HasFailure()) break; // the first failing seed tells enough
    }
    // Counts of the operations done are printed only for runs by hand.
    if (std::getenv("ZARV_PROPERTY_SEEDS"))
        for (const auto& [name, count] : done)
            std::printf("%6d %s\n", count, name.c_str());
}

} // namespace
