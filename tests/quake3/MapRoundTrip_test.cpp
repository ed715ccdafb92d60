// Import → export → import → export over every map file of the repository and a generated map of
// tilted brushes, patches and key values with fractions: the second export equals the first byte
// for byte, every plane comes back within 0.001 units over its face, no face is lost and no
// brush moves. The read-write property (MapRoundTrip.h) over files that once broke it and the
// repository's maps, also through a project file; and the writers keeping the readers' limits.
#include <QDir>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "map/EPair.h"

#include "Quake3Fixture.h"
#include "Quake3MapGenerator.h"

namespace {

// Planes match when the normals agree and, at every corner of the first face, the two planes lie
// within 0.001 units of each other.
bool samePlane(const FaceRecord* a, const FaceRecord* b) {
    const float dot = a->normal[0] * b->normal[0] + a->normal[1] * b->normal[1] + a->normal[2] * b->normal[2];
    if (!(dot > 0.999999f)) return false;
    if (a->vertexCount == 0) return std::fabs(a->dist - b->dist) <= 0.001f;
    for (int i = 0; i < a->vertexCount; ++i) {
        const float* v = a->vertices[i].xyz;
        auto side = [v](const FaceRecord* f) {
            return double(f->normal[0]) * v[0] + double(f->normal[1]) * v[1] + double(f->normal[2]) * v[2] -
                   double(f->dist);
        };
        const double off = side(b) - side(a);
        if (std::fabs(off) > 0.001) return false;
    }
    return true;
}

int faces(const MapWorld* world) {
    return Quake3_Count(world).faces;
}

// One map text read, written, read and written again, in worlds of its own.
class cMapRoundTrip {
public:
    void run(const QByteArray& text) {
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &first.world), 1);
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("a.map")), &first.world), 1);
        ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("a.map")), &second.world), 1);
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("b.map")), &second.world), 1);
        const QByteArray a = files.read(QStringLiteral("a.map")), b = files.read(QStringLiteral("b.map"));
        if (a != b) {
            const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
            for (int i = 0; i < std::min(la.size(), lb.size()); ++i)
                if (la[i] != lb[i]) {
                    ADD_FAILURE() << "line " << i + 1 << " of the second export differs:\n"
                                  << la[i].toStdString() << "\n"
                                  << lb[i].toStdString();
                    break;
                }
            ASSERT_EQ(la.size(), lb.size());
        }
        expectSameGeometry();
    }

    void expectSameGeometry() {
        const EntityRecord* f = second.world.entities;
        for (const EntityRecord* e = first.world.entities; e; e = e->next, f = f->next) {
            ASSERT_NE(f, nullptr);
            ASSERT_STREQ(e->classname, f->classname);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(e->origin[i], f->origin[i]) << e->classname;
            const BrushRecord* c = f->firstBrush;
            for (const BrushRecord* b = e->firstBrush; b; b = b->next, c = c->next) {
                ASSERT_NE(c, nullptr);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_NEAR(b->mins[i], c->mins[i], 0.001f) << "brush " << b->serial;
                    ASSERT_NEAR(b->maxs[i], c->maxs[i], 0.001f) << "brush " << b->serial;
                }
                int countA = 0, countB = 0;
                for (const FaceRecord* g = c->firstFace; g; g = g->next)
                    ++countB;
                for (const FaceRecord* fa = b->firstFace; fa; fa = fa->next) {
                    ++countA;
                    bool matched = false;
                    for (const FaceRecord* g = c->firstFace; g && !matched; g = g->next)
                        matched = samePlane(fa, g);
                    ASSERT_TRUE(matched) << "brush " << b->serial << " face " << fa->normal[0] << " "
                                         << fa->normal[1] << " " << fa->normal[2] << " " << fa->dist;
                }
                ASSERT_EQ(countA, countB) << "brush " << b->serial;
            }
            ASSERT_EQ(c, nullptr);
        }
        ASSERT_EQ(f, nullptr);
    }

    cQuake3Files files;
    cImportedWorld first, second;
};

class MapRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    // The property over the text (with the paths added to its world), told what the writer says by
    // this test's console.
    MapRoundTripResult check(const QString& folder, const QByteArray& text,
                             const std::vector<MapRoundTripPath>& paths = {}) {
        return MapRoundTrip_Check(
            folder, text, [](const QString& path, MapWorld* world) { return Quake3_Import(path, world); },
            [](const QString& path, MapWorld* world) { return Quake3_Export(path, world); },
            [this] { return console.lines; }, paths);
    }
    cConsoleCapture console;
};

QStringList mapFixtures() {
    QStringList paths;
    const QString folders[] = {
        QStringLiteral(ZARV_TEST_DATA_DIR), QStringLiteral(ZARV_TEST_DATA_DIR "/../../fuzz/seeds/map"),
        QStringLiteral(ZARV_TEST_DATA_DIR "/../../q3map2/data"), QStringLiteral(ZARV_SAMPLES_DIR "/maps")};
    for (const QString& folder : folders)
        for (const QFileInfo& file :
             QDir(folder).entryInfoList({QStringLiteral("*.map")}, QDir::Files, QDir::Name))
            paths << file.absoluteFilePath();
    return paths;
}

TEST_F(MapRoundTripTest, EveryMapFileOfTheRepositoryComesBackTheSame) {
    const QStringList paths = mapFixtures();
    ASSERT_GE(paths.size(), 15);
    EXPECT_EQ(paths.filter(QStringLiteral("/sample.map")).size(), 1) << paths.join('\n').toStdString();
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // A damaged seed that fails as a whole has nothing to write.
        cQuake3Files probe;
        cImportedWorld probed;
        if (Quake3_Import(probe.write(QStringLiteral("probe.map"), text), &probed.world) != 1) continue;
        cMapRoundTrip().run(text);
    }
}

TEST_F(MapRoundTripTest, GeneratedMapOfTiltedBrushesComesBackTheSame) {
    Quake3MapSize size;
    size.brushes = 600;
    size.patches = 150;
    size.entities = 400;
    size.tiltedBrushes = 2400;
    size.fractions = true;
    cQuake3MapGenerator generator(48);
    const QByteArray text = generator.generate(size);
    cMapRoundTrip trip;
    trip.run(text);
    // No face of the file is lost, and no brush is reported.
    EXPECT_EQ(faces(&trip.first.world), generator.faceCount());
    EXPECT_TRUE(console.lines.filter(QStringLiteral("brush")).isEmpty())
        << console.lines.join('\n').toStdString();
    EXPECT_FALSE(console.contains(QStringLiteral("solids were not loaded")));
}

// ---- The read-write property ----

QByteArray fixtureIn(const char* folder, const char* name) {
    QFile file(QStringLiteral(ZARV_TEST_DATA_DIR "/") + QLatin1String(folder) + QLatin1Char('/') +
               QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
QByteArray roundTripFixture(const char* name) {
    return fixtureIn("roundtrip", name);
}
// The maps that show which value of a repeated key the game and its compiler take.
QByteArray repeatedKeysFixture(const char* name) {
    return fixtureIn("repeated-keys", name);
}

// A world entity of that many keys "0", "1", ... with empty values.
QByteArray manyKeys(int count) {
    QByteArray text = "{\n\"classname\" \"worldspawn\"\n";
    for (int i = 0; i < count; ++i)
        text += "\"" + QByteArray::number(i) + "\" \"\"\n";
    return text + "}\n";
}

struct PropertyCase {
    const char* name;
    QByteArray text;
    bool projectWritten;               // false: the project writer refuses the world (with the message)
    std::vector<const char*> messages; // shown on the console
};

// Files that broke the property once: each holds now, or the project writer refuses what its
// reader would refuse, before anything is written.
TEST_F(MapRoundTripTest, FilesThatBrokeThePropertyReadBackAsWritten) {
    const PropertyCase cases[] = {
        {"texture-name-with-blank.map", roundTripFixture("texture-name-with-blank.map"), true, {}},
        {"empty-texture-name.map", roundTripFixture("empty-texture-name.map"), true, {}},
        {"key-cut-after-backslash.map",
         roundTripFixture("key-cut-after-backslash.map"),
         true,
         {"cut to what a map file keeps"}},
        {"two-world-entities.map", roundTripFixture("two-world-entities.map"), true, {}},
        // Keys the writer has to alter (closing backslashes, a cut, a line break) that would read
        // back as another key of their entity: left out, named, the class and origin kept.
        {"key-backslash-becomes-classname.map",
         roundTripFixture("key-backslash-becomes-classname.map"),
         true,
         {"entity 0 (\"worldspawn\") key \"classname\\\" left out"}},
        // The class after such a key has no pair left before it: it is written first, as read then.
        {"class-after-dropped-key.map",
         roundTripFixture("class-after-dropped-key.map"),
         true,
         {"entity 1 (\"info_notnull\") key \"classname\\\" left out"}},
        {"key-backslash-becomes-origin.map",
         roundTripFixture("key-backslash-becomes-origin.map"),
         true,
         {"entity 1 (\"info_player_start\") key \"origin\\\" left out"}},
        {"key-backslash-twin.map",
         roundTripFixture("key-backslash-twin.map"),
         true,
         {"entity 0 (\"worldspawn\") key \"a\\\" left out"}},
        {"key-cut-twin.map",
         roundTripFixture("key-cut-twin.map"),
         true,
         {"key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\\\" left "
          "out",
          "line 4: key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\\\" "
          "cut to the 80 bytes a map key keeps"}},
        {"key-line-break-twin.map",
         roundTripFixture("key-line-break-twin.map"),
         true,
         {"entity 0 (\"worldspawn\") key \"k\\nx\" left out"}},
        // A key cut to a lone brace would read back as the block's own brace.
        {"key-cut-to-open-brace.map",
         roundTripFixture("key-cut-to-open-brace.map"),
         true,
         {"key \"{\\\" left out: it would read back as \"{\", a brace that opens or closes a block"}},
        {"key-cut-to-close-brace.map",
         roundTripFixture("key-cut-to-close-brace.map"),
         true,
         {"key \"}\\\" left out: it would read back as \"}\", a brace that opens or closes a block"}},
        // A texture matrix whose shift converts past the float range: taken modulo the texture.
        {"brushdef-infinite-shift.map", roundTripFixture("brushdef-infinite-shift.map"), true, {}},
        // A repeated key: every pair kept and written as read, named; the entity's fields take the
        // first, as the game spawns it.
        {"angle-twice.map",
         roundTripFixture("angle-twice.map"),
         true,
         {"entity 1 (\"info_player_start\"), line 7: key \"angle\" is given 2 times: for this class the game "
          "acts on the first value \"45\", which the editor shows; the compiler, where it reads the key, "
          "takes the last \"90\"; all are kept"}},
        {"angles-unreadable-then-repeated.map",
         roundTripFixture("angles-unreadable-then-repeated.map"),
         true,
         {"key \"angles\" \"x\" gives 0 number(s) of 3: kept as written; the editor shows angles 0 0 0",
          "key \"angles\" is given 2 times: for this class the game acts on the first value \"x\", which the "
          "editor shows; the compiler, where it reads the key, takes the last \"0 90 0\""}},
        {"brush-origin-partial-then-repeated.map",
         roundTripFixture("brush-origin-partial-then-repeated.map"),
         true,
         {"key \"origin\" \"1\" gives 1 number(s) of 3: kept as written; the editor shows origin 1 0 0",
          "key \"origin\" is given 2 times: for this class the game acts on the first value \"1\", which the "
          "editor shows; the compiler, where it reads the key, takes the last \"5 5 5\""}},
        // "angle" repeated around an "angles" of fewer numbers: the game takes the first of them.
        {"angle-repeated-around-partial-angles.map",
         roundTripFixture("angle-repeated-around-partial-angles.map"),
         true,
         {}},
        {"angle-repeated-around-unreadable-angles.map",
         roundTripFixture("angle-repeated-around-unreadable-angles.map"),
         true,
         {}},
        // Values over line ends are written as read; their numbers are read across them.
        {"class-line-break.map", roundTripFixture("class-line-break.map"), true, {}},
        {"angle-line-break.map", roundTripFixture("angle-line-break.map"), true, {}},
        {"point-origin-line-break.map", roundTripFixture("point-origin-line-break.map"), true, {}},
        // Numbers that are not finite are kept as written and named when read and written; a "-0" is
        // the place 0.
        {"origin-nan.map",
         roundTripFixture("origin-nan.map"),
         true,
         {"entity 1 (\"info_player_start\"), line 6: key \"origin\" \"nan 0 0\" holds a number that is not "
          "finite: kept as written; the editor shows origin 0 0 0",
          "entity 1 (\"info_player_start\") key \"origin\" \"nan 0 0\" holds a number that is not finite: "
          "written as held; the editor takes nothing from it when the map is read back"}},
        {"origin-inf.map",
         roundTripFixture("origin-inf.map"),
         true,
         {"key \"origin\" \"inf 0 0\" holds a number that is not finite: kept as written",
          "key \"origin\" \"inf 0 0\" holds a number that is not finite: written as held"}},
        {"origin-minus-zero.map", roundTripFixture("origin-minus-zero.map"), true, {}},
        // Values longer than the reader once kept: whole, the one the compiler would stop at named.
        {"long-values.map",
         roundTripFixture("long-values.map"),
         true,
         {"line 8: key \"message\" holds a value of 1100 bytes: kept whole; the map compiler stops at a "
          "value over 1022 bytes"}},
        // A class read first in another spelling keeps it.
        {"classname-spelled.map", roundTripFixture("classname-spelled.map"), true, {}},
        // A texture shift below the float range is 0, its brush kept.
        {"underflow-shift.map", roundTripFixture("underflow-shift.map"), true, {}},
        // Keys repeated, in either case, and numbers only sscanf reads, as the game and its compiler
        // take them: kept and written as read.
        {"origin-twice.map",
         repeatedKeysFixture("origin-twice.map"),
         true,
         {"entity 2 (\"item_armor_shard\"), line 58: key \"origin\" is given 2 times: for this class the "
          "game acts on the first value \"0 0 0\", which the editor shows; the compiler, where it reads the "
          "key, takes the last \"0 0 -96\"; all are kept",
          "entity 3 (\"item_health\"), line 63: key \"origin\" is given 2 times: for this class the game "
          "acts on the first value \"64 0 -96\", which the editor shows; the compiler, where it reads the "
          "key, takes the last \"64 0 0\"; all are kept"}},
        {"classname-twice.map",
         repeatedKeysFixture("classname-twice.map"),
         true,
         {"entity 2 (\"item_armor_combat\"), line 57: key \"classname\" is given 2 times: for this class the "
          "game acts on the first value \"item_armor_combat\", which the editor shows; the compiler, where "
          "it reads the key, takes the last \"item_armor_body\"; all "
          "are kept"}},
        {"origin-by-case.map",
         repeatedKeysFixture("origin-by-case.map"),
         true,
         {"entity 2 (\"item_health_large\"), line 58: key \"origin\" is given 2 times: for this class the "
          "game acts on the first value \"128 0 0\"",
          "entity 3 (\"item_health_small\"), line 63: key \"ORIGIN\" is given 2 times: for this class the "
          "game acts on the first value \"-128 0 -96\""}},
        {"origin-hex.map", repeatedKeysFixture("origin-hex.map"), true, {}},
        {"angle-angles-angle.map",
         repeatedKeysFixture("angle-angles-angle.map"),
         true,
         {"entity 2 (\"target_position\"), line 59: key \"angle\" is given 2 times: for this class the game "
          "acts on the first value \"10\", which the editor shows; the compiler, where it reads the key, "
          "takes the last \"30\"; all are kept",
          "entity 2 (\"target_position\"), line 59: keys \"angle\" and \"angles\" are both given: the game "
          "spawns it turned by the first of them, \"angle\" \"10\"; all are kept"}},
        // Keys the game's spawn code looks up by name: the last value counts, and the words say so.
        {"notfree-twice.map",
         repeatedKeysFixture("notfree-twice.map"),
         true,
         {"entity 2 (\"item_armor_shard\"), line 59: key \"notfree\" is given 2 times: for this class the "
          "game acts on the last value \"1\", as the compiler does where it reads the key; the editor shows "
          "the first \"0\"; all "
          "are kept",
          "entity 3 (\"item_health\"), line 65: key \"notfree\" is given 2 times: for this class the game "
          "acts on the last value \"0\", as the compiler does where it reads the key; the editor shows the "
          "first \"1\"; all are "
          "kept"}},
        {"gametype-twice.map",
         repeatedKeysFixture("gametype-twice.map"),
         true,
         {"entity 2 (\"item_armor_shard\"), line 59: key \"gametype\" is given 2 times: for this class the "
          "game acts on the last value \"ctf\", as the compiler does where it reads the key; the editor "
          "shows the first \"ffa\"",
          "entity 3 (\"item_health\"), line 65: key \"gametype\" is given 2 times: for this class the game "
          "acts on the last value \"ffa\", as the compiler does where it reads the key; the editor shows the "
          "first \"ctf\""}},
        {"empty-map.map",
         roundTripFixture("empty-map.map"),
         false,
         {"the map has no entity: a project file needs its world entity"}},
        {"key count over the limit",
         manyKeys(32001),
         false,
         {"entity 0 (\"worldspawn\") has 32001 keys, a project file holds at most 32000"}},
        {"key count at the limit", manyKeys(32000), true, {}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        cQuake3Files files;
        const MapRoundTripResult result = check(files.dir.path(), c.text);
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.fault, "");
        EXPECT_EQ(result.projectWritten, c.projectWritten);
        for (const char* message : c.messages)
            EXPECT_TRUE(console.contains(QLatin1String(message))) << message << "\n"
                                                                  << console.lines.join('\n').toStdString();
        EXPECT_FALSE(console.contains(QStringLiteral("solids were not loaded")))
            << console.lines.join('\n').toStdString();
    }
}

// The key lines ("key" "value") of every entity of a map text, in order; the editor's own world keys
// aside, which a save adds.
std::vector<QList<QByteArray>> keyLines(const QByteArray& text) {
    std::vector<QList<QByteArray>> entities;
    int depth = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (line == "{" && ++depth == 1) entities.emplace_back();
        if (line == "}") --depth;
        if (depth == 1 && line.startsWith('"') && !line.startsWith("\"mapversion\"") &&
            !line.startsWith("\"_generator\""))
            entities.back() << line;
    }
    return entities;
}

// The maps that show which value of a repeated key the game and its compiler take: the editor shows
// each entity as the game spawns it (the first of a key, compared without case; numbers as sscanf
// reads them; the first of "angle" and "angles"), and the save holds every key line of the original
// in its order, so that the compiler's entity lump and what the game spawns are what they were.
TEST_F(MapRoundTripTest, RepeatedKeysShowAsTheGameSpawnsThemAndSaveAsRead) {
    struct Shown {
        int entity;
        const char* classname;
        std::array<float, 3> origin;
        float yaw;
    };
    const struct {
        const char* file;
        std::vector<Shown> shown;
    } cases[] = {
        {"origin-twice.map", {{2, "item_armor_shard", {0, 0, 0}, 0}, {3, "item_health", {64, 0, -96}, 0}}},
        {"classname-twice.map", {{2, "item_armor_combat", {-64, 0, -96}, 0}}},
        {"origin-by-case.map",
         {{2, "item_health_large", {128, 0, 0}, 0}, {3, "item_health_small", {-128, 0, -96}, 0}}},
        {"origin-hex.map", {{2, "item_armor_shard", {16, 0, -96}, 0}}},
        {"angle-angles-angle.map", {{2, "target_position", {0, 0, 64}, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray original = repeatedKeysFixture(c.file);
        cQuake3Files files;
        cImportedWorld world;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), original), &world.world), 1);
        std::vector<const EntityRecord*> entities;
        for (const EntityRecord* e = world.world.entities; e; e = e->next)
            entities.push_back(e);
        for (const Shown& shown : c.shown) {
            ASSERT_LT(size_t(shown.entity), entities.size());
            const EntityRecord* e = entities[size_t(shown.entity)];
            EXPECT_STREQ(e->classname, shown.classname);
            EXPECT_EQ(std::vector<float>(e->origin, e->origin + 3),
                      std::vector<float>(shown.origin.begin(), shown.origin.end()))
                << shown.classname;
            EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3), (std::vector<float>{0, shown.yaw, 0}))
                << shown.classname;
        }
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &world.world), 1);
        EXPECT_EQ(keyLines(files.read(QStringLiteral("out.map"))), keyLines(original));
        EXPECT_FALSE(console.contains(QStringLiteral("written otherwise than held")));
    }
}

TEST_F(MapRoundTripTest, EveryMapFileOfTheRepositoryKeepsTheProperty) {
    for (const QString& path : mapFixtures()) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        cQuake3Files files;
        const MapRoundTripResult result = check(files.dir.path(), file.readAll());
        EXPECT_EQ(result.fault, "");
        EXPECT_EQ(result.projectWritten, result.read);
    }
}

// What the files' text shows: the names, the keys, their values and the order survive, not only
// the counts.
TEST_F(MapRoundTripTest, NamesKeysAndWorldOrderComeBackAsRead) {
    struct Case {
        const char* file;
        const char* expected; // in the written text
    } const cases[] = {
        {"texture-name-with-blank.map", ") \"tex with space\" [ "},
        {"empty-texture-name.map", ") \"\" [ "},
        {"key-cut-after-backslash.map",
         "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\" \"v\"\n"},
        {"two-world-entities.map", "\"message\" \"one\"\n\"mapversion\""},
        {"key-backslash-becomes-classname.map", "{\n\"classname\" \"worldspawn\"\n\"mapversion\""},
        {"key-backslash-becomes-origin.map",
         "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 0\"\n}"},
        {"key-backslash-twin.map", "{\n\"classname\" \"worldspawn\"\n\"a\" \"two\"\n\"mapversion\""},
        {"key-cut-twin.map", "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
                             "kk\" \"one\"\n\"mapversion\""},
        {"key-line-break-twin.map", "\"k x\" \"one\"\n\"mapversion\""},
        {"classname-spelled.map", "{\n\"ClassName\" \"worldspawn\"\n\"mapversion\""},
        {"classname-spelled.map",
         "}\n{\n\"CLASSNAME\" \"info_player_start\"\n\"origin\" \"0 0 0\"\n}\n{\n\"classname\" "
         "\"info_notnull\""},
        {"angle-twice.map", "\"origin\" \"0 0 0\"\n\"angle\" \"45\"\n\"angle\" \"90\"\n}"},
        {"brush-origin-partial-then-repeated.map",
         "\"classname\" \"func_door\"\n\"origin\" \"1\"\n\"origin\" \"5 5 5\"\n{"},
        {"class-line-break.map", "{\n\"classname\" \"light\n\"\n\"origin\" \"0 0 0\"\n}"},
        {"angle-line-break.map", "\"angle\" \"45\n\"\n"},
        {"point-origin-line-break.map", "\"origin\" \"1 2\n3\"\n"},
        {"origin-nan.map", "{\n\"classname\" \"info_player_start\"\n\"origin\" \"nan 0 0\"\n}"},
        {"underflow-shift.map", "common/caulk [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 0.5 0.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cQuake3Files files;
        cImportedWorld world;
        ASSERT_EQ(
            Quake3_Import(files.write(QStringLiteral("in.map"), roundTripFixture(c.file)), &world.world), 1);
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("a.map")), &world.world), 1);
        const QByteArray written = files.read(QStringLiteral("a.map"));
        EXPECT_TRUE(written.contains(c.expected)) << written.toStdString();
    }
}

// Names the tokenizer would split, glue to the next token or take for a comment or a quote, on
// plane faces, brush primitives (kept as read while their textures are unknown) and patches.
TEST_F(MapRoundTripTest, EveryTextureNameComesBackAsWritten) {
    const char* names[] = {"plain", "tex with space", "",    "{fence", "{",   "{{a",
                           "{a b",  "a(b)",           "a;b", "//x",    "/*x", "@at",
                           "a'b",   "tab\there"};
    const QByteArray brush = "{\n( -64 -64 -16 ) ( -64 -63 -16 ) ( -64 -64 -15 ) %1 0 0 0 0.5 0.5 0 0 0\n"
                             "( 64 -64 -16 ) ( 64 -64 -15 ) ( 64 -63 -16 ) a/b 0 0 0 0.5 0.5 0 0 0\n"
                             "( -64 -64 -16 ) ( -64 -64 -15 ) ( -63 -64 -16 ) a/b 0 0 0 0.5 0.5 0 0 0\n"
                             "( -64 64 -16 ) ( -63 64 -16 ) ( -64 64 -15 ) a/b 0 0 0 0.5 0.5 0 0 0\n"
                             "( -64 -64 -16 ) ( -63 -64 -16 ) ( -64 -63 -16 ) a/b 0 0 0 0.5 0.5 0 0 0\n"
                             "( -64 -64 16 ) ( -64 -63 16 ) ( -63 -64 16 ) a/b 0 0 0 0.5 0.5 0 0 0\n}\n";
    // The same box as brush primitives.
    QByteArray brushDef = "{\nbrushDef\n{\n";
    for (QByteArray line : brush.split('\n').mid(1, 6)) {
        line = line.left(line.lastIndexOf(')') + 1) + " ( ( 0.01 0 0 ) ( 0 0.01 0 ) ) ";
        brushDef += line + (brushDef.contains("%1") ? "a/b" : "%1") + " 0 0 0\n";
    }
    brushDef += "}\n}\n";
    QByteArray patch = "{\npatchDef2\n{\n%1\n( 3 3 0 0 0 )\n(\n";
    for (int i = 0; i < 3; ++i) {
        patch += "( ";
        for (int j = 0; j < 3; ++j)
            patch += "( " + QByteArray::number(i * 32) + " " + QByteArray::number(j * 32) + " 0 0 0 ) ";
        patch += ")\n";
    }
    patch += ")\n}\n}\n";
    for (const QByteArray& shape : {brush, brushDef, patch})
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + " in\n" + shape.toStdString());
            // The name as another writer may have put it: in quotes, a leading "{" before them.
            const bool brace = name[0] == '{';
            const QByteArray quoted = QByteArray(brace ? "{\"" : "\"") + (name + brace) + "\"";
            const QByteArray text =
                "{\n\"classname\" \"worldspawn\"\n" + QByteArray(shape).replace("%1", quoted) + "}\n";
            cQuake3Files files;
            cImportedWorld first;
            ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &first.world), 1);
            ASSERT_NE(first.world.entities, nullptr);
            const BrushRecord* b = first.world.entities->firstBrush;
            ASSERT_NE(b, nullptr) << console.lines.join('\n').toStdString();
            const char* read = b->patch ? b->patch->texInfo.name : nullptr;
            for (const FaceRecord* f = b->firstFace; f && !read; f = f->next)
                if (std::strcmp(f->texInfo.name, "a/b") != 0) read = f->texInfo.name;
            ASSERT_STREQ(read, name);
            const MapRoundTripResult result = check(files.dir.path(), text);
            EXPECT_EQ(result.fault, "");
        }
}

// Keys longer than the reader keeps, a key ending in backslashes and values too long for the
// tokenizer (which stopped the reader) are written as the reader takes them back; shorter values
// whole.
TEST_F(MapRoundTripTest, TheMapWriterKeepsTheReadersLimits) {
    cQuake3Files files;
    cImportedWorld world;
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), "{\n\"classname\" \"worldspawn\"\n}\n"),
                            &world.world),
              1);
    const QByteArray longKey = QByteArray(100, 'k');
    const QByteArray backslashKey = "path\\\\";
    const QByteArray longValue = QByteArray(3000, 'v');
    const QByteArray quotes = QByteArray(600, '"');
    const QByteArray longQuotes = QByteArray(2100, '"');
    EPair_Append(&world.world.entities->epairs, longKey.constData(), "1");
    EPair_Append(&world.world.entities->epairs, backslashKey.constData(), "2");
    EPair_Append(&world.world.entities->epairs, "long", longValue.constData());
    EPair_Append(&world.world.entities->epairs, "quotes", quotes.constData());
    EPair_Append(&world.world.entities->epairs, "longquotes", longQuotes.constData());
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("a.map")), &world.world), 1);
    EXPECT_TRUE(console.contains(QStringLiteral("cut to what a map file keeps")));

    cImportedWorld back;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("a.map")), &back.world), 1);
    ASSERT_NE(back.world.entities, nullptr);
    EPair* pairs = back.world.entities->epairs;
    ASSERT_NE(EPair_Find(pairs, QByteArray(80, 'k').constData()), nullptr);
    EXPECT_STREQ(EPair_Find(pairs, "path")->value, "2");
    EXPECT_EQ(QByteArray(EPair_Find(pairs, "long")->value), QByteArray(2047, 'v'));
    EXPECT_EQ(QByteArray(EPair_Find(pairs, "quotes")->value), quotes);
    EXPECT_EQ(QByteArray(EPair_Find(pairs, "longquotes")->value), QByteArray(2047, '"'));
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("b.map")), &back.world), 1);
    EXPECT_EQ(files.read(QStringLiteral("a.map")), files.read(QStringLiteral("b.map")));
}

// A value is kept whole as far as the tokenizer holds it, through a save and a project file: the
// one the map compiler would stop at is named with its line when read and at every save; a longer
// one stops the reading, named with its line.
TEST_F(MapRoundTripTest, LongValuesAreKeptWhole) {
    const struct {
        int length;
        bool named; // longer than the compiler takes
        bool read;
    } cases[] = {{513, false, true}, {600, false, true}, {1022, false, true},
                 {1023, true, true}, {2047, true, true}, {2048, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        console.clear();
        // Multi-byte characters too: the limits count bytes, as the compiler does.
        QByteArray value = "\xc3\xa9t\xc3\xa9 ";
        while (value.size() < c.length)
            value += char('a' + value.size() % 26);
        value.truncate(c.length);
        const QByteArray text =
            "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"target_print\"\n\"origin\" "
            "\"0 0 0\"\n\"message\" \"" +
            value + "\"\n}\n";
        cQuake3Files files;
        const MapRoundTripResult result = check(files.dir.path(), text);
        EXPECT_EQ(result.read, c.read);
        EXPECT_EQ(result.fault, "");
        if (!c.read) {
            EXPECT_TRUE(
                console.contains(QStringLiteral("reading stopped at line 7, at a key, value or word of "
                                                "more than 2047 bytes")))
                << console.lines.join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(result.projectWritten);
        const QByteArray written = files.read(QStringLiteral("a.map"));
        EXPECT_TRUE(written.contains("\"message\" \"" + value + "\"\n")) << written.left(400).toStdString();
        const QString named =
            QStringLiteral("line 7: key \"message\" holds a value of %1 bytes: kept whole; the map "
                           "compiler stops at a value over 1022 bytes")
                .arg(c.length);
        EXPECT_EQ(console.contains(named), c.named) << console.lines.join('\n').toStdString();
        const QString atSave =
            QStringLiteral("entity 1 (\"target_print\") key \"message\": a value of %1 bytes, "
                           "which the map compiler stops at")
                .arg(c.length);
        EXPECT_EQ(console.contains(atSave), c.named);
        EXPECT_FALSE(console.contains(QStringLiteral("cut to what a map file keeps")));
    }
}

// A key is kept whole up to the 80 bytes the reader keeps, through a save and a project file: one
// longer than the 30 bytes the map compiler takes is named with its line when read and at every save.
TEST_F(MapRoundTripTest, KeysTheCompilerStopsAtAreNamed) {
    for (const int length : {30, 31, 80}) {
        SCOPED_TRACE(length);
        console.clear();
        QByteArray key = "k";
        while (key.size() < length)
            key += char('a' + key.size() % 26);
        const QByteArray text =
            "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"target_print\"\n\"origin\" "
            "\"0 0 0\"\n\"" +
            key + "\" \"v\"\n}\n";
        cQuake3Files files;
        const MapRoundTripResult result = check(files.dir.path(), text);
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.fault, "");
        EXPECT_TRUE(files.read(QStringLiteral("a.map")).contains("\"" + key + "\" \"v\"\n"));
        const bool named = length > 30;
        const QString atRead = QStringLiteral("line 7: key \"%1\" is %2 bytes long: kept; the map compiler "
                                              "stops at a key over 30 bytes (\"token too long\")")
                                   .arg(QString::fromLatin1(key))
                                   .arg(length);
        EXPECT_EQ(console.contains(atRead), named) << console.lines.join('\n').toStdString();
        const QString atSave = QStringLiteral("entity 1 (\"target_print\") key \"%1\": a key of %2 bytes, "
                                              "which the map compiler stops at (it takes 30)")
                                   .arg(QString::fromLatin1(key))
                                   .arg(length);
        EXPECT_EQ(console.contains(atSave), named) << console.lines.join('\n').toStdString();
        EXPECT_FALSE(console.contains(QStringLiteral("cut to")));
    }
}

// The editor's paths come back as their nodes' entities, with the path's class, each node's origin
// and its own angles (a held angle key of either name gives way to them), through a map file and a
// project file.
TEST_F(MapRoundTripTest, PathNodesComeBackAsTheirEntities) {
    auto node = [](float x, std::array<float, 3> angles,
                   std::vector<std::pair<std::string, std::string>> pairs, std::string message = {}) {
        MapRoundTripNode n;
        n.origin[0] = x;
        n.origin[2] = 16;
        std::copy(angles.begin(), angles.end(), n.angles);
        n.pairs = std::move(pairs);
        n.message = std::move(message);
        return n;
    };
    const struct {
        const char* name;
        MapRoundTripPath path;
        std::vector<const char*> messages;
    } cases[] = {
        {"a held angle",
         {"p", "path_corner", PathType::OneWay, {node(0, {-45, 90, 0}, {{"angle", "30"}}), node(64, {}, {})}},
         {"path \"p\" key \"angle\" left out"}},
        {"held angle keys in other cases, ping-pong",
         {"pp",
          "path_corner",
          PathType::PingPong,
          {node(0, {}, {}), node(32, {10, 20, 30}, {{"ANGLE", "5"}, {"Angles", "1 2 3"}}),
           node(64, {0, 45, 0}, {{"speed", "100"}, {"Angle", "90"}})}},
         {"path \"pp\" key \"ANGLE\" left out", "path \"pp\" key \"Angles\" left out",
          "path \"pp\" key \"Angle\" left out"}},
        {"a node without angles keeps its held key, circular",
         {"loop", "path_corner", PathType::Circular, {node(0, {}, {{"angle", "30"}}), node(8, {}, {})}},
         {}},
        {"a message the compiler would stop at",
         {"m", "path_corner", PathType::OneWay, {node(0, {0, 90, 0}, {}, std::string(1100, 'm'))}},
         {"path \"m\" key \"message\": a value of 1100 bytes, which the map compiler stops at"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        cQuake3Files files;
        const MapRoundTripResult result =
            check(files.dir.path(), "{\n\"classname\" \"worldspawn\"\n}\n", {c.path});
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.fault, "");
        EXPECT_TRUE(result.projectWritten);
        for (const char* message : c.messages)
            EXPECT_TRUE(console.contains(QLatin1String(message))) << message << "\n"
                                                                  << console.lines.join('\n').toStdString();
    }
}

// A project write its reader would refuse leaves the file it would have replaced as it was.
TEST_F(MapRoundTripTest, ARefusedProjectWriteKeepsThePreviousFile) {
    cQuake3Files files;
    const QString project = files.path(QStringLiteral("level.zmf"));
    cImportedWorld good;
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("good.map"), manyKeys(3)), &good.world), 1);
    ASSERT_TRUE(Project_WriteWorld(&good.world, project));
    const QByteArray before = files.read(project);
    for (const QByteArray& text : {manyKeys(32001), QByteArray()}) {
        cImportedWorld bad;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("bad.map"), text), &bad.world), 1);
        EXPECT_FALSE(Project_WriteWorld(&bad.world, project));
        EXPECT_EQ(files.read(project), before);
        EXPECT_EQ(QDir(files.dir.path()).entryList(QDir::Files).size(), 3); // no temporary file left
    }
    cImportedWorld reread;
    EXPECT_TRUE(Project_ReadWorld(&reread.world, project));
}

} // namespace
