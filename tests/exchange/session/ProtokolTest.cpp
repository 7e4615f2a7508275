/*
 * Table-driven checks of the pure protocol helpers. DelkaZOdpovedi reads the decimal count before
 * the first NUL of a length reply. PortServeru turns the port text into a 16-bit port, or a
 * default. The three request builders give the exact bytes sent. Each parameter row pairs one
 * input with the value expected.
 */
#include <gtest/gtest.h>

#include "exchange/session/Protokol.h"

namespace {

using namespace std::string_literals;

struct DelkaCase {
    std::string odpoved;
    int pocet;
};

class DelkaZOdpovediTest : public ::testing::TestWithParam<DelkaCase> {};

// The count is read only when a NUL ends it, so "1500" without one and the 255-byte read both give
// 0. Signed decimals like "-5" pass, and text after the NUL is ignored.
TEST_P(DelkaZOdpovediTest, CountBeforeTheFirstNul) {
    EXPECT_EQ(DelkaZOdpovedi(GetParam().odpoved), GetParam().pocet);
}

INSTANTIATE_TEST_SUITE_P(
    Odpovedi, DelkaZOdpovediTest,
    ::testing::Values(DelkaCase{"1500\0"s, 1500}, DelkaCase{"0\0"s, 0}, DelkaCase{"abc\0"s, 0},
                      DelkaCase{"15a\0"s, 0}, DelkaCase{"1500"s, 0}, DelkaCase{""s, 0},
                      DelkaCase{"\0"s, 0}, DelkaCase{"-5\0"s, -5},
                      DelkaCase{"1500\0<?xml"s, 1500},  // what follows the NUL is dropped
                      DelkaCase{"20\0"
                                "30\0"s,
                                20},                          // only the first NUL counts
                      DelkaCase{"$10\0"s, 0}, DelkaCase{"0x10\0"s, 0},  // decimal only
                      DelkaCase{"99999999999\0"s, 0},         // beyond an integer
                      DelkaCase{std::string(255, '7'), 0}));  // a full read without NUL

struct PortCase {
    std::string text;
    uint16_t port;
};

class PortServeruTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortServeruTest, LowSixteenBitsOrTheDefault) {
    EXPECT_EQ(PortServeru(GetParam().text), GetParam().port);
}

// A decimal text keeps its low sixteen bits: 70000 - 65536 gives 4464, 65536 gives 0 and -1 wraps
// to 65535. Empty or non-decimal text, including the $ and 0x forms, gives the default 4567.
INSTANTIATE_TEST_SUITE_P(Texty, PortServeruTest,
                         ::testing::Values(PortCase{"", 4567}, PortCase{"abc", 4567},
                                           PortCase{"70000", 4464}, PortCase{"4567", 4567},
                                           PortCase{"8080", 8080}, PortCase{"65536", 0},
                                           PortCase{"-1", 65535}, PortCase{"12ab", 4567},
                                           PortCase{"$10", 4567}, PortCase{"0x10", 4567}));

TEST(PozadavkyTest, BytesOfTheThreeRequests) {
    EXPECT_EQ(PozadavekVeskodky("123", false), "GETXMLFILE: Veskodka123");
    // The number goes in as given, leading space included, and true appends " /DELETE".
    EXPECT_EQ(PozadavekVeskodky(" 12", true), "GETXMLFILE: Veskodka 12 /DELETE");
    EXPECT_EQ(PozadavekNastaveni("PDA"), "GETXMLFILE: PDA.XML");
    EXPECT_EQ(PozadavekNastaveni(""), "GETXMLFILE: .XML");
    // The send request is tab-separated and ends in a NUL, so it is compared with an s literal,
    // which keeps that NUL.
    EXPECT_EQ(PozadavekOdeslani(3, "Vesk1.XPR", "294"), "SENDFILE: \t3\tVesk1.XPR\t294\0"s);
}

}  // namespace
