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

// Each line is ended by CR LF before the split, so a line break at a line's end leaves the
// empty line that a printer prints after it.
TEST(TiskoveRadkyTest, EveryLineEndsAsThePrintersEndIt) {
    struct Case {
        Lines radky, tiskove;
    };
    const Case cases[] = {
        {{}, {}},
        {{""}, {""}},
        {{"a", "", "b\r\nc"}, {"a", "", "b", "c"}},
        {{"Zboží převzal zákazník\n", "bez výhrad"}, {"Zboží převzal zákazník", "", "bez výhrad"}},
        {{"a\r", "b"}, {"a", "", "b"}},
        {{"\n"}, {"", ""}},
        {{"a\nb"}, {"a", "b"}},
        {{"a\r\n"}, {"a", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TiskoveRadky(c.radky), c.tiskove) << TextRadku(c.radky);
    }
    EXPECT_EQ(TextRadku({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

}  // namespace
