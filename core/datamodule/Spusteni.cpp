// Start-up and shut-down sequences of the data module, and the run marker.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/datamodule/AdresarProgramu.h"
#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/SysUtils.h"

std::function<void(int)> TDataModule1::PoKrokuSpusteni;

namespace {

bool Existuje(const std::string& soubor) {
    struct stat info {};
    return stat(soubor.c_str(), &info) == 0;
}

struct TKontrolovanaTabulka {
    dbf::TDbf TDataModule1::*Tabulka;
    const char* Jmeno;
};

// The integrity check's order: that of the files' creation.
const TKontrolovanaTabulka kPoradiKontroly[] = {
    {&TDataModule1::DBVeskodka, "DBVeskodka"},
    {&TDataModule1::DBObalKonto, "DBObalKonto"},
    {&TDataModule1::DBAdresy, "DBAdresy"},
    {&TDataModule1::DBDoklad, "DBDoklad"},
    {&TDataModule1::DBDoklDPH, "DBDoklDPH"},
    {&TDataModule1::DBObaly, "DBObaly"},
    {&TDataModule1::DBVraceneObaly, "DBVraceneObaly"},
};

}  // namespace

void TDataModule1::ZkontrolujSoubory() {
    for (const TKontrolovanaTabulka& t : kPoradiKontroly) KontrolaSouboru(this->*t.Tabulka);
}

std::string TDataModule1::SouborZnackySpusteni() const {
    return AdresarProgramu + "Spusteno.Dat";
}

void TDataModule1::DataModuleCreate() {
    AdresarProgramu = UrciAdresarProgramu();
    if (std::string zavada = ZavadaAdresareProgramu(AdresarProgramu); !zavada.empty()) {
        throw sysutils::Exception(zavada);
    }
    OtevriLog();
    ZapisDoLogu("Spusteni programu verze: 1.16.");

    // The marker stays while the program runs; found now, the last run did not end properly.
    const std::string znacka = SouborZnackySpusteni();
    if (Existuje(znacka)) {
        lcl::MessageBox(nullptr, "Program nebyl minule řádně ukončen.", "Spouštění programu",
                        lcl::MB_OK | lcl::MB_ICONINFORMATION);
    } else {
        std::FILE* file = std::fopen(znacka.c_str(), "wb");
        if (file == nullptr) throw sysutils::Exception("Nelze vytvořit soubor " + znacka);
        std::fclose(file);
    }
    PosledniOkno = 0;
    if (VytvorKalkulacku) Kalkulacka = VytvorKalkulacku();
    if (PripojUdalostiTabulek) PripojUdalostiTabulek(*this);

    auto krok = [](int cislo, const auto& akce) {
        akce();
        if (PoKrokuSpusteni) PoKrokuSpusteni(cislo);
    };
    try {
        krok(7, [&] {
            SirkaFormulare = 0;
            VyskaFormulare = 0;
            const int sirka = lcl::Screen.Width();
            const int vyska = lcl::Screen.Height();
            if (sirka > 750) SirkaFormulare = std::min(sirka / 2, 750);
            if (vyska > 550) VyskaFormulare = std::min(vyska / 3, 550);
        });
        krok(8, [&] { Konfigurace = VychoziKonfigurace(); });
        krok(9, [&] { JednotkyZaokrouhleni.Clear(); });
        krok(10, [&] { VytvorPrednastaveni(); });
        krok(11, [&] {
            sysutils::ShortDateFormat = "dd/mm/yy";
            sysutils::DateSeparator = '/';
        });
        krok(12, [&] { DelkaRadku = 28; });
        krok(13, [&] { NactiIni(); });
        krok(14, [&] { NactiKonfiguraci(); });
        krok(15, [&] { VytvoritZastupce(); });
        krok(16, [&] { VkladaniProgramem = false; });
        krok(17, [&] { VytvorSoubory(false); });
        krok(18, [&] { ZapisDoLogu("Kontrola souboru pri spusteni programu."); });
        krok(19, [&] { ZkontrolujSoubory(); });
    } catch (const std::exception& error) {
        try {
            ZapisDoLogu(std::string("Chyba TDataModule.Create: ") + error.what());
        } catch (const std::exception&) {
            // The box below still tells the driver what went wrong.
        }
        lcl::MessageBox(nullptr, error.what(), "Vytváření dbf souborů",
                        lcl::MB_OK | lcl::MB_ICONSTOP);
    }
}

void TDataModule1::DataModuleDestroy() {
    if (Kalkulacka != nullptr && UvolniKalkulacku) UvolniKalkulacku(Kalkulacka);
    Kalkulacka = nullptr;
    JednotkyZaokrouhleni.Clear();
    // A table that is not open now was not opened by this run (a failed start) or was left
    // closed on purpose (a dropped import): this run wrote nothing through it, so its file is
    // left for the next start to open and check.
    std::vector<const dbf::TDbf*> otevrene;
    for (dbf::TDbf* tabulka :
         {&DBDoklad, &DBDoklDPH, &DBVraceneObaly, &DBObalKonto, &DBObaly, &DBVeskodka, &DBAdresy}) {
        if (tabulka->Active()) otevrene.push_back(tabulka);
        tabulka->Close();
    }
    ZapisDoLogu("Kontrola souboru pri ukonceni programu.");
    for (const TKontrolovanaTabulka& t : kPoradiKontroly) {
        dbf::TDbf& tabulka = this->*t.Tabulka;
        if (std::find(otevrene.begin(), otevrene.end(), &tabulka) != otevrene.end()) {
            KontrolaSouboru(tabulka);
        } else {
            ZapisDoLogu(std::string("Tabulka ") + t.Jmeno +
                        " neni otevrena, soubor se nekontroluje.");
        }
    }
    ZapisDoLogu("Ukonceni programu");
    LogSoubor.reset();
}
