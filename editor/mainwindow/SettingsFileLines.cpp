// The lines of a settings file that the settings class reads as they show: judged by the class
// itself. Each line is read by it alone, followed by a line of a known key, so that a line that
// would run on into the next shows; then the kept lines are read together, so that what one line
// does to another shows too. A line is kept when the class reads from it the group, key and value
// a person reads there, and it costs nothing after it.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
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

// A character that does not show as itself in a console line or an editor: a space other than the
// blank, a control, a format character, a surrogate, a private or unassigned code point, or one of
// the characters a renderer may draw as nothing (a variation selector, a Hangul filler, a tag).
bool unseen(char32_t c) {
    if (c == U' ') return false;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        break;
    }
    // The default-ignorable code points that are not format characters.
    static constexpr struct {
        char32_t first, last;
    } ignorable[] = {{0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
                     {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xE0000, 0xE0FFF}};
    return std::any_of(std::cbegin(ignorable), std::cend(ignorable),
                       [c](const auto& range) { return c >= range.first && c <= range.last; });
}

// The code point a UTF-8 text opens with and its length in bytes; 0 for a byte that opens none.
qsizetype utf8Char(QByteArrayView text, char32_t* code) {
    const auto byte = [&](qsizetype i) { return uchar(text[i]); };
    const uchar lead = byte(0);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    if (length == 0 || text.size() < length) return 0;
    // The second byte's range rules out long forms, surrogates and code points past U+10FFFF.
    const uchar low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uchar high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    char32_t c = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    *code = c;
    return length;
}

// A line's text from where it shows something: blanks, byte order marks and other characters that
// do not show skipped (the settings class skips the blanks alone).
QByteArrayView shownFrom(QByteArrayView line) {
    qsizetype at = 0;
    char32_t code = 0;
    for (qsizetype length = 0; at < line.size(); at += length) {
        length = utf8Char(line.sliced(at), &code);
        if (length == 0 || !(unseen(code) || QChar::isSpace(code))) break;
    }
    return line.sliced(at);
}

// A name a person can read: no character that does not show (a byte order mark inside a file is
// one, so is a no-break space), which would make a key of another name than the one shown.
bool visibleName(const QString& name) {
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.isSurrogate() || unseen(c.unicode()); });
}

// What the settings class reads from a text.
struct IniReading {
    bool ok = false;                 // read without a format error
    QList<QString> keys;             // as it lists them
    QHash<QString, QVariant> values; // by key; invalid where it cannot find a key it listed
};

// What the settings class writes at a key's path: the header of its section (empty for the top
// level) and the key as its line names it.
struct WrittenKey {
    QByteArray header;
    QByteArray key;
};

// What the settings class writes of a value, and what it reads back from that.
struct WrittenValue {
    QByteArray text;
    QVariant back;
};

} // namespace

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
    return QString::fromLocal8Bit(Plat_ErrorText(code));
}

namespace {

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

    // What the class writes at each path and of each value, written in one file and synced once
    // (the class writes through Qt's save file, which waits for the disk each time); then the
    // values as the class reads them back from that file, under another name (it caches what it
    // read by the name).
    bool written(const QStringList& paths, const QVariantList& values, QList<WrittenKey>* keys,
                 QList<WrittenValue>* texts) {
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
        const QString name = nextPath();
        {
            QSettings file(name, QSettings::IniFormat);
            for (qsizetype i = 0; i < paths.size(); ++i)
                file.setValue(paths[i], i);
            for (qsizetype i = 0; i < values.size(); ++i)
                file.setValue(section + QLatin1Char('/') + QString::number(i), values[i]);
            file.sync();
            if (file.status() != QSettings::NoError)
                return fail(QStringLiteral("the settings class could not write a line"));
        }
        QFile in(name);
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        const QByteArray text = in.readAll();
        in.close();
        keys->fill(WrittenKey(), paths.size());
        texts->fill(WrittenValue(), values.size());
        QList<bool> found(paths.size(), false);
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
                if (ok && i >= 0 && i < values.size()) (*texts)[i].text = line.mid(at + 1);
            } else {
                const qsizetype i = line.mid(at + 1).toLongLong(&ok);
                if (ok && i >= 0 && i < paths.size()) {
                    (*keys)[i] = {header, line.left(at)};
                    found[i] = true;
                }
            }
        }
        if (!values.isEmpty()) {
            const QString back = nextPath();
            if (!in.rename(back)) return fail(in.errorString());
            QSettings file(back, QSettings::IniFormat);
            (void)file.allKeys(); // every section parsed first
            for (qsizetype i = 0; i < values.size(); ++i)
                (*texts)[i].back = file.value(section + QLatin1Char('/') + QString::number(i));
        }
        in.remove();
        // Two paths the class files as one: each is written alone.
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (found[i] || paths.size() == 1) continue;
            QList<WrittenKey> alone;
            QList<WrittenValue> none;
            if (!written({paths[i]}, {}, &alone, &none)) return false;
            (*keys)[i] = alone.first();
        }
        return true;
    }

    const QString& error() const { return m_error; }

private:
    QString nextPath() { return QStringLiteral("%1/probe%2.ini").arg(m_folder).arg(++m_count); }

    bool writeFile(const QString& path, const QByteArray& text) {
        const QString refused = Settings_WriteScratch(path, text);
        return refused.isEmpty() || fail(refused);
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
        const QList<TextLine> lines = textLines(text);
        const auto own = [&](qsizetype i) { return text.mid(lines[i].start, lines[i].end - lines[i].start); };
        // Each line read by the class alone, once.
        QList<std::optional<IniReading>> readings(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!readAlone(own(i), &readings[i])) return false;
        // The lines are judged in order, a header's verdict deciding the section of the keys after
        // it. What the class writes for a line is asked for as the line is judged, written for all
        // the lines at once (each write of the class waits for the disk), and the lines are judged
        // again with it until nothing more is asked for. Up to its first line that asks, a round
        // judges as a write for each line alone would: the last one gives the same verdicts.
        for (;;) {
            m_askedPaths.clear();
            m_askedValues.clear();
            judged->clear();
            QString group;
            bool groupLost = false; // the keys of a header that is not read as it shows go with it
            for (qsizetype i = 0; i < lines.size(); ++i) {
                JudgedLine j;
                j.line = lines[i];
                if (lines[i].end > lines[i].start) judgeLine(i, own(i), readings[i], &group, &groupLost, &j);
                judged->append(j);
            }
            if (m_askedPaths.isEmpty() && m_askedValues.isEmpty()) return true;
            if (!writeAsked()) return false;
        }
    }

private:
    // *reading left empty when the class cannot read the line as written.
    bool readAlone(const QByteArray& own, std::optional<IniReading>* reading) {
        if (own.isEmpty()) return true;
        // The class reads the text as UTF-8: other bytes would come back as other characters.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8(own); // decodes when taken
        if (utf8.hasError() || own.contains('\0')) return true;
        // After a blank line: the class skips a byte order mark that opens its file, and this line
        // may not open it.
        IniReading read;
        if (!m_probe.read('\n' + own + '\n' + kSentinel + "=1\n", &read)) return false;
        *reading = std::move(read);
        return true;
    }

    // What the class writes at a path; asked for when not known yet (and not matched for now).
    const WrittenKey& writtenKey(const QString& path) {
        const auto it = m_keys.constFind(path);
        if (it != m_keys.cend()) return *it;
        m_askedPaths.insert(path);
        return m_unknownKey;
    }

    // What the class writes of a line's value, and reads back from that; the same when not known.
    const WrittenValue& writtenValue(qsizetype line, const QVariant& value) {
        const auto it = m_values.constFind(line);
        if (it != m_values.cend()) return *it;
        m_askedValues.insert(line, value);
        m_unknownValue.back = value;
        return m_unknownValue;
    }

    bool writeAsked() {
        const QStringList paths(m_askedPaths.cbegin(), m_askedPaths.cend());
        const QList<qsizetype> lines = m_askedValues.keys();
        QVariantList values;
        for (qsizetype line : lines)
            values.append(m_askedValues.value(line));
        QList<WrittenKey> keys;
        QList<WrittenValue> texts;
        if (!m_probe.written(paths, values, &keys, &texts)) return false;
        for (qsizetype i = 0; i < paths.size(); ++i)
            m_keys.insert(paths[i], keys[i]);
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_values.insert(lines[i], texts[i]);
        return true;
    }

    void judgeLine(qsizetype index, const QByteArray& own, const std::optional<IniReading>& alone,
                   QString* group, bool* groupLost, JudgedLine* j) {
        j->verdict = Verdict::Malformed;
        if (!alone) return;
        const IniReading& reading = *alone;
        // A byte order mark is not seen: a line it opens shows what follows it.
        QByteArray trimmed = own.trimmed();
        while (trimmed.startsWith("\xEF\xBB\xBF"))
            trimmed = trimmed.mid(3).trimmed();
        // A header behind a mark the class does not skip (a zero-width space, a no-break space)
        // still shows as one: the keys under it go with it, or they would move to the section
        // before it unseen.
        const QByteArray shown = shownFrom(own).toByteArray().trimmed();
        const bool showsHeader = shown.startsWith('[') && shown.contains(']');
        if (!reading.ok) {
            if (showsHeader) *groupLost = true;
            return;
        }
        // What the line does to the key after it.
        const qsizetype sentinels =
            std::count_if(reading.keys.cbegin(), reading.keys.cend(), [](const QString& k) {
                return k == QLatin1String(kSentinel) ||
                       k.endsWith(QLatin1Char('/') + QLatin1String(kSentinel));
            });
        if (sentinels != 1) {
            if (showsHeader) *groupLost = true;
            return;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(';')) {
            if (reading.keys == QList<QString>{QLatin1String(kSentinel)}) {
                j->verdict = trimmed.isEmpty() ? Verdict::Kept : Verdict::Named;
                j->named = SettingsFileLine::Comment;
            }
            return;
        }
        if (shown.startsWith('[')) return judgeHeader(shown, reading, group, groupLost, j);
        if (*groupLost || !own.contains('=')) return;
        judgeKey(index, own, reading, *group, j);
    }

    void judgeHeader(const QByteArray& trimmed, const IniReading& reading, QString* group, bool* groupLost,
                     JudgedLine* j) {
        const qsizetype close = trimmed.indexOf(']');
        // A "[" without its "]" shows no header: it costs itself only, the keys after it stay
        // where they were. A header not read as it shows takes its keys with it.
        if (close < 0) return;
        *groupLost = true;
        if (reading.keys.size() != 1) return;
        const QString key = reading.keys.first();
        if (reading.values.value(key).toString() != QLatin1String("1")) return;
        const QString read =
            key.chopped(qsizetype(sizeof kSentinel) - 1).chopped(key == QLatin1String(kSentinel) ? 0 : 1);
        const QByteArray name = trimmed.mid(1, close - 1).trimmed();
        const QString shown = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool asShown =
            visibleName(shown) &&
            (read == shown || (read.isEmpty() && name.compare("general", Qt::CaseInsensitive) == 0));
        // Written in the class's own notation ("%2F", "%General"): the class writes it so.
        if (!asShown && !read.isEmpty())
            asShown = writtenKey(read + QLatin1String("/x")).header == '[' + name + ']';
        if (!asShown) return;
        *group = read;
        *groupLost = false;
        const bool note = close + 1 < trimmed.size();
        j->verdict = note ? Verdict::Named : Verdict::Kept;
        j->named = SettingsFileLine::Trailing;
    }

    void judgeKey(qsizetype index, const QByteArray& own, const IniReading& reading, const QString& group,
                  JudgedLine* j) {
        if (reading.keys.size() != 2) return;
        const QString key =
            reading.keys.first() == QLatin1String(kSentinel) ? reading.keys.last() : reading.keys.first();
        const QVariant value = reading.values.value(key);
        // Listed but not found again under that name: the class could not write it back either.
        if (!value.isValid()) return;
        const qsizetype equals = own.indexOf('=');
        const QByteArray keyText = own.left(equals).trimmed();
        const QByteArray valueText = own.mid(equals + 1).trimmed();
        const QString shownKey = QString::fromUtf8(keyText).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // At its whole path: the class files a key under the first part of its path.
        const QString path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
        const WrittenValue& written = writtenValue(index, value);
        bool keyShown = key == shownKey;
        bool valueShown = plainValue(QString::fromUtf8(valueText)) == plainValue(readText(value));
        // Written in the class's own notation (escapes, "%XX" in a name): the class writes it so.
        if (!keyShown || !valueShown) {
            keyShown = keyShown || writtenKey(path).key == keyText;
            valueShown = valueShown || written.text == valueText;
        }
        if (!keyShown || !valueShown || !visibleName(key)) return;
        // A value the class writes so that it reads back otherwise (a control character before a
        // byte order mark) would fail every save.
        if (!sameValue(written.back, value)) return;
        j->verdict = Verdict::Kept;
        j->isKey = true;
        j->path = path;
        j->value = value;
    }

    cIniProbe& m_probe;
    QHash<QString, WrittenKey> m_keys;       // by path
    QHash<qsizetype, WrittenValue> m_values; // by line
    QSet<QString> m_askedPaths;
    QHash<qsizetype, QVariant> m_askedValues;
    const WrittenKey m_unknownKey;
    WrittenValue m_unknownValue;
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

// A character of a line as a message shows it: one that does not show as itself is written out
// (a tab as "\t", a page break as "\f", a no-break space as "<U+00A0>", a tag character as
// "<U+E0001>"), for it is often what makes the line wrong and the user must find it to remove it;
// the console would print a tab as a blank, and the others as nothing or as "?".
QString shownChar(char32_t code) {
    switch (code) {
    case U'\t':
        return QStringLiteral("\\t");
    case U'\f':
        return QStringLiteral("\\f");
    case U'\v':
        return QStringLiteral("\\v");
    case U'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (code < 0x20) return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
    if (unseen(code)) return QStringLiteral("<U+%1>").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&code, 1);
}

// A line as a message names it: blanks at its ends trimmed, each character shown (a byte that is
// not UTF-8 as "\xe9"), and cut after at most `limit` characters, never within one written out,
// with "..." for the rest. Only what is shown is decoded: a line may be megabytes long.
QString visibleLine(QByteArrayView text, qsizetype limit) {
    qsizetype at = 0, end = text.size();
    while (at < end && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    QString shown;
    while (at < end) {
        char32_t code = 0;
        qsizetype length = utf8Char(text.sliced(at, end - at), &code);
        const QString part =
            length > 0 ? shownChar(code)
                       : QStringLiteral("\\x%1").arg(uint(uchar(text[at])), 2, 16, QLatin1Char('0'));
        if (shown.size() + part.size() > limit) return shown + QStringLiteral("...");
        shown += part;
        at += std::max<qsizetype>(length, 1);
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
        const QString shown = visibleLine(line.text, kMaxShown);
        Sys_Warning("%s:%d: %s: %s", file.constData(), line.number, reported(line.kind, saved),
                    Text_ToWindows1251(shown).constData());
    }
    if (told > kMaxReports)
        Sys_Warning("%s: %d more lines %s", file.constData(), told - kMaxReports,
                    saved ? "dropped" : "ignored");
}
