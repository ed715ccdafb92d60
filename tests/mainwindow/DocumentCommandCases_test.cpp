// The document commands as the user runs them, each against its twin (see CommandCasesFixture.h).
#include "CommandCasesFixture.h"

using namespace commandcases;

// Each case runs its action in the window and applies the twin operation to a copy of the fixture.
// The two worlds must then match, and the undo level must carry the given name, or none where the
// command refuses.
TEST_F(CommandCasesTest, DocumentCommands) {
    // Brush 1 moved onto brush 0 (overlapping, or set against it).
    auto overlap = [](cMainWindow* w) { moveSelection(windowWorld(w), -96); };
    // Selects only the first brush of the func_door entity, so the window and the twin start from
    // the same selection.
    auto doorBrush = [](MapWorld* world) {
        Map_SelectNone(world);
        Map_SelectObject(world, entityOf(world, "func_door")->firstBrush);
    };
    const CommandCase cases[] = {
        {"carve brush 0 by brush 1",
         "ToolsCarve",
         {{1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             // The twin repeats the same -96 move that the overlap setup makes in the window, so
             // the carve sees the brushes overlapping in both worlds.
             moveSelection(t.world, -96);
             Map_CmdCarve(t.world);
         },
         "Carve",
         nullptr,
         0,
         nullptr,
         overlap},
        {"carve without a brush",
         "ToolsCarve",
         {{}, {"light"}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "There are no eligible selected objects.",
         1},
        {"merge two boxes side by side",
         "ToolsMerge",
         {{1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             // Mirrors the window setup: brush 1 moved by -64 to sit beside brush 0, then both
             // brushes selected.
             moveSelection(t.world, -64);
             select(t.world, {{0, 1}, {}});
             Map_Merge(t.world);
         },
         "Merge",
         nullptr,
         0,
         nullptr,
         [](cMainWindow* w) {
             besides(w);
             select(windowWorld(w), {{0, 1}, {}});
             // The selection was changed in the world directly, so the window is told about it
             // before the action runs.
             w->notifySelectionChanged();
         }},
        {"merge of one brush",
         "ToolsMerge",
         {{0}, {}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "At least two brushes must be selected.",
         1},
        {"merge of two boxes apart",
         "ToolsMerge",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "can't add a set of brushes with a concave hull!",
         0},
        {"group",
         "ToolsGroup",
         {{0, 1}, {"light"}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_GroupSelection(t.world); },
         "Group",
         nullptr,
         0},
        {"ungroup",
         "ToolsUngroup",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             // The window setup groups first by triggering ToolsGroup, so the twin groups before
             // it ungroups.
             Map_GroupSelection(t.world);
             Map_UngroupSelection(t.world);
         },
         "Ungroup",
         nullptr,
         0,
         nullptr,
         [](cMainWindow* w) { Window_Action(*w, "ToolsGroup")->trigger(); }},
        {"group of a grouped selection",
         "ToolsGroup",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_GroupSelection(t.world); },
         nullptr,
         "cannot group objects that already belong to the same group",
         0,
         nullptr,
         [](cMainWindow* w) { Window_Action(*w, "ToolsGroup")->trigger(); }},
        {"move the door's brush to the world",
         "ToolsToWorld",
         {{}, {}},
         {},
         {},
         nullptr,
         1,
         [doorBrush](const Twin& t) {
             // The twin makes the same door-brush selection as the window setup before moving it
             // to the world.
             doorBrush(t.world);
             Map_MoveToWorld(t.world);
         },
         "Move to World",
         nullptr,
         0,
         nullptr,
         [doorBrush](cMainWindow* w) { doorBrush(windowWorld(w)); }},
        {"tie two world brushes to a new entity",
         "ToolsToEntity",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             // Receives the entity the tie creates; the comparison only needs the world, so the
             // result is not used.
             EntityRecord* made = nullptr;
             Map_TieToEntity(t.world, "func_wall", &made);
         },
         "Tie to Entity",
         nullptr,
         0,
         nullptr,
         [](cMainWindow* w) { w->tieClassName = QStringLiteral("func_wall"); }},
        {"delete brushes and a light",
         "EditDelete",
         {{0, 2}, {"light"}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_DeleteSelection(t.world); },
         "Delete Selection",
         nullptr,
         0},
        {"apply the current texture",
         "ToolTex",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_ApplyTexture(t.world, "base_wall/concrete"); },
         "Apply Texture",
         nullptr,
         0,
         nullptr,
         [](cMainWindow* w) { w->currentTextureName = QStringLiteral("base_wall/concrete"); }},
    };
    // Runs the cases one after another, each through the fixture's run.
    for (const CommandCase& c : cases)
        run(c);
}
