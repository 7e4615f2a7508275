/*
 * Converts dBase field bytes to and from values: blank trimming, numbers, YYYYMMDD dates, Julian
 * days and logical letters. Numbers are written through FormatNumber or FormatNumberTo, then
 * RoundedDecimal, which rounds the shortest decimal text from to_chars, then RightAligned. Numbers
 * are read through ReadNumber, which tries PlainDecimal for the usual stored form and falls back
 * to from_chars. IsStoredDecimalForm checks text against exactly what FormatNumberTo writes.
 * ParseDecimal reads filter literals with an optional other decimal separator. No function keeps
 * state between calls.
 */
#include "platform/dbf/FieldCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace dbf::codec {

namespace {

// Spaces and NUL bytes both count as padding in field bytes.
bool IsBlankByte(char c) {
    return c == ' ' || c == '\0';
}

// Rounds the shortest decimal form of value to decimals digits, half away from zero, so that
// 2.675 gives "2.68" as it reads rather than as its binary value would. Writes the text to out
// (room for kMaxDecimalText bytes) and returns its length.
constexpr size_t kShortestRoom = 400;  // the fixed form of any double below 1e30
constexpr int kMaxDecimals = 255;
// The shortest text, up to kMaxDecimals padded places, plus a minus, a "." and one carry digit:
// 400 + 255 + 3.
constexpr size_t kMaxDecimalText = kShortestRoom + kMaxDecimals + 3;

size_t RoundedDecimal(double value, int decimals, char* out) {
    char shortest[kShortestRoom];
    // to_chars in fixed form without a precision gives the shortest text that reads back as the
    // same double. fabs leaves the sign to be added at the end.
    const auto res = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(value),
                                   std::chars_format::fixed);
    const char* end = res.ptr;
    // With no "." (for example "12"), frac is end, so intLength is 2 and fracLength is 0.
    const char* dot = std::find(static_cast<const char*>(shortest), end, '.');
    const char* frac = dot == end ? end : dot + 1;
    const size_t intLength = static_cast<size_t>(dot - shortest);
    const size_t fracLength = static_cast<size_t>(end - frac);
    const size_t places = static_cast<size_t>(decimals);

    // The integer digits and the fraction cut or padded to the places, with room for a carry.
    char all[kShortestRoom + kMaxDecimals + 1];
    // digits starts one byte into all, so a carry out of the first digit can be written in front
    // of it.
    char* digits = all + 1;
    std::memcpy(digits, shortest, intLength);
    const size_t kept = std::min(fracLength, places);
    std::memcpy(digits + intLength, frac, kept);
    // A short fraction is padded with zeros: "1.5" at 3 places gives digits "1500", and length is
    // 1 + 3 = 4.
    std::memset(digits + intLength + kept, '0', places - kept);
    size_t length = intLength + places;
    // Only the first dropped digit decides the rounding, and it acts on the magnitude, so ties go
    // away from zero. For 2.675 at 2 places, digits are "267", frac[2] is '5', and the result is
    // "268".
    if (fracLength > places && frac[places] >= '5') {
        size_t i = length;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // The carry ran past every digit: 9.995 at 2 places gives "999", then "000", then '1' in
        // front, so "1000" with length 4 prints as "10.00".
        if (i > 0) {
            ++digits[i - 1];
        } else {
            *--digits = '1';
            ++length;
        }
    }
    // A value that rounds to all zeros loses its sign, so -0.001 at 2 places prints "0.00" and not
    // "-0.00".
    const bool zero = std::all_of(digits, digits + length, [](char c) { return c == '0'; });
    size_t n = 0;
    if (value < 0 && !zero) out[n++] = '-';
    // The first length - places digits are the integer part. They always include at least one
    // digit, because to_chars writes "0" before a fraction.
    std::memcpy(out + n, digits, length - places);
    n += length - places;
    if (places > 0) {
        out[n++] = '.';
        std::memcpy(out + n, digits + length - places, places);
        n += places;
    }
    return n;
}

// text right-aligned in width bytes at out.
void RightAligned(std::string_view text, int width, char* out) {
    // Callers check text.size() <= width first, so pad never wraps and can be zero.
    const size_t pad = static_cast<size_t>(width) - text.size();
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text.data(), text.size());
}

// The form a number field stores: an optional "-", digits, an optional "." with digits, at
// most 15 digits in all. Both the digits as a whole number and the power of ten are exact
// doubles, so their quotient is the correctly rounded value, as from_chars reads it; nullopt
// for any other text.
std::optional<double> PlainDecimal(std::string_view s) {
    // Every power up to 1e15 is an exact double. decimals never exceeds count, which is capped at
    // 15, so the index stays in range.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // front() needs a non-empty s; ReadNumber returns early on empty text before calling here.
    const bool negative = s.front() == '-';
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;  // -1 until the "."
    for (size_t i = negative ? 1 : 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            // A 16th digit gives nullopt, which keeps digits exact in both uint64_t and double.
            // ReadNumber then falls back to from_chars.
            if (++count > 15) return std::nullopt;
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0 && count > 0) {
            // A "." is taken only once and only after a digit, so ".5" and "1.2.3" give nullopt.
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    // decimals of 0 means a trailing "." with no digits after it, such as "5.".
    if (count == 0 || decimals == 0) return std::nullopt;
    double value = static_cast<double>(digits);
    // "-12.50" gives digits 1250 and decimals 2, so 1250 / 100 = 12.5, and the sign makes it
    // -12.5.
    if (decimals > 0) value /= kPowersOfTen[decimals];
    return negative ? -value : value;
}

}  // namespace

bool IsBlank(std::string_view raw) {
    for (char c : raw)
        if (!IsBlankByte(c)) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view raw) {
    while (!raw.empty() && IsBlankByte(raw.front())) raw.remove_prefix(1);
    // Leading blanks are removed here; trailing ones are removed by TrimTrailingBlanks.
    return TrimTrailingBlanks(raw);
}

std::string_view TrimTrailingBlanks(std::string_view raw) {
    while (!raw.empty() && IsBlankByte(raw.back())) raw.remove_suffix(1);
    return raw;
}

std::optional<double> ReadNumber(std::string_view raw) {
    std::string_view s = TrimBlanks(raw);
    if (s.empty()) return std::nullopt;
    if (auto plain = PlainDecimal(s)) return plain;
    // from_chars does not accept a leading "+", so one is removed first. PlainDecimal has already
    // rejected the text at this point.
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // Text that from_chars cannot read in full, or reads as infinity or NaN, becomes 0.0. Only
    // blank text gives nullopt.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value))
        return 0.0;
    return value;
}

bool FormatNumberTo(double value, int width, int decimals, char* out) {
    // The 1e30 bound keeps the fixed text from to_chars within kShortestRoom.
    if (!std::isfinite(value) || std::fabs(value) >= 1e30) return false;
    if (decimals < 0 || decimals > kMaxDecimals) return false;
    char text[kMaxDecimalText];
    const size_t length = RoundedDecimal(value, decimals, text);
    // A negative width also fails here, because length is at least 1.
    if (static_cast<int>(length) > width) return false;
    RightAligned(std::string_view(text, length), width, out);
    return true;
}

bool FormatIntegerTo(int64_t value, int width, char* out) {
    // 24 bytes holds any int64_t in decimal with its sign (at most 20 characters).
    char text[24];
    const auto res = std::to_chars(text, text + sizeof text, value);
    const size_t length = static_cast<size_t>(res.ptr - text);
    if (static_cast<int>(length) > width) return false;
    RightAligned(std::string_view(text, length), width, out);
    return true;
}

std::optional<std::string> FormatNumber(double value, int width, int decimals) {
    // A negative width would turn into a huge size_t in the constructor below.
    if (width < 0) return std::nullopt;
    std::string text(static_cast<size_t>(width), ' ');
    if (!FormatNumberTo(value, width, decimals, text.data())) return std::nullopt;
    return text;
}

std::optional<std::string> FormatInteger(int64_t value, int width) {
    if (width < 0) return std::nullopt;
    std::string text(static_cast<size_t>(width), ' ');
    if (!FormatIntegerTo(value, width, text.data())) return std::nullopt;
    return text;
}

// "12.50" at 2 decimals passes. "-0.00" fails, because every digit is zero and a minus is present.
// "012" fails because of its leading zero.
bool IsStoredDecimalForm(std::string_view text, int width, int decimals) {
    if (decimals < 0 || static_cast<int>(text.size()) > width) return false;
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    const size_t intBegin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const size_t intDigits = i - intBegin;
    // A lone "0" is accepted, but "01" is rejected.
    if (intDigits == 0 || (intDigits > 1 && text[intBegin] == '0')) return false;
    bool nonZero = intDigits > 1 || text[intBegin] != '0';
    const size_t places = static_cast<size_t>(decimals);
    if (places > 0) {
        if (i == text.size() || text[i] != '.') return false;
        ++i;
        // The fraction must have exactly places digits: "1.5" at 2 decimals fails.
        if (text.size() - i != places) return false;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            nonZero = nonZero || text[i] != '0';
        }
    }
    // Up to 15 digits a decimal reads as a double whose shortest form is that decimal.
    return i == text.size() && intDigits + places <= 15 && (nonZero || !negative);
}

// With separator ',', "1,5" becomes "1.5". Text holding both "." and the separator is rejected.
std::optional<double> ParseDecimal(std::string_view text, char separator) {
    std::string s(text);
    if (separator != '.') {
        if (s.find('.') != std::string::npos && s.find(separator) != std::string::npos)
            return std::nullopt;
        for (char& c : s)
            if (c == separator) c = '.';
    }
    std::string_view v = s;
    // One "+" is removed because from_chars rejects it. A second one ("++1") is then refused.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    // from_chars accepts "inf" and "nan"; a filter number is digits only.
    for (char c : v)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    double value = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be read, and the result must be finite.
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<YMD> ReadDate(std::string_view raw) {
    // A blank date field of 8 spaces fails the digit check below and gives nullopt.
    if (raw.size() != 8) return std::nullopt;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
        v[i] = raw[i] - '0';
    }
    YMD d{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    // February is listed with 29 days; the leap-year test below rejects the 29th in common years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1])
        return std::nullopt;
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
    return d;
}

std::string FormatDate(const YMD& date) {
    char buf[16];
    // Each part is reduced so the text stays 8 characters wide.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return buf;
}

double JulianDay(const YMD& date) {
    // Gregorian calendar to Julian day number (Fliegel and Van Flandern).
    long y = date.year, m = date.month, d = date.day;
    // January and February count as months 13 and 14 of the year before. For 2000-01-01: a=1,
    // yy=6799, mm=10, (153*10+2)/5 = 306, 365*6799 = 2481635, 6799/4 = 1699, 6799/100 = 67,
    // 6799/400 = 16, and the sum less 32045 is 2451545.
    long a = (14 - m) / 12;
    long yy = y + 4800 - a;
    long mm = m + 12 * a - 3;
    return static_cast<double>(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                               32045);
}

std::optional<bool> ReadLogical(std::string_view raw) {
    if (raw.empty()) return std::nullopt;
    // Only the first byte decides; the rest of the field is ignored.
    switch (raw.front()) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return std::nullopt;
    }
}

}  // namespace dbf::codec
