// The settings file's text: the lines the settings class would misread, the table's file order,
// and the whole write of the file with its read-back.
#include "mainwindow/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/WholeFileWriter.h"

namespace {

// A key or group name as the settings class reads it from the file: "\\" is "/", "%XX" and
// "%UXXXX" are the characters so numbered, a "%" before anything else is itself.
QString unescapedName(const QByteArray& name) {
    const QString text = QString::fromUtf8(name);
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const bool wide = text[i + 1] == QLatin1Char('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                first + digits <= text.size() ? QStringView(text).mid(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                result += QChar(code);
                i = first + digits;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

// The settings class files a key by its group and name joined with "/" and finds it again by the
// same path with a "/" at either end or twice taken out: a name with one there it reads but cannot
// find again, nor write back under the name it read.
bool findableName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('/')) &&
           !name.contains(QLatin1String("//"));
}

// A line as the settings class cuts it: it ends at a ";" outside quotes, and its key (trimmed)
// runs up to the first "=" outside them (none in a line without one; "#" starts no comment).
struct IniLineParts {
    QByteArray read;
    std::optional<QByteArray> key;
};

IniLineParts lineParts(const QByteArray& line) {
    IniLineParts parts{line, std::nullopt};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            parts.read = line.left(i);
            break;
        } else if (!quoted && c == '=' && !parts.key) {
            parts.key = line.left(i).trimmed();
        }
    }
    return parts;
}

// Reads lines as the settings class does and tells which it takes as they stand.
class cIniLineCheck {
public:
    // Whether the line (trimmed) is blank, a comment, a whole section header or a key with its value
    // that the settings class reads back under the name it has here.
    bool wellFormed(const QByteArray& line) {
        if (line.isEmpty() || line.startsWith(';')) return true;
        if (line.contains('\0')) return false;
        const IniLineParts parts = lineParts(line);
        if (line.startsWith('[')) {
            // A header cut short costs this line only: the keys after it stay in the group before.
            const qsizetype close = parts.read.indexOf(']');
            if (!line.endsWith(']') || close < 0) return false;
            const QByteArray group = parts.read.mid(1, close - 1).trimmed();
            m_groupLost = group.compare("general", Qt::CaseInsensitive) != 0 &&
                          group.compare("%general", Qt::CaseInsensitive) != 0 &&
                          !findableName(unescapedName(group));
            return !m_groupLost;
        }
        return !m_groupLost && parts.key && findableName(unescapedName(*parts.key));
    }

private:
    bool m_groupLost = false; // the keys of the group would be lost with its header
};

// "file:line: malformed line <what>: text" for the first lines, a count for the rest.
void reportLines(const QString& path, const QByteArray& text, const QList<int32_t>& lines, const char* what) {
    const QList<QByteArray> all = text.split('\n');
    constexpr qsizetype kMaxReports = 20;
    constexpr qsizetype kMaxShown = 80;
    for (qsizetype i = 0; i < lines.size() && i < kMaxReports; ++i) {
        QByteArray shown = all.value(lines[i] - 1).trimmed();
        for (char& c : shown)
            if (uchar(c) < 0x20) c = '?';
        if (shown.size() > kMaxShown) shown = shown.left(kMaxShown) + "...";
        Sys_Warning("%s:%d: malformed line %s: %s", Text_ToWindows1251(path).constData(), lines[i], what,
                    Text_ToWindows1251(QString::fromUtf8(shown)).constData());
    }
    if (lines.size() > kMaxReports)
        Sys_Warning("%s: %d more malformed lines %s", Text_ToWindows1251(path).constData(),
                    int(lines.size() - kMaxReports), what);
}

} // namespace

QByteArray Settings_WithoutMalformedLines(const QByteArray& text, QList<int32_t>* malformed) {
    QByteArray kept;
    kept.reserve(text.size());
    cIniLineCheck check;
    int32_t lineNumber = 0;
    bool continued = false; // the line before ended in a backslash: this one belongs to its value
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(at, end - at);
        at = end;
        ++lineNumber;
        const QByteArray trimmed = line.trimmed();
        const bool wellFormed = continued ? !trimmed.contains('\0') : check.wellFormed(trimmed);
        if (wellFormed)
            kept += line;
        else if (malformed)
            malformed->append(lineNumber);
        continued = trimmed.endsWith('\\') && (continued || wellFormed);
    }
    return kept;
}

int32_t Settings_ReportMalformedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = file.readAll();
    QList<int32_t> malformed;
    Settings_WithoutMalformedLines(text, &malformed);
    reportLines(path, text, malformed, "ignored");
    return int32_t(malformed.size());
}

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

bool Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write, QString* error) {
    // The settings class writes its file through Qt's save file, which replaces the old file even
    // when its last bytes failed to reach the disk. So it writes a scratch copy, read back under
    // another name (its cache knows the first) and compared key by key; the real file then gets
    // the text whole or not at all.
    QByteArray text;
    QList<int32_t> dropped;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = in.errorString();
            return false;
        }
        text = in.readAll();
    }
    const QByteArray kept = Settings_WithoutMalformedLines(text, &dropped);
    // The scratch copy goes on the settings file's own disk, in a folder of a name the next save
    // clears when a crash left it.
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.canonicalFilePath().isEmpty() ? target.absoluteFilePath()
                                                                          : target.canonicalFilePath())
                               .absolutePath();
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".scratch-");
    for (const QFileInfo& left : QDir(folder).entryInfoList({prefix + QLatin1Char('*')},
                                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(left.absoluteFilePath()).removeRecursively();
    QTemporaryDir scratch(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!scratch.isValid()) {
        *error = scratch.errorString();
        return false;
    }
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    if (!File_WriteWhole(draft, kept, error)) return false;
    QList<QPair<QString, QVariant>> expected;
    {
        QSettings file(draft, QSettings::IniFormat);
        write(file);
        file.sync();
        if (file.status() != QSettings::NoError) {
            *error = QStringLiteral("the settings could not be written");
            return false;
        }
        for (const QString& key : file.allKeys())
            expected.append({key, file.value(key)});
    }
    if (!QFile::rename(draft, check)) {
        *error = QStringLiteral("the settings could not be written");
        return false;
    }
    {
        QSettings file(check, QSettings::IniFormat);
        const bool whole = file.status() == QSettings::NoError && file.allKeys().size() == expected.size() &&
                           std::all_of(expected.cbegin(), expected.cend(), [&](const auto& pair) {
                               return sameValue(pair.second, file.value(pair.first));
                           });
        if (!whole) {
            // The settings class keeps no reason: a few bytes more than it got onto the disk
            // find it again (a full disk, a size limit).
            const QByteArray probe(QFileInfo(check).size() + 4096, ' ');
            if (File_WriteWhole(scratch.filePath(QStringLiteral("probe")), probe, error))
                *error = QStringLiteral("the settings could not be written whole");
            return false;
        }
    }
    QFile in(check);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // The settings class sorts keys by name; people read the file in the table's order.
    if (!File_WriteWhole(path, Settings_InFileOrder(in.readAll()), error)) return false;
    reportLines(path, text, dropped, "dropped");
    return true;
}
