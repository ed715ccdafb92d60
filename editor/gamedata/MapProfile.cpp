/*
 * Keeps a manager-owned copy of each map profile record a plugin registers, keyed by the record's
 * name, and looks profiles up by name or through a game configuration's MapProfile. Registration
 * refuses bad or duplicate names, writes the owner into the copy and cuts any text field that
 * fills its whole array, so readers can treat every field listed in kTextFields as a C string. The
 * public getters fall back to a static empty profile instead of returning null.
 * Profile_RepeatedKeyValue calls into the profile's function table, reading only the slots its
 * size field covers.
 */
#include "gamedata/MapProfile.h"

#include <cstring>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "gamedata/GameConfig.h"

namespace {

// Every text field of the record as offset and size, in record order.
struct TextField {
    // Byte offset of the array from the start of MapProfileRecord.
    size_t offset;
    // The array's full size; its last byte is where registration writes a terminator when none is
    // found.
    size_t size;
};
// Builds each entry from the member itself, so offsets and sizes follow the struct's declarations;
// a char array left out of this list is not checked for a terminator.
#define PROFILE_TEXT(field)                                                                                  \
    { offsetof(MapProfileRecord, field), sizeof(MapProfileRecord::field) }
constexpr TextField kTextFields[] = {
    PROFILE_TEXT(name),
    PROFILE_TEXT(title),
    PROFILE_TEXT(compiledExtension),
    PROFILE_TEXT(textureExtensions),
    PROFILE_TEXT(packageExtensions),
    PROFILE_TEXT(archiveExtensions),
    PROFILE_TEXT(spriteExtensions),
    PROFILE_TEXT(modelExtensions),
    PROFILE_TEXT(soundExtensions),
    PROFILE_TEXT(particleExtensions),
    PROFILE_TEXT(instanceExtensions),
    PROFILE_TEXT(scriptExtensions),
    PROFILE_TEXT(skyExtensions),
    PROFILE_TEXT(skySuffixes),
    PROFILE_TEXT(spriteFolder),
    PROFILE_TEXT(modelFolder),
    PROFILE_TEXT(soundFolder),
    PROFILE_TEXT(particleFolder),
    PROFILE_TEXT(prefabFolder),
    PROFILE_TEXT(scriptFolder),
    PROFILE_TEXT(textureFolder),
    PROFILE_TEXT(shaderFolder),
    PROFILE_TEXT(skyFolder),
    PROFILE_TEXT(csgSwitch),
    PROFILE_TEXT(bspSwitch),
    PROFILE_TEXT(visSwitch),
    PROFILE_TEXT(lightSwitch),
    PROFILE_TEXT(runSwitch),
    PROFILE_TEXT(playerStartClass),
    PROFILE_TEXT(lightClass),
    PROFILE_TEXT(decalClass),
    PROFILE_TEXT(defaultSky),
    PROFILE_TEXT(triggerTexture),
    PROFILE_TEXT(nullTexture),
    PROFILE_TEXT(wallTexture),
    PROFILE_TEXT(ceilingTexture),
    PROFILE_TEXT(floorTexture),
    PROFILE_TEXT(targetPrefixes),
};
#undef PROFILE_TEXT

// Null for a missing manager or configuration, or a name nobody registered. The configuration
// holds the name as text, so it is converted to Windows-1251 bytes to match the 8-bit names that
// registration stored as keys.
const MapProfileRecord* lookUp(const GameConfigManager* manager, const GameConfig* config) {
    if (!manager || !config) return nullptr;
    auto found = manager->profiles.find(Text_ToWindows1251(config->MapProfile));
    return found != manager->profiles.end() ? &found->second : nullptr;
}

// A null manager falls back to the installed host's; a manager without a current configuration
// gives null through the other overload.
const MapProfileRecord* lookUp(const GameConfigManager* manager) {
    if (!manager) manager = GameCfg_Manager();
    return manager ? lookUp(manager, manager->current) : nullptr;
}

} // namespace

const MapProfileRecord* GameCfg_EmptyProfile() {
    static const MapProfileRecord empty = [] {
        MapProfileRecord record{};
        std::memcpy(record.name, "(null)", 7);
        std::memcpy(record.title, "???", 4);
        return record;
    }();
    return &empty;
}

void GameCfg_RegisterProfile(GameConfigManager* manager, void* owner, const MapProfileRecord* record) {
    if (!manager || !record) return;
    // Searching only within the 64-byte array guarantees that building the QByteArray below, which
    // reads up to the first NUL, stays inside the record.
    if (!std::memchr(record->name, 0, sizeof record->name)) {
        Sys_Warning("profile name is not terminated!");
        return;
    }
    const QByteArray name(record->name);
    if (name.isEmpty()) {
        Sys_Warning("empty profile name!");
        return;
    }
    // A duplicate is refused, so the copy registered first keeps its owner and fields.
    if (manager->profiles.count(name)) {
        Sys_Warning("profile \"%s\" is already registered!", name.constData());
        return;
    }
    // operator[] inserts an empty record that the memcpy then overwrites whole, owner included,
    // which is why owner is stored only afterwards.
    MapProfileRecord& copy = manager->profiles[name];
    std::memcpy(&copy, record, sizeof copy);
    copy.owner = owner;
    // Every later reader may take the fields as C strings.
    char* bytes = reinterpret_cast<char*>(&copy);
    // Example: a compiledExtension of 16 non-zero bytes has no NUL in its 16, so the warning
    // reports cutting to 15 characters and byte 15 becomes the terminator.
    for (const TextField& field : kTextFields) {
        if (std::memchr(bytes + field.offset, 0, field.size)) continue;
        Sys_Warning("profile \"%s\": text at offset %i is not terminated, cut to %i characters",
                    name.constData(), static_cast<int>(field.offset), static_cast<int>(field.size - 1));
        bytes[field.offset + field.size - 1] = '\0';
    }
}

// The name is matched byte for byte as given, with no encoding conversion, unlike the lookups
// through a configuration.
MapProfileRecord* GameCfg_FindProfile(GameConfigManager* manager, const char* name) {
    if (!manager || !name) return nullptr;
    auto found = manager->profiles.find(QByteArray(name));
    return found != manager->profiles.end() ? &found->second : nullptr;
}

// Destroys the copies, so any pointer handed out earlier by the finders and getters no longer
// points at a registered record.
void GameCfg_FreeProfiles(GameConfigManager* manager) {
    if (manager) manager->profiles.clear();
}

const MapProfileRecord* GameCfg_CurrentProfile(const GameConfigManager* manager) {
    const MapProfileRecord* profile = lookUp(manager);
    return profile ? profile : GameCfg_EmptyProfile();
}

const MapProfileRecord* GameCfg_ProfileOf(const GameConfig* config) {
    const MapProfileRecord* profile = lookUp(GameCfg_Manager(), config);
    return profile ? profile : GameCfg_EmptyProfile();
}

// True only when a registered record is found; the empty-profile fallback of
// GameCfg_CurrentProfile does not count.
bool GameCfg_HasCurrentProfile(const GameConfigManager* manager) {
    return lookUp(manager) != nullptr;
}

namespace {

// Whether the profile's function table reaches past the call at that offset and size.
bool reaches(const ProfileFuncs* funcs, size_t offset, size_t size) {
    // With the 72-byte layout, RepeatedKeyValue sits at offset 56 and needs size >= 64, and
    // RepeatedEntityKeyValue at 64 needs size >= 72; an older plugin's 64-byte table therefore
    // only offers the class-only call.
    return funcs && funcs->size >= offset + size;
}

} // namespace

int32_t Profile_RepeatedKeyValue(const MapProfileRecord* profile, const char* classname, const char* key,
                                 const EPair* pairs) {
    const ProfileFuncs* funcs = profile ? profile->funcs : nullptr;
    if (!funcs || !key) return KP_KEY_VALUE_UNKNOWN;
    // The plugin's calls always receive a string, empty when the caller had no class.
    if (!classname) classname = "";
    int32_t answer = KP_KEY_VALUE_UNKNOWN;
    if (reaches(funcs, offsetof(ProfileFuncs, RepeatedEntityKeyValue),
                sizeof funcs->RepeatedEntityKeyValue) &&
        funcs->RepeatedEntityKeyValue)
        answer = funcs->RepeatedEntityKeyValue(classname, key, pairs);
    else if (reaches(funcs, offsetof(ProfileFuncs, RepeatedKeyValue), sizeof funcs->RepeatedKeyValue) &&
             funcs->RepeatedKeyValue)
        answer = funcs->RepeatedKeyValue(classname, key);
    // Any answer outside 1..3 becomes unknown; a plugin returning 7 or -1 yields
    // KP_KEY_VALUE_UNKNOWN.
    return answer >= KP_KEY_VALUE_FIRST && answer <= KP_KEY_VALUE_LAST_NAMES_CLASS ? answer
                                                                                   : KP_KEY_VALUE_UNKNOWN;
}
