// The cash-collection summary: per block, every document with its amount, its packaging and
// what the driver collected, what is left to pay, and the totals.
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "core/tables/PorovnaniCastek.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/summaries/BlokySouhrnu.h"
#include "printing/summaries/SouhrnyVeskodky.h"
#include "printing/texts/MaskyCisel.h"

namespace {

// Type of a cash expense: its heading reads "Hotovostní platba", and its collected amount and its
// packaging count negatively in the block totals.
constexpr int kVydajovaPlatba = 998;
// Types above this are cash documents: they get a heading line and never a remaining-to-pay line.
constexpr int kPosledniTypFaktury = 990;
// Passed as k to Hodnota, so the number is padded to the line width less the label.
constexpr int kSirkaPopisuCisla = 13;     // "Doklad číslo:"
constexpr int kSirkaPopisuDoplatku = 16;  // "Zbývá doplatit: "

// The name is cut in front of its W-th byte (once) when it is longer than W bytes.
std::string ZalomJmeno(const std::string& jmeno, int sirka) {
    // Example: width 20 and a 25-byte name give the name's first 19 bytes, then CR LF, then the
    // other 6 bytes. Only one cut is made, so the second part may still be longer than the width.
    if (sirka < 1 || jmeno.size() <= static_cast<size_t>(sirka)) return jmeno;
    const size_t zlom = static_cast<size_t>(sirka) - 1;
    return jmeno.substr(0, zlom) + "\r\n" + jmeno.substr(zlom);
}

}  // namespace

// Prints one block for each entry of BlokySouhrnu. Each block comes from a full pass over DBDoklad
// that keeps only the rows the block takes, and each pass leaves the cursor at the end of the
// table.
void VyberHotovosti(std::vector<std::string>& radky) {
    TDataModule1& modul = *DataModule1;
    dbf::TDbf& doklad = modul.DBDoklad;
    // The index follows the same flag that makes BlokySouhrnu split the summary by company.
    doklad.SetIndexName(modul.Konfigurace.PlatbyVeskodkyPodleIDFirmy ? "IDFirmyPoradi" : "Poradi");

    tisk::TiskovyText text(radky, modul);
    const std::string cislo = modul.DBVeskodka.FieldByName("Cislo").AsString();
    const std::string ridic = modul.DBVeskodka.FieldByName("Ridic").AsString();
    // The field references are taken once; each read returns the value of the row the cursor is
    // on.
    const dbf::TField& idFirmy = doklad.FieldByName("IDFirmy");
    const dbf::TField& typDokladu = doklad.FieldByName("TypDokladu");
    const dbf::TField& cisloDokl = doklad.FieldByName("CisloDokl");
    const dbf::TField& jmeno = doklad.FieldByName("Jmeno");
    const dbf::TField& jmeno2 = doklad.FieldByName("Jmeno2");
    const dbf::TField& mesto = doklad.FieldByName("Mesto");
    const dbf::TField& celkemPole = doklad.FieldByName("Celkem");
    const dbf::TField& zaokrNewPole = doklad.FieldByName("ZaokrNew");
    const dbf::TField& zaObalyPole = doklad.FieldByName("ZaObaly");
    const dbf::TField& zaplacenoPole = doklad.FieldByName("Zaplaceno");
    const dbf::TField& zaplSkladPole = doklad.FieldByName("ZaplSklad");

    for (const TBlokSouhrnu& blok :
         BlokySouhrnu(modul.Konfigurace.Firmy, modul.Konfigurace.PlatbyVeskodkyPodleIDFirmy)) {
        // Every block starts again from the first row, because the previous block left the cursor
        // at the end.
        doklad.First();
        double zaplacenoCelkem = 0;
        double obalyCelkem = 0;
        ZahlaviBloku(text, "Výběr hotovosti za veskodku:", cislo, ridic, *blok.Firma);
        text.Vpravo("Celkem");
        text.Vpravo("Za obaly / Zaplaceno");
        for (; !doklad.Eof(); doklad.Next()) {
            if (!blok.BereRadek(idFirmy.AsInteger())) continue;
            const int typ = typDokladu.AsInteger();
            if (typ > kPosledniTypFaktury) {
                text.Text(typ == kVydajovaPlatba ? "Hotovostní platba" : "Příjem hotovosti");
            }
            text.Hodnota("Doklad číslo:", cisloDokl.AsString(), kSirkaPopisuCisla);
            if (!jmeno.AsString().empty()) {
                const std::string cele = sysutils::Trim(jmeno.AsString() + " " + jmeno2.AsString());
                text.TextSeZlomem(ZalomJmeno(cele, text.Sirka()));
            }
            if (!mesto.AsString().empty()) text.Text(mesto.AsString());
            const double znamenko = typ == kVydajovaPlatba ? -1 : 1;
            const double celkem = celkemPole.AsFloat();
            const double zaokrNew = zaokrNewPole.AsFloat();
            const double zaObaly = zaObalyPole.AsFloat();
            const double zaplaceno = zaplacenoPole.AsFloat();
            // The amount collected here is Zaplaceno less ZaplSklad, negated for an expense. For
            // example, 500 and 200 give 300, or -300 for type 998.
            const double vybrano = (zaplaceno - zaplSkladPole.AsFloat()) * znamenko;
            text.Vpravo(tisk::CastkaOrezana(celkem + zaokrNew));
            text.Vpravo(sysutils::Trim(tisk::Castka(zaObaly) + " / " + tisk::Castka(vybrano)));
            if (typ <= kPosledniTypFaktury) {
                // Example: Celkem 1000, ZaokrNew 0.40, ZaObaly 100 and Zaplaceno 600 give 300.40.
                // The line appears only when Prevysuje holds for its size against 0.009.
                const double zbyva = celkem + zaokrNew - zaObaly - zaplaceno;
                if (Prevysuje(std::fabs(zbyva), 0.009)) {
                    text.Hodnota("Zbývá doplatit: ", tisk::CastkaOrezana(zbyva),
                                 kSirkaPopisuDoplatku);
                }
            }
            zaplacenoCelkem += vybrano;
            obalyCelkem += zaObaly * znamenko;
            text.Cara('-');
        }
        text.Prazdny();
        text.Text("Celkem zaplaceno:");
        text.Vpravo(tisk::CastkaOrezana(zaplacenoCelkem));
        text.Text("Za vrácené obaly:");
        text.Vpravo(tisk::CastkaOrezana(obalyCelkem));
        text.Cara('=');
        text.Prazdny(3);
    }
    // Whatever index the loop used, DBDoklad is left on "Poradi".
    doklad.SetIndexName("Poradi");
}
