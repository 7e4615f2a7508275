/*
 * Tests the TabulkaZnaku table and the PrevedZnak and PrevedText functions that map bytes between
 * its columns. The letter rows are checked against the C library's CP852 and CP1250 conversions,
 * with kRowLetters giving each row's letter and plain letter; the exception rows are checked byte
 * by byte. The parameterized cases trace single bytes between columns, including bytes no row
 * holds, column 0 as the source and columns outside the table, and PrevedText is checked to apply
 * PrevedZnak to every byte.
 */
#include <gtest/gtest.h>

#include <set>

#include "printing/codepage/TabulkaZnaku.h"
#include "tests/printing/codepage/Iconv.h"
#include "tests/printing/codepage/Letters.h"

namespace {

uint8_t Cell(int row, int column) {
    // Rows are numbered from 1 as in kRowLetters, so row 1 is index 0 of the table.
    return TabulkaZnaku[row - 1][column];
}

TEST(TabulkaZnakuTest, LetterRowsMatchTheCodePagesOfTheCLibrary) {
    for (int row = 1; row <= kLetterRows; ++row) {
        const std::string letter = kRowLetters[row - 1].utf8;
        SCOPED_TRACE("row " + std::to_string(row) + " " + letter);
        // Each letter must convert to exactly one byte, and that byte must be the cell of its row.
        EXPECT_EQ(std::string(1, char(Cell(row, SloupecLatin2))), IconvFromUtf8(letter, "CP852"));
        EXPECT_EQ(std::string(1, char(Cell(row, SloupecWin1250))), IconvFromUtf8(letter, "CP1250"));
        EXPECT_EQ(Cell(row, SloupecBezDiakritiky), uint8_t(kRowLetters[row - 1].plain));
    }
}

TEST(TabulkaZnakuTest, ExceptionRowsHoldTheirOwnBytes) {
    // Kamenicky has no E or e with diaeresis.
    EXPECT_EQ(Cell(13, SloupecKamenicky), 'E');
    EXPECT_EQ(Cell(14, SloupecKamenicky), 'e');
    // The no-break space is a plain blank except in CP1250.
    EXPECT_EQ(Cell(47, SloupecBezDiakritiky), 0x20);
    EXPECT_EQ(Cell(47, SloupecLatin2), 0x20);
    EXPECT_EQ(Cell(47, SloupecKamenicky), 0x20);
    EXPECT_EQ(Cell(47, SloupecWin1250), 0xA0);
    // Section sign.
    EXPECT_EQ(Cell(48, SloupecBezDiakritiky), 0xDF);
    EXPECT_EQ(Cell(48, SloupecLatin2), 0xF5);
    EXPECT_EQ(Cell(48, SloupecKamenicky), 0xAD);
    EXPECT_EQ(Cell(48, SloupecWin1250), 0xA7);
    EXPECT_EQ(IconvFromUtf8("§", "CP852"), "\xF5");
    EXPECT_EQ(IconvFromUtf8("§", "CP1250"), "\xA7");
}

TEST(TabulkaZnakuTest, NoUpperByteOccursTwiceInAnEncodingColumn) {
    // Covers every column numbered from SloupecLatin2 to SloupecWin1250; bytes below 0x80, such as
    // plain letters used as fallbacks, may repeat.
    for (int column = SloupecLatin2; column <= SloupecWin1250; ++column) {
        std::set<uint8_t> seen;
        for (int row = 1; row <= PocetRadkuTabulky; ++row) {
            const uint8_t byte = Cell(row, column);
            if (byte < 0x80) continue;
            // A repeated upper byte would make the row found for that byte ambiguous.
            EXPECT_TRUE(seen.insert(byte).second) << "column " << column << " row " << row;
        }
    }
}

struct ZnakCase {
    uint8_t byte;
    int from;
    int to;
    uint8_t expected;
};

class PrevedZnakTest : public ::testing::TestWithParam<ZnakCase> {};

TEST_P(PrevedZnakTest, ConvertsOneByte) {
    const ZnakCase c = GetParam();
    EXPECT_EQ(PrevedZnak(c.byte, c.from, c.to), c.expected);
}

// Each case converts byte from column from to column to; for example 0xF5 from 1 to 0 gives 0xDF,
// while 0xC2 from 1 matches no row and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrevedZnakTest,
    ::testing::Values(ZnakCase{0xA0, 3, 1, 0x20},  // no-break space out of CP1250
                      ZnakCase{0x20, 1, 3, 0x20},  // below 0x80: no search
                      ZnakCase{0x20, 3, 1, 0x20},
                      ZnakCase{0xF5, 1, 0, 0xDF},  // section sign to column 0
                      ZnakCase{0xC2, 1, 0, 0xC2},  // no row holds it
                      ZnakCase{0xA0, 1, 0, 'a'},   // CP852 a acute
                      ZnakCase{0xA0, 1, 3, 0xE1},  // CP852 a acute to CP1250
                      ZnakCase{0x80, 2, 1, 0xAC},  // Kamenicky C caron to CP852
                      ZnakCase{0xAC, 1, 2, 0x80},
                      ZnakCase{0x8A, 3, 1, 0xE6},  // CP1250 S caron to CP852
                      ZnakCase{0xE6, 1, 1, 0xE6},  // equal columns
                      ZnakCase{0xE6, 0, 1, 0xE6},  // column 0 is never searched
                      ZnakCase{0xE6, 1, 7, 0xE6},  // columns outside the table
                      ZnakCase{0xE6, -1, 0, 0xE6}));

TEST(PrevedTextTest, ConvertsEveryByteAndKeepsTheLength) {
    EXPECT_EQ(PrevedText("", 1, 0), "");
    // From column 1 to 0 each upper byte becomes the plain letter of its row and ASCII bytes stay,
    // so the five-byte word comes out as Prijem.
    EXPECT_EQ(PrevedText("P\xFD\xA1jem", 1, 0), "Prijem");
    EXPECT_EQ(PrevedText("\xE6\xA6", 1, 3), "\x8A\x8E");
    std::string every;
    for (int b = 0; b < 256; ++b) every.push_back(char(b));
    const std::string plain = PrevedText(every, 1, 0);
    ASSERT_EQ(plain.size(), every.size());
    // Every byte value, zero included, must convert exactly as PrevedZnak does, one byte out for
    // each byte in.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(uint8_t(plain[b]), PrevedZnak(uint8_t(b), 1, 0)) << b;
    }
    // The first 128 byte values come through unchanged.
    EXPECT_EQ(plain.substr(0, 0x80), every.substr(0, 0x80));
}

}  // namespace
