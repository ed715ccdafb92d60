// The lines of a settings file that the settings class reads as they show: judged by the class
// itself. Each line is read by it alone, followed by a line of a known key, so that a line that
// would run on into the next shows; then the kept lines are read together, so that what one line
// does to another shows too. A line is kept when the class reads from it the group, key and value
// a person reads there, and it costs nothing after it.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/Platform.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "mainwindow/SettingsFile.h"

namespace {

// The key read after each line probed: a line that runs on swallows it or changes its value.
constexpr char kSentinel[] = "zarv-probe-end";

bool lineEnd(char c) {
    return c == '\n' || c == '\r';
}

// A line as the settings class ends it: at "\n", "\r\n" or a lone "\r".
struct TextLine {
    qsizetype start = 0;
    qsizetype end = 0;  // before its line end
    qsizetype next = 0; // past its line end
    int32_t number = 0; // as an editor numbers it
};

QList<TextLine> textLines(const QByteArray& text) {
    // The settings class skips a UTF-8 byte order mark.
    const qsizetype from = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Editors number lines by "\n" ends (a lone "\r" shows within its line), and a file of "\r"
    // ends alone by those.
    const char counted = text.contains('\n') ? '\n' : '\r';
    QList<TextLine> lines;
    int32_t number = 1;
    for (qsizetype at = from; at < text.size();) {
        TextLine line{at, text.size(), text.size(), number};
        for (qsizetype i = at; i < text.size(); ++i)
            if (lineEnd(text[i])) {
                line.end = i;
                break;
            }
        line.next = line.end;
        if (line.next < text.size()) {
            const char c = text[line.next++];
            if (c == '\r' && line.next < text.size() && text[line.next] == '\n') ++line.next;
        }
        number += int32_t(std::count(text.cbegin() + line.end, text.cbegin() + line.next, counted));
        lines.append(line);
        at = line.next;
    }
    return lines;
}

// A name a person can read: no control or format characters (a byte order mark inside a file is
// one), which would make a key of another name than the one shown.
bool visibleName(const QString& name) {
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format ||
               category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned;
    });
}

// What the settings class reads from a text.
struct IniReading {
    bool ok = false;                 // read without a format error
    QList<QString> keys;             // as it lists them
    QHash<QString, QVariant> values; // by key; invalid where it cannot find a key it listed
};

// The settings class run on small texts, each in a file of its own in a scratch folder (the class
// caches what it read by the file's name, and reads only files).
class cIniProbe {
public:
    explicit cIniProbe(const QString& folder) : m_folder(folder) {}

    bool read(const QByteArray& text, IniReading* reading) {
        const QString path = nextPath();
        if (!writeFile(path, text)) return false;
        {
            QSettings file(path, QSettings::IniFormat);
            // Every section parsed before any key is asked for: the class otherwise parses a
            // section when a key in it is first asked for, and may look in another.
            reading->keys = file.allKeys();
            reading->ok = file.status() == QSettings::NoError;
            reading->values.clear();
            // An empty name ("=1") is listed, and found under no name.
            for (const QString& key : std::as_const(reading->keys))
                reading->values.insert(key, key.isEmpty() ? QVariant() : file.value(key));
        }
        QFile::remove(path);
        return true;
    }

    // The header (empty for the top level) and the "key=value" line the class writes for a value
    // at a path.
    bool written(const QString& path, const QVariant& value, QByteArray* header, QByteArray* line) {
        const QString name = nextPath();
        {
            QSettings file(name, QSettings::IniFormat);
            file.setValue(path, value);
            file.sync();
            if (file.status() != QSettings::NoError)
                return fail(QStringLiteral("the settings class could not "
                                           "write a line"));
        }
        QFile in(name);
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        header->clear();
        line->clear();
        for (const QByteArray& written : in.readAll().split('\n')) {
            const QByteArray trimmed = written.trimmed();
            if (trimmed.startsWith('['))
                *header = trimmed;
            else if (!trimmed.isEmpty())
                *line = trimmed;
        }
        in.remove();
        if (*header == "[General]") header->clear();
        return true;
    }

    const QString& error() const { return m_error; }

private:
    QString nextPath() { return QStringLiteral("%1/probe%2.ini").arg(m_folder).arg(++m_count); }

    // Written by the system's calls, whose error number is the reason (a full disk, a size limit).
    bool writeFile(const QString& path, const QByteArray& text) {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int code = fd < 0 ? errno : 0;
        for (qsizetype done = 0; !code && done < text.size();) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) code = n < 0 ? errno : ENOSPC;
            done += n > 0 ? n : 0;
        }
        if (fd >= 0 && ::close(fd) != 0 && !code) code = errno;
        if (!code) return true;
        fail(QString::fromLocal8Bit(Plat_ErrorText(code)));
        ::unlink(name.constData());
        return false;
    }

    bool fail(const QString& error) {
        if (m_error.isEmpty()) m_error = error;
        return false;
    }

    QString m_folder;
    int32_t m_count = 0;
    QString m_error;
};

enum class Verdict : uint8_t {
    Kept,
    Named,     // kept, but not all of it is written back (a comment, a note after a header)
    Malformed, // read otherwise than it shows, or with the lines after it
    Repeated,  // its key is set again where the settings class takes the value from
};

struct JudgedLine {
    TextLine line;
    Verdict verdict = Verdict::Kept;
    SettingsFileLine::Kind named = SettingsFileLine::Comment;
    bool isKey = false;
    QString path; // of a key, as the class files it
    QVariant value;
};

// Equal as the settings class reads them back: what it wrote as a bool or a number comes back as
// text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

// The value as a person reads it: quotes and the spaces beside the commas of a list are the
// file's notation, every other character counts.
QString plainValue(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) continue;
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            qsizetype j = i;
            while (j < text.size() && (text[j] == QLatin1Char(' ') || text[j] == QLatin1Char('\t')))
                ++j;
            const bool besideComma = (j < text.size() && text[j] == QLatin1Char(',')) ||
                                     (!plain.isEmpty() && plain.back() == QLatin1Char(','));
            if (besideComma) {
                i = j - 1;
                continue;
            }
        }
        plain += c;
    }
    return plain;
}

QString readText(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

class cLineJudge {
public:
    explicit cLineJudge(cIniProbe& probe) : m_probe(probe) {}

    // False when the class could not be run (its scratch files could not be written).
    bool judge(const QByteArray& text, QList<JudgedLine>* judged) {
        QString group;
        bool groupLost = false; // the keys of a header that is not read as it shows go with it
        for (const TextLine& line : textLines(text)) {
            JudgedLine j;
            j.line = line;
            const QByteArray own = text.mid(line.start, line.end - line.start);
            if (!own.isEmpty() && !judgeLine(own, &group, &groupLost, &j)) return false;
            judged->append(j);
        }
        return true;
    }

private:
    bool judgeLine(const QByteArray& own, QString* group, bool* groupLost, JudgedLine* j) {
        j->verdict = Verdict::Malformed;
        // The class reads the text as UTF-8: other bytes would come back as other characters.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8(own); // decodes when taken
        if (utf8.hasError() || own.contains('\0')) return true;
        // A byte order mark is not seen: a line it opens shows what follows it.
        QByteArray trimmed = own.trimmed();
        while (trimmed.startsWith("\xEF\xBB\xBF"))
            trimmed = trimmed.mid(3).trimmed();
        IniReading reading;
        // After a blank line: the class skips a byte order mark that opens its file, and this line
        // may not open it.
        if (!m_probe.read('\n' + own + '\n' + kSentinel + "=1\n", &reading)) return false;
        if (!reading.ok) {
            if (trimmed.startsWith('[') && trimmed.contains(']')) *groupLost = true;
            return true;
        }
        // What the line does to the key after it.
        const qsizetype sentinels =
            std::count_if(reading.keys.cbegin(), reading.keys.cend(), [](const QString& k) {
                return k == QLatin1String(kSentinel) ||
                       k.endsWith(QLatin1Char('/') + QLatin1String(kSentinel));
            });
        if (sentinels != 1) {
            if (trimmed.startsWith('[') && trimmed.contains(']')) *groupLost = true;
            return true;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(';')) {
            if (reading.keys == QList<QString>{QLatin1String(kSentinel)}) {
                j->verdict = trimmed.isEmpty() ? Verdict::Kept : Verdict::Named;
                j->named = SettingsFileLine::Comment;
            }
            return true;
        }
        if (trimmed.startsWith('[')) return judgeHeader(trimmed, reading, group, groupLost, j);
        if (*groupLost || !own.contains('=')) return true;
        return judgeKey(own, reading, *group, j);
    }

    bool judgeHeader(const QByteArray& trimmed, const IniReading& reading, QString* group, bool* groupLost,
                     JudgedLine* j) {
        const qsizetype close = trimmed.indexOf(']');
        // A "[" without its "]" shows no header: it costs itself only, the keys after it stay
        // where they were. A header not read as it shows takes its keys with it.
        if (close < 0) return true;
        *groupLost = true;
        if (reading.keys.size() != 1) return true;
        const QString key = reading.keys.first();
        if (reading.values.value(key).toString() != QLatin1String("1")) return true;
        const QString read =
            key.chopped(qsizetype(sizeof kSentinel) - 1).chopped(key == QLatin1String(kSentinel) ? 0 : 1);
        const QByteArray name = trimmed.mid(1, close - 1).trimmed();
        const QString shown = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool asShown =
            visibleName(shown) &&
            (read == shown || (read.isEmpty() && name.compare("general", Qt::CaseInsensitive) == 0));
        if (!asShown && !read.isEmpty()) {
            // Written in the class's own notation ("%2F", "%General"): the class writes it so.
            QByteArray header, line;
            if (!m_probe.written(read + QLatin1String("/x"), 1, &header, &line)) return false;
            asShown = header == '[' + name + ']';
        }
        if (!asShown) return true;
        *group = read;
        *groupLost = false;
        const bool note = close + 1 < trimmed.size();
        j->verdict = note ? Verdict::Named : Verdict::Kept;
        j->named = SettingsFileLine::Trailing;
        return true;
    }

    bool judgeKey(const QByteArray& own, const IniReading& reading, const QString& group, JudgedLine* j) {
        if (reading.keys.size() != 2) return true;
        const QString key =
            reading.keys.first() == QLatin1String(kSentinel) ? reading.keys.last() : reading.keys.first();
        const QVariant value = reading.values.value(key);
        // Listed but not found again under that name: the class could not write it back either.
        if (!value.isValid()) return true;
        const qsizetype equals = own.indexOf('=');
        const QByteArray keyText = own.left(equals).trimmed();
        const QByteArray valueText = own.mid(equals + 1).trimmed();
        const QString shownKey = QString::fromUtf8(keyText).replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool keyShown = key == shownKey;
        bool valueShown = plainValue(QString::fromUtf8(valueText)) == plainValue(readText(value));
        if (!keyShown || !valueShown) {
            // Written in the class's own notation (escapes, "%XX" in a name): the class writes it so.
            QByteArray header, line;
            // At its whole path: the class files a key under the first part of its path.
            const QString path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
            if (!m_probe.written(path, value, &header, &line)) return false;
            const qsizetype at = line.indexOf('=');
            keyShown = keyShown || line.left(at) == keyText;
            valueShown = valueShown || line.mid(at + 1) == valueText;
        }
        if (!keyShown || !valueShown || !visibleName(key)) return true;
        j->verdict = Verdict::Kept;
        j->isKey = true;
        j->path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
        j->value = value;
        return true;
    }

    cIniProbe& m_probe;
};

QByteArray keptText(const QByteArray& text, const QList<JudgedLine>& judged) {
    QByteArray kept;
    kept.reserve(text.size());
    for (const JudgedLine& j : judged)
        if (j.verdict == Verdict::Kept || j.verdict == Verdict::Named)
            kept += QByteArrayView(text).sliced(j.line.start, j.line.next - j.line.start);
    return kept;
}

// Reads the kept lines together. The class keeps one value of a key (its sections read in the
// order of their names, a later value taking the place of one before): the lines of the others
// are repeated. A key the whole reads otherwise than its line alone did is its line's fault, and
// the line goes; then the rest is read again.
bool settleTogether(const QByteArray& text, cIniProbe& probe, QList<JudgedLine>& judged) {
    for (qsizetype round = 0; round <= judged.size(); ++round) {
        IniReading whole;
        if (!probe.read(keptText(text, judged), &whole)) return false;
        QHash<QString, QList<qsizetype>> byPath;
        for (qsizetype i = 0; i < judged.size(); ++i)
            if (judged[i].isKey && judged[i].verdict == Verdict::Kept) byPath[judged[i].path].append(i);
        qsizetype culprit = -1;
        for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
            const QVariant read = whole.values.value(it.key());
            qsizetype winner = -1;
            for (qsizetype i : it.value())
                if (read.isValid() && sameValue(judged[i].value, read)) winner = i;
            if (winner < 0) {
                culprit = culprit < 0 ? it.value().first() : std::min(culprit, it.value().first());
                continue;
            }
            for (qsizetype i : it.value())
                if (i != winner) judged[i].verdict = Verdict::Repeated;
        }
        if (culprit < 0 && whole.ok) return true;
        if (culprit < 0) { // a format error no line alone has: nothing can be kept of the text as it is
            for (JudgedLine& j : judged)
                if (j.verdict != Verdict::Repeated) j.verdict = Verdict::Malformed;
            return true;
        }
        judged[culprit].verdict = Verdict::Malformed;
        for (JudgedLine& j : judged) // the repeats are decided again without it
            if (j.verdict == Verdict::Repeated) j.verdict = Verdict::Kept;
    }
    return true;
}

const char* reported(SettingsFileLine::Kind kind, bool saved) {
    switch (kind) {
    case SettingsFileLine::Malformed:
        return saved ? "malformed line dropped" : "malformed line ignored";
    case SettingsFileLine::Repeated:
        return saved ? "repeated key dropped" : "repeated key ignored";
    case SettingsFileLine::Trailing:
        return "text after the section name dropped";
    case SettingsFileLine::Comment:
        break;
    }
    return "comment dropped";
}

// A line as a message names it: blanks at its ends trimmed, and each character that does not print
// written out (a page break as "\f", a byte order mark as "<U+FEFF>"), for it is often what makes
// the line wrong and the user must find it to remove it.
QString visibleLine(const QByteArray& text) {
    // A byte order mark opening the line is kept to be shown, not skipped as a file's would be.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString line = utf8(text);
    qsizetype start = 0, end = line.size();
    while (start < end && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    QString shown;
    for (const QChar c : QStringView(line).sliced(start, end - start)) {
        const char16_t code = c.unicode();
        if (code == u'\f')
            shown += QStringLiteral("\\f");
        else if (code == u'\v')
            shown += QStringLiteral("\\v");
        else if (code == u'\r')
            shown += QStringLiteral("\\r");
        else if (code < 0x20 && code != u'\t')
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (code == u'\t' || c.isPrint() || c.isSurrogate())
            shown += c;
        else // a byte order mark, a zero-width space, a line separator, a control character
            shown += QStringLiteral("<U+%1>").arg(int(code), 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

} // namespace

bool Settings_KeptLines(const QByteArray& text, const QString& scratchFolder, QByteArray* kept,
                        QList<SettingsFileLine>* left, QString* error) {
    cIniProbe probe(scratchFolder);
    QList<JudgedLine> judged;
    if (!cLineJudge(probe).judge(text, &judged) || !settleTogether(text, probe, judged)) {
        if (error) *error = probe.error();
        return false;
    }
    *kept = keptText(text, judged);
    if (!left) return true;
    for (const JudgedLine& j : judged) {
        if (j.verdict == Verdict::Kept) continue;
        const SettingsFileLine::Kind kind = j.verdict == Verdict::Named      ? j.named
                                            : j.verdict == Verdict::Repeated ? SettingsFileLine::Repeated
                                                                             : SettingsFileLine::Malformed;
        left->append({kind, j.line.number, text.mid(j.line.start, j.line.end - j.line.start)});
    }
    return true;
}

QByteArray Settings_WithoutMalformedLines(const QByteArray& text, QList<SettingsFileLine>* left) {
    QTemporaryDir scratch;
    QByteArray kept;
    if (scratch.isValid() && Settings_KeptLines(text, scratch.path(), &kept, left, nullptr)) return kept;
    return text;
}

bool Settings_LineTold(SettingsFileLine::Kind kind, bool saved) {
    // Comments and notes are read as meant: told only when a save drops them.
    return saved || kind == SettingsFileLine::Malformed || kind == SettingsFileLine::Repeated;
}

void Settings_ReportLines(const QString& path, const QList<SettingsFileLine>& lines, bool saved) {
    constexpr int32_t kMaxReports = 20;
    constexpr qsizetype kMaxShown = 80;
    const QByteArray file = Text_ToWindows1251(path);
    int32_t told = 0;
    for (const SettingsFileLine& line : lines) {
        if (!Settings_LineTold(line.kind, saved)) continue;
        if (++told > kMaxReports) continue;
        QString shown = visibleLine(line.text);
        if (shown.size() > kMaxShown) shown = shown.left(kMaxShown) + QStringLiteral("...");
        Sys_Warning("%s:%d: %s: %s", file.constData(), line.number, reported(line.kind, saved),
                    Text_ToWindows1251(shown).constData());
    }
    if (told > kMaxReports)
        Sys_Warning("%s: %d more lines %s", file.constData(), told - kMaxReports,
                    saved ? "dropped" : "ignored");
}
