/*
 * Serves archives held in memory to an archive registry through the same callbacks a real format
 * registers. add stores a path's files in one process-wide map, and the constructor registers the
 * callbacks under ".zmem". When the registry loads a path, load keeps a pointer to that path's
 * stored map in the handle's data, and find, loadFile and list read from it. open goes through
 * Archive_Open and files a loaded handle under its owner. The destructor frees the registry's
 * archives before clearing the map, because handles point into that map.
 */
#include "MemoryArchive.h"

#include <cstring>

#include "core/SysHost.h"
#include "core/System.h"
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameDataHost.h"
#include "kstdlib/kstring.h"

namespace {

using Files = QMap<QString, QByteArray>;

// A function-local static, so the map exists at first use; every cMemoryArchives shares it, and
// each destructor empties it.
QMap<QString, Files>& archives() {
    static QMap<QString, Files> all;
    return all;
}

// A linear scan that compares names without case, so "Models/A.md3" finds a stored "models/a.md3".
// It returns null for a handle with no data or for a null name.
const QByteArray* member(ArchiveHandle* h, const char* name) {
    const Files* files = static_cast<const Files*>(h->data);
    if (!files || !name) return nullptr;
    for (auto it = files->cbegin(); it != files->cend(); ++it)
        if (it.key().compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) return &it.value();
    return nullptr;
}

// Returns 0 for a path never passed to add; otherwise the handle's data points at the stored map.
int32_t load(int32_t, const char* path, ArchiveHandle* h) {
    auto it = archives().find(QString::fromUtf8(path));
    if (it == archives().end()) return 0;
    h->data = &it.value();
    return 1;
}

int32_t find(int32_t, ArchiveHandle* h, const char* name) {
    return member(h, name) ? 1 : 0;
}

// Returns the member's size with the bytes copied into a Sys_Alloc block, or 0 for a missing
// member, so an empty member reads like an absent one.
int32_t loadFile(int32_t, ArchiveHandle* h, const char* name, void** data) {
    const QByteArray* bytes = member(h, name);
    if (!bytes || bytes->isEmpty()) return 0;
    char* block = static_cast<char*>(Sys_Alloc(uint64_t(bytes->size()) + 1));
    std::memcpy(block, bytes->constData(), size_t(bytes->size()));
    *data = block;
    return int32_t(bytes->size());
}

// Keys go through K_Strfilter with the pattern. With no match it returns 0 and leaves names
// untouched; otherwise it returns 1 with a Sys_Alloc array of Sys_StrDup copies.
int32_t list(int32_t, ArchiveHandle* h, const char* pattern, char*** names) {
    const Files* files = static_cast<const Files*>(h->data);
    QList<QByteArray> matches;
    for (const QString& name : files->keys())
        if (K_Strfilter(pattern, name.toUtf8().constData(), 0)) matches << name.toUtf8();
    if (matches.isEmpty()) return 0;
    auto** array = static_cast<char**>(Sys_Alloc(uint64_t(matches.size() + 1) * sizeof(char*)));
    for (qsizetype i = 0; i < matches.size(); ++i)
        array[i] = Sys_StrDup(matches[i].constData());
    *names = array;
    return 1;
}

int32_t unload(int32_t, ArchiveHandle* h) {
    h->data = nullptr;
    return 1;
}

} // namespace

cMemoryArchives::cMemoryArchives(ArchiveRegistry* r) : registry(r ? r : GameData_Archives()) {
    ArchiveFormatEntry format;
    format.name = "Memory Archive";
    format.extension = ".zmem";
    format.findFile = find;
    format.loadFile = loadFile;
    format.load = load;
    format.unload = unload;
    format.listFiles = list;
    registry->formats.append(format);
}

cMemoryArchives::~cMemoryArchives() {
    Archive_FreeAll(registry);
    // Removes every format entry with this extension, including one that another instance added.
    registry->formats.removeIf([](const ArchiveFormatEntry& f) { return f.extension == ".zmem"; });
    archives().clear();
}

void cMemoryArchives::add(const QString& path, const QMap<QString, QByteArray>& files) {
    archives().insert(path, files);
}

ArchiveHandle* cMemoryArchives::open(const QString& path, GameConfig* owner, bool mod) {
    ArchiveHandle* handle = Archive_Open(registry, path, owner);
    // Only a handle that loaded is filed under the owner, while the generation counter goes up
    // either way.
    if (handle->loaded) (mod ? registry->modArchives : registry->baseArchives).insert(owner, handle);
    ++registry->generation;
    return handle;
}
