#include "printing/codepage/TabulkaZnaku.h"

// Columns: plain letter, CP852, Kamenicky, CP1250. Kamenicky lacks E and e with diaeresis, so
// rows 13 and 14 hold plain E and e there; the no-break space is a plain blank in the two DOS
// columns.
const uint8_t TabulkaZnaku[PocetRadkuTabulky][PocetSloupcuTabulky] = {
    {'A', 0xB5, 0x8F, 0xC1},   //  1 A acute
    {'a', 0xA0, 0xA0, 0xE1},   //  2 a acute
    {'A', 0x8E, 0x8E, 0xC4},   //  3 A diaeresis
    {'a', 0x84, 0x84, 0xE4},   //  4 a diaeresis
    {'C', 0xAC, 0x80, 0xC8},   //  5 C caron
    {'c', 0x9F, 0x87, 0xE8},   //  6 c caron
    {'D', 0xD2, 0x85, 0xCF},   //  7 D caron
    {'d', 0xD4, 0x83, 0xEF},   //  8 d caron
    {'E', 0x90, 0x90, 0xC9},   //  9 E acute
    {'e', 0x82, 0x82, 0xE9},   // 10 e acute
    {'E', 0xB7, 0x89, 0xCC},   // 11 E caron
    {'e', 0xD8, 0x88, 0xEC},   // 12 e caron
    {'E', 0xD3, 0x45, 0xCB},   // 13 E diaeresis
    {'e', 0x89, 0x65, 0xEB},   // 14 e diaeresis
    {'I', 0xD6, 0x8B, 0xCD},   // 15 I acute
    {'i', 0xA1, 0xA1, 0xED},   // 16 i acute
    {'L', 0x91, 0x8A, 0xC5},   // 17 L acute
    {'l', 0x92, 0x8D, 0xE5},   // 18 l acute
    {'L', 0x95, 0x9C, 0xBC},   // 19 L caron
    {'l', 0x96, 0x8C, 0xBE},   // 20 l caron
    {'N', 0xD5, 0xA5, 0xD2},   // 21 N caron
    {'n', 0xE5, 0xA4, 0xF2},   // 22 n caron
    {'O', 0xE0, 0x95, 0xD3},   // 23 O acute
    {'o', 0xA2, 0xA2, 0xF3},   // 24 o acute
    {'O', 0x99, 0x99, 0xD6},   // 25 O diaeresis
    {'o', 0x94, 0x94, 0xF6},   // 26 o diaeresis
    {'O', 0xE2, 0xA7, 0xD4},   // 27 O circumflex
    {'o', 0x93, 0x93, 0xF4},   // 28 o circumflex
    {'R', 0xFC, 0x9E, 0xD8},   // 29 R caron
    {'r', 0xFD, 0xA9, 0xF8},   // 30 r caron
    {'R', 0xE8, 0xAB, 0xC0},   // 31 R acute
    {'r', 0xEA, 0xAA, 0xE0},   // 32 r acute
    {'S', 0xE6, 0x9B, 0x8A},   // 33 S caron
    {'s', 0xE7, 0xA8, 0x9A},   // 34 s caron
    {'T', 0x9B, 0x86, 0x8D},   // 35 T caron
    {'t', 0x9C, 0x9F, 0x9D},   // 36 t caron
    {'U', 0xE9, 0x97, 0xDA},   // 37 U acute
    {'u', 0xA3, 0xA3, 0xFA},   // 38 u acute
    {'U', 0xDE, 0xA6, 0xD9},   // 39 U ring
    {'u', 0x85, 0x96, 0xF9},   // 40 u ring
    {'U', 0x9A, 0x9A, 0xDC},   // 41 U diaeresis
    {'u', 0x81, 0x81, 0xFC},   // 42 u diaeresis
    {'Y', 0xED, 0x9D, 0xDD},   // 43 Y acute
    {'y', 0xEC, 0x98, 0xFD},   // 44 y acute
    {'Z', 0xA6, 0x92, 0x8E},   // 45 Z caron
    {'z', 0xA7, 0x91, 0x9E},   // 46 z caron
    {0x20, 0x20, 0x20, 0xA0},  // 47 no-break space
    {0xDF, 0xF5, 0xAD, 0xA7},  // 48 section sign
};

namespace {

bool PlatnySloupec(int sloupec) {
    return sloupec >= 0 && sloupec < PocetSloupcuTabulky;
}

}  // namespace

uint8_t PrevedZnak(uint8_t znak, int zdroj, int cil) {
    if (zdroj == SloupecBezDiakritiky || zdroj == cil || znak < 0x80) return znak;
    if (!PlatnySloupec(zdroj) || !PlatnySloupec(cil)) return znak;
    for (const auto& radek : TabulkaZnaku) {
        if (radek[zdroj] == znak) return radek[cil];
    }
    return znak;
}

std::string PrevedText(std::string_view text, int zdroj, int cil) {
    std::string vysledek;
    vysledek.reserve(text.size());
    for (char znak : text) {
        vysledek.push_back(static_cast<char>(PrevedZnak(static_cast<uint8_t>(znak), zdroj, cil)));
    }
    return vysledek;
}
