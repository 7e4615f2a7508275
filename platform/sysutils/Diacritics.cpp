#include <string>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {
namespace {

// Plain letters of U+00C0 to U+017F, one per code point; '\0' keeps the character (letters
// without a diacritic, such as ß, æ or þ, and the signs × and ÷).
constexpr char kPlainLetters[] =
    // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "AAAAAA\0CEEEEIIII"
    // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "\0NOOOOO\0OUUUUY\0\0"
    // U+00E0 à á â ã ä å æ ç è é ê ë ì í î ï
    "aaaaaa\0ceeeeiiii"
    // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "\0nooooo\0ouuuuy\0y"
    // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "AaAaAaCcCcCcCcDd"
    // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "DdEeEeEeEeEeGgGg"
    // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "GgGgHhHhIiIiIiIi"
    // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "Ii\0\0JjKk\0LlLlLlL"
    // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "lLlNnNnNn\0\0\0OoOo"
    // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "Oo\0\0RrRrRrSsSsSs"
    // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "SsTtTtTtUuUuUuUu"
    // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
    "UuUuWwYyYZzZzZz\0";
static_assert(sizeof kPlainLetters == 0x180 - 0xC0 + 1, "one entry per code point and a NUL");

bool Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string WithoutDiacritics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Two-byte characters from U+00C0 (lead C3) to U+036F (lead CD) hold every letter of
        // the table and the combining marks U+0300 to U+036F.
        if (lead >= 0xC3 && lead <= 0xCD && i + 1 < text.size() &&
            Continuation(static_cast<unsigned char>(text[i + 1]))) {
            const unsigned code = ((lead & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            if (code >= 0x300 && code < 0x370) {
                i += 2;  // a combining mark goes with the letter before it
                continue;
            }
            if (code >= 0xC0 && code < 0x180 && kPlainLetters[code - 0xC0] != '\0') {
                out += kPlainLetters[code - 0xC0];
                i += 2;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace sysutils
