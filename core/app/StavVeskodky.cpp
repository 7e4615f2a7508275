#include "core/app/StavVeskodky.h"

#include "core/datamodule/DataModule1.h"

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
        }
    }
    if (DataModule1->DBDoklad.Active()) stav.PocetDokladu = DataModule1->DBDoklad.RecordCount();
    return stav;
}

std::string TextCislaVeskodky(const TStavVeskodky& stav) {
    if (stav.HlavickaOtevrena && stav.PocetHlavicek > 0) return " Veskodka číslo: " + stav.Cislo;
    return "Číslo veskodky není uvedeno.";
}
