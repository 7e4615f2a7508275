#include <gtest/gtest.h>

#include "printing/drivers/TextoveRadky.h"

namespace {

using Lines = std::vector<std::string>;

TEST(RozdelNaRadkyTest, SplitsAtEveryKindOfLineBreak) {
    EXPECT_EQ(RozdelNaRadky(""), Lines{});
    EXPECT_EQ(RozdelNaRadky("a"), Lines{"a"});
    EXPECT_EQ(RozdelNaRadky("a\r\n"), Lines{"a"});
    EXPECT_EQ(RozdelNaRadky("\r\n"), Lines{""});
    EXPECT_EQ(RozdelNaRadky("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(RozdelNaRadky("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(RozdelNaRadky("a\n\rb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(RozdelNaRadky("\n\n"), (Lines{"", ""}));
}

}  // namespace
