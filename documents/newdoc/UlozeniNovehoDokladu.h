// The checks and the save of a document made on the device, apart from the form that takes the
// entries: the first fault in the order the form reports them, or the new record.
#pragma once

#include <optional>
#include <string>

class TDataModule1;

// The universal packaging receipt: no amount; its returned packaging is entered next.
inline constexpr int kBaliciPrijem = 997;

// The entries as typed.
struct ZadaniNovehoDokladu {
    int Typ = 0;  // 997, 998 or 999
    std::string Cislo;
    std::string Poznamka;
    std::string Castka;  // not asked for kBaliciPrijem
    std::string VarSymb;
    int Firma = -1;  // the place in Konfigurace.Firmy; outside it the document gets IDFirmy -1
};

enum class VadaNovehoDokladu {
    Nevyplneno,       // the number, the note or (except kBaliciPrijem) the amount is blank
    ChybneCislo,      // the number is no whole number from 0 to 9999999999
    ExistujiciCislo,  // a document of any type and year has the number
    ChybnaCastka,     // the amount field refuses the text
};

// Checks the entries; when they pass, appends the document (it becomes the current record),
// raises the number counter and, for kBaliciPrijem, adds a returned-packaging row at 0 per
// packaging type. After a fault nothing is written. Errors of the tables and the counter file
// pass on.
std::optional<VadaNovehoDokladu> UlozNovyDoklad(TDataModule1& dm,
                                                const ZadaniNovehoDokladu& zadani);
