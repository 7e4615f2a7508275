// Number fields' byte forms: rounding of the shortest decimal form, widths, signs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dbf/FieldCodec.h"

namespace {

using dbf::codec::FormatInteger;
using dbf::codec::FormatNumber;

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
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(FieldCodecTest, WholeNumbersAreRightAlignedOrRefusedWhenTooWide) {
    EXPECT_EQ(FormatInteger(-42, 6), "   -42");
    EXPECT_EQ(FormatInteger(INT64_MIN, 20), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(INT64_MIN, 19), std::nullopt);
    EXPECT_EQ(FormatInteger(0, 1), "0");
    EXPECT_EQ(FormatInteger(10, 1), std::nullopt);
}

}  // namespace
