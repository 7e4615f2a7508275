/*
 * Builds the constant printer control tables once, during static initialisation, through Table;
 * RizeniTiskarnyProTyp picks one of them by type name. Each table holds a start-up sequence and 31
 * slots of on/off pairs, filled from the list in order. The ESC/P and PCL sequences are spelled
 * with Esc, which puts the escape character before the rest.
 */
#include "core/settings/RizeniTiskarny.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr char ESC = '\x1B';

std::string Esc(std::string_view rest) {
    return std::string(1, ESC) + std::string(rest);
}

// Entries are numbered 1 to 29, then 31 twice; features not listed switch nothing.
TRizeniTiskarny Table(std::string initialisation,
                      std::initializer_list<std::pair<std::string, std::string>> features) {
    TRizeniTiskarny table;
    table.Inicializace = std::move(initialisation);
    // Codes run from 1 to 29 for the first 29 slots, then 31 for slots 29 and 30, so slot 5 has
    // Kod 6.
    for (int i = 0; i < TRizeniTiskarny::PocetZnaku; ++i) table.Znaky[i].Kod = i < 29 ? i + 1 : 31;
    int i = 0;
    // Pairs fill slots from 0 in list order, so the Epson list of 17 pairs fills slots 0 to 16 and
    // leaves 17 to 30 with empty texts.
    for (const auto& [on, off] : features) {
        table.Znaky[i].Zapnout = on;
        table.Znaky[i].Vypnout = off;
        ++i;
    }
    return table;
}

}  // namespace

const TRizeniTiskarny RizeniTiskarnyPrazdne = Table("", {});

const TRizeniTiskarny RizeniTiskarnyEpson =
    Table(Esc("@"), {
                        {Esc("E"), Esc("F")},    // bold
                        {Esc("4"), Esc("5")},    // italic
                        {Esc("-1"), Esc("-0")},  // underline
                        {Esc("G"), Esc("H")},    // double strike
                        {Esc("W1"), Esc("W0")},  // double width
                        {Esc("w1"), Esc("w0")},  // double height
                        {"\x0F", "\x12"},        // condensed
                        {Esc("M"), Esc("P")},    // 12 characters per inch
                        {Esc("g"), Esc("P")},    // 15 characters per inch
                        {Esc("S0"), Esc("T")},   // superscript
                        {Esc("S1"), Esc("T")},   // subscript
                        {Esc("p1"), Esc("p0")},  // proportional
                        {Esc("x1"), Esc("x0")},  // letter quality
                        {Esc("q1"), Esc("q0")},  // outline
                        {Esc("q2"), Esc("q0")},  // shadow
                        {Esc("0"), Esc("2")},    // eighth-inch line spacing
                        {Esc("U1"), Esc("U0")},  // unidirectional printing
                    });

const TRizeniTiskarny RizeniTiskarnyHpDeskJet =
    Table(Esc("E"), {
                        {Esc("(s3B"), Esc("(s0B")},       // bold
                        {Esc("(s1S"), Esc("(s0S")},       // italic
                        {Esc("&d0D"), Esc("&d@")},        // underline
                        {Esc("(s16.67H"), Esc("(s10H")},  // condensed
                        {Esc("(s12H"), Esc("(s10H")},     // 12 characters per inch
                        {Esc("(s1P"), Esc("(s0P")},       // proportional
                        {Esc("&l8D"), Esc("&l6D")},       // eight lines per inch
                        {Esc("(s2Q"), Esc("(s1Q")},       // letter quality
                    });

// Same content as the empty table, though it is a separate object.
const TRizeniTiskarny RizeniTiskarnyHpLaserJet = Table("", {});

// Compares the whole name exactly and with case, so "epson" or "EPSON " gives the empty table.
const TRizeniTiskarny& RizeniTiskarnyProTyp(std::string_view typ) {
    if (typ == "EPSON") return RizeniTiskarnyEpson;
    if (typ == "HPDESKJ") return RizeniTiskarnyHpDeskJet;
    if (typ == "HPLASERJ") return RizeniTiskarnyHpLaserJet;
    return RizeniTiskarnyPrazdne;
}
