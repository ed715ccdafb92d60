// Numbers in map text, independent of the process locale (the plugin never touches it):
// printf's "%g", "%f", "%.0f" and "%i" spellings and the shortest exact spelling through
// to_chars, and token parsing through from_chars.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace NumberText {

// printf "%g" of the float (promoted to double, six significant digits); a negative zero is
// written "0".
inline void AppendG(std::string& out, float value) {
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, double(value) + 0.0, std::chars_format::general, 6);
    out.append(buf, result.ptr);
}

// The shortest text that reads back to the same float (in fixed or exponent form, whichever is
// shorter); a negative zero is written "0". Numbers written this way survive any number of
// save and load cycles unchanged.
inline void AppendShortest(std::string& out, float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value + 0.0f);
    out.append(buf, result.ptr);
}

// printf "%.<decimals>f".
inline void AppendFixed(std::string& out, float value, int decimals) {
    char buf[400];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::fixed, decimals);
    out.append(buf, result.ptr);
}

// The shortest text that reads back to the same double: a number read as a double is written
// back as it was read (to its last digit, up to 15 significant digits), in fixed or exponent
// form, whichever is shorter; a negative zero is written "0".
inline void AppendShortest(std::string& out, double value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value + 0.0);
    out.append(buf, result.ptr);
}

inline void AppendInt(std::string& out, int64_t value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

// A plain decimal ("-12", "0.5", up to 15 digits, no exponent) read exactly as from_chars reads
// it, without it: the digits as a whole number and the power of ten it is divided by are both
// exact in the type, so the one division rounds correctly. False (nothing read) for any other
// spelling, or when the digits or the power are too long for that: from_chars reads those.
// Map text is nearly all such numbers.
template <class Real> bool ParsePlainDecimal(const char* first, const char* last, Real* out) {
    // Largest whole number and power of ten held exactly: 2^24 and 10^10 in a float, 2^53 and
    // 10^22 in a double.
    constexpr uint64_t kExactWhole = sizeof(Real) == 4 ? (uint64_t(1) << 24) : (uint64_t(1) << 53);
    constexpr int kExactPower = sizeof(Real) == 4 ? 10 : 22;
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false, before = false;
    for (; p < last; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + uint64_t(*p - '0');
            if (point)
                ++decimals;
            else
                before = true;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!before || (point && !decimals) || digits > kExactWhole || decimals > kExactPower) return false;
    Real value = Real(digits);
    if (decimals) {
        Real power = 1;
        for (int i = 0; i < decimals; ++i)
            power *= 10;
        value /= power;
    }
    *out = negative ? -value : value;
    return true;
}

// Whether a decimal number from_chars found out of range (first..last, sign included) is too large
// for the type rather than too small: its power of ten, from where its first digit that is not 0
// stands and its exponent, is above 0.
inline bool BeyondRange(const char* first, const char* last) {
    const char* p = first;
    if (p < last && (*p == '-' || *p == '+')) ++p;
    int64_t power = 0;
    bool point = false, digit = false;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (!digit && *p == '0') {
            if (point) --power;
        } else if (!digit) {
            digit = true;
            if (point) --power;
        } else if (!point) {
            ++power;
        }
    }
    if (p < last) {
        ++p;
        const bool negative = p < last && *p == '-';
        if (p < last && (*p == '-' || *p == '+')) ++p;
        int64_t exponent = 0;
        for (; p < last && exponent < 100000000; ++p)
            exponent = exponent * 10 + (*p - '0');
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

// from_chars as strtod ends: a number too small for the type is a zero of its sign and one too
// large an infinity of its sign (the game's compiler reads a texture shift of 1e-46 as 0).
template <class Real> std::from_chars_result FromChars(const char* first, const char* last, Real* out) {
    Real value = 0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = *first == '-';
        value = BeyondRange(first, result.ptr) ? std::numeric_limits<Real>::infinity() : Real(0);
        result.ec = std::errc();
        if (negative) value = -value;
    }
    if (result.ec == std::errc()) *out = value;
    return result;
}

// The whole token as a float ("+" allowed in front, as strtod takes it). False for anything
// else, also for text after the number.
inline bool ParseFloat(const char* text, float* out) {
    const char* first = text;
    if (*first == '+') ++first;
    const char* last = first;
    while (*last)
        ++last;
    if (ParsePlainDecimal(first, last, out)) return true;
    float value = 0;
    const auto result = FromChars(first, last, &value);
    if (result.ec != std::errc() || result.ptr != last || first == last) return false;
    *out = value;
    return true;
}

// The whole token as a double, as ParseFloat takes it.
inline bool ParseDouble(const char* text, double* out) {
    const char* first = text;
    if (*first == '+') ++first;
    const char* last = first;
    while (*last)
        ++last;
    if (ParsePlainDecimal(first, last, out)) return true;
    double value = 0;
    const auto result = FromChars(first, last, &value);
    if (result.ec != std::errc() || result.ptr != last || first == last) return false;
    *out = value;
    return true;
}

// The whole token as an int32; a number with a fraction is taken by its whole part.
inline bool ParseInt(const char* text, int32_t* out) {
    const char* first = text;
    if (*first == '+') ++first;
    const char* last = first;
    while (*last)
        ++last;
    int32_t value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc() && result.ptr == last && first != last) {
        *out = value;
        return true;
    }
    float real = 0;
    if (!ParseFloat(text, &real) || !(real > -2147483648.0f && real < 2147483648.0f)) return false;
    *out = int32_t(real);
    return true;
}

} // namespace NumberText
