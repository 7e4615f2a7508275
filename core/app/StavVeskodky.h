// What the main menu shows of the loaded delivery note: its number, whether it was sent, and
// whether the upload still has a company to send.
#pragma once

#include <string>

struct TStavVeskodky {
    bool HlavickaOtevrena = false;  // DBVeskodka is open
    bool MaPoleOdeslano = false;    // it has the field Odeslano
    int PocetHlavicek = 0;          // records of DBVeskodka
    std::string Cislo;              // Cislo of its current record
    // Odeslano of its current record, or a company's file acknowledged for this note (the
    // program may have been killed before the record was saved); false without a record.
    bool Odeslano = false;
    int PocetDokladu = 0;           // records of DBDoklad; 0 while it is closed
};

// Reads the state from the tables of DataModule1. A closed header table reads as a note not
// loaded and not sent, so the main menu stays usable after a failed start; an unreadable
// Veskodky.ini leaves Odeslano to the header row.
TStavVeskodky CtiStavVeskodky();

// " Veskodka číslo: " + the number, or "Číslo veskodky není uvedeno." without a note.
std::string TextCislaVeskodky(const TStavVeskodky& stav);

// Whether the upload may start: the note is not sent, or a company's file was acknowledged for
// it while a company of the company list with documents on the note has none acknowledged yet.
// A note sent without such a record (loaded as sent) has nothing left to send.
bool ZbyvaOdeslat(const TStavVeskodky& stav);
