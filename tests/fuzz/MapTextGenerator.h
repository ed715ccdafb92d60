// Quake III map text made from a fuzzer's bytes. Each byte is a choice (how many entities, which
// key, which number, which brush form), so that mutating the bytes mutates the map's structure
// rather than its spelling. The text is mostly what the map reader takes, since the read-write
// property says nothing of text it refuses, with what readers and writers trip over put in on
// purpose: keys alike but for case, keys repeated in any order and case (the class, origin and
// angles among them, in the world and brush entities too) and the keys the reader and writer keep for
// themselves, values with line breaks, quotes and closing backslashes, multi-byte characters cut
// in the middle and at the reader's and the compiler's length limits, chains of path_corner
// entities, the editor's paths (which no map text gives: apart, with keys of their nodes such as a
// held "angle" or "angles" in any case), and numbers huge, tiny,
// negative, -0 or not finite in key values and in face, texture and patch lines, and key numbers only
// sscanf reads (hexadecimal, "1e 2 3", blanks and line breaks before them). Classic and
// explicit-axes face lines, brush primitives and patches. The same bytes give the same text; past
// their end every choice is 0, the plainest one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../quake3/MapRoundTripPaths.h"

class cMapTextGenerator {
public:
    cMapTextGenerator(const uint8_t* data, size_t size) : input(data), inputSize(size) {}
    // The text; the paths to add to its world after it is read come with it.
    std::string generate();
    const std::vector<MapRoundTripPath>& paths() const { return pathList; }

private:
    const uint8_t* input;
    size_t inputSize;
    size_t at = 0;
    std::string out;
    std::vector<MapRoundTripPath> pathList;
    bool axesForm = false;   // the world says "mapversion" "220": face lines carry texture axes
    int pathNodes = 0;       // path nodes written, which name them
    bool oddNumbers = false; // the brush being written may have odd numbers

    // ---- Choices ----
    uint8_t byte() { return at < inputSize ? input[at++] : 0; }
    int pick(int n) { return byte() % n; }
    bool oneIn(int n) { return pick(n) == n - 1; }
    std::string pickFrom(std::string_view list); // of '|'-separated choices

    // ---- Pieces ----
    std::string keyNumber();
    std::string numbers(int count);
    std::string coordinate(double plain);
    std::string textureNumber(const std::string& plain);
    std::string text();
    std::string longText(size_t limit);
    std::string recased(std::string name);
    std::string key(const std::vector<std::string>& earlier);
    std::string value(const std::string& key);
    std::string textureName();

    // ---- Blocks ----
    void pair(const std::string& key, const std::string& value);
    void entity(bool first);
    void brush();
    void planeFaces(const int mins[3], const int size[3], int form);
    void faceLine(const double points[3][3], int axis, int form);
    void patch(const int mins[3], const int size[3]);
    void mutate();
    void editorPaths();
    float nodeNumber();
};
