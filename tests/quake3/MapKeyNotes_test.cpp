// What the map reader says of a key given more than once, read through the loaded plugin: which value
// the game acts on for the entity's class, and the one the editor shows. The game parses a fixed set
// of fields for every entity and ends with the first value of the .map, unless the class's spawn
// code looks the key up again by name (a door's dmg, an item's wait); a key looked up by name only
// (notfree, gametype, the world's gravity), and a key only the compiler reads (light, _color), take
// the last. A world whose last class is not "worldspawn" is a map that cannot be played. Where the
// game acts on neither value (the world's fields, a field a class sets from something else) the
// words name none.
#include <gtest/gtest.h>

#include "Quake3Fixture.h"
#include "RepeatedKeyFindings.h"

namespace {

// The words for the key given twice.
QString expectedWords(const RepeatedKeyRow& row) {
    const bool world = RepeatedKey_IsWorld(row);
    const QString where = QStringLiteral("entity %1 (\"%2\"), line %3: key \"%4\" is given 2 times: ")
                              .arg(world ? 0 : 1)
                              .arg(QLatin1String(row.classname))
                              .arg((world ? 2 : 5) + (RepeatedKey_IsClass(row) ? 0 : 1) + (row.given ? 1 : 0))
                              .arg(QLatin1String(row.key));
    const QString first = QString::fromLatin1(RepeatedKey_First(row));
    switch (row.acted) {
    case ActedOn::First:
        return where + QStringLiteral(
                           "for this class the game acts on the first value \"%1\", which the editor shows; "
                           "the compiler, where it reads the key, takes the last \"b\"; all are kept")
                           .arg(first);
    case ActedOn::Last:
        return where + QStringLiteral(
                           "for this class the game acts on the last value \"b\", as the compiler does where "
                           "it reads the key; the editor shows the first \"%1\"; all are kept")
                           .arg(first);
    case ActedOn::RefusedMap:
        return where + QStringLiteral("the last value \"b\" is not \"%1\", so the map cannot be played; the "
                                      "editor shows the first \"%1\"; all are kept")
                           .arg(QLatin1String(row.classname));
    case ActedOn::Neither:
        return where +
               QStringLiteral("the editor shows the first value \"%1\", the last is \"b\"; all are kept")
                   .arg(first);
    }
    return {};
}

QByteArray mapWithKeyTwice(const RepeatedKeyRow& row) {
    if (RepeatedKey_IsWorld(row)) return "{\n\"classname\" \"worldspawn\"\n" + RepeatedKey_Pairs(row) + "}\n";
    return "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"" + QByteArray(row.classname) + "\"\n" +
           RepeatedKey_Pairs(row) + "}\n";
}

class MapKeyNotesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    void expectWords(const RepeatedKeyRow& row) {
        SCOPED_TRACE(std::string(row.classname) + " " + row.key);
        console.clear();
        cQuake3Files files;
        cImportedWorld imported;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), mapWithKeyTwice(row)), &imported.world),
                  1);
        const QString words = expectedWords(row);
        EXPECT_TRUE(console.contains(words)) << words.toStdString() << "\n"
                                             << console.lines.join('\n').toStdString();
        // Where the game acts on neither value, nothing names one.
        if (row.acted == ActedOn::Neither) {
            for (const QString& line : std::as_const(console.lines)) {
                EXPECT_FALSE(line.contains(QStringLiteral("acts on"))) << line.toStdString();
            }
        }
    }
    cConsoleCapture console;
};

// Every measured row: the words name the value the game acts on for that class.
TEST_F(MapKeyNotesTest, ARepeatedKeyIsNamedWithTheValueTheGameActsOnForTheClass) {
    for (const RepeatedKeyRow& row : kRepeatedKeyRows)
        expectWords(row);
}

// Rows beyond the measured ones that follow from the same rules: keys in other cases, the fields on
// classes that never look them up again, the bots' roaming mark that shares the items' prefix but
// is no item, and keys only the compiler reads.
TEST_F(MapKeyNotesTest, TheRulesHoldForKeysInAnyCaseAndClassesBeyondTheMeasuredOnes) {
    const RepeatedKeyRow rows[] = {
        {"info_notnull", "TARGETNAME", ActedOn::First},
        {"func_door", "DMG", ActedOn::Last},
        {"misc_model", "model", ActedOn::First},
        {"item_botroam", "wait", ActedOn::First},
        {"worldspawn", "Message", ActedOn::Last},
        {"item_armor_shard", "gametype", ActedOn::Last},
        {"item_health", "notsingle", ActedOn::Last},
        {"light", "light", ActedOn::Last},
        {"light", "_color", ActedOn::Last},
        {"worldspawn", "_ambient", ActedOn::Last},
        {"target_speaker", "WAIT", ActedOn::Last},
        {"team_dom_pointRed", "Random", ActedOn::Last},
        {"team_dom_pointred", "wait", ActedOn::First}, // class names compare exactly
        {"item_scout", "speed", ActedOn::First},       // a persistent powerup, not of the powerup type
        {"item_quad", "wait", ActedOn::Last},
        {"func_plat", "WAIT", ActedOn::Neither},
        {"target_delay", "Wait", ActedOn::Neither, "DELAY"},
        {"target_delay", "random", ActedOn::First, "delay"},
        {"target_delay", "wait", ActedOn::Last, "delayed"},
        {"worldspawn", "TARGET", ActedOn::Neither},
        {"worldspawn", "noise", ActedOn::Last},
    };
    for (const RepeatedKeyRow& row : rows)
        expectWords(row);
}

// A world whose last class is its own again is a map the game takes: nothing is said of a refusal.
TEST_F(MapKeyNotesTest, AWorldWhoseLastClassIsItsOwnIsNotRefused) {
    cQuake3Files files;
    cImportedWorld imported;
    const QByteArray text = "{\n\"classname\" \"worldspawn\"\n\"classname\" \"light\"\n\"CLASSNAME\" "
                            "\"WorldSpawn\"\n}\n";
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &imported.world), 1);
    EXPECT_TRUE(console.contains(QStringLiteral(
        "entity 0 (\"worldspawn\"), line 2: key \"classname\" is given 3 times: for this class the game acts "
        "on the last value \"WorldSpawn\", as the compiler does where it reads the key; the editor shows the "
        "first \"worldspawn\"; all are kept")))
        << console.lines.join('\n').toStdString();
    EXPECT_FALSE(console.contains(QStringLiteral("cannot be played")));
}

} // namespace
