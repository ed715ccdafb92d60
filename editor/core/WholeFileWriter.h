// Files written whole or not at all, by the rules every writer of the program shares (kstdlib's
// kfile.h): a temporary file beside the target, synced and renamed over it; a failed write, sync,
// close or rename leaves the old file as it was and names the reason. A link is written through, a
// file the user may not write is refused, a replaced file keeps its mode.
#pragma once

#include <QFileDevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

struct KWholeFile;

// Which file the superuser's own rule refused a write of, where the system would have let it
// write (kstdlib's K_WholeFileRuleRefusal): another user's, or its own made read-only.
enum class RuleRefusal : uint8_t { None, OtherUsersFile, ReadOnlyFile };

// What a whole-file write came to. It cannot be dropped and has no truth value: a file in place
// whose folder alone the disk did not confirm holds the new bytes, and a caller that took it for
// a failure would write again over it, one that took it for a success would say nothing (or
// remove a moved file's source), so each caller says which it means.
struct [[nodiscard]] FileWriteResult {
    enum State : uint8_t {
        Failed,      // the old file (or none) stays; `error` says why
        Unconfirmed, // the new file is in place, its folder not confirmed on the disk; `error` says why
        Written,     // in place and confirmed
    };
    State state = Failed;
    QString error;
    // Set when the program's own rule refused the file, not the system (`error` then holds the
    // system's word for such a refusal, "Permission denied").
    RuleRefusal refusal = RuleRefusal::None;

    bool placed() const { return state != Failed; }
    bool confirmed() const { return state == Written; }
};

// What a write does with a symbolic link at its path: writes the file it names (a save), or
// replaces the link itself, as rename(2) would (a moved file).
enum class LinkAtPath : uint8_t { WrittenThrough, Replaced };

// What a copy stands for, which decides whose file it is. A backup and a moved file stand for their
// source, as cp -p and mv make them: they take its permissions and, where the user may, its group
// (the superuser's copy its owner too); a backup writes through a link at its name, a moved file
// replaces the link, as rename(2) does. A plain copy is what cp makes: a new file is the user's,
// with the source's permissions less the user's mask; a file it replaces keeps its mode, and its
// owner and group as a save keeps them; a link at its name is written through.
enum class CopyKind : uint8_t { Backup, Moved, Plain };

class cWholeFileWriter {
public:
    explicit cWholeFileWriter(const QString& path, LinkAtPath link = LinkAtPath::WrittenThrough);
    ~cWholeFileWriter(); // drops the temporary file unless committed
    cWholeFileWriter(const cWholeFileWriter&) = delete;
    cWholeFileWriter& operator=(const cWholeFileWriter&) = delete;

    // `newFile`, when given, is the permissions a new file is made with, less the user's mask, as cp
    // makes a copy; a replaced file keeps its mode all the same.
    bool open(std::optional<QFileDevice::Permissions> newFile = std::nullopt);
    // False (and the write cancelled) unless every byte was taken.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // The mode the file gets, in place of the replaced file's; `group`, when given, the group it was
    // meant for (a copy's source's), whose rights another group the file ends up in does not get;
    // `owner` the user it was meant for, whose file the superuser's copy is.
    void setMode(QFileDevice::Permissions permissions, std::optional<uint32_t> group = std::nullopt,
                 std::optional<uint32_t> owner = std::nullopt);
    // The temporary file, for a writer that fills it by name (a plugin's format); empty unless open.
    QString temporaryPath();
    // Makes the bytes safe on the disk without replacing the target yet (a backup staged before
    // the file it keeps is saved); false with the reason.
    bool sync();
    // Syncs, replaces the target and syncs its folder.
    FileWriteResult commit();
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    // Why the write failed, as the system says it ("No space left on device", "File too large").
    const QString& errorText() const { return m_error; }
    // Whether open() was refused by the program's own rule, not the system.
    RuleRefusal ruleRefusal() const { return m_refusal; }

private:
    bool fail(int code);

    QString m_path;
    LinkAtPath m_link;
    KWholeFile* m_file = nullptr;
    QString m_error;
    RuleRefusal m_refusal = RuleRefusal::None;
};

// Empty when the file at `path` may be replaced by a whole-file write, else why not, as the system
// says it ("Is a directory", "Operation not supported" for a pipe or a device, "Permission
// denied"). Nothing is opened: a pipe or a device is refused before anything reads or writes it.
QString File_WriteRefusal(const QString& path);

// The whole of `bytes` as the file at `path`; on failure the old file stays.
FileWriteResult File_WriteWhole(const QString& path, const QByteArray& bytes);
// A copy of `source` that replaces `destination` only when whole, its owner, group and mode as
// `kind` says.
FileWriteResult File_CopyWhole(const QString& source, const QString& destination,
                               CopyKind kind = CopyKind::Backup);
// The same copy left staged: synced beside the destination, put in place by the caller's commit()
// (or dropped with the writer). Null, with *error set, when the copy could not be made.
std::unique_ptr<cWholeFileWriter> File_StageCopy(const QString& source, const QString& destination,
                                                 QString* error, CopyKind kind = CopyKind::Backup);
