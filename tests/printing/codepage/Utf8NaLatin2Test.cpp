/*
 * Tests Utf8NaLatin2, which turns the two-byte UTF-8 forms of the table's letters into single
 * CP852 bytes and passes other bytes through. Letters are checked against iconv's CP852 output,
 * except in the rows IsUnmappedRow lists, where only the lead byte is dropped. Further tests cover
 * lone lead bytes, bytes outside the mapped set, and every pair of bytes, whose output must never
 * grow.
 */
#include <gtest/gtest.h>

#include "printing/codepage/TabulkaZnaku.h"
#include "printing/codepage/Utf8NaLatin2.h"
#include "tests/printing/codepage/Iconv.h"
#include "tests/printing/codepage/Letters.h"

namespace {

// Rows of the table that the converter leaves out: O circumflex, L acute, L caron, R acute.
bool IsUnmappedRow(int row) {
    // These are eight rows, which leaves 38 of the 46 letter rows converted.
    return (row >= 17 && row <= 20) || (row >= 27 && row <= 28) || row == 31 || row == 32;
}

TEST(Utf8NaLatin2Test, CzechWordsBecomeOneCp852BytePerLetter) {
    const std::string words = "Žluťoučký kůň";
    const std::string cp852 = Utf8NaLatin2(words);
    // The twelve letters and the space give 13 bytes, one per character.
    EXPECT_EQ(cp852.size(), 13u);
    EXPECT_EQ(cp852, IconvFromUtf8(words, "CP852"));
    EXPECT_EQ(PrevedText(cp852, SloupecLatin2, SloupecBezDiakritiky), "Zlutoucky kun");
}

TEST(Utf8NaLatin2Test, The38LettersMatchCp852AndTheOthersKeepTheirSecondByte) {
    int converted = 0;
    for (int row = 1; row <= kLetterRows; ++row) {
        const std::string letter = kRowLetters[row - 1].utf8;
        SCOPED_TRACE(letter);
        if (IsUnmappedRow(row)) {
            // For an unmapped letter the lead byte is dropped and the second UTF-8 byte is kept.
            EXPECT_EQ(Utf8NaLatin2(letter), letter.substr(1));
        } else {
            EXPECT_EQ(Utf8NaLatin2(letter), IconvFromUtf8(letter, "CP852"));
            ++converted;
        }
    }
    EXPECT_EQ(converted, 38);
    // Ô and Ŕ both come out as 0x94, so the two cannot be told apart in the output.
    EXPECT_EQ(Utf8NaLatin2("Ô"), "\x94");
    EXPECT_EQ(Utf8NaLatin2("Ŕ"), "\x94");
    EXPECT_EQ(Utf8NaLatin2("ô"), "\xB4");
    EXPECT_EQ(Utf8NaLatin2("ŕ"), "\x95");
}

TEST(Utf8NaLatin2Test, LoneLeadBytes) {
    // A lead byte with nothing after it is dropped.
    EXPECT_EQ(Utf8NaLatin2("abc\xC3"), "abc");
    EXPECT_EQ(Utf8NaLatin2("\xC4"), "");
    EXPECT_EQ(Utf8NaLatin2("x\xC5"), "x");
    // Inside the text the lead byte takes the next byte with it.
    EXPECT_EQ(Utf8NaLatin2("a\xC5"
                           "bc"),
              "abc");
    // The first 0xC3 pairs with the second, which is no mapped letter, so that second byte is
    // kept; 0xA1 then passes alone.
    EXPECT_EQ(Utf8NaLatin2("\xC3\xC3\xA1"), "\xC3\xA1");
    // Each lead byte here takes the following space or newline with it.
    EXPECT_EQ(Utf8NaLatin2("\xC4 \xC5\n"), " \n");
}

TEST(Utf8NaLatin2Test, SectionSignAndNoBreakSpacePassUnchanged) {
    const std::string text = "§ 5\u00A0Kč";
    const std::string cp852 = Utf8NaLatin2(text);
    // § and the no-break space start with 0xC2, which is not a lead byte, so both of their bytes
    // pass while Kč still converts.
    EXPECT_EQ(cp852, "\xC2\xA7 5\xC2\xA0K\x9F");
    // On the way to the label printer their second bytes read as CP852 letters.
    EXPECT_EQ(PrevedText(cp852, SloupecLatin2, SloupecBezDiakritiky),
              "\xC2z 5\xC2"
              "aKc");
}

TEST(Utf8NaLatin2Test, OtherBytesPassUnchanged) {
    EXPECT_EQ(Utf8NaLatin2(""), "");
    EXPECT_EQ(Utf8NaLatin2("€ 10,00\r\n"), "€ 10,00\r\n");
    // A trailing 0xC2 is not a lead byte, so it stays.
    EXPECT_EQ(Utf8NaLatin2("\x80\xBF\xFF\xFE\xC2"), "\x80\xBF\xFF\xFE\xC2");
}

TEST(Utf8NaLatin2Test, AnyBytePairIsSafeAndNeverGrows) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string input = {char(a), char(b)};
            const std::string output = Utf8NaLatin2(input);
            // Over all 65,536 pairs the output is never longer; with no lead byte in either place
            // nothing changes, and a lead byte in front always leaves exactly one byte.
            ASSERT_LE(output.size(), input.size()) << a << " " << b;
            const bool lead = a >= 0xC3 && a <= 0xC5;
            if (!lead && !(b >= 0xC3 && b <= 0xC5)) {
                ASSERT_EQ(output, input);
            }
            if (lead) {
                ASSERT_EQ(output.size(), 1u);
            }
        }
    }
}

}  // namespace
