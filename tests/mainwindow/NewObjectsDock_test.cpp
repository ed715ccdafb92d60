/*
 * Tests the main window's objects dock: the category and object combo boxes, the face-count spin
 * box and the random-yaw check box, as they change with the active tool and the map profile. Each
 * test builds a fresh interactive window over the sample map through open or openWith. These
 * helpers write a game configuration and, optionally, definition files into the fixture's folder.
 * The tests then drive the dock with synthetic key events, so the same signal paths run as for a
 * user. The last two tests compare the window's tie-to-entity command with the document-level tie
 * functions under undo, and run the sample Quake 3 definitions through the entity list and the
 * "Tie to" menu.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLabel>
#include <QSpinBox>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "document/Grouping.h"
#include "document/MapDocument.h"
#include "document/MapSelection.h"
#include "document/MapWorld.h"
#include "document/SelectionBox.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "gamedata/EntityClass.h"
#include "gamedata/PluginInterface.h"
#include "map/MapBrush.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PrimitiveRegistry.h"
#include "tools/EntityTool.h"
#include "tools/ToolSet.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// Built from the compile-time test data folder; cleanPath folds the ".." segments so the
// configuration line gets a plain path.
const QString kSampleDefinitions =
    QDir::cleanPath(QStringLiteral(ZARV_TEST_DATA_DIR "/../../../samples/quake3/q3entities.fgd"));

// Brushes, groups and visgroups get random display colours when they are made: masked.
QString dumpWithoutRandomColors(const MapWorld* world) {
    // Static, so it is compiled once; MultilineOption makes "^" match at each line start, so every
    // brush, group or visgroup line of the dump is masked.
    static const QRegularExpression randomColor(
        QStringLiteral("^(\\s*(?:brush|group|visgroup) .*color )\\d+,\\d+,\\d+,\\d+"),
        QRegularExpression::MultilineOption);
    // The colour's four numbers become "*", and group 1 keeps the rest of the line, so "  brush 5
    // color 12,34,56,255" reads "  brush 5 color *"; dumps taken before and after an undo can then
    // be compared as text.
    return QString::fromUtf8(Map_DumpWorld(world)).replace(randomColor, QStringLiteral("\\1*"));
}

// Two definition files that both define "light" (once in another case), under one configuration.
class NewObjectsDockTest : public cWindowFixture {
protected:
    // a.fgd's "light" and b.fgd's "LIGHT" differ only in case, to check that the entity list
    // merges them; func_group is a solid class, so it must stay out of the point-class list.
    void open(bool withClasses) {
        writeFile("defs/a.fgd", "@PointClass = light : \"Light\" []\n"
                                "@PointClass = info_player_start : \"Start\" []\n"
                                "@SolidClass = func_group : \"Group\" []\n");
        writeFile("defs/b.fgd", "@PointClass = LIGHT : \"Light again\" []\n"
                                "@PointClass = ammo_bullets : \"Ammo\" []\n");
        // With false, the configuration has no GameData lines, which leaves no point classes for
        // the entity tool.
        openWith(withClasses ? QStringLiteral("GameData0=%1\nGameData1=%2\n")
                                   .arg(path("defs/a.fgd"), path("defs/b.fgd"))
                                   .toUtf8()
                             : QByteArray());
    }
    // The sample map under one configuration with these definition lines.
    void openWith(const QByteArray& gameData) {
        // The default point class named here is the one the entity test expects to be current when
        // the entity tool first opens.
        writeFile("base/KDKGameCfg.ini", "[Config0]\nTitle=Test\nEnabled=true\nMapProfile=kpQuake3\n"
                                         "DefaultPointClass=info_player_start\n" +
                                             gameData);
        // A new window for each test, so no dock or tool state carries over from an earlier test.
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        ASSERT_NE(window->openFile(kSampleMap), nullptr);
        // As the program does after an open: the map's configuration and profile become current.
        QApplication::setActiveWindow(window.get());
        window->checkActiveState(false, true);
        dock = &window->objectsDock;
    }
    // The window goes before the base fixture's cleanup, so it is destroyed while the files and
    // settings it read still exist.
    void TearDown() override {
        window.reset();
        cWindowFixture::TearDown();
    }
    // Chooses the item by text with the keyboard, as a user would.
    static void choose(QComboBox* combo, const QString& text) {
        // findText matches exactly and case-sensitively by default, so the text must be spelled as
        // listed.
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        // Home goes to row 0, then one Down per row; each key passes through the combo's own key
        // handling, so the index-change signals fire as they would for a user, and the final check
        // catches any press that did not move by exactly one row.
        key(combo, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            key(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), target);
    }
    // Sent synchronously, press then release; text is what an editor inserts, and it is empty for
    // navigation keys.
    static void key(QWidget* to, int code, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QApplication::sendEvent(to, &release);
    }
    // selectAll makes the typed digits replace the current value, so typing "12" over 8 gives 12
    // rather than 812; a digit's Unicode value equals its Qt key code.
    void typeCount(const QString& digits) {
        dock->faces->selectAll();
        for (QChar ch : digits)
            key(dock->faces, ch.unicode(), QString(ch));
    }
    // Every row's text in order, including placeholder rows such as "(nothing)".
    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    // Any id other than Brush or Entity picks the selection tool.
    void switchTo(int id) {
        if (id == ToolId::Brush)
            window->toolBrush();
        else if (id == ToolId::Entity)
            window->toolEntity();
        else
            window->toolSelect();
        // The tests read the dock and the actions only after this refresh.
        window->updateToolActions();
    }

    // Declared before window, so it is destroyed after it and still captures what the window
    // prints while it closes.
    cConsoleCapture console;
    std::unique_ptr<cMainWindow> window;
    // Points into window and is valid only while window lives.
    cMainWindow::ObjectsDock* dock = nullptr;
};

} // namespace

// Under the selection tool the category list holds one disabled placeholder. The brush tool's
// categories depend on the profile's capabilities, which the test clears on a copy of the profile.
TEST_F(NewObjectsDockTest, CategoriesFollowToolAndProfileFlags) {
    open(true);
    switchTo(ToolId::Selection);
    EXPECT_EQ(items(dock->categories), QStringList{"(no category)"});
    EXPECT_FALSE(dock->categories->isEnabled());
    EXPECT_EQ(items(dock->objects), QStringList{"(nothing)"});

    switchTo(ToolId::Brush);
    ASSERT_NE(window->gameConfigs.currentProfile, nullptr);
    EXPECT_STREQ(window->gameConfigs.currentProfile->name, "kpQuake3");
    EXPECT_EQ(window->gameConfigs.currentProfile->capabilities, 0x49u);
    // The curves row carries 3 as its item data, which the dock uses rather than the row's
    // position.
    EXPECT_EQ(items(dock->categories), (QStringList{"(primitives)", "(curves)"}));
    EXPECT_EQ(dock->categories->itemData(1).toInt(), 3);
    EXPECT_TRUE(dock->categories->isEnabled());
    EXPECT_FALSE(dock->randomYaw->isVisible());

    // The window's pointer is put back afterwards, so it never keeps the address of this local
    // copy once the test ends.
    MapProfileRecord flat = *window->gameConfigs.currentProfile;
    flat.capabilities = 0;
    const MapProfileRecord* previous = window->gameConfigs.currentProfile;
    window->gameConfigs.currentProfile = &flat;
    window->fillObjectCategories();
    EXPECT_EQ(items(dock->categories), QStringList{"(primitives)"});
    window->gameConfigs.currentProfile = previous;
}

// The face count is kept per combo row: a typed count survives moving to another primitive and
// back, and a name that appears in two categories has a count and limits for each.
TEST_F(NewObjectsDockTest, EachPrimitiveKeepsItsCountAndSameNamesStayApart) {
    open(true);
    switchTo(ToolId::Brush);
    choose(dock->categories, "(primitives)");
    choose(dock->objects, "cylinder");
    EXPECT_EQ(dock->faces->minimum(), 3);
    EXPECT_EQ(dock->faces->maximum(), 128);
    EXPECT_EQ(dock->faces->value(), 8);
    EXPECT_TRUE(dock->faces->isEnabled());
    // The current primitive takes the typed count at once, with no separate confirmation.
    typeCount("12");
    EXPECT_EQ(App_CurrentPrimitive()->count, 12);

    // Block has no face count, so both the spin box and its label are disabled.
    choose(dock->objects, "block");
    EXPECT_FALSE(dock->faces->isEnabled());
    EXPECT_FALSE(dock->facesLabel->isEnabled());
    EXPECT_STREQ(App_CurrentPrimitive()->name, "block");
    choose(dock->objects, "cylinder");
    // Back on cylinder, the 12 typed earlier returns instead of the default 8.
    EXPECT_EQ(dock->faces->value(), 12);

    // "sphere" is in both categories: the count follows the row, not the name.
    choose(dock->categories, "(curves)");
    // The curves row named "sphere" has no face count, while the primitives row of the same name
    // does, with its own maximum of 24.
    choose(dock->objects, "sphere");
    EXPECT_FALSE(dock->faces->isEnabled());
    EXPECT_EQ(App_CurrentPrimitive()->capabilityMask, 0x40);
    choose(dock->categories, "(primitives)");
    choose(dock->objects, "sphere");
    EXPECT_TRUE(dock->faces->isEnabled());
    EXPECT_EQ(dock->faces->minimum(), 3);
    EXPECT_EQ(dock->faces->maximum(), 24);
    EXPECT_EQ(dock->faces->value(), 8);
    EXPECT_EQ(App_CurrentPrimitive()->maximum, 24);

    // Leaving for another tool and back keeps the category and the primitive.
    switchTo(ToolId::Selection);
    // Only the brush tool has a current primitive.
    EXPECT_EQ(App_CurrentPrimitive(), nullptr);
    switchTo(ToolId::Brush);
    EXPECT_EQ(dock->categories->currentText(), QStringLiteral("(primitives)"));
    EXPECT_EQ(dock->objects->currentText(), QStringLiteral("sphere"));
    EXPECT_EQ(App_CurrentPrimitive()->maximum, 24);
}

// Entity classes from both files are listed once each and sorted; the chosen class reaches the
// entity tool, and the random-yaw box sets the tool's flag.
TEST_F(NewObjectsDockTest, EntityClassesListedOnceSortedAndFeedTheEntityTool) {
    open(true);
    switchTo(ToolId::Entity);
    EXPECT_EQ(items(dock->categories), QStringList{"(entities)"});
    // "light" and "LIGHT" make one row, and func_group is absent because it is a solid class.
    EXPECT_EQ(items(dock->objects), (QStringList{"ammo_bullets", "info_player_start", "light"}));
    // The configuration's default point class is current at first.
    EXPECT_EQ(dock->objects->currentText(), QStringLiteral("info_player_start"));
    EXPECT_TRUE(dock->randomYaw->isVisible());
    EXPECT_FALSE(dock->faces->isVisible());

    // Choosing a class makes it current in both the window and the entity tool, as the next checks
    // show.
    choose(dock->objects, "ammo_bullets");
    ASSERT_NE(window->currentObjectClass(), nullptr);
    EXPECT_EQ(window->currentObjectClass()->name, QByteArray("ammo_bullets"));
    EXPECT_EQ(Tool_CurrentObjectClass(), window->currentObjectClass());
    // Each click toggles the tool's flag, so two clicks bring it back to false.
    dock->randomYaw->click();
    EXPECT_TRUE(Tool_RandomYaw());
    dock->randomYaw->click();
    EXPECT_FALSE(Tool_RandomYaw());

    // The remembered class comes back after another tool.
    switchTo(ToolId::Brush);
    switchTo(ToolId::Entity);
    EXPECT_EQ(dock->objects->currentText(), QStringLiteral("ammo_bullets"));
}

// With no definitions, asking for the entity tool raises one warning and the window falls back to
// the brush tool.
TEST_F(NewObjectsDockTest, NoPointClassesWarnsAndSwitchesToTheBrushTool) {
    open(false);
    // Made before the tool switch, so it records the warning rather than letting it wait for a
    // user.
    cPromptScript prompts;
    switchTo(ToolId::Entity);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(
        prompts.asked[0].text,
        QStringLiteral("There are no point entities in current game data!\nEntity Tool is not available."));
    EXPECT_EQ(Tool_Id(window->activeTool), ToolId::Brush);
    EXPECT_EQ(items(dock->categories).first(), QStringLiteral("(primitives)"));
}

// The window's tie gives the world the document operation gives, as one undo level, and shows the
// new entity in the properties dialog.
TEST_F(NewObjectsDockTest, TieToEntityMovesTheSelectionIntoNewEntitiesAsOneUndoLevel) {
    // For each mode, two world brushes are tied to func_group through the window and then undone
    // in one step. The same tie is then made through the document function, and the two dumps must
    // match.
    open(true);
    MapWorld* world = window->activeChildWindow()->document->world;
    UndoHistory* undo = window->activeChildWindow()->document->undo;
    cObjectPropertiesDialog* properties = window->objectPropertiesDialog;
    ASSERT_NE(properties, nullptr);
    // Two world brushes, the same ones again after an undo (which keeps serials, not list order).
    QList<int32_t> serials;
    // Serials are taken once, because an undo can reorder the brush list but keeps serials.
    for (BrushRecord* b = world->entities->firstBrush; b && serials.size() < 2; b = b->next)
        serials << b->serial;
    // Finds the brushes again by serial on each call, so the pointers are valid after an undo, and
    // selects them on a cleared selection.
    auto selectTwoBrushes = [world, &serials] {
        Map_ClearSelectionFlags(world);
        QList<BrushRecord*> brushes;
        for (int32_t serial : serials)
            for (BrushRecord* b = world->entities->firstBrush; b; b = b->next)
                if (b->serial == serial) brushes << b;
        for (BrushRecord* b : brushes)
            Map_SelectObject(world, b);
        return brushes;
    };
    // false puts both brushes into one new entity; true gives each brush its own.
    for (bool each : {false, true}) {
        SCOPED_TRACE(each);
        properties->hide();
        QList<BrushRecord*> brushes = selectTwoBrushes();
        ASSERT_EQ(brushes.size(), 2);
        // Masked dump of the untied world, the target for the undo.
        const QString before = dumpWithoutRandomColors(world);
        window->tieClassName = QStringLiteral("func_group");
        // The class comes from tieClassName, which the call then empties.
        window->tieToEntity(nullptr, each);
        EXPECT_TRUE(window->tieClassName.isEmpty());
        ASSERT_NE(brushes[0]->entity, world->entities);
        ASSERT_NE(brushes[1]->entity, world->entities);
        EXPECT_STREQ(brushes[0]->entity->classname, "func_group");
        // The brushes share an entity only when each is false.
        EXPECT_EQ(brushes[0]->entity == brushes[1]->entity, !each);
        // The dialog opened on the entity just made, not on what it held before.
        EXPECT_TRUE(properties->isVisible());
        EXPECT_EQ(properties->pageMode(), 3);
        ASSERT_NE(properties->head(), nullptr);
        EXPECT_STREQ(properties->head()->classname, "func_group");
        const QString tied = dumpWithoutRandomColors(world);
        // A single undo must restore the whole tie, including every entity it made.
        ASSERT_TRUE(Undo_StepUndo(undo));
        EXPECT_EQ(dumpWithoutRandomColors(world), before);

        // The same tie, done directly on the document, must give the same world as the window's
        // command, so the command adds nothing to the map beyond it.
        ASSERT_EQ(selectTwoBrushes().size(), 2);
        EntityRecord* made = nullptr;
        ASSERT_TRUE(each ? Map_TieEachToEntity(world, "func_group", &made)
                         : Map_TieToEntity(world, "func_group", &made));
        // Undone again, so the next round starts from the untied world.
        EXPECT_EQ(dumpWithoutRandomColors(world), tied);
        ASSERT_TRUE(Undo_StepUndo(undo));
    }
}

// The sample game's definitions through the window: the entity list offers the point classes
// only, a class chosen there is made with its own box standing on the tool's point, and a brush
// class from the "Tie to" list needs a brush selection, which it then owns.
TEST_F(NewObjectsDockTest, SampleGameClassesAreMadeFromTheEntityListsByTheirKind) {
    // Only the sample definitions file is configured.
    openWith(QStringLiteral("GameData0=%1\n").arg(kSampleDefinitions).toUtf8());
    switchTo(ToolId::Entity);
    const QStringList listed = items(dock->objects);
    // Point classes from the sample definitions that the entity list must offer.
    for (const char* name : {"team_CTF_redflag", "info_player_intermission", "holdable_medkit", "weapon_bfg",
                             "ammo_belt", "item_haste", "target_location", "func_timer"})
        EXPECT_TRUE(listed.contains(QLatin1String(name))) << name;
    // Brush classes and worldspawn must not appear in the entity list.
    for (const char* name : {"trigger_teleport", "func_train", "func_bobbing", "func_static", "worldspawn"})
        EXPECT_FALSE(listed.contains(QLatin1String(name))) << name;

    choose(dock->objects, "team_CTF_redflag");
    const EntityClass* flagClass = window->currentObjectClass();
    ASSERT_NE(flagClass, nullptr);
    EXPECT_EQ(std::vector<float>(flagClass->mins, flagClass->mins + 3), (std::vector<float>{-16, -16, -16}));
    EXPECT_EQ(std::vector<float>(flagClass->maxs, flagClass->maxs + 3), (std::vector<float>{16, 16, 16}));
    MapDocument* document = window->activeChildWindow()->document;
    MapWorld* world = document->world;
    // Creation goes through the focused view, so the top view is made active first.
    for (cCanvas* view : window->activeChildWindow()->views)
        if (view->viewType == ViewType::Top) window->setActiveCanvas(view);
    ASSERT_NE(window->focusView, nullptr);
    const float at[3] = {64, 32, 0};
    // The selection box is set from the point at which the entity is to be placed.
    Select_BoxFromPoint(&document->selectionBoxes[2], at);
    Window_Action(*window, "EditCreate")->trigger();
    // A new entity is appended, so it is found at the end of the entity list.
    EntityRecord* flag = world->entities;
    while (flag->next)
        flag = flag->next;
    ASSERT_STREQ(flag->classname, "team_CTF_redflag");
    // A point entity: flagged Point and owning no brushes.
    EXPECT_TRUE(flag->flags & EntityFlag::Point);
    EXPECT_EQ(flag->firstBrush, nullptr);
    // Raised by the class's offset: the box stands on the point.
    EXPECT_EQ(std::vector<float>(flag->origin, flag->origin + 3), (std::vector<float>{64, 32, 16}));

    switchTo(ToolId::Selection);
    // Rebuilds tieEntries from the current definitions.
    window->fillTieToEntityMenu();
    QAction* teleport = nullptr;
    for (QAction* entry : std::as_const(window->tieEntries))
        if (entry->text() == QLatin1String("trigger_teleport")) teleport = entry;
    ASSERT_NE(teleport, nullptr);
    // Point classes such as the flag are not offered for tying.
    for (QAction* entry : std::as_const(window->tieEntries))
        EXPECT_NE(entry->text(), QLatin1String("team_CTF_redflag"));
    // Without brushes nothing is made.
    Map_SelectNone(world);
    {
        // Scoped, so the prompt script ends before the brush is selected and the command is run
        // again.
        cPromptScript prompts;
        teleport->trigger();
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text, QStringLiteral("There are no eligible selected objects."));
    }
    for (const EntityRecord* e = world->entities; e; e = e->next)
        EXPECT_STRNE(e->classname, "trigger_teleport");
    // The world entity's first brush; after the tie it belongs to the new entity, not the world.
    BrushRecord* brush = world->entities->firstBrush;
    ASSERT_NE(brush, nullptr);
    Map_SelectObject(world, brush);
    // With a brush selected, the same menu entry makes a non-point trigger_teleport that owns the
    // brush.
    teleport->trigger();
    ASSERT_NE(brush->entity, world->entities);
    EXPECT_STREQ(brush->entity->classname, "trigger_teleport");
    EXPECT_FALSE(brush->entity->flags & EntityFlag::Point);
}
