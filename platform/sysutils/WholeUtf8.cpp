#include <algorithm>
#include <string>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed character at text[at] (1 to 4 bytes: no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when there is none; then bad is the length of the
// bytes that begin a character but do not make one (at least 1), and cutOff tells that they run
// up to the end of the text.
size_t CharacterLength(std::string_view text, size_t at, size_t& bad, bool& cutOff) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i == text.size()) {
            bad = i;
            cutOff = true;
            return 0;
        }
        const unsigned char next = byte(at + i);
        if (next < low || next > high) {
            bad = i;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// The text from at on, repaired into repaired, whose first at bytes are whole characters
// within the limit.
std::string_view Repaired(std::string_view text, size_t at, size_t limit, std::string& repaired) {
    repaired.assign(text.substr(0, at));
    while (at < text.size()) {
        size_t bad = 0;
        bool cutOff = false;
        const size_t length = CharacterLength(text, at, bad, cutOff);
        if (length != 0) {
            if (repaired.size() + length > limit) break;
            repaired.append(text.substr(at, length));
            at += length;
            continue;
        }
        if (cutOff || repaired.size() + kReplacement.size() > limit) break;
        repaired += kReplacement;
        at += bad;
    }
    return repaired;
}

}  // namespace

std::string_view WholeUtf8(std::string_view text, size_t limit, std::string& repaired) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t end = std::min(text.size(), limit);
    size_t at = 0;
    while (at < end) {
        // ASCII and two-byte characters, the most of Czech text, without the general decoding.
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        size_t length = 2;
        if (lead < 0xC2 || lead > 0xDF || at + 1 == text.size() ||
            (bytes[at + 1] & 0xC0) != 0x80) {
            size_t bad = 0;
            bool cutOff = false;
            length = CharacterLength(text, at, bad, cutOff);
            if (length == 0) return Repaired(text, at, limit, repaired);
        }
        if (at + length > limit) break;
        at += length;
    }
    return text.substr(0, at);
}

}  // namespace sysutils
