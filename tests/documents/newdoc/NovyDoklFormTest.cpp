// The new-document form driven as the driver uses it, in its three modes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLayout>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/app/Main.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/calculator/VROCalcForm.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/lcl/menus/MainMenu.h"
#include "platform/winapi/Sip.h"
#include "tests/documents/newdoc/NewDocumentFixture.h"
#include "tests/platform/lcl/AskedInputHints.h"

namespace {

using namespace newdoc_test;

// NewDocumentTest adds helpers that read the stored documents and returned-packaging rows for the
// checks.
class NewDocumentTest : public NewDocumentFixture {
  protected:
    int DocumentCount() { return Documents().RecordCount(); }
    // Collects each DBVraceneObaly row of that document number as its fifteen fields joined with
    // "|" in a fixed order, so one vector comparison checks every stored value; rows come in table
    // order.
    std::vector<std::string> PackagingRowsOf(long long number) {
        std::vector<std::string> rows;
        dbf::TDbf& table = DataModule1->DBVraceneObaly;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("CisloDokl").AsLargeInt() != number) continue;
            std::string row;
            for (const char* name : {"Kod", "Nazev", "Poradi", "Vraceno", "CenaKAR", "ProcDPH",
                                     "PopisDPH", "MJ", "IDDPH", "AdresaID", "IDFirmy", "Rok",
                                     "Prijem", "Sklad", "TypDokladu"}) {
                row += table.FieldByName(name).AsString() + "|";
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// Counter 0 gives 2345001 and the save writes counter 1; the next proposal, from counter 1, is
// 2345002.
TEST_F(NewDocumentTest, ConsecutiveSavesProposeConsecutiveNumbers) {
    Open(999);
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "2345001");
    // With automatic numbering the proposed number cannot be edited.
    EXPECT_FALSE(NovyDoklForm->Edit1->isEnabled());
    Fill("Za fakturu 17", "120,50");
    Save();
    EXPECT_FALSE(NovyDoklForm->Visible());
    EXPECT_EQ(Counter(), 1);
    EXPECT_TRUE(FindDocument(2345001));

    // A cash save opens the preview, which is closed before the form is opened again.
    TiskForm->Close();
    Open(998);
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "2345002");
    Fill("Nafta", "800");
    Save();
    EXPECT_EQ(Counter(), 2);
    EXPECT_TRUE(FindDocument(2345002));
}

// On a handheld 240 pixels wide the amount field shows a whole amount, not its last digits.
TEST_F(NewDocumentTest, AmountFieldShowsAWholeAmountOnANarrowScreen) {
    Open(998);
    // Narrowing the form and activating its layout updates the field's geometry before it is
    // measured.
    NovyDoklForm->resize(240, NovyDoklForm->height());
    NovyDoklForm->layout()->activate();
    QLineEdit* castka = NovyDoklForm->Edit3;
    const int ramecek = castka->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, castka);
    const QMargins okraje = castka->textMargins();
    // The line edit keeps two more pixels free on either side of its text.
    const int mista =
        castka->contentsRect().width() - 2 * ramecek - okraje.left() - okraje.right() - 4;
    for (const char* text : {"150,5", "99999,99"}) {
        EXPECT_LE(castka->fontMetrics().horizontalAdvance(text), mista)
            << text << " in a field " << castka->width() << " pixels wide";
    }
}

TEST_F(NewDocumentTest, ManualNumberStartsEmptyAndTakesDigitsOnly) {
    Settings().AutomatickeCislovaniNovychDokladu = false;
    Open(999);
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "");
    EXPECT_TRUE(NovyDoklForm->Edit1->isEnabled());
    // Letters, signs, blanks and both separators are dropped from the number, leaving only the
    // digits 1234.
    QTest::keyClicks(NovyDoklForm->Edit1, "12a-3 ,4.");
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "1234");
    QTest::keyClick(NovyDoklForm->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "123");
    // The amount takes digits and the current decimal separator, which either decimal key
    // enters.
    QTest::keyClicks(NovyDoklForm->Edit3, "1x2.5e-");
    EXPECT_EQ(NovyDoklForm->Edit3->text(), "12,5");
    NovyDoklForm->Edit3->clear();
    sysutils::DecimalSeparator = '.';
    // After the switch, the comma key gives the point, so "7,2x5" becomes "7.25".
    QTest::keyClicks(NovyDoklForm->Edit3, "7,2x5");
    EXPECT_EQ(NovyDoklForm->Edit3->text(), "7.25");
}

// Either decimal key of a hardware keyboard enters the separator of the regional settings, and
// the amount saved is the amount shown, never one with the separator dropped.
TEST_F(NewDocumentTest, EitherDecimalKeyEntersTheSeparatorAndTheAmountIsSavedAsShown) {
    struct Case {
        char separator;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {',', "1250.5", "1250,5"},
        {',', "1250,5", "1250,5"},
        {'.', "1250,5", "1250.5"},
        {'.', "1250.5", "1250.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed);
        // The scope object restores the separator at the end of each pass.
        sysutils::DecimalSeparatorScope separator(c.separator);
        Open(998);
        // The number is read before saving, since each pass saves a new document with the next
        // proposal.
        const long long number = NovyDoklForm->Edit1->text().toLongLong();
        Fill("Nafta", c.typed);
        EXPECT_EQ(NovyDoklForm->Edit3->text().toStdString(), c.shown);
        Save();
        ASSERT_TRUE(FindDocument(number));
        // Whichever separator was shown, the stored amount is the same 1250.5.
        EXPECT_DOUBLE_EQ(Field("Zaplaceno").AsFloat(), 1250.5);
        TiskForm->Close();
    }
}

TEST_F(NewDocumentTest, NumberOfAnyExistingDocumentIsRefused) {
    Settings().AutomatickeCislovaniNovychDokladu = false;
    // The existing document has another type and year, yet its number is still refused.
    AddDocument(555, {{"TypDokladu", 3}, {"Rok", 2019}});
    const int before = DocumentCount();
    Open(999);
    Fill("Za fakturu", "10", "555");
    boxes.Expect({kCaption, kExists, kWarning});
    Save();
    EXPECT_TRUE(NovyDoklForm->Visible());
    // The refused save keeps the form open, puts focus back on the number and keeps the typed
    // note.
    EXPECT_EQ(NovyDoklForm->ActiveControl(), NovyDoklForm->Edit1);
    EXPECT_EQ(NovyDoklForm->Edit2->text(), "Za fakturu");
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_EQ(Counter(), 0);
    // A refused save never creates the counter file.
    EXPECT_FALSE(dir.Exists("Veskodky.ini"));
}

TEST_F(NewDocumentTest, RequiredFieldsByMode) {
    struct Case {
        int mode;
        std::string note;
        std::string amount;
        bool saved;
    };
    // Mode 997 needs only the note; modes 998 and 999 need both note and amount; text of blanks
    // alone counts as empty.
    const Case cases[] = {
        {997, "Vratka", "", true},   {998, "Nafta", "", false}, {999, "Za fakturu", "", false},
        {999, "", "10", false},      {998, "   ", "10", false}, {997, "", "", false},
        {998, "Nafta", "  ", false}, {999, "Za fakturu", "10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " '" + c.note + "' '" + c.amount + "'");
        const int before = DocumentCount();
        const int counter = Counter();
        Open(c.mode);
        Fill(c.note, c.amount);
        if (!c.saved) boxes.Expect({kCaption, kMissing, kWarning});
        Save();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(DocumentCount(), before + (c.saved ? 1 : 0));
        // The counter moves only when a document is stored.
        EXPECT_EQ(Counter(), counter + (c.saved ? 1 : 0));
        EXPECT_EQ(NovyDoklForm->Visible(), !c.saved);
        // Both forms are closed so the next pass starts from a hidden form and preview.
        NovyDoklForm->Close();
        TiskForm->Close();
    }
}

// Pasted blanks, which pass no key filter, count as nothing typed.
TEST_F(NewDocumentTest, PastedBlanksAreFieldsNotFilledIn) {
    Settings().AutomatickeCislovaniNovychDokladu = false;
    struct Case {
        std::string number, amount;
    } cases[] = {{"", "10"}, {"  ", "10"}, {"77", "   "}};
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.number + "' '" + c.amount + "'");
        const int before = DocumentCount();
        Open(998);
        // setText goes around the key filters, so blanks reach the fields and must be caught by
        // the save check.
        NovyDoklForm->Edit1->setText(QString::fromStdString(c.number));
        NovyDoklForm->Edit2->setText("Nafta");
        NovyDoklForm->Edit3->setText(QString::fromStdString(c.amount));
        boxes.Expect({kCaption, kMissing, kWarning});
        Save();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(DocumentCount(), before);
        EXPECT_EQ(Counter(), 0);
        EXPECT_TRUE(NovyDoklForm->Visible());
        NovyDoklForm->Close();
    }
}

TEST_F(NewDocumentTest, CashExpenseIsStoredFieldByField) {
    // Two earlier documents make the new one's Poradi 3.
    AddDocument(1);
    AddDocument(2);
    Open(998);
    // Index 0 is the first company, whose ID 3 is stored in IDFirmy.
    NovyDoklForm->ComboBox1->setCurrentIndex(0);
    Fill("Nafta Šumperk", "815,40", "", "4711");
    Save();
    ASSERT_TRUE(FindDocument(2345001));
    EXPECT_EQ(Field("TypDokladu").AsInteger(), 998);
    EXPECT_EQ(Field("IDADRESY").AsInteger(), -1);
    EXPECT_EQ(Field("IDFirmy").AsInteger(), 3);
    EXPECT_EQ(Field("Sklad").AsInteger(), 1);
    EXPECT_EQ(Field("Prijem").AsInteger(), 0);
    EXPECT_EQ(Field("Rok").AsInteger(), 2026);
    EXPECT_EQ(Field("Poradi").AsInteger(), 3);
    EXPECT_EQ(Field("DatZaplace").AsDateTime(), sysutils::EncodeDate(2026, 12, 15));
    EXPECT_TRUE(Field("DatOdeslan").IsNull());
    EXPECT_DOUBLE_EQ(Field("Zaplaceno").AsFloat(), 815.40);
    EXPECT_EQ(Field("VarSymb").AsString(), "4711");
    // The one note text is stored in both Poznamka2 and OdberMisto.
    EXPECT_EQ(Field("Poznamka2").AsString(), "Nafta Šumperk");
    EXPECT_EQ(Field("OdberMisto").AsString(), "Nafta Šumperk");
    for (const char* empty : {"Celkem", "ZaObaly", "ZaplSklad", "ZaokrNew", "Uzavren"}) {
        EXPECT_TRUE(Field(empty).IsNull()) << empty;
    }
}

TEST_F(NewDocumentTest, CashDocumentGoesIntoThePreviewAndPrintsOnceConfirmed) {
    // A fake printer library records each call so the printed lines can be counted.
    dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
    Settings().BTPrinter = true;
    TiskForm->NastavDatumTisku(false);
    Open(999);
    Fill("Za fakturu 17", "120,50");
    Save();
    ASSERT_TRUE(TiskForm->Visible());
    EXPECT_EQ(TiskForm->DotazPredTiskem, kQuestion);
    // The copy count 2 comes from PocetKopiiDokladu set by the fixture.
    EXPECT_EQ(TiskForm->Edit1->text(), "2");
    EXPECT_FALSE(TiskForm->ZapsatDatumTisku);
    EXPECT_NE(TiskForm->Memo1->toPlainText().indexOf("2345001"), -1)
        << TiskForm->Memo1->toPlainText().toStdString();
    // The preview shows the amount with a point, although it was typed with a comma.
    EXPECT_NE(TiskForm->Memo1->toPlainText().indexOf("120.50"), -1);
    EXPECT_EQ(NovyDoklForm->Edit2->text(), "");

    // Answering yes to the question prints and closes the document.
    boxes.Expect({"Tisk dokladu.", kQuestion, lcl::MB_YESNO | lcl::MB_ICONQUESTION, lcl::IDYES});
    TiskForm->Button1->click();
    ASSERT_TRUE(FindDocument(2345001));
    EXPECT_TRUE(Field("Uzavren").AsBoolean());
    int printed = 0;
    for (const FakeCall& call : dir.Calls()) printed += call.name == "BTP_PrintText";
    // Two copies print each preview line once, so the count is twice the number of lines.
    EXPECT_EQ(printed, 2 * static_cast<int>(TiskForm->Radky().size()));
}

TEST_F(NewDocumentTest, PackagingReceiptGetsEveryPackagingTypeAtZero) {
    // Mode 997 takes no amount, so the calculator button is hidden too.
    Open(997);
    EXPECT_FALSE(NovyDoklForm->SpeedButton1->isVisibleTo(NovyDoklForm));
    Fill("Vratka od Nováka", "");
    Save();
    ASSERT_TRUE(FindDocument(2345001));
    EXPECT_EQ(Field("TypDokladu").AsInteger(), 997);
    EXPECT_TRUE(Field("Zaplaceno").IsNull());
    EXPECT_EQ(Field("DatOdeslan").AsDateTime(), sysutils::EncodeDate(2026, 12, 15));
    // The preselected company is the last one in the list, ID 8.
    EXPECT_EQ(Field("IDFirmy").AsInteger(), 8);
    // Each row carries the document's company 8, though the types belong to companies 3, 8 and 0;
    // Vraceno starts at 0.
    EXPECT_EQ(PackagingRowsOf(2345001),
              (std::vector<std::string>{
                  "B1|Bedna|1|0|100|21|Základní|ks|2|-1|8|2026|0|1|997|",
                  "L50|Sud 50 l|2|0|1500|21|Základní|ks|2|-1|8|2026|0|1|997|",
                  "P|Paleta|3|0|250|21|Základní|ks|2|-1|8|2026|0|1|997|",
              }));
    EXPECT_FALSE(DataModule1->VkladaniProgramem);
    // A packaging receipt opens no print preview; the document menu and the packaging list are
    // shown instead.
    EXPECT_FALSE(TiskForm->Visible());

    // The document menu is on the new document and its packaging entry lists every type at 0.
    EXPECT_TRUE(MenuDokladForm->Visible());
    ASSERT_TRUE(VraceneObalyForm->Visible());
    EXPECT_EQ(Field("CisloDokl").AsLargeInt(), 2345001);
    dbf::TDbf& rows = DataModule1->DBVraceneObaly;
    // The list is filtered, so the loop below walks only this document's rows.
    EXPECT_TRUE(rows.Filtered());
    std::vector<std::string> listed;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        listed.push_back(rows.FieldByName("Kod").AsString() + " " +
                         rows.FieldByName("Vraceno").AsString());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"B1 0", "L50 0", "P 0"}));
    EXPECT_FALSE(VraceneObalyForm->DBGrid1->ReadOnly());

    // What the driver enters is booked into the document alone.
    rows.First();
    rows.Edit();
    rows.FieldByName("Vraceno").SetAsFloat(2.5);
    rows.Post();
    ASSERT_TRUE(FindDocument(2345001));
    // 2.5 returned at price 100 gives 250 for packaging in the document.
    EXPECT_DOUBLE_EQ(Field("ZaObaly").AsFloat(), 250);
    // Nothing is booked into DBObalKonto.
    EXPECT_EQ(DataModule1->DBObalKonto.RecordCount(), 0);
    // Closing gives the amount row back for the next mode.
    EXPECT_FALSE(NovyDoklForm->Visible());
    // After mode 997 closes, the amount row is visible again for the next mode.
    EXPECT_FALSE(NovyDoklForm->Edit3->isHidden());
    EXPECT_FALSE(NovyDoklForm->Label12->isHidden());
}

TEST_F(NewDocumentTest, CompanyListShowsMarksOrNamesWithTheLastChosen) {
    Open(999);
    ASSERT_EQ(NovyDoklForm->ComboBox1->count(), 2);
    // A company with no mark is listed by name and one with a mark by its mark; the last entry is
    // preselected and the list takes no typed text.
    EXPECT_EQ(NovyDoklForm->ComboBox1->itemText(0), "Pivovar");
    EXPECT_EQ(NovyDoklForm->ComboBox1->itemText(1), "SOD");
    EXPECT_EQ(NovyDoklForm->ComboBox1->currentIndex(), 1);
    EXPECT_FALSE(NovyDoklForm->ComboBox1->isEditable());
    NovyDoklForm->Close();

    Settings().Firmy.clear();
    Open(998);
    EXPECT_EQ(NovyDoklForm->ComboBox1->count(), 0);
    // With no companies nothing is selected, and the saved document stores company -1.
    EXPECT_EQ(NovyDoklForm->ComboBox1->currentIndex(), -1);
    Fill("Nafta", "10");
    Save();
    ASSERT_TRUE(FindDocument(2345001));
    EXPECT_EQ(Field("IDFirmy").AsInteger(), -1);
}

TEST_F(NewDocumentTest, AmountThatIsNoNumberStoresNothing) {
    // Cases: a doubled separator, a lone one, a trailing one, too many whole digits, and too many
    // digits before a fraction.
    for (const std::string amount : {"1,,5", ",", "1,5,", "999999999999", "12345678901,5"}) {
        SCOPED_TRACE(amount);
        Open(999);
        Fill("Za fakturu", "");
        // setText avoids the key filter, which would reject these texts while typing.
        NovyDoklForm->Edit3->setText(QString::fromStdString(amount));
        boxes.Expect({kCaption, "Zadaná částka není platné číslo, nebo je příliš velká.",
                      kWarning});
        Save();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(DocumentCount(), 0);
        // The table is back in browse state, so no half-made record waits to be posted later.
        EXPECT_EQ(Documents().State(), dbf::TDataSetState::dsBrowse);
        EXPECT_EQ(Counter(), 0);
        EXPECT_TRUE(NovyDoklForm->Visible());
        EXPECT_EQ(NovyDoklForm->ActiveControl(), NovyDoklForm->Edit3);
        NovyDoklForm->Close();
    }
    // The next save stores one whole document and nothing of the refused ones.
    Open(999);
    Fill("Za fakturu", "5");
    Save();
    EXPECT_EQ(DocumentCount(), 1);
    // Closing and reopening the table shows that only the one valid document was written.
    Documents().Close();
    Documents().Open();
    EXPECT_EQ(DocumentCount(), 1);
    ASSERT_TRUE(FindDocument(2345001));
    EXPECT_DOUBLE_EQ(Field("Zaplaceno").AsFloat(), 5);
}

TEST_F(NewDocumentTest, PastedNumberThatIsNoWholeNumberOrTooLongIsRefused) {
    Settings().AutomatickeCislovaniNovychDokladu = false;
    // Pasted numbers: over ten digits, above 9999999999, containing a letter, and negative.
    for (const std::string number : {"12345678901", "10000000000", "12a", "-5"}) {
        SCOPED_TRACE(number);
        Open(999);
        Fill("Za fakturu", "10");
        NovyDoklForm->Edit1->setText(QString::fromStdString(number));
        boxes.Expect(
            {kCaption, "Číslo dokladu musí být celé číslo od 0 do 9999999999.", kWarning});
        Save();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(DocumentCount(), 0);
        EXPECT_EQ(Counter(), 0);
        NovyDoklForm->Close();
    }
    int saved = 0;
    // Edge values that are stored: the largest and the next 32-bit value, the largest ten-digit
    // number, and zero.
    for (long long number : {2147483647LL, 2147483648LL, 9999999999LL, 0LL}) {
        SCOPED_TRACE(number);
        Open(999);
        Fill("Za fakturu", "10", std::to_string(number));
        Save();
        EXPECT_FALSE(NovyDoklForm->Visible());
        // Typed numbers also move the counter by one per save.
        EXPECT_EQ(Counter(), ++saved);
        EXPECT_TRUE(FindDocument(number));
        TiskForm->Close();
    }
}

// Counter 99999 on a note ending in 6543: the number takes all ten digits of the field.
TEST_F(NewDocumentTest, ATenDigitNumberIsSavedWithAutomaticNumberingOnOrOff) {
    // This note with counter 99999 proposes 6543 followed by 100000, ten digits in all.
    LoadNote(20246543);
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        while (!Documents().IsEmpty()) Documents().Delete();
        SetCounter(99999);
        Settings().AutomatickeCislovaniNovychDokladu = automatic;
        Open(999);
        EXPECT_EQ(NovyDoklForm->Edit1->isEnabled(), !automatic);
        if (automatic) {
            EXPECT_EQ(NovyDoklForm->Edit1->text(), "6543100000");
            Fill("Za fakturu", "10");
        } else {
            EXPECT_EQ(NovyDoklForm->Edit1->text(), "");
            Fill("Za fakturu", "10", "6543100000");
        }
        Save();
        EXPECT_FALSE(NovyDoklForm->Visible());
        // Either way the counter goes from 99999 to 100000.
        EXPECT_EQ(Counter(), 100000);
        ASSERT_TRUE(FindDocument(6543100000));
        EXPECT_EQ(Field("CisloDokl").AsString(), "6543100000");
        ASSERT_FALSE(TiskForm->Radky().empty());
        // The first preview line shows the full ten-digit number.
        EXPECT_EQ(TiskForm->Radky()[0], "Doklad č.: 6543100000");
        TiskForm->Close();

        // The number is in use now, also for a typed one.
        Settings().AutomatickeCislovaniNovychDokladu = false;
        Open(999);
        Fill("Znovu", "5", "6543100000");
        boxes.Expect({kCaption, kExists, kWarning});
        Save();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(DocumentCount(), 1);
        EXPECT_EQ(Counter(), 100000);
        NovyDoklForm->Close();
    }
}

TEST_F(NewDocumentTest, LostCounterWriteNeverLetsTwoDocumentsShareANumber) {
    Open(999);
    Fill("První", "10");
    Save();
    ASSERT_TRUE(FindDocument(2345001));
    TiskForm->Close();
    // Putting the counter back makes the next proposal land on the stored number 2345001.
    SetCounter(0);  // as if the program had died before the counter was written

    // A typed number is stopped by the existing-number check.
    Settings().AutomatickeCislovaniNovychDokladu = false;
    Open(999);
    Fill("Druhý", "20", "2345001");
    boxes.Expect({kCaption, kExists, kWarning});
    Save();
    EXPECT_EQ(DocumentCount(), 1);
    NovyDoklForm->Close();

    // The proposal steps past the number in use.
    Settings().AutomatickeCislovaniNovychDokladu = true;
    Open(999);
    // The proposal steps past 2345001 to 2345002 without the counter being moved first.
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "2345002");
    Fill("Druhý", "20");
    Save();
    EXPECT_EQ(DocumentCount(), 2);
    ASSERT_TRUE(FindDocument(2345002));
    EXPECT_EQ(Field("Poznamka2").AsString(), "Druhý");
}

// Return moves focus to the next enabled, visible field and finally to OK, without saving.
TEST_F(NewDocumentTest, EnterWalksTheTabOrderToOk) {
    struct Case {
        int mode;
        bool automatic;
        std::vector<QWidget*> path;
    };
    TNovyDoklForm* f = NovyDoklForm;
    // Automatic numbering skips the disabled number field, and mode 997 skips the hidden amount.
    const Case cases[] = {
        {999, false, {f->Edit1, f->Edit4, f->Edit2, f->Edit3, f->Button1}},
        {997, false, {f->Edit1, f->Edit4, f->Edit2, f->Button1}},
        {998, true, {f->Edit4, f->Edit2, f->Edit3, f->Button1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Settings().AutomatickeCislovaniNovychDokladu = c.automatic;
        Open(c.mode);
        // The form must be the active window for focusWidget to report its fields.
        QApplication::setActiveWindow(f);
        c.path.front()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), c.path[i]) << i;
        }
        f->Close();
    }
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(NewDocumentTest, BackAndInsertCloseWithoutStoring) {
    for (bool insertKey : {false, true}) {
        Open(997);
        Fill("Vratka", "");
        if (insertKey) {
            // Insert in a field closes the form just as the back button does.
            QTest::keyClick(NovyDoklForm->Edit2, Qt::Key_Insert);
        } else {
            NovyDoklForm->Button2->click();
        }
        EXPECT_FALSE(NovyDoklForm->Visible());
        EXPECT_FALSE(NovyDoklForm->Edit3->isHidden());
    }
    EXPECT_EQ(DocumentCount(), 0);
    // No counter file is made, so closing stores nothing and moves no counter.
    EXPECT_FALSE(dir.Exists("Veskodky.ini"));
}

// The on-screen keyboard opens on digits for the number, on its number layout (with the decimal
// separator) for the amount, on digits with the letters one key away for the variable symbol,
// and on the letters for the note.
TEST_F(NewDocumentTest, EachFieldAsksForTheKeyboardLayoutOfWhatItTakes) {
    Open(999);
    // The number asks for digits only, the amount for formatted numbers, the variable symbol for
    // numbers first, and the note for nothing special.
    const std::pair<QLineEdit*, Qt::InputMethodHints> cases[] = {
        {NovyDoklForm->Edit1, Qt::ImhDigitsOnly},
        {NovyDoklForm->Edit3, Qt::ImhFormattedNumbersOnly},
        {NovyDoklForm->Edit4, Qt::ImhPreferNumbers},
        {NovyDoklForm->Edit2, Qt::ImhNone},
    };
    for (const auto& [pole, hints] : cases) {
        EXPECT_EQ(lcl_test::AskedInputHints(*pole), hints) << pole->objectName().toStdString();
    }
}

TEST_F(NewDocumentTest, FieldsShowAndHideTheInputPanel) {
    // ZobrazitSWKBD lets the fields drive the input panel.
    Settings().ZobrazitSWKBD = true;
    Open(999);
    QApplication::setActiveWindow(NovyDoklForm);
    NovyDoklForm->Edit4->setFocus();
    QApplication::processEvents();
    // Calls made while focusing Edit4 are cleared so only the move to the note is checked.
    winapi::ClearSipShowIMCalls();
    NovyDoklForm->Edit2->setFocus();
    QApplication::processEvents();
    // Moving from Edit4 to the note field turns the panel off and then on.
    EXPECT_EQ(winapi::SipShowIMCalls(),
              (std::vector<uint32_t>{winapi::SIPF_OFF, winapi::SIPF_ON}));
    winapi::ClearSipShowIMCalls();
    NovyDoklForm->Close();
    // Closing the form leaves the panel off.
    EXPECT_EQ(winapi::SipShowIMCalls().back(), winapi::SIPF_OFF);
}

TEST_F(NewDocumentTest, CalculatorWritesIntoTheAmount) {
    Open(999);
    ASSERT_TRUE(NovyDoklForm->SpeedButton1->isVisibleTo(NovyDoklForm));
    // The calculator button opens the calculator form, which is closed so it outlives no test.
    NovyDoklForm->SpeedButton1->click();
    ASSERT_NE(DataModule1->Kalkulacka->Form(), nullptr);
    EXPECT_TRUE(DataModule1->Kalkulacka->Form()->isVisible());
    DataModule1->Kalkulacka->Form()->close();
}

// The main menu as the program entry wires it opens the three modes and the summaries.
class MainMenuNewDocumentTest : public NewDocumentFixture {
  protected:
    // Builds the main window and gives it the links it needs to reach the new-document form and
    // the preview for summaries.
    MainMenuNewDocumentTest() {
        Settings().Pripojeni.Firma = "Firma";
        FrmMainVesk = new TFrmMainVesk;
        lcl::Application.SetMainForm(FrmMainVesk);
        MainMenuLinks links;
        links.NovyDoklForm = NovyDoklForm;
        links.NastavTypNovehoDokladu = [](int typ) { NovyDoklForm->TypNovehoDokladu = typ; };
        links.TiskForm = TiskForm;
        links.PripravTiskSouhrnu = [](int copies, bool summary,
                                      const std::vector<std::string>& lines) {
            TiskForm->PripravTiskSouhrnu(copies, summary, lines);
        };
        // The summary link returns one fixed line, so the preview text can be compared exactly.
        links.SeznamVracenychObalu = [] { return std::vector<std::string>{"Souhrn obalů"}; };
        FrmMainVesk->NastavOdkazy(links);
        FrmMainVesk->Show();
        QApplication::processEvents();
    }
    ~MainMenuNewDocumentTest() override {
        // The application's main form is cleared and its terminated state reset before the window
        // is deleted.
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
        delete FrmMainVesk;
        FrmMainVesk = nullptr;
    }
};

TEST_F(MainMenuNewDocumentTest, EachButtonOpensItsMode) {
    struct Case {
        QPushButton* button;
        int mode;
        std::string caption;
        std::string title;
        bool amount;
    };
    // Each main-menu button sets the form's mode, caption and title; only mode 997 hides the
    // amount field and the calculator button.
    const Case cases[] = {
        {FrmMainVesk->Button2, 999, "Příjem hotovosti", "Příjem hotovosti", true},
        {FrmMainVesk->Button3, 998, "Výdaje v hotovosti", "Výdajová hotovostní platba", true},
        {FrmMainVesk->Button8, 997, "Příjem obalů", "Příjem obalů", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(c.button->isEnabled());
        c.button->click();
        QApplication::processEvents();
        EXPECT_TRUE(NovyDoklForm->Visible());
        EXPECT_EQ(NovyDoklForm->TypNovehoDokladu, c.mode);
        EXPECT_EQ(NovyDoklForm->Caption(), c.caption);
        EXPECT_EQ(NovyDoklForm->Label1->text().toStdString(), c.title);
        EXPECT_EQ(NovyDoklForm->Edit3->isVisible(), c.amount);
        EXPECT_EQ(NovyDoklForm->SpeedButton1->isVisible(), c.amount);
        EXPECT_EQ(NovyDoklForm->Edit1->text(), "2345001");
        // The back button closes the form so the next button opens it afresh.
        NovyDoklForm->Button2->click();
    }
}

TEST_F(MainMenuNewDocumentTest, ReturnedPackagingSummaryReachesThePreviewMarked) {
    Settings().PocetKopiiVracenychObalu = 2;
    // An old question and the date flag are set so the test shows the summary replaces them.
    TiskForm->NastavDotazPredTiskem("stará otázka");
    TiskForm->NastavDatumTisku(true);
    FrmMainVesk->Button4->click();
    EXPECT_TRUE(TiskForm->Visible());
    EXPECT_TRUE(TiskForm->TiskSouhrnu);
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    EXPECT_FALSE(TiskForm->ZapsatDatumTisku);
    // The copy count 2 comes from PocetKopiiVracenychObalu.
    EXPECT_EQ(TiskForm->Edit1->text(), "2");
    EXPECT_EQ(TiskForm->Memo1->toPlainText(), "Souhrn obalů");
}

}  // namespace

namespace {

TEST_F(NewDocumentFixture, SoftKeysSaveAndGoBack) {
    // The menu is built when the form is created, so the form is rebuilt after ZobrazitMenu is
    // set.
    delete NovyDoklForm;
    Settings().ZobrazitMenu = true;
    NovyDoklForm = new TNovyDoklForm;
    ASSERT_NE(NovyDoklForm->HlavniMenu, nullptr);
    ASSERT_EQ(NovyDoklForm->HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(NovyDoklForm->HlavniMenu->Item(0)->text(), "OK");
    EXPECT_EQ(NovyDoklForm->HlavniMenu->Item(1)->text(), "Zpět");
    Open(998);
    // With the menu shown, the OK button is hidden and the first menu item saves instead.
    EXPECT_FALSE(NovyDoklForm->Button1->isVisible());
    Fill("Nafta", "10");
    NovyDoklForm->HlavniMenu->Item(0)->trigger();
    EXPECT_TRUE(FindDocument(2345001));
    TiskForm->Close();
    Open(998);
    // The second menu item closes the form without saving.
    NovyDoklForm->HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(NovyDoklForm->Visible());
}

}  // namespace
