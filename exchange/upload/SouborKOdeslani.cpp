// The transfer file of one company: header, document blocks with their returned packaging, and
// the byte sum the upload announces.
#include <cmath>

#include <QLabel>

#include "core/datamodule/DataModule1.h"
#include "exchange/upload/PosliDataForm.h"
#include "exchange/upload/SouborPrenosu.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// A print date at or below this value counts as absent, and the DatTisku element is left out.
constexpr double NejmensiDatumTisku = 1e-7;  // a print date is recorded above this

// A null field gives an empty element; otherwise the value is written as integer text.
std::string CeleCislo(const dbf::TField& pole) {
    return pole.IsNull() ? std::string() : sysutils::IntToStr(pole.AsLargeInt());
}

std::string Cislo(const dbf::TField& pole) {
    return pole.IsNull() ? std::string() : sysutils::FloatToStr(pole.AsFloat());
}

// The time follows the date unless its hours, minutes and seconds are all zero.
std::string DatumACas(const dbf::TField& pole) {
    // Example: a value with a fractional part of .0 decodes to 00:00:00 and only the date is
    // written; .5 decodes to 12:00:00 and the date and time are written.
    const sysutils::TDateTime hodnota = pole.AsFloat();
    int hodiny, minuty, sekundy, milisekundy;
    sysutils::DecodeTime(hodnota, hodiny, minuty, sekundy, milisekundy);
    return hodiny != 0 || minuty != 0 || sekundy != 0 ? sysutils::DateTimeToStr(hodnota)
                                                      : sysutils::DateToStr(hodnota);
}

// Halves round upwards: 0.5 counts, -0.5 does not.
bool VracenoSePocita(double vraceno) {
    // floor(v + 0.5): 0.5 gives 1 and counts, 0.4 and -0.5 give 0 and do not, -0.6 gives -1 and
    // counts.
    return std::floor(vraceno + 0.5) != 0;
}

// The DBDoklad fields a document block reads, looked up once per file.
struct TPoleDokladu {
    // The references stay bound to the table's field objects, so each read gives the current row's
    // value as the cursor moves.
    explicit TPoleDokladu(dbf::TDbf& t)
        : IDFirmy(t.FieldByName("IDFirmy")),
          Prijem(t.FieldByName("Prijem")),
          Sklad(t.FieldByName("Sklad")),
          Rok(t.FieldByName("Rok")),
          TypDokladu(t.FieldByName("TypDokladu")),
          CisloDokl(t.FieldByName("CisloDokl")),
          VarSymb(t.FieldByName("VarSymb")),
          DatTisku(t.FieldByName("DatTisku")),
          ICO(t.FieldByName("ICO")),
          DIC(t.FieldByName("DIC")),
          Poznamka2(t.FieldByName("Poznamka2")),
          Zaplaceno(t.FieldByName("Zaplaceno")),
          ZaplSklad(t.FieldByName("ZaplSklad")),
          ZaObaly(t.FieldByName("ZaObaly")) {}

    dbf::TField& IDFirmy;
    dbf::TField& Prijem;
    dbf::TField& Sklad;
    dbf::TField& Rok;
    dbf::TField& TypDokladu;
    dbf::TField& CisloDokl;
    dbf::TField& VarSymb;
    dbf::TField& DatTisku;
    dbf::TField& ICO;
    dbf::TField& DIC;
    dbf::TField& Poznamka2;
    dbf::TField& Zaplaceno;
    dbf::TField& ZaplSklad;
    dbf::TField& ZaObaly;
};

// The returned-packaging rows of the current document.
std::string FiltrDokladu(const TPoleDokladu& d) {
    // Example: a document with CisloDokl 17 and Rok 24 gives "(CisloDokl = 17) and (Rok = 24) and
    // ..." with the other three keys added the same way.
    auto hodnota = [](const dbf::TField& pole) { return sysutils::IntToStr(pole.AsLargeInt()); };
    return "(CisloDokl = " + hodnota(d.CisloDokl) + ") and (Rok = " + hodnota(d.Rok) +
           ") and (TypDokladu = " + hodnota(d.TypDokladu) + ") and (Sklad = " +
           hodnota(d.Sklad) + ") and (Prijem = " + hodnota(d.Prijem) + ")";
}

// The document filter of DBVraceneObaly. It stays on from one document to the next (switching
// it off in between would order the whole table for nothing) and is switched off and emptied
// after the last one, also after an error, so that no screen is left with one document's rows.
class TFiltrObalu {
  public:
    explicit TFiltrObalu(dbf::TDbf& obaly) : obaly_(obaly) {}
    // It runs during unwinding after an error, so its own failure is swallowed; it does nothing
    // once the table is inactive.
    ~TFiltrObalu() {
        if (!nastaven_ || !obaly_.Active()) return;
        try {
            Zrus();
        } catch (...) {
        }
    }
    TFiltrObalu(const TFiltrObalu&) = delete;
    TFiltrObalu& operator=(const TFiltrObalu&) = delete;

    void Nastav(const std::string& filtr) {
        // The flag is set before the calls, so if they throw, the destructor still tries to switch
        // the filter off.
        nastaven_ = true;
        obaly_.SetFilter(filtr);
        obaly_.SetFiltered(true);
    }
    void Zrus() {
        // A second call does nothing, so the destructor is a no-op after an explicit Zrus.
        if (!nastaven_) return;
        nastaven_ = false;
        obaly_.SetFiltered(false);
        obaly_.SetFilter("");
    }

  private:
    dbf::TDbf& obaly_;
    bool nastaven_ = false;
};

}  // namespace

int TPosliDataForm::VytvorSouborKOdeslani(TAdrInfo firma) {
    std::unique_ptr<TSouborPrenosu> soubor;
    try {
        dbf::TDbf& hlavicka = DataModule1->DBVeskodka;
        // Cleared first, so if building the name throws, JmenoSouboru stays empty and UklidPoFirme
        // deletes nothing.
        JmenoSouboru.clear();
        JmenoSouboru = JmenoSouboruKOdeslani(hlavicka.FieldByName("Cislo").AsString(), firma);
        ZobrazStav("Vytváření souboru k odeslání.");
        lcl::Screen.SetCursor(lcl::crHourGlass);
        // The header fields below are read from the first row.
        hlavicka.First();
        soubor = std::make_unique<TSouborPrenosu>(CestaSouboru());

        // The first argument of each call is the indentation of the line.
        soubor->Radek(0, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
        soubor->Radek(2, "<Transfer>");
        soubor->Prvek(4, "Verze", "1.16");
        soubor->Prvek(4, "Autor", "VarevizoDID");
        soubor->Radek(4, "<Veskodky>");
        soubor->Radek(6, "<Veskodka>");
        soubor->Radek(8, "<HlavickaVeskodky>");
        soubor->Prvek(10, "Cislo", CeleCislo(hlavicka.FieldByName("Cislo")));
        soubor->Prvek(10, "IDRidice", DataModule1->Konfigurace.Pripojeni.IDRidice);
        soubor->Prvek(10, "Ridic", hlavicka.FieldByName("Ridic").AsString());
        soubor->Radek(8, "</HlavickaVeskodky>");
        soubor->Radek(8, "<DokladyVeskodky>");
        // A file with no documents is still written and closed; OdesliFirmu then skips it and
        // UklidPoFirme deletes it.
        const int pocet = ZapisDoklady(*soubor, firma);
        soubor->Radek(8, "</DokladyVeskodky>");
        soubor->Radek(6, "</Veskodka>");
        soubor->Radek(4, "</Veskodky>");
        soubor->Radek(2, "</Transfer>");
        soubor->Zavri();

        ZobrazStav("Soubor připraven.");
        lcl::Application.ProcessMessages();
        lcl::Screen.SetCursor(lcl::crDefault);
        return pocet;
    } catch (const std::exception& chyba) {
        const std::string text = chyba.what();
        lcl::Screen.SetCursor(lcl::crDefault);
        ZobrazStav("Při přípravě souboru došlo k chybě.");
        lcl::Application.ProcessMessages();
        // A partly written file stays on disk under JmenoSouboru until UklidPoFirme deletes it.
        soubor.reset();
        DataModule1->ZapisDoLogu("Chyba TPosliDataForm.VytvorSouborKOdeslani: " + text);
        lcl::MessageBox(this, "Chyba: " + text + " při " + Label3->text().toStdString(),
                        "Odesílání dat", lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
        // -1 makes OdesliFirmu end the whole pass.
        return -1;
    }
}

int TPosliDataForm::ZapisDoklady(TSouborPrenosu& soubor, const TAdrInfo& firma) {
    dbf::TDbf& doklady = DataModule1->DBDoklad;
    dbf::TDbf& obaly = DataModule1->DBVraceneObaly;
    const TPoleDokladu d(doklady);
    int pocet = 0;
    TFiltrObalu filtr(obaly);
    doklady.First();
    while (!doklady.Eof()) {
        // Every DBDoklad row is scanned, and only this company's rows are written.
        if (d.IDFirmy.AsLargeInt() == firma.ID) {
            soubor.Radek(10, "<Doklad>");
            // Only 1 gives "TRUE"; any other value gives "False".
            soubor.Prvek(12, "Prijem", d.Prijem.AsLargeInt() == 1 ? "TRUE" : "False");
            soubor.Prvek(12, "Sklad", CeleCislo(d.Sklad));
            soubor.Prvek(12, "Rok", CeleCislo(d.Rok));
            soubor.Prvek(12, "TypDokladu", CeleCislo(d.TypDokladu));
            soubor.Prvek(12, "CisloDokl", CeleCislo(d.CisloDokl));
            soubor.Prvek(12, "VarSymb", d.VarSymb.AsString());
            if (d.DatTisku.AsFloat() > NejmensiDatumTisku) {
                soubor.Prvek(12, "DatTisku", DatumACas(d.DatTisku));
            }
            soubor.Prvek(12, "ICO", d.ICO.AsString());
            soubor.Prvek(12, "DIC", d.DIC.AsString());
            soubor.Prvek(12, "Poznamka2", d.Poznamka2.AsString());
            soubor.Prvek(12, "Zaplaceno",
                         sysutils::FloatToStr(d.Zaplaceno.AsFloat() - d.ZaplSklad.AsFloat()));
            soubor.Prvek(12, "ZaObaly", Cislo(d.ZaObaly));

            // The filter is replaced for each document, and First puts ZapisVraceneObaly on its
            // first matching row.
            filtr.Nastav(FiltrDokladu(d));
            obaly.First();
            soubor.Radek(12, "<VRACENEOBALY>");
            ZapisVraceneObaly(soubor);
            soubor.Radek(12, "</VRACENEOBALY>");
            soubor.Radek(10, "</Doklad>");
            ++pocet;
        }
        doklady.Next();
    }
    // Switched off explicitly on success; the destructor covers the error paths.
    filtr.Zrus();
    return pocet;
}

void TPosliDataForm::ZapisVraceneObaly(TSouborPrenosu& soubor) {
    dbf::TDbf& obaly = DataModule1->DBVraceneObaly;
    const dbf::TField& kod = obaly.FieldByName("Kod");
    const dbf::TField& cena = obaly.FieldByName("CenaKAR");
    const dbf::TField& vraceno = obaly.FieldByName("Vraceno");
    // Writes from the current row to the end, which is why the caller calls First before it.
    while (!obaly.Eof()) {
        if (VracenoSePocita(vraceno.AsFloat())) {
            soubor.Radek(14, "<Obal>");
            soubor.Prvek(16, "Kod", kod.AsString());
            soubor.Prvek(16, "Cena", Cislo(cena));
            soubor.Prvek(16, "Vraceno", Cislo(vraceno));
            soubor.Radek(14, "</Obal>");
        }
        obaly.Next();
    }
}

// Example: the bytes "AB" give 65 + 66 = 131 and so "131". Bytes count as unsigned, so values
// above 127 add their full value.
std::string TPosliDataForm::SoucetBajtuSouboru() {
    const std::string obsah = ObsahSouboru();
    uint64_t soucet = 0;
    for (unsigned char bajt : obsah) soucet += bajt;
    return std::to_string(soucet);
}
