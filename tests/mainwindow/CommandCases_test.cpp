// The commands as the user runs them: a small fixture map in the program's window, the
// answers scripted, the real action triggered. The world must then equal a twin of the fixture
// to which the same document operation was applied, the undo level must bear the command's
// name (none where the command refuses), and Undo must give the world before.
#include "CommandCasesFixture.h"

using namespace commandcases;

TEST_F(CommandCasesTest, ToolsCommands) {
    const int yes = PromptButton::Yes, no = PromptButton::No;
    const CommandCase cases[] = {
        {"rotation in the camera view turns about z",
         "ToolsRotC",
         {{0, 1}, {}},
         {},
         {},
         useCamera,
         1,
         [](const Twin& t) { Map_RotateSelectionCommand(t.world, 2, 90); },
         "Rotate Selection",
         nullptr,
         0},
        {"hollow of two brushes answered No",
         "ToolsHollow",
         {{0, 1}, {}},
         {no},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         nullptr,
         1},
        {"hollow with walls of 0 is refused",
         "ToolsHollow",
         {{0}, {}},
         {},
         {0},
         nullptr,
         1,
         nullptr,
         nullptr,
         "The width of the walls must be non-zero.",
         2},
        {"group in ignore mode is refused",
         "ToolsGroup",
         {{0, 1}, {}},
         {},
         {},
         [](cMainWindow* w) { Window_Action(*w, "ToolsIG")->trigger(); },
         1,
         nullptr,
         nullptr,
         "cannot group objects in group ignore mode",
         0,
         "cmdToolsGroup"},
        {"make detail",
         "ToolsMakeDetail",
         {{0, 2}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_SetDetailCommand(t.world, kDetail, true); },
         "Make Detail",
         nullptr,
         0},
        {"make detail twice opens one level",
         "ToolsMakeDetail",
         {{0, 2}, {}},
         {},
         {},
         nullptr,
         2,
         [](const Twin& t) { Map_SetDetailCommand(t.world, kDetail, true); },
         "Make Detail",
         nullptr,
         0},
        {"make structural of structural brushes does nothing",
         "ToolsMakeStruct",
         {{0}, {}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         nullptr,
         0},
        {"make detail without a brush",
         "ToolsMakeDetail",
         {{}, {"light"}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "There are no eligible selected objects.",
         1},
        {"connect the player start to the light",
         "ToolsEntConn",
         {{}, {"info_player_deathmatch", "light"}},
         {yes},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_ConnectSelectedEntitiesCommand(t.world); },
         "Connect Entities",
         "Connect light to info_player_deathmatch?",
         1},
        {"connect answered No",
         "ToolsEntConn",
         {{}, {"info_player_deathmatch", "light"}},
         {no},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         nullptr,
         1},
        {"connect needs two entities",
         "ToolsEntConn",
         {{}, {"light"}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "You must have exactly two entities selected!\nPlease select source entity first, and then its "
         "target.",
         1,
         "cmdToolsConnectEntities"},
        {"align to view on the known camera",
         "ToolsTexA2View",
         {{0, 1}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_AlignToViewCommand(t.world, t.camera->eye, t.camera->right, t.camera->up); },
         "Align to View",
         nullptr,
         0},
        {"transpose a patch with a brush selected",
         "CurveMatTrans",
         {{0}, {}, true},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             const PatchRandomParams none;
             Map_PatchMatrixMenuCommand(t.world, PatchMatrix::Transpose, &none);
         },
         "Transpose Matrix",
         nullptr,
         0},
        {"transpose without a patch",
         "CurveMatTrans",
         {{0}, {}},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         "There are no eligible selected patches.",
         1},
        {"snap the off-grid brush",
         "ToolsSnapSel",
         {{2}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) { Map_SnapToGridCommand(t.world, false); },
         "Snap to Grid",
         nullptr,
         0},
    };
    for (const CommandCase& c : cases)
        run(c);
}

// The menu entries of the document's editing commands: the map after the action equals the twin
// after the document command, the level bears the command's name and a refusal says why.
TEST_F(CommandCasesTest, EditCurveAndSnapCommands) {
    auto vertexTool = [](cMainWindow* w) { return w->toolSet->get<cVertexTool>(ToolId::Vertex); };
    const CommandCase cases[] = {
        {"randomize with amount 0",
         "CurveMatRand",
         {{}, {}, true},
         {},
         {},
         nullptr,
         1,
         nullptr,
         nullptr,
         nullptr,
         0,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         [](QDialog* d) { d->findChild<QDoubleSpinBox*>(QStringLiteral("sbOffset"))->setValue(0); }},
        // The vertex tool snaps its picked vertices inside the open morph: no level of the command.
        {"Ctrl+B in morph mode snaps by vertex",
         "ToolsSnapSel",
         {{2}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             const float mins[3] = {323, 67, 0}, maxs[3] = {323, 67, 64};
             Map_SnapSelectionCorner(t.world, 16, mins, maxs);
         },
         "Morphing",
         nullptr,
         0,
         nullptr,
         [this](cMainWindow* w) {
             w->toolVertexManipulation();
             cToolDriver driver(top);
             driver.click(driver.at(323, 67));
         },
         [this, vertexTool](cMainWindow* w) { vertexTool(w)->beginMorph(top); },
         [](cMainWindow* w) { w->toolSelect(); }},
        // In a 2D view the copy keeps the clipboard's depth: the light's height, not the height the
        // other views look at (the middle of the brushes).
        {"paste in the top view",
         "EditPaste",
         {{}, {"light"}},
         {},
         {},
         nullptr,
         1,
         [this](const Twin& t) {
             const float at[3] = {96, -64, 64};
             pasteOnTwin(t.world, at);
         },
         "Paste",
         nullptr,
         0,
         nullptr,
         [this](cMainWindow*) {
             copyAndDeselect();
             const float at[3] = {96, -64, 0};
             moveMouse(top, at);
         }},
        // In the camera view the picked point on the front of brush 0, height and all.
        {"paste in the camera view",
         "EditPaste",
         {{1}, {}},
         {},
         {},
         useCamera,
         1,
         [this](const Twin& t) {
             const float at[3] = {32, 0, 48};
             pasteOnTwin(t.world, at);
         },
         "Paste",
         nullptr,
         0,
         nullptr,
         [this](cMainWindow* w) {
             copyAndDeselect();
             const float north[3] = {0, 90, 0};
             w->activeChildWindow()->setCameraAngles(north);
             camera->grabFramebuffer();
             const float at[3] = {32, 0, 48};
             moveMouse(camera, at);
         }},
        // A box dragged in the top view is flat; above every brush, it still reaches brush 1.
        {"select touching a flat top-view box",
         "EditSelTouch",
         {{}, {}},
         {},
         {},
         nullptr,
         1,
         [](const Twin& t) {
             select(t.world, {{1}, {}});
         },
         nullptr,
         nullptr,
         0,
         nullptr,
         nullptr,
         [this](cMainWindow*) {
             SelectionBox& box = document->selectionBoxes[0];
             box = SelectionBox{1, {120, 10, 200}, {200, 20, 200}, 0, 0};
         }},
    };
    for (const CommandCase& c : cases)
        run(c);
}
