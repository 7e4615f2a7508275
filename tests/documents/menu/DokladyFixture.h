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
#include "tests/support/RadekDokladu.h"

namespace documents_test {

// Documents of the fixture note, in list order; what they leave out comes from
// kZakladDokladu and the fill (Poradi, the invoice name and address, the route order).
inline const std::vector<test_support::RadekDokladu> kDoklady = {
    {.CisloDokl = 501, .IDAdresy = 10, .Celkem = 250, .ZaObaly = 40, .OdberMisto = "OM hospoda"},
    {.CisloDokl = 502, .IDAdresy = 20, .Celkem = 100.40, .OdberMisto = "Stánek na trhu"},
    {.CisloDokl = 503, .IDAdresy = -1, .Celkem = 80, .OdberMisto = "Bez adresy"},
    {.CisloDokl = 504,
     .IDAdresy = -1,
     .TypDokladu = 998,
     .Celkem = 120,
     .OdberMisto = "Výdej hotovosti"},
    {.CisloDokl = 505,
     .IDAdresy = -1,
     .TypDokladu = 999,
     .Celkem = 60,
     .OdberMisto = "Jiný doklad"},
    {.CisloDokl = 506, .IDAdresy = -1, .TypDokladu = 997, .OdberMisto = "Příjem obalů"},
};

// The key is CisloDokl with Rok 2024, Sklad 1, Prijem 0.
inline const test_support::RadekDokladu kZakladDokladu{.IDFirmy = 1,
                                                       .IDAdresy = 10,
                                                       .Rok = 2024,
                                                       .TypDokladu = 1,
                                                       .Sklad = 1,
                                                       .Prijem = 0,
                                                       .Celkem = 0,
                                                       .Zaplaceno = 0,
                                                       .ZaplSklad = 0,
                                                       .ZaObaly = 0,
                                                       .ZaokrNew = 0,
                                                       .Uzavren = false,
                                                       .Ulice = "Fakturační 1",
                                                       .PSC = "11000",
                                                       .Mesto = "Praha"};

// Builds, in order, the calculator dialog, the started data module, the sample data, and the seven
// forms. TiskForm is registered as the print preview. The log offset is taken last, so lines
// written while starting and filling do not count as new.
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
    // Obrazovky is reset before TiskForm is freed, so NahledTisku never points at a deleted form.
    // The forms are freed in reverse order of creation, and the screen cursor is restored to the
    // default.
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
        // A linear scan from the first record that stops on the first match. With no match the
        // cursor ends at Eof, and FAIL marks the test failed and returns from JdiNa only.
        for (d.First(); !d.Eof(); d.Next()) {
            if (d.FieldByName("CisloDokl").AsInteger() == cislo) return;
        }
        FAIL() << "no document " << cislo;
    }

    // Changes fields of a document and posts it.
    void Uprav(int cislo, const std::function<void(dbf::TDbf&)>& zmena) {
        // Edit, change, Post: for example, the rounding test sets Celkem, Zaplaceno, ZaObaly and
        // ZaokrNew of 502 this way before each case.
        JdiNa(cislo);
        Doklady().Edit();
        zmena(Doklady());
        Doklady().Post();
    }

    double Pole(int cislo, const char* jmeno) {
        // Moves the cursor to that document as a side effect.
        JdiNa(cislo);
        return Doklady().FieldByName(jmeno).AsFloat();
    }

    // Opens the document menu on the document from the document list.
    void OtevriMenu(int cislo) {
        // The list is shown only when hidden, so repeated calls reuse it. The cursor is set after
        // showing and right before Button1, so the menu opens on this document.
        if (!DokladForm->isVisible()) ZobrazFormular(*DokladForm);
        JdiNa(cislo);
        Klikni(DokladForm->Button1);
        // The ASSERT returns only from this helper; the caller goes on.
        ASSERT_TRUE(MenuDokladForm->isVisible());
    }

    static void Settle() {
        // Several passes also handle events queued while earlier ones are processed, such as a
        // form shown from a click.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    static void Klikni(QPushButton* tlacitko) {
        // A click on a hidden or disabled button would silently do nothing, so both states are
        // asserted first, with the button's text in the message.
        ASSERT_TRUE(tlacitko->isVisible()) << tlacitko->text().toStdString();
        ASSERT_TRUE(tlacitko->isEnabled()) << tlacitko->text().toStdString();
        QTest::mouseClick(tlacitko, Qt::LeftButton);
        Settle();
    }

    // Key press and release on the control that has the focus in the form.
    static void Klavesa(lcl::TForm* form, Qt::Key klavesa) {
        // Falls back to the form itself when no control in it has the focus.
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
        // Each line is cut after its first " - ". For example, "a - b - c" gives "b - c", and a
        // line without the separator is kept whole.
        for (const std::string& radek : core_test::Lines(Log().substr(logOffset_))) {
            const size_t pomlcka = radek.find(" - ");
            radky.push_back(pomlcka == std::string::npos ? radek : radek.substr(pomlcka + 3));
        }
        return radky;
    }

  private:
    void NaplnVeskodku() {
        // A sample delivery note numbered 1234 and not yet sent. Address 10 is complete. Address
        // 20 has only a telephone and a dealer, which is why its detail shows ", , , , ".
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

        int poradi = 0;
        // Taken by value because each copy gets its own Poradi 1 to 6, name "Fa 501" to "Fa 506"
        // and PoradiNaTr 10 to 60. Every entry sets CisloDokl, so the dereference holds.
        for (test_support::RadekDokladu doklad : kDoklady) {
            doklad.Poradi = ++poradi;
            doklad.Jmeno = "Fa " + std::to_string(*doklad.CisloDokl);
            doklad.PoradiNaTr = poradi * 10;
            test_support::PridejDoklad(Doklady(), test_support::Doplneny(doklad, kZakladDokladu));
        }
        // The list starts on document 501.
        Doklady().First();

        struct RadekDph {
            int Cislo;
            const char* Popis;
        };
        dbf::TDbf& dph = DataModule1->DBDoklDPH;
        // VAT rows for 501 and 502 only, with the same key as kZakladDokladu (Rok 2024, Sklad 1,
        // Prijem 0, TypDokladu 1): 21 % of 200 is 42.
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

    // Position in the log text from which NoveRadkyLogu reads; NovyUsekLogu moves it forward.
    size_t logOffset_ = 0;
};

}  // namespace documents_test
