// A class of the other kind, on the shipped Quake III definitions: a brush class for a point entity
// (the saved map names a brush model the game server cannot find) or a point class for a brush
// entity (the compiled map loses its brushes) is refused by one rule, whichever way the class comes
// in, and named alike; a class the definitions lack is taken as typed.
#include "ObjectPropertiesFixture.h"

#include <QDir>
#include <functional>

#include "document/MapDocument.h"
#include "map/EPair.h"

using namespace objectprops;

namespace {

// The last a door without brushes, as a file may give one: written as a point entity.
enum { kSpeaker = 1, kLight = 2, kDoor = 3, kBareDoor = 4 };

class ClassKindTest : public ObjectPropertiesTest {
protected:
    ClassKindTest() {
        mapText =
            QByteArray("{\n\"classname\" \"worldspawn\"\n") + kWorldBrush +
            "}\n{\n\"classname\" \"target_speaker\"\n\"origin\" \"128 0 64\"\n\"noise\" \"sound/a.wav\"\n}\n"
            "{\n\"classname\" \"light\"\n\"origin\" \"0 0 64\"\n\"light\" \"200\"\n}\n"
            "{\n\"classname\" \"func_door\"\n\"angle\" \"90\"\n\"speed\" \"200\"\n" +
            kDoorBrush + "}\n{\n\"classname\" \"func_door\"\n\"origin\" \"0 128 64\"\n}\n";
    }
    QStringList definitions() override { return {shippedDefinitions()}; }
    void openOn(int index) { openWithBrushes(entities[index]); }
    // The map as the program writes it.
    QByteArray exported() {
        const QString file = path("base/exported.map");
        EXPECT_TRUE(Project_ExportCopy(child->document, file));
        return readFile("base/exported.map");
    }
    QString consoleText() const { return console.lines.join("\n"); }
};

// Every way a class reaches the entity, each naming the class key as a user would spell it there.
struct Way {
    const char* how;
    const char* key;   // the class key as this way names it
    bool changesClass; // a rename into the class key never does: the class box changes it
};

TEST_F(ClassKindTest, OneRuleForEveryWayAClassComesIn) {
    const struct {
        const char* label;
        int entity;
        const char* klass;
        const char* refusal; // after "names \"<class>\", "; null when the class is taken
    } cases[] = {
        {"a speaker given a door's class", kSpeaker, "func_door",
         "a brush class: a point entity keeps its class"},
        {"a light given a door's class", kLight, "func_door",
         "a brush class: a point entity keeps its class"},
        {"a door given a light's class", kDoor, "light", "a point class: a brush entity keeps its class"},
        {"a door given a speaker's class", kDoor, "target_speaker",
         "a point class: a brush entity keeps its class"},
        {"a door given a model's class", kDoor, "misc_model",
         "a point class: a brush entity keeps its class"},
        {"a speaker given a class the definitions lack", kSpeaker, "zz_unknown", nullptr},
        {"a door given a class the definitions lack", kDoor, "zz_unknown", nullptr},
        {"a door given a lift's class", kDoor, "func_plat", nullptr},
        // A door without brushes is a point entity: a point class mends it, a brush class is refused.
        {"a door without brushes given a speaker's class", kBareDoor, "target_speaker", nullptr},
        {"a door without brushes given a lift's class", kBareDoor, "func_plat",
         "a brush class: a point entity keeps its class"},
    };
    const Way ways[] = {
        {"class box", "classname", true}, {"add", "ClassName", true},     {"typed key", "CLASSNAME", true},
        {"paste", "Classname", true},     {"rename", "classname", false},
    };
    auto enter = [&](const Way& way, const char* klass) {
        const QString name = QString::fromLatin1(klass);
        const QString key = QString::fromLatin1(way.key);
        if (qstrcmp(way.how, "class box") == 0) {
            typeClass(klass);
        } else if (qstrcmp(way.how, "add") == 0) {
            cDialogAnswer answer([&](QDialog* d) {
                Widget_Find<QLineEdit>(d, "txtKey")->setText(key);
                Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText(name);
            });
            mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
            EXPECT_TRUE(answer.answered);
        } else if (qstrcmp(way.how, "typed key") == 0) {
            typeInto(ctl<QLineEdit>(dialog, "txtKey"), key);
            typeInto(ctl<QLineEdit>(dialog, "txtValue"), name);
            keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
        } else if (qstrcmp(way.how, "paste") == 0) {
            QApplication::clipboard()->setText(QStringLiteral("!!EPAIRS\n\"%1\" \"%2\"").arg(key, name));
            mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
        } else {
            // A pair holding the class's name, renamed into the class key.
            renameRow(QStringLiteral("team"), key);
        }
    };
    for (const Way& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.how) + ": " + c.label);
            refresh();
            const bool rename = !way.changesClass;
            if (rename) {
                entities[c.entity]->handle->appendKeyValue("team", c.klass);
                refresh();
            }
            openOn(c.entity);
            const QByteArray own = entities[c.entity]->classname;
            const QByteArray before = dump();
            const QByteArray written = exported();
            const int n = levels();
            console.clear();
            enter(way, c.klass);
            dialog->endEdit();
            refresh();
            if (c.refusal || rename) {
                EXPECT_EQ(QByteArray(entities[c.entity]->classname), own);
                EXPECT_EQ(dump().toStdString(), before.toStdString());
                EXPECT_EQ(levels(), n);
                EXPECT_EQ(exported().toStdString(), written.toStdString());
                EXPECT_EQ(ctl<QComboBox>(dialog, "cbClassList")->currentText(), QString::fromLatin1(own));
                const QString line =
                    c.refusal ? QStringLiteral("the key %1 names \"%2\", %3")
                                    .arg(QString::fromLatin1(way.key), QString::fromLatin1(c.klass),
                                         QString::fromLatin1(c.refusal))
                              : QStringLiteral("the key %1 is the class: it is changed in "
                                               "the class box")
                                    .arg(QString::fromLatin1(way.key));
                EXPECT_TRUE(console.contains(line)) << consoleText().toStdString();
            } else {
                EXPECT_STREQ(entities[c.entity]->classname, c.klass);
                // The brushes stay, and so does a point entity's lack of them.
                EXPECT_EQ(entities[c.entity]->firstBrush != nullptr, c.entity == kDoor);
                expectOneLevel(before, n, "Change Class");
                ASSERT_TRUE(Undo_StepUndo(child->document->undo));
                refresh();
                EXPECT_EQ(exported().toStdString(), written.toStdString());
            }
            if (rename) {
                entities[c.entity]->handle->removeKey("team");
                refresh();
            }
        }
    }
}

// A door without brushes given a point class: undone and redone, the entity is each time what it
// was, flags and all (bound by name again, "func_door" would make it a brush entity).
TEST_F(ClassKindTest, APointClassOnADoorWithoutBrushesIsUndoneAndRedoneWithItsFlags) {
    // With the point flag, and without it, as the class look-up of a map read leaves a brush class.
    for (const bool pointFlag : {true, false}) {
        SCOPED_TRACE(pointFlag ? "point flag" : "no point flag");
        refresh();
        const auto door = [&] { return entities[kBareDoor]; };
        door()->flags = pointFlag ? door()->flags | EntityFlag::Point : door()->flags & ~EntityFlag::Point;
        openOn(kBareDoor);
        const QByteArray before = dump();
        const uint32_t flags = door()->flags;
        typeClass("target_speaker");
        ASSERT_STREQ(door()->classname, "target_speaker");
        EXPECT_TRUE(door()->flags & EntityFlag::Point);
        const EntityClass* speaker = door()->handle->entityClass;
        EXPECT_NE(speaker, nullptr);
        const QByteArray after = dump();
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(Undo_StepUndo(child->document->undo));
            refresh();
            EXPECT_EQ(dump().toStdString(), before.toStdString());
            EXPECT_EQ(door()->flags & ~EntityFlag::Selected, flags & ~EntityFlag::Selected);
            ASSERT_TRUE(Undo_StepRedo(child->document->undo));
            refresh();
            EXPECT_EQ(dump().toStdString(), after.toStdString());
            // The redo binds the class the edit bound.
            EXPECT_EQ(door()->handle->entityClass, speaker);
        }
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        refresh();
    }
}

// A door's speed of 200 taken to a lift, whose default 200 is, and back: the pair goes by the
// KeepDefaultEpairs rule, which the console names with the pair; kept by the setting, it stays.
TEST_F(ClassKindTest, AClassChangeNamesEachPairItDrops) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        refresh();
        console.settings().KeepDefaultEpairs = keep;
        openOn(kDoor);
        typeClass("func_plat");
        ASSERT_STREQ(entities[kDoor]->classname, "func_plat");
        EXPECT_EQ(key(kDoor, "speed"), "200");
        console.clear();
        typeClass("func_door");
        ASSERT_STREQ(entities[kDoor]->classname, "func_door");
        const QString line = QStringLiteral(
            "class change to \"func_door\": key \"speed\" \"200\" dropped, as it holds the old class's "
            "default; the setting \"KeepDefaultEpairs\" (KDKSettings.ini) keeps such keys");
        EXPECT_EQ(console.contains(line), !keep) << consoleText().toStdString();
        EXPECT_EQ(key(kDoor, "speed"), keep ? "200" : "400");
        // Each pair dropped has its line, none that stays.
        EXPECT_FALSE(console.contains(QStringLiteral("key \"angle\""))) << consoleText().toStdString();
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
    }
    console.settings().KeepDefaultEpairs = false;
}

} // namespace
