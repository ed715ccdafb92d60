/*
 * Replaces write, read, the open and stat families, fsync, fdatasync, close, rename, unlink and
 * flock with definitions that first ask a per-kind Fault slot whether to fail, and otherwise pass
 * the call on to the next definition of the same name. A cSyscallFault fills and arms the slot for
 * its kind, and its destructor disarms it. Calls by descriptor recover a path through
 * /proc/self/fd, then take the same failureFor path as calls by name. failureFor counts matches,
 * lets `skip` of them through, fails up to `times` with the stored errno and records each failed
 * path, which the accessors read under the slot's mutex.
 */
#include "SyscallFault.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One slot per kind. `armed` is atomic so unarmed calls return without taking the mutex, and every
// other field is read and written under `lock`.
struct Fault {
    std::atomic<bool> armed{false};
    int error = 0;
    std::string folder;
    // Zero means no limit: the cut-off in failureFor applies only when this is positive.
    int times = 0;
    int skip = 0;
    int failed = 0;
    int matched = 0;
    std::vector<std::string> failedNames;
    std::mutex lock;
};

// Counts on ShortRead being the last enumerator; a kind added after it would index past the array.
constexpr int kKinds = static_cast<int>(SyscallKind::ShortRead) + 1;

// A function-local static, so the slots are built on first use, even by a replaced call made
// before main.
Fault& fault(SyscallKind kind) {
    static Fault faults[kKinds];
    return faults[static_cast<int>(kind)];
}

// RTLD_NEXT finds the definition that comes after this one in lookup order. Each replacement
// caches the result in its own static.
template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Under the folder; with a '*' at its end, under any folder whose name begins so.
bool under(const std::string& folder, const char* path) {
    // With "/tmp/t*" the comparison covers "/tmp/t", so "/tmp/test/a" matches. Without the star,
    // "/tmp/t" matches "/tmp/t" and "/tmp/t/a" but not "/tmp/tx".
    if (!folder.empty() && folder.back() == '*')
        return path && std::strncmp(path, folder.c_str(), folder.size() - 1) == 0;
    return path && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
           (path[folder.size()] == '/' || path[folder.size()] == '\0');
}

// Whether this call fails, and with which errno.
int failureFor(SyscallKind kind, const char* path) {
    Fault& f = fault(kind);
    if (!f.armed.load(std::memory_order_acquire)) return 0;
    std::lock_guard<std::mutex> guard(f.lock);
    // FolderSync needs the exact folder name, so the files and subfolders inside it never match.
    // Other kinds match anything under the folder.
    if (kind == SyscallKind::FolderSync ? f.folder != path : !under(f.folder, path)) return 0;
    ++f.matched;
    // Skipped calls still count in `matched` but not in `failed`.
    if (f.skip > 0) {
        --f.skip;
        return 0;
    }
    // Once `times` failures have been given, later matches pass through, and the counts stay as
    // they are.
    if (f.times > 0 && f.failed >= f.times) return 0;
    ++f.failed;
    f.failedNames.emplace_back(path);
    return f.error;
}

// The regular file behind a descriptor; null for pipes, sockets and the terminal.
int failureForDescriptor(SyscallKind kind, int fd) {
    if (!fault(kind).armed.load(std::memory_order_acquire)) return 0;
    struct stat st;
    // Only regular files and folders can be matched; a failed fstat also lets the call through.
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) return 0;
    if (kind == SyscallKind::FolderSync && !S_ISDIR(st.st_mode)) return 0;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    // One byte is kept back for the terminator written below. A zero or failed length lets the
    // call through.
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    return failureFor(kind, path);
}

// The data that did not reach the disk is gone: the system drops the error once it reported it.
bool failedSync(int fd) {
    // Sync is checked first, so on a folder descriptor an armed Sync fault wins over FolderSync.
    int error = failureForDescriptor(SyscallKind::Sync, fd);
    if (!error) error = failureForDescriptor(SyscallKind::FolderSync, fd);
    if (error) errno = error;
    return error != 0;
}

// The mode argument of an open that creates.
mode_t openMode(int flags, va_list args) {
    // O_TMPFILE shares bits with O_DIRECTORY, so the whole mask is compared. The mode is read only
    // when the call supplies one; otherwise 0 is passed on.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// A call by name: a name relative to another folder's descriptor is not matched.
int failedByName(SyscallKind kind, int folder, const char* path) {
    // A relative name with AT_FDCWD reaches failureFor as written. It therefore matches only if
    // the armed folder name is also relative.
    if (!path || (path[0] != '/' && folder != AT_FDCWD)) return 0;
    return failureFor(kind, path);
}

} // namespace

cSyscallFault::cSyscallFault(SyscallKind kind, int error, const std::string& folder, int times, int skip)
    : m_kind(kind) {
    // Settings and counters are replaced under the lock before arming, so a new fault starts from
    // zero and overwrites any other fault of the same kind.
    Fault& f = fault(kind);
    std::lock_guard<std::mutex> guard(f.lock);
    f.error = error;
    f.folder = folder;
    // Trailing slashes are dropped so "/a/b/" behaves like "/a/b". The loop stops at one
    // character, keeping "/" itself.
    while (f.folder.size() > 1 && f.folder.back() == '/')
        f.folder.pop_back();
    f.times = times;
    f.skip = skip;
    f.failed = 0;
    f.matched = 0;
    f.failedNames.clear();
    // The release store pairs with the acquire loads in failureFor and failureForDescriptor.
    f.armed.store(true, std::memory_order_release);
}

cSyscallFault::~cSyscallFault() {
    // Only disarms: the counts and names stay until the next fault of this kind is constructed.
    fault(m_kind).armed.store(false, std::memory_order_release);
}

int cSyscallFault::failed() const {
    Fault& f = fault(m_kind);
    std::lock_guard<std::mutex> guard(f.lock);
    return f.failed;
}

int cSyscallFault::matched() const {
    Fault& f = fault(m_kind);
    std::lock_guard<std::mutex> guard(f.lock);
    return f.matched;
}

std::vector<std::string> cSyscallFault::failedNames() const {
    Fault& f = fault(m_kind);
    std::lock_guard<std::mutex> guard(f.lock);
    // A copy taken under the lock, so later failures do not change it.
    return f.failedNames;
}

const char* SyscallKind_Name(SyscallKind kind) {
    switch (kind) {
    case SyscallKind::Write:
        return "write";
    case SyscallKind::Sync:
        return "sync";
    case SyscallKind::Close:
        return "close";
    case SyscallKind::Rename:
        return "rename";
    case SyscallKind::FolderSync:
        return "folder fsync";
    case SyscallKind::Lock:
        return "flock";
    case SyscallKind::Unlink:
        return "unlink";
    case SyscallKind::Open:
        return "open";
    case SyscallKind::Read:
        return "read";
    case SyscallKind::Stat:
        return "stat";
    case SyscallKind::ShortRead:
        return "short read";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// The replacements: the program's own definitions come before the C library's for every caller.
extern "C" {

// The failure comes before any byte is written, so the file is left unchanged by this call.
__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (const int error = failureForDescriptor(SyscallKind::Write, fd)) {
        errno = error;
        return -1;
    }
    return real(fd, data, size);
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (const int error = failureForDescriptor(SyscallKind::Read, fd)) {
        errno = error;
        return -1;
    }
    // ShortRead shrinks the request rather than failing it: a read of 10 asks for 5, and one of 3
    // asks for 1. A read of 1 is left as is, so at least one byte is asked for.
    if (size > 1 && failureForDescriptor(SyscallKind::ShortRead, fd)) size /= 2;
    return real(fd, data, size);
}

// Qt opens by open64, the program and the C library's stdio by open and openat.
#define ZARV_OPEN(function, parameters, folder, ...)                                                         \
    __attribute__((visibility("default"))) int function parameters {                                         \
        static const auto real = next<int(*) parameters>(#function);                                         \
        va_list args;                                                                                        \
        va_start(args, flags);                                                                               \
        const mode_t mode = openMode(flags, args);                                                           \
        va_end(args);                                                                                        \
        if (zarv_before_open && folder == AT_FDCWD) zarv_before_open(path, flags);                           \
        if (const int error = failedByName(SyscallKind::Open, folder, path)) {                               \
            errno = error;                                                                                   \
            return -1;                                                                                       \
        }                                                                                                    \
        return real(__VA_ARGS__, flags, mode);                                                               \
    }
// zarv_before_open is weak, so it is null unless defined elsewhere. It sees only opens relative to
// the working folder, and it runs before the fault check.
ZARV_OPEN(open, (const char* path, int flags, ...), AT_FDCWD, path)
ZARV_OPEN(open64, (const char* path, int flags, ...), AT_FDCWD, path)
ZARV_OPEN(openat, (int folder, const char* path, int flags, ...), folder, folder, path)
ZARV_OPEN(openat64, (int folder, const char* path, int flags, ...), folder, folder, path)
#undef ZARV_OPEN

// Qt asks by statx (by stat64 and lstat64 where the system lacks it); the program and the C library
// by the others. One symbol each, though the C library makes stat and stat64 one function.
#define ZARV_STAT(function, parameters, folder, ...)                                                         \
    __attribute__((visibility("default"))) int function parameters {                                         \
        static const auto real = next<int(*) parameters>(#function);                                         \
        if (const int error = failedByName(SyscallKind::Stat, folder, path)) {                               \
            errno = error;                                                                                   \
            return -1;                                                                                       \
        }                                                                                                    \
        return real(__VA_ARGS__);                                                                            \
    }
ZARV_STAT(stat, (const char* path, struct stat* status), AT_FDCWD, path, status)
ZARV_STAT(stat64, (const char* path, struct stat64* status), AT_FDCWD, path, status)
ZARV_STAT(lstat, (const char* path, struct stat* status), AT_FDCWD, path, status)
ZARV_STAT(lstat64, (const char* path, struct stat64* status), AT_FDCWD, path, status)
ZARV_STAT(fstatat, (int folder, const char* path, struct stat* status, int flags), folder, folder, path,
          status, flags)
ZARV_STAT(fstatat64, (int folder, const char* path, struct stat64* status, int flags), folder, folder, path,
          status, flags)
ZARV_STAT(statx, (int folder, const char* path, int flags, unsigned int mask, struct statx* status), folder,
          folder, path, flags, mask, status)
// Whether a file is there, as Qt's QFileInfo::exists() asks.
ZARV_STAT(access, (const char* path, int how), AT_FDCWD, path, how)
ZARV_STAT(faccessat, (int folder, const char* path, int how, int flags), folder, folder, path, how, flags)
#undef ZARV_STAT

__attribute__((visibility("default"))) int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    // failedSync has already set errno when it returns true.
    return failedSync(fd) ? -1 : real(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return failedSync(fd) ? -1 : real(fd);
}

__attribute__((visibility("default"))) int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    // The fault is looked up before the real close, because the descriptor's path can no longer be
    // read once it is closed.
    const int error = failureForDescriptor(SyscallKind::Close, fd);
    // The descriptor is closed all the same, as the system does.
    const int result = real(fd);
    if (error) {
        errno = error;
        return -1;
    }
    return result;
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    // Only the destination name is matched, so a move into the folder fails while a move out of it
    // does not.
    if (const int error = failureFor(SyscallKind::Rename, to)) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

__attribute__((visibility("default"))) int unlink(const char* path) {
    static const auto real = next<int (*)(const char*)>("unlink");
    if (const int error = failureFor(SyscallKind::Unlink, path)) {
        errno = error;
        return -1;
    }
    return real(path);
}

__attribute__((visibility("default"))) int flock(int fd, int operation) {
    static const auto real = next<int (*)(int, int)>("flock");
    // Any operation on a matched descriptor fails, unlocking included.
    if (const int error = failureForDescriptor(SyscallKind::Lock, fd)) {
        errno = error;
        return -1;
    }
    return real(fd, operation);
}

} // extern "C"
