// The plugin's front door: kpMain, the registration exports with their format tables, the
// "kpQuake3" game profile and the per-format map exports. The process locale is the editor's:
// the plugin never changes it and writes and reads its numbers locale-independently.
#include <cstring>
#include <type_traits>

#include "Engine.h"
#include "MapSerializer.h"
#include "ModelFormats.h"
#include "PluginExport.h"
#include "RepeatedKeys.h"
#include "ShaderPackage.h"
#include "ShaderParser.h"

namespace {

// kpMain hands this value back when the editor asks for a different version, so the editor learns
// which interface version the plugin speaks.
constexpr int32_t kInterfaceVersion = 10;
// 0x08000000 is 1 << 27. The profile's contentMask uses this mask and kpEnumContentFlags reports
// kDetailContentsBit, so the two constants must change together.
constexpr uint32_t kDetailContents = 0x08000000;
constexpr int32_t kDetailContentsBit = 27;

using ProfileCallback = void (*)(const void* profile, void* context);
using ContentFlagCallback = void (*)(const char* profileName, const char* flagName, int32_t bit,
                                     void* context);
using FormatCallback = int32_t (*)(int32_t id, const char* name, const char* extension, void* context);
using MapFormatFunc = int32_t (*)(const char* path, MapHandle map);

// One row handed to the editor's format callback. For models, the id is what later arrives as the
// id argument of the model exports.
struct FormatRow {
    int32_t id;
    const char* name;
    const char* extension;
};

// Adds the handler that runMapFormat calls when the editor's id equals this row's id.
struct MapFormatRow {
    int32_t id;
    const char* name;
    const char* extension;
    MapFormatFunc function;
};

// Builds a serializer bound to the path and map for this call only, and returns whatever save()
// returns as the export's result.
int32_t exportMap(const char* path, MapHandle map) {
    cMapSerializer serializer(path, map);
    return serializer.save();
}

// Mirrors exportMap, but returns load()'s result.
int32_t importMap(const char* path, MapHandle map) {
    cMapSerializer serializer(path, map);
    return serializer.load();
}

// Both map tables use id 1. So kpExport or kpImport called with id 0, or any id other than 1,
// finds no row and returns 0.
constexpr MapFormatRow kExportFormats[] = {{1, "Quake III MAP", ".map", exportMap}};
constexpr MapFormatRow kImportFormats[] = {{1, "Quake III MAP", ".map", importMap}};
constexpr FormatRow kArchiveFormats[] = {{0, "PK3 Archive", ".pk3"}};
// enumerateAll offers both rows, so the editor may take TGA and JPG separately;
// kpEnumTextureFormats returns how many it took.
constexpr FormatRow kTextureFormats[] = {{0, "TGA", ".tga"}, {1, "JPG", ".jpg"}};
constexpr FormatRow kPackageFormats[] = {{0, "SHADER", ".shader"}};
constexpr FormatRow kModelFormats[] = {
    {0, "Quake III MD3", ".md3"}, {1, "ASCII Scene Export", ".ase"}, {2, "Lightwave Object", ".lwo"}};

// The initialization is positional, so the handlers must stay in the order of ProfileFuncs's
// fields. The first value is the size constant from the interface header.
constexpr ProfileFuncs kProfileFuncs = {KP_PROFILE_FUNCS_SIZE, ClassifyShaderPath, LoadShaderFromScript,
                                        WriteShaderScript,     BuildSourceCode,    LookupShaderKeyword,
                                        ListShaderKeywords,    RepeatedKeyValue,   RepeatedEntityKeyValue};

// Designated initializers must follow MapProfileRecord's declaration order, or compilation fails.
// Any field left out is value-initialized.
const MapProfileRecord kProfile = {
    .owner = nullptr,
    .funcs = &kProfileFuncs,
    .capabilities = 0x49,
    .name = "kpQuake3",
    .title = "Quake III",
    .compiledExtension = ".bsp",
    .textureExtensions = ".tga;.jpg",
    .packageExtensions = ".shader",
    .archiveExtensions = ".pk3",
    .spriteExtensions = "",
    .modelExtensions = ".md3;.ase;.lwo",
    .soundExtensions = ".wav",
    .particleExtensions = "",
    .instanceExtensions = "",
    .scriptExtensions = "",
    .skyExtensions = "",
    .skySuffixes = "",
    .spriteFolder = "sprites",
    .modelFolder = "models",
    .soundFolder = "sound",
    .particleFolder = "",
    .prefabFolder = "",
    .scriptFolder = "",
    .textureFolder = "textures",
    .shaderFolder = "scripts",
    .skyFolder = "",
    .csgSwitch = "",
    .bspSwitch = "-onlyents",
    .visSwitch = "-fast",
    .lightSwitch = "-extra",
    .runSwitch = "+devmap",
    .playerStartClass = "info_player_deathmatch",
    .lightClass = "light",
    .decalClass = "",
    .defaultSky = "",
    .triggerTexture = "common/trigger",
    .nullTexture = "common/caulk",
    .wallTexture = "gothic_block/blocks11b",
    .ceilingTexture = "gothic_ceiling/woodceiling1a",
    .floorTexture = "gothic_floor/largerblock3b3dim",
    .targetPrefixes = "",
    .contentMask = kDetailContents,
    .firstSurfaceFlag = 0,
    .firstContentFlag = 0,
};

// One call per row: 1 when the editor took the single row.
template <size_t N> int32_t enumerateOne(const FormatRow (&rows)[N], FormatCallback cb, void* context) {
    // With no callback, nothing is offered and the count is 0.
    if (!cb) return 0;
    // Offers only rows[0]; callers pass single-row tables. The editor's nonzero reply becomes 1,
    // so the result is always 0 or 1.
    return cb(rows[0].id, rows[0].name, rows[0].extension, context) ? 1 : 0;
}
// This overload takes one map row, passed as element [0]. It reports the row's id, name and
// extension, but never its function pointer.
int32_t enumerateOne(const MapFormatRow& row, FormatCallback cb, void* context) {
    if (!cb) return 0;
    return cb(row.id, row.name, row.extension, context) ? 1 : 0;
}
// Every row in order: the number the editor took.
template <size_t N> int32_t enumerateAll(const FormatRow (&rows)[N], FormatCallback cb, void* context) {
    // Counts only rows the callback accepted. For example, an editor that accepts MD3 and LWO but
    // refuses ASE gives 2.
    int32_t taken = 0;
    if (cb)
        for (const FormatRow& row : rows)
            if (cb(row.id, row.name, row.extension, context)) ++taken;
    return taken;
}

// A linear search by id; the first matching row's handler runs, and its result is returned
// unchanged.
template <size_t N>
int32_t runMapFormat(const MapFormatRow (&rows)[N], int32_t id, const char* path, MapHandle map) {
    // A null path or map returns 0 before any serializer is built.
    if (!path || !map) return 0;
    for (const MapFormatRow& row : rows)
        if (row.id == id) return row.function(path, map);
    // An id matching no row also yields 0.
    return 0;
}

} // namespace

// The table starts with its own size in its first 8 bytes. memcpy reads that size without assuming
// the table's alignment or type.
KP_EXPORT int32_t kpMain(const EngineFuncs* table, int32_t version) {
    // Stays 0 when table is null, so the check below refuses it.
    uint64_t size = 0;
    if (table) std::memcpy(&size, table, sizeof size);
    // A null or too-short table returns -1 before the version is even looked at, so a short table
    // is refused even when the version matches.
    if (!table || size < Engine::kTableSize) return -1;
    // On a version mismatch nothing is installed, and the nonzero return names the plugin's
    // version.
    if (version != kInterfaceVersion) return kInterfaceVersion;
    // Installation happens only after both checks pass; 0 reports success.
    Engine::Install(table);
    return 0;
}

// Always reports one profile, even when the callback is null.
KP_EXPORT int32_t kpEnumProfiles(kpProfileCallback cb, void* context) {
    if (cb) cb(&kProfile, context);
    return 1;
}

KP_EXPORT int32_t kpEnumContentFlags(kpFlagCallback cb, void* context) {
    // Registers the single "Detail" flag under the profile's name, using bit 27, which matches
    // contentMask.
    if (cb) cb(kProfile.name, "Detail", kDetailContentsBit, context);
    return 1;
}

KP_EXPORT int32_t kpEnumExportFormats(FormatCallback cb, void* context) {
    // Passes the row itself, so the MapFormatRow overload of enumerateOne is chosen.
    return enumerateOne(kExportFormats[0], cb, context);
}

KP_EXPORT int32_t kpEnumImportFormats(FormatCallback cb, void* context) {
    return enumerateOne(kImportFormats[0], cb, context);
}

// Archive and texture rows name the exports of Pk3Archive.cpp and Images.cpp.
KP_EXPORT int32_t kpEnumArchiveFormats(FormatCallback cb, void* context) {
    // Passes the whole one-row array, so the template overload is chosen.
    return enumerateOne(kArchiveFormats, cb, context);
}

KP_EXPORT int32_t kpEnumTextureFormats(FormatCallback cb, void* context) {
    return enumerateAll(kTextureFormats, cb, context);
}

KP_EXPORT int32_t kpEnumPackageFormats(FormatCallback cb, void* context) {
    return enumerateOne(kPackageFormats, cb, context);
}

KP_EXPORT int32_t kpEnumModelFormats(FormatCallback cb, void* context) {
    return enumerateAll(kModelFormats, cb, context);
}

// The editor's id selects the row in kExportFormats; any result, including 0 for an unknown id,
// goes straight back to the caller.
KP_EXPORT int32_t kpExport(int32_t id, const char* path, MapWorld** map) {
    return runMapFormat(kExportFormats, id, path, map);
}

KP_EXPORT int32_t kpImport(int32_t id, const char* path, MapWorld** map) {
    return runMapFormat(kImportFormats, id, path, map);
}

// ---- Effect scripts ---------------------------------------------------------------------------

KP_EXPORT int32_t kpGetPackageInfo(int32_t id, const char* path, int32_t* info) {
    // The shader exports forward unchanged to ShaderPackage, and its return value is the export's.
    return ShaderPackage_GetInfo(id, path, info);
}

KP_EXPORT int32_t kpLoadPackage(int32_t id, const char* path) {
    return ShaderPackage_Load(id, path);
}

KP_EXPORT int32_t kpLoadPackageCounted(int32_t id, const char* path, int32_t* count) {
    return ShaderPackage_LoadCounted(id, path, count);
}

// The model exports serve the three model rows above (ModelFormats.cpp).
KP_EXPORT int32_t kpLoadModel(int32_t id, const char* path, const uint8_t* data, uint32_t size,
                              ModelCacheEntry* entry) {
    // The editor supplies the file's bytes; Model_Load works from data and size and fills the
    // cache entry that the other model exports receive later.
    return Model_Load(id, path, data, size, entry);
}

KP_EXPORT int32_t kpUnloadModel(int32_t id, ModelCacheEntry* entry) {
    return Model_Unload(id, entry);
}

KP_EXPORT int32_t kpRenderModel(int32_t id, int32_t flags, ModelCacheEntry* entry, EntityRecord* entity) {
    return Model_Render(id, flags, entry, entity);
}

KP_EXPORT int32_t kpGetModelBounds(int32_t id, float* mins, float* maxs, int32_t flags,
                                   ModelCacheEntry* entry, EntityRecord* entity) {
    return Model_Bounds(id, mins, maxs, flags, entry, entity);
}

// The archive and texture exports (kpLoadArchive, kpUnloadArchive, kpFindArchiveFile,
// kpLoadArchiveFile, kpListArchiveFiles, kpLoadTexture) are Pk3Archive.cpp's and Images.cpp's;
// they serve the "PK3 Archive", "TGA" and "JPG" rows above.

// The exports' types are the interface header's.
static_assert(std::is_same_v<decltype(&kpMain), kpMainFn>);
// If an export's signature drifts from the header's pointer type, compilation stops here instead
// of failing later in a call made through the editor's function pointer.
static_assert(std::is_same_v<decltype(&kpEnumProfiles), kpEnumProfilesFn>);
static_assert(std::is_same_v<decltype(&kpEnumContentFlags), kpEnumContentFlagsFn>);
static_assert(std::is_same_v<decltype(&kpEnumModelFormats), kpEnumFormatsFn>);
static_assert(std::is_same_v<decltype(&kpImport), kpImportFn>);
static_assert(std::is_same_v<decltype(&kpExport), kpExportFn>);
static_assert(std::is_same_v<decltype(&kpGetPackageInfo), kpGetPackageInfoFn>);
static_assert(std::is_same_v<decltype(&kpLoadPackage), kpLoadPackageFn>);
static_assert(std::is_same_v<decltype(&kpLoadPackageCounted), kpLoadPackageCountedFn>);
static_assert(std::is_same_v<decltype(&kpLoadModel), kpLoadModelFn>);
static_assert(std::is_same_v<decltype(&kpUnloadModel), kpUnloadModelFn>);
static_assert(std::is_same_v<decltype(&kpRenderModel), kpRenderModelFn>);
static_assert(std::is_same_v<decltype(&kpGetModelBounds), kpGetModelBoundsFn>);
