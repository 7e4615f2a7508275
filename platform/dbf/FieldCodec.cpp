#include "platform/dbf/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dbf::codec {

namespace {

bool IsBlankByte(char c) {
    return c == ' ' || c == '\0';
}

std::string_view TrimBoth(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

// Rounds the shortest decimal form of value to decimals digits, half away from zero, so that
// 2.675 gives "2.68" as it reads rather than as its binary value would.
std::string RoundedDecimal(double value, int decimals) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string digits(buf, res.ptr);
    std::string intPart = digits, frac;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        intPart = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    bool roundUp = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    std::string out = all.substr(0, all.size() - decimals);
    if (decimals > 0) out += "." + all.substr(all.size() - decimals);
    bool zero = all.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

bool IsBlank(std::string_view raw) {
    for (char c : raw)
        if (!IsBlankByte(c)) return false;
    return true;
}

std::string_view TrimTrailingBlanks(std::string_view raw) {
    while (!raw.empty() && IsBlankByte(raw.back())) raw.remove_suffix(1);
    return raw;
}

std::optional<double> ReadNumber(std::string_view raw) {
    std::string_view s = TrimBoth(raw);
    if (s.empty()) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::optional<std::string> FormatNumber(double value, int width, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e30) return std::nullopt;
    std::string text = RoundedDecimal(value, decimals);
    if (static_cast<int>(text.size()) > width) return std::nullopt;
    return std::string(width - text.size(), ' ') + text;
}

std::optional<std::string> FormatInteger(int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > width) return std::nullopt;
    return std::string(width - text.size(), ' ') + text;
}

std::optional<double> ParseDecimal(std::string_view text, char separator) {
    std::string s(text);
    if (separator != '.') {
        if (s.find('.') != std::string::npos && s.find(separator) != std::string::npos)
            return std::nullopt;
        for (char& c : s)
            if (c == separator) c = '.';
    }
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    // from_chars accepts "inf" and "nan"; a filter number is digits only.
    for (char c : v)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    double value = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), value);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<YMD> ReadDate(std::string_view raw) {
    if (raw.size() != 8) return std::nullopt;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
        v[i] = raw[i] - '0';
    }
    YMD d{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1])
        return std::nullopt;
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
    return d;
}

std::string FormatDate(const YMD& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return buf;
}

double JulianDay(const YMD& date) {
    // Gregorian calendar to Julian day number (Fliegel and Van Flandern).
    long y = date.year, m = date.month, d = date.day;
    long a = (14 - m) / 12;
    long yy = y + 4800 - a;
    long mm = m + 12 * a - 3;
    return static_cast<double>(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                               32045);
}

std::optional<bool> ReadLogical(std::string_view raw) {
    if (raw.empty()) return std::nullopt;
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
