// What does not print in a line of a settings file, and how a message shows such a line: the marks
// that make a name another than the one a person reads, written out so the user can find them.
#pragma once

#include <QByteArrayView>
#include <QString>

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
// A text as a message names it: each mark written out ("<U+00A0>", a tab "<U+0009>", one mark for a
// character beyond 16 bits), a byte that is not UTF-8 as "\xe9", and cut after at most `limit`
// characters, never within one written out, with "..." for the rest. Blanks at its ends are
// trimmed when `trim`. Only what is shown is decoded: a line may be megabytes long.
QString Settings_ShownText(QByteArrayView text, qsizetype limit, bool trim = true);
