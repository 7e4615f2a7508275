/*
 * Converts between doubles, integers and text using DecimalSeparator. FloatToStrGeneral gets
 * rounded significant digits from ToDecimalDigits and lays them out plainly or in E notation.
 * TryStrToFloat rewrites the text with a '.' point into a normal form and parses it with
 * from_chars, falling back to strtod. The throwing and defaulting wrappers are built on the Try
 * functions.
 */
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

// The value as significant digits (no trailing zeros) and the position of the decimal point
// relative to them: value = 0.<digits> * 10^exponent.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Rounds half away from zero on the decimal digits, as the class library does, rather than
// printf's rounding of the binary value.
DecimalDigits ToDecimalDigits(double value, int precision) {
    DecimalDigits result;
    char buffer[64];
    // %.16e gives 17 significant digits, enough to tell any two doubles apart, so rounding to
    // precision works on the value's own decimal expansion.
    std::snprintf(buffer, sizeof buffer, "%.16e", value);
    std::string text = buffer;
    size_t pos = 0;
    if (text[pos] == '-') {
        result.negative = true;
        ++pos;
    }
    size_t ePos = text.find('e');
    std::string digits;
    for (size_t i = pos; i < ePos; ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i];
    // The e-notation exponent is for d.ddd; adding 1 turns it into the point position of 0.ddd, so
    // 0.5 gives digits 5 and exponent 0.
    result.exponent = std::atoi(text.c_str() + ePos + 1) + 1;
    if (digits.size() > static_cast<size_t>(precision)) {
        bool roundUp = digits[precision] >= '5';
        digits.resize(precision);
        if (roundUp) {
            int i = precision - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // When every kept digit is a nine, the carry runs off the front: 9.99 at precision
                // 2 becomes digits 10 with the exponent one higher.
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++result.exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    result.digits = digits;
    if (result.digits.empty()) {
        // Zero, including -0, has no digits and takes a plain, unsigned form.
        result.negative = false;
        result.exponent = 0;
    }
    return result;
}

}  // namespace

std::string FloatToStrGeneral(double value, int precision) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Precision is clamped to 1 to 15 significant digits.
    if (precision < 1) precision = 1;
    if (precision > 15) precision = 15;
    DecimalDigits d = ToDecimalDigits(value, precision);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    // E notation is used when the point lies beyond the precision or more than three zeros follow
    // it. So 1E15 at precision 15 and 1E-5 for 0.00001 use it, while 0.0001 stays plain.
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (n > 1) {
            out += DecimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        int exponent = d.exponent - 1;
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
        return out;
    }
    // 0.001 has exponent -2, so the output is two zeros after the point and then the digit 1.
    if (d.exponent <= 0) {
        out += '0';
        out += DecimalSeparator;
        out.append(static_cast<size_t>(-d.exponent), '0');
        out += d.digits;
        return out;
    }
    // 1200 has digits 12 and exponent 4, so two zeros are appended.
    if (n <= d.exponent) {
        out += d.digits;
        out.append(static_cast<size_t>(d.exponent - n), '0');
        return out;
    }
    // 1234.5 has digits 12345 and exponent 4, so it is split after the fourth digit.
    out.append(d.digits, 0, static_cast<size_t>(d.exponent));
    out += DecimalSeparator;
    out.append(d.digits, static_cast<size_t>(d.exponent));
    return out;
}

std::string FloatToStr(double value) { return FloatToStrGeneral(value, 15); }

bool TryStrToFloat(std::string_view text, double& result) {
    return TryStrToFloat(text, result, DecimalSeparator);
}

bool TryStrToFloat(std::string_view text, double& result, char separator) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    // The text is rebuilt with '.' as the point, so "1,5" with separator ',' becomes "1.5".
    std::string normal;
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    size_t digits = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
        normal += text[i++];
        ++digits;
    }
    if (i < end && text[i] == separator) {
        normal += '.';
        ++i;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            normal += text[i++];
            ++digits;
        }
    }
    // At least one digit is needed on either side of the separator: "5." and ".5" pass, while "."
    // and "" fail.
    if (digits == 0) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        size_t exponentDigits = 0;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            normal += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    // Anything left over, such as trailing letters or a second separator, rejects the text.
    if (i != end) return false;
    // Both read the decimal text exactly rounded; strtod settles what from_chars leaves out
    // (values beyond the range of a double).
    double value = 0;
    const auto read = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (read.ec == std::errc() && read.ptr == normal.data() + normal.size()) {
        result = value;
        return true;
    }
    // Only an out-of-range value gets here. Overflow to infinity is refused, while an underflow is
    // accepted with whatever strtod returns.
    errno = 0;
    char* stop = nullptr;
    value = std::strtod(normal.c_str(), &stop);
    if (errno == ERANGE && std::isinf(value)) return false;
    result = value;
    return true;
}

EConvertError InvalidInteger(std::string_view text) {
    return EConvertError("'" + std::string(text) + "' není platné celé číslo.");
}

EConvertError InvalidFloat(std::string_view text) {
    return EConvertError("'" + std::string(text) + "' není platné číslo.");
}

double StrToFloat(std::string_view text) {
    double result;
    if (!TryStrToFloat(text, result)) throw InvalidFloat(text);
    return result;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

bool TryStrToInt(std::string_view text, int& result) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // Leading spaces and one sign are skipped; trailing spaces or any other character make the
    // text fail.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Stopping at the int maximum plus one keeps value from growing without bound and still
        // lets the most negative int through; the same magnitude without a minus sign is rejected
        // below.
        if (value > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    result = static_cast<int>(value);
    return true;
}

int StrToIntDef(std::string_view text, int fallback) {
    int result;
    return TryStrToInt(text, result) ? result : fallback;
}

}  // namespace sysutils
