/*
 * Formats and parses dates using the format letters of ShortDateFormat and LongTimeFormat and the
 * separators DateSeparator and TimeSeparator. AppendFormatted decodes the value once, then walks
 * the format one token at a time, appending quoted text, separators, AM/PM and padded numbers. The
 * public formatters all go through it. TryStrToDate splits text on DateSeparator into two or three
 * numbers and assigns them in the order that ShortDateFormat gives.
 */
#include <cctype>
#include <string>
#include <vector>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

// Pads on the left with zeros to at least width digits; a wider value stays whole, so (7, 2) gives
// 07 and (123, 2) gives 123.
std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
    return text;
}

// The prefix must be lowercase, because only the text side is lowered.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != prefix[i]) return false;
    return true;
}

// Counts how often the letter at pos repeats (case-insensitive).
size_t RunLength(std::string_view text, size_t pos) {
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
    size_t end = pos;
    while (end < text.size() &&
           std::tolower(static_cast<unsigned char>(text[end])) == letter)
        ++end;
    return end - pos;
}

// depth 0 means the caller's own format. The ddddd, t and c tokens expand other formats only at
// depth 0, so a settings format that contains them cannot recurse.
void AppendFormatted(std::string& out, std::string_view format, TDateTime value, int depth) {
    int year, month, day, hour, minute, second, ms;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    // An h token sets this so that a following m means minutes. In "hh:mm" the ':' leaves it set
    // and mm prints the minute, while in "dd/mm" mm prints the month.
    bool lastWasHour = false;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"' || c == '\'') {
            size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format as text; i then passes the end and
            // the loop stops.
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '/') {
            out += DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += TimeSeparator;
            ++i;
            continue;
        }
        // This is checked before the letter switch, where the m of "ampm" would print the month.
        // Only hours 0 to 11 give AM.
        if (StartsWithNoCase(format, i, "am/pm")) {
            out += hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (StartsWithNoCase(format, i, "ampm")) {
            out += hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        // A run of one letter in either case is one token, so "yyyy" is four characters long; any
        // other character is handled on its own.
        size_t run = (std::isalpha(static_cast<unsigned char>(c))) ? RunLength(format, i) : 1;
        switch (lower) {
            case 'd':
                // Five or more d's insert the short date and use up exactly five letters. Fewer
                // d's give the day, padded to one or two digits.
                if (run >= 5 && depth == 0) {
                    AppendFormatted(out, ShortDateFormat, value, depth + 1);
                    run = 5;
                } else {
                    run = std::min<size_t>(run, 2);
                    out += Padded(day, static_cast<int>(run));
                }
                lastWasHour = false;
                break;
            case 'm':
                run = std::min<size_t>(run, 2);
                out += Padded(lastWasHour ? minute : month, static_cast<int>(run));
                lastWasHour = false;
                break;
            case 'y':
                // Three or more y's give the full year in four digits; otherwise only the last two
                // digits are shown, so 2005 gives 05.
                if (run >= 3) {
                    out += Padded(year, 4);
                    run = std::min<size_t>(run, 4);
                } else {
                    out += Padded(year % 100, 2);
                    run = 2;
                }
                lastWasHour = false;
                break;
            case 'h':
                run = std::min<size_t>(run, 2);
                out += Padded(hour, static_cast<int>(run));
                lastWasHour = true;
                break;
            case 'n':
                run = std::min<size_t>(run, 2);
                out += Padded(minute, static_cast<int>(run));
                lastWasHour = false;
                break;
            case 's':
                run = std::min<size_t>(run, 2);
                out += Padded(second, static_cast<int>(run));
                lastWasHour = false;
                break;
            case 'z':
                // Three or more z's give the milliseconds padded to three digits, so 7 becomes
                // 007, while a single z gives just 7.
                run = run >= 3 ? 3 : 1;
                out += run == 3 ? Padded(ms, 3) : std::to_string(ms);
                lastWasHour = false;
                break;
            case 't':
                if (depth == 0) {
                    AppendFormatted(out, LongTimeFormat, value, depth + 1);
                } else {
                    out.append(format.substr(i, run));
                }
                break;
            case 'c':
                if (depth == 0) {
                    out += DateTimeToStr(value);
                    run = 1;
                } else {
                    out.append(format.substr(i, run));
                }
                break;
            default:
                out.append(format.substr(i, run));
                break;
        }
        // run now holds the number of letters the token used, which may be fewer than the whole
        // run.
        i += run;
    }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
    std::string out;
    AppendFormatted(out, format, value, 0);
    return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(ShortDateFormat, value); }

std::string TimeToStr(TDateTime value) { return FormatDateTime(LongTimeFormat, value); }

std::string DateTimeToStr(TDateTime value) {
    int hour, minute, second, ms;
    DecodeTime(value, hour, minute, second, ms);
    std::string text = DateToStr(value);
    // The time is added only when some part of it is non-zero, so a value at midnight shows the
    // date alone.
    if (hour != 0 || minute != 0 || second != 0 || ms != 0) text += " " + TimeToStr(value);
    return text;
}

bool TryStrToDate(std::string_view text, TDateTime& result) {
    // The order of day, month and year follows the first letters of the short date format.
    std::string order;
    for (char c : ShortDateFormat) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((lower == 'd' || lower == 'm' || lower == 'y') &&
            order.find(lower) == std::string::npos)
            order += lower;
    }
    // A short date format that lacks any of the three letters falls back to day, month, year.
    if (order.size() != 3) order = "dmy";

    std::vector<std::pair<int, size_t>> parts;  // value, digit count
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size()) {
        size_t start = i;
        int value = 0;
        // A part takes at most four digits, so "12345" reads 1234 and then fails on the fifth
        // digit, which is not a separator.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               i - start < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (i == start) return false;
        parts.emplace_back(value, i - start);
        if (i == text.size()) break;
        // Any character other than the separator ends the parts, and only spaces may follow it.
        if (text[i] != DateSeparator) {
            size_t rest = i;
            while (rest < text.size() && text[rest] == ' ') ++rest;
            if (rest != text.size()) return false;
            break;
        }
        ++i;
        if (i == text.size()) return false;
    }
    if (parts.size() < 2 || parts.size() > 3) return false;

    int day = 0, month = 0, year = -1;
    size_t yearDigits = 0;
    size_t index = 0;
    for (char field : order) {
        // With two parts the year is skipped, and the day and month take the two parts in the
        // format's order.
        if (field == 'y' && parts.size() == 2) continue;  // no year given: the current one
        if (index >= parts.size()) return false;
        auto [value, digits] = parts[index++];
        if (field == 'd') day = value;
        if (field == 'm') month = value;
        if (field == 'y') {
            year = value;
            yearDigits = digits;
        }
    }
    int currentYear, currentMonth, currentDay;
    DecodeDate(Now(), currentYear, currentMonth, currentDay);
    if (year < 0) {
        year = currentYear;
    } else if (yearDigits <= 2) {
        // Two-digit years fall within fifty years of the current year.
        int centuryBase = currentYear - 50;
        // With a current year of 2024 the base is 1974, so 80 gives 1980, and 30 gives 1930, which
        // is then moved on to 2030. Year text of three or four digits, such as 0030, stays as
        // written, so 0030 is year 30.
        year += centuryBase / 100 * 100;
        if (year < centuryBase) year += 100;
    }
    return TryEncodeDate(year, month, day, result);
}

TDateTime StrToDate(std::string_view text) {
    TDateTime result;
    if (!TryStrToDate(text, result))
        throw EConvertError("'" + std::string(text) + "' není platné datum.");
    return result;
}

}  // namespace sysutils
