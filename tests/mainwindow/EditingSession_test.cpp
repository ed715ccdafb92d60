// The program's window on the sample game, driven as a new user drives it: keys through the
// application's shortcuts, mouse events in the map windows' views, the dock's combo and the
// context menus. Each case is a fault met on the basic editing path; the session at the end walks
// the whole path from a new map to reopening what was saved.
#include "EditingSessionFixture.h"

#include <QCheckBox>
#include <QMenuBar>

using namespace editingsession;

TEST_F(EditingSessionTest, ABlockTakesTheTexturePickedInTheDock) {
    ASSERT_NE(newMap(), nullptr);
    pickTexture(QStringLiteral("sample/glass"));
    drawBlock({0, 0}, {64, 32});
    BrushRecord* block = lastBrush(world());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(faceTextures(block), QStringList{"sample/glass"});
    // The surface properties dialog's choice is the same current texture.
    App_SetCurrentTexture(QStringLiteral("sample/slime"), QStringLiteral("(All Textures)"));
    drawBlock({128, 0}, {192, 32});
    EXPECT_EQ(faceTextures(lastBrush(world())), QStringList{"sample/slime"});
}

TEST_F(EditingSessionTest, TheCreateSubmenuMakesTheClassItNames) {
    ASSERT_NE(newMap(), nullptr);
    type(Qt::Key_E, Qt::ShiftModifier);
    useView(ViewType::Top);
    driver.click(driver.at(64, 128));
    settle();
    ASSERT_EQ(findEntity(world(), "light"), nullptr);
    EXPECT_EQ(createLightFromMenu(64, 128), (QStringList{"Lights", "light"}));
    const EntityRecord* light = findEntity(world(), "light");
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->origin[0], 64.0f);
    EXPECT_FLOAT_EQ(light->origin[1], 128.0f);
    EXPECT_TRUE(child()->document->modified);
    // The entry's class is the dock's class from then on, and the new light is the selection.
    EXPECT_EQ(window->objectsDock.objects->currentText(), QStringLiteral("light"));
    EXPECT_EQ(world()->selectedEntities, light);
    EXPECT_EQ(selectionStatus(), QStringLiteral("light"));
    useView(ViewType::Top);
    driver.click(driver.at(192, 128));
    driver.key(Qt::Key_Return);
    settle();
    int lights = 0;
    for (const EntityRecord* e = world()->entities; e; e = e->next)
        lights += qstrcmp(e->classname, "light") == 0;
    EXPECT_EQ(lights, 2);
}

// Things placed on the new room's floor as the manual says (a click in the top view at the floor's
// height, then Return or the Create menu) stand on it: the game removes an item that starts inside
// the floor and a player appearing in it is stuck. The box the class shows rests on the floor and
// clears every brush.
TEST_F(EditingSessionTest, ItemsStartsAndLightsPlacedOnTheFloorStandOnIt) {
    ASSERT_TRUE(newRoom());
    const BrushRecord* floor = nullptr;
    for (const BrushRecord* b = world()->entities->firstBrush; b; b = b->next)
        if (b->maxs[2] == 0 && b->mins[0] < 64 && b->maxs[0] > 64) floor = b;
    ASSERT_NE(floor, nullptr) << "the room's floor is not at height 0";
    type(Qt::Key_E, Qt::ShiftModifier);
    ASSERT_EQ(Tool_Id(window->activeTool), ToolId::Entity);
    const struct {
        const char* name;
        bool fromMenu; // the Create menu's Lights entry, else the dock and Return
    } cases[] = {{"weapon_shotgun", false},
                 {"info_player_deathmatch", false},
                 {"team_CTF_redspawn", false},
                 {"team_CTF_blueflag", false},
                 {"light", true}};
    int y = -160;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        y += 64;
        if (!c.fromMenu) choose(window->objectsDock.objects, QString::fromLatin1(c.name));
        useView(ViewType::Top);
        driver.click(driver.at(64, y));
        settle();
        if (c.fromMenu) {
            createLightFromMenu(64, y, QString::fromLatin1(c.name));
        } else {
            type(Qt::Key_Return);
        }
        const EntityRecord* made = world()->selectedEntities;
        ASSERT_NE(made, nullptr);
        ASSERT_STREQ(made->classname, c.name);
        const EntityClass* eclass = made->handle->entityClass;
        ASSERT_NE(eclass, nullptr);
        EXPECT_FLOAT_EQ(made->origin[0], 64.0f);
        EXPECT_FLOAT_EQ(made->origin[1], float(y));
        float mins[3], maxs[3];
        for (int i = 0; i < 3; ++i) {
            mins[i] = made->origin[i] + eclass->mins[i];
            maxs[i] = made->origin[i] + eclass->maxs[i];
        }
        EXPECT_FLOAT_EQ(mins[2], floor->maxs[2]) << "origin z " << made->origin[2];
        for (const BrushRecord* b = world()->entities->firstBrush; b; b = b->next) {
            bool overlaps = true;
            for (int i = 0; i < 3; ++i)
                overlaps = overlaps && mins[i] < b->maxs[i] && maxs[i] > b->mins[i];
            EXPECT_FALSE(overlaps) << "the box reaches into brush " << b->serial;
        }
    }
}

// The block tool after a primitive was picked in the dock: the views take the keys again, one
// Return makes one object, which is selected and named by the status bar; a second Return makes
// nothing more.
// After "Don't show this dialog again" File > New makes an empty map, and asks for the room when
// Shift is held: Shift+Ctrl+N does what Shift and a click on the New button or the File menu's
// entry does.
TEST_F(EditingSessionTest, NewWithShiftAsksForTheRoomAfterDontShowAgain) {
    window->settings.SkipDefaultRoomDialog = false;
    cPromptScript notes; // the note that follows the tick
    int asked = 0;
    // The room dialog answered with real clicks: the first time its box is ticked; then OK.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits("cDefaultRoomDialog") || !modal->isVisible()) return;
        answer.stop();
        if (++asked == 1) {
            auto* noShow = modal->findChild<QCheckBox*>(QStringLiteral("cbNoShow"));
            QTest::mouseClick(noShow, Qt::LeftButton, Qt::NoModifier, QPoint(6, noShow->height() / 2));
        }
        auto* box = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    const auto roomAsked = [&](const std::function<void()>& run) {
        const int before = asked;
        const qsizetype maps = window->documents.size();
        answer.start();
        run();
        settle();
        answer.stop();
        EXPECT_EQ(window->documents.size(), maps + 1) << "no new map";
        // An empty map has the world entity alone and no brush; the room has its walls.
        EXPECT_EQ(world() && brushCount(world()) > 0, asked > before);
        return asked > before;
    };
    const auto newButton = [&] {
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->objectName() == QLatin1String("FileNew") && bar->widgetForAction(action))
                    return bar->widgetForAction(action);
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(newButton(), nullptr);
    const auto menuEntry = [&](Qt::KeyboardModifiers mods) {
        QMenuBar* bar = window->menuBar();
        QAction* command = Window_Action(*window, "FileNew");
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu || !menu->actions().contains(command)) continue;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
            QTest::mouseClick(menu, Qt::LeftButton, mods, menu->actionGeometry(command).center());
        }
    };

    // Ctrl+N asks (the setting's default); the box is ticked there.
    EXPECT_TRUE(roomAsked([&] { type(Qt::Key_N, Qt::ControlModifier); }));
    ASSERT_TRUE(window->settings.SkipDefaultRoomDialog);
    ASSERT_EQ(notes.asked.size(), 1);
    EXPECT_TRUE(notes.asked[0].text.contains(QStringLiteral("SHIFT")));
    const struct {
        const char* how;
        std::function<void()> run;
        bool asks;
    } cases[] = {
        {"Ctrl+N", [&] { type(Qt::Key_N, Qt::ControlModifier); }, false},
        {"Shift+Ctrl+N", [&] { type(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); }, true},
        {"click on New", [&] { QTest::mouseClick(newButton(), Qt::LeftButton); }, false},
        {"Shift+click on New", [&] { QTest::mouseClick(newButton(), Qt::LeftButton, Qt::ShiftModifier); },
         true},
        {"File > New", [&] { menuEntry(Qt::NoModifier); }, false},
        {"Shift+click on File > New", [&] { menuEntry(Qt::ShiftModifier); }, true},
        {"Ctrl+N after Shift", [&] { type(Qt::Key_N, Qt::ControlModifier); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(roomAsked(c.run), c.asks);
    }
    // The application remembers the modifiers of the last input event: none held for what follows.
    type(Qt::Key_F35);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    for (MapDocument* d : window->documents)
        d->modified = false;
}

TEST_F(EditingSessionTest, OneReturnMakesOneObjectThatShowsAsMade) {
    ASSERT_NE(newMap(), nullptr);
    type(Qt::Key_B, Qt::ShiftModifier);
    ASSERT_EQ(Tool_Id(window->activeTool), ToolId::Brush);
    struct Case {
        const char* category;
        const char* name;
        QPoint from, to;
        int kind;
        const char* status;
        const char* level;
    };
    const Case cases[] = {
        {"(curves)",
         "cylinder (9x3)",
         {0, 0},
         {128, 128},
         BrushKind::Patch,
         "patch (9 x 3)",
         "Create Cylinder"},
        {"(primitives)",
         "block",
         {256, 0},
         {320, 64},
         BrushKind::Solid,
         "solid with 6 faces.",
         "Create Block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choosePrimitive(QString::fromLatin1(c.category), QString::fromLatin1(c.name));
        EXPECT_FALSE(window->objectsDock.dock->isAncestorOf(QApplication::focusWidget()))
            << "the dock kept the keys";
        aimAt(ViewType::Top);
        driver.drag(driver.at(c.from.x(), c.from.y()), driver.at(c.to.x(), c.to.y()));
        settle();
        const int brushes = brushCount(world()), levels = undoLevels();
        cPromptScript prompts;
        type(Qt::Key_Return);
        ASSERT_EQ(brushCount(world()), brushes + 1);
        const BrushRecord* made = lastBrush(world());
        EXPECT_EQ(made->kind, c.kind);
        EXPECT_EQ(world()->selectedBrushes, made);
        EXPECT_EQ(made->selNext, nullptr);
        EXPECT_EQ(selectionStatus(), QString::fromLatin1(c.status));
        EXPECT_EQ(undoLevels(), levels + 1);
        EXPECT_STREQ(Undo_NewestLevel(child()->document->undo)->name, c.level);
        type(Qt::Key_Return);
        EXPECT_EQ(brushCount(world()), brushes + 1);
        EXPECT_EQ(undoLevels(), levels + 1);
        EXPECT_TRUE(prompts.asked.isEmpty());
    }
}
TEST_F(EditingSessionTest, TheFirstHour) {
    ASSERT_NE(newMap(), nullptr);
    pickTexture(QStringLiteral("sample/glass"));
    type(Qt::Key_B, Qt::ShiftModifier);

    choosePrimitive(QStringLiteral("(primitives)"), QStringLiteral("block"));
    aimAt(ViewType::Top);
    driver.drag(driver.at(0, 0), driver.at(128, 128));
    type(Qt::Key_Return);
    ASSERT_EQ(brushCount(world()), 1);
    EXPECT_EQ(world()->selectedBrushes, lastBrush(world()));
    EXPECT_EQ(faceTextures(lastBrush(world())), QStringList{"sample/glass"});

    choosePrimitive(QStringLiteral("(curves)"), QStringLiteral("cylinder (9x3)"));
    aimAt(ViewType::Top);
    driver.drag(driver.at(256, 0), driver.at(384, 128));
    type(Qt::Key_Return);
    type(Qt::Key_Return);
    ASSERT_EQ(brushCount(world()), 2);
    const BrushRecord* patch = lastBrush(world());
    EXPECT_EQ(patch->kind, BrushKind::Patch);
    EXPECT_EQ(world()->selectedBrushes, patch);
    EXPECT_EQ(selectionStatus(), QStringLiteral("patch (9 x 3)"));
    shot(window.get(), "patch-made-selected");

    // A light from the Create menu; the dock takes its class.
    type(Qt::Key_E, Qt::ShiftModifier);
    useView(ViewType::Top);
    driver.click(driver.at(64, 256));
    createLightFromMenu(64, 256);
    EntityRecord* light = findEntity(world(), "light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(window->objectsDock.objects->currentText(), QStringLiteral("light"));
    EXPECT_EQ(world()->selectedEntities, light);
    shot(window.get(), "light-from-create-menu");

    // Its properties (Alt+Return), raw: a row picked, a new key typed over its name, a value, Return.
    type(Qt::Key_Return, Qt::AltModifier);
    cObjectPropertiesDialog* properties = window->objectPropertiesDialog;
    ASSERT_TRUE(properties->isVisible());
    if (properties->smartMode())
        QTest::mouseClick(properties->findChild<QPushButton*>(QStringLiteral("btnSmart")), Qt::LeftButton);
    ASSERT_FALSE(properties->smartMode());
    auto* table = properties->findChild<QTableWidget*>(QStringLiteral("epairTable"));
    auto* keyField = properties->findChild<QLineEdit*>(QStringLiteral("txtKey"));
    auto* valueField = properties->findChild<QLineEdit*>(QStringLiteral("txtValue"));
    ASSERT_GT(table->rowCount(), 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, 0)).center());
    const QByteArray pickedKey = table->item(0, 0)->text().toLatin1();
    ASSERT_NE(light->handle->findKey(pickedKey.constData()), nullptr) << pickedKey.constData();
    const QByteArray pickedValue = QByteArray(light->handle->findKey(pickedKey.constData())->value);
    pressKey(keyField, Qt::Key_A, Qt::ControlModifier);
    typeText(keyField, QStringLiteral("wait"));
    typeText(valueField, QStringLiteral("2"));
    pressKey(valueField, Qt::Key_Return);
    ASSERT_NE(light->handle->findKey("wait"), nullptr);
    EXPECT_STREQ(light->handle->findKey("wait")->value, "2");
    ASSERT_NE(light->handle->findKey(pickedKey.constData()), nullptr);
    EXPECT_EQ(QByteArray(light->handle->findKey(pickedKey.constData())->value), pickedValue);
    shot(properties, "properties-key-added");
    properties->close();
    settle();

    // The effect editor (F3): every button of its bars drawn.
    QStringList blank;
    int buttons = 0;
    {
        cDialogAnswer answer(
            [&](QDialog* d) {
                shot(d, "effect-editor");
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions()) {
                        if (action->isSeparator()) continue;
                        ++buttons;
                        if (!drawsSomething(action->icon(), bar->iconSize())) blank << action->toolTip();
                    }
            },
            false);
        type(Qt::Key_F3);
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_GT(buttons, 0);
    EXPECT_TRUE(blank.isEmpty()) << blank.join(", ").toStdString();

    // Export through its dialog, then the exported map opened again.
    SeenFileDialog exported;
    ASSERT_TRUE(answerFileDialog(exported, 0, "first-hour-export-dialog", path("maps/first.map"),
                                 [&] { Window_Action(*window, "FileExport")->trigger(); }));
    EXPECT_EQ(exported.title, QStringLiteral("Export Map"));
    ASSERT_TRUE(QFileInfo::exists(path("maps/first.map")));
    // The open dialog starts where the map went and lists it.
    SeenFileDialog opened;
    ASSERT_TRUE(answerFileDialog(opened, 1, nullptr, QStringLiteral("first.map"),
                                 [&] { type(Qt::Key_O, Qt::ControlModifier); }));
    EXPECT_EQ(opened.folder, QFileInfo(path("maps")).canonicalFilePath());
    EXPECT_TRUE(opened.listed.contains(QStringLiteral("first.map"))) << opened.listed.join(' ').toStdString();
    ASSERT_EQ(window->documents.size(), 2);
    MapWorld* reopened = world();
    ASSERT_NE(child()->document->filePath, QString());
    EXPECT_EQ(QFileInfo(child()->document->filePath).fileName(), QStringLiteral("first.map"));
    int solids = 0, patches = 0;
    for (const BrushRecord* b = reopened->entities->firstBrush; b; b = b->next) {
        solids += b->kind == BrushKind::Solid;
        patches += b->kind == BrushKind::Patch;
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(patches, 1);
    const EntityRecord* light2 = findEntity(reopened, "light");
    ASSERT_NE(light2, nullptr);
    ASSERT_NE(light2->handle->findKey("wait"), nullptr);
    EXPECT_STREQ(light2->handle->findKey("wait")->value, "2");
}
