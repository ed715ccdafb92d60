// Numbers read from map text: the plain decimals read without from_chars must come out as the very
// value from_chars gives, bit for bit (a plane or texture shift one ulp off writes back changed),
// and every other spelling is still taken or refused as before.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kstdlib/kstring.h"
#include "map/EPair.h"
#include "quake3/NumberText.h"

namespace {

template <class Real> bool generalParse(const std::string& text, Real* out) {
    const char* first = text.c_str() + (text[0] == '+' ? 1 : 0);
    const char* last = text.c_str() + text.size();
    const auto result = std::from_chars(first, last, *out);
    return result.ec == std::errc() && result.ptr == last && first != last;
}

template <class Real> bool parse(const std::string& text, Real* out) {
    if constexpr (sizeof(Real) == 4)
        return NumberText::ParseFloat(text.c_str(), out);
    else
        return NumberText::ParseDouble(text.c_str(), out);
}

template <class Real> void expectSameAsGeneral(const std::string& text) {
    Real expected = 7, got = 7;
    const bool expectedOk = generalParse(text, &expected);
    ASSERT_EQ(parse(text, &got), expectedOk) << text;
    if (expectedOk) {
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << text << ": " << double(got) << " against " << double(expected);
    }
}

template <class Real> void checkAll() {
    // Signs, zeros, halves that round, the edges of the exact ranges, and spellings the quick
    // reading leaves to from_chars.
    const char* const cases[] = {"0",
                                 "-0",
                                 "-0.0",
                                 "+0",
                                 "+12.5",
                                 "+-5",
                                 "1024",
                                 "-1024",
                                 "0.1",
                                 "-0.1",
                                 "0.3",
                                 "0.7",
                                 "0.500000",
                                 "128.125",
                                 "-2147.483648",
                                 "3.14159265358979",
                                 "16777215",
                                 "16777216",
                                 "16777217",
                                 "33554433",
                                 "1677721.7",
                                 "9007199254740993",
                                 "0.0000000001",
                                 "0.00000000001",
                                 "123456789012345",
                                 "1234567890123456",
                                 "000000000000000001",
                                 "1e5",
                                 "1E-3",
                                 ".5",
                                 "5.",
                                 "-.5",
                                 "1.2.3",
                                 "--1",
                                 "-",
                                 ".",
                                 "",
                                 "12a",
                                 "0x10",
                                 "inf",
                                 "nan",
                                 " 1"};
    for (const char* text : cases)
        expectSameAsGeneral<Real>(text);

    // Map-like numbers at random: whole numbers and up to eight decimals.
    std::mt19937 random(5);
    std::uniform_int_distribution<long long> whole(-99999999, 99999999);
    std::uniform_int_distribution<int> decimals(0, 8);
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::to_string(whole(random));
        const int d = decimals(random);
        if (d) {
            const bool negative = text[0] == '-';
            std::string digits = negative ? text.substr(1) : text;
            if (int(digits.size()) <= d) digits = std::string(size_t(d) + 1 - digits.size(), '0') + digits;
            const size_t point = digits.size() - size_t(d);
            digits = digits.substr(0, point) + '.' + digits.substr(point);
            text = (negative ? "-" : "") + digits;
        }
        expectSameAsGeneral<Real>(text);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(NumberText, FloatsReadAsFromCharsReadsThem) {
    checkAll<float>();
}

TEST(NumberText, DoublesReadAsFromCharsReadsThem) {
    checkAll<double>();
}

// Past the range of the type, a number reads as strtod reads it and the game's compiler takes it:
// too small, a zero of its sign (a texture shift of 1e-46 is 0, not a refused brush); too large,
// an infinity of its sign (which the map reader refuses). Whatever the digits and exponent say.
TEST(NumberText, NumbersPastTheRangeReadAsZeroOrInfinity) {
    const char* const cases[] = {"1e-46",
                                 "-1e-46",
                                 "0.00000000000000000000000000000000000000000000001",
                                 "1e39",
                                 "-1e39",
                                 "340282366920938463463374607431768211456000",
                                 "123e-500",
                                 "-0.01e-330",
                                 "0.0001e400",
                                 "-1000e99999999999",
                                 "1000e-312"}; // below the normal doubles, still held by one
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const double expected = std::strtod(text, nullptr);
        float f = 7;
        ASSERT_TRUE(NumberText::ParseFloat(text, &f));
        EXPECT_EQ(f, float(expected));
        EXPECT_EQ(std::signbit(f), std::signbit(expected));
        EXPECT_TRUE(f == 0 || std::isinf(f)) << f;
        double d = 7;
        ASSERT_TRUE(NumberText::ParseDouble(text, &d));
        EXPECT_EQ(d, expected);
        EXPECT_EQ(std::signbit(d), std::signbit(expected));
    }
}

// Numbers in key values as sscanf "%f %f %f" reads them (the game and its compiler do), in the map
// reader and in the editor's key parser alike.
TEST(NumberText, KeyNumbersAreScannedAsSscanfInTheReaderAndTheEditor) {
    const char* const cases[] = {
        "1 2 3", " 1\n2\r\n\t3\f", "1 2",     "1,2,3", "1x 2 3", "-1 +2 -.5",  "--1",    "+-1",      "x",
        "",      "1e-46 1e3 2",    "5 6 7 8", ".5.5",  "- 1 2",  "0x10 0 -96", "1e 2 3", "0x1p-2 0x"};
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(c);
    for (const char* text : cases)
        for (int32_t count = 1; count <= 3; ++count) {
            SCOPED_TRACE(std::string(text) + ", " + std::to_string(count));
            float all[3] = {9, 9, 9}, expected[3] = {9, 9, 9}, scanned[3] = {9, 9, 9}, editor[3] = {9, 9, 9};
            const int read = std::clamp(std::sscanf(text, "%f %f %f", &all[0], &all[1], &all[2]), 0, count);
            std::copy(all, all + read, expected);
            EXPECT_EQ(K_ScanFloats(text, scanned, count), read);
            EXPECT_EQ(Key_ParseFloats(text, editor, count), read);
            EXPECT_EQ(std::vector<float>(scanned, scanned + 3), std::vector<float>(expected, expected + 3));
            EXPECT_EQ(std::vector<float>(editor, editor + 3), std::vector<float>(expected, expected + 3));
        }
    uselocale(previous);
    freelocale(c);
    // Spellings of what is not finite, any case, with either sign.
    for (const char* text :
         {"nan", "NaN", "-nan", "inf", "-INF", "Infinity", "+infinity", "1e39", "nan(1)"}) {
        SCOPED_TRACE(text);
        float out = 0;
        ASSERT_EQ(K_ScanFloats(text, &out, 1), 1);
        EXPECT_FALSE(std::isfinite(out));
    }
}

} // namespace
