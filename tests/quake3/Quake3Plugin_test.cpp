// The plugin's front door: kpMain's table and version checks, the registration exports and
// their rows, the profile record byte for byte, and the module's exported symbols.
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Quake3Fixture.h"

namespace {

// Registering the environment loads the module into one main window before the first test and
// keeps it until the last.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new cQuake3Environment);

// Resolves an export through the host's library handle; null when the module did not load.
template <typename Fn> Fn symbol(const char* name) {
    return reinterpret_cast<Fn>(Quake3().resolve(name));
}

// One row as an enumerate export hands it to its callback; the defaulted equality lets whole
// vectors of rows be compared.
struct FormatRow {
    int32_t id;
    std::string name;
    std::string extension;
    bool operator==(const FormatRow&) const = default;
};

struct Collected {
    std::vector<FormatRow> rows;
    int refuseIndex = -1; // this call answers 0
};

// Records every row it is offered, including the refused one, and answers 0 only for the row at
// refuseIndex; with refuseIndex 1, rows 0 and 2 answer 1.
int32_t collect(int32_t id, const char* name, const char* extension, void* context) {
    auto* c = static_cast<Collected*>(context);
    c->rows.push_back({id, name, extension});
    return int(c->rows.size()) - 1 == c->refuseIndex ? 0 : 1;
}

class Quake3PluginTest : public ::testing::Test {
protected:
    // Every test in this fixture stops at once if the host failed to load the module.
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    cConsoleCapture console;
};

// The host takes the module with its profile, content flag and every row whose exports the
// module has, without a warning.
TEST_F(Quake3PluginTest, HostLoadsTheModuleWithoutWarnings) {
    const QStringList& lines = Quake3().loadLines;
    // Exactly one "Adding: " line is expected while the module loads.
    EXPECT_TRUE(lines.filter(QStringLiteral("Adding: ")).size() == 1) << lines.join('\n').toStdString();
    // Archive and texture rows need the archive and image exports beside the entry.
    const bool archives = Quake3().resolve("kpLoadArchive") != nullptr;
    const bool textures = Quake3().resolve("kpLoadTexture") != nullptr;
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral("WARNING")) && !line.contains(QStringLiteral("ERROR"))) continue;
        if (!archives && line.contains(QStringLiteral("archive format"))) continue;
        if (!textures && line.contains(QStringLiteral("texture format"))) continue;
        ADD_FAILURE() << line.toStdString();
    }
    ASSERT_NE(g_mainWindow, nullptr);
    EXPECT_NE(Quake3().import, nullptr);
    EXPECT_NE(Quake3().exportMap, nullptr);
    const auto profile = g_mainWindow->gameConfigs.profiles.find(QByteArray("kpQuake3"));
    ASSERT_NE(profile, g_mainWindow->gameConfigs.profiles.end());
    EXPECT_EQ(profile->second.owner, Quake3().library);
    // The profile's content mask is bit 27, the Detail flag.
    EXPECT_EQ(profile->second.contentMask, 0x08000000u);
}

TEST_F(Quake3PluginTest, EveryFormatRowInOrder) {
    struct Case {
        const char* exportName;
        std::vector<FormatRow> rows;
    };
    const Case cases[] = {
        {"kpEnumExportFormats", {{1, "Quake III MAP", ".map"}}},
        {"kpEnumImportFormats", {{1, "Quake III MAP", ".map"}}},
        {"kpEnumArchiveFormats", {{0, "PK3 Archive", ".pk3"}}},
        {"kpEnumTextureFormats", {{0, "TGA", ".tga"}, {1, "JPG", ".jpg"}}},
        {"kpEnumPackageFormats", {{0, "SHADER", ".shader"}}},
        {"kpEnumModelFormats",
         {{0, "Quake III MD3", ".md3"}, {1, "ASCII Scene Export", ".ase"}, {2, "Lightwave Object", ".lwo"}}},
    };
    // Rows across every table: 1 + 1 + 1 + 2 + 1 + 3 = 9.
    size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName);
        auto enumerate = symbol<kpEnumFormatsFn>(c.exportName);
        ASSERT_NE(enumerate, nullptr);
        Collected collected;
        EXPECT_EQ(enumerate(collect, &collected), int32_t(c.rows.size()));
        EXPECT_EQ(collected.rows, c.rows);
        total += collected.rows.size();

        // A refused row is not counted: 0 for the single-row tables, one less for the others.
        Collected refused;
        // Refuses the last row, so a single-row table answers 0 and the three model rows answer 2.
        refused.refuseIndex = int(c.rows.size()) - 1;
        EXPECT_EQ(enumerate(collect, &refused), int32_t(c.rows.size()) - 1);
        // With no callback nothing is taken, so every table answers 0.
        EXPECT_EQ(enumerate(nullptr, nullptr), 0);
    }
    EXPECT_EQ(total, 9u);
}

TEST_F(Quake3PluginTest, ModelRowsCountWhatTheEditorTook) {
    Collected collected;
    // Refusing the middle row must not stop the walk: all three rows are still offered, and only
    // the two taken are counted.
    collected.refuseIndex = 1;
    EXPECT_EQ(symbol<kpEnumFormatsFn>("kpEnumModelFormats")(collect, &collected), 2);
    EXPECT_EQ(collected.rows.size(), 3u);
}

TEST_F(Quake3PluginTest, ContentFlagIsDetailBit27) {
    struct Flag {
        std::string profile, name;
        int32_t bit;
    };
    std::vector<Flag> flags;
    auto enumerate = symbol<kpEnumContentFlagsFn>("kpEnumContentFlags");
    ASSERT_NE(enumerate, nullptr);
    // The captureless lambda converts to the plain callback pointer the export expects.
    EXPECT_EQ(enumerate(
                  [](const char* profile, const char* flag, int32_t bit, void* context) {
                      static_cast<std::vector<Flag>*>(context)->push_back({profile, flag, bit});
                  },
                  &flags),
              1);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].profile, "kpQuake3");
    EXPECT_EQ(flags[0].name, "Detail");
    EXPECT_EQ(flags[0].bit, 27);
}

// The record the plugin registers against one built here from the table of its fields.
TEST_F(Quake3PluginTest, ProfileEqualsItsTableByteForByte) {
    std::vector<const MapProfileRecord*> seen;
    auto enumerate = symbol<kpEnumProfilesFn>("kpEnumProfiles");
    ASSERT_NE(enumerate, nullptr);
    EXPECT_EQ(
        enumerate([](const MapProfileRecord* p, void* c) { static_cast<decltype(seen)*>(c)->push_back(p); },
                  &seen),
        1);
    // Unlike the format tables, a null callback still answers 1 here.
    EXPECT_EQ(enumerate(nullptr, nullptr), 1);
    ASSERT_EQ(seen.size(), 1u);

    struct Text {
        int offset;
        const char* text;
    };
    const Text texts[] = {
        {20, "kpQuake3"},
        {84, "Quake III"},
        {148, ".bsp"},
        {164, ".tga;.jpg"},
        {292, ".shader"},
        {420, ".pk3"},
        {676, ".md3;.ase;.lwo"},
        {804, ".wav"},
        {1508, "sprites"},
        {1572, "models"},
        {1636, "sound"},
        {1892, "textures"},
        {1956, "scripts"},
        {2116, "-onlyents"},
        {2148, "-fast"},
        {2180, "-extra"},
        {2212, "+devmap"},
        {2244, "info_player_deathmatch"},
        {2308, "light"},
        {2500, "common/trigger"},
        {2564, "common/caulk"},
        {2628, "gothic_block/blocks11b"},
        {2692, "gothic_ceiling/woodceiling1a"},
        {2756, "gothic_floor/largerblock3b3dim"},
    };
    // Bytes the table leaves unset stay zero, which also ends each string written at its offset.
    unsigned char expected[2896] = {};
    const uint32_t capabilities = 0x49, detail = 0x08000000;
    std::memcpy(expected + 16, &capabilities, 4);
    std::memcpy(expected + 2884, &detail, 4);
    for (const Text& t : texts)
        std::memcpy(expected + t.offset, t.text, std::strlen(t.text));

    const auto* actual = reinterpret_cast<const unsigned char*>(seen[0]);
    // The functions pointer is the plugin's own; every other byte is the table's.
    unsigned char copy[2896];
    std::memcpy(copy, actual, sizeof copy);
    // Bytes 8 to 15 hold the plugin's functions pointer, so they are zeroed before the
    // byte-by-byte comparison.
    std::memset(copy + 8, 0, 8);
    for (int i = 0; i < 2896; ++i)
        ASSERT_EQ(copy[i], expected[i]) << "byte " << i;

    const ProfileFuncs* funcs = seen[0]->funcs;
    ASSERT_NE(funcs, nullptr);
    EXPECT_EQ(funcs->size, 72u);
    // Each of these eight entries must be filled in.
    for (const void* fn : {(const void*)funcs->ClassifyShaderPath, (const void*)funcs->LoadShaderFromScript,
                           (const void*)funcs->WriteShaderScript, (const void*)funcs->BuildSourceCode,
                           (const void*)funcs->LookupShaderKeyword, (const void*)funcs->ListShaderKeywords,
                           (const void*)funcs->RepeatedKeyValue, (const void*)funcs->RepeatedEntityKeyValue})
        EXPECT_NE(fn, nullptr);
}

int g_printed = 0;
// Counts calls so the test can show that a refused table's printf is never used.
void countingPrintf(const char*, ...) {
    ++g_printed;
}

// A refused table or version leaves the copy the plugin started with: its calls still reach
// the editor's functions, not the refused table's.
TEST_F(Quake3PluginTest, MainRefusesShortTablesAndOtherVersions) {
    auto main = symbol<kpMainFn>("kpMain");
    ASSERT_NE(main, nullptr);
    // A copy of the editor's table with only printf swapped, so any call made through it shows up
    // in g_printed.
    EngineFuncs other = *Plugin_EngineFuncs();
    other.Sys_Printf = countingPrintf;
    // Versions 9 and 11 are refused, and the plugin answers with its own version, 10.
    for (int32_t version : {9, 11})
        EXPECT_EQ(main(&other, version), 10);
    // One byte short of 1440 is refused with -1 under every version, 10 included.
    other.size = 1439;
    for (int32_t version : {9, 10, 11})
        EXPECT_EQ(main(&other, version), -1);
    EXPECT_EQ(main(nullptr, 10), -1);

    g_printed = 0;
    cQuake3Files files;
    cImportedWorld world;
    // The import prints through the table the plugin started with: g_printed stays 0, while the
    // captured console shows the loading line.
    Quake3_Import(files.write(QStringLiteral("a.map"), "{\n\"classname\" \"worldspawn\"\n}\n"), &world.world);
    EXPECT_EQ(g_printed, 0);
    EXPECT_TRUE(console.contains(QStringLiteral("Loading: \"%1\"").arg(files.path(QStringLiteral("a.map")))));

    // A larger table is taken; exactly its first 1440 bytes are kept.
    struct Larger {
        EngineFuncs table;
        unsigned char tail[64];
    } larger{*Plugin_EngineFuncs(), {}};
    // The size covers the whole struct, tail included, and the tail is filled with 0xff; the
    // import that follows must still succeed.
    larger.table.size = sizeof larger;
    std::memset(larger.tail, 0xff, sizeof larger.tail);
    EXPECT_EQ(main(&larger.table, 10), 0);
    EXPECT_EQ(Quake3_Import(files.path(QStringLiteral("a.map")), &world.world), 1);
}

TEST_F(Quake3PluginTest, UnknownMapFormatIdsAnswerZero) {
    cQuake3Files files;
    cImportedWorld world;
    const QByteArray path =
        QFile::encodeName(files.write(QStringLiteral("a.map"), "{\n\"classname\" \"worldspawn\"\n}\n"));
    // Map ids 0 and 2 belong to no format, so both import and export answer 0.
    for (int32_t id : {0, 2}) {
        EXPECT_EQ(Quake3().import(id, path.constData(), world.handle()), 0);
        EXPECT_EQ(Quake3().exportMap(id, path.constData(), world.handle()), 0);
    }
    // A null path or null handle also answers 0, and the world is left with no entities.
    EXPECT_EQ(Quake3().import(1, nullptr, world.handle()), 0);
    EXPECT_EQ(Quake3().import(1, path.constData(), nullptr), 0);
    EXPECT_EQ(Quake3().exportMap(1, path.constData(), nullptr), 0);
    EXPECT_EQ(world.world.entities, nullptr);
}

TEST_F(Quake3PluginTest, LaterFormatsAnswerNotHandled) {
    int32_t count = 5;
    // These exports answer 0, and the package query also sets the count from 5 to 0.
    EXPECT_EQ(symbol<kpGetPackageInfoFn>("kpGetPackageInfo")(0, "x.shader", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(symbol<kpLoadPackageFn>("kpLoadPackage")(0, "x.shader"), 0);
    EXPECT_EQ(symbol<kpLoadModelFn>("kpLoadModel")(0, "x.md3", nullptr, 0, nullptr), 0);
    EXPECT_EQ(symbol<kpUnloadModelFn>("kpUnloadModel")(0, nullptr), 0);
    EXPECT_EQ(symbol<kpRenderModelFn>("kpRenderModel")(0, 0, nullptr, nullptr), 0);
    float mins[3], maxs[3];
    EXPECT_EQ(symbol<kpGetModelBoundsFn>("kpGetModelBounds")(0, mins, maxs, 0, nullptr, nullptr), 0);
}

TEST(Quake3Module, ExportsOnlyItsEntryPoints) {
    QProcess nm;
    // Lists the dynamic symbols the module defines; this needs nm on the path and allows it 30
    // seconds.
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), Quake3_ModulePath()});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    const QList<QByteArray> lines = nm.readAllStandardOutput().trimmed().split('\n');
    QStringList names;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The symbol name is the last field of each line.
        names << QString::fromLatin1(fields.last());
    }
    EXPECT_TRUE(names.contains(QStringLiteral("kpMain")));
    // Every defined dynamic symbol must start with "kp".
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith(QStringLiteral("kp"))) << name.toStdString();
}

} // namespace
