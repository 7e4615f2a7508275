// The received bytes as lines ended with CR LF.
#include <gtest/gtest.h>

#include "exchange/download/PrijataData.h"

namespace {

TEST(UlozRadkySCRLF, EveryLineEndsWithCrLf) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},  // LF, then a CR of its own
        {"a\r\n\r\n", "a\r\n\r\n"},
        {"\n", "\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"abc", "abc\r\n"},
        {"", ""},
        {std::string("x\0y\n", 4), std::string("x\0y\r\n", 5)},
    };
    for (const auto& [received, stored] : cases) {
        std::string text = received;
        UlozRadkySCRLF(text);
        EXPECT_EQ(text, stored) << "received: " << received;
    }
}

}  // namespace
