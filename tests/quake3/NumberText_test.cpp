// Numbers read from map text: the plain decimals read without from_chars must come out as the very
// value from_chars gives, bit for bit (a plane or texture shift one ulp off writes back changed),
// and every other spelling is still taken or refused as before.
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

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

} // namespace
