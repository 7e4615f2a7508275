/*
 * Checks ZaokrouhliNaKrok, which rounds a value to the nearest multiple of a step, with halves
 * going away from zero, through a table of cases and three edge tests. Steps below 1e-10 in size
 * act as 1, a zero result has a positive sign, and not-a-number or very negative input gives 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "core/forms/Zaokrouhleni.h"

namespace {

struct RoundingCase {
    double value;
    double step;
    double expected;
};

// Names each parameter set by value and step in test output, e.g. "12.5 by 5".
void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << c.value << " by " << c.step;
}

class RoundingToStep : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingToStep, GivesNearestMultipleHalvesAwayFromZero) {
    const RoundingCase& c = GetParam();
    double result = ZaokrouhliNaKrok(c.value, c.step);
    // The tolerance grows with the result: 1e-9 for results up to 1 in size, and for 90 it is
    // 9e-8.
    EXPECT_NEAR(result, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)))
        << c.value << " by " << c.step;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundingToStep,
    ::testing::Values(RoundingCase{2.345, 0.01, 2.35}, RoundingCase{-2.5, 1, -3},
                      RoundingCase{-2.4, 1, -2}, RoundingCase{7, 0, 7}, RoundingCase{0, 0.01, 0},
                      RoundingCase{12, 5, 10}, RoundingCase{12.5, 5, 15},
                      RoundingCase{-12.5, 5, -15}, RoundingCase{2.5, 1, 3},
                      RoundingCase{2.4999, 1, 2},
                      // a step below 1e-10 in size counts as 1
                      RoundingCase{7.6, 1e-11, 8}, RoundingCase{7.6, -1e-11, 8},
                      // the remainder of a document: 100.40 - 10 and 100.50 - 10
                      RoundingCase{90.4, 1, 90}, RoundingCase{90.5, 1, 91},
                      RoundingCase{-10.4, 1, -10}));

TEST(RoundingToStep, ZeroIsPositiveZero) {
    EXPECT_FALSE(std::signbit(ZaokrouhliNaKrok(0, 0.01)));
    // -0.3 by 1 rounds to zero and must come out as +0, not -0.
    EXPECT_FALSE(std::signbit(ZaokrouhliNaKrok(-0.3, 1)));
}

TEST(RoundingToStep, OutOfRangeAndNotANumberGiveZero) {
    EXPECT_EQ(ZaokrouhliNaKrok(-1e20, 1), 0.0);
    EXPECT_EQ(ZaokrouhliNaKrok(-1e25, 0.01), 0.0);
    EXPECT_EQ(ZaokrouhliNaKrok(std::numeric_limits<double>::quiet_NaN(), 1), 0.0);
}

TEST(RoundingToStep, HugePositiveValuesTakeTheLowerBranch) {
    // 1e20 and more go through Int(value / step - 0.5), where the half is lost.
    EXPECT_DOUBLE_EQ(ZaokrouhliNaKrok(1e20, 1), 1e20);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaKrok(3e21, 1), 3e21);
    // -9e19 still lies in range and is kept, while -1e20 in the test above gives 0.
    EXPECT_DOUBLE_EQ(ZaokrouhliNaKrok(-9e19, 1), -9e19);
}

}  // namespace
