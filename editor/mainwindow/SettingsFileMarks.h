// What does not print in a line of a settings file, and how a message shows such a line: the marks
// that make a name another than the one a person reads, written out so the user can find them.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <limits>

// The code point a UTF-8 text opens with and its length in bytes; 0 for a byte that opens none.
qsizetype Settings_Utf8Char(QByteArrayView text, char32_t* code);
// A character that shows as nothing or as a blank other than the space: a blank, a control, a
// format or default-ignorable character, a lone surrogate. Private-use characters and letters
// unknown to this program's tables print (a font may have them), and are no mark.
bool Settings_IsMark(char32_t code);
// A line's text from where it shows something: blanks and marks skipped (the settings class skips
// the blanks alone).
QByteArrayView Settings_ShownFrom(QByteArrayView line);
// Whether a key or section name reads as it shows: no mark stands in it alone. A variation selector
// after the symbol it selects, a joiner between two symbols and the tags of a flag are part of
// what prints (an emoji), and so count as none.
bool Settings_NameShows(const QString& name);
// The most characters a message shows of a line or a value: as long as a person types one (a path
// runs well past a screen's width), so the user can set a named line back from the message.
inline constexpr qsizetype kSettingsShownLength = 1024;
// How a message shows a text: a line with the blanks at its ends trimmed, a value as it is, in quotes.
enum class SettingsShownAs { Line, QuotedValue };
// A text as a message names it, to be typed back as read: a mark or a character the console's code
// page lacks written out as its code ("<U+00A0>", a tab "<U+0009>", "<U+00E9>", one code for a
// character beyond 16 bits), a byte that is not UTF-8 as "\xe9". Whole up to kSettingsShownLength
// of the text's own characters, however many it takes to write them, within `room` characters (what
// the message leaves of the console's buffer); else cut between two characters, with "..." and how
// many more characters the text holds. Only what is shown is written out, the rest only counted: a
// line may be megabytes long.
QString Settings_ShownText(QByteArrayView text, SettingsShownAs as = SettingsShownAs::Line,
                           qsizetype room = std::numeric_limits<qsizetype>::max());
