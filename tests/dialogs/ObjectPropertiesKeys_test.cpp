// The dialog's raw key table: adding, deleting, renaming and retyping keys and values.
#include "ObjectPropertiesFixture.h"
#include <string>
#include <vector>
#include "ViewPixels.h"
#include "core/System.h"
#include "views/Canvas.h"

#include <QHelpEvent>
#include <QToolTip>

using namespace objectprops;

namespace {

TEST_F(ObjectPropertiesTest, RawTableMergesAndEditsAsOneLevel) {
    open({1, 2});
    EXPECT_EQ(cell("target"), "(no change)");
    EXPECT_EQ(cell("light"), "200");
    EXPECT_EQ(cell("_color"), "255 255 255"); // only one of them has it
    EXPECT_EQ(rowOf("spawnflags"), -1);
    EXPECT_EQ(rowOf("origin"), -1);

    // A value typed key by key is one level.
    QByteArray before = dump();
    int n = levels();
    clickRow("light");
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "450");
    EXPECT_EQ(key(1, "light"), "450");
    EXPECT_EQ(key(2, "light"), "450");
    expectOneLevel(before, n, "Change Value");
    refresh();

    // A cleared key field renames nothing; leaving it blank shows the name again.
    open({1});
    clickRow("target");
    before = dump();
    n = levels();
    typeInto(ctl<QLineEdit>(dialog, "txtKey"), "");
    EXPECT_EQ(key(1, "target"), "a");
    EXPECT_EQ(levels(), n);
    keyClick(ctl<QLineEdit>(dialog, "txtKey"), Qt::Key_Tab);
    EXPECT_EQ(ctl<QLineEdit>(dialog, "txtKey")->text(), "target");
    // A rename is made in the table, on the key's own cell (F2, the name, Return).
    renameRow("target", "goal");
    EXPECT_EQ(key(1, "goal"), "a");
    EXPECT_EQ(key(1, "target"), "<none>");
    EXPECT_EQ(cell("goal"), "a");
    expectOneLevel(before, n, "Rename Key");
}

// The tooltip the table's viewport shows at a cell, asked for as the mouse resting there asks; empty
// when none is shown.
QString tipAt(QTableWidget* table, int row, int column) {
    const QPoint at = table->visualItemRect(table->item(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A key given more than once is one row showing its first value: the row stands in italics and its
// tooltip says so, and which value counts for the game and its compiler, by the key: the first for
// a field the game parses (the class among them), the last for a key looked up by name. The last
// value is named as the pairs hold it when asked, after an edit too, and not where entities differ.
TEST_F(ObjectPropertiesTest, ARepeatedKeyRowSaysWhichValueItShows) {
    const QString field = "Given more than once: the table shows the first value, the one the game sets its "
                          "field from; a look-up by name (the compiler's, or a class's own) takes the last.";
    const QString lookedUp = "Given more than once: the table shows the first value; a look-up by name, the "
                             "game's or the compiler's, takes the last.";
    entities[1]->handle->appendKeyValue("TARGET", "z");
    entities[1]->handle->appendKeyValue("notfree", "0");
    entities[1]->handle->appendKeyValue("NotFree", "1");
    entities[1]->handle->appendKeyValue("_color", "0 0 255");
    entities[1]->handle->appendKeyValue("classname", "info_target");
    entities[2]->handle->appendKeyValue("notfree", "1");
    entities[2]->handle->appendKeyValue("notfree", "2");
    open({1});
    QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
    QToolTip::hideText();
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i)
        QTest::qWait(20);

    struct Row {
        const char* key;
        QString shown, tip; // tip empty: given once, no tooltip, upright
    } const rows[] = {
        {"light", "200", {}},
        {"target", "a", field + " The last is \"z\"."},
        {"notfree", "0", lookedUp + " The last is \"1\"."},
        {"_color", "255 255 255", lookedUp + " The last is \"0 0 255\"."},
        {"classname", "light", field + " The last is \"info_target\"."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const int row = rowOf(r.key);
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(r.key), r.shown);
        for (int column : {0, 1}) {
            EXPECT_EQ(table->item(row, column)->font().italic(), !r.tip.isEmpty());
            EXPECT_EQ(tipAt(table, row, column), r.tip);
        }
    }

    // An edit sets every pair: the tooltip names the value they hold now.
    clickRow("notfree");
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "5");
    EXPECT_EQ(key(1, "NotFree"), "5");
    EXPECT_EQ(tipAt(table, rowOf("notfree"), 1), lookedUp + " The last is \"5\".");

    // Two entities whose last values differ: no value named. The class's own editors mark it too.
    open({1, 2});
    EXPECT_TRUE(table->item(rowOf("notfree"), 0)->font().italic());
    EXPECT_EQ(tipAt(table, rowOf("notfree"), 0), lookedUp);
    open({1}, true);
    EXPECT_TRUE(table->item(rowOf("target"), 0)->font().italic());
    EXPECT_EQ(tipAt(table, rowOf("target"), 0), field + " The last is \"z\".");
    EXPECT_FALSE(table->item(rowOf("light"), 0)->font().italic());
}

// The key field names a key, it does not rename the selected one: a name typed over the selected
// row's is added with the value typed (Return), the row keeps its key and value; a name the
// entity has shows that key's row.
TEST_F(ObjectPropertiesTest, ATypedKeyIsAddedAndTheSelectedKeyKept) {
    open({1});
    auto* keyField = ctl<QLineEdit>(dialog, "txtKey");
    auto* valueField = ctl<QLineEdit>(dialog, "txtValue");
    QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
    clickRow("_color");
    const QByteArray before = dump();
    const int n = levels();
    typeInto(keyField, "_colour");
    EXPECT_EQ(key(1, "_color"), "255 255 255");
    EXPECT_EQ(key(1, "_colour"), "<none>");
    EXPECT_EQ(table->currentRow(), -1);
    EXPECT_EQ(levels(), n);
    typeInto(valueField, "1 0 0");
    EXPECT_EQ(key(1, "_color"), "255 255 255");
    keyClick(valueField, Qt::Key_Return);
    EXPECT_EQ(key(1, "_color"), "255 255 255");
    EXPECT_EQ(key(1, "_colour"), "1 0 0");
    EXPECT_EQ(table->currentRow(), rowOf("_colour"));
    expectOneLevel(before, n, "Add Keyvalue");
    refresh();

    // A known name (any case) shows its row; a value typed then changes that key.
    clickRow("light");
    typeInto(keyField, "TARGET");
    EXPECT_EQ(table->currentRow(), rowOf("target"));
    EXPECT_EQ(valueField->text(), "a");
    typeInto(valueField, "c");
    EXPECT_EQ(key(1, "target"), "c");
    EXPECT_EQ(key(1, "light"), "200");
    keyClick(valueField, Qt::Key_Return);
    EXPECT_EQ(key(1, "TARGET"), "c");
    int targets = 0;
    for (EPair* p = entities[1]->epairs; p; p = p->next)
        targets += qstricmp(p->key, "target") == 0;
    EXPECT_EQ(targets, 1);
}

// A new key typed in the Key field (with its value) is what "add" adds: no "New keyvalue" box asks
// for another one, whether the click or the Tab key took the focus to the button.
TEST_F(ObjectPropertiesTest, AddTakesTheKeyTypedInTheKeyField) {
    open({1});
    auto* keyField = ctl<QLineEdit>(dialog, "txtKey");
    auto* valueField = ctl<QLineEdit>(dialog, "txtValue");
    auto* add = ctl<QPushButton>(dialog, "btnAdd");
    QApplication::setActiveWindow(dialog);
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"click", [&] { QTest::mouseClick(add, Qt::LeftButton); }},
        {"tab and space",
         [&] {
             QTest::keyClick(valueField, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), add);
             QTest::keyClick(add, Qt::Key_Space);
         }},
        // No click: the key is added when the focus leaves the button.
        {"press released off the button, then tab",
         [&] {
             QTest::mousePress(add, Qt::LeftButton);
             QTest::mouseRelease(add, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
             ASSERT_EQ(QApplication::focusWidget(), add);
             QTest::keyClick(add, Qt::Key_Tab);
         }},
    };
    int serial = 0;
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        const QByteArray name = "delay" + QByteArray::number(++serial);
        const QByteArray before = dump();
        const int n = levels();
        typeInto(keyField, QString::fromLatin1(name));
        typeInto(valueField, "2");
        cDialogAnswer box({}, false);
        press();
        QApplication::processEvents();
        EXPECT_FALSE(box.answered) << "a New keyvalue box opened";
        EXPECT_EQ(key(1, name.constData()), "2");
        EXPECT_EQ(ctl<QTableWidget>(dialog, "epairTable")->currentRow(), rowOf(QString::fromLatin1(name)));
        expectOneLevel(before, n, "Add Keyvalue");
        refresh();
    }
    // With no new key typed, "add" asks for one.
    clickRow("light");
    cDialogAnswer box({}, false);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(box.answered);
}

TEST_F(ObjectPropertiesTest, AddAndDeleteKeys) {
    open({1});
    entities[1]->handle->appendKeyValue("target#1", "c");
    window->cmdEditProperties();
    // newkey1, then newkey2; the key "target" becomes target#2 beside target and target#1. The
    // levels are checked after both adds: an undo reloads the shown dialog, which starts its
    // proposals afresh.
    QStringList proposed;
    const QByteArray beforeAdds = dump();
    const int levelsBefore = levels();
    for (const char* typed : {"", "target"}) {
        cDialogAnswer answer([&](QDialog* d) {
            auto* key = Widget_Find<QLineEdit>(d, "txtKey");
            proposed << key->text();
            if (*typed) {
                key->setText(typed);
                Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText("x");
            }
        });
        mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
        ASSERT_TRUE(answer.answered);
        EXPECT_STREQ(newest(), "Add Keyvalue");
    }
    EXPECT_EQ(proposed, QStringList({"newkey1", "newkey2"}));
    activate();
    // One level each: two undos give the world before, two redos the world after.
    const QByteArray afterAdds = dump();
    EXPECT_NE(afterAdds, beforeAdds);
    EXPECT_EQ(levels(), levelsBefore + 2);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
    EXPECT_EQ(dump().toStdString(), beforeAdds.toStdString());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Undo_StepRedo(child->document->undo));
    EXPECT_EQ(dump().toStdString(), afterAdds.toStdString());
    EXPECT_EQ(key(1, "newkey1"), "value");
    EXPECT_EQ(key(1, "target#2"), "x");

    // Deleting a row selects the one above it.
    clickRow("target#1");
    const int row = ctl<QTableWidget>(dialog, "epairTable")->currentRow();
    const QByteArray before = dump();
    const int n = levels();
    mouseClick(ctl<QPushButton>(dialog, "btnDel"));
    EXPECT_EQ(key(1, "target#1"), "<none>");
    EXPECT_EQ(ctl<QTableWidget>(dialog, "epairTable")->currentRow(), row - 1);
    expectOneLevel(before, n, "Delete Keyvalue");
}

// A file may give a key more than once, in any case: the game spawns the entity with the first
// pair. The table shows that one in a single row, and an edit or a rename takes every pair along.
TEST_F(ObjectPropertiesTest, ARepeatedKeyIsOneRowAndEveryPairFollowsItsEdits) {
    entities[1]->handle->appendKeyValue("TARGET", "b");
    entities[1]->handle->appendKeyValue("target", "c");
    entities[1]->handle->appendKeyValue("classname", "info_null");
    auto pairsOf = [&](const char* name) {
        QByteArrayList list;
        for (const EPair* p = entities[1]->epairs; p; p = p->next)
            if (qstricmp(p->key, name) == 0) list << QByteArray(p->key) + ' ' + p->value;
        return list;
    };
    open({1});
    EXPECT_EQ(cell("target"), "a");
    EXPECT_EQ(rowOf("TARGET"), -1);
    // A class the file gave again shows, as every repeated key, the first: the record's class.
    EXPECT_EQ(cell("classname"), QString::fromLatin1(entities[1]->classname));
    // The copy speaks as the table does; the class has its one line.
    EXPECT_TRUE(dialog->copyText().contains("\"target\" \"a\""));
    EXPECT_EQ(dialog->copyText().count("classname"), 1);

    clickRow("target");
    QByteArray before = dump();
    int n = levels();
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "z");
    EXPECT_EQ(pairsOf("target"), (QByteArrayList{"target z", "TARGET z", "target z"}));
    EXPECT_EQ(cell("target"), "z");
    expectOneLevel(before, n, "Change Value");
    refresh();

    open({1});
    before = dump();
    n = levels();
    renameRow("target", "goal");
    EXPECT_EQ(pairsOf("target"), QByteArrayList());
    EXPECT_EQ(pairsOf("goal"), (QByteArrayList{"goal z", "goal z", "goal z"}));
    expectOneLevel(before, n, "Rename Key");
    refresh();

    // A typed class changes every "classname" pair the entity holds with the record.
    open({1});
    typeClass("info_notnull");
    EXPECT_STREQ(entities[1]->classname, "info_notnull");
    EXPECT_EQ(pairsOf("classname"), QByteArrayList{"classname info_notnull"});

    // A smart field sets every pair of its key too.
    entities[1]->handle->appendKeyValue("SPEED", "5");
    open({1}, true);
    clickRow("speed");
    typeInto(ctl<QLineEdit>(dialog, "txtParm"), "450");
    keyClick(ctl<QLineEdit>(dialog, "txtParm"), Qt::Key_Return);
    EXPECT_EQ(pairsOf("speed"), (QByteArrayList{"speed 450", "SPEED 450"}));
}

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
        m->readKeyFields();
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
        e->handle->readKeyFields();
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
        e->handle->readKeyFields();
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

// A "classname" key in any case names the class: entered with "add", typed in the key field or
// pasted, it changes the class as the class box does and is never held as a key. Where the class
// cannot change (the world) it is refused with a message.
TEST_F(ObjectPropertiesTest, AClassnameKeySetsTheClass) {
    auto addByBox = [&](const char* name, const char* value) {
        cDialogAnswer answer([&](QDialog* d) {
            Widget_Find<QLineEdit>(d, "txtKey")->setText(QString::fromLatin1(name));
            Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText(QString::fromLatin1(value));
        });
        mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
        EXPECT_TRUE(answer.answered);
    };
    auto typed = [&](const char* name, const char* value) {
        typeInto(ctl<QLineEdit>(dialog, "txtKey"), QString::fromLatin1(name));
        typeInto(ctl<QLineEdit>(dialog, "txtValue"), QString::fromLatin1(value));
        keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
    };
    auto pasted = [&](const char* name, const char* value) {
        QApplication::clipboard()->setText(QStringLiteral("!!EPAIRS\n\"%1\" \"%2\"")
                                               .arg(QString::fromLatin1(name), QString::fromLatin1(value)));
        mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
    };
    const std::pair<const char*, std::function<void(const char*, const char*)>> ways[] = {
        {"add", addByBox}, {"typed", typed}, {"pasted", pasted}};
    for (const auto& [how, enter] : ways) {
        SCOPED_TRACE(how);
        // The second light, wherever an undo put it in the list.
        refresh();
        int light = 0;
        while (light < entities.size() && entities[light]->origin[0] != 64)
            ++light;
        ASSERT_LT(light, entities.size());
        open({light});
        const QByteArray before = dump();
        const int n = levels();
        enter("ClassName", "info_notnull");
        EXPECT_STREQ(entities[light]->classname, "info_notnull");
        EXPECT_EQ(key(light, "classname"), "<none>");
        expectOneLevel(before, n, "Change Class");
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        refresh();

        open({0});
        const QByteArray world = dump();
        console.clear();
        enter("CLASSNAME", "info_target");
        EXPECT_EQ(dump(), world);
        EXPECT_TRUE(console.contains("CLASSNAME")) << console.lines.join("\n").toStdString();
    }
}

// A value with a number that is not finite, as the map reader reads it, cannot place or turn an
// entity: each way in refuses it with the message, and the entity is as it was.
TEST_F(ObjectPropertiesTest, KeysThatPlaceTheEntityRefuseNumbersThatAreNotFinite) {
    entities[1]->handle->appendKeyValue("delay", "nan 0 0");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"add",
         [&] {
             clickRow("light");
             cDialogAnswer answer([&](QDialog* d) {
                 Widget_Find<QLineEdit>(d, "txtKey")->setText("angles");
                 Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText("1e400 0 0");
             });
             mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
             EXPECT_TRUE(answer.answered);
         }},
        {"rename",
         [&] {
             renameRow("delay", "angles");
             EXPECT_EQ(cell("delay"), "nan 0 0");
         }},
        {"paste", [&] { dialog->pasteText("!!EPAIRS\n\"Angle\" \"1e400\""); }},
    };
    for (const auto& [how, enter] : ways) {
        SCOPED_TRACE(how);
        open({1});
        const QByteArray before = dump();
        const int n = levels();
        console.clear();
        enter();
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(levels(), n);
        EXPECT_TRUE(console.contains("is no value for the key")) << console.lines.join("\n").toStdString();
    }
}

TEST_F(ObjectPropertiesTest, NewKeyvalueLimits) {
    cNewKeyvalueDialog* nk = dialog->newKeyvalueDialog();
    auto* ok = ctl<QDialogButtonBox>(nk, "buttonBox")->button(QDialogButtonBox::Ok);
    ctl<QLineEdit>(nk, "txtKey")->setText("   ");
    EXPECT_FALSE(ok->isEnabled());
    ctl<QLineEdit>(nk, "txtKey")->setText("k");
    EXPECT_TRUE(ok->isEnabled());
    // A paste of 100,000 characters with line breaks is cut in one step to one line of 512.
    QString big(100000, QLatin1Char('v'));
    big[10] = QLatin1Char('\n');
    QApplication::clipboard()->setText(big);
    ctl<QPlainTextEdit>(nk, "txtValue")->clear();
    ctl<QPlainTextEdit>(nk, "txtValue")->setFocus();
    keyClick(ctl<QPlainTextEdit>(nk, "txtValue"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nk->value().size(), kNewValueLimit);
    EXPECT_FALSE(nk->value().contains(QLatin1Char('\n')));
    // Return in the value is swallowed.
    open({1});
    nk->show();
    ASSERT_TRUE(nk->isVisible());
    ctl<QPlainTextEdit>(nk, "txtValue")->setFocus();
    int finished = -1;
    QObject::connect(nk, &QDialog::finished, [&](int r) { finished = r; });
    keyClick(ctl<QPlainTextEdit>(nk, "txtValue"), Qt::Key_Return);
    EXPECT_EQ(finished, -1);
    EXPECT_TRUE(nk->isVisible());
    nk->hide();
}

// A held value longer than the new key's typing limit (a map file's, up to what the map compiler
// takes) shows whole and stays whole when the dialog opens, its row is chosen and another key is
// edited, and through the undo and redo of that edit.
TEST_F(ObjectPropertiesTest, AHeldValueLongerThanTheTypingLimitStaysWhole) {
    QByteArray message;
    while (message.size() < 1022)
        message += "long message ";
    message.truncate(1022);
    entities[1]->handle->appendKeyValue("message", message.constData());
    open({1});
    EXPECT_EQ(cell("message"), QString::fromLatin1(message));
    clickRow("message");
    EXPECT_EQ(ctl<QLineEdit>(dialog, "txtValue")->text(), QString::fromLatin1(message));
    const QByteArray before = dump();
    const int n = levels();
    clickRow("light");
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "450");
    EXPECT_EQ(key(1, "light"), "450");
    EXPECT_EQ(key(1, "message"), message);
    expectOneLevel(before, n, "Change Value");
    refresh();
    EXPECT_EQ(key(1, "message"), message);
}

TEST_F(ObjectPropertiesTest, NumbersRefuseNonFiniteAndOutOfWorldValues) {
    const struct {
        int entity;
        bool smart;
        const char* key;
        const char* text;
    } cases[] = {
        {3, true, "offset", "0 inf 0"},
        {3, true, "offset", "-1e39 0 0"},
        {3, true, "_light", "0 0 0 1e39"},
        {1, false, "angle", "4e38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        open({c.entity}, c.smart);
        clickRow(QString::fromLatin1(c.key));
        const QByteArray before = dump();
        const QByteArray value = key(c.entity, c.key);
        const int n = levels();
        console.clear();
        QLineEdit* field = ctl<QLineEdit>(dialog, c.smart ? "txtParm" : "txtValue");
        typeInto(field, QString::fromLatin1(c.text));
        if (c.smart) {
            keyClick(field, Qt::Key_Return);
            EXPECT_EQ(key(c.entity, c.key), value);
            EXPECT_EQ(levels(), n);
            EXPECT_EQ(dump(), before);
        } else {
            EXPECT_NE(key(c.entity, c.key), QByteArray(c.text));
        }
        EXPECT_TRUE(console.contains(QString::fromLatin1(c.text).left(4)))
            << console.lines.join("\n").toStdString();
        const float half = window->settings.MaxWorldSize * 0.5f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(entities[c.entity]->origin[k]));
            EXPECT_LE(std::fabs(entities[c.entity]->origin[k]), half);
            EXPECT_TRUE(std::isfinite(entities[c.entity]->angles[k]));
        }
    }
}

// The origin and the flags have editors of their own and no row. Given here as a key all the same
// (typed with Return, added in the box, a key renamed onto the origin) they are taken as one
// level: every pair of the key in any case gets the value, one is added where there is none, and
// the entity stands where the value says, its flag boxes set by it.
TEST_F(ObjectPropertiesTest, TheOriginAndTheFlagsGivenAsKeysAreTaken) {
    enum class Way { Typed, Box, Renamed };
    const struct {
        const char* how;
        Way way;
        int entity;
        const char* key;
        const char* value;
        const char* level;
    } cases[] = {
        {"typed", Way::Typed, 1, "origin", "32 16 64", "Add Keyvalue"},
        {"typed in another case, no pair yet", Way::Typed, 4, "Origin", "8 -8 24", "Add Keyvalue"},
        {"added in the box", Way::Box, 1, "origin", "-32 0 72", "Add Keyvalue"},
        {"renamed onto it", Way::Renamed, 1, "origin", "16 32 48", "Rename Key"},
        {"flags typed", Way::Typed, 1, "spawnflags", "5", "Add Keyvalue"},
        {"flags added in the box", Way::Box, 4, "spawnflags", "32", "Add Keyvalue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        // Entity 1 holds its origin twice, the second pair in capitals; entity 4 holds none.
        entities[1]->handle->removeKey("origin");
        entities[1]->handle->appendKeyValue("origin", "0 0 64");
        entities[1]->handle->appendKeyValue("ORIGIN", "0 0 64");
        entities[4]->handle->removeKey("origin");
        entities[1]->handle->appendKeyValue("delay", "16 32 48");
        open({c.entity});
        const QByteArray before = dump();
        const int n = levels();
        if (c.way == Way::Typed) {
            typeInto(ctl<QLineEdit>(dialog, "txtKey"), QString::fromLatin1(c.key));
            typeInto(ctl<QLineEdit>(dialog, "txtValue"), QString::fromLatin1(c.value));
            keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
        } else if (c.way == Way::Box) {
            cDialogAnswer answer([&](QDialog* d) {
                Widget_Find<QLineEdit>(d, "txtKey")->setText(QString::fromLatin1(c.key));
                Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText(QString::fromLatin1(c.value));
            });
            mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
            EXPECT_TRUE(answer.answered);
        } else {
            renameRow("delay", QString::fromLatin1(c.key));
            EXPECT_EQ(key(c.entity, "delay"), "<none>");
        }
        QByteArrayList values;
        for (const EPair* p = entities[c.entity]->epairs; p; p = p->next)
            if (qstricmp(p->key, c.key) == 0) values << p->value;
        EXPECT_FALSE(values.isEmpty());
        for (const QByteArray& v : values)
            EXPECT_EQ(v, c.value);
        if (qstricmp(c.key, "origin") == 0) {
            float at[3] = {0, 0, 0};
            ASSERT_EQ(sscanf(c.value, "%f %f %f", &at[0], &at[1], &at[2]), 3);
            EXPECT_EQ(std::vector<float>(entities[c.entity]->origin, entities[c.entity]->origin + 3),
                      std::vector<float>(at, at + 3));
        } else {
            const int bits = atoi(c.value);
            EXPECT_EQ(entities[c.entity]->spawnflags, bits);
            for (int bit = 0; bit < 24; ++bit)
                EXPECT_EQ(dialog->flagBox(bit)->checkState() == Qt::Checked, ((bits >> bit) & 1) != 0) << bit;
        }
        expectOneLevel(before, n, c.level);
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
    }
}

// A value of a key that places or turns the entity with fewer numbers than the key holds ("abc"
// for "angle", two numbers for "angles") is kept as written, as the map reader keeps it, and
// named as the reader names it, with what the editor shows: once, when the value is given or its
// typing ends.
TEST_F(ObjectPropertiesTest, AValueWithTooFewNumbersIsKeptAndNamed) {
    const struct {
        const char* how;
        const char* key;
        const char* value;
        const char* named;
    } cases[] = {
        {"typed over the value", "angle", "abc", "\"angle\" \"abc\" gives 0 number(s) of 1"},
        {"typed as a new key", "angles", "10 20", "\"angles\" \"10 20\" gives 2 number(s) of 3"},
        {"pasted", "Angle", "x1", "\"Angle\" \"x1\" gives 0 number(s) of 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        open({1});
        console.clear();
        if (c.how[0] == 'p') {
            dialog->pasteText(QStringLiteral("!!EPAIRS\n\"%1\" \"%2\"").arg(c.key, c.value).toLatin1());
        } else {
            if (qstrcmp(c.key, "angle") == 0)
                clickRow(QString::fromLatin1(c.key));
            else
                typeInto(ctl<QLineEdit>(dialog, "txtKey"), QString::fromLatin1(c.key));
            typeInto(ctl<QLineEdit>(dialog, "txtValue"), QString::fromLatin1(c.value));
            keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
        }
        EXPECT_EQ(key(1, c.key), c.value);
        EXPECT_EQ(console.lines.filter(QStringLiteral(" gives ")).size(), 1)
            << console.lines.join("\n").toStdString();
        EXPECT_TRUE(console.contains(QString::fromLatin1(c.named))) << console.lines.join("\n").toStdString();
        // The entity is turned as the game reads the keys then: "abc" as 0, "angle" before "angles".
        const float* a = entities[1]->angles;
        EXPECT_TRUE(console.contains(QStringLiteral("kept as written; the editor shows angles %1 %2 %3")
                                         .arg(a[0])
                                         .arg(a[1])
                                         .arg(a[2])))
            << console.lines.join("\n").toStdString();
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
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
        m->readKeyFields();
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
