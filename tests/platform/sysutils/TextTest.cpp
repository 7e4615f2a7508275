#include <gtest/gtest.h>

#include "platform/sysutils/SysUtils.h"

using namespace sysutils;

namespace {

TEST(TextTest, TrimRemovesControlCharactersAndBlanks) {
    EXPECT_EQ(Trim(" \t\r\nabc d\x01 "), "abc d");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimRight("  ab  "), "  ab");
    EXPECT_EQ(Trim("\xC5\xBE "), "\xC5\xBE");  // bytes above 127 are kept
}

TEST(TextTest, CaseFunctionsTouchOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("abc\xC5\xBE"), "ABC\xC5\xBE");
    EXPECT_EQ(LowerCase("R12"), "r12");
    EXPECT_TRUE(SameText("TRUE", "true"));
    EXPECT_FALSE(SameText("TRUE ", "true"));
}

TEST(TextTest, Utf8LengthCountsCharacters) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("Kč"), 2u);
    EXPECT_EQ(Utf8Length("Žluťoučký kůň"), 13u);
    EXPECT_EQ(Utf8Length("\xE2\x82\xAC"), 1u);      // euro sign
    EXPECT_EQ(Utf8Length("\xF0\x9F\x98\x80"), 1u);  // four-byte character
    EXPECT_EQ(Utf8Length("a\xC5"), 2u);             // lead byte cut off
    EXPECT_EQ(Utf8Length("\x80\x80"), 2u);          // stray continuation bytes
}

TEST(TextTest, CrLfLinesEndsEveryLineWithCrLf) {
    const struct {
        std::string text;
        std::string lines;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},  // LF then CR: two line ends
        {"\r\n", "\r\n"},
        {std::string("x\0y\n", 4), std::string("x\0y\r\n", 5)},
    };
    for (const auto& c : cases) EXPECT_EQ(CrLfLines(c.text), c.lines) << c.text;
}

TEST(TextTest, CrLfBreaksRewritesTheBreaksAndAddsNothingAtTheEnd) {
    const struct {
        std::string text;
        std::string breaks;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\nb", "a\r\nb"},
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"\n", "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(CrLfBreaks(c.text), c.breaks) << c.text;
}

TEST(TextTest, WithoutDiacriticsWritesEveryCzechLetterPlain) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"áčďéěíňóřšťúůýž", "acdeeinorstuuyz"},
        {"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "ACDEEINORSTUUYZ"},
        {"Příliš žluťoučký kůň úpěl ďábelské ódy.", "Prilis zlutoucky kun upel dabelske ody."},
        // Slovak, German and Polish letters that reach the log in names and addresses.
        {"äĺľôŕ ÄĹĽÔŔ", "allor ALLOR"},
        {"öüÖÜ łŁśźżąęń", "ouOU lLszzaen"},
        // Letters in decomposed form: the combining marks go.
        {"Z\xCC\x8C" "eleznice\xCC\x81", "Zeleznice"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutDiacritics(c.text), c.plain) << c.text;
}

TEST(TextTest, WithoutDiacriticsKeepsEverythingElse) {
    const std::string kept[] = {
        "Chyba pri pripojovavani.",  // plain texts stay byte for byte
        "Nacitani veskodky  z QENu.",
        "ß æ Æ þ × ÷ ſ",                          // letters without a diacritic, signs
        "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x80\x9E", // euro, ellipsis, low quote
        "\xCD\xB0 \xCE\x91",                       // Greek letters next to the marks
        "\xC3 \xC5\x41 \x80\xBF \xC5",               // broken sequences, a lead at the end
        std::string("a\0b\r\n", 5),
    };
    for (const std::string& text : kept) EXPECT_EQ(WithoutDiacritics(text), text) << text;
}

}  // namespace
