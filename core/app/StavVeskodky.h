// What the main menu shows of the loaded delivery note: its number and whether it was sent.
#pragma once

#include <string>

struct TStavVeskodky {
    bool HlavickaOtevrena = false;  // DBVeskodka is open
    bool MaPoleOdeslano = false;    // it has the field Odeslano
    int PocetHlavicek = 0;          // records of DBVeskodka
    std::string Cislo;              // Cislo of its current record
    bool Odeslano = false;          // Odeslano of its current record; false without a record
    int PocetDokladu = 0;           // records of DBDoklad; 0 while it is closed
};

// Reads the state from the tables of DataModule1. A closed header table reads as a note not
// loaded and not sent, so the main menu stays usable after a failed start.
TStavVeskodky CtiStavVeskodky();

// " Veskodka číslo: " + the number, or "Číslo veskodky není uvedeno." without a note.
std::string TextCislaVeskodky(const TStavVeskodky& stav);
