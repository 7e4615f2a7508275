// Fixture of the upload tests: a started data module with fresh tables in a temporary program
// directory, the upload dialog, short session limits, and helpers that fill the note.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/session/Spojeni.h"
#include "exchange/upload/PosliDataForm.h"
#include "platform/lcl/Screen.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/support/RadekDokladu.h"

namespace upload_test {

using core_test::Lines;
using core_test::ReadFile;

using Doklad = test_support::RadekDokladu;

// What a document of these tests holds where its case says nothing.
inline const Doklad kZakladDokladu{.IDFirmy = 1,
                                   .Poradi = 1,
                                   .CisloDokl = 0,
                                   .Rok = 2026,
                                   .TypDokladu = 1,
                                   .Sklad = 1,
                                   .Prijem = 0,
                                   .DatTisku = 0,
                                   .Zaplaceno = 0,
                                   .ZaplSklad = 0,
                                   .ZaObaly = 0.0};

struct Obal {
    std::string Kod;
    double CenaKAR = 0;
    double Vraceno = 0;
};

// Builds a company with only ID, label and sent-file suffix filled; for example, Firma(3, "X")
// gives ID 3, Oznaceni "Firma 3" and PriponaOdeslaneVeskodky "X".
inline TAdrInfo Firma(int id, const std::string& pripona) {
    TAdrInfo firma;
    firma.ID = id;
    firma.Oznaceni = "Firma " + std::to_string(id);
    firma.PriponaOdeslaneVeskodky = pripona;
    return firma;
}

class UploadFixture : public core_test::ProgramFixture {
  protected:
    // savedLimits_ is copied in the initializer list, before Start() runs and before the limits
    // are shortened, so the destructor can restore the values that held before this test.
    UploadFixture() : savedLimits_(TSpojeni::VychoziLimity()) {
        Start();
        // All three session limits become five seconds, so a session whose peer stops answering
        // ends within seconds and not after the default limits.
        TSpojeni::VychoziLimity() = {std::chrono::seconds(5), std::chrono::seconds(5),
                                     std::chrono::seconds(5)};
        // The dialog is created after Start() so it finds a started data module; it is owned
        // through the PosliDataForm pointer, which Form() dereferences.
        PosliDataForm = new TPosliDataForm;
    }
    // Teardown deletes the dialog and nulls the pointer before restoring the saved limits and the
    // default cursor, so the next test starts from the same state as this one.
    ~UploadFixture() override {
        delete PosliDataForm;
        PosliDataForm = nullptr;
        TSpojeni::VychoziLimity() = savedLimits_;
        lcl::Screen.SetCursor(lcl::crDefault);
    }

    TPosliDataForm& Form() { return *PosliDataForm; }
    TDataModule1& Dm() { return *DataModule1; }

    // Appends one note header row and posts it at once; Odeslano() later reads whichever
    // DBVeskodka record is current.
    void Hlavicka(int cislo, const std::string& ridic) {
        dbf::TDbf& t = Dm().DBVeskodka;
        t.Append();
        t.FieldByName("Cislo").SetAsInteger(cislo);
        t.FieldByName("Ridic").SetAsString(ridic);
        t.Post();
    }

    // The document, its empty members taken from zaklad, and one returned-packaging row per
    // entry of obaly, keyed like it.
    void PridejDoklad(const Doklad& doklad, const std::vector<Obal>& obaly = {},
                      const Doklad& zaklad = kZakladDokladu) {
        // Doplneny fills the members left empty in doklad from zaklad; the key members are
        // dereferenced below, so the base must supply each of them.
        const Doklad d = test_support::Doplneny(doklad, zaklad);
        test_support::PridejDoklad(Dm().DBDoklad, d);
        dbf::TDbf& o = Dm().DBVraceneObaly;
        for (const Obal& obal : obaly) {
            o.Append();
            // Each packaging row repeats all seven key fields of its document, so it belongs to
            // that document and to no other.
            o.FieldByName("Poradi").SetAsInteger(*d.Poradi);
            o.FieldByName("CisloDokl").SetAsInteger(*d.CisloDokl);
            o.FieldByName("Rok").SetAsInteger(*d.Rok);
            o.FieldByName("TypDokladu").SetAsInteger(*d.TypDokladu);
            o.FieldByName("Sklad").SetAsInteger(*d.Sklad);
            o.FieldByName("Prijem").SetAsInteger(*d.Prijem);
            o.FieldByName("IDFirmy").SetAsInteger(*d.IDFirmy);
            o.FieldByName("Kod").SetAsString(obal.Kod);
            o.FieldByName("CenaKAR").SetAsFloat(obal.CenaKAR);
            o.FieldByName("Vraceno").SetAsFloat(obal.Vraceno);
            o.Post();
        }
    }

    // Reads the current record of DBVeskodka only; with one header added by Hlavicka, that is the
    // note itself.
    bool Odeslano() { return Dm().DBVeskodka.FieldByName("Odeslano").AsBoolean(); }

    // One flag per DBDoklad row in table order; the walk leaves the cursor at the end of the
    // table.
    std::vector<bool> Uzavreno() {
        std::vector<bool> uzavreno;
        dbf::TDbf& t = Dm().DBDoklad;
        for (t.First(); !t.Eof(); t.Next())
            uzavreno.push_back(t.FieldByName("Uzavren").AsBoolean());
        return uzavreno;
    }

    std::string Stav() const { return PosliDataForm->Label3->text().toStdString(); }
    bool StavViditelny() const { return !PosliDataForm->Label3->isHidden(); }

    // Files of the program directory whose names begin with "Vesk" and are not the settings,
    // the log or the tables.
    std::vector<std::string> PrenosoveSoubory() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Home())) {
            std::string name = entry.path().filename().string();
            // rfind(prefix, 0) == 0 is a starts-with test: "Vesk12.XPR" is kept, while a name
            // starting with "Veskodky." is dropped.
            if (name.rfind("Vesk", 0) == 0 && name.rfind("Veskodky.", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    // The log lines written since the last call.
    std::vector<std::string> NoveRadkyLogu() {
        // Only lines past seenLogLines_ are returned, each cut after its first " - ", so "a - b -
        // c" gives "b - c"; a line without " - " is kept whole.
        std::vector<std::string> all = Lines(Log());
        std::vector<std::string> fresh;
        for (size_t i = seenLogLines_; i < all.size(); ++i) {
            size_t dash = all[i].find(" - ");
            fresh.push_back(dash == std::string::npos ? all[i] : all[i].substr(dash + 3));
        }
        // Recording the current size makes the next call return only later lines; if the log got
        // shorter, nothing is returned and the count drops to the new size.
        seenLogLines_ = all.size();
        return fresh;
    }

  private:
    // Holds the session limits from before the fixture changed them; the destructor writes them
    // back.
    TLimitySpojeni savedLimits_;
    size_t seenLogLines_ = 0;
};

}  // namespace upload_test
