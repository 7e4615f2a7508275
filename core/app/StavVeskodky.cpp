/*
 * Derives the main menu's view of the note from DataModule1's tables and the acknowledgement
 * record in Veskodky.ini; DataModule1 must be set before any call. CtiStavVeskodky counts a
 * non-empty record as sent even when the header row says not sent. ZbyvaOdeslat reads the record
 * again and compares it with the companies that have documents.
 */
#include "core/app/StavVeskodky.h"

#include <optional>
#include <set>

#include "core/app/OdeslaneFirmy.h"
#include "core/datamodule/DataModule1.h"
#include "core/tables/ZachovanyZaznam.h"

namespace {

// Any std::exception while reading becomes nullopt, so callers treat an unreadable Veskodky.ini as
// having no record.
std::optional<TOdeslaneFirmy> CtiOdeslaneFirmy(const std::string& cislo) {
    try {
        return TOdeslaneFirmy(DataModule1->AdresarProgramu, cislo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The IDFirmy of the documents, read without moving the current document.
std::set<int> FirmySDoklady() {
    std::set<int> firmy;
    dbf::TDbf& doklady = DataModule1->DBDoklad;
    // A closed table gives an empty set, and ZbyvaOdeslat then finds nothing left to send.
    if (!doklady.Active()) return firmy;
    ZachovanyZaznam zaznam(doklady);
    const dbf::TField& idFirmy = doklady.FieldByName("IDFirmy");
    for (doklady.First(); !doklady.Eof(); doklady.Next()) firmy.insert(idFirmy.AsInteger());
    return firmy;
}

}  // namespace

TStavVeskodky CtiStavVeskodky() {
    TStavVeskodky stav;
    dbf::TDbf& hlavicka = DataModule1->DBVeskodka;
    if (hlavicka.Active()) {
        stav.HlavickaOtevrena = true;
        stav.PocetHlavicek = hlavicka.RecordCount();
        dbf::TField* odeslano = hlavicka.FindField("Odeslano");
        stav.MaPoleOdeslano = odeslano != nullptr;
        if (stav.PocetHlavicek > 0) {
            stav.Cislo = hlavicka.FieldByName("Cislo").AsString();
            stav.Odeslano = odeslano != nullptr && odeslano->AsBoolean();
            if (!stav.Odeslano) {
                const auto odeslane = CtiOdeslaneFirmy(stav.Cislo);
                stav.Odeslano = odeslane && !odeslane->JePrazdny();
            }
        }
    }
    if (DataModule1->DBDoklad.Active()) stav.PocetDokladu = DataModule1->DBDoklad.RecordCount();
    return stav;
}

std::string TextCislaVeskodky(const TStavVeskodky& stav) {
    if (stav.HlavickaOtevrena && stav.PocetHlavicek > 0) return " Veskodka číslo: " + stav.Cislo;
    return "Číslo veskodky není uvedeno.";
}

bool ZbyvaOdeslat(const TStavVeskodky& stav) {
    if (!stav.Odeslano) return true;
    const auto odeslane = CtiOdeslaneFirmy(stav.Cislo);
    if (!odeslane || odeslane->JePrazdny()) return false;
    const std::set<int> sDoklady = FirmySDoklady();
    for (const TAdrInfo& firma : DataModule1->Konfigurace.Firmy) {
        // Example: companies 3 and 5 have documents and only 3 is recorded, so 5 is left and the
        // upload may start; a listed company without documents never counts.
        if (sDoklady.count(firma.ID) != 0 && !odeslane->Obsahuje(firma)) return true;
    }
    return false;
}
