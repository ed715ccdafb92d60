// The game's archives (PK3 and the like), opened through the archive formats plugins registered
// and shared between the game configurations that need them. File loading falls back to them:
// program archives ("*.pak" in the editor's base folder, open for the whole run) for paths under
// the base folder, and the archives of the current configuration's game and mod folders.
#pragma once

#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "core/FileArchives.h"
#include "gamedata/PluginFormats.h"

class cArchiveHeadPrefetch;
struct GameConfig;
struct GameFolders;

// Every member name of the loaded archives as their listings of "*" give them, built once per
// generation: the thousands of look-ups of names no archive holds and the hundreds of folder
// listings of a precache then cost one hash look-up each, not one per archive.
struct ArchiveMemberIndex {
    uint64_t generation = UINT64_MAX;
    // Names lower-cased with '/' separators, and the archives that list them.
    QHash<QByteArray, QList<const ArchiveHandle*>> byName;
    // Folders case-folded with '/' separators ("" at the top): the members directly in them, as
    // (archive, name within the folder as listed).
    QHash<QString, QList<QPair<const ArchiveHandle*, QString>>> byFolder;
    // Archives that cannot list their members: they are asked directly.
    QSet<const ArchiveHandle*> unlisted;
};

// The folders a look-up compares paths with, encoded, and the current configuration's archives,
// kept while the folders, the configuration and the generation stay the same.
struct ArchiveLookupFolders {
    uint64_t generation = UINT64_MAX;
    const GameFolders* config = nullptr;
    QString program, mod, game;
    QByteArray nativeProgram, nativeMod, nativeGame;
    QList<ArchiveHandle*> modArchives, gameArchives;
};

class ArchiveRegistry : public FileArchives {
public:
    ArchiveRegistry();
    ~ArchiveRegistry() override;
    ArchiveRegistry(const ArchiveRegistry&) = delete;
    ArchiveRegistry& operator=(const ArchiveRegistry&) = delete;

    // The archive formats plugins registered, in registration order.
    QList<ArchiveFormatEntry> formats;
    // Every handle ever opened, loaded or not, by path with '/' separators.
    QHash<QString, ArchiveHandle*> open;
    // The loaded "*.pak" archives of the base folder, most recently added first.
    QList<ArchiveHandle*> programArchives;
    // Loaded archives of each configuration's game folder and mod folder; values() of one owner
    // gives them most recently added first.
    QMultiMap<const GameFolders*, ArchiveHandle*> baseArchives;
    QMultiMap<const GameFolders*, ArchiveHandle*> modArchives;
    // Raised whenever what the archives hold may have changed; remembered look-ups compare it.
    uint64_t generation = 0;
    // Rebuilt on first use after the generation changes.
    ArchiveMemberIndex index;
    // Shared: a look-up keeps the one it started with while plugin code looks files up in turn.
    std::shared_ptr<const ArchiveLookupFolders> lookupFolders;
    // Member heads being read ahead, between Archive_StartHeadPrefetch and Archive_StopHeadPrefetch.
    std::unique_ptr<cArchiveHeadPrefetch> headPrefetch;

    // The system layer's look-ups: Archive_FileExists, Archive_LoadFile and the generation.
    bool holdsFile(const char* path) override;
    bool loadFile(const char* path, void** data, uint32_t* size) override;
    uint64_t contentStamp() const override { return generation; }
};

// The handle of the archive at path, opened with the first format of its extension that takes
// it; never null (check its loaded field). A path opened before is shared, with owner added.
ArchiveHandle* Archive_Open(ArchiveRegistry* registry, const QString& path, GameConfig* owner);
// Opens the program archives: "*.pak" in the base folder, in name order.
void Archive_InitRegistry(ArchiveRegistry* registry);
// Opens the archives of the configuration's game and mod folders by its profile's extensions.
void Archive_LoadForConfig(ArchiveRegistry* registry, GameConfig* config);
// Drops the owner from every archive it holds; an archive without owners is unloaded and freed.
void Archive_ReleaseByOwner(ArchiveRegistry* registry, GameConfig* owner);
// Whether an archive holds the file: every folder holding the path is asked in turn, the base
// folder's program archives, then the current configuration's mod- and game-folder archives (a
// game folder may lie inside the base folder).
bool Archive_FileExists(ArchiveRegistry* registry, const char* path);
// The file from the archives in a new Sys_Alloc block of size + 1 bytes (free with Sys_Free);
// size may be null. A path under no folder is searched as a name in the mod folder's archives,
// then the game folder's.
bool Archive_LoadFile(ArchiveRegistry* registry, const char* path, void** data, uint32_t* size);
// The file's first maxBytes bytes (all of a shorter file) as Archive_LoadFile gives a whole one;
// formats that cannot read a part give the whole file.
bool Archive_LoadFileHead(ArchiveRegistry* registry, const char* path, uint32_t maxBytes, void** data,
                          uint32_t* size);
// Reads ahead, on threads workers (<= 0: a few, by the cores), the first headBytes bytes of every
// member of the loaded archives whose name ends with one of the suffixes (lower case), for the
// file-head look-ups that follow: Archive_LoadFileHead gives each from there, once. Members under
// firstFolder (lower case, ending in '/') are read first. Until Archive_StopHeadPrefetch, or any
// archive released; a prefetch already running is stopped first.
void Archive_StartHeadPrefetch(ArchiveRegistry* registry, const QList<QByteArray>& suffixes,
                               uint32_t headBytes, int threads = 0, const QByteArray& firstFolder = {});
void Archive_StopHeadPrefetch(ArchiveRegistry* registry);
// The file's size from the first archive that holds it and whose format can tell without reading
// it, searched as Archive_LoadFile searches; -1 when none can.
int64_t Archive_FileSize(ArchiveRegistry* registry, const char* path);
// Names matching the pattern in the current configuration's mod-folder (mod) or game-folder
// archives, each once.
QStringList Archive_ListFiles(ArchiveRegistry* registry, const char* pattern, bool mod);
// The members directly in folder (relative to the game folder, '/'-separated, matched without
// regard to case) of the current configuration's mod-folder (mod) or game-folder archives whose
// names match one of the filters, as names within the folder, each once.
QStringList Archive_ListFolder(ArchiveRegistry* registry, const QString& folder, const QStringList& filters,
                               bool mod);
// Unloads and frees every handle.
void Archive_FreeAll(ArchiveRegistry* registry);
void Archive_DestroyRegistry(ArchiveRegistry* registry);
