#include "core/app/StavVeskodky.h"

#include "core/datamodule/DataModule1.h"

TStavVeskodky CtiStavVeskodky() {
    TStavVeskodky stav;
    // Filled from DBVeskodka (Active, RecordCount, Cislo, Odeslano) and DBDoklad (RecordCount)
    // once the tables of the data module land.
    return stav;
}

std::string TextCislaVeskodky(const TStavVeskodky& stav) {
    if (stav.HlavickaOtevrena && stav.PocetHlavicek > 0) return " Veskodka číslo: " + stav.Cislo;
    return "Číslo veskodky není uvedeno.";
}
