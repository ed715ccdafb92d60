#include "MapQuotes.h"

char MapQuotes_FreeMark(const std::string& text) {
    bool present[32] = {};
    for (unsigned char c : text)
        if (c < 32) present[c] = true;
    for (char c = 1; c < 32; ++c)
        if (c != '\t' && c != '\n' && c != '\r' && !present[int(c)]) return c;
    return '\x01'; // every control character in one file: a value holding \x01 reads as a quote
}

std::vector<int32_t> MapQuotes_MarkEscaped(std::string& text, char mark) {
    std::vector<int32_t> lines;
    if (text.find("\\\"") == std::string::npos) return lines; // most files: nothing to look at
    int32_t line = 1;
    size_t start = 0;
    while (start < text.size()) {
        // "\r\n", "\r" and "\n" each end a line (scanned by hand: find_first_of looks every
        // character up in the set).
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        size_t first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        if (first < end && text[first] == '"') {
            std::string out;
            bool inside = false, changed = false;
            for (size_t i = start; i < end; ++i) {
                const char c = text[i];
                if (inside && c == '\\' && i + 1 < end && text[i + 1] == '"' && text.find('"', i + 2) < end) {
                    out += mark;
                    ++i;
                    changed = true;
                    continue;
                }
                if (c == '"') inside = !inside;
                out += c;
            }
            if (changed) {
                text.replace(start, end - start, out);
                end = start + out.size();
                lines.push_back(line);
            }
        }
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return lines;
}

std::string MapQuotes_Restore(const char* text, char mark) {
    std::string out = text;
    for (char& c : out)
        if (c == mark) c = '"';
    return out;
}
