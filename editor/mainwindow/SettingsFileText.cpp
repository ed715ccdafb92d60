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
#include "mainwindow/SettingsProbe.h"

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
    QByteArray text;
    if (!File_ReadRegular(path, &text, nullptr)) return false;
    return File_WriteWhole(path, Settings_InFileOrder(text)).placed();
}

namespace {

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

FileWriteResult failedWith(const QString& error) {
    return {FileWriteResult::Failed, error};
}

// The keys and values the settings class holds for a draft, in its order.
using SettingsValues = QList<QPair<QString, QVariant>>;

// The keys and values the class holds, in its order.
SettingsValues valuesOf(QSettings& file) {
    SettingsValues values;
    for (const QString& key : file.allKeys())
        values.append({key, file.value(key)});
    return values;
}

// Why the settings class did not read a draft whole: it keeps no reason, so the system's is asked
// for, looking the file up and reading it; fixed words where the system gives none.
QString readFailure(const QString& name) {
    if (struct stat st; ::stat(QFile::encodeName(name).constData(), &st) != 0) return systemText(errno);
    QByteArray bytes;
    const QString error = Settings_ReadScratch(name, &bytes);
    return error.isEmpty() ? QStringLiteral("the settings class could not read the kept lines whole") : error;
}

// About the size of the text the class writes of the values over the kept lines: the room asked
// for when its write failed.
qint64 draftSize(const QByteArray& kept, const SettingsValues& values) {
    qint64 size = kept.size() + 4096;
    for (const auto& [key, value] : values)
        size += key.size() + value.toString().size() + 2;
    return size;
}

// A draft at `name`: the kept lines of the old file, then what write() sets, through the settings
// class; its text is read back here whole, at *text, and the keys and values the class holds for it
// go to *values. Failed with the reason when it is not whole: the class keeps none, and the room
// for files as it makes them is asked for while the draft holds its own.
FileWriteResult classDraft(const QString& folder, const QString& name, const QByteArray& kept,
                           const SettingsReading& keptReading, const std::function<void(QSettings&)>& write,
                           QByteArray* text, SettingsValues* values) {
    if (const QString refused = Settings_WriteScratch(name, kept); !refused.isEmpty())
        return failedWith(refused);
    {
        QSettings file(name, QSettings::IniFormat);
        // Every section parsed before the writer asks for any key (see cSettingsFileRead); a read
        // cut short would drop the kept lines past the cut from the new file, and one that could
        // not open it would write the new keys alone.
        if (!Settings_ReadsAs(file, keptReading) || file.status() == QSettings::AccessError)
            return failedWith(readFailure(name));
        write(file);
        // The class looks the file up again as it saves, and reads it again when the answer differs
        // from the first: a look-up that fails takes it for no file, and the new keys alone would be
        // written. What it holds is the same after its save as before it.
        const SettingsValues held = valuesOf(file);
        file.sync();
        if (file.status() == QSettings::FormatError)
            return failedWith(QStringLiteral("the settings class could not read the file's lines"));
        *values = valuesOf(file);
        if (file.status() != QSettings::NoError)
            return failedWith(Settings_WriteFailure(folder, draftSize(kept, *values),
                                                    QStringLiteral("the settings could not be written")));
        const auto same = [](const auto& a, const auto& b) {
            return a.first == b.first && Settings_SameValue(a.second, b.second);
        };
        if (!std::equal(held.cbegin(), held.cend(), values->cbegin(), values->cend(), same))
            return failedWith(readFailure(name));
    }
    if (const QString error = Settings_ReadScratch(name, text); !error.isEmpty()) return failedWith(error);
    // The class's save file puts its file in place when its last write failed: a text that ends
    // inside a line, or holds none of the keys, was cut short.
    if (!Settings_EndsWhole(*text) || (text->isEmpty() && !values->isEmpty()))
        return failedWith(Settings_WriteFailure(folder, draftSize(kept, *values),
                                                QStringLiteral("the settings could not be written whole")));
    return {FileWriteResult::Written, QString()};
}

// Writes the draft of a save in `folder` and has the settings class read it back. Written with the
// draft's text at *text when it reads back as the class held it; else *blamed holds the paths of
// the keys that came back otherwise, the fault of the lines they came from. A key that went missing
// is at fault rather than the key at whose path it landed; it is the class's doing only when the
// class, writing that key alone, reads it back at another path ("general/x" comes back as
// "General/x"). One it gives back where it was written went with the disk, and the save fails.
FileWriteResult writeDraft(const QString& folder, const QByteArray& kept,
                           const std::function<void(QSettings&)>& write, QByteArray* text,
                           QSet<QString>* blamed) {
    cSettingsProbe probe(folder);
    SettingsReading keptReading;
    if (!probe.read(kept, &keptReading)) return failedWith(probe.error());
    SettingsValues expected;
    if (const FileWriteResult drafted = classDraft(folder, Settings_ScratchName(folder, "draft"), kept,
                                                   keptReading, write, text, &expected);
        !drafted.placed())
        return drafted;
    SettingsReading back;
    if (!probe.read(*text, &back)) return failedWith(probe.error());
    QSet<QString> found(back.keys.cbegin(), back.keys.cend());
    QSet<QString> missing, otherwise;
    for (const auto& [key, value] : expected) {
        if (!found.remove(key))
            missing.insert(key);
        else if (!Settings_SameValue(value, back.values.value(key)))
            otherwise.insert(key);
    }
    otherwise.unite(found); // keys that came back at another path
    if (missing.isEmpty()) {
        *blamed = otherwise;
        return {FileWriteResult::Written, QString()};
    }
    // The draft's own file still holds its room: a disk out of room is named as such.
    const QStringList paths(missing.cbegin(), missing.cend());
    QList<WrittenKey> alone;
    QList<WrittenValue> none;
    if (!probe.written(paths, {}, &alone, &none)) return failedWith(probe.error());
    if (std::any_of(alone.cbegin(), alone.cend(), [](const WrittenKey& key) { return key.back; }))
        return failedWith(Settings_WriteFailure(folder, draftSize(kept, expected),
                                                QStringLiteral("the settings could not be written whole")));
    *blamed = missing;
    return {FileWriteResult::Written, QString()};
}

} // namespace

FileWriteResult Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write) {
    // The settings class writes its file through Qt's save file, which replaces the old file even
    // when its last bytes failed to reach the disk. So it writes a scratch copy, read back whole
    // and by the class under another name (its cache knows the first), and compared key by key;
    // the real file then gets the text whole or not at all.
    QByteArray old;
    QString error;
    // Only a regular file is read: a pipe would wait for a writer, a device may never end. A file
    // the system cannot look up is not taken for none: the new keys alone would go over the user's.
    if (!File_IsAbsent(path, &error) && (!error.isEmpty() || !File_ReadRegular(path, &old, &error)))
        return failedWith(error);
    // The scratch copy goes on the settings file's own disk, in a folder of a name the next save
    // clears when a crash left it.
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.canonicalFilePath().isEmpty() ? target.absoluteFilePath()
                                                                          : target.canonicalFilePath())
                               .absolutePath();
    const cScratchFolder scratch(folder,
                                 QStringLiteral(".") + target.fileName() + QStringLiteral(".scratch-"));
    if (!scratch.isValid()) return failedWith(scratch.errorString());
    // The settings class itself judges the lines it keeps, on scratch files beside the draft. A
    // key the draft gives back otherwise is the fault of the line it came from, when one did (a
    // line the judge let through): that line is named and left out, and the save is made again
    // without it. A difference no line of the old file set is not a line's.
    QSet<QString> refused;
    QByteArray kept;
    QByteArray text;
    QList<SettingsFileLine> left;
    for (int32_t round = 1;; ++round) {
        // Each round's files in a folder of their own: the settings class caches what it read by
        // the file's name.
        const QString roundFolder = scratch.filePath(QStringLiteral("round%1").arg(round));
        if (::mkdir(QFile::encodeName(roundFolder).constData(), 0700) != 0)
            return failedWith(systemText(errno));
        QByteArray keptNow;
        left.clear();
        if (!Settings_KeptLines(old, roundFolder, &keptNow, &left, &error, refused)) return failedWith(error);
        if (round > 1 && keptNow == kept)
            return failedWith(Settings_WriteFailure(
                roundFolder, text.size(), QStringLiteral("the settings could not be written whole")));
        kept = keptNow;
        QSet<QString> blamed;
        const FileWriteResult drafted = writeDraft(roundFolder, kept, write, &text, &blamed);
        if (!drafted.placed()) return drafted;
        if (blamed.isEmpty()) break;
        refused.unite(blamed);
    }
    // The settings class sorts keys by name; people read the file in the table's order.
    // A file in place whose folder the disk did not confirm holds the new text all the same: the
    // lines it left out are gone from it.
    FileWriteResult written = File_WriteWhole(path, Settings_InFileOrder(text));
    if (written.placed()) Settings_ReportLines(path, left, true);
    return written;
}
