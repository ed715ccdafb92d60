#include "MapTextGenerator.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

// Choices are '|'-separated lists.
//
// Numbers where readers and writers part ways: signed zero, beyond a float's range or below its
// smallest step, not finite, at the edges of the integers, and spellings that strtod, from_chars
// and atoi take differently.
constexpr std::string_view kOddNumbers =
    "-0|-0.0|0.0|1e-46|-1e-46|1e-40|1e39|-1e39|3.4028235e38|3.5e38|1.1754944e-38|1e-7|0.1|0.3333333|"
    "16777217|123456789.5|2147483647|2147483648|-2147483649|4294967296|1e10|nan|NaN|-nan|inf|-inf|"
    "infinity|INF|+5|5.|.5|1e|0x10|1e+2|1E5|00012|-65536.5|-|--1|1,5|9e-4|-131072";

// Numbers in key values that only sscanf reads as the game and its compiler do: hexadecimal (with a
// binary exponent too), an exponent without digits ("1e 2 3" is 1 2 3), signs and points alone,
// blanks and line breaks before them.
constexpr std::string_view kScanfNumbers = "0x10|-0X1A|0x1p-2|0x.8p1|0x|1e|1e+|1e 2 3|.5e1|+.5|-.|0x1P+3|"
                                           "  7| \t-2|\n3|\r\n4|1e-|0x7fffffff|0xffffffffff";

constexpr std::string_view kClasses =
    "worldspawn|info_player_start|info_player_deathmatch|light|func_door|func_group|func_rotating|"
    "path_corner|info_notnull|target_position|misc_model|trigger_multiple|item_armor_shard|func_train";

// Keys the reader and writer treat as their own or read into an entity's fields, and other keys
// of the game's entities.
constexpr std::string_view kOwnKeys =
    "classname|origin|angle|angles|wad|mapversion|_generator|target|targetname";
// Keys given again within an entity, in either case: the game spawns the first, the compiler looks
// up the last.
constexpr std::string_view kRepeatedKeys =
    "classname|origin|ORIGIN|Origin|angle|ANGLE|angles|Angles|target|targetname|TargetName|spawnflags|"
    "SPAWNFLAGS|model|light";
constexpr std::string_view kOtherKeys = "message|model|light|_color|spawnflags|speed|wait|noise|music|team|"
                                        "_remap|_lightmapscale|gametype|notfree|lip";

constexpr std::string_view kWords =
    "a|sound/world/hum.wav|models/mapobjects/tree.md3|Hello there|1|0 0 1|base|"
    "textures\\sky|team1|*1|p";

constexpr std::string_view kTextures = "common/caulk|base_wall/concrete|gothic_block/blocks18c|sfx/fog|"
                                       "common/nodraw|NULL|base_floor/tile5_2|liquids/lavahell";

// Lengths of long values: the reader's old limit, what the compiler takes, what the tokenizer holds.
constexpr size_t kValueLengths[] = {512, 1022, 1022, 2047};

// Keys of path nodes: their angle keys in any case, keys the writer writes itself for a node, others.
constexpr std::string_view kNodeKeys =
    "angle|ANGLE|Angle|angles|Angles|ANGLES|origin|target|targetname|message|classname|speed|wait";

// Whole characters of two, three and four bytes.
constexpr std::string_view kWide = "\xc3\xa9|\xd0\x96|\xe2\x82\xac|\xe4\xb8\xad|\xf0\x9f\x98\x80";

// The choice of the list at the index, modulo their number.
std::string choice(std::string_view list, int index) {
    const int total = int(std::count(list.begin(), list.end(), '|')) + 1;
    size_t begin = 0;
    for (int i = 0; i < index % total; ++i)
        begin = list.find('|', begin) + 1;
    return std::string(list.substr(begin, list.find('|', begin) - begin));
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string integer(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

// A path node's name, "p" and its number. Built in one buffer: GCC 12 at -O2 takes
// `"p" + std::string` for an overlapping copy.
std::string nodeName(long long number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "p%lld", number);
    return buffer;
}

std::string decimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

} // namespace

std::string cMapTextGenerator::generate() {
    out.clear();
    at = 0;
    pathNodes = 0;
    axesForm = oneIn(2);
    if (oneIn(8)) out += "// generated\n";
    entity(true);
    for (int n = 1; n < 10 && (byte() & 1); ++n)
        entity(false);
    mutate();
    editorPaths();
    return out;
}

// ---- Pieces ----

std::string cMapTextGenerator::pickFrom(std::string_view list) {
    return choice(list, byte());
}

std::string cMapTextGenerator::keyNumber() {
    switch (pick(9)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return integer((int(byte()) - 128) * (1 + pick(16)));
    case 4:
        return decimal((int(byte()) - 128) / 8.0);
    case 5:
        return decimal((int(byte()) - 128) * 1.234567891);
    case 8:
        return pickFrom(kScanfNumbers);
    default:
        return pickFrom(kOddNumbers);
    }
}

// Numbers as a key's value, blanks, tabs or line breaks between them.
std::string cMapTextGenerator::numbers(int n) {
    std::string text;
    if (oneIn(16)) text += pickFrom(" |  |\n|\r\n| \n\t");
    for (int i = 0; i < n; ++i) {
        if (i) text += pickFrom(" | | | |  |\t|\n|\r\n");
        text += keyNumber();
    }
    if (oneIn(16)) text += oneIn(2) ? " " : "\n";
    return text;
}

// A number of a face or patch line: the plain one, or in a brush with odd numbers now and then
// one of those.
std::string cMapTextGenerator::coordinate(double plain) {
    if (oddNumbers) {
        const uint8_t b = byte();
        if (b >= 216) return choice(kOddNumbers, b - 216);
    }
    return decimal(plain);
}

std::string cMapTextGenerator::textureNumber(const std::string& plain) {
    if (oddNumbers) {
        const uint8_t b = byte();
        if (b >= 216) return choice(kOddNumbers, b - 216);
    }
    return plain;
}

// Free text of a few pieces.
std::string cMapTextGenerator::text() {
    std::string text;
    const int pieces = 1 + pick(4);
    for (int i = 0; i < pieces; ++i) {
        switch (pick(16)) {
        case 6:
            text += ' ';
            break;
        case 7:
            text += '\\';
            break;
        case 8:
            text += "\\\"";
            break;
        case 9:
            text += '\n';
            break;
        case 10:
            text += "\r\n";
            break;
        case 11:
            text += pickFrom(kWide);
            break;
        case 12: { // the first bytes of a character alone
            const std::string wide = pickFrom(kWide);
            text += wide.substr(0, 1 + pick(int(wide.size()) - 1));
            break;
        }
        case 13:
            text += "{}()[]"[pick(6)];
            break;
        case 14:
            text += oneIn(2) ? "\t" : "//";
            break;
        case 15:
            text += oneIn(4) ? "\"" : "'";
            break;
        default:
            text += pickFrom(kWords);
        }
    }
    if (oneIn(6)) text += oneIn(4) ? "\\\\" : "\\";
    return text;
}

// Text about as long as a limit (80 bytes of a key the reader keeps, 1022 of a value the compiler
// takes, 2047 of a value the reader holds, 63 of a texture name), of multi-byte characters so that
// its cut may fall inside one.
std::string cMapTextGenerator::longText(size_t limit) {
    std::string text(size_t(pick(4)), 'x');
    const std::string wide = pickFrom(kWide);
    while (text.size() + wide.size() <= limit + 4)
        text += wide;
    if (oneIn(4)) text += '\\';
    return text;
}

// The name with some letters in the other case.
std::string cMapTextGenerator::recased(std::string name) {
    uint8_t bits = byte() | 1;
    for (size_t i = 0; i < name.size(); ++i) {
        char& c = name[i];
        if (bits & (1u << (i % 8))) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
    }
    return name;
}

std::string cMapTextGenerator::key(const std::vector<std::string>& earlier) {
    std::string name;
    switch (pick(16)) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        name = pickFrom(kOwnKeys);
        break;
    case 10:
    case 11:
        name = earlier.empty() ? pickFrom(kOwnKeys) : earlier[size_t(pick(int(earlier.size())))];
        break;
    case 12:
        name = text();
        break;
    case 13:
        name = longText(80);
        break;
    case 14:
        name = pickFrom(oneIn(2) ? kOwnKeys : kOtherKeys) + "\\";
        break;
    case 15:
        break;
    default:
        name = pickFrom(kOtherKeys);
    }
    if (oneIn(4)) name = recased(name);
    return name;
}

std::string cMapTextGenerator::value(const std::string& key) {
    const std::string k = lower(key);
    switch (pick(8)) {
    case 6:
        return text();
    case 7:
        if (oneIn(4)) return longText(kValueLengths[pick(int(std::size(kValueLengths)))]);
        return numbers(1 + pick(4));
    default:
        break;
    }
    if (k == "origin" || k == "angles" || k == "_color") return numbers(3);
    if (k == "angle" || k == "light" || k == "spawnflags" || k == "speed" || k == "wait" || k == "mapversion")
        return numbers(1);
    if (k == "classname") return pickFrom(kClasses);
    if (k == "target" || k == "targetname") return nodeName(pick(8));
    return text();
}

std::string cMapTextGenerator::textureName() {
    switch (pick(16)) {
    case 10:
        return "\"my texture\"";
    case 11:
        return std::string("base/") + pickFrom(kWide);
    case 12:
        return longText(63);
    case 13:
        return "\"\"";
    case 14:
        return "{fence";
    case 15:
        return oneIn(2) ? "\"{quoted\"" : "@group/name";
    default:
        return pickFrom(kTextures);
    }
}

// ---- Blocks ----

void cMapTextGenerator::pair(const std::string& key, const std::string& value) {
    // Now and then a bare key, or other blanks between key and value.
    const bool bare = !key.empty() && key.find_first_of(" \t\r\n\"{}()") == std::string::npos && oneIn(16);
    out += bare ? key : "\"" + key + "\"";
    out += oneIn(16) ? "\t" : " ";
    out += "\"" + value + "\"\n";
}

void cMapTextGenerator::entity(bool first) {
    std::string classname = first && !oneIn(16) ? "worldspawn" : pickFrom(kClasses);
    if (oneIn(16)) classname = recased(classname);
    const bool world = lower(classname) == "worldspawn";
    const bool pathNode = classname == "path_corner" || classname == "func_train";

    std::vector<std::pair<std::string, std::string>> pairs;
    if (world && axesForm) pairs.emplace_back("mapversion", "220");
    if (pathNode) {
        // Path corners (and the trains that run along them) in a chain p0 -> p1 -> ..., now and
        // then closed back to p0.
        const int node = pathNodes++;
        pairs.emplace_back("targetname", nodeName(node));
        pairs.emplace_back("target", nodeName(oneIn(4) ? 0 : node + 1));
        pairs.emplace_back("origin", numbers(3));
        if (oneIn(2)) pairs.emplace_back("angles", numbers(3));
        if (oneIn(4)) pairs.emplace_back("message", text());
    } else if (!world && !oneIn(4)) {
        pairs.emplace_back("origin", numbers(3));
    }
    std::vector<std::string> keys;
    for (const auto& p : pairs)
        keys.push_back(p.first);
    const int extra = pick(6);
    for (int i = 0; i < extra; ++i) {
        std::string k = key(keys);
        std::string v = value(k);
        keys.push_back(k);
        pairs.emplace_back(std::move(k), std::move(v));
    }
    // The class name anywhere among the pairs; now and then twice, or missing.
    if (!oneIn(32)) {
        const size_t place = size_t(pick(int(pairs.size()) + 1));
        pairs.insert(pairs.begin() + std::ptrdiff_t(place),
                     {oneIn(8) ? recased("classname") : "classname", classname});
    }
    if (oneIn(16)) pairs.emplace_back("classname", pickFrom(kClasses));
    // Keys given again anywhere among the pairs, a key of the entity or one the game reads for every
    // entity, in either case, in the world and brush entities too.
    const int repeats = oneIn(3) ? 1 + pick(3) : 0;
    for (int i = 0; i < repeats; ++i) {
        std::string k = !pairs.empty() && oneIn(2) ? pairs[size_t(pick(int(pairs.size())))].first
                                                   : pickFrom(kRepeatedKeys);
        if (oneIn(3)) k = recased(k);
        std::string v = value(k);
        const size_t place = size_t(pick(int(pairs.size()) + 1));
        pairs.insert(pairs.begin() + std::ptrdiff_t(place), {std::move(k), std::move(v)});
    }

    out += "{\n";
    for (const auto& [k, v] : pairs)
        pair(k, v);
    const bool solid = world || classname.rfind("func_", 0) == 0 || classname.rfind("trigger_", 0) == 0;
    const int brushes = solid ? (world ? 1 : 0) + pick(4) : (oneIn(8) ? 1 : 0);
    for (int i = 0; i < brushes; ++i) {
        if (oneIn(32)) out += "// brush " + integer(i) + "\n";
        brush();
    }
    if (brushes && oneIn(32)) pair("late", "key");
    out += "}\n";
}

void cMapTextGenerator::brush() {
    int mins[3], sizes[3];
    for (int i = 0; i < 3; ++i)
        mins[i] = (int(byte()) - 128) * 8;
    for (int& s : sizes)
        s = (1 + pick(16)) * 8;
    oddNumbers = oneIn(4);
    out += "{\n";
    const int form = pick(8);
    if (form < 4)
        planeFaces(mins, sizes, axesForm != oneIn(8) ? 1 : 0);
    else if (form < 6)
        planeFaces(mins, sizes, 2);
    else
        patch(mins, sizes);
    out += "}\n";
    oddNumbers = false;
}

// A box of six axial faces, now and then with a corner cut off, a face repeated or missing, a face
// that cuts nothing or all of it, or a tilted one. Form 0: classic texture lines, 1: texture axes,
// 2: brush primitive.
void cMapTextGenerator::planeFaces(const int mins[3], const int sizes[3], int form) {
    static constexpr double kFractions[] = {0, 0, 0, 0, 0.5, 0.125, 0.1, 1e-3, 1e-7, 1.0 / 3};
    const double shift = kFractions[pick(int(std::size(kFractions)))];
    double lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = mins[i] + shift;
        hi[i] = mins[i] + sizes[i] + shift;
    }
    if (form == 2) out += "brushDef\n{\n";
    const int start = pick(6);
    const int missing = oneIn(12) ? pick(6) : -1;
    const int repeated = oneIn(8) ? pick(6) : -1;
    for (int n = 0; n < 6; ++n) {
        const int f = (start + n) % 6;
        if (f == missing) continue;
        // Face f: axis f / 2, outwards along + for odd f. Points P + u, P, P + v with u × v along
        // the outward normal.
        const int a = f / 2, b = (a + 1) % 3, c = (a + 2) % 3;
        const double sign = f & 1 ? 1 : -1;
        double p[3] = {lo[0], lo[1], lo[2]};
        if (f & 1) p[a] = hi[a];
        double points[3][3];
        for (int i = 0; i < 3; ++i)
            points[0][i] = points[1][i] = points[2][i] = p[i];
        points[0][b] += 64;
        points[2][c] += 64 * sign;
        faceLine(points, a, form);
        if (f == repeated) faceLine(points, a, form);
    }
    if (oneIn(6)) { // the corner at the maxs cut off
        const double k = 4;
        const double points[3][3] = {
            {hi[0], hi[1], hi[2] - k}, {hi[0], hi[1] - k, hi[2]}, {hi[0] - k, hi[1], hi[2]}};
        faceLine(points, 0, form);
    }
    if (oneIn(12)) { // a plane beyond the box, or one that cuts all of it away
        const double z = oneIn(2) ? lo[2] - 64 : hi[2] + 64; // facing up
        const double points[3][3] = {{lo[0] + 64, lo[1], z}, {lo[0], lo[1], z}, {lo[0], lo[1] + 64, z}};
        faceLine(points, 2, form);
    }
    if (oneIn(8)) { // a tilted plane through points of the input near the maxs corner
        double points[3][3];
        for (auto& point : points)
            for (int i = 0; i < 3; ++i)
                point[i] = hi[i] + (int(byte()) - 128) / 4.0;
        faceLine(points, 2, form);
    }
    if (form == 2) out += "}\n";
}

void cMapTextGenerator::faceLine(const double points[3][3], int axis, int form) {
    for (int i = 0; i < 3; ++i) {
        out += i ? " ( " : "( ";
        for (int j = 0; j < 3; ++j) {
            out += coordinate(points[i][j]);
            out += ' ';
        }
        out += ")";
    }
    out += ' ';
    if (form == 2) {
        static constexpr const char* kMatrix[2][3] = {{"0.015625", "0", "0"}, {"0", "0.015625", "0"}};
        out += "( ";
        for (const auto& row : kMatrix) {
            out += "( ";
            for (const char* number : row) {
                out += textureNumber(number);
                out += ' ';
            }
            out += ") ";
        }
        out += ") ";
    }
    out += textureName();
    if (form == 1) {
        // The axes along the face: s on the next axis, t against the one after.
        const int s = (axis + 1) % 3, t = (axis + 2) % 3;
        for (int row = 0; row < 2; ++row) {
            out += " [";
            for (int i = 0; i < 3; ++i) {
                out += ' ';
                out += textureNumber(row == 0 ? (i == s ? "1" : "0") : (i == t ? "-1" : "0"));
            }
            out += ' ';
            out += textureNumber("0");
            out += " ]";
        }
    }
    if (form != 2) {
        constexpr std::string_view kShifts = "0|0|16|-8|0.5|1.5e-05";
        std::vector<std::string> line;
        if (form == 0) { // the shifts, which a line with axes has in its brackets
            line.push_back(pickFrom(kShifts));
            line.push_back(pickFrom(kShifts));
        }
        line.push_back(pickFrom("0|0|90|-450|45|179.78"));
        line.push_back(pickFrom("0.5|0.5|1|0|-0.25|2"));
        line.push_back(pickFrom("0.5|0.5|1|0|-0.25|2"));
        for (const std::string& number : line) {
            out += ' ';
            out += textureNumber(number);
        }
    }
    if (oneIn(4)) {
        for (int i = 0; i < 3; ++i) {
            out += ' ';
            out += textureNumber(pickFrom("0|1|134217728|65536|-1|2147483647|1.5"));
        }
    }
    out += '\n';
}

// A patch over the box's floor: odd sizes mostly, now and then one the reader refuses.
void cMapTextGenerator::patch(const int mins[3], const int sizes[3]) {
    static constexpr int kLines[] = {3, 3, 3, 5, 5, 7, 1, 4, 33, 31};
    const int width = kLines[pick(int(std::size(kLines)))], height = kLines[pick(int(std::size(kLines)))];
    out += "patchDef2\n{\n";
    out += textureName();
    out += "\n( " + integer(width) + " " + integer(height);
    for (int i = 0; i < 3; ++i) {
        out += ' ';
        out += textureNumber("0");
    }
    out += " )\n(\n";
    const int bump = pick(4) * 8;
    for (int i = 0; i < width; ++i) {
        out += "( ";
        for (int j = 0; j < height; ++j) {
            const double x = mins[0] + double(sizes[0]) * i / std::max(width - 1, 1);
            const double y = mins[1] + double(sizes[1]) * j / std::max(height - 1, 1);
            const double z = mins[2] + ((i & 1) || (j & 1) ? bump : 0);
            out += "( ";
            for (double v :
                 {x, y, z, double(i) / std::max(width - 1, 1), double(j) / std::max(height - 1, 1)}) {
                out += coordinate(v);
                out += ' ';
            }
            out += ") ";
        }
        out += ")\n";
    }
    out += ")\n}\n";
}

// Now and then a character anywhere in the text, or a line repeated.
void cMapTextGenerator::mutate() {
    const int n = oneIn(8) ? 1 + pick(3) : 0;
    for (int i = 0; i < n && !out.empty(); ++i) {
        const size_t high = byte();
        const size_t place = ((high << 8) | byte()) % out.size();
        switch (pick(8)) {
        case 0: {
            const size_t begin = out.rfind('\n', place);
            const size_t from = begin == std::string::npos ? 0 : begin + 1;
            const size_t end = out.find('\n', place);
            out.insert(from, out.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from));
            break;
        }
        case 1:
            out.erase(place, 1);
            break;
        default:
            out.insert(place, 1, "\"\n\\{}\r \0"[pick(8)]);
        }
    }
}

// A number of a node's origin or angles: whole, halves, or finer.
float cMapTextGenerator::nodeNumber() {
    const int n = int(byte()) - 128;
    switch (pick(4)) {
    case 0:
        return float(n) * 0.5f;
    case 1:
        return float(n) / 3.0f;
    default:
        return float(n * 8);
    }
}

// Now and then a path or two of the editor's: one-way, circular or ping-pong, nodes with or without
// angles of their own, names and messages, and held keys (an angle key of either name in any case
// among them).
void cMapTextGenerator::editorPaths() {
    pathList.clear();
    const int count = oneIn(2) ? 1 + pick(2) : 0;
    for (int i = 0; i < count; ++i) {
        MapRoundTripPath path;
        path.name = oneIn(8) ? text() : pickFrom("route|p|lift_path|p1");
        path.className = pickFrom("path_corner|path_corner|Path_Corner|info_notnull");
        path.type = pick(3);
        const int nodes = 1 + pick(5);
        for (int n = 0; n < nodes; ++n) {
            MapRoundTripNode node;
            for (float& v : node.origin)
                v = nodeNumber();
            if (!oneIn(3))
                for (float& v : node.angles)
                    v = oneIn(2) ? 0.0f : nodeNumber();
            if (oneIn(4)) node.name = nodeName(100 + n);
            if (oneIn(4)) node.message = oneIn(4) ? longText(kValueLengths[pick(4)]) : text();
            const int held = pick(4);
            for (int k = 0; k < held; ++k) {
                std::string name = oneIn(4) ? key({}) : pickFrom(kNodeKeys);
                if (oneIn(4)) name = recased(name);
                std::string v = value(name);
                node.pairs.emplace_back(std::move(name), std::move(v));
            }
            path.nodes.push_back(std::move(node));
        }
        pathList.push_back(std::move(path));
    }
}
