// The settings file's text: the table's file order, and the whole write of the file with its
// read-back (the lines kept of the old file are judged in SettingsFileLines.cpp).
#include "mainwindow/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Platform.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/RegularFile.h"
#include "core/WholeFileWriter.h"

// ---- File order ----

namespace {

struct IniSection {
    QByteArray name;
    QList<QByteArray> lines;
};

int32_t sectionRank(const QByteArray& name) {
    if (name == "General") return 0;
    int32_t rank = 1;
    const char* last = "";
    for (const SettingKey& key : Settings_KeyTable()) {
        if (qstrcmp(key.group, last) == 0) continue;
        last = key.group;
        if (name == key.group) return rank;
        ++rank;
    }
    if (name == "ColorSchemeCustom") return rank;
    return rank + 1;
}

int32_t keyRank(const QByteArray& section, const QByteArray& line) {
    const QByteArray key = line.left(line.indexOf('=')).trimmed();
    const QByteArray group = section == "General" ? QByteArray() : section;
    int32_t index = 0;
    for (const SettingKey& row : Settings_KeyTable()) {
        if (group == row.group && key == row.key) return index;
        ++index;
    }
    if (group == kRecentGroup && key.startsWith("RecentFile")) {
        bool ok = false;
        const int32_t n = key.mid(10).toInt(&ok);
        if (ok) return index + n;
    }
    return INT_MAX;
}

} // namespace

QByteArray Settings_InFileOrder(const QByteArray& written) {
    QList<IniSection> sections;
    for (QByteArray line : written.split('\n')) {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.append(IniSection{line.mid(1, line.size() - 2), {}});
            continue;
        }
        if (sections.isEmpty()) sections.append(IniSection{"General", {}});
        sections.last().lines.append(line);
    }
    std::stable_sort(sections.begin(), sections.end(), [](const IniSection& a, const IniSection& b) {
        return sectionRank(a.name) < sectionRank(b.name);
    });
    QByteArray text;
    for (IniSection& section : sections) {
        std::stable_sort(section.lines.begin(), section.lines.end(),
                         [&](const QByteArray& a, const QByteArray& b) {
                             return keyRank(section.name, a) < keyRank(section.name, b);
                         });
        if (!text.isEmpty()) text += '\n';
        text += '[' + section.name + "]\n";
        for (const QByteArray& line : section.lines)
            text += line + '\n';
    }
    return text;
}

bool Settings_PutInFileOrder(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    return File_WriteWhole(path, Settings_InFileOrder(in.readAll())).placed();
}

namespace {

// Equal as the settings class reads them back: what it wrote as a bool or a number comes back as
// text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

QString systemText(int code) {
    return QString::fromLocal8Bit(Plat_ErrorText(code));
}

// What a file system without locks (some network and FUSE ones) answers a lock with.
bool noLocks(int code) {
    return code == ENOLCK || code == EINVAL || code == EOPNOTSUPP;
}

// Whether the descriptor is still the file at `path`, not one a clearing save unlinked meanwhile.
bool stillAt(int fd, const QByteArray& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The file in a scratch folder whose lock holds it.
constexpr char kLockFile[] = "lock";

// A save's scratch folder beside the settings file, held for its life by a lock on a file in it:
// saves of the file by other programs clear only the folders no save holds (a killed one's), never
// a live one. On a file system without locks none is cleared (a leftover cannot be told from a live
// save), and each save still has a folder of its own.
class cScratchFolder {
public:
    cScratchFolder(const QString& folder, const QString& prefix) {
        for (const QFileInfo& left :
             QDir(folder).entryInfoList({prefix + QLatin1Char('*')},
                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            clearUnheld(left.absoluteFilePath());
        // A folder that a clearing save took between its making and its lock is made anew.
        for (int32_t attempt = 0; attempt < 64 && m_path.isEmpty(); ++attempt)
            if (!make(folder + QLatin1Char('/') + prefix)) return;
        if (m_path.isEmpty()) m_error = systemText(EBUSY);
    }
    ~cScratchFolder() {
        if (!m_path.isEmpty()) QDir(m_path).removeRecursively();
        if (m_lock >= 0) ::close(m_lock); // only once the folder is gone
    }
    cScratchFolder(const cScratchFolder&) = delete;
    cScratchFolder& operator=(const cScratchFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    // The folder at `path`, removed when no save holds it. Its lock file is made when missing: a
    // save that made the folder and has not locked it yet finds its lock taken or its folder gone,
    // and makes another.
    static void clearUnheld(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        const int folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) return;
        const int lock = ::openat(folder, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        ::close(folder);
        if (lock < 0) return;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && stillAt(lock, name + '/' + kLockFile))
            QDir(path).removeRecursively();
        ::close(lock);
    }

    // False, with the reason, when no folder can be made there; true with m_path empty when a
    // clearing save took it first.
    bool make(const QString& prefix) {
        QByteArray name = QFile::encodeName(prefix) + "XXXXXX";
        if (!::mkdtemp(name.data())) {
            m_error = systemText(errno);
            return false;
        }
        const QByteArray lockPath = name + '/' + kLockFile;
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock < 0) {
            if (errno == ENOENT) return true; // cleared already
            m_error = systemText(errno);
            ::rmdir(name.constData());
            return false;
        }
        int code = ::flock(lock, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (noLocks(code)) code = 0; // then held by nothing, but cleared by no one either
        if (code == EWOULDBLOCK || (!code && !stillAt(lock, lockPath))) {
            ::close(lock); // a clearing save has it: it removes it
            return true;
        }
        if (code) {
            m_error = systemText(code);
            ::close(lock);
            QDir(QFile::decodeName(name)).removeRecursively();
            return false;
        }
        m_path = QFile::decodeName(name);
        m_lock = lock;
        return true;
    }

    QString m_path;
    QString m_error;
    int m_lock = -1;
};

// Writes the draft of a save in `folder`: the kept lines of the old file, then what write() sets,
// through the settings class; then reads it back under another name (the class caches what it
// read by the name), at *check. The keys the read-back finds otherwise than the draft set, or does
// not find, or finds besides them, are put in *differing. Failed with the system's reason when a
// file could not be written.
FileWriteResult writeDraft(const QString& folder, const QByteArray& kept,
                           const std::function<void(QSettings&)>& write, QString* check,
                           QSet<QString>* differing) {
    const auto failed = [](const QString& error) { return FileWriteResult{FileWriteResult::Failed, error}; };
    // The settings class keeps no reason when it fails: files as it makes them, written beside its
    // own, find it again (a full disk, a size limit, a failing disk).
    const auto systemReason = [&](qint64 size, const QString& otherwise) {
        return failed(Settings_WriteFailure(folder, size, otherwise));
    };
    const QString draft = folder + QStringLiteral("/draft.ini");
    *check = folder + QStringLiteral("/check.ini");
    if (const QString refused = Settings_WriteScratch(draft, kept); !refused.isEmpty())
        return failed(refused);
    QList<QPair<QString, QVariant>> expected;
    {
        QSettings file(draft, QSettings::IniFormat);
        // Every section parsed before the writer asks for any key (see cSettingsFileRead).
        (void)file.allKeys();
        write(file);
        file.sync();
        if (file.status() == QSettings::FormatError)
            return failed(QStringLiteral("the settings class could not read the file's lines"));
        if (file.status() != QSettings::NoError)
            // Its text is not known: twice the old text's size and more stands for it.
            return systemReason(2 * kept.size() + 65536, QStringLiteral("the settings could not be written"));
        for (const QString& key : file.allKeys())
            expected.append({key, file.value(key)});
    }
    // The system's rename, whose error number is the reason (Qt's falls back to a copy).
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(*check).constData()) != 0)
        return failed(systemText(errno));
    QSettings file(*check, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return systemReason(QFileInfo(*check).size(),
                            QStringLiteral("the settings could not be written whole"));
    QSet<QString> found;
    for (const QString& key : file.allKeys())
        found.insert(key);
    for (const auto& [key, value] : expected) {
        if (!found.remove(key) || !sameValue(value, file.value(key))) differing->insert(key);
    }
    differing->unite(found);
    return {FileWriteResult::Written, QString()};
}

} // namespace

FileWriteResult Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write) {
    const auto failed = [](const QString& error) { return FileWriteResult{FileWriteResult::Failed, error}; };
    // The settings class writes its file through Qt's save file, which replaces the old file even
    // when its last bytes failed to reach the disk. So it writes a scratch copy, read back under
    // another name (its cache knows the first) and compared key by key; the real file then gets
    // the text whole or not at all.
    QByteArray text;
    QString error;
    // Only a regular file is read: a pipe would wait for a writer, a device may never end.
    if (QFileInfo::exists(path) && !File_ReadRegular(path, &text, &error)) return failed(error);
    // The scratch copy goes on the settings file's own disk, in a folder of a name the next save
    // clears when a crash left it.
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.canonicalFilePath().isEmpty() ? target.absoluteFilePath()
                                                                          : target.canonicalFilePath())
                               .absolutePath();
    const cScratchFolder scratch(folder,
                                 QStringLiteral(".") + target.fileName() + QStringLiteral(".scratch-"));
    if (!scratch.isValid()) return failed(scratch.errorString());
    // The settings class itself judges the lines it keeps, on scratch files beside the draft. A
    // key the read-back finds otherwise than the draft set it is the fault of the line it came
    // from, when one did (a line the judge let through): that line is named and left out, and the
    // save is made again without it. A difference no line of the old file set is the disk's.
    QSet<QString> refused;
    QByteArray kept;
    QList<SettingsFileLine> left;
    QString check;
    for (int32_t round = 1;; ++round) {
        // Each round's files in a folder of their own: the settings class caches what it read by
        // the file's name.
        const QString folder = scratch.filePath(QStringLiteral("round%1").arg(round));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) return failed(systemText(errno));
        QByteArray keptNow;
        left.clear();
        if (!Settings_KeptLines(text, folder, &keptNow, &left, &error, refused)) return failed(error);
        if (round > 1 && keptNow == kept)
            return failed(Settings_WriteFailure(folder, QFileInfo(check).size(),
                                                QStringLiteral("the settings could not be written whole")));
        kept = keptNow;
        QSet<QString> differing;
        const FileWriteResult drafted = writeDraft(folder, kept, write, &check, &differing);
        if (!drafted.placed()) return drafted;
        if (differing.isEmpty()) break;
        refused.unite(differing);
    }
    QFile in(check);
    if (!in.open(QIODevice::ReadOnly)) return failed(in.errorString());
    // The settings class sorts keys by name; people read the file in the table's order.
    // A file in place whose folder the disk did not confirm holds the new text all the same: the
    // lines it left out are gone from it.
    FileWriteResult written = File_WriteWhole(path, Settings_InFileOrder(in.readAll()));
    if (written.placed()) Settings_ReportLines(path, left, true);
    return written;
}
