// Archive handles, their owners and the fallback searches of file loading.
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameDataHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <thread>

#include "core/BaseDirectory.h"
#include "core/FileLookup.h"
#include "core/System.h"
#include "gamedata/ArchiveHeadPrefetch.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "kstdlib/kstring.h"

namespace {

// Walks the owner list one node at a time; Archive_Open checks it first, so reopening a path for
// an owner that already holds it adds no second node.
bool holdsOwner(const ArchiveHandle* handle, const GameConfig* owner) {
    for (const ArchiveOwnerNode* node = handle->owners; node; node = node->next)
        if (node->owner == owner) return true;
    return false;
}

// Pops nodes off the head until none are left, then zeroes the count. It is called only from
// unloadAndFree, just before the handle is deleted.
void freeOwners(ArchiveHandle* handle) {
    while (ArchiveOwnerNode* node = handle->owners) {
        handle->owners = node->next;
        delete node;
    }
    handle->ownerCount = 0;
}

// Prepends, so the newest owner comes first. The count must follow every node added or removed,
// because Archive_ReleaseByOwner uses it to choose between unlinking the owner and freeing the
// whole handle.
void addOwner(ArchiveHandle* handle, GameConfig* owner) {
    handle->owners = new ArchiveOwnerNode{handle->owners, owner};
    ++handle->ownerCount;
}

// The format's unload runs only when a load filled data and set unload; a handle no format took is
// just deleted. The caller must remove the pointer from the registry's lists.
void unloadAndFree(ArchiveHandle* handle) {
    freeOwners(handle);
    if (handle->data && handle->unload) handle->unload(handle->formatId, handle);
    delete handle;
}

// The part of path after folder and one separator; null when path is not inside folder. The
// folder must end at a separator of the path: "/q3/baseoa" does not hold "/q3/baseoa2/x".
const char* insideFolder(const char* path, const QByteArray& folder) {
    // The folder is compared byte for byte, so case must match. A folder that already ends in a
    // separator needs none after it: folder "/q3/" and path "/q3/a.pk3" give "a.pk3".
    if (folder.isEmpty() || std::strncmp(path, folder.constData(), size_t(folder.size())) != 0)
        return nullptr;
    const char* rest = path + folder.size();
    if (folder.endsWith('/') || folder.endsWith('\\')) return rest;
    if (*rest != '/' && *rest != '\\') return nullptr;
    return rest + 1;
}

QByteArray nativeFolder(const QString& folder) {
    // Folders are compared in the file system's encoding, the same encoding Archive_Open gives to
    // the formats.
    return QFile::encodeName(folder);
}

// The index's key of a member name into out (room for the name's bytes): ASCII lower-cased, '\\'
// and ':' as '/' (archives match names so); false for a name with other bytes, whose case the
// archive's own rules decide.
bool indexKey(const char* name, char* out) {
    // Writes one byte for each byte of the name, so the key has the name's length and gets no
    // terminator. Example: "Maps\\Q3DM1.BSP" gives "maps/q3dm1.bsp". A byte of 0x80 or more stops
    // it with the key only partly written.
    for (const char* c = name; *c; ++c, ++out) {
        if (static_cast<unsigned char>(*c) >= 0x80) return false;
        *out = (*c == '\\' || *c == ':') ? '/' : (*c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : *c);
    }
    return true;
}

bool indexKey(const char* name, QByteArray* key) {
    // Sizes key to the name first, so the byte writer has exactly the room it needs. After false
    // the key must not be used; mayHold clears it.
    key->resize(qsizetype(std::strlen(name)));
    return indexKey(name, key->data());
}

const ArchiveMemberIndex& memberIndex(ArchiveRegistry* registry) {
    ArchiveMemberIndex& index = registry->index;
    // The kept index is returned as it is unless the registry's generation has moved since the
    // last build. The reference points into the registry, and the next rebuild replaces what it
    // refers to.
    if (index.generation == registry->generation) return index;
    index = ArchiveMemberIndex();
    index.generation = registry->generation;
    QByteArray key;
    // Members come folder by folder: the folder's entry is looked up again only when it changes.
    QByteArray folder;
    QList<QPair<const ArchiveHandle*, QString>>* inFolder = nullptr;
    // Every listing first: the table is sized once for all of them, not grown archive by archive.
    QList<QPair<const ArchiveHandle*, char**>> listings;
    qsizetype total = 0;
    for (const ArchiveHandle* h : std::as_const(registry->open)) {
        if (!h->loaded) continue;
        char** list = nullptr;
        const int32_t count =
            h->listFiles ? h->listFiles(h->formatId, const_cast<ArchiveHandle*>(h), "*", &list) : 0;
        // A listing that fails or comes back empty marks the archive unlisted, so every look-up
        // asks that archive directly, whatever the name.
        if (count <= 0 || !list) {
            index.unlisted.insert(h);
            continue;
        }
        listings.append({h, list});
        total += count;
    }
    index.byName.reserve(total);
    for (const auto& [h, list] : std::as_const(listings)) {
        // Each listed name goes into byName when it has an index key, and into byFolder under its
        // folder in either case; a name without '/' lands under "". The plugin's strings are freed
        // as they are used.
        for (char** name = list; *name; ++name) {
            if (indexKey(*name, &key)) index.byName[key].append(h);
            const char* slash = std::strrchr(*name, '/');
            const QByteArrayView folderBytes(*name, slash ? slash - *name : 0);
            // The cached folder is compared as raw bytes, so "Maps" after "maps" triggers a second
            // look-up, which finds the same case-folded entry.
            if (!inFolder || folderBytes != folder) {
                folder = folderBytes.toByteArray();
                inFolder = &index.byFolder[slash ? QString::fromUtf8(folderBytes).toCaseFolded() : QString()];
            }
            inFolder->append({h, QString::fromUtf8(slash ? slash + 1 : *name)});
            Sys_Free(*name);
        }
        Sys_Free(list);
    }
    return index;
}

// The handles, in their order, that may hold name by the member index: those listing it and those
// that cannot list their members; every one for a name without an index key (its case is the
// archives' own affair). key receives the name's index key (empty without one). A copy: the
// archives asked next are plugin code, which may look files up in turn (and rebuild the index).
QVarLengthArray<ArchiveHandle*, 16> mayHold(ArchiveRegistry* registry, const QList<ArchiveHandle*>& handles,
                                            const char* name, QByteArray* key) {
    QVarLengthArray<ArchiveHandle*, 16> candidates;
    // Candidates keep the caller's order. A name with a byte of 0x80 or more has no index key, so
    // every handle becomes a candidate and the index is bypassed.
    if (handles.isEmpty()) return candidates;
    const ArchiveMemberIndex& index = memberIndex(registry);
    if (!indexKey(name, key)) {
        key->clear();
        candidates.append(handles.constData(), handles.size());
        return candidates;
    }
    const auto entry = index.byName.constFind(*key);
    // Most names asked are held by no archive, and every archive lists its members.
    if (entry == index.byName.cend() && index.unlisted.isEmpty()) return candidates;
    // A handle is kept when the index lists the name in it or when it cannot list its members.
    for (ArchiveHandle* h : handles)
        if ((entry != index.byName.cend() && entry->contains(h)) || index.unlisted.contains(h))
            candidates.append(h);
    return candidates;
}

bool findIn(ArchiveRegistry* registry, const QList<ArchiveHandle*>& handles, const char* name) {
    QByteArray key;
    // Stops at the first candidate whose format reports the name; handles without findFile are
    // passed over.
    for (ArchiveHandle* h : mayHold(registry, handles, name, &key))
        if (h->findFile && h->findFile(h->formatId, h, name)) return true;
    return false;
}

bool loadFrom(ArchiveRegistry* registry, const QList<ArchiveHandle*>& handles, const char* name, void** data,
              uint32_t* size) {
    QByteArray key;
    for (ArchiveHandle* h : mayHold(registry, handles, name, &key)) {
        if (!h->loadFile) continue;
        void* block = nullptr;
        const int32_t length = h->loadFile(h->formatId, h, name, &block);
        // A read of zero bytes, or one without a block, counts as not found, and the next
        // candidate archive is asked.
        if (length > 0 && block) {
            *data = block;
            if (size) *size = uint32_t(length);
            return true;
        }
    }
    return false;
}

// The archives of one configuration folder, most recently added first.
QList<ArchiveHandle*> folderArchives(const QMultiMap<const GameFolders*, ArchiveHandle*>& map,
                                     const GameFolders* config) {
    // QMultiMap::values gives one key's values most recently inserted first, and the searches use
    // that order.
    return map.values(config);
}

// Files (no folders) of dir matching the filters, in name order, as absolute paths.
QStringList folderFiles(const QString& dir, const QStringList& filters) {
    QStringList paths;
    const QDir folder(dir);
    // QDir::Files leaves out folders, and QDir::Name sorts by name, so archives open in a fixed
    // order.
    for (const QString& name : folder.entryList(filters, QDir::Files, QDir::Name))
        paths << folder.absoluteFilePath(name);
    return paths;
}

void openFolder(ArchiveRegistry* registry, const QString& dir, const QStringList& filters, GameConfig* config,
                QMultiMap<const GameFolders*, ArchiveHandle*>* into) {
    if (dir.isEmpty()) return;
    // Every matching file is opened under config, but only loaded handles join the folder's list;
    // a file no format took still stays in registry->open. The generation is raised after each
    // file, so no index or folder set built in between is kept.
    for (const QString& path : folderFiles(dir, filters)) {
        ArchiveHandle* handle = Archive_Open(registry, path, config);
        if (handle->loaded) into->insert(config, handle);
        ++registry->generation;
    }
}

} // namespace

ArchiveRegistry::ArchiveRegistry() = default;

ArchiveRegistry::~ArchiveRegistry() {
    // Unloads every archive and drops the formats, so no handle outlives the registry.
    Archive_DestroyRegistry(this);
}

ArchiveHandle* Archive_Open(ArchiveRegistry* registry, const QString& path, GameConfig* owner) {
    ++registry->generation;
    // The key uses '/' separators, so "C:\\q3\\pak0.pk3" and "C:/q3/pak0.pk3" share one handle;
    // formats receive the key in the file system's encoding.
    QString key = path;
    key.replace('\\', '/');
    const QByteArray native = QFile::encodeName(key);
    if (ArchiveHandle* handle = registry->open.value(key, nullptr)) {
        if (!holdsOwner(handle, owner)) addOwner(handle, owner);
        Sys_VerbosePrintf("Reusing archive: \"%s\"\n", native.constData());
        return handle;
    }
    auto* handle = new ArchiveHandle{};
    addOwner(handle, owner);
    // The handle is recorded before any format tries it. A path that no format takes is therefore
    // still remembered, and later opens reuse the unloaded handle instead of trying again.
    registry->open.insert(key, handle);

    const QFileInfo info(key);
    // Example: "pak0.PK3" gives ".pk3", compared without regard to case against each format's
    // extension, dot included. When no format claims the extension, the function returns at once
    // without the progress message.
    const QString extension = "." + info.suffix().toLower();
    bool any = false;
    for (const ArchiveFormatEntry& format : registry->formats)
        any = any || format.extension.compare(extension, Qt::CaseInsensitive) == 0;
    if (!any) return handle;

    GameData_ShowProgress(
        QCoreApplication::translate("ArchiveRegistry", "Precaching: %1").arg(info.fileName()));
    Sys_VerbosePrintf("Loading archive: \"%s\"\n", native.constData());
    // Formats of the extension are tried in registration order. The first whose load succeeds
    // gives the handle its functions; if every one fails, loaded stays 0.
    for (const ArchiveFormatEntry& format : registry->formats) {
        if (format.extension.compare(extension, Qt::CaseInsensitive) != 0 || !format.load) continue;
        if (format.load(format.id, native.constData(), handle)) {
            handle->formatId = format.id;
            handle->findFile = format.findFile;
            handle->loadFile = format.loadFile;
            handle->listFiles = format.listFiles;
            handle->unload = format.unload;
            handle->loaded = 1;
            break;
        }
    }
    return handle;
}

void Archive_InitRegistry(ArchiveRegistry* registry) {
    ++registry->generation;
    // Program archives are opened with a null owner, so releasing a configuration leaves them
    // loaded. Files come in name order and each is prepended, so the last name is searched first.
    for (const QString& path : folderFiles(App_GetBaseDirectory(), {"*.pak"})) {
        ArchiveHandle* handle = Archive_Open(registry, path, nullptr);
        if (handle->loaded) registry->programArchives.prepend(handle);
        ++registry->generation;
    }
}

void Archive_LoadForConfig(ArchiveRegistry* registry, GameConfig* config) {
    GameConfigManager* configs = GameCfg_Manager();
    if (!config || !configs) return;
    const MapProfileRecord* profile = GameCfg_FindProfile(configs, config->MapProfile.toUtf8().constData());
    if (!profile) return;
    const QString extensions = QString::fromUtf8(Profile_Text(profile->archiveExtensions));
    if (extensions.isEmpty()) return;
    // Profile extensions are separated by ';', and each '.' becomes "*.": ".pk3;.pk4" gives the
    // filters "*.pk3" and "*.pk4". The game folder's archives open before the mod folder's.
    QStringList filters = extensions.split(';');
    for (QString& filter : filters)
        filter.replace(".", "*.");
    ++registry->generation;
    openFolder(registry, config->GameBasedir, filters, config, &registry->baseArchives);
    openFolder(registry, config->GameModdir, filters, config, &registry->modArchives);
}

void Archive_ReleaseByOwner(ArchiveRegistry* registry, GameConfig* owner) {
    // Its workers may be reading the archives about to go.
    Archive_StopHeadPrefetch(registry);
    // A handle the owner shares with others survives with the owner's nodes unlinked. A handle
    // only this owner holds is unloaded, and erase hands back the next iterator.
    for (auto it = registry->open.begin(); it != registry->open.end();) {
        ArchiveHandle* handle = it.value();
        if (!holdsOwner(handle, owner)) {
            ++it;
            continue;
        }
        if (handle->ownerCount > 1) {
            // Unlinks every node for owner through a pointer to the link, but lowers the count
            // only once, because Archive_Open never adds an owner twice.
            for (ArchiveOwnerNode** node = &handle->owners; *node;) {
                if ((*node)->owner == owner) {
                    ArchiveOwnerNode* gone = *node;
                    *node = gone->next;
                    delete gone;
                } else {
                    node = &(*node)->next;
                }
            }
            --handle->ownerCount;
            ++it;
            continue;
        }
        unloadAndFree(handle);
        it = registry->open.erase(it);
    }
    // Drops the owner's folder lists; handles that other owners still hold stay in open.
    registry->baseArchives.remove(owner);
    registry->modArchives.remove(owner);
    ++registry->generation;
}

namespace {

std::shared_ptr<const ArchiveLookupFolders> lookupFolders(ArchiveRegistry* registry,
                                                          const GameFolders* config) {
    const QString program = App_GetBaseDirectory();
    // The kept set is reused while the generation, configuration and program folder stay the same,
    // and, with a configuration, its mod and game folders too. Otherwise a new set replaces it,
    // and callers still holding the old one keep that one alive.
    if (const ArchiveLookupFolders* kept = registry->lookupFolders.get())
        if (kept->generation == registry->generation && kept->config == config && kept->program == program &&
            (!config || (kept->mod == config->GameModdir && kept->game == config->GameBasedir)))
            return registry->lookupFolders;
    auto made = std::make_shared<ArchiveLookupFolders>();
    ArchiveLookupFolders& folders = *made;
    folders.generation = registry->generation;
    folders.config = config;
    folders.program = program;
    folders.nativeProgram = nativeFolder(program);
    if (config) {
        folders.mod = config->GameModdir;
        folders.game = config->GameBasedir;
        folders.nativeMod = nativeFolder(folders.mod);
        folders.nativeGame = nativeFolder(folders.game);
        folders.modArchives = folderArchives(registry->modArchives, config);
        folders.gameArchives = folderArchives(registry->baseArchives, config);
    }
    registry->lookupFolders = made;
    return made;
}

// Asks each folder that holds the path, the program folder first, then the current
// configuration's game and mod folders: a game folder may lie inside the program folder (the
// sample beside the program), and its own archives hold its files. A path under no folder is a
// name in the mod folder's archives, then the game folder's.
template <typename Ask>
bool askFolders(ArchiveRegistry* registry, const char* path, bool bareNames, Ask&& ask) {
    // The set is held by shared pointer for the whole search, because ask runs plugin code that
    // may look files up and replace registry->lookupFolders.
    const std::shared_ptr<const ArchiveLookupFolders> held = lookupFolders(registry, Sys_FileLookupConfig());
    const ArchiveLookupFolders& folders = *held;
    bool inside = false;
    // Example: with program folder "/ed" and game folder "/ed/baseq3", "/ed/baseq3/maps/a.bsp"
    // asks the program archives for "baseq3/maps/a.bsp", then the game archives for "maps/a.bsp".
    if (const char* name = insideFolder(path, folders.nativeProgram)) {
        inside = true;
        if (ask(registry->programArchives, name)) return true;
    }
    // Without a current configuration, only the program archives are searched, and bare names find
    // nothing.
    if (!folders.config) return false;
    if (const char* name = insideFolder(path, folders.nativeMod)) {
        inside = true;
        if (ask(folders.modArchives, name)) return true;
    }
    if (const char* name = insideFolder(path, folders.nativeGame)) {
        inside = true;
        if (ask(folders.gameArchives, name)) return true;
    }
    // A path under any folder that no archive held is a miss; only callers that allow bare names
    // try it as a member name.
    if (inside || !bareNames) return false;
    return ask(folders.modArchives, path) || ask(folders.gameArchives, path);
}

} // namespace

bool Archive_FileExists(ArchiveRegistry* registry, const char* path) {
    if (!registry || !path || !*path) return false;
    // Bare names are not searched here, so a path under no folder always gives false.
    return askFolders(registry, path, false, [&](const QList<ArchiveHandle*>& handles, const char* name) {
        return findIn(registry, handles, name);
    });
}

bool ArchiveRegistry::holdsFile(const char* path) {
    return Archive_FileExists(this, path);
}

bool ArchiveRegistry::loadFile(const char* path, void** data, uint32_t* size) {
    return Archive_LoadFile(this, path, data, size);
}

bool Archive_LoadFile(ArchiveRegistry* registry, const char* path, void** data, uint32_t* size) {
    // *data is cleared before any check, so a failed call never leaves an old pointer behind.
    if (data) *data = nullptr;
    if (!registry || !path || !*path || !data) return false;
    return askFolders(registry, path, true, [&](const QList<ArchiveHandle*>& handles, const char* name) {
        return loadFrom(registry, handles, name, data, size);
    });
}

bool Archive_LoadFileHead(ArchiveRegistry* registry, const char* path, uint32_t maxBytes, void** data,
                          uint32_t* size) {
    if (data) *data = nullptr;
    if (!registry || !path || !*path || !data || maxBytes == 0) return false;
    return askFolders(registry, path, true, [&](const QList<ArchiveHandle*>& handles, const char* name) {
        QByteArray key;
        // Each candidate archive is tried in three steps: the prefetch first, then the format's
        // head reader, then a whole load. The head reader comes from the last registered format
        // entry whose id and load function both match the handle.
        for (ArchiveHandle* h : mayHold(registry, handles, name, &key)) {
            kpLoadArchiveFileHeadFn head = nullptr;
            for (const ArchiveFormatEntry& format : std::as_const(registry->formats))
                if (format.id == h->formatId && format.loadFile == h->loadFile) head = format.loadFileHead;
            void* block = nullptr;
            uint32_t taken = 0;
            // Only names with an index key reach the prefetch, which keys members by that
            // lower-cased key; when take declines, the archive is read here directly.
            if (registry->headPrefetch && !key.isEmpty() &&
                registry->headPrefetch->take(h, key, maxBytes, &block, &taken)) {
                *data = block;
                if (size) *size = taken;
                return true;
            }
            // Without a head reader the whole member is loaded, so size can exceed maxBytes.
            const int32_t length = head ? head(h->formatId, h, name, maxBytes, &block)
                                        : (h->loadFile ? h->loadFile(h->formatId, h, name, &block) : 0);
            if (length > 0 && block) {
                *data = block;
                if (size) *size = uint32_t(length);
                return true;
            }
        }
        return false;
    });
}

void Archive_StartHeadPrefetch(ArchiveRegistry* registry, const QList<QByteArray>& suffixes,
                               uint32_t headBytes, int threads, const QByteArray& firstFolder) {
    if (!registry) return;
    // Any running prefetch is stopped before anything else, so even a call that returns early
    // leaves none running.
    Archive_StopHeadPrefetch(registry);
    QHash<const ArchiveHandle*, kpLoadArchiveFileHeadQuietFn> readers;
    for (ArchiveHandle* h : std::as_const(registry->open)) {
        if (!h->loaded) continue;
        for (const ArchiveFormatEntry& format : std::as_const(registry->formats))
            if (format.id == h->formatId && format.loadFile == h->loadFile && format.loadFileHeadQuiet)
                readers.insert(h, format.loadFileHeadQuiet);
    }
    // Only archives whose format has a quiet head reader take part; with none of them, or with a
    // zero head length, no prefetch is made.
    if (readers.isEmpty() || headBytes == 0) return;
    std::vector<cArchiveHeadPrefetch::Member> members;
    const ArchiveMemberIndex& index = memberIndex(registry);
    // Members come from the index's byName keys. Names with bytes of 0x80 or more are never read
    // ahead, and a name that several archives hold gives one member for each archive.
    for (auto it = index.byName.constBegin(); it != index.byName.constEnd(); ++it) {
        const QByteArray& key = it.key();
        if (!std::any_of(suffixes.begin(), suffixes.end(),
                         [&](const QByteArray& s) { return key.endsWith(s); }))
            continue;
        for (const ArchiveHandle* h : it.value())
            if (const kpLoadArchiveFileHeadQuietFn read = readers.value(h, nullptr))
                // The index keeps names lower-cased: the formats that read ahead match names so.
                members.push_back({const_cast<ArchiveHandle*>(h), read, key, key, key.endsWith(".jpg")});
    }
    // The first folder's members first; members of one archive together, in name order: the reads
    // walk each file mostly forward.
    const auto later = [&](const cArchiveHeadPrefetch::Member& m) {
        return !firstFolder.isEmpty() && !m.key.startsWith(firstFolder);
    };
    // Members outside firstFolder sort after those inside it; within each part they sort by
    // archive address, then key. Example with firstFolder "textures/base/": "textures/base/a.jpg"
    // precedes "models/b.jpg", whatever their archives.
    std::sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
        if (later(a) != later(b)) return later(b);
        return a.archive != b.archive ? std::less<>()(a.archive, b.archive) : a.key < b.key;
    });
    // The default is the core count minus one, kept within 1 to 4: 8 cores give 4, 2 give 1, and
    // an unknown count (0) gives 1.
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
    // The prefetch is made even when no member matched, with an empty list.
    registry->headPrefetch = std::make_unique<cArchiveHeadPrefetch>(std::move(members), headBytes, threads);
}

void Archive_StopHeadPrefetch(ArchiveRegistry* registry) {
    // Destroying the prefetch ends it; both functions here that unload archives call this first.
    if (registry) registry->headPrefetch.reset();
}

int64_t Archive_FileSize(ArchiveRegistry* registry, const char* path) {
    if (!registry || !path || !*path) return -1;
    int64_t size = -1;
    askFolders(registry, path, true, [&](const QList<ArchiveHandle*>& handles, const char* name) {
        // Unlike loading, this asks every handle of the folder, not only the index's candidates.
        // Formats without fileSize are passed over, and the first non-negative size ends the
        // search.
        for (ArchiveHandle* h : handles)
            for (const ArchiveFormatEntry& format : std::as_const(registry->formats))
                if (format.id == h->formatId && format.loadFile == h->loadFile && format.fileSize)
                    if ((size = format.fileSize(h->formatId, h, name)) >= 0) return true;
        return false;
    });
    return size;
}

QStringList Archive_ListFiles(ArchiveRegistry* registry, const char* pattern, bool mod) {
    QStringList names;
    const GameFolders* config = Sys_FileLookupConfig();
    if (!registry || !config) return names;
    for (ArchiveHandle* h : folderArchives(mod ? registry->modArchives : registry->baseArchives, config)) {
        char** list = nullptr;
        // Each archive lists with the caller's pattern, newest archive first. removeDuplicates
        // keeps the first appearance of each exact spelling, so names that differ only in case
        // both remain.
        if (!h->listFiles || h->listFiles(h->formatId, h, pattern, &list) <= 0 || !list) continue;
        for (char** name = list; *name; ++name) {
            names << QString::fromUtf8(*name);
            Sys_Free(*name);
        }
        Sys_Free(list);
    }
    names.removeDuplicates();
    return names;
}

QStringList Archive_ListFolder(ArchiveRegistry* registry, const QString& folder, const QStringList& filters,
                               bool mod) {
    QStringList names;
    const GameFolders* config = Sys_FileLookupConfig();
    if (!registry || !config) return names;
    // The folder's members come from the index under its case-folded name; a folder no archive
    // lists returns an empty list at once.
    const auto members = memberIndex(registry).byFolder.value(folder.toCaseFolded());
    if (members.isEmpty()) return names;
    QSet<QString> seen;
    // In the order the per-pattern listings gave them: by filter, then most recently added first.
    const QList<ArchiveHandle*> handles =
        folderArchives(mod ? registry->modArchives : registry->baseArchives, config);
    // The loops go filter, then archive, then member, so results are ordered by filter first. A
    // name keeps the spelling met first, later ones differing only in case are dropped, and the
    // work grows with filters times archives times folder members.
    for (const QString& filter : filters) {
        const QByteArray pattern = filter.toUtf8();
        for (const ArchiveHandle* h : handles)
            for (const auto& [holder, name] : members) {
                if (holder != h || !K_Strfilter(pattern.constData(), name.toUtf8().constData(), 0)) continue;
                const QString key = name.toCaseFolded();
                if (seen.contains(key)) continue;
                seen.insert(key);
                names.append(name);
            }
    }
    return names;
}

void Archive_FreeAll(ArchiveRegistry* registry) {
    // The prefetch stops first because its workers read from these handles. The folder lists and
    // programArchives hold the same pointers, so they are only cleared.
    Archive_StopHeadPrefetch(registry);
    for (ArchiveHandle* handle : std::as_const(registry->open))
        unloadAndFree(handle);
    registry->open.clear();
    // The program list points at the same handles.
    registry->programArchives.clear();
    registry->baseArchives.clear();
    registry->modArchives.clear();
    ++registry->generation;
}

void Archive_DestroyRegistry(ArchiveRegistry* registry) {
    Archive_FreeAll(registry);
    // Also drops the registered formats, leaving the registry empty; the destructor ends here.
    registry->formats.clear();
}
