// Opening a table whose production index file cannot be read. The index file is derived from
// the table: it is set aside under a name of its own, the table opens without it, and the
// index rebuild of the start makes it anew from the records.
#include <filesystem>

#include "core/datamodule/DataModule1.h"
#include "core/tables/SouborTabulky.h"

namespace {

namespace fs = std::filesystem;

bool Existuje(const std::string& cesta) {
    std::error_code chyba;
    return fs::exists(fs::symlink_status(cesta, chyba));
}

// The first free name beside the index file: mdx + ".poskozeny", then ".poskozeny2", ...; what an
// earlier start set aside stays.
std::string OdkladaciJmeno(const std::string& mdx) {
    std::string jmeno = mdx + ".poskozeny";
    for (int i = 2; Existuje(jmeno); ++i) jmeno = mdx + ".poskozeny" + std::to_string(i);
    return jmeno;
}

}  // namespace

void TDataModule1::OtevriTabulku(dbf::TDbf& tabulka) {
    try {
        tabulka.Open();
        return;
    } catch (const dbf::EIndexError& chyba) {
        const std::string mdx = tabulka.IndexFileName();
        std::string radek = "Indexovy soubor " + mdx + " nelze pouzit: " + chyba.Message();
        if (Existuje(mdx)) {
            const std::string odlozeny = OdkladaciJmeno(mdx);
            std::error_code e;
            fs::rename(mdx, odlozeny, e);
            if (e) {
                throw sysutils::Exception(chyba.Message() + " Soubor nelze přejmenovat na " +
                                          odlozeny + ": " + e.message());
            }
            radek += " Odlozen jako " + odlozeny + ", indexy se vytvori znovu.";
        } else {
            radek += " Indexy se vytvori znovu.";
        }
        ZapisDoLogu(radek);
    }
    ZapisBajtDoSouboru(tabulka.PhysicalFileName(), kPoziceProdukcnihoIndexu, 0);
    tabulka.Open();
}
