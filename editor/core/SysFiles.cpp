// Whole-file loading with the archive fallback, file look-up in the game folders, directory
// creation and relative paths. Paths are UTF-8; game files match without regard to case.
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/BaseDirectory.h"
#include "core/FileArchives.h"
#include "core/FileLookup.h"
#include "core/Platform.h"
#include "core/SysHost.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "kstdlib/kfile.h"

namespace {

// The file on disk as it is spelled there; empty when there is no such regular file.
QByteArray diskPath(const char* path, size_t length) {
    return Plat_FindNativeFileNoCase(path, length);
}

QByteArray diskPath(const char* path) {
    return diskPath(path, std::strlen(path));
}

// Whether the program's archives hold the file (none without a host).
bool inHostArchives(const char* path) {
    SysHost* host = Sys_Host();
    return host && host->archives().holdsFile(path);
}

// Copies at most size - 1 bytes and terminates; nothing without room.
void copyToBuffer(char* buffer, uint32_t size, const char* text, size_t textLength) {
    if (!buffer || size == 0) return;
    const size_t length = std::min(textLength, static_cast<size_t>(size - 1));
    std::memmove(buffer, text, length);
    buffer[length] = '\0';
}

void copyToBuffer(char* buffer, uint32_t size, const QByteArray& text) {
    copyToBuffer(buffer, size, text.constData(), static_cast<size_t>(text.size()));
}

// Reads the open file to its end and closes it.
char* readWholeFile(const char* shownPath, FILE* file, uint32_t* length) {
    long long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    if (size < 0 || size >= static_cast<long long>(UINT32_MAX)) {
        // The length travels as an unsigned 32-bit value.
        Sys_Error("can't read %lld bytes from \"%s\" (%s)", size, shownPath,
                  Plat_ErrorText(size < 0 ? errno : EFBIG));
        std::fclose(file);
        return nullptr;
    }
    char* block = static_cast<char*>(Sys_Alloc(static_cast<uint64_t>(size) + 1));
    if (!block) {
        Sys_Error("can't read %lld bytes from \"%s\" (%s)", size, shownPath, Plat_ErrorText(ENOMEM));
        std::fclose(file);
        return nullptr;
    }
    const size_t got = std::fread(block, 1, static_cast<size_t>(size), file);
    if (got != static_cast<size_t>(size)) {
        const int error = std::ferror(file) && errno ? errno : EIO;
        Sys_Error("can't read %lld bytes from \"%s\" (%s)", size, shownPath, Plat_ErrorText(error));
        Sys_Free(block);
        std::fclose(file);
        return nullptr;
    }
    std::fclose(file);
    if (length) *length = static_cast<uint32_t>(size);
    return block;
}

} // namespace

char* Sys_LoadFile(const char* path, uint32_t* length) {
    if (length) *length = 0;
    if (!path || !*path) {
        Sys_Error("Sys_LoadFile: no path given");
        return nullptr;
    }
    const QByteArray onDisk = diskPath(path);
    int error = QFileInfo(Path_FromNative(path)).isDir() ? EISDIR : ENOENT;
    if (!onDisk.isEmpty()) {
        // Opened without waiting and checked on the descriptor that is read: a pipe or a device put
        // at the name after the look above is refused, not waited on or read without end.
        const int fd = K_OpenFileForReading(onDisk.constData(), &error);
        if (FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr) return readWholeFile(path, file, length);
        if (fd >= 0) {
            error = errno;
            ::close(fd);
        }
    }

    // A file that cannot be opened on disk may still come from the archives (the program archives
    // need no current configuration).
    if (SysHost* host = Sys_Host()) {
        void* data = nullptr;
        if (host->archives().loadFile(path, &data, length)) return static_cast<char*>(data);
    }
    Sys_Error("can't open \"%s\" (%s)", path, Plat_ErrorText(error));
    return nullptr;
}

namespace {

// The native folders a name is looked for in after the name itself: the mod and the game folder
// (each when set), then the program folder.
QList<QByteArray> searchFolders() {
    QList<QByteArray> folders;
    if (const GameFolders* config = Sys_FileLookupConfig()) {
        if (!config->GameModdir.isEmpty()) folders.append(Path_ToNative(config->GameModdir));
        if (!config->GameBasedir.isEmpty()) folders.append(Path_ToNative(config->GameBasedir));
    }
    folders.append(Path_ToNative(App_GetBaseDirectory()));
    return folders;
}

// The first candidate that exists, as spelled on disk or as asked of the archives; false when none.
bool findFile(const char* name, const QList<QByteArray>& folders, QByteArray* found) {
    const size_t length = std::strlen(name);
    std::string candidate(name, length);
    for (qsizetype i = -1; i < folders.size(); ++i) {
        if (i >= 0) {
            candidate.assign(folders[i].constData(), size_t(folders[i].size()));
            candidate += '/';
            candidate.append(name, length);
        }
        // A disk match is handed back as spelled on disk, so plugins can open it directly.
        const QByteArray onDisk = diskPath(candidate.data(), candidate.size());
        if (!onDisk.isEmpty()) {
            *found = onDisk;
            return true;
        }
        if (inHostArchives(candidate.c_str())) {
            *found = QByteArray(candidate.data(), qsizetype(candidate.size()));
            return true;
        }
    }
    return false;
}

bool findFile(const char* name, QByteArray* found) {
    return findFile(name, searchFolders(), found);
}

// The answers of the running look-up pass for the folders and archives of now, dropped first when
// any of them changed; null outside a pass or without a host.
FoundFiles::PassAnswers* passAnswers() {
    SysHost* host = Sys_Host();
    const uint64_t pass = host ? Plat_LookupPass() : 0;
    if (!pass) return nullptr;
    FoundFiles::PassAnswers& answers = host->foundFiles().pass;
    const GameFolders* config = Sys_FileLookupConfig();
    const uint64_t archives = host->archives().contentStamp();
    FoundFiles::Folders& folders = answers.folders;
    // The program folder is not compared: it is the program's own, or one App_SetBaseDirectory
    // sets, which forgets every answer.
    if (answers.pass == pass && answers.config == config && folders.archives == archives &&
        (!config || (folders.mod == config->GameModdir && folders.game == config->GameBasedir)))
        return &answers;
    answers.pass = pass;
    answers.config = config;
    folders = FoundFiles::Folders();
    if (config) {
        folders.mod = config->GameModdir;
        folders.game = config->GameBasedir;
    }
    folders.program = App_GetBaseDirectory();
    folders.archives = archives;
    ++answers.stamp;
    answers.search = searchFolders();
    answers.found.clear();
    answers.exists.clear();
    answers.remembered.clear();
    // A precache asks for thousands of names.
    answers.found.reserve(8192);
    answers.exists.reserve(2048);
    return &answers;
}

// One answer through the pass's memory: asked once, remembered unless what it depends on changed
// while it was looked up (the archives asked are plugin code, which may look files up in turn).
template <typename Value, typename Ask>
Value passAnswer(QHash<QByteArray, Value> FoundFiles::PassAnswers::*memory, const char* key, Ask&& ask) {
    FoundFiles::PassAnswers* answers = passAnswers();
    if (!answers) return ask(nullptr);
    const QByteArray asked = QByteArray::fromRawData(key, qsizetype(std::strlen(key)));
    if (const auto it = (answers->*memory).constFind(asked); it != (answers->*memory).cend()) return *it;
    const uint64_t stamp = answers->stamp;
    Value value = ask(answers);
    answers = passAnswers();
    if (answers && answers->stamp == stamp) (answers->*memory).insert(QByteArray(key), value);
    return value;
}

bool fileExists(const char* path) {
    if (!diskPath(path).isEmpty() || inHostArchives(path)) return true;
    // A relative name is also looked for in the game and mod folders' archives.
    if (path[0] == '/' || !Sys_FileLookupConfig()) return false;
    char resolved[4096];
    return Sys_FindFile(path, resolved, sizeof resolved);
}

} // namespace

bool Sys_FileExists(const char* path) {
    if (!path || !*path) return false;
    return passAnswer(&FoundFiles::PassAnswers::exists, path,
                      [&](const FoundFiles::PassAnswers*) { return fileExists(path); });
}

namespace {

// The answers valid now for the current configuration; stale ones are dropped first.
FoundFiles::Answers& currentAnswers(FoundFiles& memory) {
    const GameFolders* config = Sys_FileLookupConfig();
    FoundFiles::Folders folders;
    if (config) {
        folders.mod = config->GameModdir;
        folders.game = config->GameBasedir;
    }
    folders.program = App_GetBaseDirectory();
    // The name as given is tried relative to the working folder, which running a map changes.
    folders.working = QDir::currentPath();
    folders.archives = Sys_Host()->archives().contentStamp();
    FoundFiles::Answers& answers = memory.byConfig[config];
    if (!(answers.folders == folders)) {
        answers.found.clear();
        answers.folders = std::move(folders);
    }
    return answers;
}

} // namespace

bool Sys_FindFile(const char* name, char* buffer, uint32_t size) {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!name || !buffer || size == 0) return false;
    const QByteArray found =
        passAnswer(&FoundFiles::PassAnswers::found, name, [&](const FoundFiles::PassAnswers* answers) {
            QByteArray path;
            // A copy: the folders stay while plugin code looks files up in turn.
            return findFile(name, answers ? answers->search : searchFolders(), &path) ? path : QByteArray();
        });
    if (!found.isEmpty()) {
        copyToBuffer(buffer, size, found);
        return true;
    }
    copyToBuffer(buffer, size, name, std::strlen(name));
    return false;
}

namespace {

// The look-up through the found-files memory, which keeps what was found for as long as the
// folders it depends on stay the same; a pass's folders, else the folders of now.
bool findRemembered(SysHost* host, const QByteArray& name, const FoundFiles::PassAnswers* pass,
                    QByteArray* resolved) {
    FoundFiles::Answers& answers = currentAnswers(host->foundFiles());
    if (const auto it = answers.found.constFind(name); it != answers.found.cend()) {
        *resolved = *it;
        return true;
    }
    if (!findFile(name.constData(), pass ? pass->search : searchFolders(), resolved)) return false;
    // Fetched again: the archives asked above are plugin code.
    currentAnswers(host->foundFiles()).found.insert(name, *resolved);
    return true;
}

} // namespace

bool Sys_FindFileRemembered(const QByteArray& name, QByteArray* resolved) {
    SysHost* host = Sys_Host();
    if (!host) {
        if (findFile(name.constData(), resolved)) return true;
        *resolved = name;
        return false;
    }
    // Within a look-up pass its memory answers first, misses too: a map names the same missing
    // sprite for every light.
    const QByteArray found = passAnswer(
        &FoundFiles::PassAnswers::remembered, name.constData(), [&](const FoundFiles::PassAnswers* pass) {
            QByteArray path;
            return findRemembered(host, name, pass, &path) ? path : QByteArray();
        });
    if (found.isEmpty()) {
        *resolved = name;
        return false;
    }
    *resolved = found;
    return true;
}

void Sys_ForgetFoundFiles() {
    if (SysHost* host = Sys_Host()) {
        FoundFiles& memory = host->foundFiles();
        memory.byConfig.clear();
        memory.pass.pass = 0;
        memory.pass.found.clear();
        memory.pass.exists.clear();
        memory.pass.remembered.clear();
    }
}

bool Sys_CreatePath(const char* path) {
    if (!path) return false;
    if (std::strstr(path, "..") || std::strstr(path, "::")) {
        Sys_Error("Sys_CreatePath: refusing to create relative path \"%s\"\n", path);
        return false;
    }
    // Plugins create folders to write files into them.
    Sys_ForgetFoundFiles();
    // Work on a copy: the caller's text may be a literal or shared.
    std::string prefix(path);
    for (size_t i = 1; i < prefix.size(); ++i) {
        if (prefix[i] != '/' || prefix[i - 1] == ':') continue;
        prefix[i] = '\0';
        const int error = Plat_MakeDirectory(prefix.c_str());
        prefix[i] = '/';
        if (error != 0) return false;
    }
    return true;
}

namespace {

bool copyGameFolder(char* buffer, uint32_t size, bool preferMod) {
    if (buffer && size > 0) buffer[0] = '\0';
    const GameFolders* config = Sys_FileLookupConfig();
    if (!config || !buffer || size == 0) return false;
    const QString& folder =
        preferMod && !config->GameModdir.isEmpty() ? config->GameModdir : config->GameBasedir;
    if (folder.isEmpty()) return false;
    copyToBuffer(buffer, size, Path_ToNative(folder));
    return true;
}

// The path without the parent folder in front, when it lies under it.
bool stripParent(QString& path, const QString& directory) {
    if (directory.isEmpty()) return false;
    QString folder = directory;
    folder.replace('\\', '/');
    const QString parent = QDir::cleanPath(folder + QStringLiteral("/.."));
    if (!path.startsWith(parent)) return false;
    // Only whole folder names: "/games/q" is not a parent of "/games/quake".
    if (parent.endsWith('/')) {
        path = path.mid(parent.size());
        return true;
    }
    if (path.size() == parent.size() || path[parent.size()] != '/') return false;
    path = path.mid(parent.size() + 1);
    return true;
}

} // namespace

bool Sys_GetGameDir(char* buffer, uint32_t size) {
    return copyGameFolder(buffer, size, false);
}

bool Sys_GetModDir(char* buffer, uint32_t size) {
    return copyGameFolder(buffer, size, true);
}

const char* Sys_NativePath(const char* path) {
    return path;
}

QString Sys_MakeRelativePath(const QString& directory, const QString& path) {
    const QString base = App_GetBaseDirectory();
    if (directory.isEmpty() && base.isEmpty()) return path;
    QString result = path;
    result.replace('\\', '/');
    if (!stripParent(result, directory)) stripParent(result, base);
    return result;
}
