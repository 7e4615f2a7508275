// Pack rounding of returned quantities: the unit's step from the rounding list, halves away
// from zero, the quantity as typed where the unit has no usable step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

namespace {

struct Case {
    const char* krok;  // the list's value for KS
    char oddelovac;    // the device's decimal separator
    const char* jednotka;
    double mnozstvi;
    double vysledek;
};

class PackRounding : public ::testing::TestWithParam<Case> {
  protected:
    TDataModule1 dm;
};

TEST_P(PackRounding, RoundsToTheStepOfTheUnit) {
    const Case& c = GetParam();
    sysutils::DecimalSeparatorScope separator(c.oddelovac);
    dm.JednotkyZaokrouhleni.SetValue("KS", c.krok);
    dm.JednotkyZaokrouhleni.SetValue("BAL", "10");
    dm.JednotkyZaokrouhleni.SetValue("L", "abc");
    const double result = dm.ZaokrouhliNaBaleni(c.mnozstvi, c.jednotka);
    EXPECT_DOUBLE_EQ(result, c.vysledek);
    EXPECT_FALSE(std::signbit(result) && result == 0) << "a zero result is +0";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PackRounding,
    ::testing::Values(Case{"0.5", '.', "ks", 1.2, 1.0},  //
                      Case{"0.5", '.', "ks", 1.25, 1.5}, Case{"0.5", '.', "ks", -1.25, -1.5},
                      Case{"0.5", '.', "KS", 1.74, 1.5},  // unit names without regard to case
                      Case{"0.5", '.', "Ks", 0.2, 0.0}, Case{"0.5", '.', "ks", -0.2, 0.0},
                      Case{"0,5", ',', "ks", 1.25, 1.5},  // the device's separator
                      Case{"0.5", ',', "ks", 1.25, 1.5},  // "." as the settings reader takes it
                      Case{"0.5", '.', "bal", 14, 10}, Case{"0.5", '.', "bal", 15, 20},
                      Case{"0.5", '.', "bal", -15, -20},
                      Case{"-0.5", '.', "ks", 1.2, -1.0},  // the step as it stands
                      Case{"0.5", '.', "kg", 1.23, 1.23},  // no entry for the unit
                      Case{"0.5", '.', "", 1.23, 1.23},
                      Case{"0.5", '.', "l", 1.23, 1.23}));  // a step that is not a number

TEST(PackRoundingSign, IsMinusOneOnlyBelowZero) {
    const std::pair<double, int> cases[] = {{-2.5, -1}, {-0.01, -1}, {0, 1}, {0.01, 1}, {7, 1}};
    for (const auto& [hodnota, znamenko] : cases) {
        EXPECT_EQ(TDataModule1::Znamenko(hodnota), znamenko) << hodnota;
    }
}

TEST(PackRoundingLimits, AQuotientBeyondSixtyFourBitsIsAnErrorNotAWrongQuantity) {
    TDataModule1 dm;
    dm.JednotkyZaokrouhleni.SetValue("KS", "0.0000000001");
    EXPECT_NEAR(dm.ZaokrouhliNaBaleni(12345.6, "ks"), 12345.6, 1e-6);
    EXPECT_THROW(dm.ZaokrouhliNaBaleni(1e12, "ks"), sysutils::Exception);
    // With step 1 the quotient 2^63 is the first that no longer fits; the double below it does.
    dm.JednotkyZaokrouhleni.SetValue("BAL", "1");
    EXPECT_THROW(dm.ZaokrouhliNaBaleni(9223372036854775808.0, "bal"), sysutils::Exception);
    EXPECT_EQ(dm.ZaokrouhliNaBaleni(9223372036854774784.0, "bal"), 9223372036854774784.0);
    EXPECT_EQ(dm.KrokJednotky("ks"), 1e-10);
    EXPECT_EQ(dm.KrokJednotky("kg"), 0);
}

}  // namespace
