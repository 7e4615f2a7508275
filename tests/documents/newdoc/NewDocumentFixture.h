// A started program with the forms a new document reaches: the new-document form, the print
// preview (as Obrazovky.NahledTisku) and the document menu; a loaded note, a company list and
// packaging types of two companies.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app/ZobrazeniFormulare.h"
#include "core/forms/Obrazovky.h"
#include "documents/calculator/CalculatorInstall.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/newdoc/NovyDoklForm.h"
#include "documents/packaging/PackagingRulesInstall.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/ini/IniFile.h"
#include "printing/preview/TiskForm.h"
#include "tests/printing/preview/StartedProgram.h"

namespace newdoc_test {

// The question the preview must carry for a cash document; it is compared verbatim, CR LF breaks
// included.
inline const std::string kQuestion =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\n"
    "Pokračovat v tisku?";
inline const std::string kCaption = "Vytvoření nového dokladu.";
inline const std::string kMissing = "Nejsou vyplněny všechny položky.";
inline const std::string kExists =
    "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\n"
    "jinak doklad neuložíte.";
// Button and icon flags that every expected warning box of the form is matched against.
inline const unsigned kWarning = lcl::MB_OK | lcl::MB_ICONEXCLAMATION;

// NewDocumentFixture prepares the data and forms each new-document test needs on top of a started
// program; the tests reach the forms through the global pointers it sets.
class NewDocumentFixture : public print_test::StartedProgram {
  protected:
    // Runs once per suite, before any fixture is built, so the packaging rules and the calculator
    // dialog are installed before the forms are created.
    static void SetUpTestSuite() {
        InstallPackagingRules();
        InstallCalculatorDialog();
    }

    NewDocumentFixture() {
        // A comma separator lets amounts such as "120,50" be typed as under comma regional
        // settings; the destructor puts the point back.
        sysutils::DecimalSeparator = ',';
        // A fixed clock makes the stored date and year fields predictable.
        sysutils::SetClock([] { return sysutils::EncodeDate(2026, 12, 15) + 0.4375; });
        // The second company has a mark and the first has none, so the company list shows one name
        // and one mark.
        Settings().Firmy = {Company(3, "Pivovar", ""), Company(8, "Sodovkárna", "SOD")};
        Settings().AutomatickeCislovaniNovychDokladu = true;
        Settings().PocetKopiiDokladu = 2;
        // With counter 0 this note proposes 2345001: its last four digits, 2345, followed by the
        // counter plus one padded to three digits.
        LoadNote(201412345);
        // The three types have orders 1 to 3 and companies 3, 8 and 0, so the packaging receipt
        // can show that it gets a row for each type whatever its company.
        AddPackaging("B1", "Bedna", 1, 3, 100);
        AddPackaging("L50", "Sud 50 l", 2, 8, 1500);
        AddPackaging("P", "Paleta", 3, 0, 250);
        // The forms are created after the data and settings above, so they see them.
        TiskForm = new TTiskForm;
        MenuDokladForm = new TMenuDokladForm;
        VraceneObalyForm = new TVraceneObalyForm;
        NovyDoklForm = new TNovyDoklForm;
        Obrazovky.NahledTisku = TiskForm;
    }
    ~NewDocumentFixture() override {
        // Obrazovky is cleared first so it no longer points at the preview deleted below.
        Obrazovky = {};
        delete NovyDoklForm;
        NovyDoklForm = nullptr;
        delete VraceneObalyForm;
        VraceneObalyForm = nullptr;
        delete MenuDokladForm;
        MenuDokladForm = nullptr;
        delete TiskForm;
        TiskForm = nullptr;
        sysutils::DecimalSeparator = '.';
    }

    static TAdrInfo Company(int id, const std::string& name, const std::string& mark) {
        TAdrInfo company;
        company.ID = id;
        company.Jmeno = name;
        company.Oznaceni = mark;
        return company;
    }
    // LoadNote empties DBVeskodka before appending, so after it the table holds one note, whose
    // Cislo feeds the proposal.
    void LoadNote(int number) {
        dbf::TDbf& note = DataModule1->DBVeskodka;
        while (!note.IsEmpty()) note.Delete();
        note.Append();
        note.FieldByName("Cislo").SetAsInteger(number);
        note.Post();
    }
    // Appends one type with fixed ProcDPH 21, PopisDPH, IDDPH 2 and MJ "ks"; PackagingRowsOf later
    // expects these copied into each returned-packaging row.
    void AddPackaging(const std::string& code, const std::string& name, int order, int company,
                      double price) {
        dbf::TDbf& types = DataModule1->DBObaly;
        types.Append();
        types.FieldByName("Kod").SetAsString(code);
        types.FieldByName("Nazev").SetAsString(name);
        types.FieldByName("Poradi").SetAsInteger(order);
        types.FieldByName("IDFirmy").SetAsInteger(company);
        types.FieldByName("Cena").SetAsFloat(price);
        types.FieldByName("ProcDPH").SetAsFloat(21);
        types.FieldByName("PopisDPH").SetAsString("Základní");
        types.FieldByName("IDDPH").SetAsInteger(2);
        types.FieldByName("MJ").SetAsString("ks");
        types.Post();
    }

    // Reads the counter from Veskodky.ini in the test directory; a missing file or key gives 0, so
    // tests can check "nothing saved" alongside "file never created".
    int Counter() const {
        return TIniFile(dir.Path() + "Veskodky.ini")
            .ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0);
    }
    void SetCounter(int value) {
        TIniFile(dir.Path() + "Veskodky.ini")
            .WriteInteger("Doklady", "AutomatickeCislovaniNovychDokladu", value);
    }

    // Opens the form in a mode as the main menu does.
    void Open(int mode) {
        NovyDoklForm->TypNovehoDokladu = mode;
        // Mode 997 takes no amount, so its label and field are hidden here; tests expect them
        // shown again once the form closes.
        if (mode == 997) {
            NovyDoklForm->Label12->hide();
            NovyDoklForm->Edit3->hide();
        }
        // Processing events lets the form show and lay out before the test acts on it.
        ZobrazFormular(*NovyDoklForm);
        QApplication::processEvents();
    }
    // Types the texts into the fields (the number only when it is given and enabled).
    void Fill(const std::string& note, const std::string& amount, const std::string& number = "",
              const std::string& symbol = "") {
        // The number goes in as key events, so the field's key filter applies, unlike the setText
        // calls below.
        if (!number.empty()) QTest::keyClicks(NovyDoklForm->Edit1, QString::fromStdString(number));
        // The note and the symbol take any text; they are set rather than typed.
        NovyDoklForm->Edit4->setText(QString::fromStdString(symbol));
        NovyDoklForm->Edit2->setText(QString::fromStdString(note));
        QTest::keyClicks(NovyDoklForm->Edit3, QString::fromStdString(amount));
    }
    // Clicks OK, which validates the fields and saves.
    void Save() { NovyDoklForm->Button1->click(); }

    // The DBDoklad record with that number, made current; false when there is none.
    bool FindDocument(long long number) {
        // Scans from the first record; a match leaves the table on that record for Field(), and a
        // miss leaves it at Eof.
        dbf::TDbf& table = Documents();
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("CisloDokl").AsLargeInt() == number) return true;
        }
        return false;
    }
    // Reads the field of whichever DBDoklad record is current, normally the one FindDocument just
    // found.
    dbf::TField& Field(const std::string& name) { return Documents().FieldByName(name); }
};

}  // namespace newdoc_test
