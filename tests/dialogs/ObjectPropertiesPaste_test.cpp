// A paste of key/value text in the key editor: what a class line may change, one undo level that
// undoes and redoes exactly, the longest value the map holds, and keys the text gives more than once.
#include "ObjectPropertiesFixture.h"
#include <string>
#include "document/MapDocument.h"

using namespace objectprops;

namespace {

class ObjectPropertiesPasteTest : public ObjectPropertiesTest {
protected:
    // The pairs of a key (any case) in list order, "key value" each.
    QByteArrayList pairsOf(int entity, const char* name) const {
        QByteArrayList list;
        for (const EPair* p = entities[entity]->epairs; p; p = p->next)
            if (qstricmp(p->key, name) == 0) list << QByteArray(p->key) + ' ' + p->value;
        return list;
    }
    QString consoleText() const { return console.lines.join("\n"); }
};

// The world's keys (or a brush class's) pasted on a point entity: the class line is left out with a
// word, the keys go in; the entity stays what it was and the saved map holds one world.
TEST_F(ObjectPropertiesPasteTest, AClassLineNeverMakesASecondWorldNorAPointEntityABrushOne) {
    open({0});
    const QByteArray worldKeys = dialog->copyText();
    ASSERT_TRUE(worldKeys.contains("\"classname\" \"worldspawn\""));
    const struct {
        const char* how;
        QByteArray text;
        const char* named; // the console line that names the class left out
        const char* added; // a key the paste adds, "" for none
    } cases[] = {
        {"the world's keys", worldKeys, "names the world's class \"worldspawn\"", "message"},
        {"the world's class in other case", "!!EPAIRS\n\"Classname\" \"WorldSpawn\"\n\"fresh\" \"1\"",
         "names the world's class \"WorldSpawn\"", "fresh"},
        {"a brush class", "!!EPAIRS\n\"classname\" \"func_group\"\n\"fresh\" \"1\"",
         "names \"func_group\", a brush class", "fresh"},
        {"a brush class alone", "!!EPAIRS\n\"classname\" \"func_group\"", "a point entity keeps its class",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        open({1});
        const QByteArray before = dump();
        const int n = levels();
        const uint32_t flags = entities[1]->flags;
        console.clear();
        dialog->pasteText(c.text);
        EXPECT_STREQ(entities[1]->classname, "light");
        EXPECT_EQ(entities[1]->flags & (EntityFlag::Point | EntityFlag::World), flags & EntityFlag::Point);
        EXPECT_EQ(entities[1]->handle->entityClass, entities[2]->handle->entityClass);
        EXPECT_TRUE(console.contains(QString::fromLatin1(c.named))) << consoleText().toStdString();
        if (*c.added) {
            EXPECT_NE(key(1, c.added), "<none>");
            expectOneLevel(before, n, "Paste Keyvalues");
            ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        } else {
            EXPECT_EQ(dump(), before);
            EXPECT_EQ(levels(), n);
        }
    }
    // Pasted and saved, the map holds one world.
    refresh();
    open({1});
    dialog->pasteText(worldKeys);
    ASSERT_TRUE(Project_Save(child->document, path("base/saved.map"), false, false));
    EXPECT_EQ(readFile("base/saved.map").count("worldspawn"), 1);
}

// The class box takes typed text too: the world's class typed there is named and refused as a pasted
// one is, the entity keeps its class, the box shows it again and the saved map holds one world.
TEST_F(ObjectPropertiesPasteTest, TheWorldsClassTypedInTheClassBoxIsRefused) {
    for (const char* typed : {"worldspawn", "WorldSpawn"}) {
        SCOPED_TRACE(typed);
        refresh();
        open({1});
        const QByteArray before = dump();
        const int n = levels();
        console.clear();
        typeClass(typed);
        EXPECT_STREQ(entities[1]->classname, "light");
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(levels(), n);
        EXPECT_TRUE(console.contains(QStringLiteral("names the world's class \"%1\"").arg(typed)))
            << consoleText().toStdString();
        EXPECT_EQ(ctl<QComboBox>(dialog, "cbClassList")->currentText(), "light");
    }
    ASSERT_TRUE(Project_Save(child->document, path("base/saved.map"), false, false));
    EXPECT_EQ(readFile("base/saved.map").count("worldspawn"), 1);
}

// A paste that changes the class between two point classes does it as the class box does, in the
// paste's one level: undo gives the entity as before, redo as pasted, pairs, flags, key names and
// fields alike.
TEST_F(ObjectPropertiesPasteTest, APasteThatChangesTheClassIsOneLevelUndoneAndRedoneExactly) {
    const struct {
        const char* how;
        int onto;
        QByteArray text;
        const char* classname;
    } cases[] = {
        {"a light's keys on a target", 4, "", "light"},
        {"a model on a light", 1,
         "!!EPAIRS\n\"classname\" \"misc_model\"\n\"model\" \"models/box.md3\"\n\"angles\" \"0 30 0\"\n"
         "\"spawnflags\" \"2\"",
         "misc_model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        open({1});
        const QByteArray text = c.text.isEmpty() ? dialog->copyText() : c.text;
        open({c.onto});
        const QByteArray before = dump();
        const int n = levels();
        ASSERT_TRUE(dialog->pasteText(text));
        EXPECT_STREQ(entities[c.onto]->classname, c.classname);
        EXPECT_TRUE(entities[c.onto]->flags & EntityFlag::Point);
        expectOneLevel(before, n, "Paste Keyvalues");
        // Undone after the redo, the entity is the one before the paste again, flags and all.
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), before.toStdString());
    }
}

// A class typed in the class box that the definitions lack binds no class; undone and redone, the
// entity is each time what it was, its point flag too, and a later undo finds it so. (A brush class
// is refused: ClassKindTest.)
TEST_F(ObjectPropertiesPasteTest, AnUnknownClassIsUndoneAndRedoneWithItsFlags) {
    refresh();
    open({1});
    const QByteArray before = dump();
    const int n = levels();
    typeClass("zz_unknown");
    ASSERT_STREQ(entities[1]->classname, "zz_unknown");
    EXPECT_EQ(entities[1]->handle->entityClass, nullptr);
    EXPECT_TRUE(entities[1]->flags & EntityFlag::Point);
    expectOneLevel(before, n, "Change Class");
    EXPECT_TRUE(entities[1]->flags & EntityFlag::Point);
    const QByteArray after = dump();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), before.toStdString());
        ASSERT_TRUE(Undo_StepRedo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), after.toStdString());
    }
}

// The map holds a value of 2,047 bytes: the paste takes it. A longer one is refused by name, and the
// pairs after it go in, a line broken inside it counted as the tokenizer counts.
TEST_F(ObjectPropertiesPasteTest, APasteTakesTheLongestValueAndGoesOnAfterALongerOne) {
    const struct {
        const char* how;
        QByteArray value;
        bool taken;
    } cases[] = {
        {"2,047 bytes", QByteArray(2047, 'm'), true},
        {"2,048 bytes", QByteArray(2048, 'm'), false},
        {"over 2,047 bytes on two lines", QByteArray(1500, 'm') + "\n" + QByteArray(1500, 'n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        open({3});
        console.clear();
        const QByteArray text =
            "!!EPAIRS\n\"message\" \"" + c.value + "\"\n\"fresh\" \"1\"\n\"after\" \"2\"\n\"broken\"";
        EXPECT_FALSE(dialog->pasteText(text));
        EXPECT_EQ(key(3, "message"), c.taken ? c.value : QByteArray("<none>"));
        EXPECT_EQ(key(3, "fresh"), "1");
        EXPECT_EQ(key(3, "after"), "2");
        EXPECT_FALSE(console.contains("token too large")) << consoleText().toStdString();
        EXPECT_EQ(
            console.contains(
                QStringLiteral("line 2: the value of key \"message\" has %1 bytes").arg(c.value.size())),
            !c.taken)
            << consoleText().toStdString();
        // The incomplete last line is named by its own number.
        const int last = 5 + int(c.value.count('\n'));
        EXPECT_TRUE(console.contains(QStringLiteral("line %1 is incomplete").arg(last)))
            << consoleText().toStdString();
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
    }
}

// A key the text gives more than once ends as the text gives it, as reading the text as a map
// would: its pairs with their own values in the text's order, the fields following the first. The
// entity's pairs of the key keep their places and take the values in turn; more follow the last of
// them, and pairs beyond the text's go. A key the text gives once sets every pair of it.
TEST_F(ObjectPropertiesPasteTest, AKeyGivenMoreThanOnceKeepsEachValue) {
    const struct {
        const char* how;
        int onto;
        QByteArrayList held; // pairs of "angle" added to the entity first, after its own
        QByteArray text;
        QByteArrayList pairs;
        float yaw;
    } cases[] = {
        {"lacking the key", 3, {}, "\"angle\" \"10\"\n\"ANGLE\" \"20\"", {"angle 10", "ANGLE 20"}, 10},
        {"holding it once", 1, {}, "\"angle\" \"10\"\n\"ANGLE\" \"20\"", {"angle 10", "ANGLE 20"}, 10},
        {"holding it twice",
         1,
         {"Angle 5"},
         "\"ANGLE\" \"10\"\n\"angle\" \"20\"",
         {"angle 10", "Angle 20"},
         10},
        {"holding it three times",
         1,
         {"Angle 5", "angle 6"},
         "\"angle\" \"10\"\n\"angle\" \"20\"",
         {"angle 10", "Angle 20"},
         10},
        {"holding it twice, given three times",
         1,
         {"Angle 5"},
         "\"angle\" \"10\"\n\"angle\" \"20\"\n\"ANGLE\" \"30\"",
         {"angle 10", "Angle 20", "ANGLE 30"},
         10},
        {"given once", 1, {"Angle 5"}, "\"ANGLE\" \"10\"", {"angle 10", "Angle 10"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refresh();
        for (const QByteArray& pair : c.held)
            entities[c.onto]->handle->appendKeyValue(pair.split(' ')[0].constData(),
                                                     pair.split(' ')[1].constData());
        open({c.onto});
        const QByteArray before = dump();
        const int n = levels();
        ASSERT_TRUE(dialog->pasteText("!!EPAIRS\n\"fresh\" \"1\"\n" + c.text));
        EXPECT_EQ(pairsOf(c.onto, "angle"), c.pairs);
        EXPECT_EQ(entities[c.onto]->angles[1], c.yaw);
        // The pairs of the other keys stay where they were.
        EXPECT_EQ(entities[c.onto]->epairs->key, QByteArray("fresh"));
        expectOneLevel(before, n, "Paste Keyvalues");
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        refresh();
        for (const QByteArray& pair : c.held) {
            (void)pair;
            EPair* p = entities[c.onto]->epairs;
            while (p->next)
                p = p->next;
            entities[c.onto]->handle->removeEPair(p);
        }
    }
}

} // namespace
