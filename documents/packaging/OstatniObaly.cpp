/*
 * Makes returned-packaging rows without the posting rules: PridejRadekObalu copies one packaging
 * type from DBObaly, with the keys of the document on DBDoklad, into DBVraceneObaly.
 * DoplnOstatniObaly walks DBObaly twice: first adding to the document each type it lacks, skipping
 * other companies' types, then adding to the customer's account in DBObalKonto each type the
 * account lacks. Both lookups use a code list built by scanning the filtered table, searched by
 * substring. VkladaniProgramem stays set for the whole fill, and a guard object undoes the
 * temporary state however the fill ends.
 */
#include "documents/packaging/OstatniObaly.h"

#include <exception>
#include <initializer_list>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "core/tables/FiltrDokladu.h"

namespace {

// " Kod;" of every row from the table's current one on: the list the fills look codes up in.
std::string SeznamKodu(dbf::TDbf& tabulka) {
    // Each code is wrapped as " X;" so that a search matches whole codes only: codes 1 and 12 give
    // " 1; 12;", and " 1;" is found only at the start. The scan leaves the table at Eof.
    std::string seznam;
    for (; !tabulka.Eof(); tabulka.Next())
        seznam += " " + tabulka.FieldByName("Kod").AsString() + ";";
    return seznam;
}

bool ObsahujeKod(const std::string& seznam, dbf::TDbf& tabulka) {
    return seznam.find(" " + tabulka.FieldByName("Kod").AsString() + ";") != std::string::npos;
}

void Kopiruj(dbf::TDbf& cil, dbf::TDbf& zdroj, std::initializer_list<const char*> pole) {
    for (const char* jmeno : pole)
        cil.FieldByName(jmeno).SetAsString(zdroj.FieldByName(jmeno).AsString());
}

}  // namespace

// DBObaly must stand on the type and DBDoklad on the document. VkladaniProgramem must be set, or
// the AfterInsert rule cancels the appended row.
void PridejRadekObalu(TDataModule1& dm) {
    dbf::TDbf& vracene = dm.DBVraceneObaly;
    dbf::TDbf& obaly = dm.DBObaly;
    dbf::TDbf& doklad = dm.DBDoklad;
    vracene.Append();
    try {
        vracene.FieldByName("Poradi").SetAsInteger(obaly.FieldByName("Poradi").AsInteger());
        // Starts at 0, so the row books nothing until a quantity is entered.
        vracene.FieldByName("Vraceno").SetAsFloat(0);
        Kopiruj(vracene, obaly, {"Kod", "Nazev", "ProcDPH", "PopisDPH"});
        vracene.FieldByName("IDDPH").SetAsInteger(obaly.FieldByName("IDDPH").AsInteger());
        Kopiruj(vracene, obaly, {"MJ"});
        // The catalogue price goes into CenaKAR, the field the posting rule multiplies the
        // quantity by.
        vracene.FieldByName("CenaKAR").SetAsFloat(obaly.FieldByName("Cena").AsFloat());
        vracene.FieldByName("AdresaID").SetAsInteger(doklad.FieldByName("IDAdresy").AsInteger());
        Kopiruj(vracene, doklad, {"IDFirmy", "Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu"});
        vracene.Post();
    } catch (...) {
        // Drops the half-filled row and passes the error on.
        vracene.Cancel();
        throw;
    }
}

void DoplnOstatniObaly(TDataModule1& dm) {
    dbf::TDbf& vracene = dm.DBVraceneObaly;
    dbf::TDbf& doklad = dm.DBDoklad;
    // A quantity still being edited is posted under the rules before the fill switches them off.
    vracene.CheckBrowseMode();

    // Keeps the grid from repainting on every move; the bookmark lets the guard return to the row
    // the user was on.
    vracene.DisableControls();
    dbf::TBookmark misto = vracene.GetBookmark();
    // The destructor runs both at the normal end and when an error leaves the function. It cancels
    // pending inserts, clears VkladaniProgramem, goes back to the row, frees the bookmark and
    // re-enables the controls, in that order.
    struct Uklid {
        TDataModule1& dm;
        dbf::TBookmark& misto;
        ~Uklid() {
            // A row whose copy failed half-way is dropped, never written half-filled.
            for (dbf::TDbf* tabulka : {&dm.DBVraceneObaly, &dm.DBObalKonto}) {
                if (tabulka->State() == dbf::TDataSetState::dsInsert) tabulka->Cancel();
            }
            dm.VkladaniProgramem = false;
            try {
                // The new filter may hide the saved row, so the bookmark is checked before it is
                // used.
                if (dm.DBVraceneObaly.BookmarkValid(misto)) dm.DBVraceneObaly.GotoBookmark(misto);
            } catch (const std::exception&) {
                // The row is gone from the view; the table stays where the fill left it.
            }
            dm.DBVraceneObaly.FreeBookmark(misto);
            dm.DBVraceneObaly.EnableControls();
        }
    } uklid{dm, misto};

    dm.DBObaly.First();
    dm.VkladaniProgramem = true;
    vracene.SetFiltered(false);
    // Limits the rows to the current document, so the code list holds only the types already on
    // it. The filter stays after the fill; the entry form's FormClose removes it.
    vracene.SetFilter(FiltrDokladu(doklad));
    vracene.SetFiltered(true);
    vracene.First();
    const std::string kodyDokladu = SeznamKodu(vracene);

    const int firma = doklad.FieldByName("IDFirmy").AsInteger();
    const int adresa = doklad.FieldByName("IDAdresy").AsInteger();
    for (dm.DBObaly.First(); !dm.DBObaly.Eof(); dm.DBObaly.Next()) {
        const int firmaObalu = dm.DBObaly.FieldByName("IDFirmy").AsInteger();
        // IDFirmy of 1 or more marks one company's type. Example: for a document of company 3,
        // types with 0 and 3 are added and a type with 5 is skipped; a code already in kodyDokladu
        // is always skipped.
        if ((firmaObalu >= 1 && firmaObalu != firma) || ObsahujeKod(kodyDokladu, dm.DBObaly)) {
            continue;
        }
        PridejRadekObalu(dm);
    }

    // A negative address means no customer account, so only the document is filled.
    if (adresa >= 0) {
        dbf::TDbf& konto = dm.DBObalKonto;
        konto.Close();
        konto.Open();
        // The caller's filter is saved here and put back after the loop.
        const std::string filtr = konto.Filter();
        const bool filtrovano = konto.Filtered();
        konto.SetFiltered(false);
        konto.SetFilter("AdresaID = " + sysutils::IntToStr(adresa));
        konto.SetFiltered(true);
        konto.First();
        const std::string kodyKonta = SeznamKodu(konto);
        // Unlike the document pass, there is no company check: every type missing from the account
        // is added.
        for (dm.DBObaly.First(); !dm.DBObaly.Eof(); dm.DBObaly.Next()) {
            if (ObsahujeKod(kodyKonta, dm.DBObaly)) continue;
            konto.Append();
            konto.FieldByName("AdresaID").SetAsInteger(adresa);
            konto.FieldByName("Poradi").SetAsInteger(dm.DBObaly.FieldByName("Poradi").AsInteger());
            Kopiruj(konto, dm.DBObaly, {"Kod", "Nazev", "ProcDPH"});
            konto.FieldByName("IDDPH").SetAsInteger(dm.DBObaly.FieldByName("IDDPH").AsInteger());
            Kopiruj(konto, dm.DBObaly, {"PopisDPH", "MJ"});
            konto.FieldByName("Cena").SetAsFloat(dm.DBObaly.FieldByName("Cena").AsFloat());
            // Both price fields take the catalogue price, and the balance and returned quantity
            // start at 0.
            konto.FieldByName("CenaKAR").SetAsFloat(dm.DBObaly.FieldByName("Cena").AsFloat());
            konto.FieldByName("Zustatek").SetAsFloat(0);
            konto.FieldByName("Vraceno").SetAsFloat(0);
            konto.Post();
        }
        konto.SetFiltered(false);
        konto.SetFilter(filtr);
        konto.SetFiltered(filtrovano);
    }
}
