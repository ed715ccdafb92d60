// The entity's fields follow its pairs: after every edit in the dialog (a value, a rename, a class
// change, a paste) and after undo and redo, the origin, angles, flags and colour are what the first
// pairs give by the rule of the entity's class, and the pairs themselves stay as written.
#include "ObjectPropertiesFixture.h"
#include <functional>
#include <string>
#include <vector>
#include "ToolDriver.h"
#include "ViewPixels.h"
#include "core/System.h"
#include "document/SelectionBox.h"
#include "views/Canvas.h"

using namespace objectprops;

namespace {

// "angle" and the angles key both turn the entity, the first of them as the game spawns it: after an
// edit of either the entity is turned as its keys now say, not as the typed value alone would.
TEST_F(ObjectPropertiesTest, AnglesFollowTheFirstOfTheTwoAngleKeys) {
    entities[1]->handle->prependKeyValue("angles", "0 20 0");
    entities[1]->angles[1] = 20;
    open({1});
    clickRow("angle");
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "45");
    EXPECT_EQ(key(1, "angle"), "45");
    EXPECT_EQ(entities[1]->angles[1], 20.0f);
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), "20");
    // Deleted, the angles key leaves the entity turned by "angle".
    clickRow("angles");
    mouseClick(ctl<QPushButton>(dialog, "btnDel"));
    EXPECT_EQ(entities[1]->angles[1], 45.0f);

    // A class that names "angle" for its angles: the yaw box writes one number into it.
    open({4});
    EXPECT_EQ(key(4, "angle"), "<none>");
    typeInto(ctl<QComboBox>(dialog, "cbAngle")->lineEdit(), "90");
    EXPECT_EQ(key(4, "angle"), "90");
    EXPECT_EQ(key(4, "angles"), "<none>");
    EXPECT_EQ(entities[4]->angles[1], 90.0f);
}

// With "angle" first the two rules part: the game turns an entity by the first of the two keys,
// the compiler a misc_model by the last "angle" with the angles key's numbers over it.
TEST_F(ObjectPropertiesTest, AnglesFollowTheRuleOfTheClassWithAngleFirst) {
    struct Case {
        const char* classname;
        float yaw; // after "angle" 45, with "angles" "0 20 0" after it
    } cases[] = {{"light", 45}, {"misc_model", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classname);
        refresh();
        EntityRecord* e = entities[1];
        cMapEntity* m = e->handle;
        if (std::strcmp(e->classname, c.classname) != 0) {
            Sys_Free(e->classname);
            e->classname = Sys_StrDup(c.classname);
            m->setClass(nullptr);
        }
        m->removeKey("angles");
        m->setKeyValue("angle", "90");
        m->appendKeyValue("angles", "0 20 0");
        m->readKeyFields(cMapEntity::MissingKey::ResetsField);
        open({1});
        clickRow("angle");
        typeInto(ctl<QLineEdit>(dialog, "txtValue"), "45");
        EXPECT_EQ(key(1, "angle"), "45");
        EXPECT_EQ(key(1, "angles"), "0 20 0");
        EXPECT_EQ(e->angles[1], c.yaw);
        EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), QString::number(int(c.yaw)));
    }
}

namespace {

std::vector<std::string> pairList(const EntityRecord* e) {
    std::vector<std::string> list;
    for (const EPair* p = e->epairs; p; p = p->next)
        list.push_back(std::string(p->key) + '=' + p->value);
    return list;
}

// The fields the entity's first pairs give, by the rule of its class name, against the record's.
void expectFieldsFollowPairs(const EntityRecord* e) {
    cMapEntity* m = e->handle;
    float angles[3] = {0, 0, 0};
    Entity_AnglesFromKeys(e->epairs, m->anglesKey(), qstrcmp(e->classname, kEntityCompilerModelClass) == 0,
                          angles);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e->angles[i], angles[i]) << "angle " << i;
    const EPair* flags = m->findKey(m->keyName(KEY_SPAWNFLAGS));
    EXPECT_EQ(e->spawnflags, flags ? QByteArray(flags->value).toInt() : 0);
    if (const EPair* origin = m->findKey(m->keyName(KEY_ORIGIN))) {
        const QList<QByteArray> numbers = QByteArray(origin->value).split(' ');
        for (int i = 0; i < 3 && i < numbers.size(); ++i)
            EXPECT_EQ(e->origin[i], numbers[i].toFloat()) << "origin " << i;
    }
}

} // namespace

// Undo and redo give back the pairs of each level as they were written, byte for byte: their
// order, empty values, later pairs of a key in another case. A class's key rules (its model key
// first, empty pairs dropped) run where the class is set, never on the way back.
TEST_F(ObjectPropertiesTest, UndoAndRedoGiveBackThePairsExactly) {
    struct Edit {
        const char* level;
        std::function<void()> run;
    } edits[] = {
        {"Change Value",
         [&] {
             clickRow("light");
             typeInto(ctl<QLineEdit>(dialog, "txtValue"), "300");
         }},
        {"Change Class", [&] { typeClass("info_notnull"); }},
        {"Change Flags",
         [&] {
             ctl<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
             mouseClick(dialog->flagBox(5), QPoint(5, 10));
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.level);
        refresh();
        EntityRecord* e = entities[1];
        EPair_FreeList(&e->epairs);
        for (const char* pair : {"origin=0 0 64", "light=200", "target=", "model=models/a.md3",
                                 "MODEL=models/b.md3", "spawnflags=1"}) {
            const QByteArrayList parts = QByteArray(pair).split('=');
            e->handle->appendKeyValue(parts[0].constData(), parts[1].constData());
        }
        e->handle->readKeyFields(cMapEntity::MissingKey::ResetsField);
        open({1});
        const std::vector<std::string> before = pairList(e);
        const QByteArray dumpBefore = dump();
        edit.run();
        EXPECT_STREQ(newest(), edit.level);
        const std::vector<std::string> after = pairList(e);
        ASSERT_NE(after, before);
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        refresh();
        EXPECT_EQ(pairList(entities[1]), before);
        EXPECT_EQ(dump().toStdString(), dumpBefore.toStdString());
        expectFieldsFollowPairs(entities[1]);
        ASSERT_TRUE(Undo_StepRedo(child->document->undo));
        refresh();
        EXPECT_EQ(pairList(entities[1]), after);
        expectFieldsFollowPairs(entities[1]);
    }
}

// After an edit the fields (angles, flags, colour) are what the entity's first pairs give, by the
// rule of the class it has then, and the dialog shows them.
TEST_F(ObjectPropertiesTest, FieldsFollowThePairsAfterEveryEdit) {
    auto turnedBy = [&](EntityRecord* e, const char* classname, const char* angle, const char* angles) {
        Sys_Free(e->classname);
        e->classname = Sys_StrDup(classname);
        e->handle->setClass(nullptr);
        e->handle->appendKeyValue("angle", angle);
        e->handle->appendKeyValue("angles", angles);
        e->handle->readKeyFields(cMapEntity::MissingKey::ResetsField);
    };
    struct Case {
        const char* name;
        int entity;
        std::function<void(EntityRecord*)> edit;
        std::function<void(EntityRecord*)> check;
    } cases[] = {
        {"a class change from misc_model turns it by the game's rule", 4,
         [&](EntityRecord* e) {
             turnedBy(e, "misc_model", "45", "10 0 0");
             ASSERT_EQ(e->angles[0], 10.0f);
             open({4});
             typeClass("info_notnull");
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(e->angles[0], 0.0f);
             EXPECT_EQ(e->angles[1], 45.0f);
             EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), "45");
         }},
        {"a class change to misc_model turns it by the compiler's rule", 4,
         [&](EntityRecord* e) {
             turnedBy(e, "info_notnull", "0", "10 20 0");
             ASSERT_EQ(e->angles[1], 0.0f);
             open({4});
             typeClass("misc_model");
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(e->angles[0], 10.0f);
             EXPECT_EQ(e->angles[1], 20.0f);
         }},
        {"a class the game data lacks keeps the flags of the pairs", 1,
         [&](EntityRecord*) {
             open({1});
             typeClass("not_in_the_game_data");
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(e->spawnflags, 1);
             EXPECT_EQ(dialog->flagBox(0)->checkState(), Qt::Checked);
         }},
        {"a key renamed onto spawnflags sets the flags", 4,
         [&](EntityRecord* e) {
             e->handle->appendKeyValue("flags", "5");
             open({4});
             renameRow("flags", "spawnflags");
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(e->spawnflags, 5);
             EXPECT_EQ(dialog->flagBox(0)->checkState(), Qt::Checked);
             EXPECT_EQ(dialog->flagBox(2)->checkState(), Qt::Checked);
         }},
        // Only the editor's own edits reset a field whose key goes; a plugin's update leaves it. (The
        // flags key has no row: the Flags page edits it.)
        {"deleting the only angle key turns the entity back", 1,
         [&](EntityRecord* e) {
             ASSERT_EQ(e->angles[1], 90.0f);
             open({1});
             clickRow("angle");
             mouseClick(ctl<QPushButton>(dialog, "btnDel"));
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(key(1, "angle"), "<none>");
             EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3), std::vector<float>({0, 0, 0}));
         }},
        {"a colour key in another case than the class's colours the light", 1,
         [&](EntityRecord*) {
             open({1});
             renameRow("_color", "_COLOR");
             clickRow("_COLOR");
             typeInto(ctl<QLineEdit>(dialog, "txtValue"), "255 0 0");
         },
         [&](EntityRecord* e) {
             EXPECT_EQ(key(1, "_COLOR"), "255 0 0");
             EXPECT_EQ(e->renderColor[0], 255);
             EXPECT_EQ(e->renderColor[1], 0);
             EXPECT_EQ(e->renderColor[2], 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        entities.clear();
        SetUp();
        EntityRecord* e = entities[c.entity];
        c.edit(e);
        c.check(e);
        expectFieldsFollowPairs(e);
    }
}

// The views show each entity's class name and box: after a class change in the class box they
// draw it again at once.
TEST_F(ObjectPropertiesTest, TheViewsRedrawAfterAClassChange) {
    cCanvas* top = nullptr;
    for (cCanvas* view : child->views)
        if (view->viewType == ViewType::Top) top = view;
    ASSERT_NE(top, nullptr);
    open({1});
    const float at[3] = {0, 0, 64};
    Project_CenterViewsOn(child->document, at, ViewMask::Views2D);
    top->zoom = 4.0f;
    top->needsFullRedraw = true;
    // Twice: the frame taken shows the view as set here, whatever paint was on its way.
    for (int i = 0; i < 2; ++i) {
        top->update();
        View_WaitForPaint(top);
    }
    const QImage before = View_ShownFrame(top);
    typeClass("not_in_the_game_data");
    ASSERT_STREQ(entities[1]->classname, "not_in_the_game_data");
    View_WaitForPaint(top);
    EXPECT_NE(View_ShownFrame(top), before);
}

// An entity moved or resized here (an origin given as a key, a class of another size) takes the
// selection box, its handles and the status bar's size and position with it at once, as a drag
// does: the first drag at its new place moves it, where a box left behind would only pick it.
TEST_F(ObjectPropertiesTest, TheSelectionBoxFollowsAnEntityMovedOrResizedHere) {
    cCanvas* top = nullptr;
    for (cCanvas* view : child->views)
        if (view->viewType == ViewType::Top) top = view;
    ASSERT_NE(top, nullptr);
    window->toolSelect();
    const struct {
        const char* how;
        int entity;
        std::function<void()> edit;
        float grab[2]; // a point inside the new box, outside the old one
    } cases[] = {
        {"origin typed",
         4,
         [this] {
             typeInto(ctl<QLineEdit>(dialog, "txtKey"), "origin");
             typeInto(ctl<QLineEdit>(dialog, "txtValue"), "264 72 64");
             keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
         },
         {264, 72}},
        {"class of another size", 3, [this] { typeClass("info_player_start"); }, {128, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        EntityRecord* e = entities[c.entity];
        open({c.entity});
        top->zoom = 1.0f;
        const float centre[3] = {200, 32, 64};
        Project_CenterViewsOn(child->document, centre, ViewMask::Views2D);
        top->grabFramebuffer();
        // The tools have counted the selection before the edit, as after a click on the entity.
        window->notifySelectionChanged(top);
        QApplication::processEvents();
        c.edit();
        const SelectionBox& box = child->document->selectionBoxes[0];
        ASSERT_TRUE(box.valid);
        EXPECT_EQ(std::vector<float>(box.mins, box.mins + 3), std::vector<float>(e->mins, e->mins + 3));
        EXPECT_EQ(std::vector<float>(box.maxs, box.maxs + 3), std::vector<float>(e->maxs, e->maxs + 3));
        EXPECT_EQ(window->statusLabels[4]->text(), Select_BoxStatusText(&box, 0, 1, 0));
        const float from[3] = {e->origin[0], e->origin[1], e->origin[2]};
        const int n = levels();
        cToolDriver driver(top);
        driver.drag(driver.at(c.grab[0], c.grab[1]), driver.at(c.grab[0] + 64, c.grab[1]));
        EXPECT_EQ(levels(), n + 1);
        EXPECT_STREQ(newest(), "Transformation");
        // Moved along the drag (by what the grid makes of it), not picked again.
        EXPECT_GE(e->origin[0], from[0] + 32);
        EXPECT_EQ(std::vector<float>(e->origin + 1, e->origin + 3), std::vector<float>(from + 1, from + 3));
        EXPECT_EQ(world->selectedEntities, e);
    }
}

// A class change keeps every angle pair as written, whatever the angle box showed: a yaw that is not
// a whole number, a later pair the game does not read, two entities turned apart.
TEST_F(ObjectPropertiesTest, AClassChangeKeepsTheAnglePairs) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        std::vector<std::pair<const char*, const char*>> pairs; // entity 1's angle pairs, in order
    } cases[] = {
        {"a yaw that is not whole", {1}, {{"angle", "12.5"}}},
        {"a later pair the game does not read", {1}, {{"angles", "0 90 0"}, {"ANGLE", "-2"}}},
        {"two entities turned apart", {1, 2}, {{"angle", "30"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMapEntity* m = entities[1]->handle;
        m->removeKey("angle");
        m->removeKey("angles");
        for (const auto& [k, v] : c.pairs)
            m->appendKeyValue(k, v);
        m->readKeyFields(cMapEntity::MissingKey::ResetsField);
        const float yaw = entities[1]->angles[1];
        Map_SelectNone(world);
        for (int i : c.selected)
            Map_SelectObject(world, entities[i]);
        window->cmdEditProperties();
        activate();
        const QByteArray before = dump();
        typeClass(qstrcmp(entities[1]->classname, "light") == 0 ? "info_notnull" : "light");
        std::vector<std::pair<std::string, std::string>> held, written;
        for (const auto& [k, v] : c.pairs)
            written.emplace_back(k, v);
        for (const EPair* p = entities[1]->epairs; p; p = p->next)
            if (m->isAngleKey(p->key)) held.emplace_back(p->key, p->value);
        EXPECT_EQ(held, written);
        EXPECT_EQ(entities[1]->angles[1], yaw);
        EXPECT_EQ(key(2, "angle"), "-90");
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), before.toStdString());
        refresh();
    }
}

// Keys pasted onto an entity that lacks them keep the order of the text, so the first of two keys
// that turn it still turns it; a value longer than the typing limit is taken whole.
TEST_F(ObjectPropertiesTest, APasteKeepsTheOrderAndTheLengthOfItsValues) {
    open({3});
    const QByteArray message(1800, 'm');
    ASSERT_TRUE(dialog->pasteText("!!EPAIRS\n\"angles\" \"0 45 0\"\n\"angle\" \"90\"\n\"message\" \"" +
                                  message + "\""));
    std::vector<std::string> keys;
    for (const EPair* p = entities[3]->epairs; p; p = p->next)
        keys.push_back(p->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"angles", "angle", "message", "origin", "_light", "noise"}));
    EXPECT_EQ(entities[3]->angles[1], 45.0f);
    EXPECT_EQ(key(3, "message"), message);
}

} // namespace
