/*
 * Tests for converting between numbers and text. FloatToStr writes the shortest general form with
 * at most 15 significant digits, and FloatToStrGeneral takes a chosen precision. Parsing accepts
 * only the current DecimalSeparator, StrToFloat reports an error naming the text, and formatted
 * values read back close to the original. Integer parsing accepts only decimal digits within the
 * int range. The separator tests run on FormatSettingsTest, which resets the separator to '.'
 * before each test.
 */
#include <cmath>

#include "SeparatorFixture.h"

using namespace sysutils;

namespace {

// A value and the exact text FloatToStr is expected to write for it.
struct FloatCase {
    double value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }

class FloatToStrTest : public FormatSettingsTest,
                       public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatToStrTest, WritesShortestGeneralForm) {
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text);
}

// Exponent form starts at 16 integer digits and below 1E-4, with no plus sign and no padded
// exponent. 999999999999999.9 rounds up to 16 digits, so it prints as 1E15, and negative zero
// prints as "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatToStrTest,
    ::testing::Values(FloatCase{0, "0"}, FloatCase{-0.0, "0"}, FloatCase{150.0, "150"},
                      FloatCase{12.5, "12.5"}, FloatCase{-7, "-7"}, FloatCase{0.1 + 0.2, "0.3"},
                      FloatCase{10.3 - 10.2, "0.100000000000001"},
                      FloatCase{1.0 / 3, "0.333333333333333"},
                      FloatCase{2.0 / 3, "0.666666666666667"},
                      FloatCase{123456789012345.0, "123456789012345"},
                      FloatCase{1234567890123456.0, "1.23456789012346E15"}, FloatCase{1e20, "1E20"},
                      FloatCase{0.0001, "0.0001"}, FloatCase{0.00001, "1E-5"},
                      FloatCase{1.5e-10, "1.5E-10"}, FloatCase{-2.5e-7, "-2.5E-7"},
                      FloatCase{1250, "1250"}, FloatCase{999999999999999.9, "1E15"}));

TEST_F(FormatSettingsTest, FloatToStrUsesCurrentSeparatorAndPrecision) {
    DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(12.5), "12,5");
    EXPECT_EQ(FloatToStr(1.5e-10), "1,5E-10");
    // FloatToStrGeneral(123456, 5) needs six integer digits, which is more than the 5 digits
    // allowed, so it switches to 1,2346E5.
    EXPECT_EQ(FloatToStrGeneral(1.0 / 3, 5), "0,33333");
    EXPECT_EQ(FloatToStrGeneral(123456, 5), "1,2346E5");
    // At precision 1 the half in 2.5 rounds up to 3. A NaN is written as "NAN".
    EXPECT_EQ(FloatToStrGeneral(2.5, 1), "3");
    EXPECT_EQ(FloatToStr(NAN), "NAN");
}

// A text, whether it should parse, and the expected value when it does.
struct ParseCase {
    const char* text;
    bool valid;
    double value;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class StrToFloatTest : public FormatSettingsTest,
                       public ::testing::WithParamInterface<ParseCase> {};

// With ',' as the separator, "12.5" must fail. Spaces around the number are allowed, and digits
// may be missing on one side of the separator but not on both.
TEST_P(StrToFloatTest, ReadsOnlyTheCurrentSeparator) {
    DecimalSeparator = ',';
    double value = -1;
    EXPECT_EQ(TryStrToFloat(GetParam().text, value), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_DOUBLE_EQ(value, GetParam().value);
    }
}

// An inner space, an exponent with no digits, an exponent too large for a double and a trailing
// letter are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToFloatTest,
    ::testing::Values(ParseCase{"12,5", true, 12.5}, ParseCase{"-3", true, -3},
                      ParseCase{"+4,", true, 4}, ParseCase{",5", true, 0.5},
                      ParseCase{" 7 ", true, 7}, ParseCase{"1,5E3", true, 1500},
                      ParseCase{"2e-2", true, 0.02}, ParseCase{"12.5", false, 0},
                      ParseCase{"1,2,3", false, 0}, ParseCase{",", false, 0},
                      ParseCase{"", false, 0}, ParseCase{"   ", false, 0},
                      ParseCase{"abc", false, 0}, ParseCase{"1 000", false, 0},
                      ParseCase{"1E", false, 0}, ParseCase{"1E999", false, 0},
                      ParseCase{"5a", false, 0}));

// The message quotes the input text. FAIL catches a call that returns instead of throwing.
TEST_F(FormatSettingsTest, StrToFloatErrorNamesTheText) {
    try {
        StrToFloat("x1");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' není platné číslo.");
    }
}

// Both separators are tried, which checks that writing and reading use the same one. The tolerance
// is relative, 1e-14 of the value, because only 15 significant digits are written.
TEST_F(FormatSettingsTest, FloatTextRoundTripsThroughStrToFloat) {
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (double value : {0.1, 123.456, -98765.4321, 1e-7, 3.0e18, 2.0 / 7})
            EXPECT_NEAR(StrToFloat(FloatToStr(value)), value, std::fabs(value) * 1e-14);
    }
}

struct IntCase {
    const char* text;
    bool valid;
    int value;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

// Uses plain TestWithParam, because these cases do not depend on the decimal separator.
class TryStrToIntTest : public ::testing::TestWithParam<IntCase> {};

// value starts at -1 so that a failed parse cannot pass by chance. StrToIntDef must return the
// default 42 exactly where TryStrToInt fails.
TEST_P(TryStrToIntTest, ReadsDecimalIntegersOnly) {
    int value = -1;
    EXPECT_EQ(TryStrToInt(GetParam().text, value), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_EQ(value, GetParam().value);
    }
    EXPECT_EQ(StrToIntDef(GetParam().text, 42), GetParam().valid ? GetParam().value : 42);
}

// Leading spaces are allowed, but not a tab or trailing spaces. The $ and 0x hex forms are
// refused. The accepted range is that of a 32-bit int; the minimum is written as -2147483647 - 1
// because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, TryStrToIntTest,
    ::testing::Values(IntCase{"4567", true, 4567}, IntCase{"-12", true, -12},
                      IntCase{" 3", true, 3}, IntCase{"  +7", true, 7}, IntCase{"007", true, 7},
                      IntCase{"$1F", false, 0}, IntCase{"$10", false, 0}, IntCase{"0x10", false, 0},
                      IntCase{"0X10", false, 0}, IntCase{"-$10", false, 0},
                      IntCase{"\t3", false, 0}, IntCase{"+-3", false, 0}, IntCase{"1e3", false, 0},
                      IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, -2147483647 - 1},
                      IntCase{"2147483648", false, 0}, IntCase{"99999999999999999999", false, 0},
                      IntCase{"3 ", false, 0}, IntCase{"", false, 0}, IntCase{"-", false, 0},
                      IntCase{"abc", false, 0}, IntCase{"15a", false, 0},
                      IntCase{"1.5", false, 0}));

}  // namespace
