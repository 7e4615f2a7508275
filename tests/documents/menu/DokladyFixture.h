// Fixture of the document screens: a started data module whose tables hold a small delivery
// note (two customers, documents of every kind, VAT rows), the document forms and the print
// preview as the program creates them.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/app/ZobrazeniFormulare.h"
#include "core/forms/Obrazovky.h"
#include "documents/calculator/CalculatorInstall.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/lcl/Screen.h"
#include "printing/preview/TiskForm.h"
#include "tests/core/datamodule/ProgramFixture.h"

namespace documents_test {

// One document of the fixture note; the key is CisloDokl with Rok 2024, Sklad 1, Prijem 0.
struct Doklad {
    int Cislo = 0;
    int IdAdresy = 10;
    int Typ = 1;
    double Celkem = 0;
    double ZaObaly = 0;
    double Zaplaceno = 0;
    double ZaplSklad = 0;
    double ZaokrNew = 0;
    bool Uzavren = false;
    std::string OdberMisto;
};

// Documents of the fixture note, in list order.
inline const std::vector<Doklad> kDoklady = {
    {.Cislo = 501, .IdAdresy = 10, .Celkem = 250, .ZaObaly = 40, .OdberMisto = "OM hospoda"},
    {.Cislo = 502, .IdAdresy = 20, .Celkem = 100.40, .OdberMisto = "Stánek na trhu"},
    {.Cislo = 503, .IdAdresy = -1, .Celkem = 80, .OdberMisto = "Bez adresy"},
    {.Cislo = 504, .IdAdresy = -1, .Typ = 998, .Celkem = 120, .OdberMisto = "Výdej hotovosti"},
    {.Cislo = 505, .IdAdresy = -1, .Typ = 999, .Celkem = 60, .OdberMisto = "Jiný doklad"},
    {.Cislo = 506, .IdAdresy = -1, .Typ = 997, .OdberMisto = "Příjem obalů"},
};

class DokladyFixture : public core_test::ProgramFixture {
  public:
    DokladyFixture() {
        InstallCalculatorDialog();
        Start();
        NaplnVeskodku();
        DokladForm = new TDokladForm;
        MenuDokladForm = new TMenuDokladForm;
        DetailDoklForm = new TDetailDoklForm;
        VraceneObalyForm = new TVraceneObalyForm;
        PrijemHotForm = new TPrijemHotForm;
        ObaloveKontoForm = new TObaloveKontoForm;
        TiskForm = new TTiskForm;
        Obrazovky.NahledTisku = TiskForm;
        logOffset_ = Log().size();
    }
    ~DokladyFixture() override {
        Obrazovky = {};
        Free(TiskForm);
        Free(ObaloveKontoForm);
        Free(PrijemHotForm);
        Free(VraceneObalyForm);
        Free(DetailDoklForm);
        Free(MenuDokladForm);
        Free(DokladForm);
        lcl::Screen.SetCursor(lcl::crDefault);
    }

    template <typename T>
    static void Free(T*& form) {
        delete form;
        form = nullptr;
    }

    dbf::TDbf& Doklady() { return DataModule1->DBDoklad; }

    // Makes the current document the one with this number.
    void JdiNa(int cislo) {
        dbf::TDbf& d = Doklady();
        for (d.First(); !d.Eof(); d.Next()) {
            if (d.FieldByName("CisloDokl").AsInteger() == cislo) return;
        }
        FAIL() << "no document " << cislo;
    }

    // Changes fields of a document and posts it.
    void Uprav(int cislo, const std::function<void(dbf::TDbf&)>& zmena) {
        JdiNa(cislo);
        Doklady().Edit();
        zmena(Doklady());
        Doklady().Post();
    }

    double Pole(int cislo, const char* jmeno) {
        JdiNa(cislo);
        return Doklady().FieldByName(jmeno).AsFloat();
    }

    // Opens the document menu on the document from the document list.
    void OtevriMenu(int cislo) {
        if (!DokladForm->isVisible()) ZobrazFormular(*DokladForm);
        JdiNa(cislo);
        Klikni(DokladForm->Button1);
        ASSERT_TRUE(MenuDokladForm->isVisible());
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    static void Klikni(QPushButton* tlacitko) {
        ASSERT_TRUE(tlacitko->isVisible()) << tlacitko->text().toStdString();
        ASSERT_TRUE(tlacitko->isEnabled()) << tlacitko->text().toStdString();
        QTest::mouseClick(tlacitko, Qt::LeftButton);
        Settle();
    }

    // Key press and release on the control that has the focus in the form.
    static void Klavesa(lcl::TForm* form, Qt::Key klavesa) {
        QWidget* cil = form->focusWidget() != nullptr ? form->focusWidget() : form;
        QTest::keyClick(cil, klavesa);
        Settle();
    }

    static std::string Text(const QLabel* label) { return label->text().toStdString(); }

    // Log lines written from now on are the new ones.
    void NovyUsekLogu() { logOffset_ = Log().size(); }

    // The texts of the log lines (after "date time - ") written since the forms were created
    // or since NovyUsekLogu.
    std::vector<std::string> NoveRadkyLogu() const {
        std::vector<std::string> radky;
        for (const std::string& radek : core_test::Lines(Log().substr(logOffset_))) {
            const size_t pomlcka = radek.find(" - ");
            radky.push_back(pomlcka == std::string::npos ? radek : radek.substr(pomlcka + 3));
        }
        return radky;
    }

  private:
    void NaplnVeskodku() {
        DataModule1->Konfigurace.PoOdeslaniUzavrit = false;
        dbf::TDbf& hlavicka = DataModule1->DBVeskodka;
        hlavicka.Append();
        hlavicka.FieldByName("Cislo").SetAsInteger(1234);
        hlavicka.FieldByName("Odeslano").SetAsBoolean(false);
        hlavicka.Post();

        struct Adresa {
            int Id;
            const char *KJmeno, *KJmeno2, *KUlice, *KMesto, *KPsc, *Telefon, *Dealer;
        };
        const Adresa adresy[] = {
            {10, "Hospoda U Lípy", "", "Hlavní 5", "Brno", "60200", "541000111", "Dealer Jedna"},
            {20, "", "", "", "", "", "541000222", "Dealer Dva"},
        };
        dbf::TDbf& a = DataModule1->DBAdresy;
        for (const Adresa& adresa : adresy) {
            a.Append();
            a.FieldByName("ID").SetAsInteger(adresa.Id);
            a.FieldByName("KJmeno").SetAsString(adresa.KJmeno);
            a.FieldByName("KJmeno2").SetAsString(adresa.KJmeno2);
            a.FieldByName("KUlice").SetAsString(adresa.KUlice);
            a.FieldByName("KMesto").SetAsString(adresa.KMesto);
            a.FieldByName("KPSC").SetAsString(adresa.KPsc);
            a.FieldByName("Telefon").SetAsString(adresa.Telefon);
            a.FieldByName("DealerJm").SetAsString(adresa.Dealer);
            a.Post();
        }

        dbf::TDbf& d = Doklady();
        int poradi = 0;
        for (const Doklad& doklad : kDoklady) {
            d.Append();
            d.FieldByName("Poradi").SetAsInteger(++poradi);
            d.FieldByName("CisloDokl").SetAsInteger(doklad.Cislo);
            d.FieldByName("Rok").SetAsInteger(2024);
            d.FieldByName("Sklad").SetAsInteger(1);
            d.FieldByName("Prijem").SetAsInteger(0);
            d.FieldByName("TypDokladu").SetAsInteger(doklad.Typ);
            d.FieldByName("IDAdresy").SetAsInteger(doklad.IdAdresy);
            d.FieldByName("IDFirmy").SetAsInteger(1);
            d.FieldByName("Celkem").SetAsFloat(doklad.Celkem);
            d.FieldByName("ZaObaly").SetAsFloat(doklad.ZaObaly);
            d.FieldByName("Zaplaceno").SetAsFloat(doklad.Zaplaceno);
            d.FieldByName("ZaplSklad").SetAsFloat(doklad.ZaplSklad);
            d.FieldByName("ZaokrNew").SetAsFloat(doklad.ZaokrNew);
            d.FieldByName("Uzavren").SetAsBoolean(doklad.Uzavren);
            d.FieldByName("OdberMisto").SetAsString(doklad.OdberMisto);
            d.FieldByName("Jmeno").SetAsString("Fa " + std::to_string(doklad.Cislo));
            d.FieldByName("Ulice").SetAsString("Fakturační 1");
            d.FieldByName("PSC").SetAsString("11000");
            d.FieldByName("Mesto").SetAsString("Praha");
            d.FieldByName("PoradiNaTr").SetAsInteger(poradi * 10);
            d.Post();
        }
        d.First();

        struct RadekDph {
            int Cislo;
            const char* Popis;
        };
        dbf::TDbf& dph = DataModule1->DBDoklDPH;
        for (const RadekDph& r : {RadekDph{501, "DPH 21 % 501"}, RadekDph{502, "DPH 21 % 502"}}) {
            dph.Append();
            dph.FieldByName("CisloDokl").SetAsInteger(r.Cislo);
            dph.FieldByName("Rok").SetAsInteger(2024);
            dph.FieldByName("Sklad").SetAsInteger(1);
            dph.FieldByName("Prijem").SetAsInteger(0);
            dph.FieldByName("TypDokladu").SetAsInteger(1);
            dph.FieldByName("Popis").SetAsString(r.Popis);
            dph.FieldByName("Procento").SetAsFloat(21);
            dph.FieldByName("Zaklad").SetAsFloat(200);
            dph.FieldByName("Dan").SetAsFloat(42);
            dph.Post();
        }
    }

    size_t logOffset_ = 0;
};

}  // namespace documents_test
