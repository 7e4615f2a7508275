#include "documents/newdoc/PocitadloDokladu.h"

#include "core/datamodule/DataModule1.h"
#include "platform/ini/IniFile.h"

namespace {

const char* const kSekce = "Doklady";
const char* const kKlic = "AutomatickeCislovaniNovychDokladu";

std::string SouborNastaveni() { return DataModule1->AdresarProgramu + "Veskodky.ini"; }

}  // namespace

int CtiPocitadloDokladu() { return TIniFile(SouborNastaveni()).ReadInteger(kSekce, kKlic, 0); }

void ZvysPocitadloDokladu() {
    TIniFile ini(SouborNastaveni());
    ini.WriteInteger(kSekce, kKlic, ini.ReadInteger(kSekce, kKlic, 0) + 1);
}
