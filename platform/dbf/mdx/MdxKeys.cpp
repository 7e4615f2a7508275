/*
 * Converts index keys between the engine's form and the bytes an index file holds. A number is
 * stored as 12 bytes: an exponent byte, then a byte with the digit count and sign, then the digits
 * packed two to a byte. Encoding takes those digits from the shortest scientific text of the
 * value, and decoding rebuilds the value from decimal text. Doubles travel as 8 little-endian
 * bytes put together by shifts, and character keys are cut or blank padded to the key length.
 */
#include "platform/dbf/mdx/MdxKeys.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/dbf/mdx/MdxLayout.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

namespace {

// The first byte holds 52 + the decimal exponent e of 0.d1d2d3... x 10^e; the second the
// digit count shifted left by two, bit 0 set, and bit 7 for a negative number.
constexpr int kExponentBias = 52;
constexpr int kMaxDigits = 20;
constexpr uint8_t kNegative = 0x80;
constexpr uint8_t kCountMarker = 0x01;

}  // namespace

// Worked example: 123 gives the text 1.23e+02, so the digits are 123 and the exponent is 2. Byte 0
// is 52 + 2 + 1 = 55, since the digits are read as 0.123 x 10^3. Byte 1 is 3 << 2 | 1 = 0x0D, and
// the digits pack as 0x12, 0x30.
std::string EncodeNumericKey(double value) {
    if (!std::isfinite(value)) throw sysutils::Exception("Číselný klíč indexu není číslo.");
    std::string stored(layout::kNumericKeyLength, '\0');
    // Zero has no digits: it is stored as exponent byte 52 with count 0, which DecodeNumericKey
    // reads back as 0.
    if (value == 0) {
        stored[0] = static_cast<char>(kExponentBias);
        stored[1] = static_cast<char>(kCountMarker);
        return stored;
    }
    // Shortest digits that read back to the value: "d.ddde+XX".
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(text, static_cast<size_t>(written.ptr - text));
    const size_t exponentAt = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, exponentAt))
        if (c >= '0' && c <= '9') digits += c;
    std::string_view exponentText = scientific.substr(exponentAt + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.size() > kMaxDigits) digits.resize(kMaxDigits);

    // The +1 turns d.ddd x 10^e into 0.dddd x 10^(e+1); exponents outside -53 to 202 do not fit
    // the byte.
    const int biased = kExponentBias + exponent + 1;
    if (biased < 0 || biased > 255)
        throw sysutils::Exception("Číselný klíč indexu je mimo rozsah: " +
                                  sysutils::FloatToStr(value));
    stored[0] = static_cast<char>(biased);
    stored[1] =
        static_cast<char>((digits.size() << 2) | kCountMarker | (value < 0 ? kNegative : 0));
    // Even-indexed digits take the high nibble of byte 2 + i/2, odd ones the low nibble.
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        char& byte = stored[2 + i / 2];
        byte = static_cast<char>(static_cast<uint8_t>(byte) | (i % 2 == 0 ? digit << 4 : digit));
    }
    return stored;
}

double DecodeNumericKey(std::string_view stored) {
    if (stored.size() != static_cast<size_t>(layout::kNumericKeyLength))
        throw sysutils::Exception("Číselný klíč indexu má chybnou délku.");
    // Five bits of count, limited to 20 so that the digits read stay within bytes 2 to 11.
    const auto count = static_cast<size_t>((static_cast<uint8_t>(stored[1]) >> 2) & 0x1F);
    if (count > kMaxDigits) throw sysutils::Exception("Číselný klíč indexu je poškozen.");
    if (count == 0) return 0.0;
    // Parsing the rebuilt decimal text gives the nearest double to the stored digits.
    std::string text = "0.";
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<uint8_t>(stored[2 + i / 2]);
        const int digit = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (digit > 9) throw sysutils::Exception("Číselný klíč indexu je poškozen.");
        text += static_cast<char>('0' + digit);
    }
    text += 'e';
    text += std::to_string(static_cast<int>(static_cast<uint8_t>(stored[0])) - kExponentBias);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return (static_cast<uint8_t>(stored[1]) & kNegative) ? -value : value;
}

// Byte i holds bits 8i to 8i+7, so the order does not depend on the host's byte order.
std::string DoubleKeyBytes(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

double DoubleFromKeyBytes(std::string_view bytes) {
    if (bytes.size() != 8) throw sysutils::Exception("Klíč indexu nemá 8 bajtů.");
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(bytes[i]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string FitCharKey(std::string_view key, int keyLength) {
    std::string fitted(key.substr(0, static_cast<size_t>(keyLength)));
    fitted.resize(static_cast<size_t>(keyLength), ' ');
    return fitted;
}

}  // namespace dbf::mdx
