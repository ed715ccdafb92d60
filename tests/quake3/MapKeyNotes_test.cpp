// What the map reader says of a key given more than once, read through the loaded plugin: which value
// counts depends on the key. The game parses a fixed set of fields for every entity and ends with the
// first value of the .map; a key its spawn code looks up by name (notfree, gametype, the world's
// gravity), and a key only the compiler reads (light, _color), take the last.
#include <gtest/gtest.h>

#include "Quake3Fixture.h"

namespace {

enum class Taken { Field, LookedUp };

struct KeyCase {
    const char* classname; // "worldspawn": the key is the world's (entity 0, line 3)
    const char* key;
    Taken taken;
};

// The words for a key given twice, "a" then "b".
QString expectedWords(const KeyCase& c) {
    const bool world = QByteArray(c.classname) == "worldspawn";
    const QString where = QStringLiteral("entity %1 (\"%2\"), line %3: key \"%4\" is given 2 times: ")
                              .arg(world ? 0 : 1)
                              .arg(QLatin1String(c.classname))
                              .arg(world ? 3 : 6)
                              .arg(QLatin1String(c.key));
    if (c.taken == Taken::Field)
        return where + "the game sets its field from the first value \"a\", a look-up by name (the "
                       "compiler's, or a class's own) takes the last \"b\"; all are kept";
    return where + "a look-up by name, the game's or the compiler's, takes the last value \"b\", the editor "
                   "shows the first \"a\"; all are kept";
}

QByteArray mapWithKeyTwice(const KeyCase& c) {
    const QByteArray pairs = "\"" + QByteArray(c.key) + "\" \"a\"\n\"" + QByteArray(c.key) + "\" \"b\"\n";
    if (QByteArray(c.classname) == "worldspawn") return "{\n\"classname\" \"worldspawn\"\n" + pairs + "}\n";
    return "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"" + QByteArray(c.classname) + "\"\n" +
           pairs + "}\n";
}

class MapKeyNotesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    cConsoleCapture console;
};

TEST_F(MapKeyNotesTest, ARepeatedKeyIsNamedWithTheValueThatCountsForIt) {
    const KeyCase cases[] = {
        // The game's fields, in any case: the first value.
        {"info_notnull", "target", Taken::Field},
        {"info_notnull", "TARGETNAME", Taken::Field},
        {"func_door", "spawnflags", Taken::Field},
        {"func_door", "dmg", Taken::Field},
        {"item_health", "wait", Taken::Field},
        {"misc_model", "model", Taken::Field},
        {"func_static", "model2", Taken::Field},
        {"target_print", "message", Taken::Field},
        {"func_door", "team", Taken::Field},
        {"target_remove_powerups", "targetShaderNewName", Taken::Field},
        {"worldspawn", "message", Taken::Field},
        // Looked up by name in the game's spawn code: the last.
        {"item_armor_shard", "notfree", Taken::LookedUp},
        {"item_armor_shard", "gametype", Taken::LookedUp},
        {"item_health", "notsingle", Taken::LookedUp},
        {"worldspawn", "gravity", Taken::LookedUp},
        {"target_speaker", "noise", Taken::LookedUp},
        {"func_door", "lip", Taken::LookedUp},
        // Read by the compiler alone, by name: the last ("light" is in the game's table to be ignored).
        {"light", "light", Taken::LookedUp},
        {"light", "_color", Taken::LookedUp},
        {"worldspawn", "_ambient", Taken::LookedUp},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + c.key);
        console.clear();
        cQuake3Files files;
        cImportedWorld imported;
        const QByteArray text = mapWithKeyTwice(c);
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &imported.world), 1);
        const QString words = expectedWords(c);
        EXPECT_TRUE(console.contains(words)) << words.toStdString() << "\n"
                                             << console.lines.join('\n').toStdString();
    }
}

} // namespace
