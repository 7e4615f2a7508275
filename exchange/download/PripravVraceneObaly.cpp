// The returned-packaging rows of a new note: one per document and packaging code of the
// customer's account that has a packaging type for the document's company.
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/lcl/Application.h"

namespace {

// The account lines of every customer, in the table's order, found once instead of
// filtering the account table for every document.
std::unordered_map<int64_t, std::vector<dbf::TBookmark>> RadkyKont(dbf::TDbf& konto) {
    std::unordered_map<int64_t, std::vector<dbf::TBookmark>> radky;
    dbf::TField& adresaID = konto.FieldByName("AdresaID");
    for (konto.First(); !konto.Eof(); konto.Next())
        radky[adresaID.AsLargeInt()].push_back(konto.GetBookmark());
    return radky;
}

// A packaging type as the returned-packaging rows need it.
struct TTypObalu {
    int64_t firma;
    int64_t poradi;
};

// The packaging types of every code in the order the types table shows them: what a master
// link from the account line on the code would show, read once.
std::unordered_map<std::string, std::vector<TTypObalu>> TypyPodleKodu(dbf::TDbf& obaly) {
    std::unordered_map<std::string, std::vector<TTypObalu>> typy;
    dbf::TField& kod = obaly.FieldByName("Kod");
    dbf::TField& firma = obaly.FieldByName("IDFirmy");
    dbf::TField& poradi = obaly.FieldByName("Poradi");
    for (obaly.First(); !obaly.Eof(); obaly.Next())
        typy[kod.AsString()].push_back({firma.AsLargeInt(), poradi.AsLargeInt()});
    return typy;
}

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
            dm.DBVraceneObaly.Cancel();
            dm.DBVraceneObaly.SetIndexName(index);
            prubeh->setValue(0);
            prubeh->setVisible(false);
        }
    } uklid{dm, ProgressBar1, vracene.IndexName()};
    vracene.SetIndexName("");

    konto.SetFiltered(false);
    konto.SetFilter("");
    const auto radkyZakazniku = RadkyKont(konto);
    const auto typyObalu = TypyPodleKodu(obaly);

    struct TPole {
        dbf::TField& pole;
        dbf::TField& zdroj;
    };
    auto pole = [&vracene](dbf::TDbf& zdroj, const char* jmeno) {
        return TPole{vracene.FieldByName(jmeno), zdroj.FieldByName(jmeno)};
    };
    const std::vector<TPole> zKonta = {
        pole(konto, "AdresaID"), pole(konto, "Kod"),     pole(konto, "Nazev"),
        pole(konto, "CenaKAR"),  pole(konto, "ProcDPH"), pole(konto, "IDDPH"),
        pole(konto, "PopisDPH"), pole(konto, "MJ")};
    const std::vector<TPole> zDokladu = {pole(doklad, "Rok"),        pole(doklad, "CisloDokl"),
                                         pole(doklad, "Prijem"),     pole(doklad, "Sklad"),
                                         pole(doklad, "TypDokladu"), pole(doklad, "IDFirmy")};
    dbf::TField& idAdresy = doklad.FieldByName("IDAdresy");
    dbf::TField& idFirmyDokladu = doklad.FieldByName("IDFirmy");
    dbf::TField& kodKonta = konto.FieldByName("Kod");
    dbf::TField& poradi = vracene.FieldByName("Poradi");
    dbf::TField& vraceno = vracene.FieldByName("Vraceno");

    auto kopiruj = [](const std::vector<TPole>& seznam) {
        for (const TPole& p : seznam) {
            if (p.pole.DataType() == dbf::TFieldType::ftString)
                p.pole.SetAsString(p.zdroj.AsString());
            else if (p.pole.DataType() == dbf::TFieldType::ftFloat)
                p.pole.SetAsFloat(p.zdroj.AsFloat());
            else
                p.pole.SetAsLargeInt(p.zdroj.AsLargeInt());
        }
    };

    int pozice = 1;
    std::vector<std::string> kody;
    for (; !doklad.Eof(); doklad.Next()) {
        ProgressBar1->setValue(pozice++);
        // A document without a customer has no account lines.
        if (idAdresy.IsNull()) continue;
        const auto radky = radkyZakazniku.find(idAdresy.AsLargeInt());
        if (radky == radkyZakazniku.end()) continue;
        const int64_t firma = idFirmyDokladu.AsLargeInt();
        kody.clear();
        for (const dbf::TBookmark& radek : radky->second) {
            konto.GotoBookmark(radek);
            const std::string kod = kodKonta.AsString();
            const auto typy = typyObalu.find(kod);
            if (typy == typyObalu.end()) continue;
            for (const TTypObalu& typ : typy->second) {
                if (typ.firma >= 1 && typ.firma != firma) continue;
                if (std::find(kody.begin(), kody.end(), kod) != kody.end()) continue;
                vracene.Append();
                poradi.SetAsLargeInt(typ.poradi);
                vraceno.SetAsFloat(0);
                kopiruj(zKonta);
                kopiruj(zDokladu);
                vracene.Post();
                kody.push_back(kod);
            }
        }
    }
}
