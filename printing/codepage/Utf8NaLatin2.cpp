/*
 * Converts UTF-8 to CP852 in one pass. The loop copies ordinary bytes and hands each pair that
 * starts with 0xC3 to 0xC5 to a linear search of the 38-entry letter list. The row number of the
 * matching entry picks the byte from the CP852 column of TabulkaZnaku.
 */
#include "printing/codepage/Utf8NaLatin2.h"

#include <cstdint>

#include "printing/codepage/TabulkaZnaku.h"

namespace {

// A two-byte UTF-8 letter and its row (1 to 48) in TabulkaZnaku.
struct Pismeno {
    // vedouci and druhy are the pair's first and second bytes, and radek is 1-based like the
    // table's row comments.
    uint8_t vedouci;
    uint8_t druhy;
    int radek;
};

// The 38 letters converted; O circumflex, L acute, L caron and R acute are deliberately absent.
constexpr Pismeno kPismena[] = {
    {0xC3, 0x81, 1},  {0xC3, 0x84, 3},  {0xC3, 0x89, 9},  {0xC3, 0x8B, 13}, {0xC3, 0x8D, 15},
    {0xC3, 0x93, 23}, {0xC3, 0x96, 25}, {0xC3, 0x9A, 37}, {0xC3, 0x9C, 41}, {0xC3, 0x9D, 43},
    {0xC3, 0xA1, 2},  {0xC3, 0xA4, 4},  {0xC3, 0xA9, 10}, {0xC3, 0xAB, 14}, {0xC3, 0xAD, 16},
    {0xC3, 0xB3, 24}, {0xC3, 0xB6, 26}, {0xC3, 0xBA, 38}, {0xC3, 0xBC, 42}, {0xC3, 0xBD, 44},
    {0xC4, 0x8C, 5},  {0xC4, 0x8D, 6},  {0xC4, 0x8E, 7},  {0xC4, 0x8F, 8},  {0xC4, 0x9A, 11},
    {0xC4, 0x9B, 12}, {0xC5, 0x87, 21}, {0xC5, 0x88, 22}, {0xC5, 0x98, 29}, {0xC5, 0x99, 30},
    {0xC5, 0xA0, 33}, {0xC5, 0xA1, 34}, {0xC5, 0xA4, 35}, {0xC5, 0xA5, 36}, {0xC5, 0xAE, 39},
    {0xC5, 0xAF, 40}, {0xC5, 0xBD, 45}, {0xC5, 0xBE, 46},
};

bool JeVedouciBajt(uint8_t bajt) {
    return bajt >= 0xC3 && bajt <= 0xC5;
}

// Checks the 38 entries in order; an unmatched pair keeps only its second byte, so 0xC4 0x80 gives
// 0x80.
uint8_t PrevedDvojici(uint8_t vedouci, uint8_t druhy) {
    for (const auto& pismeno : kPismena) {
        if (pismeno.vedouci == vedouci && pismeno.druhy == druhy) {
            // radek - 1 turns the 1-based row into the array index.
            return TabulkaZnaku[pismeno.radek - 1][SloupecLatin2];
        }
    }
    return druhy;
}

}  // namespace

std::string Utf8NaLatin2(std::string_view text) {
    std::string vysledek;
    // The result is never longer than the input, so this reserve covers it.
    vysledek.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto bajt = static_cast<uint8_t>(text[i]);
        if (!JeVedouciBajt(bajt)) {
            vysledek.push_back(text[i]);
            continue;
        }
        if (i + 1 == text.size()) break;
        // The second byte is taken without being tested as a lead byte, so 0xC3 0xC3 becomes a
        // single 0xC3.
        ++i;
        vysledek.push_back(static_cast<char>(PrevedDvojici(bajt, static_cast<uint8_t>(text[i]))));
    }
    return vysledek;
}
