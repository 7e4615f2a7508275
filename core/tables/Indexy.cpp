// Rebuilding the production indexes of the data module's tables.
#include <filesystem>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "core/tables/SouborTabulky.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysErrorMessage.h"

namespace {

const dbf::TIndexOptions kVolbyIndexu = {dbf::TIndexOption::ixCaseInsensitive};

}  // namespace

void TDataModule1::ZrusMdx(const std::string& jmenoSouboru) {
    const std::string cesta =
        jmenoSouboru.find('/') == std::string::npos ? AdresarProgramu + jmenoSouboru : jmenoSouboru;
    ZapisBajtDoSouboru(cesta, kPoziceProdukcnihoIndexu, 0);
    const std::string mdx = cesta.substr(0, cesta.size() < 3 ? 0 : cesta.size() - 3) + "mdx";
    std::error_code chyba;
    if (std::filesystem::exists(mdx, chyba) && !std::filesystem::remove(mdx, chyba))
        throw sysutils::Exception("Soubor " + mdx +
                                  " nelze smazat: " + sysutils::SysErrorMessage(chyba.value()));
}

void TDataModule1::NastavIndexVracenychObalu() {
    DBVraceneObaly.SetIndexName(Konfigurace.SouhrnVracenychObaluPodleIDFirmy ? "IDFirmyPoradi"
                                                                             : "Poradi");
}

void TDataModule1::VytvoritIndexy() {
    // A table that did not open (its error was reported when the files were opened) keeps
    // its files as they are.
    auto otevrena = [this](const dbf::TDbf& tabulka, const char* jmeno) {
        if (tabulka.Active()) return true;
        ZapisDoLogu(std::string("Tabulka ") + jmeno + " neni otevrena, indexy se neobnovuji.");
        return false;
    };
    // The table is read afresh from its file; when its index file already holds exactly these
    // tags of its records, the file stays as it is. Otherwise (also when the table or its index
    // file cannot be read) the index is rebuilt from the records, all its tags in one write,
    // and what still fails is reported below.
    auto obnov = [this](dbf::TDbf& tabulka, const std::vector<dbf::TDbfIndexDef>& tagy) {
        try {
            tabulka.Close();
            tabulka.Open();
            if (tabulka.UseIndexFileIfCurrent(tagy)) return;
        } catch (const std::exception&) {
        }
        tabulka.Close();
        ZrusMdx(tabulka.PhysicalFileName());
        tabulka.Open();
        tabulka.AddIndexes(tagy);
    };
    try {
        if (otevrena(DBDoklad, "DBDoklad")) {
            obnov(DBDoklad, {{"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)", kVolbyIndexu},
                             {"Poradi", "Poradi", kVolbyIndexu}});
            DBDoklad.SetIndexName("Poradi");
        }

        if (otevrena(DBVraceneObaly, "DBVraceneObaly")) {
            obnov(DBVraceneObaly,
                  {{"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", kVolbyIndexu},
                   {"Poradi", "Str(Poradi)+';'+Kod", kVolbyIndexu}});
            NastavIndexVracenychObalu();
            ZapisDoLogu("Vytvareni indexu DBVraceneObaly.IndexName= >" +
                        DBVraceneObaly.IndexName() + "<");
        }

        if (otevrena(DBObaly, "DBObaly")) {
            obnov(DBObaly, {{"Kod", "Kod", kVolbyIndexu}});
            DBObaly.SetIndexName("Kod");
        }
    } catch (const std::exception& e) {
        ZapisDoLogu(std::string("Chyba TDataModule.VytvoritIndexy: ") + e.what());
        lcl::MessageBox(nullptr,
                        std::string("Při obnově indexů došlo k chybě: ") + e.what() +
                            "\r\nProgram nebude pracovat správně.\r\nPři novém načtení veskodky "
                            "by se chyba měla opravit.",
                        "Obnova indexů", lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
    }
}
