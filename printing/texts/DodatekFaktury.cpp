// The invoice supplement: the document's dates, its returned packaging, the packaging VAT by
// rate, the document's VAT with the packaging deducted, the totals and the signature lines.
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "core/tables/FiltrDokladu.h"
#include "core/tables/PorovnaniCastek.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/texts/DPHObalu.h"
#include "printing/texts/MaskyCisel.h"
#include "printing/texts/TiskovyText.h"
#include "printing/texts/TypyHotovostnichDokladu.h"

namespace {

using tisk::kUniverzalniPrijemObalu;
// Passed as k to Hodnota, so each totals value is padded to the line width less 16.
constexpr int kSirkaPopisuSouctu = 16;

// A VAT line: the label, then base and tax in the money mask (not trimmed) to the width.
void RadekDPH(tisk::TiskovyText& text, TDataModule1& modul, const std::string& popis, double zaklad,
              double dan) {
    // The untrimmed money mask keeps the base and tax columns of all VAT lines aligned. The
    // label's byte length is taken off the width.
    text.Text(popis + modul.DoplnZleva(tisk::Castka(zaklad) + " / " + tisk::Castka(dan), ' ',
                                       text.SirkaBez(static_cast<long long>(popis.size()))));
}

// Appends a zero VAT row with the document's key for every packaging rate the document's
// VAT rows lack.
void DoplnRadkyDPH(TDataModule1& modul, const TDPHObalyArr& sazby) {
    // For each packaging rate, the VAT rows are scanned from the first with the same 0.01
    // tolerance that NajdiSazbu uses later. Every rate added here is therefore found again when
    // the deductions are made.
    dbf::TDbf& dph = modul.DBDoklDPH;
    dbf::TDbf& doklad = modul.DBDoklad;
    for (const TDPHObaly& sazba : sazby) {
        bool nalezena = false;
        for (dph.First(); !dph.Eof(); dph.Next()) {
            if (std::fabs(dph.FieldByName("Procento").AsFloat() - sazba.Procento) < 0.01) {
                nalezena = true;
                break;
            }
        }
        if (nalezena) continue;
        // The new row's Poradi is the physical record count taken before Append.
        const int poradi = dph.PhysicalRecordCount();
        dph.Append();
        // The document's own year keeps the row in the document's key, so the document
        // filter finds it now and on every later print.
        for (const char* pole : {"Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu"}) {
            dph.FieldByName(pole).SetAsLargeInt(doklad.FieldByName(pole).AsLargeInt());
        }
        dph.FieldByName("Poradi").SetAsInteger(poradi);
        dph.FieldByName("Zaklad").SetAsFloat(0);
        dph.FieldByName("Dan").SetAsFloat(0);
        dph.FieldByName("Procento").SetAsFloat(sazba.Procento);
        dph.Post();
    }
}

// Takes the document filter off the returned packaging when the supplement ends, also when an
// error ends it early.
class FiltrObalu {
  public:
    // The filter is on from construction until Zrus or the destructor runs.
    FiltrObalu(dbf::TDbf& obaly, const std::string& filtr) : obaly_(obaly) {
        obaly_.SetFilter(filtr);
        obaly_.SetFiltered(true);
    }
    ~FiltrObalu() {
        if (zrusen_) return;
        try {
            Zrus();
        } catch (...) {
            // The error that ended the supplement is the one reported.
        }
    }
    FiltrObalu(const FiltrObalu&) = delete;
    FiltrObalu& operator=(const FiltrObalu&) = delete;

    // The flag is set first, so the destructor does not repeat the call even when SetFiltered
    // throws here.
    void Zrus() {
        zrusen_ = true;
        obaly_.SetFiltered(false);
        obaly_.SetFilter("");
    }

  private:
    dbf::TDbf& obaly_;
    bool zrusen_ = false;
};

}  // namespace

// The packaging is listed from DBVraceneObaly under the document filter, while its value and its
// VAT per rate are summed. The document's VAT rows are then printed with the packaging's share
// taken off. ZaObaly is stored again when it differs from the sum, and the totals close the text.
void TDataModule1::DodatekFaktury(std::vector<std::string>& radky) {
    TDPHObalyArr sazby;
    double soucetObalu = 0;
    bool maObaly = false;
    tisk::TiskovyText text(radky, *this);

    FiltrObalu filtrObalu(DBVraceneObaly, FiltrDokladu(DBDoklad));

    const int typ = DBDoklad.FieldByName("TypDokladu").AsInteger();
    const dbf::TField& datOdeslan = DBDoklad.FieldByName("DatOdeslan");
    const std::string varSymb = DBDoklad.FieldByName("VarSymb").AsString();
    text.Text("Dodatek k fak. č.: " + DBDoklad.FieldByName("CisloDokl").AsString());
    if (!varSymb.empty()) text.Text("Var. sym.: " + varSymb);
    text.Prazdny();
    text.Text("Datum vystavení: " + datOdeslan.AsString());
    text.Text("DUZP           : " + DBDoklad.FieldByName("DATUMZDANI").AsString());
    text.Text("Datum splatn.  : " +
              sysutils::DateToStr(datOdeslan.AsDateTime() +
                                  DBDoklad.FieldByName("Splatnost").AsInteger()));
    text.Prazdny();
    if (typ == kUniverzalniPrijemObalu) {
        text.Text("Text:");
        text.Zalomeny(DBDoklad.FieldByName("Poznamka2").AsString());
    }
    text.Text("Vrácené obaly:");
    text.Text("Název");
    text.Vpravo("Vráceno ks / Cena / Hodnota");

    // maObaly is set for every filtered row, including rows skipped below. The "Obaly převzal"
    // line therefore depends on rows existing, not on their quantities.
    for (DBVraceneObaly.First(); !DBVraceneObaly.Eof(); DBVraceneObaly.Next()) {
        maObaly = true;
        const double vraceno = DBVraceneObaly.FieldByName("Vraceno").AsFloat();
        // Rows where Dosahuje fails for the quantity's size against 0.01 get no line, no value and
        // no VAT entry.
        if (!Dosahuje(std::fabs(vraceno), 0.01)) continue;
        const double cena = DBVraceneObaly.FieldByName("CenaKAR").AsFloat();
        text.Text(DBVraceneObaly.FieldByName("Nazev").AsString());
        soucetObalu += vraceno * cena;
        text.Vpravo(tisk::MnozstviOrezane(vraceno) + " / " + tisk::CastkaOrezana(cena) + " / " +
                    tisk::CastkaOrezana(vraceno * cena));
        PrictiDPHObalu(sazby, DBVraceneObaly.FieldByName("ProcDPH").AsFloat(), cena, vraceno);
    }

    text.Prazdny(2);
    text.Text("Vyúčtování DPH za obaly");
    text.Vpravo("Základ / Daň");
    for (const TDPHObaly& sazba : sazby) {
        const double zaklad = sazba.Celkem - sazba.Dan;
        // Packaging VAT is shown negated, as a deduction. For example, a total of 121 at 21 % with
        // a tax of 21 prints a base of -100.00 and a tax of -21.00. When Dosahuje fails for the
        // tax's size, the tax is shown as stored, and so is the base when Dosahuje also fails for
        // the total's size.
        double b = -zaklad;
        double d = -sazba.Dan;
        if (!Dosahuje(std::fabs(sazba.Dan), 0.01)) {
            d = sazba.Dan;
            if (!Dosahuje(std::fabs(sazba.Celkem), 0.01)) b = zaklad;
        }
        RadekDPH(text, *this, tisk::Sazba(sazba.Procento) + "%", b, d);
    }
    // The packaging part ends here; after this the destructor leaves the table as Zrus set it.
    filtrObalu.Zrus();

    text.Prazdny();
    text.Text("Celkové vyúčtování DPH:");
    text.Vpravo("Základ / Daň");
    // Rows are added before the loop so that each packaging rate has a document VAT row to be
    // deducted from, including a rate that the document's goods lack.
    DoplnRadkyDPH(*this, sazby);
    const double zaokrNew = DBDoklad.FieldByName("ZaokrNew").AsFloat();
    for (DBDoklDPH.First(); !DBDoklDPH.Eof(); DBDoklDPH.Next()) {
        const double procento = DBDoklDPH.FieldByName("Procento").AsFloat();
        std::string popis = DBDoklDPH.FieldByName("Popis").AsString();
        if (popis.empty()) popis = tisk::Sazba(procento) + "%";
        const int k = NajdiSazbu(sazby, procento);
        // ZaokrNew is taken off the base only of rows whose rate is below 0.01.
        const double zaokrouhleni = procento < 0.01 ? zaokrNew : 0;
        double b = DBDoklDPH.FieldByName("Zaklad").AsFloat() - zaokrouhleni;
        double d = DBDoklDPH.FieldByName("Dan").AsFloat();
        // Example: a 21 % row with base 500 and tax 105, less packaging with a total of 121 and a
        // tax of 21, prints 400.00 / 84.00.
        if (k != -1) {
            b -= sazby[k].Celkem - sazby[k].Dan;
            d -= sazby[k].Dan;
        }
        RadekDPH(text, *this, popis, b, d);
    }

    // ZaObaly is rewritten only when Dosahuje holds for its difference from the listed sum against
    // 0.01. The totals below read the stored value.
    if (Dosahuje(std::fabs(soucetObalu - DBDoklad.FieldByName("ZaObaly").AsFloat()), 0.01)) {
        DBDoklad.Edit();
        DBDoklad.FieldByName("ZaObaly").SetAsFloat(soucetObalu);
        DBDoklad.Post();
    }

    const double celkem = DBDoklad.FieldByName("Celkem").AsFloat();
    const double zaObaly = DBDoklad.FieldByName("ZaObaly").AsFloat();
    const double zaplSklad = DBDoklad.FieldByName("ZaplSklad").AsFloat();
    const double zaplaceno = DBDoklad.FieldByName("Zaplaceno").AsFloat();
    auto hodnota = [&](const char* popis, double castka) {
        text.Hodnota(popis, tisk::CastkaOrezana(castka), kSirkaPopisuSouctu);
    };
    text.Prazdny();
    hodnota("Celkem k úhradě:", celkem);
    // The amount is negated as a deduction only when Dosahuje holds for its size against 0.01;
    // otherwise it is printed as stored.
    hodnota("Za obaly       :", Dosahuje(std::fabs(zaObaly), 0.01) ? -zaObaly : zaObaly);
    hodnota("Zaplaceno dříve:", zaplSklad);
    if (Prevysuje(std::fabs(zaokrNew), 0.0099)) hodnota("Zaokrouhlení   :", zaokrNew);
    hodnota("Zaplaceno      :", zaplaceno - zaplSklad);
    // Example: Celkem 1000, ZaObaly 121, Zaplaceno 800 and ZaokrNew 0.30 leave 79.30.
    const double zbyva = celkem - zaObaly - zaplaceno + zaokrNew;
    if (Prevysuje(std::fabs(zbyva), 0.01)) hodnota("Zbývá k úhradě :", zbyva);
    text.Prazdny();
    const std::string& poznamka = Konfigurace.PoznamkaUniverzalniPrijem;
    if (!poznamka.empty()) {
        text.Prazdny();
        text.Zalomeny(poznamka);
        text.Prazdny();
    }
    if (maObaly) {
        text.Text("Obaly převzal  :");
        text.Prazdny();
    }
    text.Text("Podpis         :");
    text.Prazdny(3);
}
