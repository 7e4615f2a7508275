/*
 * Formats a double with a mask of up to three ';'-separated sections, for positive, negative and
 * zero values. The chosen section is parsed into digit positions, the point and literal text. The
 * value is rounded half away from zero to as many decimals as the mask has positions after the
 * point. Integer digits are then filled into positions from the right and decimals from the left.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

// Splits "pos;neg;zero" into its sections, ignoring ';' inside quotes.
std::vector<std::string> MaskSections(std::string_view mask) {
    // Quote characters stay in the section text so ParseMask still sees the literals. A mask
    // without ';' gives one section.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// One element of a mask: a digit position ('0' or '#'), the decimal point, or literal text.
struct MaskItem {
    char kind;  // '0', '#', '.', or 'L' for literal
    std::string text;
};

std::vector<MaskItem> ParseMask(std::string_view mask) {
    std::vector<MaskItem> items;
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"' || c == '\'') {
            // An unclosed quote runs to the end of the mask.
            size_t end = mask.find(c, i + 1);
            if (end == std::string_view::npos) end = mask.size();
            items.push_back({'L', std::string(mask.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0' || c == '#' || c == '.') {
            items.push_back({c, {}});
        } else {
            // Any other character, ',' included, is copied as a literal.
            items.push_back({'L', std::string(1, c)});
        }
    }
    return items;
}

// Rounds |value| half away from zero to the given decimals and returns the integer digits
// and exactly `decimals` fraction digits.
void RoundedDigits(double value, int decimals, std::string& integerDigits, std::string& fraction) {
    char buffer[64];
    // %.14e gives 15 significant digits of |value|.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string text = buffer;
    size_t ePos = text.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    int pointPos = std::atoi(text.c_str() + ePos + 1) + 1;  // digits before the point
    // Make the digit string cover everything from the units down to the last kept decimal.
    if (pointPos <= 0) {
        digits.insert(0, static_cast<size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    size_t keep = static_cast<size_t>(pointPos + decimals);
    // The padding makes sure digits[keep], the rounding digit, exists.
    if (digits.size() <= keep) {
        digits.append(keep - digits.size() + 1, '0');
    }
    bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    integerDigits = digits.substr(0, static_cast<size_t>(pointPos));
    fraction = digits.substr(static_cast<size_t>(pointPos));
    size_t firstNonZero = integerDigits.find_first_not_of('0');
    // Leading zeros are dropped, so zero has an empty integer part and the mask supplies a 0 only
    // if it has one.
    integerDigits = firstNonZero == std::string::npos ? "" : integerDigits.substr(firstNonZero);
}

std::string FormatSection(const std::vector<MaskItem>& items, double value, bool writeSign) {
    size_t point = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == '.') {
            point = i;
            break;
        }
    int maxDecimals = 0, minDecimals = 0;
    bool integerHasZero = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != '0' && items[i].kind != '#') continue;
        if (i > point) {
            ++maxDecimals;
            // minDecimals counts up to the last '0' after the point, so "0.0#" keeps one to two
            // decimals.
            if (items[i].kind == '0') minDecimals = maxDecimals;
        } else if (items[i].kind == '0') {
            integerHasZero = true;
        }
    }
    std::string integerDigits, fraction;
    RoundedDigits(value, maxDecimals, integerDigits, fraction);
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0')
        fraction.pop_back();
    // Zero is judged after rounding, so -0.004 with "0.00" prints 0.00 without a sign.
    bool isZero = integerDigits.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (integerDigits.empty() && integerHasZero) integerDigits = "0";
    std::string digitString = (writeSign && value < 0 && !isZero ? "-" : "") + integerDigits;

    // Integer part: fill the digit positions from the right; what is left goes in front of
    // the leftmost position.
    size_t leftmost = point;
    for (size_t i = 0; i < point; ++i)
        if (items[i].kind == '0' || items[i].kind == '#') {
            leftmost = i;
            break;
        }
    std::vector<std::string> pieces(point);
    size_t remaining = digitString.size();
    // For example, "#0" with 1234 puts 4 and then 3 into the positions, and 12 goes in front of
    // the leftmost, giving 1234.
    for (size_t i = point; i-- > 0;) {
        const MaskItem& item = items[i];
        if (item.kind == 'L') {
            pieces[i] = item.text;
            continue;
        }
        if (item.kind == '.') continue;
        if (remaining > 0) {
            pieces[i] = digitString.substr(remaining - 1, 1);
            --remaining;
        } else if (item.kind == '0') {
            pieces[i] = "0";
        }
        if (i == leftmost && remaining > 0) {
            pieces[i].insert(0, digitString.substr(0, remaining));
            remaining = 0;
        }
    }
    std::string out;
    if (leftmost == point) out += digitString;  // no integer positions: the digits still show
    for (const std::string& piece : pieces) out += piece;

    // Fraction part: digits into positions left to right, literals where they stand.
    if (point < items.size()) {
        std::string tail;
        size_t next = 0;
        for (size_t i = point + 1; i < items.size(); ++i) {
            const MaskItem& item = items[i];
            if (item.kind == 'L') {
                tail += item.text;
            } else if (item.kind == '0' || item.kind == '#') {
                if (next < fraction.size()) tail += fraction[next];
                ++next;
            }
        }
        // No separator is written when no decimals remain, but literals after the point still
        // print.
        if (!fraction.empty()) out += DecimalSeparator;
        out += tail;
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view mask, double value) {
    std::vector<std::string> sections = MaskSections(mask);
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Only an exact zero takes the third section; an empty section falls back to the first.
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return FormatSection(ParseMask(sections[2]), value, false);
    // The negative section is written without a minus sign, so its own literals must show the
    // sign.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return FormatSection(ParseMask(sections[1]), value, false);
    return FormatSection(ParseMask(sections[0]), value, true);
}

}  // namespace sysutils
