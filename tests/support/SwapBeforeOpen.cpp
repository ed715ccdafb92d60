/*
 * Shared state and hooks behind cSwapBeforeOpen and cCreatedNames: the program's own open wrappers
 * call zarv_before_open, and the fopen and fopen64 defined here check first, then forward to the
 * next definition dlsym finds. Each guard object fills its globals under a mutex and then sets an
 * atomic flag, so the hooks test the flag without the lock and lock only when armed. One set of
 * globals backs each class, so a new object replaces the last one's settings and any destructor
 * disarms.
 */
#include "SwapBeforeOpen.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <sys/types.h>
#include <vector>

namespace {

std::mutex s_lock;
std::string s_path;
std::string s_replacement;
int s_skip = 0;
std::atomic<bool> s_armed{false};
std::atomic<bool> s_swapped{false};

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void swapBefore(const char* path, bool reading) {
    if (!reading || !s_armed.load(std::memory_order_acquire) || !path) return;
    const std::lock_guard<std::mutex> guard(s_lock);
    // A name matches exactly or as a pattern with FNM_PATHNAME, where "*" stops at "/"; the flag
    // is read again under the lock because a destructor may have cleared it meanwhile.
    if (!s_armed.load() || (s_path != path && fnmatch(s_path.c_str(), path, FNM_PATHNAME) != 0)) return;
    // skip counts matching reads down: with skip 1 the first read passes and the second renames.
    if (s_skip-- > 0) return;
    // Disarmed before renaming, so at most one swap happens per arming even if the rename fails.
    s_armed.store(false);
    if (std::rename(s_replacement.c_str(), path) == 0) s_swapped.store(true);
}

std::mutex s_recordLock;
std::string s_recordPattern;
std::vector<std::string> s_created;
std::atomic<bool> s_recording{false};

void recordCreated(const char* path, int flags) {
    if ((flags & (O_CREAT | O_TRUNC)) != (O_CREAT | O_TRUNC) ||
        !s_recording.load(std::memory_order_acquire) || !path)
        return;
    const std::lock_guard<std::mutex> guard(s_recordLock);
    if (s_recording.load() && fnmatch(s_recordPattern.c_str(), path, 0) == 0) s_created.emplace_back(path);
}

} // namespace

cCreatedNames::cCreatedNames(const std::string& pattern) {
    const std::lock_guard<std::mutex> guard(s_recordLock);
    s_recordPattern = pattern;
    s_created.clear();
    s_recording.store(true, std::memory_order_release);
}

cCreatedNames::~cCreatedNames() {
    s_recording.store(false);
}

std::vector<std::string> cCreatedNames::names() const {
    const std::lock_guard<std::mutex> guard(s_recordLock);
    return s_created;
}

cSwapBeforeOpen::cSwapBeforeOpen(const std::string& path, const std::string& replacement, int skip) {
    const std::lock_guard<std::mutex> guard(s_lock);
    s_path = path;
    s_replacement = replacement;
    s_skip = skip;
    s_swapped.store(false);
    s_armed.store(true, std::memory_order_release);
}

cSwapBeforeOpen::~cSwapBeforeOpen() {
    s_armed.store(false);
}

bool cSwapBeforeOpen::swapped() const {
    return s_swapped.load();
}

extern "C" {

// Called by the test program's open and open64 (SyscallFault.cpp), which are the program's own.
void zarv_before_open(const char* path, int flags) {
    recordCreated(path, flags);
    swapBefore(path, (flags & O_ACCMODE) == O_RDONLY);
}

__attribute__((visibility("default"))) FILE* fopen(const char* path, const char* how) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    // A mode starting with "r" and holding no "+" counts as reading; fopen never records created
    // names.
    swapBefore(path, how && how[0] == 'r' && !std::strchr(how, '+'));
    return real(path, how);
}

__attribute__((visibility("default"))) FILE* fopen64(const char* path, const char* how) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    swapBefore(path, how && how[0] == 'r' && !std::strchr(how, '+'));
    return real(path, how);
}

} // extern "C"
