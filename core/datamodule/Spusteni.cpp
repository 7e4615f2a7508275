// Start-up and shut-down sequences of the data module, and the run marker.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>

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

}  // namespace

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
    // Kalkulacka: the calculator dialog is created here once the calculator lands.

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
        krok(9, [&] {
            // JednotkyZaokrouhleni := a new empty list (settings reader).
        });
        krok(10, [&] {
            // VytvorPrednastaveni: the connection presets (settings reader).
        });
        krok(11, [&] {
            sysutils::ShortDateFormat = "dd/mm/yy";
            sysutils::DateSeparator = '/';
        });
        krok(12, [&] { DelkaRadku = 28; });
        krok(13, [&] {
            // NactiIni: Veskodky.ini (settings reader).
        });
        krok(14, [&] {
            // NactiKonfiguraci: Veskodky.cfg (settings reader).
        });
        krok(15, [&] { VytvoritZastupce(); });
        krok(16, [&] { VkladaniProgramem = false; });
        krok(17, [&] {
            // VytvorSoubory(false): create the missing table files and open the tables.
        });
        krok(18, [&] { ZapisDoLogu("Kontrola souboru pri spusteni programu."); });
        krok(19, [&] {
            // KontrolaSouboru for DBVeskodka, DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH,
            // DBObaly, DBVraceneObaly, in this order.
        });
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
    // Kalkulacka and JednotkyZaokrouhleni are freed here once they land.
    // Close DBDoklad, DBDoklDPH, DBVraceneObaly, DBObalKonto, DBObaly, DBVeskodka, DBAdresy.
    ZapisDoLogu("Kontrola souboru pri ukonceni programu.");
    // KontrolaSouboru for DBVeskodka, DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH, DBObaly,
    // DBVraceneObaly, in this order.
    ZapisDoLogu("Ukonceni programu");
    LogSoubor.reset();
}
