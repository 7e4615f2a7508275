// Number fields' byte forms: rounding of the shortest decimal form, widths, signs.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "platform/dbf/FieldCodec.h"

namespace {

using dbf::codec::FormatInteger;
using dbf::codec::FormatNumber;
using dbf::codec::IsStoredDecimalForm;
using dbf::codec::ReadNumber;

// What FormatNumber writes for the value the text reads as.
std::optional<std::string> FormattedValueOf(const std::string& text, int width, int decimals) {
    // from_chars leaves value untouched when the text does not parse, so such a text formats as 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return FormatNumber(value, width, decimals);
}

// Callers pass a width no smaller than the text; a smaller width would wrap the unsigned
// subtraction.
std::string RightAligned(const std::string& text, int width) {
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Rounding works on the shortest decimal text of the double, not on its binary value: 2.675 is
// held just below 2.675 yet writes "2.68", and 1.005 writes "1.01". A value that rounds to zero,
// such as -0.004 or -0.0, writes no minus sign. nullopt means the rounded text needs more bytes
// than the width: 1234.5 at two decimals is "1234.50", 7 bytes against 6. 9.995 becomes "10.00",
// which fits width 5 but not 4.
TEST(FieldCodecTest, NumbersRoundHalfAwayFromZeroOnTheirDecimalFormAndFitTheWidth) {
    const struct {
        double value;
        int width, decimals;
        std::optional<std::string> text;
    } cases[] = {
        {2.675, 6, 2, "  2.68"},   {-2.675, 6, 2, " -2.68"},  {1.005, 5, 2, " 1.01"},
        {9.995, 6, 2, " 10.00"},   {-99.5, 5, 0, " -100"},    {0.5, 2, 0, " 1"},
        {2.4, 1, 0, "2"},          {-0.004, 5, 2, " 0.00"},   {-0.0, 4, 1, " 0.0"},
        {12.5, 4, 0, "  13"},      {0.125, 5, 3, "0.125"},    {1234.5, 6, 2, std::nullopt},
        {9.995, 5, 2, "10.00"},    {9.995, 4, 2, std::nullopt},
        {1e22, 23, 0, "10000000000000000000000"}, {1e30, 40, 0, std::nullopt},
        {5e-324, 8, 6, "0.000000"}, {123456789.125, 13, 2, " 123456789.13"},
    };
    // The streamed message names the failing case, since the loop alone would not.
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

// INT64_MIN needs 19 digits plus its sign, so width 20 holds it and width 19 refuses it. 10 is
// refused at width 1 because the digits are never cut.
TEST(FieldCodecTest, WholeNumbersAreRightAlignedOrRefusedWhenTooWide) {
    EXPECT_EQ(FormatInteger(-42, 6), "   -42");
    EXPECT_EQ(FormatInteger(INT64_MIN, 20), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(INT64_MIN, 19), std::nullopt);
    EXPECT_EQ(FormatInteger(0, 1), "0");
    EXPECT_EQ(FormatInteger(10, 1), std::nullopt);
}

// A text counts as stored only if it is exactly what FormatNumber writes, trimmed: exactly the
// field's decimals, no leading zero, no plus sign, no negative zero, no exponent or separator, at
// most 15 digits, and no longer than the width. "12345678901234.56" has 16 digits and is refused,
// while the 15-digit "1234567890123.45" is taken. "123456.00" is 9 bytes against width 8.
TEST(FieldCodecTest, TheStoredDecimalFormIsRecognisedExactly) {
    const struct {
        const char* text;
        int width, decimals;
        bool stored;
    } cases[] = {
        {"175.00", 12, 2, true},   {"-12.50", 12, 2, true},   {"0.30", 4, 2, true},
        {"0", 6, 0, true},         {"4843", 6, 0, true},      {"-7", 2, 0, true},
        {"12.5", 12, 2, false},    {"12.500", 12, 2, false},  {"12", 12, 2, false},
        {"12.", 12, 0, false},     {"-0.00", 12, 2, false},   {"-0", 6, 0, false},
        {"012.50", 12, 2, false},  {"00", 6, 0, false},       {"+1.00", 12, 2, false},
        {".50", 12, 2, false},     {"1,50", 12, 2, false},    {"1e2", 12, 0, false},
        {"1 000.00", 12, 2, false}, {"", 12, 2, false},       {"-", 12, 0, false},
        {"123456.00", 8, 2, false}, {"12345.00", 8, 2, true},
        {"12345678901234.56", 20, 2, false}, {"1234567890123.45", 20, 2, true},
        {"inf", 12, 0, false},     {"nan", 12, 0, false},     {"1.5x", 12, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsStoredDecimalForm(c.text, c.width, c.decimals), c.stored);
        // Each accepted text must come back byte for byte when its parsed value is formatted, so
        // accepting a text and writing its value agree.
        if (c.stored) {
            EXPECT_EQ(FormattedValueOf(c.text, c.width, c.decimals),
                      RightAligned(c.text, c.width));
        }
    }
}

// Texts of random digits, signs and decimals: every one taken as stored is byte for byte what
// formatting its value writes, and every canonical one of up to 15 digits is taken.
TEST(FieldCodecTest, AStoredDecimalFormIsWhatFormattingItsValueWrites) {
    // The fixed seed makes the sweep repeat the same texts on every run.
    std::mt19937 random(20261216);
    int taken = 0;
    for (int i = 0; i < 200000; ++i) {
        const int decimals = static_cast<int>(random() % 5);
        // Up to 16 integer digits, so some texts pass the 15-digit limit and must be refused.
        const int intDigits = 1 + static_cast<int>(random() % 16);
        std::string text = random() % 3 == 0 ? "-" : "";
        for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + random() % 10);
        if (decimals > 0) text += '.';
        for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
        // The width is the text's size plus 0 to 2, so no text is too wide and the formatted form
        // carries at most two spaces.
        const int width = static_cast<int>(text.size()) + static_cast<int>(random() % 3);
        const size_t lead = text[0] == '-' ? 1 : 0;
        // Canonical means a zero leads only a lone integer digit, digits total at most 15, and a
        // minus sign stands before at least one nonzero digit. For example, "-0.00" is refused and
        // "-0.05" is taken.
        const bool canonical = (intDigits == 1 || text[lead] != '0') &&
                               intDigits + decimals <= 15 &&
                               (lead == 0 || text.find_first_of("123456789") != std::string::npos);
        SCOPED_TRACE(text);
        ASSERT_EQ(IsStoredDecimalForm(text, width, decimals), canonical);
        if (canonical) {
            ++taken;
            ASSERT_EQ(FormattedValueOf(text, width, decimals), RightAligned(text, width));
        }
    }
    // About half the texts are canonical, so a count below 10000 would mean the acceptance test
    // hardly ran.
    EXPECT_GT(taken, 10000);  // the sweep reaches the stored forms, not only the refusals
}

// Leading spaces and NUL bytes are skipped, and a plus sign, a trailing dot, a missing integer
// digit or an exponent are read. Text with anything else in it reads as 0.0, but a blank or empty
// field reads as nullopt. Seventeen digits round to the nearest double, 12345678901234568.
TEST(FieldCodecTest, ANumberFieldReadsAsTheValueItsTextWrites) {
    const struct {
        std::string raw;
        std::optional<double> value;
    } cases[] = {
        {"   1250.50", 1250.5},
        {"-12.25", -12.25},
        {"0.1", 0.1},
        {"         3", 3.0},
        {"999999999999999", 999999999999999.0},
        {"0.00000000000001", 1e-14},
        {"12345678901234567", 12345678901234568.0},
        {"+7", 7.0},
        {"12.", 12.0},
        {"-.5", -0.5},
        {"1e2", 100.0},
        {std::string("\0\0  42\0", 7), 42.0},
        {"1.5x", 0.0},
        {"1..5", 0.0},
        {"--1", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {"      ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ReadNumber(c.raw), c.value);
    }
    // EXPECT_EQ treats -0.0 as equal to 0.0, so the kept minus sign is checked on its own with
    // signbit.
    const std::optional<double> negativeZero = ReadNumber("-0.00");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_EQ(*negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(*negativeZero));
}

// Random field texts of up to 18 digits: each reads as the correctly rounded value of its
// text, bit for bit, on every width of digits and decimals.
TEST(FieldCodecTest, EveryNumberTextReadsAsItsCorrectlyRoundedValue) {
    std::mt19937 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const int intDigits = 1 + static_cast<int>(random() % 12);
        const int decimals = static_cast<int>(random() % 7);
        std::string text = random() % 3 == 0 ? "-" : "";
        for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + random() % 10);
        if (decimals > 0) text += '.';
        for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        SCOPED_TRACE(text);
        // The leading space stands for the right alignment a stored field has.
        const std::optional<double> read = ReadNumber(" " + text);
        ASSERT_TRUE(read.has_value());
        // Comparing the bits makes a result one unit off, or a lost sign of zero, fail where a
        // value comparison might not.
        ASSERT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(expected));
    }
}

}  // namespace
