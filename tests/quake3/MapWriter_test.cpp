// The ".map" writer of the Quake III plugin through kpExport: the golden text of a built world
// (also under a comma-decimal locale), the writer's edge cases and its failures.
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "Quake3Fixture.h"
#include "SyscallFault.h"
#include "core/AppVersion.h"
#include "map/EPair.h"
#include "map/MapPath.h"

namespace {

EntityRecord* entityOfClass(MapWorld* world, const char* classname) {
    for (EntityRecord* e = world->entities; e; e = e->next)
        if (e->classname && std::strcmp(e->classname, classname) == 0) return e;
    return nullptr;
}

// A path of nodes at the given x positions (y and z 0); names may be null.
PathRecord* addPath(MapWorld* world, const char* name, int32_t type,
                    std::initializer_list<const char*> nodeNames) {
    PathRecord* path = Path_Create(Map_Handle(world));
    path->name = Sys_StrDup(name);
    path->className = Sys_StrDup("path_corner");
    path->type = type;
    float x = 0;
    for (const char* nodeName : nodeNames) {
        NodeRecord* node = Node_Append(Map_Handle(world), path);
        node->origin[0] = x;
        node->origin[1] = 16;
        node->origin[2] = 8;
        x += 32;
        if (nodeName) node->name = Sys_StrDup(nodeName);
    }
    path->mins[0] = -8;
    path->mins[1] = path->mins[2] = 0;
    path->maxs[0] = x;
    path->maxs[1] = path->maxs[2] = 32;
    return path;
}

class MapWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }

    // The golden world: the writer fixture's brushes, patch and entities, with a hidden entity,
    // a hidden brush and an entity outside an active cordon, and the three kinds of path.
    void buildGoldenWorld() {
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("writer_input.map")),
                                &built.world),
                  1);
        MapWorld* world = &built.world;
        entityOfClass(world, "info_null")->flags |= EntityFlag::Hidden;
        BrushRecord* last = world->entities->lastBrush;
        last->flags |= BrushFlags::Hidden;
        world->flags |= WorldFlag::ExportVisibleOnly | WorldFlag::ExportCordon;
        for (int i = 0; i < 3; ++i) {
            world->cordonMins[i] = -512;
            world->cordonMaxs[i] = 512;
        }
        addPath(world, "p", PathType::OneWay, {nullptr, "b", nullptr});
        addPath(world, "loop", PathType::Circular, {"first", nullptr});
        addPath(world, "pp", PathType::PingPong, {nullptr, nullptr, nullptr, nullptr});
    }

    cConsoleCapture console;
    cQuake3Files files;
    cImportedWorld built;
};

TEST_F(MapWriterTest, GoldenTextAlsoUnderACommaDecimalLocale) {
    buildGoldenWorld();
    // The golden text names the editor "@VERSION@".
    const QByteArray golden =
        Quake3_Fixture("writer_golden.map").replace("@VERSION@", App_GetVersionString());
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    EXPECT_EQ(files.read(QStringLiteral("out.map")), golden);
    EXPECT_TRUE(
        console.contains(QStringLiteral("Saving: \"%1\"").arg(files.path(QStringLiteral("out.map")))));

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const int32_t result = Quake3_Export(files.path(QStringLiteral("de.map")), &built.world);
    cImportedWorld reread;
    const int32_t readBack = Quake3_Import(files.path(QStringLiteral("de.map")), &reread.world);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(files.read(QStringLiteral("de.map")), golden);
    EXPECT_EQ(readBack, 1);
    EXPECT_EQ(Quake3_Count(&reread.world).brushes, Quake3_Count(&built.world).brushes - 1 + 6);
}

TEST_F(MapWriterTest, CordonAtTheOriginCountsAsOff) {
    buildGoldenWorld();
    MapWorld* world = &built.world;
    world->flags &= ~WorldFlag::ExportVisibleOnly;
    for (int i = 0; i < 3; ++i)
        world->cordonMaxs[i] = 0;
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    EXPECT_FALSE(text.contains("common/nodraw"));
    EXPECT_TRUE(text.contains("\"classname\" \"info_null\""));
    EXPECT_TRUE(text.contains("\"origin\" \"2000 0 0\""));
}

// The world entity carries the version and seal even when its own box misses the cordon.
TEST_F(MapWriterTest, WorldEntityIsWrittenWhateverTheCordon) {
    buildGoldenWorld();
    MapWorld* world = &built.world;
    for (int i = 0; i < 3; ++i) {
        world->cordonMins[i] = 5000;
        world->cordonMaxs[i] = 6000;
    }
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    EXPECT_TRUE(text.startsWith("{\n\"classname\" \"worldspawn\"\n"));
    EXPECT_TRUE(text.contains("\"mapversion\" \"220\"\n\"_generator\" \"" +
                              QByteArray(App_GetVersionString()) + " (kpQuake3)\"\n"));
    EXPECT_EQ(text.count("common/nodraw"), 36);
    EXPECT_EQ(text.count("\"classname\""), 1);
}

// A face whose vertices are gone is written from its plane, and reads back as the same plane.
TEST_F(MapWriterTest, FaceWithoutVerticesIsWrittenFromItsPlane) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    FaceRecord* face = built.world.entities->firstBrush->firstFace;
    face->vertexCount = 0;
    const float normal[3] = {face->normal[0], face->normal[1], face->normal[2]};
    const float dist = face->dist;
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    face->vertexCount = 6; // give the vertices back to their owner
    cImportedWorld reread;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &reread.world), 1);
    bool found = false;
    for (const FaceRecord* f = reread.world.entities->firstBrush->firstFace; f; f = f->next)
        if (std::fabs(f->normal[0] - normal[0]) < 1e-4f && std::fabs(f->normal[1] - normal[1]) < 1e-4f &&
            std::fabs(f->normal[2] - normal[2]) < 1e-4f && std::fabs(f->dist - dist) < 0.01f)
            found = true;
    EXPECT_TRUE(found);
}

// A quote is written escaped; a line break stands as it is in a value, and as a blank in a key or
// in a value with a quote. The export goes on and names the entity and key it wrote otherwise; a
// quote reads back as it was, and so does a value over line ends.
TEST_F(MapWriterTest, QuoteOrLineBreakIsWrittenAndReportedNamingEntityAndKey) {
    struct Case {
        const char* key;
        const char* value;
        const char* line;     // as written
        const char* readKey;  // as read back
        const char* readBack; // value as read back
        const char* report;   // null: written as held
    };
    const Case cases[] = {
        {"message", "say \"hi\"", "\"message\" \"say \\\"hi\\\"\"\n", "message", "say \"hi\"",
         "entity 1 (\"light\") key \"message\": quotes written as \\\" and line breaks as blanks in its "
         "value"},
        {"message", "two\nlines\r\n", "\"message\" \"two\nlines\r\n\"\n", "message", "two\nlines\r\n",
         nullptr},
        {"message", "say \"hi\"\nbye", "\"message\" \"say \\\"hi\\\" bye\"\n", "message", "say \"hi\" bye",
         "entity 1 (\"light\") key \"message\": quotes written as \\\" and line breaks as blanks in its "
         "value"},
        {"bad\"key", "x", "\"bad\\\"key\" \"x\"\n", "bad\"key", "x",
         "entity 1 (\"light\") key \"bad\\\"key\": quotes written as \\\" and line breaks as blanks in its "
         "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        cImportedWorld world;
        ASSERT_EQ(
            Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &world.world),
            1);
        EntityRecord* light = entityOfClass(&world.world, "light");
        EPair* pair = static_cast<EPair*>(Sys_Alloc(sizeof(EPair)));
        pair->key = Sys_StrDup(c.key);
        pair->value = Sys_StrDup(c.value);
        pair->next = light->epairs;
        light->epairs = pair;
        files.write(QStringLiteral("out.map"), "old");
        console.clear();
        EXPECT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &world.world), 1);
        const QByteArray text = files.read(QStringLiteral("out.map"));
        EXPECT_TRUE(text.contains(c.line)) << text.toStdString();
        if (c.report) {
            EXPECT_TRUE(console.contains(QLatin1String(c.report))) << console.lines.join('\n').toStdString();
        }
        EXPECT_EQ(console.contains(QStringLiteral("1 key(s) written otherwise than held")),
                  c.report != nullptr);
        cImportedWorld reread;
        ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &reread.world), 1);
        const EntityRecord* back = entityOfClass(&reread.world, "light");
        ASSERT_NE(back, nullptr);
        const EPair* found = nullptr;
        for (const EPair* p = back->epairs; p; p = p->next)
            if (std::strcmp(p->key, c.readKey) == 0) found = p;
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->value, c.readBack);
    }
}

// Numbers keep every digit: plane points and the origins the writer writes from the entity come back
// as the same floats, key values as held, and a second export equals the first byte for byte.
TEST_F(MapWriterTest, NumbersKeepEveryDigit) {
    const QByteArray text = "{\n\"classname\" \"worldspawn\"\n{\n"
                            "( 0 0 64 ) ( 0 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n"
                            "( 1531.3333 64 0 ) ( 1531.3333 0 0 ) ( 1600.6667 0 64 ) a 0 0 0 1 1\n"
                            "( 64 0 0 ) ( 0 0 0 ) ( 0 0 64 ) a 0 0 0 1 1\n"
                            "( 0 64 64 ) ( 0 64 0 ) ( 64 64 0 ) a 0 0 0 1 1\n"
                            "( 0 64 0 ) ( 0 0 0 ) ( 64 0 0 ) a 0 0 0 1 1\n"
                            "( 64 0 64 ) ( 0 0 64 ) ( 0 64 64 ) a 0.125 -7.0625 12.5 0.33333334 1.1 0 0 0\n"
                            "}\n}\n"
                            "{\n\"classname\" \"light\"\n\"origin\" \"1216.687500 -1115 356.062500\"\n"
                            "\"light\" \"123456.75\"\n}\n"
                            "{\n\"classname\" \"info_null\"\n\"origin\" \"0 0 0\"\n}\n";
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &built.world), 1);
    // Moved without its pair: the pair takes the entity's origin.
    EntityRecord* null = entityOfClass(&built.world, "info_null");
    null->origin[0] = 123456.75f;
    null->origin[1] = 0.1f;
    null->origin[2] = -0.3f;
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("a.map")), &built.world), 1);
    const QByteArray first = files.read(QStringLiteral("a.map"));
    EXPECT_TRUE(first.contains("\"origin\" \"1216.687500 -1115 356.062500\"")) << first.toStdString();
    EXPECT_TRUE(first.contains("\"origin\" \"123456.75 0.1 -0.3\"")) << first.toStdString();
    EXPECT_TRUE(first.contains("\"light\" \"123456.75\""));
    EXPECT_TRUE(first.contains("1531.3333 ") && first.contains("1600.6667 ")) << first.toStdString();
    EXPECT_TRUE(first.contains(" 0.33333334 1.1\n")) << first.toStdString();

    cImportedWorld again;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("a.map")), &again.world), 1);
    const FaceRecord* f = built.world.entities->firstBrush->firstFace;
    const FaceRecord* g = again.world.entities->firstBrush->firstFace;
    for (; f && g; f = f->next, g = g->next) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f->normal[i], g->normal[i]);
        EXPECT_EQ(f->dist, g->dist);
        EXPECT_EQ(std::memcmp(&f->texInfo, &g->texInfo, offsetof(TextureInfo, alignment)), 0);
    }
    EXPECT_EQ(f, g);
    for (const char* classname : {"light", "info_null"})
        EXPECT_EQ(std::vector<float>(entityOfClass(&again.world, classname)->origin,
                                     entityOfClass(&again.world, classname)->origin + 3),
                  std::vector<float>(entityOfClass(&built.world, classname)->origin,
                                     entityOfClass(&built.world, classname)->origin + 3))
            << classname;
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("b.map")), &again.world), 1);
    EXPECT_EQ(files.read(QStringLiteral("b.map")), first);
}

// A point entity's origin pairs stand where they were read, as held while the first of them places
// it where it is (in any spelling); once it was moved without them, each takes its origin; without
// one, the origin is written last.
TEST_F(MapWriterTest, PointEntityWritesItsOriginPairsInPlace) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    EntityRecord* light = entityOfClass(&built.world, "light");
    ASSERT_STREQ(light->epairs->key, "origin");
    EPair_SetValue(light->epairs, "32 48 0x40");
    EPair_Append(&light->epairs, "ORIGIN", "1 2 3");
    const struct {
        const char* name;
        std::array<float, 3> origin;
        bool pairs;        // the entity keeps its origin pairs
        const char* block; // the entity's lines after its class
    } cases[] = {
        {"as read",
         {32, 48, 64},
         true,
         "\"origin\" \"32 48 0x40\"\n\"angle\" \"90\"\n\"target\" \"t1\"\n\"target\" \"t2\"\n"
         "\"light\" \"300\"\n\"ORIGIN\" \"1 2 3\"\n"},
        {"moved",
         {-8, 0.5f, 1000.25f},
         true,
         "\"origin\" \"-8 0.5 1000.25\"\n\"angle\" \"90\"\n\"target\" \"t1\"\n\"target\" \"t2\"\n"
         "\"light\" \"300\"\n\"ORIGIN\" \"-8 0.5 1000.25\"\n"},
        {"without a pair",
         {-8, 0.5f, 1000.25f},
         false,
         "\"angle\" \"90\"\n\"target\" \"t1\"\n\"target\" \"t2\"\n\"light\" \"300\"\n"
         "\"origin\" \"-8 0.5 1000.25\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.origin.begin(), c.origin.end(), light->origin);
        if (!c.pairs) EPair_RemoveKey(&light->epairs, "origin");
        console.clear();
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
        const QByteArray text = files.read(QStringLiteral("out.map"));
        const int start = text.indexOf("\"classname\" \"light\"\n");
        ASSERT_GE(start, 0);
        const int body = start + int(std::strlen("\"classname\" \"light\"\n"));
        EXPECT_EQ(text.mid(body, text.indexOf('}', body) - body), c.block);
        EXPECT_FALSE(console.contains(QStringLiteral("written otherwise than held")));
        cImportedWorld back;
        ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
        EXPECT_EQ(std::vector<float>(entityOfClass(&back.world, "light")->origin,
                                     entityOfClass(&back.world, "light")->origin + 3),
                  std::vector<float>(c.origin.begin(), c.origin.end()));
    }
    // A face with value, flags and contents 0 has no trailing integers.
    EXPECT_TRUE(files.read(QStringLiteral("out.map")).contains(" 0.5 0.5\n"));
}

// A class read after other keys keeps its place among them, with the entity's class; a class first
// or made in the editor is written first.
TEST_F(MapWriterTest, TheClassKeepsItsPlaceAmongTheKeys) {
    const QByteArray text =
        "{\n\"classname\" \"worldspawn\"\n}\n"
        "{\n\"origin\" \"64 0 0\"\n\"Classname\" \"item_health\"\n\"CLASSNAME\" \"x\"\n}\n"
        "{\n\"classname\" \"item_armor_shard\"\n\"origin\" \"-64 0 0\"\n}\n";
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), text), &built.world), 1);
    EntityRecord* health = entityOfClass(&built.world, "item_health");
    ASSERT_NE(health, nullptr);
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    EXPECT_TRUE(
        files.read(QStringLiteral("out.map"))
            .contains("{\n\"origin\" \"64 0 0\"\n\"Classname\" \"item_health\"\n\"CLASSNAME\" \"x\"\n}\n"
                      "{\n\"classname\" \"item_armor_shard\"\n\"origin\" \"-64 0 0\"\n}\n"))
        << files.read(QStringLiteral("out.map")).toStdString();
    // A class set on the record is written at the class's place; with the pair gone, first.
    Sys_Free(health->classname);
    health->classname = Sys_StrDup("item_health_large");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    EXPECT_TRUE(files.read(QStringLiteral("out.map"))
                    .contains("{\n\"origin\" \"64 0 0\"\n\"Classname\" \"item_health_large\"\n"));
    // With no pair left before it, the class is written first, as the reader takes it there, in the
    // spelling it was read with.
    EPair_RemoveKey(&health->epairs, "origin");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    EXPECT_TRUE(
        files.read(QStringLiteral("out.map"))
            .contains(
                "{\n\"Classname\" \"item_health_large\"\n\"CLASSNAME\" \"x\"\n\"origin\" \"64 0 0\"\n}\n"))
        << files.read(QStringLiteral("out.map")).toStdString();
    EPair_RemoveKey(&health->epairs, "classname");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    EXPECT_TRUE(files.read(QStringLiteral("out.map"))
                    .contains("{\n\"classname\" \"item_health_large\"\n\"origin\" \"64 0 0\"\n}\n"));
}

// Held keys are written as held, repeated or alike but for case too; a key the writer has to alter
// (closing backslashes, line breaks) never becomes another key of its entity nor one the reader
// takes for the class, origin or angles. Such a key is left out and named; a key altered into a
// name of its own is still written. A path node's own keys are the writer's.
TEST_F(MapWriterTest, KeysThatWouldReadBackAsAnotherAreLeftOutNamed) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    EntityRecord* light = entityOfClass(&built.world, "light");
    const struct {
        const char* key;
        const char* value;
        const char* report; // the key as it would read back and why it cannot; null: written
    } cases[] = {
        {"TARGET", "t3", nullptr},
        {"origin\\", "1 2 3", "\"origin\", another key of the entity"},
        {"angles\\", "0 45 0", "\"angles\", a key the reader takes for the entity's own"},
        {"Angle\\\\", "45", "\"Angle\", another key of the entity"},
        {"spawnflags\\", "1", nullptr},
    };
    for (const auto& c : cases)
        EPair_Append(&light->epairs, c.key, c.value);
    addPath(&built.world, "p", PathType::OneWay, {nullptr});
    EPair_Append(&built.world.paths->firstNode->epairs, "targetname", "mine");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    const int start = text.indexOf("\"classname\" \"light\"");
    const QByteArray block = text.mid(start, text.indexOf('}', start) - start);
    EXPECT_EQ(block, "\"classname\" \"light\"\n\"origin\" \"32 48 64\"\n\"angle\" \"90\"\n\"target\" \"t1\"\n"
                     "\"target\" \"t2\"\n\"light\" \"300\"\n\"TARGET\" \"t3\"\n\"spawnflags\" \"1\"\n");
    for (const auto& c : cases) {
        if (!c.report) continue;
        const QString report =
            QStringLiteral("entity 1 (\"light\") key \"%1\" left out: it would read back as %2")
                .arg(QLatin1String(c.key), QLatin1String(c.report));
        EXPECT_TRUE(console.contains(report)) << report.toStdString() << "\n"
                                              << console.lines.join('\n').toStdString();
    }
    EXPECT_TRUE(
        console.contains(QStringLiteral("path \"p\" key \"targetname\" left out: it would read back as "
                                        "\"targetname\", another key of the entity")))
        << console.lines.join('\n').toStdString();
    EXPECT_TRUE(text.contains("\"targetname\" \"p\"\n\"origin\""));

    cImportedWorld back;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
    const EntityRecord* reread = entityOfClass(&back.world, "light");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(std::vector<float>(reread->origin, reread->origin + 3),
              std::vector<float>(light->origin, light->origin + 3));
    EXPECT_EQ(std::vector<float>(reread->angles, reread->angles + 3),
              std::vector<float>(light->angles, light->angles + 3));
}

// Keys the reader drops (the wad list in any entity, the writer's own version and program keys
// in any other than the world) are left out of every entity and path node, each named, instead of
// vanishing without a word at the next read.
TEST_F(MapWriterTest, KeysTheReaderDropsAreLeftOutNamed) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    EntityRecord* light = entityOfClass(&built.world, "light");
    EPair_Append(&built.world.entities->epairs, "wad", "gfx/base.wad");
    EPair_Append(&built.world.entities->epairs, "message2", "kept");
    for (const char* key : {"WAD", "mapversion", "_Generator"})
        EPair_Append(&light->epairs, key, "1");
    addPath(&built.world, "p", PathType::OneWay, {nullptr});
    EPair_Append(&built.world.paths->firstNode->epairs, "wad", "x");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    EXPECT_EQ(text.count("\"mapversion\""), 1) << text.toStdString();
    EXPECT_EQ(text.count("\"_generator\""), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("\"WAD\"") || text.contains("\"wad\"") || text.contains("\"_Generator\""))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"message2\" \"kept\"\n"));
    for (const char* named : {"entity 0 (\"worldspawn\") key \"wad\"", "entity 1 (\"light\") key \"WAD\"",
                              "entity 1 (\"light\") key \"mapversion\"",
                              "entity 1 (\"light\") key \"_Generator\"", "path \"p\" key \"wad\""}) {
        const QString report = QLatin1String(named) + QStringLiteral(" left out: the map reader drops it");
        EXPECT_TRUE(console.contains(report)) << report.toStdString() << "\n"
                                              << console.lines.join('\n').toStdString();
    }
    EXPECT_TRUE(console.contains(QStringLiteral("5 key(s) written otherwise than held")));
}

// Keys an entity holds that the writer once left out or wrote without a word: a later "classname"
// pair (the reader keeps it in the key list) is written where it stands; a held version or program
// key of the world is left out, named, the writer writing its own; an origin, angles or angle value
// with a number that is not finite is written as held (the game reads it so) and named.
TEST_F(MapWriterTest, HeldKeysAreWrittenOrNamed) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    EntityRecord* light = entityOfClass(&built.world, "light");
    EntityRecord* door = entityOfClass(&built.world, "func_door");
    EPair_Append(&light->epairs, "classname", "light_other");
    EPair_Append(&light->epairs, "Angles", "0 nan 0");
    EPair_SetValue(EPair_Find(door->epairs, "origin"), "inf 2 2");
    EPair_Append(&door->epairs, "angle", "1e39");
    EPair_Append(&built.world.entities->epairs, "mapversion", "510");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    EXPECT_TRUE(text.contains("\"light\" \"300\"\n\"classname\" \"light_other\"\n\"Angles\" \"0 nan 0\"\n}"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"classname\" \"func_door\"\n\"origin\" \"inf 2 2\"\n")) << text.toStdString();
    EXPECT_EQ(text.count("\"mapversion\""), 1);
    for (
        const char* named :
        {"entity 0 (\"worldspawn\") key \"mapversion\" left out: the map reader drops it",
         "entity 1 (\"light\") key \"Angles\" \"0 nan 0\" holds a number that is not finite: written as held",
         "entity 2 (\"func_door\") key \"origin\" \"inf 2 2\" holds a number that is not finite: written as "
         "held",
         "entity 2 (\"func_door\") key \"angle\" \"1e39\" holds a number that is not finite: written as held",
         "1 key(s) written otherwise than held"})
        EXPECT_TRUE(console.contains(QLatin1String(named))) << named << "\n"
                                                            << console.lines.join('\n').toStdString();
    EXPECT_FALSE(console.contains(QStringLiteral("key \"classname\"")));

    cImportedWorld back;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
    const EntityRecord* reread = entityOfClass(&back.world, "light");
    ASSERT_NE(reread, nullptr);
    const EPair* other = EPair_Find(reread->epairs, "classname");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->value, "light_other");
}

// A key held as a lone brace (the key editor takes any text) would open or close a block where it
// stands: left out, named, and the file reads back whole.
TEST_F(MapWriterTest, KeysThatAreALoneBraceAreLeftOutNamed) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    const WorldCounts counts = Quake3_Count(&built.world);
    EntityRecord* light = entityOfClass(&built.world, "light");
    for (const char* key : {"{", "}"})
        EPair_Append(&light->epairs, key, "x");
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    for (const char* key : {"{", "}"}) {
        const QString report =
            QStringLiteral("entity 1 (\"light\") key \"%1\" left out: it would read back as "
                           "\"%1\", a brace that opens or closes a block")
                .arg(QLatin1String(key));
        EXPECT_TRUE(console.contains(report)) << report.toStdString() << "\n"
                                              << console.lines.join('\n').toStdString();
    }
    cImportedWorld back;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
    EXPECT_EQ(Quake3_Count(&back.world), counts);
}

// A number that is not finite (which the reader refuses, with the brush it stands in) is written
// as 0, reported with its place: the brushes all read back.
TEST_F(MapWriterTest, NumbersThatAreNotFiniteAreWrittenAsZero) {
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("writer_input.map")),
                            &built.world),
              1);
    const WorldCounts counts = Quake3_Count(&built.world);
    BrushRecord* patched = nullptr;
    for (BrushRecord* b = built.world.entities->firstBrush; b && !patched; b = b->next)
        if (b->patch) patched = b;
    ASSERT_NE(patched, nullptr);
    patched->patch->points[0][0].s = NAN;
    FaceRecord* face = built.world.entities->firstBrush->firstFace;
    face->texInfo.sShift = INFINITY;
    face->texInfo.rotation = -INFINITY;
    ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &built.world), 1);
    const QByteArray text = files.read(QStringLiteral("out.map"));
    EXPECT_FALSE(QString::fromLatin1(text).contains(QRegularExpression("\\b(inf|nan)\\b")))
        << text.toStdString();
    EXPECT_TRUE(console.contains(
        QStringLiteral("3 number(s) that were not finite written as 0 (first: entity 0, brush 0)")))
        << console.lines.join('\n').toStdString();
    cImportedWorld back;
    ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
    EXPECT_EQ(Quake3_Count(&back.world), counts);
    EXPECT_FALSE(console.contains(QStringLiteral("solids were not loaded")));
}

// A path node is turned by its own angles: a held angle key of either name, in any case, is left
// out, named, so that the game and the next read (which take the first of "angle" and "angles")
// find the node's own. A node without angles writes none, and its held key is its turn.
TEST_F(MapWriterTest, APathNodeIsTurnedByItsOwnAngles) {
    const struct {
        const char* name;
        std::array<float, 3> angles; // of the node
        std::vector<std::pair<const char*, const char*>> held;
        std::array<float, 3> readBack;
        std::vector<const char*> leftOut;
    } cases[] = {
        {"angle", {-45, 90, 0}, {{"angle", "30"}}, {-45, 90, 0}, {"angle"}},
        {"ANGLE and angles",
         {-45, 90, 0},
         {{"ANGLE", "30"}, {"angles", "1 2 3"}},
         {-45, 90, 0},
         {"ANGLE", "angles"}},
        {"Angles", {10, 20, 30}, {{"Angles", "0 0 0"}}, {10, 20, 30}, {"Angles"}},
        {"no angles of its own", {0, 0, 0}, {{"Angle", "30"}}, {0, 30, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        cImportedWorld world;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("in.map"), "{\n\"classname\" \"worldspawn\"\n}\n"),
                                &world.world),
                  1);
        addPath(&world.world, "p", PathType::OneWay, {nullptr});
        NodeRecord* node = world.world.paths->firstNode;
        std::copy(c.angles.begin(), c.angles.end(), node->angles);
        for (const auto& [key, value] : c.held)
            EPair_Append(&node->epairs, key, value);
        ASSERT_EQ(Quake3_Export(files.path(QStringLiteral("out.map")), &world.world), 1);
        cImportedWorld back;
        ASSERT_EQ(Quake3_Import(files.path(QStringLiteral("out.map")), &back.world), 1);
        const EntityRecord* corner = entityOfClass(&back.world, "path_corner");
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(std::vector<float>(corner->angles, corner->angles + 3),
                  std::vector<float>(c.readBack.begin(), c.readBack.end()))
            << files.read(QStringLiteral("out.map")).toStdString();
        for (const char* key : c.leftOut) {
            const QString report = QStringLiteral("path \"p\" key \"%1\" left out").arg(QLatin1String(key));
            EXPECT_TRUE(console.contains(report)) << report.toStdString() << "\n"
                                                  << console.lines.join('\n').toStdString();
        }
        EXPECT_EQ(console.contains(QStringLiteral("written otherwise than held")), !c.leftOut.empty());
    }
}

TEST_F(MapWriterTest, WriteErrorsAreReported) {
    ASSERT_EQ(
        Quake3_Import(files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map")), &built.world), 1);
    const QString full = files.path(QStringLiteral("full.map"));
    {
        const cSyscallFault failing(SyscallKind::Write, ENOSPC, QFileInfo(full).absolutePath().toStdString());
        EXPECT_EQ(Quake3_Export(full, &built.world), 0);
    }
    EXPECT_TRUE(console.contains(QStringLiteral("can't write \"%1\" (No space left on device)").arg(full)));
    EXPECT_FALSE(QFileInfo::exists(full));
    // A device is not a file to replace: refused, and left as it was.
    EXPECT_EQ(Quake3_Export(QStringLiteral("/dev/full"), &built.world), 0);
    EXPECT_TRUE(console.contains(QStringLiteral("can't write \"/dev/full\" (Operation not supported)")));

    const QString inFile = files.write(QStringLiteral("file"), "x") + QStringLiteral("/out.map");
    EXPECT_EQ(Quake3_Export(inFile, &built.world), 0);
    EXPECT_TRUE(console.contains(QStringLiteral("can't write \"%1\" (Not a directory)").arg(inFile)));
}

} // namespace
