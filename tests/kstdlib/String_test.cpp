/*
 * Tests kstdlib's string helpers: a case-folding hash, integer and float parsers, a float scanner
 * that matches sscanf, ASCII case mapping, search and comparison that fold case and path
 * separators, wildcard matching, line reading from a memory buffer and quote stripping. Most tests
 * are tables of inputs with their expected results, and each helper is also given null arguments.
 * The float scanner is also held against the C library's sscanf on 200000 random texts while the
 * process runs under a comma-decimal locale.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>

#include "kstdlib/kstdlib.h"

// Each character is lowered and weighted by 119 plus its position, and the sum is masked by size -
// 1; for "A", 11543 & 15 gives 7.
TEST(Hash, WeightsLowerCaseCharactersByPosition) {
    EXPECT_EQ(K_Hash("", 16), 0u);
    EXPECT_EQ(K_Hash("A", 16), 7u); // 119 * 'a' = 11543
    EXPECT_EQ(K_Hash("ab", 1024), (119u * 'a' + 120u * 'b') & 1023u);
    EXPECT_EQ(K_Hash("Maps", 32), K_Hash("mAPS", 32));
    EXPECT_EQ(K_Hash(nullptr, 16), 0u);
}

// An optional '-', then digits, "0x" hex or a quote and a character code. Parsing stops at the
// first character that does not fit, and a '+', a lone '-' and "0x" with no digits all give 0.
// "0xFFFFFFFF" keeps its bit pattern and gives -1.
TEST(Atoi, ParsesDecimalHexAndCharacterCodes) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"  -0x1F", -31},
                 {"'A", 65},
                 {"12ab", 12},
                 {"+5", 0},
                 {"\t\n42", 42},
                 {"0XfF", 255},
                 {"-'A", -65},
                 {"", 0},
                 {"-", 0},
                 {"0x", 0},
                 {"0xFFFFFFFF", -1},
                 {"-2147483648", INT_MIN},
                 {"2147483647", INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(K_Atoi(c.text), c.value) << c.text;
    EXPECT_EQ(K_Atoi(nullptr), 0);
}

// Decimal runs clamp at INT_MAX or INT_MIN; even one past INT_MAX clamps.
TEST(Atoi, LongDigitRunsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(K_Atoi("99999999999999999999999999"), INT_MAX);
    EXPECT_EQ(K_Atoi("-99999999999999999999999999"), INT_MIN);
    EXPECT_EQ(K_Atoi("2147483648"), INT_MAX);
    EXPECT_EQ(K_Atoi("0x123456789ABCDEF0123"), static_cast<int>(0xCDEF0123u)); // hex keeps the low bits
}

// Every point but the last is skipped, so "1.2.5" reads as 12.5. An exponent is not read, so "1e5"
// stops at 1, and hex and character codes work as in K_Atoi.
TEST(Atof, ParsesDigitsWithTheLastPointAsDecimalPoint) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"3.25", 3.25f}, {"1.2.5", 12.5f}, {"-.5", -0.5f}, {"  7", 7.0f}, {"0x10", 16.0f},
                 {"'a", 97.0f},   {"1e5", 1.0f},    {"12.", 12.0f}, {"x", 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(K_Atof(c.text), c.value) << c.text;
    EXPECT_EQ(K_Atof(nullptr), 0.0f);
}

// 400 fraction digits still give the nearest float, 30 nines give 1e30, and a run past the float
// range becomes infinity.
TEST(Atof, LongDigitRunsStayFinite) {
    const std::string manyOnes = "0." + std::string(400, '1');
    EXPECT_FLOAT_EQ(K_Atof(manyOnes.c_str()), 0.11111111f);
    const std::string big = std::string(30, '9') + ".5";
    EXPECT_FLOAT_EQ(K_Atof(big.c_str()), 1e30f);
    const std::string huge(500, '9');
    EXPECT_TRUE(isinf(K_Atof(huge.c_str())));
}

// Numbers in key values are read as the C library's sscanf reads them: the scan is held against one
// call of sscanf(text, "%f %f %f") in the "C" locale over texts made of the pieces numbers are made
// of, while the process runs under a locale whose decimal mark is a comma.
struct ScanResult {
    // The count of numbers read, with C's EOF turned into 0 by CLibraryScan.
    int count = 0;
    // Preset to -7 so a slot neither side wrote compares equal, and a slot only one side wrote
    // does not.
    float values[3] = {-7.0f, -7.0f, -7.0f};
};

// uselocale switches only this thread to the "C" locale, so sscanf reads '.' as the decimal mark
// whatever the process locale is. The previous locale is restored before the C locale is freed.
ScanResult CLibraryScan(const char* text) {
    ScanResult r;
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c);
    r.count = sscanf(text, "%f %f %f", &r.values[0], &r.values[1], &r.values[2]);
    uselocale(previous);
    freelocale(c);
    if (r.count < 0) r.count = 0;
    return r;
}

// Counts must match, NaNs match whatever their payload, and every other value is compared by its
// bits, so 0 and -0 differ.
bool SameFloats(const ScanResult& a, const ScanResult& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < 3; ++i)
        if (!(isnan(a.values[i]) && isnan(b.values[i])) && memcmp(&a.values[i], &b.values[i], sizeof(float)))
            return false;
    return true;
}

TEST(ScanFloats, ReadsAsTheCLibrarysSscanfWhateverTheLocale) {
    // The locale name is copied, since the string setlocale returns may be overwritten by the next
    // call.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // comma records whether a locale with a comma decimal mark could be set; without it the
    // comparison still runs, in the process locale.
    const bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // Fragments numbers are made of: digits, signs, points, commas, exponent and hex markers,
    // blanks, and spellings of inf and nan, some with parentheses.
    static const char* const pieces[] = {
        "0",  "1",  "7",  ".",   ",",    "-",     "+",   "e",      "E",      "x",        "X", "p",
        "a",  "f",  " ",  "\t",  "\n",   "\v",    "inf", "nan",    "INF",    "infinity", "(", ")",
        "0x", "1e", "e5", "3.5", "1e40", "1e-50", "-0",  "0x1p-2", "nan(1)", "1,5"};
    // A fixed seed makes every run scan the same texts, so a failure can be repeated.
    std::mt19937 random(79);
    int numbers = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        // Each text joins from 0 to 8 random pieces.
        for (int n = int(random() % 9); n > 0; --n)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        ScanResult scanned;
        scanned.count = K_ScanFloats(text.c_str(), scanned.values, 3);
        const ScanResult expected = CLibraryScan(text.c_str());
        numbers += expected.count;
        ASSERT_TRUE(SameFloats(scanned, expected))
            << "\"" << text << "\": " << scanned.count << " numbers, sscanf " << expected.count;
    }
    EXPECT_GT(numbers, 100000); // the texts hold numbers, not only refusals
    setlocale(LC_NUMERIC, saved.c_str());
    // The skip comes after the comparison, so the test has still run in the process locale.
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale: compared in the process locale only";
}

TEST(ScanFloats, TakesWhatTheGameTakesAndLeavesTheRestAlone) {
    const struct {
        const char* text;
        int count;
        float values[3];
    } cases[] = {
        {"0x10 0 -96", 3, {16, 0, -96}},    // hexadecimal
        {"1e 2 3", 3, {1, 2, 3}},           // an exponent without digits
        {" \n 3\t4 5", 3, {3, 4, 5}},       // any blank before each number
        {"1,5 2 3", 1, {1, -7, -7}},        // a comma ends the scan
        {"+-1 2", 0, {-7, -7, -7}},         // no number
        {"", 0, {-7, -7, -7}},              // sscanf's end of input is no number read
        {"1.5.5 2", 3, {1.5f, 0.5f, 2}},    // the second point starts the next number
        {"1e400 1 1", 3, {INFINITY, 1, 1}}, // beyond the float range
    };
    for (const auto& c : cases) {
        // Values preset to -7 show which slots the scan left alone.
        float values[3] = {-7, -7, -7};
        EXPECT_EQ(K_ScanFloats(c.text, values, 3), c.count) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(values[i], c.values[i]) << c.text << " number " << i;
    }
    // A null text reads no numbers and never touches the null array.
    EXPECT_EQ(K_ScanFloats(nullptr, nullptr, 3), 0);
}

// -1 means a number read was NaN, infinite or past the float range (1e39), and the values are then
// left unchanged. "1 2 3 nan" gives 3 because the scan stops after three numbers.
TEST(ScanFiniteFloats, RefusesAValueWithANumberThatIsNotFinite) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"1 2 3", 3},          {"1 2", 2},      {"x", 0},
                 {"nan 0 0", -1},       {"0 inf 0", -1}, {"1e39 0 0", -1},
                 {"0 0 -infinity", -1}, {"1 2 3 nan", 3}};
    for (const auto& c : cases) {
        float values[3] = {-7, -7, -7};
        const int count = K_ScanFiniteFloats(c.text, values, 3);
        EXPECT_EQ(count, c.count) << c.text;
        if (count < 0) {
            for (float v : values)
                EXPECT_EQ(v, -7.0f) << c.text << ": a refused value changes nothing";
        }
    }
}

// Only ASCII letters change: the bytes 0xC0 and 0xE0 stay as they are, and each call returns the
// array it was given.
TEST(CaseMapping, ChangesOnlyAsciiLettersInPlace) {
    char text[] = "Abc-\xC0\xE0z";
    EXPECT_EQ(K_Strupr(text), text);
    EXPECT_STREQ(text, "ABC-\xC0\xE0Z");
    K_Strlwr(text);
    EXPECT_STREQ(text, "abc-\xC0\xE0z");
    EXPECT_EQ(K_Strlwr(nullptr), nullptr);
}

// An empty needle matches at the start of any text except an empty one; for "" and "" the result
// is null.
TEST(Stristr, FindsIgnoringCase) {
    const char* text = "Textures/Base_Wall";
    EXPECT_EQ(K_Stristr(text, "base"), text + 9);
    EXPECT_EQ(K_Stristr(text, ""), text);
    EXPECT_EQ(K_Stristr(text, "walls"), nullptr);
    EXPECT_EQ(K_Stristr("", ""), nullptr);
    EXPECT_EQ(K_Stristr(nullptr, "a"), nullptr);
    EXPECT_EQ(K_Stristr(text, nullptr), nullptr);
}

// '/' and '\\' compare equal but letter case still counts, so "visor" does not match; "/Visor" is
// found at offset 14, right after "models\\players".
TEST(Pathstr, TreatsBothSeparatorsAsEqual) {
    const char* text = "models\\players/Visor";
    EXPECT_EQ(K_Pathstr(text, "models/players\\"), text);
    EXPECT_EQ(K_Pathstr(text, "/Visor"), text + 14);
    EXPECT_EQ(K_Pathstr(text, "visor"), nullptr);
    EXPECT_EQ(K_Pathstr("", ""), nullptr);
}

// Case is folded for ASCII and for the Windows-1251 letters, and ':' folds with both separators.
// The result is -1, 0 or 1, and a prefix sorts before the longer text.
TEST(Pathcmp, FoldsCaseAndSeparators) {
    EXPECT_EQ(K_Pathcmp("Maps\\Room", "maps/room"), 0);
    EXPECT_EQ(K_Pathcmp("c:x", "C/X"), 0);
    EXPECT_EQ(K_Pathcmp("\xE0\xE1", "\xC0\xC1"), 0); // Windows-1251 lower and upper case
    EXPECT_EQ(K_Pathcmp("abc", "abd"), -1);
    EXPECT_EQ(K_Pathcmp("abd", "abc"), 1);
    EXPECT_EQ(K_Pathcmp("ab", "abc"), -1);
    EXPECT_EQ(K_Pathcmp("\xC0", "A"), -1); // bytes above 0x7F are negative
}

// A pattern that runs out first still matches, so "abc" matches "abcdef", while '?' needs a
// character to be there. A ']' right after '[' and a '-' at the end of a set are literal, and a
// '[' inside a set is literal too. An empty set or an unclosed '[' matches nothing, and the empty
// pattern matches any text.
TEST(Strfilter, MatchesWildcards) {
    const struct {
        const char* pattern;
        const char* text;
        int caseSensitive;
        int result;
    } cases[] = {
        {"*.tga", "foo.TGA", 0, 1},
        {"*.tga", "foo.TGA", 1, 0},
        {"abc", "abcdef", 0, 1},
        {"abc", "ab", 0, 0},
        {"a?c", "abc", 1, 1},
        {"abc?", "abc", 0, 0},
        {"*", "anything", 1, 1},
        {"**x", "abx", 1, 1},
        {"t[a-c]x", "tbx", 1, 1},
        {"t[a-c]x", "tdx", 1, 0},
        {"t[A-C]x", "tbx", 0, 1},
        {"t[xyz]", "ty", 1, 1},
        {"[]]]x", "]x", 1, 1},
        {"[a-]", "-", 1, 1},
        {"[]", "a", 1, 0},
        {"ab[", "abc", 1, 0},
        {"[[ab]x", "bx", 1, 1},
        {"[[ab]x", "[ab]x", 1, 0},
        {"*/*.map", "maps/a.map", 1, 1},
        {"*b*", "aaa", 1, 0},
        {"*a?", "xab", 1, 1},
        {"[ab]", "", 1, 0},
        {"", "text", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(K_Strfilter(c.pattern, c.text, c.caseSensitive), c.result)
            << c.pattern << " / " << c.text << " / " << c.caseSensitive;
    EXPECT_EQ(K_Strfilter(nullptr, "a", 0), 0);
}

// Both texts start with the 1500-character run preceded by "ab"; the second is one 'r' short and
// must fail, which shows the whole run is compared.
TEST(Strfilter, LiteralRunsLongerThan1023CharactersMatchInFull) {
    const std::string run(1500, 'r');
    const std::string pattern = "*" + run + "x";
    EXPECT_EQ(K_Strfilter(pattern.c_str(), ("ab" + run + "x").c_str(), 1), 1);
    EXPECT_EQ(K_Strfilter(pattern.c_str(), ("ab" + run.substr(1) + "x").c_str(), 1), 0);
}

// Each line keeps its newline except the last, position moves past what was copied, and null comes
// back once position reaches the length.
TEST(MemFgets, ReadsLinesUntilTheBufferEnds) {
    const char buffer[] = "one\ntwo\nthree";
    const int length = static_cast<int>(strlen(buffer));
    int position = 0;
    char dst[16];
    EXPECT_STREQ(K_MemFgets(buffer, length, &position, dst, sizeof(dst)), "one\n");
    EXPECT_STREQ(K_MemFgets(buffer, length, &position, dst, sizeof(dst)), "two\n");
    EXPECT_STREQ(K_MemFgets(buffer, length, &position, dst, sizeof(dst)), "three");
    EXPECT_EQ(position, length);
    EXPECT_EQ(K_MemFgets(buffer, length, &position, dst, sizeof(dst)), nullptr);
}

// A 4-byte buffer takes "abc" and leaves position at 3. A zero or huge size, a null buffer, a null
// position or a negative position give null, and position stays at 3.
TEST(MemFgets, SplitsLongLinesAndRefusesBadArguments) {
    const char buffer[] = "abcdef\n";
    int position = 0;
    char dst[4];
    EXPECT_STREQ(K_MemFgets(buffer, 7, &position, dst, sizeof(dst)), "abc");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(K_MemFgets(buffer, 7, &position, dst, 0), nullptr);
    EXPECT_EQ(K_MemFgets(buffer, 7, &position, dst, static_cast<size_t>(-1)), nullptr);
    EXPECT_EQ(K_MemFgets(nullptr, 7, &position, dst, sizeof(dst)), nullptr);
    EXPECT_EQ(K_MemFgets(buffer, 7, nullptr, dst, sizeof(dst)), nullptr);
    int negative = -1;
    EXPECT_EQ(K_MemFgets(buffer, 7, &negative, dst, sizeof(dst)), nullptr);
    EXPECT_EQ(position, 3);
}

// At most one quote of either kind is removed from each end, and the count removed is returned; a
// lone "'" counts once and leaves an empty string.
TEST(StripQuotes, RemovesOneQuoteAtEachEnd) {
    const struct {
        const char* in;
        const char* out;
        int removed;
    } cases[] = {{"\"abc\"", "abc", 2}, {"'", "", 1},      {"'abc", "abc", 1}, {"abc\"", "abc", 1},
                 {"\"'x'\"", "'x'", 2}, {"abc", "abc", 0}, {"", "", 0}};
    for (const auto& c : cases) {
        char text[16];
        strcpy(text, c.in);
        EXPECT_EQ(K_StripQuotes(text), c.removed) << c.in;
        EXPECT_STREQ(text, c.out) << c.in;
    }
    EXPECT_EQ(K_StripQuotes(nullptr), 0);
}
