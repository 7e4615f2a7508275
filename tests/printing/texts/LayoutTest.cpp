// Padding, number masks and word wrap of the print texts.
#include <gtest/gtest.h>

#include <climits>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/texts/MaskyCisel.h"
#include "printing/texts/ZalomText.h"

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() : separator_('.') { modul.DelkaRadku = 28; }
    std::string Wrap(const std::string& text, int width, const std::string& indent = "") {
        modul.DelkaRadku = width;
        modul.Konfigurace.OdsazeniZleva = indent;
        return modul.ZalomText(text);
    }

    sysutils::DecimalSeparatorScope separator_;
    TDataModule1 modul;
};

TEST_F(LayoutTest, PaddingCountsCharactersNotBytes) {
    struct Case {
        std::string text;
        char fill;
        int width;
        std::string expected;
    } cases[] = {
        {"Vráceno ks / Cena / Hodnota", ' ', 28, " Vráceno ks / Cena / Hodnota"},  // 27 chars
        {"12.50", ' ', 8, "   12.50"},
        {"-", '-', 5, "-----"},
        {"Řidič", '*', 6, "*Řidič"},
        {"abc", ' ', 3, "abc"},
        {"abcd", ' ', 3, "abcd"},
        {"abc", ' ', 0, "abc"},
        {"abc", ' ', -16, "abc"},
        {"abc", ' ', INT_MIN, "abc"},
        {"", '=', 4, "===="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modul.DoplnZleva(c.text, c.fill, c.width), c.expected)
            << c.text << " to " << c.width;
    }
}

TEST_F(LayoutTest, MasksWriteMoneyQuantitiesAndRatesAsTheExampleTable) {
    struct Case {
        double value;
        const char* money;
        const char* moneyTrimmed;
        const char* quantity;
        const char* rate;
    } cases[] = {
        {0, " 0.00", "0.00", " 0", "0"},
        {5, " 5.00", "5.00", " 5", "5"},
        {2.5, " 2.50", "2.50", " 2.5", "2.5"},
        {123.45, " 123.45", "123.45", " 123.45", "123.45"},
        {-5, " -5.00", "-5.00", " -5", "-5"},
        {-123.45, "- 123.45", "- 123.45", "- 123.45", "-123.45"},
        {1234.5, "1 234.50", "1 234.50", "1 234.5", "1234.5"},
        {-1234.5, "-1 234.50", "-1 234.50", "-1 234.5", "-1234.5"},
        {1234567.891, "1234 567.89", "1234 567.89", "1234 567.89", "1234567.89"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tisk::Castka(c.value), c.money) << c.value;
        EXPECT_EQ(tisk::CastkaOrezana(c.value), c.moneyTrimmed) << c.value;
        EXPECT_EQ(tisk::Mnozstvi(c.value), c.quantity) << c.value;
        EXPECT_EQ(tisk::Sazba(c.value), c.rate) << c.value;
    }
}

TEST_F(LayoutTest, AWordEndsAfterItsFirstSeparatorByte) {
    struct Case {
        std::string text;
        std::string word;
    } cases[] = {
        {"aaaa bbbb", "aaaa "}, {"  x", " "},   {"abc", "abc"}, {"Žluť, kůň", "Žluť,"},
        {"a9Z-b", "a9Z-"},      {"\nab", "\n"}, {"", ""},       {"12.50 Kč", "12."},
        // the ends of the ranges: 0, A, z and a byte of 128 (the second byte of "À")
        {"0a b", "0a "},        {"Ab c", "Ab "}, {"za b", "za "}, {"Àb c", "Àb "},
    };
    for (const Case& c : cases) EXPECT_EQ(DalsiSlovo(c.text), c.word) << c.text;
}

TEST_F(LayoutTest, WrapBreaksAfterSeparatorsAndCutsLongWordsWithoutIndent) {
    struct Case {
        std::string text;
        int width;
        std::string indent;
        std::string expected;
    } cases[] = {
        {"aaaa bbbb", 6, "", "aaaa \r\nbbbb"},
        {"abcd efg", 4, "", "abcd\r\n \r\nefg"},
        {"aaaa bbbb", 6, "  ", "  aaaa \r\n  bbbb"},
        {"abcd efg", 4, ">", "abcd\r\n \r\n>efg"},
        // a word of exactly the width with its blank is long; its pieces have no indent
        {"abcdef gh", 6, "> ", "abcdef\r\n \r\n> gh"},
        // a long word whose length is a multiple of the width leaves an empty line
        {"ab abcdefgh", 4, ">", ">ab \r\nabcd\r\nefgh\r\n\r\n>"},
        {"", 10, "   ", "   "},
        {"", 10, "", ""},
        // the CR LF of a note on two lines goes, and its words join
        {"první\r\ndruhý", 28, "", "prvnídruhý"},
        // a lone line feed stays and separates
        {"ab\ncd", 3, "", "ab\n\r\ncd"},
        // bytes are counted: "čč" is four bytes
        {"čč čč", 5, "", "čč \r\nčč"},
        {"a b c d", 4, "", "a b \r\nc d"},
        // so does a lone carriage return
        {"ab\rcd", 3, "", "ab\r\r\ncd"},
        // a width of one cuts every longer word into single bytes
        {"ab c", 1, ">", "a\r\nb\r\n \r\n\r\n>c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wrap(c.text, c.width, c.indent), c.expected)
            << c.text << " at " << c.width << " with indent \"" << c.indent << "\"";
    }
}

TEST_F(LayoutTest, AWidthBelowOneKeepsTheTextOnOneLine) {
    for (int width : {0, -5, INT_MIN}) {
        EXPECT_EQ(Wrap("jedno dlouhé\r\nslovo", width, " "), " jedno dlouhéslovo") << width;
        EXPECT_EQ(modul.DoplnZleva("-", '-', width), "-") << width;
    }
}

}  // namespace
