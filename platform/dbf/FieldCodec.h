// The byte forms of dBase field values: blank-padded text, right-aligned numbers, YYYYMMDD
// dates and T/F logicals, read and written independently of the format settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf::codec {

bool IsBlank(std::string_view raw);  // blanks or NUL bytes only
std::string_view TrimTrailingBlanks(std::string_view raw);
std::string_view TrimBlanks(std::string_view raw);  // blanks and NUL bytes off both ends

// A number field's value; nullopt for a blank field. Text that is not a number reads as 0.
std::optional<double> ReadNumber(std::string_view raw);
// The value right-aligned in width with decimals digits after ".", rounded half away from
// zero on its shortest decimal form; nullopt when it does not fit the width.
std::optional<std::string> FormatNumber(double value, int width, int decimals);
std::optional<std::string> FormatInteger(int64_t value, int width);
// The same into width bytes at out; false (out untouched) when the value does not fit.
bool FormatNumberTo(double value, int width, int decimals, char* out);
bool FormatIntegerTo(int64_t value, int width, char* out);

// True when text is exactly what FormatNumberTo writes, before its alignment, for the value the
// text reads as: a minus only before a non-zero value, "0" or digits without a leading zero,
// then "." and exactly decimals digits (none, and no ".", for 0 decimals), at most 15 digits in
// all, and no longer than width.
bool IsStoredDecimalForm(std::string_view text, int width, int decimals);

// Number literals of filters: optional sign, digits, "." or the given separator, digits,
// optional exponent; the whole text must be the number.
std::optional<double> ParseDecimal(std::string_view text, char separator = '.');

// Dates: "YYYYMMDD" <-> year, month, day.
struct YMD {
    int year = 0, month = 0, day = 0;
};
std::optional<YMD> ReadDate(std::string_view raw);  // nullopt for blank or invalid
std::string FormatDate(const YMD& date);
double JulianDay(const YMD& date);  // 2451545 for 01/01/2000

// Logicals: T t Y y are true, F f N n false, anything else (blank, "?") is null.
std::optional<bool> ReadLogical(std::string_view raw);

}  // namespace dbf::codec
