// The configuration record as start-up leaves it before any settings file is read, written
// out value by value: every number 0, every text and list empty, the six default switches on,
// the settings file's base name "PDA", the own company's extension "XPR" and the empty printer
// control table.
#pragma once

#include "core/settings/Konfigurace.h"

namespace settings_test {

inline TRizeniTiskarny PrazdneRizeniTiskarny() {
    TRizeniTiskarny tabulka{.Inicializace = "", .Znaky = {}};
    const int kody[TRizeniTiskarny::PocetZnaku] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                   23, 24, 25, 26, 27, 28, 29, 31, 31};
    for (int i = 0; i < TRizeniTiskarny::PocetZnaku; ++i) {
        tabulka.Znaky[i] = {.Kod = kody[i], .Zapnout = "", .Vypnout = ""};
    }
    return tabulka;
}

inline TKonfigurace OcekavanaVychoziKonfigurace() {
    TAdrInfo vlastniFirma{};
    vlastniFirma.PriponaOdeslaneVeskodky = "XPR";
    TConnectInfo pripojeni{};
    pripojeni.SouborNastaveni = "PDA";
    return TKonfigurace{
        .VlastniFirma = vlastniFirma,
        .NahlasitPrekroceniObalovehoKonta = false,
        .PoNacteniSmazatVeskodku = false,
        .PocetKopiiDokladu = 0,
        .PocetKopiiVracenychObalu = 0,
        .PocetKopiiVeskodky = 0,
        .VraceneObalySloupce = {},
        .DokladySloupce = {},
        .ObalKontoSloupce = {},
        .Firmy = {},
        .Pripojeni = pripojeni,
        .BTPrinter = false,
        .JmenoFontuTiskarny = "",
        .PoOdeslaniUzavrit = true,
        .KontrolovatCastkuObaluNaDokladu = true,
        .ZakazatPrekroceniCastkyObaluNaDokladu = true,
        .AutomatickeCislovaniNovychDokladu = true,
        .VytvoritZastupceProgramu = false,
        .ZpusobTisku = 0,
        .KodovaniTisku = 0,
        .RizeniTiskarny = PrazdneRizeniTiskarny(),
        .JmenoTiskarny = "",
        .BTComPortTiskarny = "",
        .PlatbyVeskodkyPodleIDFirmy = false,
        .SouhrnVracenychObaluPodleIDFirmy = false,
        .FontCharSet = 0,
        .ZobrazitSWKBD = true,
        .KodovanyLogin = false,
        .ZobrazitMenu = false,
        .AutomatickyDoplnitObalyVDokladu = false,
        .OdsazeniZleva = "",
        .PoznamkaDoklad = "",
        .PoznamkaJinyDoklad = "",
        .PoznamkaUniverzalniPrijem = "",
        .PoznamkaVydajovePlatby = "",
        .UzavritPredTiskemVsechnyDoklady = true,
    };
}

}  // namespace settings_test
