/*
 * Keeps the document counter in the program's ini file. A missing key reads as 0, so the first
 * proposal uses ordinal 1.
 */
#include "documents/newdoc/PocitadloDokladu.h"

#include "core/datamodule/DataModule1.h"
#include "platform/ini/IniFile.h"

#include <limits>

namespace {

const char* const kSekce = "Doklady";
const char* const kKlic = "AutomatickeCislovaniNovychDokladu";

std::string SouborNastaveni() { return DataModule1->AdresarProgramu + "Veskodky.ini"; }

}  // namespace

int CtiPocitadloDokladu() { return TIniFile(SouborNastaveni()).ReadInteger(kSekce, kKlic, 0); }

void ZvysPocitadloDokladu() {
    TIniFile ini(SouborNastaveni());
    const int pocitadlo = ini.ReadInteger(kSekce, kKlic, 0);
    // This stop keeps pocitadlo + 1 from overflowing int.
    if (pocitadlo == std::numeric_limits<int>::max()) return;
    ini.WriteInteger(kSekce, kKlic, pocitadlo + 1);
}
