// The returned-packaging summary: per block, the packaging in index order grouped by runs of
// equal names, each group with its first row's price and its summed quantity, and the value
// of all of it.
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "core/tables/PorovnaniCastek.h"
#include "printing/summaries/BlokySouhrnu.h"
#include "printing/summaries/SouhrnyVeskodky.h"
#include "printing/texts/MaskyCisel.h"

// Groups are runs of equal names in index order, so a name interrupted by another name forms two
// groups.
void SeznamVracenychObalu(std::vector<std::string>& radky) {
    TDataModule1& modul = *DataModule1;
    dbf::TDbf& obaly = modul.DBVraceneObaly;
    modul.NastavIndexVracenychObalu();
    obaly.SetFiltered(false);
    obaly.SetFilter("");

    tisk::TiskovyText text(radky, modul);
    const std::string cislo = modul.DBVeskodka.FieldByName("Cislo").AsString();
    const std::string ridic = modul.DBVeskodka.FieldByName("Ridic").AsString();
    const dbf::TField& idFirmy = obaly.FieldByName("IDFirmy");
    const dbf::TField& nazev = obaly.FieldByName("Nazev");
    const dbf::TField& cenaKAR = obaly.FieldByName("CenaKAR");
    const dbf::TField& vraceno = obaly.FieldByName("Vraceno");

    for (const TBlokSouhrnu& blok : BlokySouhrnu(
             modul.Konfigurace.Firmy, modul.Konfigurace.SouhrnVracenychObaluPodleIDFirmy)) {
        // Each block rescans the whole table from its first row and starts its sums at zero.
        obaly.First();
        std::string skupina;
        double cena = 0;
        double mnozstvi = 0;
        double celkem = 0;
        auto ukonciSkupinu = [&] {
            // Prevysuje is tested on the absolute summed quantity against 0.01. When it fails, the
            // group is not printed, but its value already counted in celkem stays.
            if (!Prevysuje(std::fabs(mnozstvi), 0.01)) return;
            text.Text(skupina);
            text.Vpravo(tisk::CastkaOrezana(cena) + " / " + tisk::MnozstviOrezane(mnozstvi));
            text.Cara('-');
        };

        ZahlaviBloku(text, "Seznam vrácených obalů", "k veskodce " + cislo, ridic, *blok.Firma);
        text.Text("Název");
        text.Vpravo("Cena / ks");
        text.Cara('-');
        for (; !obaly.Eof(); obaly.Next()) {
            if (!blok.BereRadek(idFirmy.AsInteger())) continue;
            const std::string jmeno = nazev.AsString();
            const double kusy = vraceno.AsFloat();
            // A new name starts a group, and its first row's price is used for every later row.
            // For example, rows A 10×2 and A 12×3 show price 10 and quantity 5, and add 10·2 +
            // 10·3 = 50 to celkem.
            if (jmeno != skupina) {
                ukonciSkupinu();
                skupina = jmeno;
                cena = cenaKAR.AsFloat();
                mnozstvi = kusy;
                celkem += cena * kusy;
            } else {
                mnozstvi += kusy;
                if (Prevysuje(std::fabs(kusy), 0.01)) celkem += cena * kusy;
            }
        }
        // The last group has no following name to close it, so it is closed here.
        ukonciSkupinu();
        text.Prazdny();
        text.Text("Celkem za obaly:");
        text.Vpravo(tisk::CastkaOrezana(celkem));
        text.Cara('=');
        text.Prazdny(3);
    }
    // Leaves the table on its first row.
    obaly.First();
}
