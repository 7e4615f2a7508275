// The returned-packaging rows of a new note: one per document and packaging code of the
// customer's account that has a packaging type for the document's company.
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/lcl/Application.h"

namespace {

// A text field's value as AsString gives it, without a copy.
std::string_view Text(const dbf::TField& pole) {
    return dbf::codec::TrimTrailingBlanks(pole.RawValue());
}

// A number's text without the blanks (and NUL bytes) around it, as a number field is read.
std::string_view CisloText(const dbf::TField& pole) {
    return dbf::codec::TrimBlanks(pole.RawValue());
}

// A packaging type as the returned-packaging rows need it.
struct TTypObalu {
    int64_t firma;
    int64_t poradi;
    std::string poradiText;  // as the types table holds it
};

// The codes that have packaging types, numbered, with their types in the order the types
// table shows them: what a master link from the account line on the code would show, read
// once.
class TKodyObalu {
  public:
    explicit TKodyObalu(dbf::TDbf& obaly) {
        dbf::TField& kod = obaly.FieldByName("Kod");
        dbf::TField& firma = obaly.FieldByName("IDFirmy");
        dbf::TField& poradi = obaly.FieldByName("Poradi");
        for (obaly.First(); !obaly.Eof(); obaly.Next()) {
            const auto [it, novy] =
                cisla_.try_emplace(kod.AsString(), static_cast<int>(typy_.size()));
            if (novy) typy_.emplace_back();
            typy_[static_cast<size_t>(it->second)].push_back(
                {firma.AsLargeInt(), poradi.AsLargeInt(), std::string(CisloText(poradi))});
        }
    }

    // The code's number, -1 for a code without packaging types.
    int Cislo(std::string_view kod) const {
        const auto it = cisla_.find(kod);
        return it == cisla_.end() ? -1 : it->second;
    }
    size_t Pocet() const { return typy_.size(); }
    // The first type of the code that serves the company (a type of company 0 or less serves
    // every company); nullptr when none does.
    const TTypObalu* ProFirmu(int cislo, int64_t firma) const {
        for (const TTypObalu& typ : typy_[static_cast<size_t>(cislo)])
            if (typ.firma < 1 || typ.firma == firma) return &typ;
        return nullptr;
    }

  private:
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view kod) const { return std::hash<std::string_view>{}(kod); }
    };
    std::unordered_map<std::string, int, THash, std::equal_to<>> cisla_;
    std::vector<std::vector<TTypObalu>> typy_;
};

// An account line whose code has packaging types (the other lines give no rows).
struct TRadekKonta {
    int64_t adresa;
    uint32_t poradi;  // position in the account table, which keeps the lines' order
    int kod;
    dbf::TBookmark radek;
    bool operator<(const TRadekKonta& b) const {
        return adresa != b.adresa ? adresa < b.adresa : poradi < b.poradi;
    }
};

// The account lines of every customer in the table's order, sorted by customer, found once
// instead of filtering the account table for every document.
std::vector<TRadekKonta> RadkyKont(dbf::TDbf& konto, const TKodyObalu& kody) {
    std::vector<TRadekKonta> radky;
    radky.reserve(static_cast<size_t>(konto.RecordCount()));
    dbf::TField& adresaID = konto.FieldByName("AdresaID");
    dbf::TField& kod = konto.FieldByName("Kod");
    uint32_t poradi = 0;
    for (konto.First(); !konto.Eof(); konto.Next(), ++poradi) {
        const int cislo = kody.Cislo(Text(kod));
        if (cislo >= 0)
            radky.push_back({adresaID.AsLargeInt(), poradi, cislo, konto.GetBookmark()});
    }
    if (!std::is_sorted(radky.begin(), radky.end())) std::sort(radky.begin(), radky.end());
    return radky;
}

// A field of the new row and the field of the same name it is copied from, converted by the
// new row's field kind, from the source's current record. A number that the source holds in
// the form the new row's field stores it goes in as it stands, without being read and
// formatted again; any other number (a blank one too) goes through its value.
class TKopie {
  public:
    TKopie(dbf::TDbf& cil, dbf::TDbf& zdroj, const char* jmeno)
        : cil_(cil.FieldByName(jmeno)), zdroj_(zdroj.FieldByName(jmeno)) {
        const bool zdrojCislo = zdroj_.DbfType() == 'N' || zdroj_.DbfType() == 'F';
        if (cil_.DataType() == dbf::TFieldType::ftString) {
            druh_ = zdroj_.DbfType() == 'C' ? TDruh::Text : TDruh::JinyText;
        } else if (cil_.DataType() == dbf::TFieldType::ftFloat) {
            druh_ = TDruh::Cislo;
            bezPrevodu_ = zdrojCislo;
        } else {
            druh_ = TDruh::CeleCislo;
            // A whole number written to a field with decimals drops the source's decimals.
            bezPrevodu_ = zdrojCislo && cil_.Precision() == 0;
        }
    }

    // The source's bytes on its current record, kept for every row made from that record.
    void Nacti() {
        if (druh_ == TDruh::Text) {
            // Its blanks at the end are the padding the field writes, and bytes past the new
            // row's width are cut off; a NUL byte among them would be written as a blank.
            const std::string_view bajty = zdroj_.RawValue().substr(0, cil_.Size());
            text_ = std::memchr(bajty.data(), '\0', bajty.size()) == nullptr
                        ? bajty
                        : dbf::codec::TrimTrailingBlanks(bajty);
        } else if (druh_ != TDruh::JinyText) {
            text_ = CisloText(zdroj_);
        }
    }

    // The source is still on the record read last.
    void Zapis() const {
        switch (druh_) {
            case TDruh::Text:
                cil_.SetAsString(text_);
                break;
            case TDruh::JinyText:
                cil_.SetAsString(zdroj_.AsString());
                break;
            case TDruh::Cislo:
                if (!bezPrevodu_ || !cil_.SetAsStoredNumberText(text_))
                    cil_.SetAsFloat(zdroj_.AsFloat());
                break;
            case TDruh::CeleCislo:
                if (!bezPrevodu_ || !cil_.SetAsStoredNumberText(text_))
                    cil_.SetAsLargeInt(zdroj_.AsLargeInt());
                break;
        }
    }

  private:
    enum class TDruh { Text, JinyText, Cislo, CeleCislo };
    dbf::TField& cil_;
    dbf::TField& zdroj_;
    TDruh druh_;
    bool bezPrevodu_ = false;
    std::string_view text_;  // in the source's record, which stays where it is
};

}  // namespace

void TFormNactiVesk::PripravVraceneObaly() {
    TDataModule1& dm = *DataModule1;
    dbf::TDbf& doklad = dm.DBDoklad;
    dbf::TDbf& konto = dm.DBObalKonto;
    dbf::TDbf& obaly = dm.DBObaly;
    dbf::TDbf& vracene = dm.DBVraceneObaly;

    doklad.First();
    ZobrazStav("Příprava databáze vrácených obalů.");
    lcl::Application.ProcessMessages();
    ProgressBar1->setValue(1);
    ProgressBar1->setMaximum(doklad.RecordCount());
    ProgressBar1->setVisible(true);

    // The rows go in in the order of the file: no index order is kept up to date while they
    // are added (the tags' keys are, for the index file).
    struct TUklid {
        TDataModule1& dm;
        QProgressBar* prubeh;
        std::string index;
        ~TUklid() {
            dm.DBObalKonto.SetFiltered(false);
            if (dm.DBVraceneObaly.Active()) dm.DBVraceneObaly.Cancel();
            dm.DBVraceneObaly.SetIndexName(index);
            prubeh->setValue(0);
            prubeh->setVisible(false);
        }
    } uklid{dm, ProgressBar1, vracene.IndexName()};
    vracene.SetIndexName("");

    konto.SetFiltered(false);
    konto.SetFilter("");
    const TKodyObalu kodyObalu(obaly);
    const std::vector<TRadekKonta> radkyKont = RadkyKont(konto, kodyObalu);

    std::vector<TKopie> zKonta, zDokladu;
    for (const char* jmeno :
         {"AdresaID", "Kod", "Nazev", "CenaKAR", "ProcDPH", "IDDPH", "PopisDPH", "MJ"})
        zKonta.emplace_back(vracene, konto, jmeno);
    for (const char* jmeno : {"Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu", "IDFirmy"})
        zDokladu.emplace_back(vracene, doklad, jmeno);
    dbf::TField& idAdresy = doklad.FieldByName("IDAdresy");
    dbf::TField& idFirmyDokladu = doklad.FieldByName("IDFirmy");
    dbf::TField& poradi = vracene.FieldByName("Poradi");
    dbf::TField& vraceno = vracene.FieldByName("Vraceno");
    // The packaging type's order goes in as the types table holds it when the row's field
    // stores it so (a whole number, as a field without decimals holds it).
    const dbf::TField& poradiTypu = obaly.FieldByName("Poradi");
    const bool poradiBezPrevodu =
        (poradiTypu.DbfType() == 'N' || poradiTypu.DbfType() == 'F') && poradi.Precision() == 0;

    // For each code, the last document that got its row: each code once per document.
    std::vector<int> kodMaRadek(kodyObalu.Pocet(), 0);
    // The bar shows its percentage: it is set each hundredth of the documents and at the last
    // one, the steps at which it paints, instead of at every document (a set costs the bar's
    // style lookups even when it does not paint).
    const int pocetDokladu = ProgressBar1->maximum();
    const int krokPrubehu = std::max(1, pocetDokladu / 100);
    int nastaveno = 1;
    int pozice = 1;
    for (; !doklad.Eof(); doklad.Next()) {
        const int cisloDokladu = pozice++;
        if (cisloDokladu - nastaveno >= krokPrubehu || cisloDokladu == pocetDokladu) {
            ProgressBar1->setValue(cisloDokladu);
            nastaveno = cisloDokladu;
        }
        // A document without a customer has no account lines.
        if (idAdresy.IsNull()) continue;
        const int64_t adresa = idAdresy.AsLargeInt();
        auto radek = std::lower_bound(radkyKont.begin(), radkyKont.end(), adresa,
                                      [](const TRadekKonta& r, int64_t a) { return r.adresa < a; });
        const int64_t firma = idFirmyDokladu.AsLargeInt();
        bool dokladNacten = false;
        for (; radek != radkyKont.end() && radek->adresa == adresa; ++radek) {
            if (kodMaRadek[static_cast<size_t>(radek->kod)] == cisloDokladu) continue;
            const TTypObalu* typ = kodyObalu.ProFirmu(radek->kod, firma);
            if (typ == nullptr) continue;
            if (!dokladNacten) {
                for (TKopie& k : zDokladu) k.Nacti();
                dokladNacten = true;
            }
            konto.GotoBookmark(radek->radek);
            vracene.Append();
            if (!poradiBezPrevodu || !poradi.SetAsStoredNumberText(typ->poradiText))
                poradi.SetAsLargeInt(typ->poradi);
            vraceno.SetAsFloat(0);
            for (TKopie& k : zKonta) {
                k.Nacti();
                k.Zapis();
            }
            for (const TKopie& k : zDokladu) k.Zapis();
            vracene.Post();
            kodMaRadek[static_cast<size_t>(radek->kod)] = cisloDokladu;
        }
    }
}
