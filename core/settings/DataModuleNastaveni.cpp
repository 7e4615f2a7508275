// The data module's settings methods: thin bindings of the settings readers to its members.
#include "core/datamodule/DataModule1.h"
#include "core/settings/CteckaKonfigurace.h"
#include "core/settings/Pripojeni.h"

// A temporary reader fills Konfigurace, DelkaRadku and JednotkyZaokrouhleni; its clean-up callback
// calls VymazHodnotuToday when the file asks for registry clean-up.
void TDataModule1::NactiKonfiguraci() {
    TCteckaKonfigurace(Konfigurace, DelkaRadku, JednotkyZaokrouhleni, [this] {
        VymazHodnotuToday();
    }).NactiKonfiguraci(AdresarProgramu + SouborKonfigurace);
}

void TDataModule1::NactiIni() {
    // The Connect firma is looked up in Prednastaveni, so only presets read by VytvorPrednastaveni
    // before this call can be matched.
    NactiPripojeniZIni(AdresarProgramu + SouborIni, Prednastaveni, Konfigurace.Pripojeni,
                       [this](const std::string& radek) { ZapisDoLogu(radek); });
}

void TDataModule1::VytvorPrednastaveni() {
    Prednastaveni = NactiPrednastaveni(AdresarProgramu + SouborPrednastaveni,
                                       [this](const std::string& radek) { ZapisDoLogu(radek); });
}
