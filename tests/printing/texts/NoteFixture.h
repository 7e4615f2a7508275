// A started data module with empty tables of a delivery note, line width 28 and no indent, and
// helpers that add documents, their VAT rows and their returned packaging the way the import
// leaves them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/support/RadekDokladu.h"

namespace print_test {

using Doklad = test_support::RadekDokladu;

// What a document of these tests holds where its case says nothing; IDAdresy is 7, or -1 for
// the documents made on the device.
inline Doklad SeZakladem(const Doklad& d) {
    // Defaults for every key and amount field that a case leaves unset; the callers dereference
    // these fields, so each one needs a value here.
    static const Doklad zaklad{.IDFirmy = 1,
                               .Poradi = 1,
                               .CisloDokl = 1001,
                               .Rok = 2024,
                               .TypDokladu = 1,
                               .Sklad = 1,
                               .Prijem = 0,
                               .Celkem = 0,
                               .Zaplaceno = 0,
                               .ZaplSklad = 0,
                               .ZaObaly = 0,
                               .ZaokrNew = 0,
                               .Splatnost = 0};
    // Fields the case set are kept and the rest are taken from zaklad.
    Doklad uplny = test_support::Doplneny(d, zaklad);
    // An IDAdresy the case set is kept; otherwise types 997 and up get -1 and lower types get 7,
    // e.g. TypDokladu 998 gives -1 and the default type 1 gives 7.
    if (!uplny.IDAdresy) uplny.IDAdresy = *uplny.TypDokladu >= 997 ? -1 : 7;
    return uplny;
}

// One returned packaging row; the defaults of 21 % VAT and code "K1" apply wherever a case names
// only the name, count and price.
struct Obal {
    std::string Nazev;
    double Vraceno = 0;
    double CenaKAR = 0;
    double ProcDPH = 21;
    std::string Kod = "K1";
};

// One VAT row of a document, written by PridejDPH with the document's key.
struct RadekDPH {
    std::string Popis;
    double Procento = 0;
    double Zaklad = 0;
    double Dan = 0;
};

// Writes the same five key fields that FiltrDokladu matches, so rows written here pass the filter
// built for the same document.
inline void NastavKlic(dbf::TDbf& tabulka, const Doklad& doklad) {
    const Doklad d = SeZakladem(doklad);
    tabulka.FieldByName("CisloDokl").SetAsLargeInt(*d.CisloDokl);
    tabulka.FieldByName("Rok").SetAsInteger(*d.Rok);
    tabulka.FieldByName("TypDokladu").SetAsInteger(*d.TypDokladu);
    tabulka.FieldByName("Sklad").SetAsInteger(*d.Sklad);
    tabulka.FieldByName("Prijem").SetAsInteger(*d.Prijem);
}

// With the defaults this gives "(CisloDokl = 1001) and (Rok = 2024) and (TypDokladu = 1) and
// (Sklad = 1) and (Prijem = 0)".
inline std::string FiltrDokladu(const Doklad& doklad) {
    const Doklad d = SeZakladem(doklad);
    return "(CisloDokl = " + std::to_string(*d.CisloDokl) +
           ") and (Rok = " + std::to_string(*d.Rok) +
           ") and (TypDokladu = " + std::to_string(*d.TypDokladu) +
           ") and (Sklad = " + std::to_string(*d.Sklad) +
           ") and (Prijem = " + std::to_string(*d.Prijem) + ")";
}

// Compares two texts line by line, so that a failure names the first line that differs.
inline void ExpectLines(const std::vector<std::string>& actual,
                        const std::vector<std::string>& expected) {
    // Only the lines both texts have are compared, and the first difference ends the check, so at
    // most one mismatch is reported.
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs\n  actual:   \"" << actual[i]
                          << "\"\n  expected: \"" << expected[i] << "\"";
            return;
        }
    }
    // The count is checked only when all shared lines matched; the first line beyond the shorter
    // text is named from whichever text is longer.
    if (actual.size() != expected.size()) {
        ADD_FAILURE() << actual.size() << " lines, expected " << expected.size()
                      << "; first extra line: \""
                      << (actual.size() > expected.size() ? actual[expected.size()]
                                                          : expected[actual.size()])
                      << "\"";
    }
}

// Appends the document; it becomes the current record.
inline void PridejDoklad(TDataModule1& modul, const Doklad& d) {
    test_support::PridejDoklad(modul.DBDoklad, SeZakladem(d));
}

// AdresaID is always 7 and Poradi comes from the document, so the row belongs to that document
// whatever idFirmy is passed.
inline void PridejObal(TDataModule1& modul, const Doklad& d, const Obal& o, int idFirmy = 1) {
    dbf::TDbf& t = modul.DBVraceneObaly;
    t.Append();
    NastavKlic(t, d);
    t.FieldByName("Poradi").SetAsInteger(*SeZakladem(d).Poradi);
    t.FieldByName("AdresaID").SetAsInteger(7);
    t.FieldByName("IDFirmy").SetAsInteger(idFirmy);
    t.FieldByName("Kod").SetAsString(o.Kod);
    t.FieldByName("Nazev").SetAsString(o.Nazev);
    t.FieldByName("CenaKAR").SetAsFloat(o.CenaKAR);
    t.FieldByName("ProcDPH").SetAsFloat(o.ProcDPH);
    t.FieldByName("Vraceno").SetAsFloat(o.Vraceno);
    t.Post();
}

inline void PridejDPH(TDataModule1& modul, const Doklad& d, const RadekDPH& r) {
    dbf::TDbf& t = modul.DBDoklDPH;
    // Poradi is the record count before the append, so VAT rows are numbered 0, 1, 2 … in the
    // order added, counted across all documents in the table.
    const int poradi = t.PhysicalRecordCount();
    t.Append();
    NastavKlic(t, d);
    t.FieldByName("Poradi").SetAsInteger(poradi);
    t.FieldByName("Popis").SetAsString(r.Popis);
    t.FieldByName("Procento").SetAsFloat(r.Procento);
    t.FieldByName("Zaklad").SetAsFloat(r.Zaklad);
    t.FieldByName("Dan").SetAsFloat(r.Dan);
    t.Post();
}

class NoteFixture : public core_test::ProgramFixture {
  protected:
    // Start must come before the indexes are built; width 28 and an empty indent are the base that
    // every expected text assumes unless a test changes them.
    NoteFixture() {
        Start();
        DataModule1->VytvoritIndexy();
        DataModule1->DelkaRadku = 28;
        DataModule1->Konfigurace.OdsazeniZleva.clear();
    }

    TDataModule1& Modul() { return *DataModule1; }

    void PridejDoklad(const Doklad& d) { print_test::PridejDoklad(Modul(), d); }
    void PridejObal(const Doklad& d, const Obal& o, int idFirmy = 1) {
        print_test::PridejObal(Modul(), d, o, idFirmy);
    }
    void PridejDPH(const Doklad& d, const RadekDPH& r) { print_test::PridejDPH(Modul(), d, r); }

    // What the document menu sets up before it asks for the text of the current document.
    void PripravTisk(const Doklad& d) {
        // Restricts the VAT table to this document, then sets the packaging index, before
        // TextDokladu reads the current document.
        Modul().DBDoklDPH.SetFilter(FiltrDokladu(d));
        Modul().DBDoklDPH.SetFiltered(true);
        Modul().NastavIndexVracenychObalu();
    }

    // PripravTisk must run first; without the filter the VAT rows of other documents would be
    // visible too.
    std::vector<std::string> TextDokladu(const Doklad& d) {
        PripravTisk(d);
        std::vector<std::string> radky;
        Modul().TextDokladu(radky);
        return radky;
    }
};

}  // namespace print_test
