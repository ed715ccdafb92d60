// A fsync that fails is a failed save: the data that did not reach the disk is not written again
// by a later sync, which may then report success over it. So every sync is checked once, and the
// temporary file is dropped on the first error.
#include "kstdlib/kfile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

struct KWholeFile {
    std::string target;    // the file replaced, links followed
    std::string temporary; // beside it
    int fd = -1;           // open and locked from its creation until it is in place
    int error = 0;
    bool locked = true;          // false on a file system without locks: the temporary name is ours alone
    bool named = false;          // handed out by name: a writer of its own may have filled it
    bool synced = false;         // synced; still open and locked
    bool keepMode = false;       // the target exists: its mode, owner and group stay
    bool modeGiven = false;      // the writer chose the mode
    bool inside = false;         // fills another save's temporary file in place (see openInside)
    bool modeGroupGiven = false; // the given mode was meant for modeGroup
    bool modeOwnerGiven = false; // and for modeOwner
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    gid_t modeGroup = 0;
    uid_t modeOwner = 0;
};

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at; it need not exist (a link to a new file).
int followLinks(std::string& path) {
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        if (hops >= 40) return ELOOP;
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) return errno;
        if (length >= static_cast<ssize_t>(sizeof link - 1)) return ENAMETOOLONG;
        link[length] = '\0';
        path = link[0] == '/' ? std::string(link) : folderOf(path) + "/" + link;
    }
}

bool inGroup(gid_t group) {
    if (group == getegid()) return true;
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] == group) return true;
    return false;
}

// Whether the superuser's own rule refuses it the file: the system lets it write every file, and
// it is held to the mode bits its class would have, so that a file made read-only, or another
// user's file, is refused to every user alike. K_RULE_NONE for every other user.
int ruleRefusal(const struct stat& st) {
    const uid_t user = geteuid();
    if (user != 0) return K_RULE_NONE;
    const mode_t bit = st.st_uid == user ? S_IWUSR : inGroup(st.st_gid) ? S_IWGRP : S_IWOTH;
    if (st.st_mode & bit) return K_RULE_NONE;
    return st.st_uid == user ? K_RULE_READ_ONLY_FILE : K_RULE_OTHER_USERS_FILE;
}

// 0 when the file may be written, else why not: the system's word for users (a read-only file
// system too); for the superuser, EACCES where its own rule refuses the file.
int writeRefusal(const std::string& path, const struct stat& st) {
    if (geteuid() != 0) return access(path.c_str(), W_OK) == 0 ? 0 : errno;
    return ruleRefusal(st) != K_RULE_NONE ? EACCES : 0;
}

// ".level.saving.map" beside "level.map": the suffix is kept for writers that go by it, the dot
// hides it, and the name is the same at every save of that file. `mark` ("-Xy3k9Q", a save's own
// name) follows ".saving".
std::string temporaryFor(const std::string& target, const std::string& mark = std::string()) {
    std::string name = nameOf(target);
    const size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string suffix = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    const size_t room = NAME_MAX - suffix.size() - mark.size() - sizeof(".saving");
    if (base.size() > room) base.resize(room);
    return folderOf(target) + "/." + base + ".saving" + mark + suffix;
}

// "-" and six letters or digits, new at each call.
std::string uniqueMark() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(getpid()) << 20) ^ (++counter * 2654435761u);
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
        }
    }
    std::string mark = "-";
    for (const unsigned char byte : bytes)
        mark += kLetters[byte % (sizeof kLetters - 1)];
    return mark;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor still names the file at `path`: a lock is worth something only on the
// file the name leads to, not on one another save unlinked meanwhile.
bool stillAt(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && sameFile(held, named);
}

// Takes the lock that makes this the one save of the file: EBUSY while another save holds it.
int lockFile(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    return errno == EWOULDBLOCK ? EBUSY : errno;
}

// What a file system without locks (some network and FUSE ones) answers a lock with.
bool noLocks(int code) {
    return code == ENOLCK || code == EINVAL || code == EOPNOTSUPP;
}

// Clears a temporary file a killed save left at `path`. A file of that name is another save's
// while its lock is held; one this process cannot open for writing and lock (another user's, a
// network folder's) may be a live save too, and is never cleared: its errno refuses this save.
// ENOLCK: the file system has no locks, so a leftover cannot be told from a live save. EEXIST:
// not a file (a folder), which no save leaves and none clears.
int clearLeftover(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) // a save makes no links: one planted there goes
        return unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    if (!S_ISREG(st.st_mode)) return EEXIST;
    int old = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A copy's file may have taken a read-only source's mode at its sync: the user's own is
    // locked through a reading descriptor.
    if (old < 0 && errno == EACCES && st.st_uid == geteuid())
        old = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Gone since, or a link put there: look again.
    if (old < 0) return errno == ENOENT || errno == ELOOP ? EAGAIN : errno;
    int code = lockFile(old);
    if (noLocks(code)) code = ENOLCK;
    // Unlinked while held: the save that cleared it is the only one that may.
    if (!code && !stillAt(old, path)) code = EAGAIN;
    if (!code && unlink(path.c_str()) != 0 && errno != ENOENT) code = errno;
    close(old);
    return code;
}

// On a file system without locks a leftover cannot be told from a live save: the save writes to
// a name of its own, made anew, which no other save touches. With `refused` set (the fixed name is
// another user's, which could not be tried for a lock) that holds only where a lock of our own
// fails too: elsewhere the save is refused with it.
int makeUnlocked(KWholeFile* file, mode_t mode, int refused, int* error) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::string path = temporaryFor(file->target, uniqueMark());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *error = errno;
            return -1;
        }
        if (refused && !noLocks(lockFile(fd))) {
            unlink(path.c_str());
            close(fd);
            *error = refused;
            return -1;
        }
        file->temporary = path;
        file->locked = false;
        return fd;
    }
    *error = EEXIST;
    return -1;
}

// A temporary file of our own at the fixed name, locked, clearing one a killed save left; one that
// another save holds is left to it.
int makeTemporary(KWholeFile* file, mode_t mode, int* error) {
    const std::string& path = file->temporary;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Another save may have taken the new file for a leftover before the lock: it is ours
            // only while the name still leads to it.
            int code = lockFile(fd);
            if (!code && !stillAt(fd, path)) code = EAGAIN;
            if (!code) return fd;
            // Unlocked, the fixed name would stop every save after a killed one.
            if (noLocks(code) && stillAt(fd, path)) unlink(path.c_str());
            close(fd);
            if (noLocks(code)) return makeUnlocked(file, mode, 0, error);
            if (code != EAGAIN) {
                *error = code;
                return -1;
            }
            continue;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
        const int code = clearLeftover(path);
        if (code == ENOLCK) return makeUnlocked(file, mode, 0, error);
        if (code == EACCES || code == EPERM) return makeUnlocked(file, mode, code, error);
        if (code && code != EAGAIN) {
            *error = code;
            return -1;
        }
    }
    *error = EBUSY;
    return -1;
}

// Saves whose temporary file was handed out by name: a writer of this process that saves to that
// name fills the file in place, so that it stays the one locked.
std::mutex& namedLock() {
    static std::mutex lock;
    return lock;
}

std::vector<KWholeFile*>& namedFiles() {
    static std::vector<KWholeFile*> files;
    return files;
}

void forgetNamed(KWholeFile* file) {
    if (!file->named) return;
    std::lock_guard<std::mutex> guard(namedLock());
    auto& files = namedFiles();
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

// A descriptor of the named temporary file at `path`, emptied, when another save of this process
// handed it out; -1 when there is none.
int openInside(const std::string& path, int* error) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    std::lock_guard<std::mutex> guard(namedLock());
    for (KWholeFile* outer : namedFiles()) {
        struct stat held;
        if (outer->fd < 0 || fstat(outer->fd, &held) != 0 || !sameFile(held, st)) continue;
        const int fd = fcntl(outer->fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
            *error = errno;
            if (fd >= 0) close(fd);
            return -2;
        }
        return fd;
    }
    return -1;
}

bool fail(KWholeFile* file, int code) {
    if (!file->error) file->error = code ? code : EIO;
    return false;
}

// The folder's entry for the renamed file on the disk. A folder the user may write but not read
// (mode 0300) cannot be opened to sync: the file system holding `file` is synced instead.
int syncFolder(const std::string& path, int file) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != EACCES) return errno;
        return syncfs(file) == 0 ? 0 : errno;
    }
    int code = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && !code) code = errno;
    return code;
}

// 0 when the file at `target` (links followed) may be replaced, else why not; *st is its state
// and *exists whether there is one.
int refusal(const std::string& target, struct stat* st, bool* exists) {
    *exists = false;
    if (stat(target.c_str(), st) != 0) return errno == ENOENT ? 0 : errno;
    *exists = true;
    if (S_ISDIR(st->st_mode)) return EISDIR;
    if (!S_ISREG(st->st_mode)) return ENOTSUP; // a device or a pipe is not replaced by a file
    return writeRefusal(target, *st);
}

// A new save of the file at `path`; with `follow` false, a link at it is replaced itself. A new file
// is made with `mode` less the user's mask, as open(2) makes one.
KWholeFile* openWhole(const char* path, int* error, bool follow, mode_t mode) {
    int ignored = 0;
    if (!error) error = &ignored;
    if (!path || !*path) {
        *error = ENOENT;
        return nullptr;
    }
    auto* file = new KWholeFile;
    file->target = path;
    struct stat st;
    // A link replaced itself is no file kept: nothing of the file it names is read or written.
    if (follow || lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) {
        if (const int code = followLinks(file->target)) {
            *error = code;
            delete file;
            return nullptr;
        }
        // Another save's temporary file, handed out by name: filled in place, as its own.
        const int inside = openInside(file->target, error);
        if (inside != -1) {
            if (inside < 0) {
                delete file;
                return nullptr;
            }
            file->fd = inside;
            file->inside = true;
            return file;
        }
        bool exists = false;
        if (const int refused = refusal(file->target, &st, &exists)) {
            *error = refused;
            delete file;
            return nullptr;
        }
        if (exists) {
            file->keepMode = true;
            file->mode = st.st_mode & 07777;
            file->owner = st.st_uid;
            file->group = st.st_gid;
        }
    }
    file->temporary = temporaryFor(file->target);
    // A new file gets what the user's mask leaves of its mode, as any new file would; a replaced
    // one gets its mode at the sync, and nobody else may read the bytes before that.
    file->fd = makeTemporary(file, file->keepMode ? 0600 : mode, error);
    if (file->fd < 0) {
        delete file;
        return nullptr;
    }
    return file;
}

} // namespace

KWholeFile* K_WholeFileOpen(const char* path, int* error) {
    return openWhole(path, error, true, 0666);
}

KWholeFile* K_WholeFileOpenNoFollow(const char* path, int* error) {
    return openWhole(path, error, false, 0666);
}

KWholeFile* K_WholeFileOpenWithMode(const char* path, unsigned int mode, bool follow, int* error) {
    // cp's new file: the permission bits alone, no set-id or sticky bit.
    return openWhole(path, error, follow, static_cast<mode_t>(mode & 0777));
}

bool K_WholeFileWrite(KWholeFile* file, const void* data, size_t size) {
    if (!file || file->error) return false;
    if (file->fd < 0) return fail(file, EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(file->fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(file, written < 0 ? errno : ENOSPC);
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void K_WholeFileSetModeGroup(KWholeFile* file, unsigned int group) {
    if (!file) return;
    file->modeGroup = static_cast<gid_t>(group);
    file->modeGroupGiven = true;
}

void K_WholeFileSetModeOwner(KWholeFile* file, unsigned int owner) {
    if (!file) return;
    file->modeOwner = static_cast<uid_t>(owner);
    file->modeOwnerGiven = true;
}

const char* K_WholeFileTemporaryPath(KWholeFile* file) {
    if (!file) return nullptr;
    if (file->inside) return file->target.c_str();
    if (!file->named) {
        std::lock_guard<std::mutex> guard(namedLock());
        namedFiles().push_back(file);
        file->named = true;
    }
    return file->temporary.c_str();
}

void K_WholeFileSetMode(KWholeFile* file, unsigned int mode) {
    if (!file) return;
    file->mode = static_cast<mode_t>(mode & 07777);
    file->modeGiven = true;
}

// The file now at the temporary name, when a writer that filled it by name put another file there
// (written whole and renamed in turn): that one is taken over, locked, in place of the first.
static bool takeOverNamed(KWholeFile* file) {
    struct stat mine, named;
    if (fstat(file->fd, &mine) != 0) return fail(file, errno);
    if (lstat(file->temporary.c_str(), &named) != 0) return fail(file, errno);
    if (!S_ISREG(named.st_mode)) return fail(file, EINVAL);
    if (sameFile(mine, named)) return true;
    const int fd = open(file->temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(file, errno);
    int code = file->locked ? lockFile(fd) : 0;
    // Taken by another save as a leftover in between: that save's file is left to it.
    if (!code && !stillAt(fd, file->temporary)) code = EBUSY;
    if (code) {
        close(fd);
        return fail(file, code);
    }
    close(file->fd);
    file->fd = fd;
    return true;
}

// The mode with its group bits cut to what everyone may: for a group the mode was not meant for.
static mode_t othersOnly(mode_t mode) {
    return (mode & ~mode_t(070)) | (mode & (mode << 3) & 070);
}

bool K_WholeFileSync(KWholeFile* file) {
    if (!file) return false;
    if (file->error) return false;
    if (file->synced) return true;
    if (file->fd < 0) return fail(file, EBADF);
    if (file->named && !takeOverNamed(file)) return false;
    if (fsync(file->fd) != 0) return fail(file, errno);
    if (!file->inside) {
        // The owner first: a change of owner or group may clear the set-id bits the mode restores.
        // The superuser keeps the replaced file's owner and group; another user its group where
        // the system lets it (a member of the group), so a file a team shares stays the team's.
        // A copy (a backup) takes its source's group the same way, so a team's older version stays
        // the team's, but never the replaced copy's owner: that user may be one the source gives
        // nothing. The superuser's copy is its source's owner's, so a user can read the backup of
        // a private file; one whose source's owner is not named (a plain copy, as cp makes it)
        // stays the superuser's.
        mode_t mode = file->mode;
        const bool copy = file->modeGiven && file->modeGroupGiven;
        if (file->keepMode || copy) {
            const gid_t group = copy ? file->modeGroup : file->group;
            struct stat st;
            if (geteuid() == 0 && (copy ? file->modeOwnerGiven : file->keepMode))
                (void)!fchown(file->fd, copy ? file->modeOwner : file->owner, group);
            else if (fstat(file->fd, &st) == 0 && st.st_gid != group)
                (void)!fchown(file->fd, static_cast<uid_t>(-1), group);
            // A group that could not be kept (the user's own, or the folder's) gets no more than
            // everyone: the group bits of a 0640 file would let it read what only the old group
            // could.
            if (fstat(file->fd, &st) != 0) return fail(file, errno);
            if (st.st_gid != group) mode = othersOnly(mode);
        }
        if (file->keepMode || file->modeGiven)
            if (fchmod(file->fd, mode) != 0) return fail(file, errno);
    }
    // A close reports what a network file system could not write back: a second descriptor of the
    // file is closed now, checked, and the first keeps the lock until the file is in place.
    const int probe = fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
    if (probe < 0) return fail(file, errno);
    if (close(probe) != 0) return fail(file, errno);
    file->synced = true;
    return true;
}

bool K_WholeFileCommitPlaced(KWholeFile* file, int* error, bool* placed) {
    int ignored = 0;
    if (!error) error = &ignored;
    bool placedIgnored = false;
    if (!placed) placed = &placedIgnored;
    *placed = false;
    if (!file) {
        *error = EINVAL;
        return false;
    }
    if (!K_WholeFileSync(file)) {
        *error = file->error;
        K_WholeFileCancel(file);
        return false;
    }
    if (file->inside) { // the save that handed out the file puts it in place
        close(file->fd);
        delete file;
        *placed = true;
        return true;
    }
    forgetNamed(file);
    if (rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        *error = errno;
        K_WholeFileCancel(file);
        return false;
    }
    *placed = true;
    // The rename is on the disk only once the folder is; a folder that cannot be synced
    // (EINVAL: the file system has no such call; EROFS) is no failure. The lock goes last.
    const int code = syncFolder(file->target, file->fd);
    close(file->fd);
    delete file;
    if (code && code != EINVAL && code != EROFS) {
        *error = code;
        return false;
    }
    return true;
}

bool K_WholeFileCommit(KWholeFile* file, int* error) {
    return K_WholeFileCommitPlaced(file, error, nullptr);
}

void K_WholeFileCancel(KWholeFile* file) {
    if (!file) return;
    forgetNamed(file);
    // Unlinked while still locked, so no other save takes it for a leftover meanwhile; a file
    // filled inside another save's is that save's to drop. One a writer put at the name in place of
    // ours goes as a leftover would, unless another save holds it; at a name of our own, it goes.
    if (!file->inside) {
        if ((file->fd >= 0 && stillAt(file->fd, file->temporary)) || (file->named && !file->locked))
            unlink(file->temporary.c_str());
        else if (file->named)
            clearLeftover(file->temporary);
    }
    if (file->fd >= 0) close(file->fd);
    delete file;
}

int K_WholeFileError(const KWholeFile* file) {
    return file ? file->error : EINVAL;
}

int K_WholeFileRefusal(const char* path) {
    if (!path || !*path) return ENOENT;
    std::string target = path;
    if (const int code = followLinks(target)) return code;
    struct stat st;
    bool exists = false;
    return refusal(target, &st, &exists);
}

int K_WholeFileRuleRefusal(const char* path) {
    if (!path || !*path) return K_RULE_NONE;
    std::string target = path;
    struct stat st;
    if (followLinks(target) || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return K_RULE_NONE;
    return ruleRefusal(st);
}

size_t K_WholeFileTemporaryName(const char* path, char* buffer, size_t size) {
    if (!path || !*path) return 0;
    std::string target = path;
    if (followLinks(target)) return 0;
    const std::string name = temporaryFor(target);
    if (!buffer || name.size() >= size) return 0;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return name.size();
}

bool K_WriteFileWholePlaced(const char* path, const void* data, size_t size, int* error, bool* placed) {
    int ignored = 0;
    if (!error) error = &ignored;
    if (placed) *placed = false;
    KWholeFile* file = K_WholeFileOpen(path, error);
    if (!file) return false;
    if (!K_WholeFileWrite(file, data, size)) {
        *error = file->error;
        K_WholeFileCancel(file);
        return false;
    }
    return K_WholeFileCommitPlaced(file, error, placed);
}

bool K_WriteFileWhole(const char* path, const void* data, size_t size, int* error) {
    return K_WriteFileWholePlaced(path, data, size, error, nullptr);
}

int K_OpenFileForReading(const char* path, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    if (!path || !*path) {
        *error = ENOENT;
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    struct stat st;
    int code = fstat(fd, &st) != 0    ? errno
               : S_ISDIR(st.st_mode)  ? EISDIR
               : !S_ISREG(st.st_mode) ? ENOTSUP
                                      : 0;
    if (!code) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) code = errno;
    }
    if (code) {
        close(fd);
        *error = code;
        return -1;
    }
    return fd;
}
