/*
 * Keeps the editor's shared sprites and models: an entry is allocated on its first acquire, stored
 * under its resolved path, mirrored in keys so an entry leads back to its path, and counted by
 * acquires and releases. SpriteKind and ModelKind supply each kind's table, format list and load,
 * unload and texture calls, so one template routine serves both. Loading reads the whole file and
 * offers it to each format registered for its extension until one accepts it; an entry no format
 * takes stays in the table unloaded. Releases only lower counts: purges free entries at zero,
 * FreeAll frees them whatever their count.
 */
#include "gamedata/ModelCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "core/FileLookup.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/TextureManager.h"

namespace {

// Turns every backslash into a slash, so "models\a.mdl" and "models/a.mdl" give the same name.
QString normalised(const QString& path) {
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

// The text after the last dot, lower-cased: "a.MDL" gives "mdl", a name without a dot gives an
// empty string.
QString suffixOf(const QString& key) {
    return QFileInfo(key).suffix().toLower();
}

TextureManager* textures() {
    return GameData_Textures();
}

// Both entries hold the plugin's data and the unload function of the format that made it.
template <typename CacheEntry> struct CacheKind {
    using Entry = CacheEntry;
    // The plugin's unload runs only when both data and unload are set; data is cleared in every
    // case, so a second unload does nothing.
    static void unload(Entry* entry) {
        if (entry->data && entry->unload) entry->unload(entry->formatId, entry);
        entry->data = nullptr;
    }
};

// What differs between sprites and models; everything else is one routine.
struct SpriteKind : CacheKind<SpriteCacheEntry> {
    static QList<ModelFormatEntry>& formats(ModelCache* cache) { return cache->spriteFormats; }
    static QHash<QString, Entry*>& table(ModelCache* cache) { return cache->sprites; }
    static int32_t load(const ModelFormatEntry& format, const char* path, const uint8_t* data, uint32_t size,
                        Entry* entry) {
        // A format without a sprite loader counts as one that refuses the file.
        return format.loadSprite ? format.loadSprite(format.id, path, data, size, entry) : 0;
    }
    // Only the unload call is kept, so the entry can be freed later without finding its format
    // again.
    static void take(const ModelFormatEntry& format, Entry* entry) { entry->unload = format.unloadSprite; }
    static void releaseTexture(Entry* entry) {
        // With a texture manager the count goes back through it; without one the count is lowered
        // directly, never below 0, matching the raise done by acquire.
        if (!entry->texture) return;
        if (TextureManager* manager = textures())
            Tex_ReleaseShader(manager, entry->texture);
        else if (entry->texture->refCount > 0)
            --entry->texture->refCount;
        entry->texture = nullptr;
    }
};

struct ModelKind : CacheKind<ModelCacheEntry> {
    static QList<ModelFormatEntry>& formats(ModelCache* cache) { return cache->modelFormats; }
    static QHash<QString, Entry*>& table(ModelCache* cache) { return cache->models; }
    static int32_t load(const ModelFormatEntry& format, const char* path, const uint8_t* data, uint32_t size,
                        Entry* entry) {
        return format.loadModel ? format.loadModel(format.id, path, data, size, entry) : 0;
    }
    // Keeps the format's drawing, bounds and unload calls in the entry, so holders use the model
    // without searching the format list.
    static void take(const ModelFormatEntry& format, Entry* entry) {
        entry->render = format.render;
        entry->bounds = format.getBounds;
        entry->unload = format.unloadModel;
    }
    // Models hold no texture of their own.
    static void releaseTexture(Entry*) {}
};

// Compared without case; both sides keep their leading dot.
bool hasFormat(const QList<ModelFormatEntry>& formats, const QString& extension) {
    for (const ModelFormatEntry& format : formats)
        if (format.extension.compare(extension, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Reads the file and offers it to every format of its extension until one takes it (acquire
// steps 7 to 9, and the second half of a reload).
template <typename Kind>
void loadInto(ModelCache* cache, typename Kind::Entry* entry, const QString& key, const QString& extension,
              const uint8_t* palette) {
    // A file that cannot be read leaves the entry as it was, unloaded after a first acquire.
    const QByteArray path = Path_ToNative(key);
    uint32_t size = 0;
    char* data = Sys_LoadFile(path.constData(), &size);
    if (!data) return;
    for (ModelFormatEntry& format : Kind::formats(cache)) {
        if (format.extension.compare(extension, Qt::CaseInsensitive) != 0) continue;
        // The palette is compared by pointer: a format is handed it again only when a different
        // block is passed, and the pointer is remembered per format.
        if (format.setPalette && format.palette != palette) {
            format.setPalette(palette);
            format.palette = palette;
        }
        // The first format to accept wins and later formats are not tried; the file buffer is
        // freed afterwards, since load functions copy what they keep.
        if (!Kind::load(format, path.constData(), reinterpret_cast<const uint8_t*>(data), size, entry))
            continue;
        // The id is stored so the unload call later receives the format that made the data.
        entry->formatId = format.id;
        Kind::take(format, entry);
        entry->loaded = 1;
        break;
    }
    Sys_Free(data);
}

// An existing entry is returned with its count raised, loaded or not, so a failed load is not
// retried by later acquires.
template <typename Kind>
typename Kind::Entry* acquire(ModelCache* cache, const QString& path, const uint8_t* palette, bool sprite) {
    using Entry = typename Kind::Entry;
    if (!cache) return nullptr;
    const QString key = Model_CacheKey(path);
    if (Entry* entry = Kind::table(cache).value(key, nullptr)) {
        ++entry->refCount;
        return entry;
    }
    // The entry is stored in both tables before any load, so failures still leave it there for
    // releases and purges to find.
    auto* entry = static_cast<Entry*>(Sys_Alloc(sizeof(Entry)));
    entry->refCount = 1;
    Kind::table(cache).insert(key, entry);
    cache->keys.insert(entry, key);

    const QString suffix = suffixOf(key);
    // A sprite without an extension names an effect ("sprite(flareShader)"): found by the effect's
    // name, not by the key its package stored it under (a file path).
    if (sprite && suffix.isEmpty()) {
        // The effect is found by the original path, normalised and converted to Windows-1251, not
        // by the key; when none exists the entry stays unloaded. The cast only serves the
        // template, since this branch runs only for sprites.
        if (TextureManager* manager = textures())
            if (ShaderRecord* texture =
                    Tex_FindShader(manager, Text_ToWindows1251(normalised(path)).constData())) {
                ++texture->refCount;
                reinterpret_cast<SpriteCacheEntry*>(entry)->texture = texture;
                entry->loaded = 1;
            }
        return entry;
    }
    const QString extension = QLatin1Char('.') + suffix;
    // A model without an extension, or an extension no format registered, gives an unloaded entry
    // without reading any file.
    if (suffix.isEmpty() || !hasFormat(Kind::formats(cache), extension)) return entry;

    // The progress text shows the key relative to displayBase.
    GameData_ShowProgress(QCoreApplication::translate("ModelCache", "Precaching: %1")
                              .arg(Sys_MakeRelativePath(cache->displayBase, key)));
    Sys_VerbosePrintf("Loading: \"%s\"\n", Path_ToNative(key).constData());
    loadInto<Kind>(cache, entry, key, extension, palette);
    return entry;
}

template <typename Kind> QString keyOf(const ModelCache* cache, const typename Kind::Entry* entry) {
    if (!cache || !entry) return QString();
    return cache->keys.value(entry);
}

// A null entry, a path never acquired, is ignored; a count already at 0 warns and stays at 0.
template <typename Kind> void lowerCount(typename Kind::Entry* entry, const QString& key) {
    if (!entry) return;
    if (entry->refCount <= 0) {
        Sys_Warning("model cache: \"%s\" released more often than acquired", Path_ToNative(key).constData());
        entry->refCount = 0;
        return;
    }
    --entry->refCount;
}

// The path is resolved exactly as acquire resolves it, so different spellings of the same file
// lower the same entry.
template <typename Kind> void release(ModelCache* cache, const QString& path) {
    if (!cache) return;
    const QString key = Model_CacheKey(path);
    lowerCount<Kind>(Kind::table(cache).value(key, nullptr), key);
}

template <typename Kind> void releaseEntry(ModelCache* cache, typename Kind::Entry* entry) {
    if (!cache || !entry) return;
    lowerCount<Kind>(entry, keyOf<Kind>(cache, entry));
}

// Count and key stay as they are; only the plugin data is replaced.
template <typename Kind> void reload(ModelCache* cache, typename Kind::Entry* entry, const uint8_t* palette) {
    if (!cache || !entry) return;
    // Asked for by the user: files may have been added or removed since the names were resolved.
    Sys_ForgetFoundFiles();
    const QString key = keyOf<Kind>(cache, entry);
    // An empty key means the entry does not belong to this cache.
    if (key.isEmpty()) return;
    const QString extension = QLatin1Char('.') + suffixOf(key);
    // Sprites named as effects have no extension, so no format matches and they are left as they
    // are.
    if (!hasFormat(Kind::formats(cache), extension)) return;
    Sys_VerbosePrintf("Reloading: \"%s\"\n", Path_ToNative(key).constData());
    Kind::unload(entry);
    // Cleared before loading, so a file that no longer loads leaves the entry unloaded instead of
    // pointing at freed data.
    entry->loaded = 0;
    loadInto<Kind>(cache, entry, key, extension, palette);
}

// The texture is given back before the plugin data is unloaded and the block freed.
template <typename Kind> void freeEntry(typename Kind::Entry* entry) {
    Kind::releaseTexture(entry);
    Kind::unload(entry);
    Sys_Free(entry);
}

// With all false, only entries at count 0 go. The keys entry is removed while the pointer is still
// valid, and erase gives the next iterator, so the walk continues safely.
template <typename Kind> void purge(ModelCache* cache, bool all) {
    auto& table = Kind::table(cache);
    for (auto it = table.begin(); it != table.end();) {
        if (!all && it.value()->refCount != 0) {
            ++it;
            continue;
        }
        cache->keys.remove(it.value());
        freeEntry<Kind>(it.value());
        it = table.erase(it);
    }
}

} // namespace

// Frees every entry, plugin data included, whatever its count.
ModelCache::~ModelCache() {
    Model_FreeAll(this);
}

ModelCache* Model_Cache() {
    GameDataHost* host = GameData_Host();
    return host ? &host->models() : nullptr;
}

// The resolved name is turned back from native form and normalised again, so keys always use '/'.
QString Model_CacheKey(const QString& path) {
    // Remembered: a map binds the same few models for hundreds of entities.
    QByteArray resolved;
    Sys_FindFileRemembered(Path_ToNative(normalised(path)), &resolved);
    return normalised(Path_FromNative(resolved));
}

// False once game folders are set, for names without an extension, and for absolute paths;
// otherwise true only when no lookup finds the file.
bool Model_AwaitsGameFolder(const QString& path) {
    // A file named by its full path waits for no folder.
    if (Sys_GameFoldersSet() || suffixOf(path).isEmpty() || QDir::isAbsolutePath(path)) return false;
    QByteArray resolved;
    return !Sys_FindFileRemembered(Path_ToNative(normalised(path)), &resolved);
}

// Names without an extension are effects and are never reported missing here.
bool Model_FileMissing(const QString& path) {
    return !suffixOf(path).isEmpty() && !Sys_FileExists(Path_ToNative(normalised(path)).constData());
}

SpriteCacheEntry* Model_AcquireSprite(ModelCache* cache, const QString& path, const uint8_t* palette) {
    return acquire<SpriteKind>(cache, path, palette, true);
}

ModelCacheEntry* Model_AcquireModel(ModelCache* cache, const QString& path, const uint8_t* palette) {
    return acquire<ModelKind>(cache, path, palette, false);
}

void Model_ReleaseSprite(ModelCache* cache, const QString& path) {
    release<SpriteKind>(cache, path);
}

void Model_ReleaseModel(ModelCache* cache, const QString& path) {
    release<ModelKind>(cache, path);
}

void Model_ReleaseSpriteEntry(ModelCache* cache, SpriteCacheEntry* entry) {
    releaseEntry<SpriteKind>(cache, entry);
}

void Model_ReleaseModelEntry(ModelCache* cache, ModelCacheEntry* entry) {
    releaseEntry<ModelKind>(cache, entry);
}

void Model_ReloadSprite(ModelCache* cache, SpriteCacheEntry* entry, const uint8_t* palette) {
    reload<SpriteKind>(cache, entry, palette);
}

void Model_ReloadModel(ModelCache* cache, ModelCacheEntry* entry, const uint8_t* palette) {
    reload<ModelKind>(cache, entry, palette);
}

QString Model_PathOfSprite(const ModelCache* cache, const SpriteCacheEntry* entry) {
    return keyOf<SpriteKind>(cache, entry);
}

QString Model_PathOfModel(const ModelCache* cache, const ModelCacheEntry* entry) {
    return keyOf<ModelKind>(cache, entry);
}

// A null cache falls back to the host's; found files are forgotten so the next acquires resolve
// their keys afresh.
void Model_PurgeUnused(ModelCache* cache) {
    if (!cache) cache = Model_Cache();
    if (!cache) return;
    // A map is created or opened: its models are resolved afresh.
    Sys_ForgetFoundFiles();
    purge<SpriteKind>(cache, false);
    purge<ModelKind>(cache, false);
}

void Model_FreeAll(ModelCache* cache) {
    if (!cache) return;
    Sys_ForgetFoundFiles();
    purge<SpriteKind>(cache, true);
    purge<ModelKind>(cache, true);
}

// Beyond freeing entries, the tables' storage is released and both format lists are emptied, so
// formats must be registered again before anything more loads.
void Model_DestroyCache(ModelCache* cache) {
    if (!cache) return;
    Model_FreeAll(cache);
    cache->sprites.squeeze();
    cache->models.squeeze();
    cache->keys.squeeze();
    cache->displayBase.clear();
    cache->spriteFormats.clear();
    cache->modelFormats.clear();
}
