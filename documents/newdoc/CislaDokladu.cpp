/*
 * Checks a typed document number and looks it up in the document table.
 */
#include "documents/newdoc/CislaDokladu.h"

#include "core/datamodule/DataModule1.h"

bool CteniCislaDokladu(const std::string& text, long long& cislo) {
    if (text.empty()) return false;
    cislo = 0;
    for (char znak : text) {
        if (znak < '0' || znak > '9') return false;
        cislo = cislo * 10 + (znak - '0');
        // The limit is checked after each digit, so a long text stops at the eleventh digit before
        // the long long can overflow; leading zeros are accepted, and "007" reads as 7.
        if (cislo > kNejvyssiCisloDokladu) return false;
    }
    return true;
}

bool ExistujeCisloDokladu(long long cislo) {
    dbf::TDbf& dbx = DataModule1->DbX;
    const dbf::TDbf& doklad = DataModule1->DBDoklad;
    dbx.Close();
    // Zavri clears DbX's filter and closes it on every return or exception.
    struct Zavri {
        dbf::TDbf& tabulka;
        ~Zavri() {
            tabulka.SetFiltered(false);
            tabulka.SetFilter("");
            tabulka.Close();
        }
    } zavri{dbx};
    dbx.SetFilePath(doklad.FilePath());
    dbx.SetTableName(doklad.TableName());
    dbx.Open();
    dbx.SetFilter("CisloDokl = " + std::to_string(cislo));
    dbx.SetFiltered(true);
    dbx.First();
    return !dbx.Eof();
}
