/*
 * Builds the start values of the configuration in two layers. VratVychoziPredCtenimNastaveni
 * resets the fields that a settings reread must restore, and VychoziKonfigurace applies it to a
 * value-initialised record and then adds the start-up-only values.
 */
#include "core/settings/Konfigurace.h"

#include "core/settings/RizeniTiskarny.h"

void VratVychoziPredCtenimNastaveni(TKonfigurace& k) {
    k.Firmy.clear();
    k.KontrolovatCastkuObaluNaDokladu = true;
    k.ZakazatPrekroceniCastkyObaluNaDokladu = true;
    k.AutomatickeCislovaniNovychDokladu = true;
    k.PoOdeslaniUzavrit = true;
    k.Pripojeni.SouborNastaveni = VychoziSouborNastaveni;
    k.VlastniFirma.PriponaOdeslaneVeskodky = VychoziPriponaVlastniFirmy;
}

TKonfigurace VychoziKonfigurace() {
    TKonfigurace k{};
    VratVychoziPredCtenimNastaveni(k);
    k.ZobrazitSWKBD = true;
    k.UzavritPredTiskemVsechnyDoklady = true;
    k.AutomatickyDoplnitObalyVDokladu = false;
    k.ZobrazitMenu = false;
    k.RizeniTiskarny = RizeniTiskarnyPrazdne;
    return k;
}
