// Fixture of the returned-packaging tests: the program's tables in a fresh program directory
// with the posting rules and the calculator installed, one document of customer 1 with its
// returned-packaging rows and the customers' packaging accounts, and the entry form opened on
// the document as the document menu opens it.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "documents/calculator/CalculatorInstall.h"
#include "documents/packaging/PackagingRulesInstall.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/support/RadekDokladu.h"

namespace packaging_test {

using Doklad = test_support::RadekDokladu;

// What the document holds where its case says nothing.
inline const Doklad kZakladDokladu{.IDFirmy = 1,
                                   .CisloDokl = 100,
                                   .IDAdresy = 1,
                                   .Rok = 2026,
                                   .TypDokladu = 1,
                                   .Sklad = 3,
                                   .Prijem = 0,
                                   .Celkem = 100,
                                   .Zaplaceno = 0,
                                   .ZaObaly = 0,
                                   .ZaokrNew = 0,
                                   .JeDobropis = false};

struct Obal {  // a returned-packaging row of the document
    std::string kod;
    double cena = 5;
    std::string mj = "ks";
    double vraceno = 0;
    int adresa = 1;  // AdresaID
    int poradi = 1;
    std::string nazev = "Obal";
};

struct Konto {  // a packaging-account row
    int adresa;
    std::string kod;
    double zustatek = 0;
    double vraceno = 0;
};

class PackagingFixture : public core_test::ProgramFixture {
  protected:
    PackagingFixture() {
        InstallCalculatorDialog();
        InstallPackagingRules();
        Start();
        sysutils::DecimalSeparator = '.';
    }
    ~PackagingFixture() override {
        delete VraceneObalyForm;
        VraceneObalyForm = nullptr;
        if (DataModule1->Kalkulacka != nullptr) {
            TDataModule1::UvolniKalkulacku(DataModule1->Kalkulacka);
            DataModule1->Kalkulacka = nullptr;
        }
        TDataModule1::PripojUdalostiTabulek = nullptr;
    }

    TDataModule1& Dm() { return *DataModule1; }

    void AddDocument(const Doklad& d) {
        test_support::PridejDoklad(Dm().DBDoklad, test_support::Doplneny(d, kZakladDokladu));
    }

    // A row as the program writes it: the rules are off meanwhile.
    void AddReturned(const Obal& o, int cislo = 100) {
        dbf::TDbf& t = Dm().DBVraceneObaly;
        Dm().VkladaniProgramem = true;
        t.Append();
        t.FieldByName("CisloDokl").SetAsInteger(cislo);
        t.FieldByName("Rok").SetAsInteger(2026);
        t.FieldByName("TypDokladu").SetAsInteger(1);
        t.FieldByName("Sklad").SetAsInteger(3);
        t.FieldByName("Prijem").SetAsInteger(0);
        t.FieldByName("IDFirmy").SetAsInteger(1);
        t.FieldByName("AdresaID").SetAsInteger(o.adresa);
        t.FieldByName("Poradi").SetAsInteger(o.poradi);
        t.FieldByName("Kod").SetAsString(o.kod);
        t.FieldByName("Nazev").SetAsString(o.nazev);
        t.FieldByName("CenaKAR").SetAsFloat(o.cena);
        t.FieldByName("MJ").SetAsString(o.mj);
        t.FieldByName("Vraceno").SetAsFloat(o.vraceno);
        t.Post();
        Dm().VkladaniProgramem = false;
    }

    void AddAccount(const Konto& k) {
        dbf::TDbf& t = Dm().DBObalKonto;
        t.Append();
        t.FieldByName("AdresaID").SetAsInteger(k.adresa);
        t.FieldByName("Kod").SetAsString(k.kod);
        t.FieldByName("Zustatek").SetAsFloat(k.zustatek);
        t.FieldByName("Vraceno").SetAsFloat(k.vraceno);
        t.Post();
    }

    // Vraceno of every account row, in the file's order, as "adresa/kod=vraceno".
    std::vector<std::string> AccountRows() {
        dbf::TDbf& t = Dm().DBObalKonto;
        std::vector<std::string> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            rows.push_back(t.FieldByName("AdresaID").AsString() + "/" +
                           t.FieldByName("Kod").AsString() + "=" +
                           t.FieldByName("Vraceno").AsString());
        }
        return rows;
    }

    double Document(const char* field) { return Dm().DBDoklad.FieldByName(field).AsFloat(); }

    // Selects the document (the first one) and its rows, then shows the entry form.
    void OpenEntry() {
        Dm().DBDoklad.First();
        dbf::TDbf& d = Dm().DBDoklad;
        Dm().DBVraceneObaly.SetFilter("(CisloDokl = " + d.FieldByName("CisloDokl").AsString() +
                                      ") and (Rok = 2026) and " +
                                      "(TypDokladu = 1) and (Sklad = 3) and (Prijem = 0)");
        Dm().DBVraceneObaly.SetFiltered(true);
        if (VraceneObalyForm == nullptr) VraceneObalyForm = new TVraceneObalyForm;
        VraceneObalyForm->resize(320, 300);
        VraceneObalyForm->Show();
        QApplication::processEvents();
        VraceneObalyForm->activateWindow();
        Grid().setFocus();
        QApplication::processEvents();
    }

    lcl::TDBGrid& Grid() { return *VraceneObalyForm->DBGrid1; }

    // Types the text into the current column of the row (1-based) and presses Enter.
    void TypeQuantity(int row, const std::string& text) {
        Dm().DBVraceneObaly.SetRecNo(row);
        Grid().setFocus();
        QApplication::processEvents();
        QTest::keyClicks(&Grid(), QString::fromStdString(text.substr(0, 1)));
        QWidget* editor = QApplication::focusWidget();
        if (text.size() > 1) QTest::keyClicks(editor, QString::fromStdString(text.substr(1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    lcl_test::ExpectedBox WarningBox(const std::string& text) {
        return {.Caption = "Vrácení obalů",
                .Text = text,
                .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION};
    }
};

inline const std::string kNadKonto = "Vrácené množství je větší než povoluje stav obalového konta.";
inline const std::string kNadDoklad =
    "!!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!\r\nČástka za obaly přesahuje hodnotu dokladu.";

}  // namespace packaging_test
