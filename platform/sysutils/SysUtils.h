// Process-wide format settings, TDateTime and the number, date and text helpers every layer uses.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sysutils {

// Base of the program's own errors; Message is what the handlers log and show.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not a number or a date in the current format.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The errors of the number readers: "'<text>' není platné celé číslo." and
// "'<text>' není platné číslo.".
EConvertError InvalidInteger(std::string_view text);
EConvertError InvalidFloat(std::string_view text);

// Process-wide format settings (one set for the whole program).
extern char DecimalSeparator;
extern char DateSeparator;
extern char TimeSeparator;
extern std::string ShortDateFormat;
extern std::string LongTimeFormat;

// Reads the decimal separator of the environment's regional settings (LC_NUMERIC, LC_ALL, LANG),
// sets the short date format "dd/mm/yy" with "/" and the long time format "hh:nn:ss" with ":".
void InitFormatSettings();

// Keeps the decimal separator for one scope and restores it afterwards.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(char separator) : saved_(DecimalSeparator) {
        DecimalSeparator = separator;
    }
    ~DecimalSeparatorScope() { DecimalSeparator = saved_; }
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    char saved_;
};

// Days since 30/12/1899; the fraction is the time of day.
using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);  // throws EConvertError for an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
TDateTime Now();
TDateTime Date();  // today at midnight

// Replaces the clock behind Now() and Date(); an empty function restores the system clock.
void SetClock(std::function<TDateTime()> clock);

// Date-time format letters: d dd ddddd m mm yy yyyy h hh n nn s ss z zzz t c am/pm, "/" and ":" as
// the current separators, 'quoted' and "quoted" literals, m after h as minutes.
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string DateToStr(TDateTime value);      // ShortDateFormat
std::string TimeToStr(TDateTime value);      // LongTimeFormat
// The date, then a blank and the time unless the value is exactly midnight (to the millisecond).
std::string DateTimeToStr(TDateTime value);
// Reads a date in ShortDateFormat order (day, month, year for "dd/mm/yy"); a two-digit year
// falls within fifty years of the current year; without a year, the current one.
// Throws EConvertError.
TDateTime StrToDate(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& result);

// Shortest text that reads back to the value, at most 15 significant digits, current separator;
// exponent form ("1E20", "1.5E-10") where the digits would not fit.
std::string FloatToStr(double value);
// The same general format with the given number of significant digits (1..15).
std::string FloatToStrGeneral(double value, int precision);
// Accepts the current decimal separator only, optional sign, exponent; blanks around are
// allowed. Throws InvalidFloat(text).
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& result);
// The same with the given decimal separator (the settings are only read).
bool TryStrToFloat(std::string_view text, double& result, char separator);
// Number masks: "0" always a digit, "#" a digit where the number has one, "." the decimal
// separator, every other character written where it stands.
std::string FormatFloat(std::string_view mask, double value);

std::string IntToStr(int64_t value);
// Whole numbers: decimal digits with an optional sign, blanks before them allowed, nothing
// after them (a trailing blank makes the text invalid); no hexadecimal forms.
int StrToIntDef(std::string_view text, int fallback);
bool TryStrToInt(std::string_view text, int& result);

// Removes characters of code 32 or below at both ends (Trim of the class library).
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperCase(std::string_view text);  // ASCII letters only
void UpperCaseInPlace(std::span<char> text);   // the same, without a copy
std::string LowerCase(std::string_view text);  // ASCII letters only
bool SameText(std::string_view a, std::string_view b);  // ASCII case-insensitive

// UTF-8: count of decoded characters (an invalid byte counts as one character).
size_t Utf8Length(std::string_view text);
// The text as whole, well-formed UTF-8 characters of at most limit bytes: every byte that
// starts no character, and every character broken off before its end, becomes U+FFFD; a
// character cut off by the end of the text is dropped; and the text ends before the first
// character that would pass the limit. A view of the text itself when it needs no repair, else
// of repaired.
std::string_view WholeUtf8(std::string_view text, size_t limit, std::string& repaired);

// The text with every Latin letter that carries a diacritic (U+00C0 to U+017F) written as its
// plain letter ("Žluťoučký kůň" gives "Zlutoucky kun") and combining marks dropped; letters
// without a diacritic (ß, æ), other characters and bytes that are not UTF-8 stay as they are.
std::string WithoutDiacritics(std::string_view text);

// The text as a list of lines saves it: split at CR LF, CR or LF, every line (the last one
// too) ended by CR LF; an empty text stays empty.
std::string CrLfLines(std::string_view text);
// Every line break of the text (CR LF, CR or LF) as CR LF; nothing is added at its end.
std::string CrLfBreaks(std::string_view text);

}  // namespace sysutils
