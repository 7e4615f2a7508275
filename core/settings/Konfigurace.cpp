#include "core/settings/Konfigurace.h"

#include "core/settings/RizeniTiskarny.h"

TKonfigurace VychoziKonfigurace() {
    TKonfigurace k{};
    k.KontrolovatCastkuObaluNaDokladu = true;
    k.ZakazatPrekroceniCastkyObaluNaDokladu = true;
    k.AutomatickeCislovaniNovychDokladu = true;
    k.PoOdeslaniUzavrit = true;
    k.ZobrazitSWKBD = true;
    k.UzavritPredTiskemVsechnyDoklady = true;
    k.AutomatickyDoplnitObalyVDokladu = false;
    k.ZobrazitMenu = false;
    k.RizeniTiskarny = RizeniTiskarnyPrazdne;
    k.Pripojeni.SouborNastaveni = VychoziSouborNastaveni;
    k.VlastniFirma.PriponaOdeslaneVeskodky = VychoziPriponaVlastniFirmy;
    return k;
}
