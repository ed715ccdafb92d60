// Fails the system calls by which files reach the disk and come back from it, as a full disk, a
// quota, a failing disk, a network folder or a process out of descriptors would: open, read, write,
// fsync/fdatasync, close, rename, unlink and the stat family, on files under one folder only; and
// flock, as a file system without locks answers it. The calls are replaced in the test program
// itself, so every writer fails alike wherever it lives (the editor, kstdlib, a plugin loaded
// through the host, Qt). One fault of each kind at a time, so a failing disk can be met on a file
// system without locks.
#pragma once

#include <string>
#include <vector>

// FolderSync fails the sync of the folder itself only (not of the files or folders in it): a
// whole-file write meets it after its rename, with the new file in place.
// Open fails the opening of a file or folder by its name (open, openat and their 64-bit forms; a
// name relative to a descriptor other than the working folder's is not matched).
// Stat fails the look-up of a file's status by its name (stat, lstat, fstatat, statx and their
// 64-bit forms, by which Qt asks, and access and faccessat, by which it asks whether a file is
// there; matched as Open is). The status of an open descriptor (fstat, a
// statx of an empty name) is not failed.
// ShortRead does not fail a read: it gives fewer bytes than asked for (half, at least one), as a
// network file system may, and the reader asks again for the rest; `error` only has to be nonzero.
enum class SyscallKind { Write, Sync, Close, Rename, FolderSync, Lock, Unlink, Open, Read, Stat, ShortRead };

class cSyscallFault {
public:
    // Fails the matching calls on files under `folder` (under every folder whose name begins so,
    // with a '*' at its end) with `error`: the first `times` of them
    // (0: every one from then on), after `skip` calls that go through.
    cSyscallFault(SyscallKind kind, int error, const std::string& folder, int times = 0, int skip = 0);
    ~cSyscallFault();
    cSyscallFault(const cSyscallFault&) = delete;
    cSyscallFault& operator=(const cSyscallFault&) = delete;

    // How many calls failed so far.
    int failed() const;
    // How many calls matched so far, failed or let through: with a `skip` larger than any count,
    // the calls a run makes there.
    int matched() const;
    // The files of the calls that failed, in their order: which ones a sweep with `skip` met.
    std::vector<std::string> failedNames() const;

private:
    SyscallKind m_kind;
};

const char* SyscallKind_Name(SyscallKind kind);

// Called before each open by name the program makes, where a support file defines it (the swap of
// SwapBeforeOpen.h): the test program has one replacement of each call.
extern "C" void zarv_before_open(const char* path, int flags) __attribute__((weak));
