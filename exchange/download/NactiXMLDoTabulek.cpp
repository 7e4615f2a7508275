// The delivery-note import: the XML document into the seven tables.
#include <QLabel>
#include <QProgressBar>
#include <array>
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/download/NovaVeskodka.h"
#include "exchange/download/PoleTabulek.h"
#include "exchange/download/PrijataData.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/sysutils/Worker.h"
#include "platform/xml/XmlErrorText.h"

namespace {

// A child carrying at least one attribute is a value of its record.
bool JeHodnota(pugi::xml_node uzel) {
    // Both tests are needed. Text and comment nodes have no attributes, and an element with no
    // attribute counts as structure rather than as a value, so NactiAdresu can still recognise a
    // nested OBALOVEKONTO list.
    return uzel.type() == pugi::node_element && uzel.first_attribute();
}

// A record with anything in it: a child, or text kept as its value.
bool MaObsah(pugi::xml_node uzel) { return uzel.first_child() || *uzel.value() != 0; }

// The comparison ignores letter case, so "TabDph" matches "TABDPH".
bool JmenoVelkymi(pugi::xml_node uzel, std::string_view jmeno) {
    return sysutils::SameText(uzel.name(), jmeno);
}

// Leading text kept as the list's value stood at the first position among its children.
int PrvniPozice(pugi::xml_node seznam) { return *seznam.value() != 0 ? 1 : 0; }

// Only the year is kept; it fills Rok of each document and of the document's VAT lines from
// DatZadano.
int RokData(dbf::TField& datum) {
    int rok = 0, mesic = 0, den = 0;
    sysutils::DecodeDate(datum.AsDateTime(), rok, mesic, den);
    return rok;
}

}  // namespace

// Order matters: the parse comes first, then TNovaVeskodka points the tables at the staging
// folder, then the fill, then PripravVraceneObaly and Prevezmi. Any throw before Prevezmi runs
// nova's destructor, which drops the staged files.
void TFormNactiVesk::NactiXMLDoTabulek() {
    TDataModule1& dm = *DataModule1;
    ProgressBar1->setMaximum(6);
    ProgressBar1->setVisible(true);
    ProgressBar1->setValue(1);
    struct TSkryjPrubeh {  // an import that fails leaves no progress showing
        QProgressBar* prubeh;
        ~TSkryjPrubeh() { prubeh->setVisible(false); }
    } skryj{ProgressBar1};

    // Parsed in the received buffer itself; line breaks stay CR LF, no DTD is ever loaded.
    pugi::xml_document dokument;
    const unsigned volby = VolbyParseru(zlomyVHodnotach_);
    // load_buffer_inplace parses inside PrijataData's own storage, so node names and values point
    // into it; PrijataData must stay unchanged until dokument.reset().
    const pugi::xml_parse_result vysledek = dokument.load_buffer_inplace(
        PrijataData.data(), PrijataData.size(), volby, pugi::encoding_utf8);
    // A failed parse throws before TNovaVeskodka exists, so the previous note's files are never
    // touched; the message gives the error text and the byte offset.
    if (!vysledek) {
        throw sysutils::Exception("Veskodku nelze přečíst: " + xml::XmlErrorText(vysledek.status) +
                                  " (bajt " + std::to_string(vysledek.offset) + ")");
    }
    ProgressBar1->setValue(2);

    TNovaVeskodka nova(dm);
    // The lookups hold pointers to the staged tables' fields. zahodPole is declared after nova, so
    // pole_ is cleared before nova's destructor closes those tables.
    pole_ = std::make_unique<TPoleTabulek>(dm);
    struct TZahodPole {
        std::unique_ptr<TPoleTabulek>& pole;
        ~TZahodPole() { pole.reset(); }
    } zahodPole{pole_};
    ProgressBar1->setValue(3);

    // The documents and the packaging types fill tables of their own, which nothing of the
    // customers' tables reads or notifies: they are read on a second thread meanwhile.
    const pugi::xml_node koren = dokument.document_element();
    // The worker fills DBDoklad, DBDoklDPH and DBObaly while this thread fills DBAdresy and
    // DBObalKonto, so each TPoleTabulky is used by one thread only.
    sysutils::Worker doklady;
    doklady.Start([this, koren] {
        NactiVeskodku(koren.child("Veskodky"));
        NactiVratneObaly(koren.child("VratneObaly"));
    });
    NactiAdresy(koren.child("Adresy"));
    ProgressBar1->setValue(4);
    // The worker reads nodes of dokument, so it must finish before the document is reset below.
    doklady.Wait();
    ProgressBar1->setValue(5);
    ProgressBar1->setValue(6);
    dokument.reset();
    ProgressBar1->setVisible(false);

    // This runs once both threads are done, so it sees every document and packaging row.
    PripravVraceneObaly();
    // Once this succeeds, prevzato_ is set and nova's destructor no longer drops anything.
    nova.Prevezmi();  // also the check of the seven files
}

void TFormNactiVesk::NactiAdresy(pugi::xml_node adresy) {
    // Text or comment children reach NactiAdresu too; an address with no value element is appended
    // and then cancelled there.
    for (pugi::xml_node adresa : adresy.children()) NactiAdresu(adresa);
}

void TFormNactiVesk::NactiAdresu(pugi::xml_node adresa) {
    if (!MaObsah(adresa)) return;
    dbf::TDbf& tabulka = DataModule1->DBAdresy;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    // The record stays in append while a nested account list is read. NactiObaloveKonto takes the
    // ID from this unposted record, so only an ID element placed before OBALOVEKONTO reaches the
    // account rows.
    tabulka.Append();
    bool maHodnotu = false;
    for (pugi::xml_node uzel : adresa.children()) {
        if (JeHodnota(uzel)) {
            maHodnotu = true;
            NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
        } else if (uzel.type() == pugi::node_element && JmenoVelkymi(uzel, "OBALOVEKONTO")) {
            NactiObaloveKonto(uzel);
        }
    }
    if (maHodnotu)
        tabulka.Post();
    else
        tabulka.Cancel();
}

void TFormNactiVesk::NactiObaloveKonto(pugi::xml_node konto) {
    TDataModule1& dm = *DataModule1;
    dbf::TDbf& tabulka = dm.DBObalKonto;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    dbf::TField& adresaID = tabulka.FieldByName("AdresaID");
    dbf::TField& poradi = tabulka.FieldByName("Poradi");
    dbf::TField& mj = tabulka.FieldByName("MJ");
    const int64_t idAdresy = dm.DBAdresy.FieldByName("ID").AsLargeInt();
    // Every child takes a position, even a skipped one. With no leading text, rows at positions 0,
    // 1 and 2 where row 1 is empty get Poradi 0 and 2.
    int pozice = PrvniPozice(konto);
    for (pugi::xml_node radek : konto.children()) {
        const int i = pozice++;
        if (!MaObsah(radek)) continue;
        tabulka.Append();
        for (pugi::xml_node uzel : radek.children())
            if (JeHodnota(uzel)) NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
        // A row is posted only when its last child is a value element; otherwise it is cancelled,
        // even if earlier fields were already set.
        if (!JeHodnota(radek.last_child())) {
            tabulka.Cancel();
            continue;
        }
        adresaID.SetAsLargeInt(idAdresy);
        poradi.SetAsInteger(i);
        // An empty unit defaults to "ks".
        if (mj.AsString().empty()) mj.SetAsString("ks");
        tabulka.Post();
    }
}

void TFormNactiVesk::NactiVeskodku(pugi::xml_node veskodky) {
    // child() returns an empty node when the element is missing, and the loaders add nothing for
    // it.
    const pugi::xml_node veskodka = veskodky.child("Veskodka");
    NactiHlavicku(veskodka.child("HlavickaVeskodky"));
    NactiDoklady(veskodka.child("DokladyVeskodky"));
}

void TFormNactiVesk::NactiHlavicku(pugi::xml_node hlavicka) {
    if (!MaObsah(hlavicka)) return;
    dbf::TDbf& tabulka = DataModule1->DBVeskodka;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    tabulka.Append();
    for (pugi::xml_node uzel : hlavicka.children())
        if (JeHodnota(uzel)) NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
    // This uses the same last-child rule as the account rows: the header is kept only if it ends
    // with a value element.
    if (JeHodnota(hlavicka.last_child()))
        tabulka.Post();
    else
        tabulka.Cancel();
}

void TFormNactiVesk::NactiDoklady(pugi::xml_node doklady) {
    dbf::TDbf& tabulka = DataModule1->DBDoklad;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    dbf::TField& rok = tabulka.FieldByName("Rok");
    dbf::TField& poradi = tabulka.FieldByName("Poradi");
    dbf::TField& datZadano = tabulka.FieldByName("DatZadano");
    dbf::TField& celkem = tabulka.FieldByName("Celkem");
    dbf::TField& zaplaceno = tabulka.FieldByName("Zaplaceno");
    dbf::TField& zaplSklad = tabulka.FieldByName("ZaplSklad");
    dbf::TField& sleva = tabulka.FieldByName("Sleva");
    dbf::TField& bonus = tabulka.FieldByName("Bonus");
    dbf::TField& zaokrOld = tabulka.FieldByName("ZaokrOld");
    dbf::TField& zaokrNew = tabulka.FieldByName("ZaokrNew");
    dbf::TField& jeDobropis = tabulka.FieldByName("JeDobropis");
    int pozice = PrvniPozice(doklady);
    for (pugi::xml_node doklad : doklady.children()) {
        const int i = pozice++;
        if (!MaObsah(doklad)) continue;
        tabulka.Append();
        // The sign flips only once JEDOBROPIS is met and true. A TABDPH placed before it is still
        // loaded with sign 1.
        int znamenko = 1;
        bool maHodnotu = false;
        for (pugi::xml_node uzel : doklad.children()) {
            if (!JeHodnota(uzel)) continue;
            maHodnotu = true;
            // TABDPH has an attribute, so it counts as a value element, but its rows go to
            // DBDoklDPH. They copy DatZadano, CisloDokl, Prijem, Sklad, TypDokladu and ZaokrOld
            // from this record as set so far, so those elements must come first.
            if (JmenoVelkymi(uzel, "TABDPH")) {
                NactiTabDPH(uzel, znamenko);
            } else {
                NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
            }
            // ZaokrOld was just set at 289; ZaokrNew starts equal to it.
            if (JmenoVelkymi(uzel, "ZAOKROLD")) {
                zaokrNew.SetAsFloat(zaokrOld.AsFloat());
            } else if (JmenoVelkymi(uzel, "JEDOBROPIS") && jeDobropis.AsBoolean()) {
                znamenko = -1;
            }
        }
        if (!maHodnotu) {
            tabulka.Cancel();
            continue;
        }
        rok.SetAsInteger(RokData(datZadano));
        poradi.SetAsInteger(i);
        // Paid before the run and paid in all agree after a load, for a credit note too.
        const double zaplacenoPred = zaplaceno.AsFloat() * znamenko;
        zaplSklad.SetAsFloat(zaplacenoPred);
        zaplaceno.SetAsFloat(zaplacenoPred);
        // The rounding is taken off before the sign is applied. For example, Celkem 100.40 with
        // ZaokrOld 0.40 on a credit note gives -100.00.
        celkem.SetAsFloat((celkem.AsFloat() - zaokrOld.AsFloat()) * znamenko);
        sleva.SetAsFloat(sleva.AsFloat() * znamenko);
        bonus.SetAsFloat(bonus.AsFloat() * znamenko);
        tabulka.Post();
    }
}

void TFormNactiVesk::NactiTabDPH(pugi::xml_node tabDph, int znamenko) {
    TDataModule1& dm = *DataModule1;
    dbf::TDbf& doklad = dm.DBDoklad;
    dbf::TDbf& tabulka = dm.DBDoklDPH;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    dbf::TField& zaklad = tabulka.FieldByName("Zaklad");
    dbf::TField& dan = tabulka.FieldByName("Dan");
    dbf::TField& procento = tabulka.FieldByName("Procento");
    dbf::TField& poradi = tabulka.FieldByName("Poradi");
    dbf::TField& rokRadku = tabulka.FieldByName("Rok");
    dbf::TField& cisloRadku = tabulka.FieldByName("CisloDokl");
    dbf::TField& prijemRadku = tabulka.FieldByName("Prijem");
    dbf::TField& skladRadku = tabulka.FieldByName("Sklad");
    dbf::TField& typRadku = tabulka.FieldByName("TypDokladu");
    // These are read from the document record still being appended in NactiDoklady.
    const int rok = RokData(doklad.FieldByName("DatZadano"));
    const int64_t cisloDokl = doklad.FieldByName("CisloDokl").AsLargeInt();
    const int64_t prijem = doklad.FieldByName("Prijem").AsLargeInt();
    const int64_t sklad = doklad.FieldByName("Sklad").AsLargeInt();
    const int64_t typDokladu = doklad.FieldByName("TypDokladu").AsLargeInt();
    const double zaokrOld = doklad.FieldByName("ZaokrOld").AsFloat();
    bool zaokrouhleniUmisteno = false;
    for (pugi::xml_node radek : tabDph.children()) {
        // Here every element child is a row, whether or not it has attributes.
        if (radek.type() != pugi::node_element) continue;
        tabulka.Append();
        rokRadku.SetAsInteger(rok);
        cisloRadku.SetAsLargeInt(cisloDokl);
        prijemRadku.SetAsLargeInt(prijem);
        skladRadku.SetAsLargeInt(sklad);
        typRadku.SetAsLargeInt(typDokladu);
        // Poradi comes from the row's first attribute and is 0 when that attribute is not an
        // integer.
        if (const pugi::xml_attribute prvni = radek.first_attribute())
            poradi.SetAsInteger(sysutils::StrToIntDef(prvni.value(), 0));
        for (pugi::xml_node uzel : radek.children())
            if (uzel.type() == pugi::node_element)
                NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
        double zakladDokladu = zaklad.AsFloat();
        // The rounding leaves the base of the first zero-percent line only, and only when
        // |ZaokrOld| > 0.009. For example, ZaokrOld 0.40 with a 21% line and a 0% line of base
        // 50.40 stores 50.00 on the 0% line.
        if (std::fabs(zaokrOld) > 0.009 && !zaokrouhleniUmisteno &&
            std::fabs(procento.AsFloat()) < 0.01) {
            zaokrouhleniUmisteno = true;
            zakladDokladu -= zaokrOld;
        }
        zaklad.SetAsFloat(zakladDokladu * znamenko);
        dan.SetAsFloat(dan.AsFloat() * znamenko);
        tabulka.Post();
    }
}

void TFormNactiVesk::NactiVratneObaly(pugi::xml_node obaly) {
    dbf::TDbf& tabulka = DataModule1->DBObaly;
    TPoleTabulky& pole = pole_->Tabulka(tabulka);
    dbf::TField& mj = tabulka.FieldByName("MJ");
    for (pugi::xml_node obal : obaly.children()) {
        if (!MaObsah(obal)) continue;
        tabulka.Append();
        for (pugi::xml_node uzel : obal.children())
            if (JeHodnota(uzel)) NastavPoleZUzlu(pole.Najdi(uzel.name()), uzel);
        // Packaging rows follow the same last-child rule as the account rows.
        if (!JeHodnota(obal.last_child())) {
            tabulka.Cancel();
            continue;
        }
        // An empty unit defaults to "ks".
        if (mj.AsString().empty()) mj.SetAsString("ks");
        tabulka.Post();
    }
}
