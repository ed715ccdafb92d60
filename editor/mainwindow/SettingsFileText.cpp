// The settings file's text: the table's file order, and the whole write of the file with its
// read-back (the lines kept of the old file are judged in SettingsFileLines.cpp).
#include "mainwindow/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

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
    return File_WriteWhole(path, Settings_InFileOrder(in.readAll()), nullptr);
}

namespace {

// Equal as the settings class reads them back: what it wrote as a bool or a number comes back as
// text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

} // namespace

bool Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write, QString* error,
                         bool* placed) {
    if (placed) *placed = false;
    // The settings class writes its file through Qt's save file, which replaces the old file even
    // when its last bytes failed to reach the disk. So it writes a scratch copy, read back under
    // another name (its cache knows the first) and compared key by key; the real file then gets
    // the text whole or not at all.
    QByteArray text;
    // Only a regular file is read: a pipe would wait for a writer, a device may never end.
    if (QFileInfo::exists(path) && !File_ReadRegular(path, &text, error)) return false;
    // The scratch copy goes on the settings file's own disk, in a folder of a name the next save
    // clears when a crash left it.
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.canonicalFilePath().isEmpty() ? target.absoluteFilePath()
                                                                          : target.canonicalFilePath())
                               .absolutePath();
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".scratch-");
    for (const QFileInfo& stale : QDir(folder).entryInfoList(
             {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(stale.absoluteFilePath()).removeRecursively();
    QTemporaryDir scratch(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!scratch.isValid()) {
        *error = scratch.errorString();
        return false;
    }
    QByteArray kept;
    QList<SettingsFileLine> left;
    // The settings class itself judges the lines it keeps, on scratch files beside the draft.
    if (!Settings_KeptLines(text, scratch.path(), &kept, &left, error)) return false;
    // The settings class keeps no reason when it fails: a few bytes more than it had to write,
    // written beside its file, find it again (a full disk, a size limit, a failing disk).
    const auto systemReason = [&](qint64 size, const QString& otherwise) {
        if (File_WriteWhole(scratch.filePath(QStringLiteral("probe")), QByteArray(size + 4096, ' '), error))
            *error = otherwise;
    };
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    if (!File_WriteWhole(draft, kept, error)) return false;
    QList<QPair<QString, QVariant>> expected;
    {
        QSettings file(draft, QSettings::IniFormat);
        // Every section parsed before the writer asks for any key (see cSettingsFileRead).
        (void)file.allKeys();
        write(file);
        file.sync();
        if (file.status() == QSettings::FormatError) {
            *error = QStringLiteral("the settings class could not read the file's lines");
            return false;
        }
        if (file.status() != QSettings::NoError) {
            // Its text is not known: twice the old text's size and more stands for it.
            systemReason(2 * kept.size() + 65536, QStringLiteral("the settings could not be written"));
            return false;
        }
        for (const QString& key : file.allKeys())
            expected.append({key, file.value(key)});
    }
    // The system's rename, whose error number is the reason (Qt's falls back to a copy).
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(check).constData()) != 0) {
        *error = QString::fromLocal8Bit(Plat_ErrorText(errno));
        return false;
    }
    {
        QSettings file(check, QSettings::IniFormat);
        const bool whole = file.status() == QSettings::NoError && file.allKeys().size() == expected.size() &&
                           std::all_of(expected.cbegin(), expected.cend(), [&](const auto& pair) {
                               return sameValue(pair.second, file.value(pair.first));
                           });
        if (!whole) {
            systemReason(QFileInfo(check).size(), QStringLiteral("the settings could not be written whole"));
            return false;
        }
    }
    QFile in(check);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // The settings class sorts keys by name; people read the file in the table's order.
    // A file in place whose folder the disk did not confirm holds the new text all the same: the
    // lines it left out are gone from it.
    bool inPlace = false;
    const bool written = File_WriteWhole(path, Settings_InFileOrder(in.readAll()), error, &inPlace);
    if (placed) *placed = inPlace;
    if (!inPlace) return false;
    Settings_ReportLines(path, left, true);
    return written;
    return true;
}
