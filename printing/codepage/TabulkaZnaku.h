// Letter table of the Czech and Slovak letters in four single-byte encodings, and the byte and
// text converters between its columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Columns of TabulkaZnaku.
constexpr int SloupecBezDiakritiky = 0;  // plain letter without its diacritic
constexpr int SloupecLatin2 = 1;         // CP852
constexpr int SloupecKamenicky = 2;      // Kamenicky code page
constexpr int SloupecWin1250 = 3;        // CP1250

constexpr int PocetRadkuTabulky = 48;
constexpr int PocetSloupcuTabulky = 4;

// Row r (1 to 48) is TabulkaZnaku[r - 1]; column c holds the row's letter in encoding c.
extern const uint8_t TabulkaZnaku[PocetRadkuTabulky][PocetSloupcuTabulky];

// Converts one byte from the source column to the target column: bytes below 0x80, source
// column 0, equal columns, columns outside 0 to 3 and bytes no row holds come back unchanged.
uint8_t PrevedZnak(uint8_t znak, int zdroj, int cil);

// Converts every byte of the text with PrevedZnak; the result has the same length.
std::string PrevedText(std::string_view text, int zdroj, int cil);
