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
#include <sys/stat.h>
#include <unistd.h>

#include <string>

struct KWholeFile {
    std::string target;    // the file replaced, links followed
    std::string temporary; // beside it
    int fd = -1;
    int error = 0;
    bool named = false;     // handed out by name: a writer of its own may have filled it
    bool synced = false;    // synced and closed
    bool keepMode = false;  // the target exists: its mode and owner stay
    bool modeGiven = false; // the writer chose the mode
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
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

// 0 when the file may be written, else why not: the system's word for users (a read-only file
// system too); for the superuser, the mode bits its class would have, so that a file made
// read-only, or another user's file, is refused to every user alike.
int writeRefusal(const std::string& path, const struct stat& st) {
    const uid_t user = geteuid();
    if (user != 0) return access(path.c_str(), W_OK) == 0 ? 0 : errno;
    const mode_t bit = st.st_uid == user ? S_IWUSR : inGroup(st.st_gid) ? S_IWGRP : S_IWOTH;
    return (st.st_mode & bit) ? 0 : EACCES;
}

// ".level.saving.map" beside "level.map": the suffix is kept for writers that go by it, the dot
// hides it, and the name is the same at every save of that file.
std::string temporaryFor(const std::string& target) {
    std::string name = nameOf(target);
    const size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string suffix = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    const size_t room = NAME_MAX - suffix.size() - sizeof(".saving");
    if (base.size() > room) base.resize(room);
    return folderOf(target) + "/." + base + ".saving" + suffix;
}

// A temporary file of our own, clearing one a killed save left; one that another save holds
// locked now is left to it.
int makeTemporary(const std::string& path, mode_t mode, int* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL) {
                *error = errno;
                close(fd);
                unlink(path.c_str());
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) break;
        const int old = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (old >= 0 && flock(old, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(old);
            *error = EBUSY;
            return -1;
        }
        const bool cleared = unlink(path.c_str()) == 0 || errno == ENOENT;
        const int cause = errno;
        if (old >= 0) close(old);
        if (!cleared) {
            *error = cause;
            return -1;
        }
    }
    *error = errno;
    return -1;
}

bool fail(KWholeFile* file, int code) {
    if (!file->error) file->error = code ? code : EIO;
    return false;
}

int syncFolder(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int code = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && !code) code = errno;
    return code;
}

} // namespace

KWholeFile* K_WholeFileOpen(const char* path, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    if (!path || !*path) {
        *error = ENOENT;
        return nullptr;
    }
    auto* file = new KWholeFile;
    file->target = path;
    if (const int code = followLinks(file->target)) {
        *error = code;
        delete file;
        return nullptr;
    }
    struct stat st;
    if (stat(file->target.c_str(), &st) == 0) {
        int refused = 0;
        if (S_ISDIR(st.st_mode))
            refused = EISDIR;
        else if (!S_ISREG(st.st_mode))
            refused = ENOTSUP; // a device or a pipe is not replaced by a file
        else
            refused = writeRefusal(file->target, st);
        if (refused) {
            *error = refused;
            delete file;
            return nullptr;
        }
        file->keepMode = true;
        file->mode = st.st_mode & 07777;
        file->owner = st.st_uid;
        file->group = st.st_gid;
    } else if (errno != ENOENT) {
        *error = errno;
        delete file;
        return nullptr;
    }
    file->temporary = temporaryFor(file->target);
    // A new file gets what the user's mask leaves of rw for all, as any new file would; a
    // replaced one gets its mode at the sync, and nobody else may read the bytes before that.
    file->fd = makeTemporary(file->temporary, file->keepMode ? 0600 : 0666, error);
    if (file->fd < 0) {
        delete file;
        return nullptr;
    }
    return file;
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

const char* K_WholeFileTemporaryPath(KWholeFile* file) {
    if (!file) return nullptr;
    file->named = true;
    return file->temporary.c_str();
}

void K_WholeFileSetMode(KWholeFile* file, unsigned int mode) {
    if (!file) return;
    file->mode = static_cast<mode_t>(mode & 07777);
    file->modeGiven = true;
}

bool K_WholeFileSync(KWholeFile* file) {
    if (!file) return false;
    if (file->error) return false;
    if (file->synced) return true;
    // A writer that filled the file by name may have put another file there (written whole in
    // turn): that one is synced and given the mode.
    int fd = file->fd;
    if (file->named) {
        struct stat mine, named;
        if (fstat(file->fd, &mine) != 0) return fail(file, errno);
        if (lstat(file->temporary.c_str(), &named) != 0) return fail(file, errno);
        if (!S_ISREG(named.st_mode)) return fail(file, EINVAL);
        if (named.st_ino != mine.st_ino || named.st_dev != mine.st_dev) {
            close(file->fd);
            file->fd = open(file->temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (file->fd < 0) return fail(file, errno);
            fd = file->fd;
        }
    }
    if (fsync(fd) != 0) return fail(file, errno);
    if (file->keepMode || file->modeGiven)
        if (fchmod(fd, file->mode) != 0) return fail(file, errno);
    // The superuser keeps the owner of a file it replaces; others own what they write.
    if (file->keepMode && geteuid() == 0) (void)!fchown(fd, file->owner, file->group);
    file->fd = -1;
    if (close(fd) != 0) return fail(file, errno);
    file->synced = true;
    return true;
}

bool K_WholeFileCommit(KWholeFile* file, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    if (!file) {
        *error = EINVAL;
        return false;
    }
    if (!K_WholeFileSync(file)) {
        *error = file->error;
        K_WholeFileCancel(file);
        return false;
    }
    if (rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        *error = errno;
        K_WholeFileCancel(file);
        return false;
    }
    // The rename is on the disk only once the folder is; a folder that cannot be synced
    // (EINVAL: the file system has no such call) is no failure.
    const int code = syncFolder(file->target);
    delete file;
    if (code && code != EINVAL && code != EROFS) {
        *error = code;
        return false;
    }
    return true;
}

void K_WholeFileCancel(KWholeFile* file) {
    if (!file) return;
    if (file->fd >= 0) close(file->fd);
    unlink(file->temporary.c_str());
    delete file;
}

int K_WholeFileError(const KWholeFile* file) {
    return file ? file->error : EINVAL;
}

bool K_WriteFileWhole(const char* path, const void* data, size_t size, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    KWholeFile* file = K_WholeFileOpen(path, error);
    if (!file) return false;
    if (!K_WholeFileWrite(file, data, size)) {
        *error = file->error;
        K_WholeFileCancel(file);
        return false;
    }
    return K_WholeFileCommit(file, error);
}
