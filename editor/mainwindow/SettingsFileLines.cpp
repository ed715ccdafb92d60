// The lines of a settings file that the settings class reads as they show: judged by the class
// itself. Each line is read by it alone, followed by a line of a known key, so that a line that
// would run on into the next shows; then the kept lines are read together, so that what one line
// does to another shows too. A line is kept when the class reads from it the group, key and value
// a person reads there, and it costs nothing after it.
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsFileMarks.h"
#include "mainwindow/SettingsProbe.h"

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
    cLineJudge(cSettingsProbe& probe, const QSet<QString>& refused) : m_probe(probe), m_refused(refused) {}

    // False when the class could not be run (its scratch files could not be written).
    bool judge(const QByteArray& text, QList<JudgedLine>* judged) {
        const QList<TextLine> lines = textLines(text);
        const auto own = [&](qsizetype i) { return text.mid(lines[i].start, lines[i].end - lines[i].start); };
        // Each line read by the class alone, once.
        QList<std::optional<SettingsReading>> readings(lines.size());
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
    bool readAlone(const QByteArray& own, std::optional<SettingsReading>* reading) {
        if (own.isEmpty()) return true;
        // The class reads the text as UTF-8: other bytes would come back as other characters, and
        // it cuts a name at a NUL. Not so the note after a header, which it reads past: a note
        // saved in another code page, or a NUL there, costs only itself, as a note does.
        QByteArray decoded = own;
        const QByteArray shown = Settings_ShownFrom(own).toByteArray();
        if (shown.startsWith('[') && shown.contains(']'))
            decoded.truncate(own.size() - shown.size() + shown.indexOf(']') + 1);
        if (decoded.contains('\0')) return true;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString text = utf8(decoded); // decodes when taken
        if (utf8.hasError()) return true;
        // After a blank line: the class skips a byte order mark that opens its file, and this line
        // may not open it.
        SettingsReading read;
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

    void judgeLine(qsizetype index, const QByteArray& own, const std::optional<SettingsReading>& alone,
                   QString* group, bool* groupLost, JudgedLine* j) {
        j->verdict = Verdict::Malformed;
        // A line that shows a header is one to the person reading it, whatever the class makes of
        // it (one behind a mark the class does not skip, without its "]", with a byte that is not
        // UTF-8 in its name): when it is not kept, the keys under it go with it up to the next
        // header kept, or they would be saved into the section before it unseen.
        const QByteArray shown = Settings_ShownFrom(own).toByteArray().trimmed();
        if (shown.startsWith('[')) {
            *groupLost = true;
            if (alone) judgeHeader(shown, *alone, group, groupLost, j);
            return;
        }
        if (!alone) return;
        const SettingsReading& reading = *alone;
        // A byte order mark is not seen: a line it opens shows what follows it.
        QByteArray trimmed = own.trimmed();
        while (trimmed.startsWith("\xEF\xBB\xBF"))
            trimmed = trimmed.mid(3).trimmed();
        // What the line does to the key after it.
        const qsizetype sentinels =
            std::count_if(reading.keys.cbegin(), reading.keys.cend(), [](const QString& k) {
                return k == QLatin1String(kSentinel) ||
                       k.endsWith(QLatin1Char('/') + QLatin1String(kSentinel));
            });
        if (!reading.ok || sentinels != 1) return;
        if (trimmed.isEmpty() || trimmed.startsWith(';')) {
            if (reading.keys == QList<QString>{QLatin1String(kSentinel)}) {
                j->verdict = trimmed.isEmpty() ? Verdict::Kept : Verdict::Named;
                j->named = SettingsFileLine::Comment;
            }
            return;
        }
        if (*groupLost || !own.contains('=')) return;
        judgeKey(index, own, reading, *group, j);
    }

    void judgeHeader(const QByteArray& trimmed, const SettingsReading& reading, QString* group,
                     bool* groupLost, JudgedLine* j) {
        // A "[" without its "]" is read by the class as a header, not as the person reads it.
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0 || !reading.ok || reading.keys.size() != 1) return;
        const QString key = reading.keys.first();
        if (reading.values.value(key).toString() != QLatin1String("1")) return;
        const QString read =
            key.chopped(qsizetype(sizeof kSentinel) - 1).chopped(key == QLatin1String(kSentinel) ? 0 : 1);
        const QByteArray name = trimmed.mid(1, close - 1).trimmed();
        const QString shown = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool asShown =
            Settings_NameShows(shown) &&
            (read == shown || (read.isEmpty() && name.compare("general", Qt::CaseInsensitive) == 0));
        if (!read.isEmpty()) {
            // The class writes the section back as it read it ("general\sub" is written as the
            // top level's "%General" and read back as "General/sub"), and written in its own
            // notation ("%2F", "%General") the header is what it writes.
            const WrittenKey& written = writtenKey(read + QLatin1String("/x"));
            if (!written.back) return;
            asShown = asShown || written.header == '[' + name + ']';
        }
        if (!asShown) return;
        *group = read;
        *groupLost = false;
        const bool note = close + 1 < trimmed.size();
        j->verdict = note ? Verdict::Named : Verdict::Kept;
        j->named = SettingsFileLine::Trailing;
    }

    void judgeKey(qsizetype index, const QByteArray& own, const SettingsReading& reading,
                  const QString& group, JudgedLine* j) {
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
        if (!keyShown || !valueShown || !Settings_NameShows(key)) return;
        // A value the class writes so that it reads back otherwise (a control character before a
        // byte order mark) would fail every save.
        if (!Settings_SameValue(written.back, value) || m_refused.contains(path)) return;
        j->verdict = Verdict::Kept;
        j->isKey = true;
        j->path = path;
        j->value = value;
    }

    cSettingsProbe& m_probe;
    const QSet<QString>& m_refused;          // paths whose lines are left out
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
bool settleTogether(const QByteArray& text, cSettingsProbe& probe, QList<JudgedLine>& judged) {
    for (qsizetype round = 0; round <= judged.size(); ++round) {
        SettingsReading whole;
        if (!probe.read(keptText(text, judged), &whole)) return false;
        QHash<QString, QList<qsizetype>> byPath;
        for (qsizetype i = 0; i < judged.size(); ++i)
            if (judged[i].isKey && judged[i].verdict == Verdict::Kept) byPath[judged[i].path].append(i);
        qsizetype culprit = -1;
        for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
            const QVariant read = whole.values.value(it.key());
            qsizetype winner = -1;
            for (qsizetype i : it.value())
                if (read.isValid() && Settings_SameValue(judged[i].value, read)) winner = i;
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

} // namespace

bool Settings_KeptLines(const QByteArray& text, const QString& scratchFolder, QByteArray* kept,
                        QList<SettingsFileLine>* left, QString* error, const QSet<QString>& refused,
                        QHash<QString, int32_t>* keyLines) {
    cSettingsProbe probe(scratchFolder);
    QList<JudgedLine> judged;
    if (!cLineJudge(probe, refused).judge(text, &judged) || !settleTogether(text, probe, judged)) {
        if (error) *error = probe.error();
        return false;
    }
    *kept = keptText(text, judged);
    if (keyLines)
        for (const JudgedLine& j : judged)
            if (j.isKey && j.verdict == Verdict::Kept) keyLines->insert(j.path, j.line.number);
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
    // Every line is named, however many: the user sets back by hand what a save dropped.
    const QByteArray file = Text_ToWindows1251(path);
    for (const SettingsFileLine& line : lines) {
        if (!Settings_LineTold(line.kind, saved)) continue;
        const QByteArray named =
            file + ':' + QByteArray::number(line.number) + ": " + reported(line.kind, saved) + ": ";
        // Whole in the console's buffer, or cut where the message says so.
        const QString shown =
            Settings_ShownText(line.text, SettingsShownAs::Line, kSysLogBufferSize - 1 - named.size());
        Sys_Warning("%s%s", named.constData(), Text_ToWindows1251(shown).constData());
    }
}
