// Files written whole or not at all, by one set of rules for every writer of the editor and its
// plugins: the bytes go to a temporary file beside the target, which is synced to the disk and then
// renamed over it, and the folder is synced after. A failed write, sync, close or rename fails the
// save with the system's errno and leaves the old file as it was. A symbolic link is written
// through (the link stays, the file it names gets the bytes), a file the user may not write is
// refused (EACCES), a replaced file keeps its mode and, where the system lets the user, its group;
// where it does not, the group the file gets has no more rights than everyone (0640 becomes 0600).
// A folder or a device at the path is refused (EISDIR, ENOTSUP): they are not files to replace.
//
// One saver of a file at a time: the temporary file has a fixed name per target and is held
// locked from its creation until it is in place, so a second save of the file is refused (EBUSY)
// while one is under way. One a killed save left is cleared by the next save of that file; one
// this process cannot open and lock (another user's) is never cleared, and refuses the save
// (EACCES); a folder or anything else not a file at that name refuses it too (EEXIST).
// A file system without locks (flock answers ENOLCK, EINVAL or EOPNOTSUPP) cannot tell a killed
// save's file from a live one: there each save writes to a name of its own, made anew
// (".level.saving-Xy3k9Q.map"), so no file left at any name stops a save, none is cleared, and
// two saves of one file are not kept apart (each puts a whole file in place).
#pragma once

#include <stddef.h>

#include "kstdlib/kexport.h"

#ifndef __cplusplus
#include <stdbool.h>
#endif

typedef struct KWholeFile KWholeFile;

KSTDLIB_BEGIN
// Starts the file that will replace `path`. Null, with *error set to an errno value, when the
// target may not be written or the temporary file cannot be made.
KSTDLIB_API KWholeFile* K_WholeFileOpen(const char* path, int* error);
// The same for the name itself, as rename(2) replaces it: a symbolic link at `path` is replaced by
// the file, and the file it names is never written. A name that is no link is opened as above.
KSTDLIB_API KWholeFile* K_WholeFileOpenNoFollow(const char* path, int* error);
// K_WholeFileOpen (with `follow` false, K_WholeFileOpenNoFollow) for a file made as cp makes a
// copy: a new file is made with the permission bits of `mode` less the user's mask (or as the
// folder's default ACL says), the user's own, in the user's group (or the folder's); a file replaced
// keeps its mode, and its group by the rules above. The superuser's copy keeps its owner too, as cp
// writing into it would; another user's copy is that user's own, a new file put in its place.
KSTDLIB_API KWholeFile* K_WholeFileOpenWithMode(const char* path, unsigned int mode, bool follow, int* error);
// Appends bytes; false once any write failed (every later call fails with the first error).
KSTDLIB_API bool K_WholeFileWrite(KWholeFile* file, const void* data, size_t size);
// The temporary file's path, for a writer that fills it by name instead (it is synced by name too):
// the fixed name, or the save's own on a file system without locks.
KSTDLIB_API const char* K_WholeFileTemporaryPath(KWholeFile* file);
// The permission bits the file gets in place of the replaced file's mode (or the new file's usual
// one), as a copy takes its source's.
KSTDLIB_API void K_WholeFileSetMode(KWholeFile* file, unsigned int mode);
// The group the mode given above was meant for (a copy's source's): the file gets that group, in
// place of a replaced file's, where the system lets the user (a member of it), so a backup of a
// team's file stays the team's. Where the file ends up in another group (the user's own), that
// group gets no more than everyone: a copy of a 0640 file of a group the user is not in is not
// readable by the user's group. Such a copy is the user's own (the superuser's, the owner given
// below, else its own), never the owner's of a copy it replaces.
KSTDLIB_API void K_WholeFileSetModeGroup(KWholeFile* file, unsigned int group);
// The owner the mode was meant for (the source's of a copy that stands for it, a backup or a moved
// file, as cp -p and mv keep it; a plain copy names none, as cp): the superuser's copy is that
// user's, with the group given above, so that a backup of a user's private file stays readable by
// that user. Another user cannot give a file away: its copy stays its own.
KSTDLIB_API void K_WholeFileSetModeOwner(KWholeFile* file, unsigned int owner);
// Syncs the temporary file without replacing the target yet, so that two files can be made safe
// before either is put in place; the file stays locked until the commit or the cancel. Idempotent;
// false with the error once anything failed.
KSTDLIB_API bool K_WholeFileSync(KWholeFile* file);
// Syncs (when not yet done), renames the temporary file over the target and syncs the folder; the
// handle is freed whatever the result. On failure *error holds the errno value and the target is
// as it was, except after the rename, when only the folder's sync failed.
KSTDLIB_API bool K_WholeFileCommit(KWholeFile* file, int* error);
// The commit, telling in *placed (when given) whether the new file is in place: true on success,
// and also when only the folder's sync failed after the rename (false returned, *error its reason),
// where the file holds the new bytes but the disk may not have the rename yet.
KSTDLIB_API bool K_WholeFileCommitPlaced(KWholeFile* file, int* error, bool* placed);
// Drops the temporary file and frees the handle; null is ignored.
KSTDLIB_API void K_WholeFileCancel(KWholeFile* file);
// The first errno value a call on this file failed with; 0 while none failed.
KSTDLIB_API int K_WholeFileError(const KWholeFile* file);
// 0 when the file at `path` (links followed) may be replaced by these rules, else the errno value
// a save of it is refused with: EISDIR, ENOTSUP (a pipe, a device), EACCES, ELOOP. Nothing is
// opened, so a pipe or a device is refused before anything reads or writes it.
KSTDLIB_API int K_WholeFileRefusal(const char* path);
// The system lets the superuser write every file; these rules hold it to the mode bits of its
// class, so that another user's file, or one made read-only, is refused to every user alike
// (EACCES above). K_WholeFileRuleRefusal tells whether that rule, not the system, refuses the file
// at `path` (links followed), and why: K_RULE_OTHER_USERS_FILE, K_RULE_READ_ONLY_FILE (the
// superuser's own file), else K_RULE_NONE (the rule lets it write the file, the user is not the
// superuser, or there is no file).
enum { K_RULE_NONE = 0, K_RULE_OTHER_USERS_FILE = 1, K_RULE_READ_ONLY_FILE = 2 };
KSTDLIB_API int K_WholeFileRuleRefusal(const char* path);
// The fixed temporary file saves of `path` write first (links followed), into buffer; its length,
// or 0 when it does not fit. A save refused by that file (another save's, another user's, a
// folder) names it.
KSTDLIB_API size_t K_WholeFileTemporaryName(const char* path, char* buffer, size_t size);
// The whole of `data` as the file at `path`, by the rules above.
KSTDLIB_API bool K_WriteFileWhole(const char* path, const void* data, size_t size, int* error);
// The same, telling in *placed whether the file is in place, as K_WholeFileCommitPlaced does.
KSTDLIB_API bool K_WriteFileWholePlaced(const char* path, const void* data, size_t size, int* error,
                                        bool* placed);
// A descriptor for reading the file at `path` (links followed) when it is a regular file; -1 with
// *error set otherwise: EISDIR for a folder, ENOTSUP for a pipe, a device or a socket, else the
// system's errno. The open does not wait (a pipe with no writer would block it) and the test is
// made on the descriptor that is then read, so a pipe put at the name after a look is never read.
// The descriptor blocks again once checked, and is closed in started programs.
KSTDLIB_API int K_OpenFileForReading(const char* path, int* error);
KSTDLIB_END
