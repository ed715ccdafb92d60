#include "mainwindow/SettingsProbe.h"

#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Platform.h"

namespace {

QString systemText(int code) {
    return QString::fromLocal8Bit(Plat_ErrorText(code));
}

// A key no line of the text names, written after it.
QByteArray unusedKey(const QByteArray& text, const QByteArray& stem) {
    QByteArray key = stem;
    for (int32_t n = 1; text.contains(key); ++n)
        key = stem + QByteArray::number(n);
    return key;
}

// How a value is stored: equal for equal values of one kind, a NaN too. Empty when the value
// cannot be stored so.
QByteArray stored(const QVariant& value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A hash is stored in the order of its buckets: as a map, in the order of its keys.
    stream << (value.typeId() == QMetaType::QVariantHash ? QVariant(value.toMap()) : value);
    return stream.status() == QDataStream::Ok ? bytes : QByteArray();
}

} // namespace

bool Settings_SameValue(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    if (a.canConvert<QString>() && b.canConvert<QString>()) return a.toString() == b.toString();
    if (a.typeId() != b.typeId()) return false;
    const QByteArray as = stored(a);
    return !as.isEmpty() && as == stored(b);
}

bool Settings_ReadsAs(QSettings& file, const SettingsReading& reading) {
    const QStringList keys = file.allKeys();
    if (keys.size() != reading.keys.size()) return false;
    return std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
        const auto it = reading.values.constFind(key);
        return it != reading.values.cend() && (key.isEmpty() || Settings_SameValue(file.value(key), *it));
    });
}

QString Settings_ScratchName(const QString& folder, const char* stem) {
    static std::atomic<quint64> count{0};
    return QStringLiteral("%1/%2%3.ini").arg(folder, QLatin1String(stem)).arg(++count);
}

QString Settings_WriteScratch(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int code = fd < 0 ? errno : 0;
    for (qsizetype done = 0; !code && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) code = n < 0 ? errno : ENOSPC;
        done += n > 0 ? n : 0;
    }
    if (fd >= 0 && ::close(fd) != 0 && !code) code = errno;
    if (!code) return QString();
    ::unlink(name.constData());
    return systemText(code);
}

QString Settings_ReadScratch(const QString& path, QByteArray* bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return systemText(errno);
    struct stat st;
    int code = ::fstat(fd, &st) == 0 ? 0 : errno;
    QByteArray read;
    qsizetype done = 0;
    if (!code) read.resize(qsizetype(st.st_size));
    while (!code && done < read.size()) {
        const ssize_t n = ::read(fd, read.data() + done, size_t(read.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) code = errno;
        if (n <= 0) break;
        done += n;
    }
    ::close(fd); // read only: nothing of it is lost when its close fails
    if (code) return systemText(code);
    if (done != read.size()) return QStringLiteral("fewer bytes were read than the file holds");
    *bytes = std::move(read);
    return QString();
}

QString Settings_WriteFailure(const QString& folder, qint64 size, const QString& otherwise) {
    // The class holds a lock file beside the file it writes, and writes a new file before it
    // replaces the old: both are made here at once, so that a disk with room for one more file
    // (its inodes spent) fails here as it failed the class.
    const QString text = Settings_ScratchName(folder, "failure");
    const QString lock = text + QStringLiteral(".lock");
    QString reason = Settings_WriteScratch(lock, QByteArray(256, ' '));
    if (reason.isEmpty()) {
        reason = Settings_WriteScratch(text, QByteArray(size + 4096, ' '));
        QFile::remove(text);
        QFile::remove(lock);
    }
    return reason.isEmpty() ? otherwise : reason;
}

bool Settings_EndsWhole(const QByteArray& written) {
    return written.isEmpty() || written.endsWith('\n');
}

bool cSettingsProbe::fail(const QString& error) {
    if (m_error.isEmpty()) m_error = error;
    return false;
}

bool cSettingsProbe::read(const QByteArray& text, SettingsReading* reading) {
    const QByteArray tail = unusedKey(text, "zarv-read-end");
    QByteArray written = text;
    if (!written.isEmpty() && !written.endsWith('\n') && !written.endsWith('\r')) written += '\n';
    // ";\"" on a line of its own is a comment; within a quote left open it closes the quote, and on
    // a line a backslash carried on, the ";" ends that line. Either way the tail is read as a key,
    // in a section of its own (the text's last one may be one the class files no key under).
    written += ";\"\n[" + tail + "]\n" + tail + "=1\n";
    const QString path = Settings_ScratchName(m_folder, "probe");
    if (const QString refused = Settings_WriteScratch(path, written); !refused.isEmpty())
        return fail(refused);
    const QString tailKey = QString::fromLatin1(tail + '/' + tail);
    SettingsReading read;
    bool whole = false;
    {
        QSettings file(path, QSettings::IniFormat);
        // Every section parsed before any key is asked for: the class otherwise parses a section
        // when a key in it is first asked for, and may look in another.
        const QStringList keys = file.allKeys();
        read.ok = file.status() == QSettings::NoError;
        for (const QString& key : keys) {
            if (key == tailKey) {
                whole = file.value(key).toString() == QLatin1String("1");
                continue;
            }
            read.keys.append(key);
            // An empty name ("=1") is listed, and found under no name.
            read.values.insert(key, key.isEmpty() ? QVariant() : file.value(key));
        }
    }
    if (!whole) {
        // The class keeps no reason: the file is read here again for the system's.
        QByteArray bytes;
        const QString error = Settings_ReadScratch(path, &bytes);
        QFile::remove(path);
        return fail(error.isEmpty() ? QStringLiteral("the settings class could not read a scratch file whole")
                                    : error);
    }
    QFile::remove(path);
    *reading = std::move(read);
    return true;
}

bool cSettingsProbe::writeBatch(const QStringList& paths, const QVariantList& values, QList<WrittenKey>* keys,
                                QList<WrittenValue>* texts, QList<bool>* found) {
    // Each key with its index for a value, to be found by it; the values in a section no path
    // names, each under its index.
    const auto named = [&](const QString& section) {
        return std::any_of(paths.cbegin(), paths.cend(), [&](const QString& path) {
            return path.section(QLatin1Char('/'), 0, 0).compare(section, Qt::CaseInsensitive) == 0;
        });
    };
    QString section = QStringLiteral("values");
    for (int32_t n = 1; named(section); ++n)
        section = QStringLiteral("values%1").arg(n);
    const QString name = Settings_ScratchName(m_folder, "probe");
    {
        QSettings file(name, QSettings::IniFormat);
        for (qsizetype i = 0; i < paths.size(); ++i)
            file.setValue(paths[i], i);
        for (qsizetype i = 0; i < values.size(); ++i)
            file.setValue(section + QLatin1Char('/') + QString::number(i), values[i]);
        file.sync();
        if (file.status() != QSettings::NoError)
            return fail(Settings_WriteFailure(m_folder, 65536,
                                              QStringLiteral("the settings class could not write a line")));
    }
    QByteArray text;
    if (const QString error = Settings_ReadScratch(name, &text); !error.isEmpty()) return fail(error);
    // The class's save file puts a file in place whose last write failed: a text cut short is the
    // disk's, asked about while it holds its room.
    const auto cut = [&] {
        return fail(
            Settings_WriteFailure(m_folder, 65536 + text.size(),
                                  QStringLiteral("the settings class could not write a scratch file whole")));
    };
    if (!Settings_EndsWhole(text)) return cut();
    keys->fill(WrittenKey(), paths.size());
    texts->fill(WrittenValue(), values.size());
    found->fill(false, paths.size());
    QList<bool> valueFound(values.size(), false);
    const QByteArray valuesHeader = '[' + section.toLatin1() + ']';
    QByteArray header;
    for (const QByteArray& written : text.split('\n')) {
        const QByteArray line = written.trimmed();
        if (line.startsWith('[')) {
            header = line == "[General]" ? QByteArray() : line;
            continue;
        }
        const qsizetype at = line.indexOf('=');
        bool ok = false;
        if (header == valuesHeader) {
            const qsizetype i = line.left(at).toLongLong(&ok);
            if (!ok || i < 0 || i >= values.size()) continue;
            (*texts)[i].text = line.mid(at + 1);
            valueFound[i] = true;
        } else {
            const qsizetype i = line.mid(at + 1).toLongLong(&ok);
            if (!ok || i < 0 || i >= paths.size()) continue;
            (*keys)[i].header = header;
            (*keys)[i].key = line.left(at);
            (*found)[i] = true;
        }
    }
    // Each value has a line of its own, as a path alone has: one missing went with the disk.
    if (valueFound.contains(false) || (paths.size() == 1 && !found->first())) return cut();
    SettingsReading back;
    if (!read(text, &back)) return false;
    for (qsizetype i = 0; i < paths.size(); ++i)
        (*keys)[i].back = back.values.value(paths[i]).toString() == QString::number(i);
    for (qsizetype i = 0; i < values.size(); ++i)
        (*texts)[i].back = back.values.value(section + QLatin1Char('/') + QString::number(i));
    QFile::remove(name);
    return true;
}

bool cSettingsProbe::written(const QStringList& paths, const QVariantList& values, QList<WrittenKey>* keys,
                             QList<WrittenValue>* texts) {
    QList<bool> found;
    if (!writeBatch(paths, values, keys, texts, &found)) return false;
    // Two paths the class files as one ("General/x" and "general/x" both under "[%General]"): each
    // is written alone, and read back alone.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (found[i] && (paths.size() == 1 || (*keys)[i].back)) continue;
        QList<WrittenKey> alone;
        QList<WrittenValue> none;
        QList<bool> foundAlone;
        if (!writeBatch({paths[i]}, {}, &alone, &none, &foundAlone)) return false;
        (*keys)[i] = alone.first();
    }
    return true;
}
