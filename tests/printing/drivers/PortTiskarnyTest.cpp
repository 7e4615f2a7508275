/*
 * Table-driven test of TDataModule1::PortTiskarny, which maps a port name to the number listed
 * beside it. Names match regardless of case. COM1 to COM8 keep their own number, COM9 to COM12
 * give 11 to 14, IR gives 0, FILE gives 9 and NET gives 10. Any other text gives 6, including
 * surrounding spaces, a leading zero, COM0, COM13 or a bare COM.
 */
#include <gtest/gtest.h>

#include "core/datamodule/DataModule1.h"

namespace {

struct PortCase {
    const char* name;
    int32_t number;
};

class PortTiskarnyTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortTiskarnyTest, GivesTheLibrarysPortNumber) {
    TDataModule1 dataModule;
    // The streamed name labels the case that fails.
    EXPECT_EQ(dataModule.PortTiskarny(GetParam().name), GetParam().number) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PortTiskarnyTest,
    ::testing::Values(PortCase{"IR", 0}, PortCase{"ir", 0}, PortCase{"COM1", 1},
                      PortCase{"com3", 3}, PortCase{"COM8", 8}, PortCase{"COM9", 11},
                      PortCase{"COM10", 12}, PortCase{"Com11", 13}, PortCase{"COM12", 14},
                      PortCase{"FILE", 9}, PortCase{"file", 9}, PortCase{"NET", 10},
                      PortCase{"Net", 10}, PortCase{"", 6}, PortCase{"COM13", 6},
                      PortCase{"COM0", 6}, PortCase{"COM01", 6}, PortCase{"LPT1", 6},
                      PortCase{" COM1", 6}, PortCase{"COM1 ", 6}, PortCase{"COM", 6}));

}  // namespace
