/*
 * Byte-level text helpers: trimming of control characters and blanks, ASCII case mapping and
 * comparison, a tolerant count of UTF-8 characters, and conversion of line breaks to CR LF.
 * UpperCase and SameText share one mapping, and CrLfLines builds on CrLfBreaks.
 */
#include <cctype>
#include <string>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

std::string Trim(std::string_view text) {
    // Bytes are compared unsigned, so UTF-8 bytes of 0x80 and up never count as blanks.
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return std::string(text.substr(0, end));
}

namespace {

// Only a to z change; the bytes of other scripts pass through unchanged.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void UpperCaseInPlace(std::span<char> text) {
    for (char& c : text) c = AsciiUpper(c);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    UpperCaseInPlace(out);
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the expected length; a stray continuation byte or a byte of 0xF8 and
        // up counts as one.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                      : (lead >> 3) == 0x1E ? 4 : 1;
        size_t valid = 1;
        while (valid < length && i + valid < text.size() &&
               (static_cast<unsigned char>(text[i + valid]) & 0xC0) == 0x80)
            ++valid;
        // When the continuation bytes fall short, only the lead byte is skipped: "\xC3A" counts as
        // two characters, "\xC3\xA9" as one.
        i += valid == length ? length : 1;
        ++count;
    }
    return count;
}

std::string CrLfBreaks(std::string_view text) {
    std::string out;
    // Leaves room for about one added CR per 16 bytes.
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, end - start));
        out += "\r\n";
        // A CR LF pair is one break and skips two bytes, so "a\r\nb\rc" gives "a\r\nb\r\nc".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

std::string CrLfLines(std::string_view text) {
    std::string out = CrLfBreaks(text);
    // A text that ends in a break already got its CR LF from CrLfBreaks; "a\nb" gives
    // "a\r\nb\r\n".
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') out += "\r\n";
    return out;
}

}  // namespace sysutils
