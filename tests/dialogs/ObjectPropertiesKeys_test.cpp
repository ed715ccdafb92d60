// The dialog's raw key table: adding, deleting, renaming and retyping keys and values.
#include "ObjectPropertiesFixture.h"
#include <string>
#include <vector>
#include "RepeatedKeyFindings.h"
#include "core/System.h"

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

// The tooltip's words by which value the game acts on for the class.
const QString kFirstTip =
    "Given more than once: the table shows the first value, the one the game acts on for "
    "this class; the compiler, where it reads the key, takes the last.";
const QString kLastTip =
    "Given more than once: the table shows the first value; the game acts on the last for "
    "this class, as the compiler does where it reads the key.";
// Where the game acts on neither value, or no rule is known: nothing claimed.
const QString kNoRuleTip = "Given more than once: the table shows the first value; all are kept.";

// A key given more than once is one row showing its first value: the row stands in italics and its
// tooltip says so, and which value the game acts on for the class: the first for a field the game
// parses (the class among them), the last for a key looked up by name. The last value is named as
// the pairs hold it when asked, after an edit too, and not where entities differ.
TEST_F(ObjectPropertiesTest, ARepeatedKeyRowSaysWhichValueItShows) {
    const QString field = kFirstTip;
    const QString lookedUp = kLastTip;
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

// Every measured row, one entity each in a map of their own: the tooltip of the key given twice says
// which value the game acts on for that class, names a world whose last class is not its own as a
// map that cannot be played, and claims nothing where the game acts on neither value. The origin and
// spawn flags have fields of their own, not rows.
TEST_F(ObjectPropertiesTest, ARepeatedKeyTipSaysWhichValueTheGameActsOnForTheClass) {
    writeFile("base/findings.map", "{\n\"classname\" \"worldspawn\"\n" + RepeatedKey_WorldPairs() +
                                       kWorldBrush + "}\n" + RepeatedKey_Entities());
    ASSERT_NE(window->openFile(path("base/findings.map")), nullptr);
    world = window->activeChildWindow()->document->world;
    entities.clear();
    for (EntityRecord* e = world->entities; e; e = e->next)
        entities.append(e);
    QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
    int entity = 0;
    for (const RepeatedKeyRow& r : kRepeatedKeyRows) {
        SCOPED_TRACE(std::string(r.classname) + " " + r.key);
        if (RepeatedKey_IsWorld(r)) {
            Map_SelectNone(world);
            window->cmdMapProperties();
            activate();
            if (dialog->smartMode()) mouseClick(ctl<QPushButton>(dialog, "btnSmart"));
        } else {
            open({++entity});
        }
        ASSERT_STREQ(dialog->head()->classname, r.classname);
        if (QByteArray(r.key) == "origin" || QByteArray(r.key) == "spawnflags") {
            EXPECT_EQ(rowOf(r.key), -1);
            continue;
        }
        const int row = rowOf(r.key);
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(r.key), QString::fromLatin1(RepeatedKey_First(r)));
        const QString last = QStringLiteral(" The last is \"b\".");
        QString tip;
        switch (r.acted) {
        case ActedOn::First:
            tip = kFirstTip + last;
            break;
        case ActedOn::Last:
            tip = kLastTip + last;
            break;
        case ActedOn::RefusedMap:
            tip = kLastTip + " The map cannot be played: the last is not the class \"worldspawn\"." + last;
            break;
        case ActedOn::Neither:
            tip = kNoRuleTip + last;
            break;
        }
        EXPECT_TRUE(table->item(row, 0)->font().italic());
        EXPECT_EQ(tipAt(table, row, 0), tip);
    }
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

// A key typed with a number ("target#1") is the user's own key, not a name the table gave a later
// pair: renamed to a key the entity holds, in any case, it takes the name asked for as one more
// pair of that key, in the map and in its file; undo and redo give back each side exactly.
TEST_F(ObjectPropertiesTest, ANumberedKeyRenamedOntoAHeldKeyTakesTheNameAsked) {
    const struct {
        const char* label;
        std::vector<std::pair<const char*, const char*>> held; // in place of the light's "target" "a"
        QByteArrayList after;                                  // its target pairs after the rename
    } cases[] = {
        {"the key held three times",
         {{"TARGET", "a"}, {"target", "c"}, {"target", "c2"}},
         {"TARGET a", "target c", "target c2", "TARGET 0 90 0"}},
        {"the key held once", {{"Target", "t1"}}, {"Target t1", "TARGET 0 90 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The first light, wherever an undo put it in the list.
        refresh();
        int light = 0;
        while (light < entities.size() && (entities[light]->origin[0] != 0 || !entities[light]->classname ||
                                           qstrcmp(entities[light]->classname, "light") != 0))
            ++light;
        ASSERT_LT(light, entities.size());
        EntityRecord* e = entities[light];
        e->handle->removeKey("target");
        for (const auto& [k, v] : c.held)
            e->handle->appendKeyValue(k, v);
        open({light});
        typeInto(ctl<QLineEdit>(dialog, "txtKey"), "target#1");
        typeInto(ctl<QLineEdit>(dialog, "txtValue"), "0 90 0");
        keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
        dialog->endEdit();
        ASSERT_EQ(key(light, "target#1"), "0 90 0");
        const QByteArray before = dump();
        const int n = levels();
        renameRow("target#1", "TARGET");
        QApplication::processEvents();
        QByteArrayList targets;
        for (const EPair* p = e->epairs; p; p = p->next)
            if (QByteArray(p->key).startsWith("target") || QByteArray(p->key).startsWith("TARGET") ||
                QByteArray(p->key).startsWith("Target"))
                targets << QByteArray(p->key) + ' ' + p->value;
        EXPECT_EQ(targets, c.after);
        // The file holds the pair as asked; the table shows the key in one row, its first value.
        const QString file = path("base/renamed.map");
        ASSERT_TRUE(Project_ExportCopy(child->document, file));
        const QByteArray written = readFile("base/renamed.map");
        EXPECT_TRUE(written.contains("\"TARGET\" \"0 90 0\"")) << written.toStdString();
        EXPECT_FALSE(written.contains("#1")) << written.toStdString();
        EXPECT_EQ(rowOf("target#1"), -1);
        EXPECT_EQ(rowOf("TARGET#1"), -1);
        EXPECT_EQ(cell(QString::fromLatin1(c.held.front().first)),
                  QString::fromLatin1(c.held.front().second));
        expectOneLevel(before, n, "Rename Key");
    }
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
// (typed with Return, added in the box, a key renamed onto them beside the entity's own pairs)
// they are taken as one level: every pair of the key in any case gets the value, one is added
// where there is none, and the entity stands where the value says, its flag boxes set by it.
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
        {"renamed onto the flags", Way::Renamed, 1, "spawnflags", "5", "Rename Key"},
        {"flags typed", Way::Typed, 1, "spawnflags", "5", "Add Keyvalue"},
        {"flags added in the box", Way::Box, 4, "spawnflags", "32", "Add Keyvalue"},
        {"renamed onto the flags in another case", Way::Renamed, 1, "SpawnFlags", "32", "Rename Key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        // Entity 1 holds its origin twice, the second pair in capitals; entity 4 holds none.
        entities[1]->handle->removeKey("origin");
        entities[1]->handle->appendKeyValue("origin", "0 0 64");
        entities[1]->handle->appendKeyValue("ORIGIN", "0 0 64");
        entities[4]->handle->removeKey("origin");
        // The key renamed onto the origin or the flags holds the value the case gives.
        entities[1]->handle->removeKey("delay");
        entities[1]->handle->appendKeyValue("delay", c.value);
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

} // namespace

// In smart mode the raw value field is hidden and the key column shows the keys' descriptions:
// typing that still reaches the field (a script, an accessibility tool) changes no key.
TEST_F(ObjectPropertiesTest, TheHiddenRawValueFieldChangesNothingInSmartMode) {
    open({1}, true);
    clickRow("light");
    QLineEdit* value = ctl<QLineEdit>(dialog, "txtValue");
    ASSERT_FALSE(value->isVisibleTo(dialog));
    const QByteArray before = dump();
    const int n = levels();
    keyClicks(value, "9");
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(levels(), n);
}
