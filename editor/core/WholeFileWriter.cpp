#include "core/WholeFileWriter.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

#include "core/Platform.h"
#include "core/RegularFile.h"
#include "kstdlib/kfile.h"

cWholeFileWriter::cWholeFileWriter(const QString& path, LinkAtPath link) : m_path(path), m_link(link) {}

cWholeFileWriter::~cWholeFileWriter() {
    cancel();
}

bool cWholeFileWriter::fail(int code) {
    if (m_error.isEmpty()) m_error = QString::fromLocal8Bit(Plat_ErrorText(code ? code : EIO));
    cancel();
    return false;
}

namespace {

// Qt's owner bits stand beside the user's; the system's mode has the owner's alone.
unsigned int modeOf(QFileDevice::Permissions permissions) {
    static const struct {
        QFileDevice::Permission qt;
        unsigned int mode;
    } kBits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 0040}, {QFileDevice::WriteGroup, 0020}, {QFileDevice::ExeGroup, 0010},
        {QFileDevice::ReadOther, 0004}, {QFileDevice::WriteOther, 0002}, {QFileDevice::ExeOther, 0001}};
    unsigned int mode = 0;
    for (const auto& bit : kBits)
        if (permissions & bit.qt) mode |= bit.mode;
    return mode;
}

} // namespace

bool cWholeFileWriter::open(std::optional<QFileDevice::Permissions> newFile) {
    cancel();
    m_error.clear();
    m_refusal = RuleRefusal::None;
    int code = 0;
    const QByteArray path = QFile::encodeName(m_path);
    const bool replaced = m_link == LinkAtPath::Replaced;
    m_file = newFile    ? K_WholeFileOpenWithMode(path.constData(), modeOf(*newFile), !replaced, &code)
             : replaced ? K_WholeFileOpenNoFollow(path.constData(), &code)
                        : K_WholeFileOpen(path.constData(), &code);
    if (m_file) return true;
    fail(code);
    struct stat st;
    // The names below are those of the file a link leads to, not the link's own.
    if (replaced && lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
    // The superuser's own rule says "Permission denied" where the system would not: the caller
    // may say what refused it.
    if (code == EACCES) {
        const int rule = K_WholeFileRuleRefusal(path.constData());
        m_refusal = rule == K_RULE_OTHER_USERS_FILE ? RuleRefusal::OtherUsersFile
                    : rule == K_RULE_READ_ONLY_FILE ? RuleRefusal::ReadOnlyFile
                                                    : RuleRefusal::None;
    }
    // Refused by the file saves write first: the user sees which and what to do, wait for the save
    // under way, ask its owner, or remove what is not a save's file.
    char temporary[4096];
    if (K_WholeFileRefusal(path.constData()) != 0 ||
        !K_WholeFileTemporaryName(path.constData(), temporary, sizeof temporary) ||
        lstat(temporary, &st) != 0)
        return false;
    QString what;
    if (S_ISDIR(st.st_mode))
        what = QStringLiteral("is a folder, not a save's file: remove it to save");
    else if (!S_ISREG(st.st_mode))
        what = QStringLiteral("is not a file (a pipe, a device or a socket): remove it to save");
    else if (code == EBUSY)
        what = QStringLiteral("is held by another save of it under way: save again once it ends");
    else if (code == EACCES || code == EPERM)
        what =
            QStringLiteral("belongs to another user, whose save may be under way: ask that user, or remove "
                           "it once no save of theirs is under way");
    else
        return false;
    m_error = QStringLiteral("%1: \"%2\", the file saves of it are written to first, %3")
                  .arg(m_error, QFile::decodeName(temporary), what);
    return false;
}

bool cWholeFileWriter::write(const char* data, qint64 size) {
    if (failed() || !m_file) return false;
    if (size <= 0) return true;
    if (!K_WholeFileWrite(m_file, data, static_cast<size_t>(size))) return fail(K_WholeFileError(m_file));
    return true;
}

void cWholeFileWriter::setMode(QFileDevice::Permissions permissions, std::optional<uint32_t> group,
                               std::optional<uint32_t> owner) {
    if (m_file) K_WholeFileSetMode(m_file, modeOf(permissions));
    if (m_file && group) K_WholeFileSetModeGroup(m_file, *group);
    if (m_file && owner) K_WholeFileSetModeOwner(m_file, *owner);
}

QString cWholeFileWriter::temporaryPath() {
    return m_file ? QFile::decodeName(K_WholeFileTemporaryPath(m_file)) : QString();
}

bool cWholeFileWriter::sync() {
    if (failed() || !m_file) return false;
    return K_WholeFileSync(m_file) || fail(K_WholeFileError(m_file));
}

FileWriteResult cWholeFileWriter::commit() {
    FileWriteResult result;
    if (failed() || !m_file) {
        result.error = failed() ? m_error : QString::fromLocal8Bit(Plat_ErrorText(EBADF));
        return result;
    }
    KWholeFile* file = m_file;
    m_file = nullptr; // freed by the commit, whatever it says
    int code = 0;
    bool placed = false;
    if (K_WholeFileCommitPlaced(file, &code, &placed)) {
        result.state = FileWriteResult::Written;
        return result;
    }
    fail(code);
    result.state = placed ? FileWriteResult::Unconfirmed : FileWriteResult::Failed;
    result.error = m_error;
    return result;
}

void cWholeFileWriter::cancel() {
    K_WholeFileCancel(m_file);
    m_file = nullptr;
}

QString File_WriteRefusal(const QString& path) {
    const int code = K_WholeFileRefusal(QFile::encodeName(path).constData());
    return code ? QString::fromLocal8Bit(Plat_ErrorText(code)) : QString();
}

FileWriteResult File_WriteWhole(const QString& path, const QByteArray& bytes) {
    cWholeFileWriter writer(path);
    if (writer.open() && writer.write(bytes)) return writer.commit();
    return {FileWriteResult::Failed, writer.errorText()};
}

namespace {

// File_StageCopy, with why a copy that could not be made failed in *failed.
std::unique_ptr<cWholeFileWriter> stageCopy(const QString& source, const QString& destination,
                                            FileWriteResult* failed, CopyKind kind) {
    QString* error = &failed->error;
    // A pipe would wait for a writer and a device may never end: only a file is read, checked on
    // the descriptor that is read (a pipe put at the name after any look is refused too).
    QFile in(source);
    if (!File_OpenRegular(in, error)) return nullptr;
    auto out = std::make_unique<cWholeFileWriter>(
        destination, kind == CopyKind::Moved ? LinkAtPath::Replaced : LinkAtPath::WrittenThrough);
    // Qt takes the permissions from the open descriptor.
    const bool plain = kind == CopyKind::Plain;
    bool ok = plain ? out->open(in.permissions()) : out->open();
    QByteArray block(1 << 16, '\0');
    while (ok) {
        const qint64 count = in.read(block.data(), block.size());
        if (count < 0) {
            *error = in.errorString();
            return nullptr; // the writer drops its temporary file
        }
        if (count == 0) break;
        ok = out->write(block.constData(), count);
    }
    // A copy that stands for its source is its source's owner's and group's, as far as the user may.
    struct stat st;
    if (ok && !plain) {
        const bool known = fstat(in.handle(), &st) == 0;
        out->setMode(in.permissions(), known ? std::optional<uint32_t>(st.st_gid) : std::nullopt,
                     known ? std::optional<uint32_t>(st.st_uid) : std::nullopt);
    }
    if (!ok || !out->sync()) {
        *error = out->errorText();
        failed->refusal = out->ruleRefusal();
        return nullptr;
    }
    return out;
}

} // namespace

std::unique_ptr<cWholeFileWriter> File_StageCopy(const QString& source, const QString& destination,
                                                 QString* error, CopyKind kind) {
    FileWriteResult failed;
    std::unique_ptr<cWholeFileWriter> copy = stageCopy(source, destination, &failed, kind);
    if (!copy && error) *error = failed.error;
    return copy;
}

FileWriteResult File_CopyWhole(const QString& source, const QString& destination, CopyKind kind) {
    FileWriteResult result;
    std::unique_ptr<cWholeFileWriter> copy = stageCopy(source, destination, &result, kind);
    return copy ? copy->commit() : result;
}
