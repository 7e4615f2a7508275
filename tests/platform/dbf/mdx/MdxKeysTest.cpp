/*
 * Checks the 12-byte numeric key codec and the fitting of character keys. It covers fixed
 * encodings, exact round trips of doubles, refusal of values and stored bytes the format cannot
 * hold, and cutting or blank-padding of character keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/dbf/mdx/MdxKeys.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using dbf::mdx::DecodeNumericKey;
using dbf::mdx::EncodeNumericKey;

// Upper-case hex, high nibble first, two characters per byte, to compare with the stored strings.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

struct NumericCase {
    double value;
    const char* stored;  // 12 bytes in hex
};

// Exponent byte 52 + e for 0.d1d2... x 10^e, then digit count << 2 | 1 (| 0x80 when
// negative), then the digits two to a byte.
const NumericCase kNumericCases[] = {
    {0, "340100000000000000000000"},
    {1, "350510000000000000000000"},
    {7, "350570000000000000000000"},
    {10, "360510000000000000000000"},
    {123, "370D12300000000000000000"},
    {-123, "378D12300000000000000000"},
    {1.5, "350915000000000000000000"},
    {0.05, "330550000000000000000000"},
    {-0.25, "348925000000000000000000"},
    {999999, "3A1999999900000000000000"},
    {1234567890123.45, "413D12345678901234500000"},
};

// For 123 the exponent byte is 52 + 3 = 0x37, the count byte is 3 << 2 | 1 = 0x0D, and the digits
// follow as 12 30; -123 differs only in its count byte, 0x8D.
TEST(MdxNumericKey, StoresDecimalDigitsWithSignAndExponent) {
    for (const auto& c : kNumericCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Hex(EncodeNumericKey(c.value)), c.stored);
    }
}

TEST(MdxNumericKey, ReadsBackTheSameNumber) {
    const double values[] = {
        0,         1,     -1,      0.1,       -0.001,     42.42,         123456789,
        -98765.43, 1e-40, 3.5e150, 1.0 / 3.0, 2147483647, -2147483648.0, 0.30000000000000004};
    for (double value : values) {
        SCOPED_TRACE(value);
        // The comparison is exact, so a value like 1.0 / 3.0 must come back bit for bit.
        EXPECT_EQ(DecodeNumericKey(EncodeNumericKey(value)), value);
    }
}

TEST(MdxNumericKey, RefusesWhatTheFormatCannotHold) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e250, 1e-60};
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_THROW(EncodeNumericKey(value), sysutils::Exception);
    }
}

TEST(MdxNumericKey, BrokenStoredBytesAreAnError) {
    std::string bad = EncodeNumericKey(123);
    bad[2] = static_cast<char>(0xA0);  // a digit above 9
    EXPECT_THROW(DecodeNumericKey(bad), sysutils::Exception);
    std::string tooMany = EncodeNumericKey(1);
    // After the exponent and count bytes, ten bytes hold at most 20 digits, so a count of 21
    // cannot fit.
    tooMany[1] = static_cast<char>((21 << 2) | 1);
    EXPECT_THROW(DecodeNumericKey(tooMany), sysutils::Exception);
    EXPECT_THROW(DecodeNumericKey("short"), sysutils::Exception);
}

TEST(MdxCharKey, IsCutOrBlankPaddedToTheKeyLength) {
    EXPECT_EQ(dbf::mdx::FitCharKey("AB", 5), "AB   ");
    EXPECT_EQ(dbf::mdx::FitCharKey("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(dbf::mdx::FitCharKey("", 3), "   ");
}

}  // namespace
