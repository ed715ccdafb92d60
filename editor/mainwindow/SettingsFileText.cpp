// The settings file's text: the lines the settings class would misread, the table's file order,
// and the whole write of the file with its read-back.
#include "mainwindow/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "core/Platform.h"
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

bool lineEnd(char c) {
    return c == '\n' || c == '\r';
}

// A line as the settings class ends it: at "\n", "\r\n" or a lone "\r".
struct TextLine {
    qsizetype start = 0;
    qsizetype end = 0;      // before its line end
    qsizetype next = 0;     // past its line end
    int32_t number = 0;     // as an editor numbers it
    bool continued = false; // a backslash before its line end carries the value on to the next line
};

// The line from `at`, which opens a line of the settings class's reading or carries one on. A
// backslash takes the character after it out of that reading, except in a comment (";" first on a
// line it opens).
TextLine textLine(const QByteArray& text, qsizetype at, bool opens) {
    TextLine line{at, text.size(), text.size()};
    const qsizetype first =
        std::find_if(text.cbegin() + at, text.cend(),
                     [](char c) { return c != ' ' && c != '\t' && c != '\v' && c != '\f'; }) -
        text.cbegin();
    const bool comment = opens && first < text.size() && text[first] == ';';
    for (qsizetype i = at; i < text.size(); ++i) {
        if (lineEnd(text[i])) {
            line.end = i;
            break;
        }
        if (text[i] == '\\' && !comment && i + 1 < text.size()) {
            ++i;
            if (lineEnd(text[i])) {
                line.end = i;
                line.continued = true;
                break;
            }
        }
    }
    line.next = line.end;
    if (line.next < text.size()) {
        const char c = text[line.next++];
        // "\r\n" is one line end; after a continuing backslash "\n\r" is too.
        if (line.next < text.size() && lineEnd(text[line.next]) && text[line.next] != c &&
            (c == '\r' || line.continued))
            ++line.next;
    }
    return line;
}

// Whether the settings class reads the escape whose character after the backslash is at `at` in a
// value: a C escape, an octal or hex number, a line end (the value goes on). Any other character
// it drops with the backslash, and a backslash at the end of the text escapes nothing.
bool readEscape(const QByteArray& line, qsizetype at) {
    if (at >= line.size()) return false;
    const char c = line[at];
    if (QByteArrayView("abfnrtv\"?'\\\n\r").contains(c) || (c >= '0' && c <= '7')) return true;
    return c == 'x' && at + 1 < line.size() && isxdigit(uchar(line[at + 1]));
}

// A line as the settings class cuts it: its key runs up to the first "=" outside quotes, a ";"
// outside them ends it, a quote left open runs it on over the lines after.
struct IniLineParts {
    qsizetype equals = -1;
    qsizetype cut = -1;
    bool quoteOpen = false;
    bool escapeLost = false; // a backslash in the value before a character the class drops
};

IniLineParts lineParts(const QByteArray& line) {
    IniLineParts parts;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (parts.equals >= 0 && !readEscape(line, i + 1)) parts.escapeLost = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            parts.cut = i;
            return parts;
        } else if (!quoted && c == '=' && parts.equals < 0) {
            parts.equals = i;
        }
    }
    parts.quoteOpen = quoted;
    return parts;
}

enum class IniLineKind : uint8_t { Blank, Comment, Header, Key, Malformed, Repeated };

// Reads lines as the settings class does and tells which it takes as they stand.
class cIniLineCheck {
public:
    // The kind of a line (with the lines its backslashes carry it on to; `ownSize` is the first
    // line's): blank, a comment, a whole section header, a key with its value that the settings
    // class reads back under the name it has here (its path in *path), or malformed.
    IniLineKind judge(const QByteArray& line, qsizetype ownSize, QString* path) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) return IniLineKind::Blank;
        if (trimmed.startsWith(';')) return IniLineKind::Comment;
        // The class reads the text as UTF-8: other bytes would come back as other characters.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8(trimmed); // decodes when taken
        if (utf8.hasError() || trimmed.contains('\0')) return IniLineKind::Malformed;
        const IniLineParts parts = lineParts(line);
        if (parts.cut >= 0 || parts.quoteOpen) return IniLineKind::Malformed;
        if (trimmed.startsWith('[')) {
            // A header cut short costs this line only: the keys after it stay in the group before.
            if (line.size() != ownSize || trimmed.indexOf(']') != trimmed.size() - 1)
                return IniLineKind::Malformed;
            const QByteArray group = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (group.compare("general", Qt::CaseInsensitive) == 0) {
                m_group.clear();
                m_groupLost = false;
                return IniLineKind::Header;
            }
            const bool literal = group.compare("%general", Qt::CaseInsensitive) == 0;
            const QString name = literal ? QString::fromLatin1(group.mid(1)) : unescapedName(group);
            m_group = name + QLatin1Char('/');
            m_groupLost = !literal && !findableName(name);
            return m_groupLost ? IniLineKind::Malformed : IniLineKind::Header;
        }
        // A key that runs on to the next line is named otherwise than it looks.
        if (m_groupLost || parts.equals < 0 || parts.equals >= ownSize || parts.escapeLost)
            return IniLineKind::Malformed;
        const QString key = unescapedName(line.left(parts.equals).trimmed());
        if (!findableName(key)) return IniLineKind::Malformed;
        *path = m_group + key;
        return IniLineKind::Key;
    }

    const QString& section() const { return m_group; }

private:
    QString m_group;          // the path the keys after the header are filed under
    bool m_groupLost = false; // the keys of the group would be lost with its header
};

// One line as the settings class reads it: the lines of the text it spans.
struct IniLine {
    QList<TextLine> lines;
    IniLineKind kind = IniLineKind::Blank;
    QString path;    // of a key, as the settings class files it
    QString section; // the key's section, as the class names it
};

QList<IniLine> iniLines(const QByteArray& text) {
    // The settings class skips a UTF-8 byte order mark.
    const qsizetype from = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Editors number lines by "\n" ends (a lone "\r" shows within its line), and a file of "\r"
    // ends alone by those.
    const char counted = text.contains('\n') ? '\n' : '\r';
    QList<IniLine> read;
    cIniLineCheck check;
    int32_t number = 1;
    for (qsizetype at = from; at < text.size();) {
        IniLine line;
        for (qsizetype next = at;
             next < text.size() && (line.lines.isEmpty() || line.lines.last().continued);) {
            TextLine own = textLine(text, next, line.lines.isEmpty());
            own.number = number;
            number += int32_t(std::count(text.cbegin() + own.end, text.cbegin() + own.next, counted));
            next = own.next;
            line.lines.append(own);
        }
        const TextLine& first = line.lines.first();
        line.kind = check.judge(text.mid(at, line.lines.last().end - at), first.end - at, &line.path);
        line.section = check.section();
        // A bad line costs itself only: the lines it would carry on to are read on their own.
        if (line.kind == IniLineKind::Malformed && line.lines.size() > 1) {
            number = line.lines[1].number;
            line.lines.resize(1);
        }
        at = line.lines.last().next;
        read.append(line);
    }
    // The class keeps one value of a key: its sections are read in the order of their names, each
    // in file order, and a later value takes the place of one before. The lines of the others are
    // read as nothing.
    QHash<QString, qsizetype> kept;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i].kind != IniLineKind::Key) continue;
        const auto other = kept.find(read[i].path);
        if (other == kept.end()) {
            kept.insert(read[i].path, i);
        } else if (read[i].section < read[*other].section) {
            read[i].kind = IniLineKind::Repeated;
        } else {
            read[*other].kind = IniLineKind::Repeated;
            *other = i;
        }
    }
    return read;
}

const char* reported(SettingsFileLine::Kind kind, bool saved) {
    switch (kind) {
    case SettingsFileLine::Malformed:
        return saved ? "malformed line dropped" : "malformed line ignored";
    case SettingsFileLine::Repeated:
        return saved ? "repeated key dropped" : "repeated key ignored";
    case SettingsFileLine::Comment:
        break;
    }
    return "comment dropped";
}

// "file:line: <what>: text" for the first lines, a count for the rest. Comments are told only when
// saved: reading takes them as meant.
void reportLines(const QString& path, const QList<SettingsFileLine>& lines, bool saved) {
    constexpr int32_t kMaxReports = 20;
    constexpr qsizetype kMaxShown = 80;
    const QByteArray file = Text_ToWindows1251(path);
    int32_t told = 0;
    for (const SettingsFileLine& line : lines) {
        if (!saved && line.kind == SettingsFileLine::Comment) continue;
        if (++told > kMaxReports) continue;
        QByteArray shown = line.text.trimmed();
        for (char& c : shown)
            if (uchar(c) < 0x20) c = '?';
        if (shown.size() > kMaxShown) shown = shown.left(kMaxShown) + "...";
        Sys_Warning("%s:%d: %s: %s", file.constData(), line.number, reported(line.kind, saved),
                    Text_ToWindows1251(QString::fromUtf8(shown)).constData());
    }
    if (told > kMaxReports)
        Sys_Warning("%s: %d more lines %s", file.constData(), told - kMaxReports,
                    saved ? "dropped" : "ignored");
}

} // namespace

QByteArray Settings_WithoutMalformedLines(const QByteArray& text, QList<SettingsFileLine>* left) {
    QByteArray kept;
    kept.reserve(text.size());
    for (const IniLine& line : iniLines(text)) {
        const bool keep = line.kind != IniLineKind::Malformed && line.kind != IniLineKind::Repeated;
        for (const TextLine& own : line.lines) {
            if (keep) kept += QByteArrayView(text).sliced(own.start, own.next - own.start);
            if (!left || (keep && line.kind != IniLineKind::Comment)) continue;
            const SettingsFileLine::Kind kind = line.kind == IniLineKind::Comment ? SettingsFileLine::Comment
                                                : line.kind == IniLineKind::Repeated
                                                    ? SettingsFileLine::Repeated
                                                    : SettingsFileLine::Malformed;
            left->append({kind, own.number, text.mid(own.start, own.end - own.start)});
        }
    }
    return kept;
}

int32_t Settings_ReportMalformedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QList<SettingsFileLine> left;
    Settings_WithoutMalformedLines(file.readAll(), &left);
    reportLines(path, left, false);
    return int32_t(std::count_if(left.cbegin(), left.cend(), [](const SettingsFileLine& line) {
        return line.kind != SettingsFileLine::Comment;
    }));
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
    QList<SettingsFileLine> left;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = in.errorString();
            return false;
        }
        text = in.readAll();
    }
    const QByteArray kept = Settings_WithoutMalformedLines(text, &left);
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
    if (!File_WriteWhole(path, Settings_InFileOrder(in.readAll()), error)) return false;
    reportLines(path, left, true);
    return true;
}
