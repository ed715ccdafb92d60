// Quotes written escaped inside map values (\"): marked before the tokenizer reads the text, so
// that a value keeps its quotes, and turned back into quotes in the values read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A control character the text does not hold itself (else it would turn into a quote too), to
// stand for an escaped quote while the tokenizer reads the text.
char MapQuotes_FreeMark(const std::string& text);
// Some editors write a quote inside a value as \" ("he said \"hi\" there"); the tokenizer
// would end the value at it. On a key/value line (one starting with a quote), a \" with a
// further quote after it on the line is such a quote: it becomes the mark, which the value
// turns back into a quote. A \" with no quote after it closes its value (a path ending in \).
// The numbers of the lines changed, in order.
std::vector<int32_t> MapQuotes_MarkEscaped(std::string& text, char mark);
// The text read with every mark a quote again.
std::string MapQuotes_Restore(const char* text, char mark);
