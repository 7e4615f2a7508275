/*
 * Tests for FormatFloat masks. A '0' forces a digit, a '#' writes a digit only if there is one,
 * and spaces and quoted text are literals. The '.' in a mask is written as the current
 * DecimalSeparator. Sections split by ';' cover negative and zero values.
 */
#include "SeparatorFixture.h"

using namespace sysutils;

namespace {

// One value with its expected text under each of the three masks.
struct MaskRow {
    double value;
    const char* money;     // "### ##0.00"
    const char* quantity;  // "### ##0.##"
    const char* rate;      // "#0.##"
};

void PrintTo(const MaskRow& r, std::ostream* os) { *os << r.rate; }

class MaskTableTest : public FormatSettingsTest, public ::testing::WithParamInterface<MaskRow> {};

TEST_P(MaskTableTest, WritesTheReceiptMasks) {
    const MaskRow& row = GetParam();
    EXPECT_EQ(FormatFloat("### ##0.00", row.value), row.money);
    EXPECT_EQ(FormatFloat("### ##0.##", row.value), row.quantity);
    EXPECT_EQ(FormatFloat("#0.##", row.value), row.rate);
}

INSTANTIATE_TEST_SUITE_P(
    ReceiptExamples, MaskTableTest,
    ::testing::Values(MaskRow{0, " 0.00", " 0", "0"}, MaskRow{5, " 5.00", " 5", "5"},
                      MaskRow{2.5, " 2.50", " 2.5", "2.5"},
                      MaskRow{123.45, " 123.45", " 123.45", "123.45"},
                      MaskRow{-5, " -5.00", " -5", "-5"},
                      MaskRow{-123.45, "- 123.45", "- 123.45", "-123.45"},
                      MaskRow{1234.5, "1 234.50", "1 234.5", "1234.5"},
                      MaskRow{-1234.5, "-1 234.50", "-1 234.5", "-1234.5"},
                      MaskRow{1234567.891, "1234 567.89", "1234 567.89", "1234567.89"},
                      MaskRow{2.345, " 2.35", " 2.35", "2.35"},
                      MaskRow{-0.001, " 0.00", " 0", "0"}, MaskRow{0.995, " 1.00", " 1", "1"},
                      MaskRow{999.999, "1 000.00", "1 000", "1000"}));

// A mask, a value and the exact text expected.
struct GridCase {
    const char* mask;
    double value;
    const char* text;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.mask << " " << c.value; }

class OtherMaskTest : public FormatSettingsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(OtherMaskTest, PlacesDigitsAndLiterals) {
    EXPECT_EQ(FormatFloat(GetParam().mask, GetParam().value), GetParam().text);
}

// With no '0' in the mask, zero writes only the literal spaces and 0.25 has no leading zero. A
// single "0" rounds the halves 2.5 and -2.5 away from zero. A second section formats negatives
// without a minus sign, and an empty second section leaves the third to format zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherMaskTest,
    ::testing::Values(GridCase{"# ### ###.##", 1234.5, " 1 234.5"},
                      GridCase{"# ### ###.##", 12345678.9, "12 345 678.9"},
                      GridCase{"# ### ###.##", 0.25, "  .25"}, GridCase{"# ### ###.##", 0, "  "},
                      GridCase{"0.00", 3.14159, "3.14"}, GridCase{"000", 7, "007"},
                      GridCase{"0", 2.5, "3"}, GridCase{"0", -2.5, "-3"},
                      GridCase{"0.00 Kč", 1.5, "1.50 Kč"}, GridCase{"'x'0", 4, "x4"},
                      GridCase{"0.00;(0.00)", -2, "(2.00)"}, GridCase{"0;;'nula'", 0, "nula"}));

// ',' is written in place of the mask's '.', while the group space stays a space. With no decimals
// left, the separator is dropped, giving " 7".
TEST_F(FormatSettingsTest, FormatFloatWritesTheCurrentSeparator) {
    DecimalSeparator = ',';
    EXPECT_EQ(FormatFloat("### ##0.00", 1234.5), "1 234,50");
    EXPECT_EQ(FormatFloat("### ##0.##", 7), " 7");
}

}  // namespace
