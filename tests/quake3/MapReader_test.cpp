// The ".map" reader of the Quake III plugin, driven through kpImport of the loaded module: each
// syntax, comments and line ends, key rules, and damaged files.
#include <QRegularExpression>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Quake3Fixture.h"
#include "mainwindow/ConsoleSink.h"
#include "map/FaceSource.h"

namespace {

// Walks the world's entity list from its head and returns the first entity whose classname matches
// exactly, or null when none does. Entities with a null classname are skipped rather than passed
// to strcmp. When two entities share a class, the one earlier in the list wins.
EntityRecord* entityOfClass(MapWorld* world, const char* classname) {
    for (EntityRecord* e = world->entities; e; e = e->next)
        if (e->classname && std::strcmp(e->classname, classname) == 0) return e;
    return nullptr;
}

// Returns the value of the first pair whose key matches byte for byte, or null when the key is
// absent. The match is case-sensitive, so a pair written "ANGLES" is not found by asking for
// "angles", and a key given twice yields its first value.
const char* valueOf(const EntityRecord* e, const char* key) {
    for (const EPair* p = e->epairs; p; p = p->next)
        if (p->key && std::strcmp(p->key, key) == 0) return p->value;
    return nullptr;
}

// Counts every pair with exactly this key, with the same case-sensitive match as valueOf. This
// lets a test see that repeated keys are all kept, which valueOf alone cannot show.
int pairCount(const EntityRecord* e, const char* key) {
    int n = 0;
    for (const EPair* p = e->epairs; p; p = p->next)
        if (p->key && std::strcmp(p->key, key) == 0) ++n;
    return n;
}

// Flattens an entity's faces into one vector, brush by brush in list order and face by face within
// each brush. A brush with no face list adds nothing, so the index of a face depends on the order
// of brushes before it.
std::vector<const FaceRecord*> facesOf(const EntityRecord* e) {
    std::vector<const FaceRecord*> faces;
    for (const BrushRecord* b = e->firstBrush; b; b = b->next)
        for (const FaceRecord* f = b->firstFace; f; f = f->next)
            faces.push_back(f);
    return faces;
}

// Each TEST_F gets its own fixture object, so the console capture, the files and the imported
// world start anew for every test.
class MapReaderTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs, so no test reads a map through a
    // plugin that did not load.
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    // Writes the text to a file under the given name and imports it into the fixture's world. The
    // tests expect the result to be 1 when the file is read and 0 when it fails as a whole.
    int32_t import(const QByteArray& text, const char* name = "in.map") {
        return Quake3_Import(files.write(QLatin1String(name), text), &imported.world);
    }
    // The console line that carries the message, or an empty text.
    QString line(const QString& message) const {
        // The message is HTML-escaped before the search, so a message with quotes is looked for in
        // its escaped form; for example, found "x" is searched as found &quot;x&quot;. The first
        // matching line is returned, and an empty text means no line matched.
        for (const QString& l : console.lines)
            if (l.contains(message.toHtmlEscaped())) return l;
        return {};
    }
    cConsoleCapture console;
    cQuake3Files files;
    cImportedWorld imported;
};

// The classic fixture is checked as a whole through its counts, then piece by piece through
// worldspawn, a point entity and a brush entity.
TEST_F(MapReaderTest, ClassicFormKeysAndFlags) {
    ASSERT_EQ(import(Quake3_Fixture("classic.map")), 1);
    MapWorld* world = &imported.world;
    EXPECT_EQ(Quake3_Count(world), (WorldCounts{3, 3, 18, 0}));

    // The head of the entity list is the file's first entity, so worldspawn is reached without a
    // search.
    EntityRecord* worldspawn = world->entities;
    ASSERT_STREQ(worldspawn->classname, "worldspawn");
    EXPECT_TRUE(worldspawn->flags & EntityFlag::World);
    EXPECT_FALSE(worldspawn->flags & EntityFlag::Point);
    EXPECT_STREQ(valueOf(worldspawn, "message"), "classic fixture");
    // The reader is expected not to invent these pairs, so valueOf finds neither key.
    EXPECT_EQ(valueOf(worldspawn, "wad"), nullptr);
    EXPECT_EQ(valueOf(worldspawn, "_generator"), nullptr);

    // Classic texture lines: shifts, negated rotation, scales; the trailing integers.
    const auto faces = facesOf(worldspawn);
    ASSERT_EQ(faces.size(), 12u);
    EXPECT_STREQ(faces[0]->texInfo.name, "base_wall/concrete");
    EXPECT_FLOAT_EQ(faces[0]->texInfo.sScale, 0.5f);
    // Exactly one face must carry all three trailing integers, 65536, 128 and 0. This shows the
    // integers are read per face and are not spread to the brush's other faces.
    int withFlags = 0;
    for (const FaceRecord* f : faces)
        if (f->texInfo.contents == 65536 && f->texInfo.surfaceFlags == 128 && f->texInfo.value == 0)
            ++withFlags;
    EXPECT_EQ(withFlags, 1);
    // Every face normal must have unit length within 1e-6, and every axialType must be below 3,
    // whatever the orientation of its three points.
    for (const FaceRecord* f : faces) {
        const float length = std::sqrt(f->normal[0] * f->normal[0] + f->normal[1] * f->normal[1] +
                                       f->normal[2] * f->normal[2]);
        EXPECT_NEAR(length, 1.0f, 1e-6f);
        EXPECT_LT(f->axialType, 3);
    }

    // A point entity: its origin in the record and its pair kept, angle 90, both targets in order.
    EntityRecord* light = entityOfClass(world, "light");
    // ASSERT_NE stops the test before a null entity is dereferenced below.
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->flags & EntityFlag::Point);
    // The origin is parsed into the record from "32 48 64" while the pair keeps the text as
    // written; indexes 0 and 2 give 32 and 64.
    EXPECT_EQ(light->origin[0], 32);
    EXPECT_EQ(light->origin[2], 64);
    EXPECT_STREQ(valueOf(light, "origin"), "32 48 64");
    // A single angle of 90 lands in the second component, so angles reads 0 90 0.
    EXPECT_EQ(light->angles[0], 0);
    EXPECT_EQ(light->angles[1], 90);
    EXPECT_STREQ(valueOf(light, "angle"), "90");
    // Both target pairs are kept in file order; valueOf returns the first of them, t1.
    EXPECT_EQ(pairCount(light, "target"), 2);
    EXPECT_STREQ(valueOf(light, "target"), "t1");

    // A brush entity keeps its "origin" pair; angle -1 looks down.
    EntityRecord* door = entityOfClass(world, "func_door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->flags & EntityFlag::Point);
    EXPECT_STREQ(valueOf(door, "origin"), "8 8 8");
    EXPECT_EQ(door->origin[0], 8);
    // Angle -1 is not a yaw: it turns into a pitch of -90 with a yaw of 0.
    EXPECT_EQ(door->angles[0], -90);
    EXPECT_EQ(door->angles[1], 0);
    // Every solid of the fixture must load, so no failure summary may appear on the console.
    EXPECT_FALSE(console.contains(QStringLiteral("solids were not loaded")));
}

TEST_F(MapReaderTest, Version220PatchesBrushPrimitivesAndEightBitText) {
    // The version 220 fixture also carries a patch and a brush-primitive brush, which the checks
    // below reach in file order.
    ASSERT_EQ(import(Quake3_Fixture("v220.map")), 1);
    MapWorld* world = &imported.world;
    EXPECT_EQ(Quake3_Count(world), (WorldCounts{4, 4, 18, 1}));
    EXPECT_FALSE(console.contains(QStringLiteral("not a version")));

    EntityRecord* worldspawn = world->entities;
    const BrushRecord* box = worldspawn->firstBrush;
    ASSERT_NE(box, nullptr);
    int detail = 0;
    // Every face of the first brush carries the shifts 16 and -8 from its lines, and exactly one
    // face has contents 134217728.
    for (const FaceRecord* f = box->firstFace; f; f = f->next) {
        EXPECT_EQ(f->texInfo.sShift, 16);
        EXPECT_EQ(f->texInfo.tShift, -8);
        if (f->texInfo.contents == 134217728) ++detail;
    }
    EXPECT_EQ(detail, 1);

    // The patch keeps its header's contents, flags and value and every control point.
    const BrushRecord* patchBrush = box->next;
    ASSERT_NE(patchBrush, nullptr);
    ASSERT_NE(patchBrush->patch, nullptr);
    const PatchRecord* patch = patchBrush->patch;
    EXPECT_EQ(patch->columns, 3);
    EXPECT_EQ(patch->rows, 3);
    EXPECT_STREQ(patch->texInfo.name, "base_trim/pewter");
    EXPECT_EQ(patch->texInfo.contents, 134217728);
    EXPECT_EQ(patch->texInfo.surfaceFlags, 4);
    EXPECT_EQ(patch->texInfo.value, 2);
    // Exact float equality holds here because 8.5, 64, 1.0 and 0.5 can be represented exactly in
    // binary.
    EXPECT_EQ(patch->points[1][1].xyz[2], 8.5f);
    EXPECT_EQ(patch->points[2][1].xyz[0], 64);
    EXPECT_EQ(patch->points[2][1].s, 1.0f);
    EXPECT_EQ(patch->points[2][1].t, 0.5f);

    // Brush primitives: the texture is unknown here, so the matrix (a repeat every 64 units) is
    // converted with the placeholder's 32 texels, and the face says so.
    const BrushRecord* primitive = patchBrush->next;
    ASSERT_NE(primitive, nullptr);
    EXPECT_STREQ(primitive->firstFace->texInfo.name, "base_floor/tile");
    // Worked: the matrix repeats every 64 units, and with the placeholder's 32 texels the scale is
    // 64 / 32 = 2.
    EXPECT_FLOAT_EQ(primitive->firstFace->texInfo.sScale, 2.0f);
    ASSERT_NE(primitive->firstFace->source, nullptr);
    // The face's source records all three facts together: it came from points, from a matrix and
    // from a placeholder size. These flags are compared as one value, so an extra or missing flag
    // fails the check.
    EXPECT_EQ(primitive->firstFace->source->flags,
              FaceSourceFlags::Points | FaceSourceFlags::Matrix | FaceSourceFlags::PlaceholderSize);

    EntityRecord* start = entityOfClass(world, "info_player_deathmatch");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->angles[1], 270);
    // The 8-bit bytes of the message must come through unchanged, compared byte for byte with no
    // re-encoding.
    EXPECT_STREQ(valueOf(start, "message"), "\xcf\xf0\xe8\xe2\xe5\xf2");

    // Its origin and sixty keys in file order.
    EntityRecord* speaker = entityOfClass(world, "target_speaker");
    ASSERT_NE(speaker, nullptr);
    // The origin pair heads the list; the next sixty keys are compared in order.
    ASSERT_STREQ(speaker->epairs->key, "origin");
    int index = 0;
    // Worked: rightJustified pads the index to two digits, so index 0 expects key00, 9 expects
    // key09 and 59 expects key59. An index of 60 at the end means no pair is missing or extra.
    for (const EPair* p = speaker->epairs->next; p; p = p->next, ++index)
        EXPECT_EQ(QByteArray(p->key), QByteArray("key") + QByteArray::number(index).rightJustified(2, '0'));
    EXPECT_EQ(index, 60);
}

TEST_F(MapReaderTest, CrLfTwinsGiveTheSameWorld) {
    // Each fixture is written twice, once with LF and once with every LF turned into CRLF. Both
    // are imported into separate worlds and their dumps must match.
    for (const char* name : {"classic.map", "v220.map"}) {
        SCOPED_TRACE(name);
        QByteArray lf = Quake3_Fixture(name);
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        cImportedWorld a, b;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("lf.map"), lf), &a.world), 1);
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("crlf.map"), crlf), &b.world), 1);
        const QByteArray da = Quake3_Dump(&a.world), db = Quake3_Dump(&b.world);
        EXPECT_EQ(da, db);
        // On a mismatch, only the first differing line pair is reported instead of both whole
        // dumps. Lines are compared only up to the shorter dump's length, so a dump that is merely
        // longer is reported by EXPECT_EQ alone.
        if (da != db) {
            const QList<QByteArray> la = da.split('\n'), lb = db.split('\n');
            for (int i = 0; i < std::min(la.size(), lb.size()); ++i)
                if (la[i] != lb[i]) {
                    ADD_FAILURE() << la[i].toStdString() << "\n" << lb[i].toStdString();
                    break;
                }
        }
    }
}

// The first face decides the form when the world's "mapversion" says otherwise; one warning.
TEST_F(MapReaderTest, FormFollowsTheFaceLineWithOneWarning) {
    const QByteArray classic = Quake3_Fixture("classic.map");
    QByteArray claimed = classic;
    // A mapversion 220 key is inserted into classic worldspawn. The classic face lines still
    // decide the form, with exactly one warning, and the counts match the plain classic read.
    claimed.replace("\"classname\" \"worldspawn\"", "\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"");
    ASSERT_EQ(import(claimed), 1);
    EXPECT_EQ(console.lines.filter(QStringLiteral("not a version 220 file")).size(), 1);
    EXPECT_EQ(Quake3_Count(&imported.world), (WorldCounts{3, 3, 18, 0}));

    // The console is cleared so the second warning count sees only the second import's lines.
    console.clear();
    cImportedWorld unversioned;
    QByteArray axes = Quake3_Fixture("v220.map");
    // Removing the version line makes the world claim version 0. The 220 face lines still win,
    // which the shift of 16 read from the first face shows.
    axes.replace("\"mapversion\" \"220\"\n", "");
    ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("axes.map"), axes), &unversioned.world), 1);
    EXPECT_EQ(console.lines.filter(QStringLiteral("not a version 0 file")).size(), 1);
    EXPECT_EQ(unversioned.world.entities->firstBrush->firstFace->texInfo.sShift, 16);
}

// The face on the plane x = 0, built from the first line's points, has rotation -450. It is
// negated to 450 and brought into range as 450 - 360 = 90, and its scales, written as 0 0, read as
// 1.
TEST_F(MapReaderTest, ClassicRotationIsNegatedAndBroughtIntoRange) {
    const QByteArray text = "{\n\"classname\" \"worldspawn\"\n{\n"
                            "( 0 0 64 ) ( 0 0 0 ) ( 0 64 0 ) a 0 0 -450 0 0\n"
                            "( 64 64 0 ) ( 64 0 0 ) ( 64 0 64 ) a 0 0 0 1 1\n"
                            "( 64 0 0 ) ( 0 0 0 ) ( 0 0 64 ) a 0 0 0 1 1\n"
                            "( 0 64 64 ) ( 0 64 0 ) ( 64 64 0 ) a 0 0 0 1 1\n"
                            "( 0 64 0 ) ( 0 0 0 ) ( 64 0 0 ) a 0 0 0 1 1\n"
                            "( 64 0 64 ) ( 0 0 64 ) ( 0 64 64 ) a 0 0 0 1 1\n}\n}\n";
    ASSERT_EQ(import(text), 1);
    const FaceRecord* first = nullptr;
    // Only one face of this box lies on x = 0, so the loop finds a single face with a normal x of
    // -1.
    for (const FaceRecord* f = imported.world.entities->firstBrush->firstFace; f; f = f->next)
        if (f->normal[0] == -1) first = f;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texInfo.rotation, 90);
    EXPECT_EQ(first->texInfo.sScale, 1);
    EXPECT_EQ(first->texInfo.tScale, 1);
}

// Values written with escaped quotes by some editors read as one value, with a warning naming the
// line; a backslash at the end of a value is still text.
TEST_F(MapReaderTest, EscapedQuotesStayInTheirValue) {
    const QByteArray text = "{\n\"classname\" \"worldspawn\"\n}\n"
                            "{\n\"classname\" \"target_print\"\n"
                            "\"message\" \"he said \\\"hi\\\" there\"\n"
                            "\"noise\" \"sound\\dir\\\"\n"
                            "\"origin\" \"0 0 0\"\n}\n";
    ASSERT_EQ(import(text), 1);
    EntityRecord* print = entityOfClass(&imported.world, "target_print");
    ASSERT_NE(print, nullptr);
    EXPECT_STREQ(valueOf(print, "message"), "he said \"hi\" there");
    EXPECT_STREQ(valueOf(print, "noise"), "sound\\dir\\");
    // Three pairs are expected: message, noise and origin, with no classname pair in the list. A
    // count of 3 shows the noise value's last backslash did not swallow the origin line.
    int pairs = 0;
    for (const EPair* p = print->epairs; p; p = p->next)
        ++pairs;
    EXPECT_EQ(pairs, 3);
    const QString warning = line(QStringLiteral("escaped quotes"));
    EXPECT_TRUE(warning.contains(QStringLiteral("line 6"))) << console.lines.join('\n').toStdString();
    // Only the message line holds an escaped quote, so exactly one warning is expected.
    EXPECT_EQ(console.lines.filter(QStringLiteral("escaped quotes")).size(), 1);
}

// ---- Damage ----------------------------------------------------------------------------------------

// The classic fixture's first brush lines, for building damaged copies.
QByteArray box(const char* extraLine = nullptr, int at = -1) {
    // Six axis-aligned faces of a 64-unit cube, in the classic form.
    const char* faces[] = {
        "( 0 0 64 ) ( 0 0 0 ) ( 0 64 0 ) a 0 0 0 1 1", "( 64 64 0 ) ( 64 0 0 ) ( 64 0 64 ) a 0 0 0 1 1",
        "( 64 0 0 ) ( 0 0 0 ) ( 0 0 64 ) a 0 0 0 1 1", "( 0 64 64 ) ( 0 64 0 ) ( 64 64 0 ) a 0 0 0 1 1",
        "( 0 64 0 ) ( 0 0 0 ) ( 64 0 0 ) a 0 0 0 1 1", "( 64 0 64 ) ( 0 0 64 ) ( 0 64 64 ) a 0 0 0 1 1"};
    QByteArray text = "{\n";
    // When at is 0 to 5, the extra line goes before that face, giving seven face lines. For
    // example, at 2 the extra line is the box's fourth line, just after faces[0] and faces[1]. Any
    // other value of at leaves the box as it is.
    for (int i = 0; i < 6; ++i) {
        if (i == at) text += QByteArray(extraLine) + "\n";
        text += QByteArray(faces[i]) + "\n";
    }
    return text + "}\n";
}

// Builds a patchDef2 with a header of width by height, then width lines of points. Each line holds
// rows points, or height points when rows is negative, so patch(3, 3, 4) writes three lines of
// four points each against a header of 3 by 3. Point i, j sits at (8i, 8j, 0) with texture
// coordinates 0 0.
QByteArray patch(int width, int height, int rows = -1) {
    QByteArray text = "{\npatchDef2\n{\nbase/p\n( " + QByteArray::number(width) + " " +
                      QByteArray::number(height) + " 0 0 0 )\n(\n";
    for (int i = 0; i < width; ++i) {
        text += "( ";
        for (int j = 0; j < (rows < 0 ? height : rows); ++j)
            text += "( " + QByteArray::number(i * 8) + " " + QByteArray::number(j * 8) + " 0 0 0 ) ";
        text += ")\n";
    }
    return text + ")\n}\n}\n";
}

// Counts are checked only when result is 1. The failure summary is expected exactly when failed is
// 1.
struct DamageCase {
    const char* name;
    QByteArray text;
    int32_t result;
    const char* message; // the console line naming the fault
    int line;            // the line the message names (0: none)
    WorldCounts counts;  // what the world holds afterwards (result 1)
    int failed = 0;      // solids reported as not loaded
};

// Wraps brush text in a worldspawn entity: an opening brace, a classname line, the brushes, then a
// closing brace.
QByteArray world(const QByteArray& brushes) {
    return "{\n\"classname\" \"worldspawn\"\n" + brushes + "}\n";
}
// A brushless light placed after the damage shows that reading goes on past a broken block.
const QByteArray kLight = "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n";

std::vector<DamageCase> damageCases() {
    return {
        {"truncated in an entity",
         world(box()) + "{\n\"classname\" \"light\"\n",
         0,
         "unexpected end of file: block opened at line",
         12,
         {}},
        {"truncated in a patch",
         (world(box()) + kLight + world(patch(3, 3))).left(world(box()).size() + kLight.size() + 60),
         0,
         "unexpected end of file: block opened at line",
         0,
         {}},
        {"extra opening brace",
         world(box() + "{\n" + box()),
         0,
         "unexpected end of file: block opened at line",
         1,
         {}},
        {"stray closing brace",
         "}\n" + world(box()) + kLight,
         1,
         "expected \"{\" to start an entity",
         1,
         {2, 1, 6, 0}},
        {"a word for a number",
         world(box("( 0 0 0 ) ( 0 x 0 ) ( 0 0 1 ) a 0 0 0 1 1", 2) + box()) + kLight,
         1,
         "expected a number, found \"x\"",
         6,
         {2, 1, 6, 0},
         1},
        {"collinear points",
         world(box("( 0 0 0 ) ( 0 0 8 ) ( 0 0 16 ) a 0 0 0 1 1", 0) + box()) + kLight,
         1,
         "plane points are collinear",
         4,
         {2, 1, 6, 0},
         1},
        {"patch 4 by 3", world(patch(4, 3) + box()) + kLight, 1, "illegal patch width 4", 7, {2, 1, 6, 0}, 1},
        {"patch 33 by 3",
         world(patch(33, 3) + box()) + kLight,
         1,
         "illegal patch width 33",
         7,
         {2, 1, 6, 0},
         1},
        {"patch 3 by 1",
         world(patch(3, 1) + box()) + kLight,
         1,
         "illegal patch height 1",
         7,
         {2, 1, 6, 0},
         1},
        {"extra rows",
         world(patch(3, 3, 4) + box()) + kLight,
         1,
         "expected \")\", found \"(\"",
         9,
         {2, 1, 6, 0},
         1},
        {"key after brushes",
         world(box() + "\"late\" \"key\"\n" + box()) + kLight,
         1,
         "epairs are not allowed after brushes",
         11,
         {2, 1, 6, 0}},
        {"no classname",
         "{\n\"origin\" \"1 2 3\"\n" + box() + "}\n" + world(box()),
         1,
         "entity at line 1 has no classname",
         0,
         {1, 1, 6, 0}},
        {"token too long",
         world(box()) + "{\n\"" + QByteArray(3000, 'x') + "\" \"v\"\n}\n" + kLight,
         0,
         "reading stopped at line 13",
         0,
         {}},
        {"patchDef3 in worldspawn",
         world("{\npatchDef3\n{\nbase/p\n( 3 3 0 0 0 0 0 )\n(\n( ( 0 0 0 0 0 ) )\n)\n}\n}\n" + box()) +
             kLight,
         1,
         "unknown brush block \"patchDef3\"",
         4,
         {2, 1, 6, 0},
         1},
    };
}

// Each damaged file: the message names its line; block damage costs that block alone (the
// world's other brush and the entity after it are read); whole-file damage fails.
TEST_F(MapReaderTest, DamageCostsItsBlockOrFailsTheFile) {
    // The console is cleared for each case so that line() finds only this case's message, and each
    // case imports into its own world.
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        console.clear();
        cImportedWorld target;
        EXPECT_EQ(Quake3_Import(files.write(QStringLiteral("damaged.map"), c.text), &target.world), c.result);
        const QString found = line(QLatin1String(c.message));
        EXPECT_FALSE(found.isEmpty()) << console.lines.join('\n').toStdString();
        if (c.line > 0 && !found.isEmpty()) {
            EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("line %1\\b").arg(c.line))))
                << found.toStdString();
        }
        // The counts and the failure summary are checked only for files that read; a failed file
        // leaves nothing to count.
        if (c.result == 1) {
            EXPECT_EQ(Quake3_Count(&target.world), c.counts);
            EXPECT_EQ(console.contains(QStringLiteral("1 solids were not loaded due to errors in MAP file")),
                      c.failed == 1);
        }
    }
}

// What an entity is read with: every pair as the file gives it, in order, repeats and case included;
// its class, origin and angles as the game spawns it, from the first of a key given more than once
// (keys compared without case) and the first of "angle" and "angles" (a misc_model as its compiler
// takes them: the last "angles" over the last "angle"); numbers as sscanf reads them, across any
// white space, hexadecimal too. A key given more than once, "angle" beside "angles" and a value
// whose numbers the editor cannot take are named, and kept.
TEST_F(MapReaderTest, FieldsAndPairsAgreeOnWhatTheKeysSay) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Worked reads from the cases: 0x10 gives 16, and 0x1p-2 is 1 times 2 to the power -2, which
    // gives 0.25. An underflowing -1e-46 compares equal to 0, and a nan, INF or 1e39 value gives
    // no number for the editor to show, so the component stays 0 or keeps the earlier key's value.
    struct Case {
        const char* name;
        const char* keys; // of a point entity, or of a brush entity with a brush after them
        bool brush;
        const char* classname;
        std::array<float, 3> origin, angles;
        Pairs pairs;                       // the whole key list
        std::vector<const char*> messages; // on the console; none: no entity is named
    } const cases[] = {
        {"angle twice",
         "\"angle\" \"45\"\n\"angle\" \"90\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 45, 0},
         {{"angle", "45"}, {"angle", "90"}},
         {"entity 1 (\"light\"), line 6: key \"angle\" is given 2 times: for this class the game acts on the "
          "first value \"45\", which the editor shows; the compiler, where it reads the key, takes the last "
          "\"90\"; all are kept"}},
        {"angles unreadable, then repeated",
         "\"angles\" \"x\"\n\"ANGLES\" \"0 90 0\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"angles", "x"}, {"ANGLES", "0 90 0"}},
         {"entity 1 (\"light\"), line 6: key \"angles\" \"x\" gives 0 number(s) of 3: kept as written; the "
          "editor shows angles 0 0 0",
          "key \"angles\" is given 2 times: for this class the game acts on the first value \"x\", which the "
          "editor shows; the compiler, where it reads the key, takes the last \"0 90 0\""}},
        {"angles, then unreadable",
         "\"angles\" \"0 90 0\"\n\"angles\" \"x\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 90, 0},
         {{"angles", "0 90 0"}, {"angles", "x"}},
         {"line 7: key \"angles\" \"x\" gives 0 number(s) of 3: kept as written; the editor shows angles 0 "
          "90 0"}},
        {"angle, then unreadable angles",
         "\"angle\" \"90\"\n\"angles\" \"x\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 90, 0},
         {{"angle", "90"}, {"angles", "x"}},
         {"entity 1 (\"light\"), line 6: keys \"angle\" and \"angles\" are both given: the game spawns it "
          "turned by the first of them, \"angle\" \"90\"; all are kept"}},
        {"angles, then angle",
         "\"angles\" \"0 45 0\"\n\"angle\" \"90\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 45, 0},
         {{"angles", "0 45 0"}, {"angle", "90"}},
         {"the game spawns it turned by the first of them, \"angles\" \"0 45 0\""}},
        {"angle, angles, angle", // the game takes the first of them
         "\"angle\" \"10\"\n\"angles\" \"0 20 0\"\n\"angle\" \"30\"\n",
         false,
         "target_position",
         {0, 0, 0},
         {0, 10, 0},
         {{"angle", "10"}, {"angles", "0 20 0"}, {"angle", "30"}},
         {"key \"angle\" is given 2 times", "turned by the first of them, \"angle\" \"10\""}},
        {"a model's angle, angles, angle", // its compiler: the last "angles" over the last "angle"
         "\"angle\" \"10\"\n\"angles\" \"5\"\n\"angle\" \"30\"\n",
         false,
         "misc_model",
         {0, 0, 0},
         {5, 30, 0},
         {{"angle", "10"}, {"angles", "5"}, {"angle", "30"}},
         {"entity 1 (\"misc_model\"), line 6: keys \"angle\" and \"angles\" are both given: the compiler "
          "turns the model by the numbers of the last \"angles\" \"5\" over what the last \"angle\" \"30\" "
          "gives; "
          "all are kept"}},
        {"angle, then a partial angles",
         "\"angle\" \"90\"\n\"angles\" \"30\"\n",
         true,
         "func_door",
         {0, 0, 0},
         {0, 90, 0},
         {{"angle", "90"}, {"angles", "30"}},
         {"key \"angles\" \"30\" gives 1 number(s) of 3"}},
        {"point origin, then partial",
         "\"origin\" \"5 5 5\"\n\"origin\" \"1\"\n",
         false,
         "light",
         {5, 5, 5},
         {0, 0, 0},
         {{"origin", "5 5 5"}, {"origin", "1"}},
         {"line 7: key \"origin\" \"1\" gives 1 number(s) of 3: kept as written; the editor shows origin 5 5 "
          "5",
          "key \"origin\" is given 2 times: for this class the game acts on the first value \"5 5 5\", which "
          "the editor shows; the compiler, where it reads the key, takes the last \"1\"; all are kept"}},
        {"brush origin partial, then whole",
         "\"origin\" \"1\"\n\"origin\" \"5 5 5\"\n",
         true,
         "func_door",
         {1, 0, 0},
         {0, 0, 0},
         {{"origin", "1"}, {"origin", "5 5 5"}},
         {"the editor shows origin 1 0 0", "the compiler, where it reads the key, takes the last \"5 5 5\""}},
        {"brush origin whole, then partial",
         "\"origin\" \"5 5 5\"\n\"origin\" \"1\"\n",
         true,
         "func_door",
         {5, 5, 5},
         {0, 0, 0},
         {{"origin", "5 5 5"}, {"origin", "1"}},
         {"the editor shows origin 5 5 5"}},
        {"origin, then ORIGIN",
         "\"origin\" \"1 2 3\"\n\"ORIGIN\" \"4 5 6\"\n",
         false,
         "light",
         {1, 2, 3},
         {0, 0, 0},
         {{"origin", "1 2 3"}, {"ORIGIN", "4 5 6"}},
         {"key \"origin\" is given 2 times: for this class the game acts on the first value \"1 2 3\""}},
        {"ORIGIN, then origin",
         "\"ORIGIN\" \"4 5 6\"\n\"origin\" \"1 2 3\"\n",
         true,
         "func_door",
         {4, 5, 6},
         {0, 0, 0},
         {{"ORIGIN", "4 5 6"}, {"origin", "1 2 3"}},
         {"key \"ORIGIN\" is given 2 times: for this class the game acts on the first value \"4 5 6\""}},
        {"class twice",
         "\"classname\" \"item_armor_combat\"\n\"CLASSNAME\" \"item_armor_body\"\n\"origin\" \"1 2 3\"\n",
         false,
         "item_armor_combat",
         {1, 2, 3},
         {0, 0, 0},
         {{"CLASSNAME", "item_armor_body"}, {"origin", "1 2 3"}},
         {"entity 1 (\"item_armor_combat\"), line 5: key \"classname\" is given 2 times: for this class the "
          "game acts on the first value \"item_armor_combat\", which the editor shows; the compiler, where "
          "it reads the key, takes the last \"item_armor_body\"; all "
          "are kept"}},
        {"targets twice",
         "\"target\" \"t1\"\n\"Target\" \"t2\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"target", "t1"}, {"Target", "t2"}},
         {"key \"target\" is given 2 times: for this class the game acts on the first value \"t1\""}},
        {"hexadecimal and exponents as sscanf reads them",
         "\"origin\" \"0x10 0 -96\"\n\"angles\" \"1e 0x1p-2 3\"\n",
         false,
         "light",
         {16, 0, -96},
         {1, 0.25f, 3},
         {{"origin", "0x10 0 -96"}, {"angles", "1e 0x1p-2 3"}},
         {}},
        {"class over a line end",
         "\"classname\" \"light\n\"\n",
         false,
         "light\n",
         {0, 0, 0},
         {0, 0, 0},
         {},
         {}},
        {"angle over a line end",
         "\"angle\" \"45\n\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 45, 0},
         {{"angle", "45\n"}},
         {}},
        {"point origin over a line end",
         "\"origin\" \"1 2\r\n3\"\n",
         false,
         "light",
         {1, 2, 3},
         {0, 0, 0},
         {{"origin", "1 2\r\n3"}},
         {}},
        {"numbers after tabs and a form feed",
         "\"origin\" \"\t1\f2\v3 4\"\n\"angles\" \"1,2\"\n",
         true,
         "func_door",
         {1, 2, 3},
         {1, 0, 0},
         {{"origin", "\t1\f2\v3 4"}, {"angles", "1,2"}},
         {"key \"angles\" \"1,2\" gives 1 number(s) of 3: kept as written; the editor shows angles 1 0 0"}},
        {"origin nan",
         "\"origin\" \"nan 0 0\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"origin", "nan 0 0"}},
         {"entity 1 (\"light\"), line 6: key \"origin\" \"nan 0 0\" holds a number that is not finite: kept "
          "as written; the editor shows origin 0 0 0"}},
        {"brush origin INF after a good one",
         "\"origin\" \"1 2 3\"\n\"origin\" \"1 -INF 3\"\n",
         true,
         "func_door",
         {1, 2, 3},
         {0, 0, 0},
         {{"origin", "1 2 3"}, {"origin", "1 -INF 3"}},
         {"entity 1 (\"func_door\"), line 7: key \"origin\" \"1 -INF 3\" holds a number that is not finite: "
          "kept as written; the editor shows origin 1 2 3"}},
        {"angles Infinity",
         "\"angles\" \"0 Infinity 0\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"angles", "0 Infinity 0"}},
         {"key \"angles\" \"0 Infinity 0\" holds a number that is not finite"}},
        {"angle beyond the float range",
         "\"angle\" \"1e39\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"angle", "1e39"}},
         {"key \"angle\" \"1e39\" holds a number that is not finite"}},
        {"angle below the float range",
         "\"angle\" \"-1e-46\"\n",
         false,
         "light",
         {0, 0, 0},
         {0, 0, 0},
         {{"angle", "-1e-46"}},
         {}},
        {"a fourth number is not read",
         "\"origin\" \"1 2 3 nan\"\n",
         false,
         "light",
         {1, 2, 3},
         {0, 0, 0},
         {{"origin", "1 2 3 nan"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        QByteArray text = "{\n\"classname\" \"worldspawn\"\n}\n{\n";
        if (!QByteArray(c.keys).contains("classname"))
            text += "\"classname\" \"" + QByteArray(c.classname) + "\"\n";
        text += c.keys;
        // Brush cases append a box after the keys, so the entity is read as a brush entity and its
        // keys come before any brush.
        if (c.brush) text += box();
        text += "}\n";
        cImportedWorld target;
        ASSERT_EQ(Quake3_Import(files.write(QStringLiteral("keys.map"), text), &target.world), 1);
        ASSERT_NE(target.world.entities, nullptr);
        // Worldspawn heads the list, so the entity under test is its successor.
        const EntityRecord* e = target.world.entities->next;
        ASSERT_NE(e, nullptr) << console.lines.join('\n').toStdString();
        EXPECT_STREQ(e->classname, c.classname);
        EXPECT_EQ(std::vector<float>(e->origin, e->origin + 3),
                  std::vector<float>(c.origin.begin(), c.origin.end()));
        EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3),
                  std::vector<float>(c.angles.begin(), c.angles.end()));
        // The angles are the entity's own reading of its keys, made once.
        float fromKeys[3] = {0, 0, 0};
        e->handle->keyAngles(fromKeys);
        EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3), std::vector<float>(fromKeys, fromKeys + 3));
        Pairs pairs;
        for (const EPair* p = e->epairs; p; p = p->next)
            pairs.emplace_back(p->key, p->value);
        // The pair lists are compared whole, with order and case included. Only the pair that gave
        // the classname is absent; a second classname key stays in the list.
        EXPECT_EQ(pairs, c.pairs);
        for (const char* message : c.messages)
            EXPECT_TRUE(console.contains(QLatin1String(message))) << message << "\n"
                                                                  << console.lines.join('\n').toStdString();
        // A case with no messages must name no entity at all, so not even the prefix that every
        // entity message shares may appear.
        if (c.messages.empty()) {
            EXPECT_FALSE(console.contains(QStringLiteral("entity 1 (\"")))
                << console.lines.join('\n').toStdString();
        }
    }
}

} // namespace
