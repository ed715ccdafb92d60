#include "mainwindow/SettingsFileMarks.h"

#include <QChar>
#include <QLocale>
#include <QList>
#include <algorithm>
#include <iterator>
#include <limits>

#include "core/TextEncoding.h"

namespace {

bool inRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

bool variationSelector(char32_t c) {
    return inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xE0100, 0xE01EF) || inRange(c, 0x180B, 0x180D) ||
           c == 0x180F;
}

bool symbol(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// A character a variation selector may select a form of: a symbol or punctuation beyond ASCII (an
// emoji, an arrow), an ideograph or another letter without case (a Mongolian letter).
bool selectable(char32_t c) {
    if (c < 0x80 || Settings_IsMark(c)) return false;
    if (symbol(c)) return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Other:
    case QChar::Punctuation_Other:
    case QChar::Punctuation_Dash:
        return true;
    default:
        return false;
    }
}

// Whether the mark at `i` is part of the emoji or the selected form before it, so prints with it.
bool partOfWhatPrints(const QList<char32_t>& code, qsizetype i) {
    const char32_t c = code[i];
    const char32_t before = i > 0 ? code[i - 1] : 0;
    const char32_t after = i + 1 < code.size() ? code[i + 1] : 0;
    if (variationSelector(c)) {
        // A keycap: a digit, "#" or "*", its emoji selector and the enclosing keycap.
        const bool keycap = (QChar::isDigit(before) || before == U'#' || before == U'*') && after == 0x20E3;
        return selectable(before) || (c == 0xFE0F && keycap && before < 0x80);
    }
    if (c == 0x200D) { // a zero-width joiner between two emoji (a selector may stand after the first)
        qsizetype base = i - 1;
        while (base >= 0 && variationSelector(code[base]))
            --base;
        return base >= 0 && symbol(code[base]) && code[base] >= 0x80 && symbol(after) && after >= 0x80;
    }
    if (inRange(c, 0xE0020, 0xE007F)) { // the tags of a subdivision's flag, after its black flag
        qsizetype base = i - 1;
        while (base >= 0 && inRange(code[base], 0xE0020, 0xE007E))
            --base;
        return base >= 0 && code[base] == 0x1F3F4;
    }
    return false;
}

// The code points of a name; a lone surrogate stays as itself (a mark).
QList<char32_t> codePoints(const QString& name) {
    QList<char32_t> code;
    code.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code.append(QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else {
            code.append(c.unicode());
        }
    }
    return code;
}

// Whether the console shows the character as itself: its text is in the Windows-1251 code page.
bool inConsoleCodePage(char32_t code) {
    return code < 0x80 || Text_FitsWindows1251(QString::fromUcs4(&code, 1));
}

// A character of a line as a message shows it: a mark written out, for it is often what makes the
// line wrong and the user must find it to remove it; the console would print a tab as a blank, and
// the others as nothing or as "?". A tab reads apart from a path's "\t" so. A character the
// console's code page lacks is written out too: as "?" the user could not type the line back.
QString shownChar(char32_t code) {
    if (Settings_IsMark(code) || !inConsoleCodePage(code))
        return QStringLiteral("<U+%1>").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&code, 1);
}

// The characters of a text as a message counts them: a byte that is not UTF-8 is one.
qsizetype charCount(QByteArrayView text) {
    qsizetype count = 0;
    char32_t code = 0;
    for (qsizetype at = 0; at < text.size(); ++count)
        at += std::max<qsizetype>(Settings_Utf8Char(text.sliced(at), &code), 1);
    return count;
}

// What a message adds to a text it cuts: how much more there is, so the user knows the line goes on.
QString cutNote(qsizetype more) {
    return QStringLiteral(" (cut: %1 more character%2)")
        .arg(QLocale(QLocale::English).toString(qlonglong(more)),
             more == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

qsizetype Settings_Utf8Char(QByteArrayView text, char32_t* code) {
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

bool Settings_IsMark(char32_t c) {
    if (c == U' ') return false;
    if (c == 0x2800) return true; // the braille blank: a symbol that shows as a space
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    // The default-ignorable code points that are not format characters (some not assigned yet).
    static constexpr struct {
        char32_t first, last;
    } ignorable[] = {{0x034F, 0x034F}, {0x115F, 0x1160},  {0x17B4, 0x17B5}, {0x180B, 0x180F},
                     {0x2065, 0x2065}, {0x3164, 0x3164},  {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0},
                     {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF}};
    return std::any_of(std::cbegin(ignorable), std::cend(ignorable),
                       [c](const auto& range) { return inRange(c, range.first, range.last); });
}

QByteArrayView Settings_ShownFrom(QByteArrayView line) {
    qsizetype at = 0;
    char32_t code = 0;
    for (qsizetype length = 0; at < line.size(); at += length) {
        length = Settings_Utf8Char(line.sliced(at), &code);
        if (length == 0 || !(Settings_IsMark(code) || QChar::isSpace(code))) break;
    }
    return line.sliced(at);
}

bool Settings_NameShows(const QString& name) {
    const QList<char32_t> code = codePoints(name);
    for (qsizetype i = 0; i < code.size(); ++i)
        if (Settings_IsMark(code[i]) && !partOfWhatPrints(code, i)) return false;
    return true;
}

QString Settings_ShownText(QByteArrayView text, SettingsShownAs as, qsizetype room) {
    const bool quoted = as == SettingsShownAs::QuotedValue;
    qsizetype at = 0, end = text.size();
    while (!quoted && at < end && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    while (!quoted && end > at && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    const QString quote = quoted ? QStringLiteral("\"") : QString();
    // What a cut adds at most: "...", the quotes and how much more there is.
    const qsizetype cutRoom = 3 + 2 * quote.size() + cutNote(std::numeric_limits<qsizetype>::max()).size();
    QString shown;
    // The last place where a cut leaves room for what it adds.
    qsizetype cutAt = at, cutShown = 0;
    // The line's own characters are counted, not what writing them out takes; the message's room
    // bounds what is written out.
    for (qsizetype count = 0; at < end; ++count) {
        if (shown.size() + cutRoom <= room) {
            cutAt = at;
            cutShown = shown.size();
        }
        if (count == kSettingsShownLength) break;
        char32_t code = 0;
        const qsizetype length = Settings_Utf8Char(text.sliced(at, end - at), &code);
        const QString part =
            length > 0 ? shownChar(code)
                       : QStringLiteral("\\x%1").arg(uint(uchar(text[at])), 2, 16, QLatin1Char('0'));
        if (shown.size() + part.size() + 2 * quote.size() > room) break;
        shown += part;
        at += std::max<qsizetype>(length, 1);
    }
    if (at == end) return quote + shown + quote;
    shown.truncate(cutShown);
    return quote + shown + QStringLiteral("...") + quote +
           cutNote(charCount(text.sliced(cutAt, end - cutAt)));
}
