// The returned-packaging entry as the driver uses it: its grid and columns, Enter, Insert and
// the soft keys, "Zpět" recomputing the document's packaging amount, the calculator, and
// input the grid refuses.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "documents/calculator/VROCalc.h"
#include "platform/lcl/menus/MainMenu.h"
#include "platform/winapi/Sip.h"
#include "tests/documents/packaging/PackagingFixture.h"

namespace {

using namespace packaging_test;

// Each test calls Note before OpenEntry, because OpenEntry filters the returned rows on whichever
// document comes first in the table.
class EntryForm : public PackagingFixture {
  protected:
    // One document of customer 1 with three rows of 5 each, and their account rows.
    void Note() {
        AddDocument({});
        AddReturned({"KAR", 5, "ks", 0, 1, 1});
        AddReturned({"PAL", 5, "ks", 0, 1, 2});
        AddReturned({"PRE", 5, "ks", 0, 1, 3});
        // The account rows are added in the order KAR, PAL, PRE, so AccountRows()[1] is always the
        // PAL row. Each has Zustatek 100 and Vraceno 0.
        for (const char* kod : {"KAR", "PAL", "PRE"}) AddAccount({1, kod, 100});
        // A second document with a row of its own. Its row must stay hidden by the filter, which
        // is why RecordCount expects 3 while PhysicalRecordCount expects 4.
        AddDocument({.CisloDokl = 200});
        AddReturned({"KAR", 5, "ks", 0, 1, 1}, 200);
    }
};

TEST_F(EntryForm, DefaultColumnsAndTheConfiguredLayout) {
    Note();
    OpenEntry();
    ASSERT_EQ(Grid().Columns().Count(), 3);
    const char* pole[] = {"VRACENO", "CENAKAR", "NAZEV"};
    const char* tituly[] = {"Vráceno", "Cena", "Název"};
    const int sirky[] = {40, 40, 200};
    const bool jenCteni[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Grid().Columns()[i].FieldName(), pole[i]);
        EXPECT_EQ(Grid().Columns()[i].Title().Caption(), tituly[i]);
        EXPECT_EQ(Grid().Columns()[i].Width(), sirky[i]);
        EXPECT_EQ(Grid().Columns()[i].ReadOnly(), jenCteni[i]);
    }
    EXPECT_EQ(Grid().Columns()[0].DisplayFormat(), "# ### ###.##");
    EXPECT_EQ(Grid().Columns()[1].DisplayFormat(), "# ### ###.##");
    EXPECT_EQ(VraceneObalyForm->Caption(), "Vrácené obaly");
    EXPECT_EQ(Dm().DBVraceneObaly.RecordCount(), 3);  // the document's rows only

    // OpenEntry creates the form only when the pointer is null, so deleting it here makes the next
    // OpenEntry build a new form that reads VraceneObalySloupce.
    delete VraceneObalyForm;
    VraceneObalyForm = nullptr;
    Dm().Konfigurace.VraceneObalySloupce = {{"Nazev", "Obal", 90, "", 0, true},
                                            {"Vraceno", "Kusů", 50, "0.00", 1, false}};
    OpenEntry();
    ASSERT_EQ(Grid().Columns().Count(), 2);
    EXPECT_EQ(Grid().Columns()[1].Title().Caption(), "Kusů");

    // Enter while editing posts and goes one row down, back to the first column.
    Grid().SetSelectedIndex(1);
    // In the configured layout, column 1 is Vraceno, so the typed 2 lands in the quantity: 2 × 5 =
    // 10 in ZaObaly. Enter then moves to record 2 and column 0.
    TypeQuantity(1, "2");
    EXPECT_EQ(Grid().SelectedIndex(), 0);
    EXPECT_EQ(Dm().DBVraceneObaly.RecNo(), 2);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 10);
}

TEST_F(EntryForm, ShowingAndClosingAreLoggedAndTheFilterGoes) {
    Note();
    // The index is set before showing the form so that FormShow's log line carries ">Poradi<".
    Dm().DBVraceneObaly.SetIndexName("Poradi");
    OpenEntry();
    EXPECT_NE(Log().find("TVraceneObalyForm.FormShow : DataModule1.DBVraceneObaly.IndexName "
                         ">Poradi<"),
              std::string::npos);
    // PosledniOkno must hold the handle of the form just shown.
    EXPECT_EQ(Dm().PosledniOkno, VraceneObalyForm->Handle());
    EXPECT_EQ(QApplication::focusWidget(), &Grid());

    // Enter while only browsing does nothing.
    Dm().DBVraceneObaly.SetRecNo(2);
    // No edit is open, so Enter neither posts nor moves the record, and the form stays shown.
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(Dm().DBVraceneObaly.RecNo(), 2);
    EXPECT_TRUE(VraceneObalyForm->isVisible());

    // Insert closes the form, and closing clears both the filter text and the Filtered flag.
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    EXPECT_FALSE(VraceneObalyForm->isVisible());
    EXPECT_FALSE(Dm().DBVraceneObaly.Filtered());
    EXPECT_EQ(Dm().DBVraceneObaly.Filter(), "");
    EXPECT_NE(Log().find("Zadavani ukonceno.\r\n"), std::string::npos);
}

TEST_F(EntryForm, NoRowCanBeAddedFromTheGrid) {
    Note();
    OpenEntry();
    Dm().DBVraceneObaly.Last();
    QTest::keyClick(&Grid(), Qt::Key_Down);  // the grid offers a new row below the last
    EXPECT_EQ(Dm().DBVraceneObaly.State(), dbf::TDataSetState::dsBrowse);
    // The Down key on the last row must leave the table in browse state, with no row appended.
    EXPECT_EQ(Dm().DBVraceneObaly.RecordCount(), 3);
    // Four physical rows: three for document 100 and one for document 200, which the filter hides.
    EXPECT_EQ(Dm().DBVraceneObaly.PhysicalRecordCount(), 4);
}

struct ZpetCase {
    const char* name{};
    double vraceno{};  // of the third row, written while the rules were off
    double cena{};
    double zaObaly{};  // expected afterwards
};

class Zpet : public EntryForm, public ::testing::WithParamInterface<ZpetCase> {};

// Zpet must rebuild ZaObaly from all of the document's rows, including a row written while the
// rules were off.
TEST_P(Zpet, RecomputesThePackagingAmountAndCloses) {
    const ZpetCase& c = GetParam();
    Note();
    OpenEntry();
    // Row 1 posted through the rule: 2 × 5 = 10 in ZaObaly.
    TypeQuantity(1, "2");  // booked: 10
    dbf::TDbf& vracene = Dm().DBVraceneObaly;
    // With VkladaniProgramem set, this post bypasses the rules, so the third row's amount is not
    // added to ZaObaly until Zpet recomputes it.
    Dm().VkladaniProgramem = true;
    vracene.SetRecNo(3);
    vracene.Edit();
    vracene.FieldByName("Vraceno").SetAsFloat(c.vraceno);
    vracene.FieldByName("CenaKAR").SetAsFloat(c.cena);
    vracene.Post();
    Dm().VkladaniProgramem = false;
    Dm().DBDoklad.Edit();
    // ZaokrNew is set to 0.25 so the test can check that Zpet recomputes only ZaObaly.
    Dm().DBDoklad.FieldByName("ZaokrNew").SetAsFloat(0.25);
    Dm().DBDoklad.Post();

    QTest::mouseClick(VraceneObalyForm->Button2, Qt::LeftButton);
    EXPECT_FALSE(VraceneObalyForm->isVisible());
    EXPECT_FALSE(vracene.Filtered());
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), c.zaObaly);
    EXPECT_DOUBLE_EQ(Document("ZaokrNew"), 0.25);  // left as it is
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Zpet,
    ::testing::Values(ZpetCase{"OneHellerMoreIsWritten", 0.5, 0.02, 10.01},
                      ZpetCase{"HalfAHellerIsLeftAlone", 0.5, 0.01, 10},
                      ZpetCase{"NineThousandthsAreLeftAlone", 0.9, 0.01, 10},
                      ZpetCase{"RowsChangedWhileTheRulesWereOff", 3, 2.5, 17.5}),
    [](const ::testing::TestParamInfo<ZpetCase>& info) { return info.param.name; });

TEST_F(EntryForm, ZpetPostsAnOpenEditThroughTheRuleFirst) {
    Note();
    OpenEntry();
    Dm().DBVraceneObaly.SetRecNo(2);
    QTest::keyClicks(&Grid(), "3");  // typed, not posted
    // Clicking Zpet with the edit still open must first post it through the rule: 3 × 5 = 15 in
    // ZaObaly, and the PAL account's Vraceno becomes 3.
    QTest::mouseClick(VraceneObalyForm->Button2, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 15);
    EXPECT_EQ(AccountRows()[1], "1/PAL=3");
}

TEST_F(EntryForm, TheCalculatorWritesTheQuantityThatThePostBooks) {
    Note();
    OpenEntry();
    // Posting 1 on row 2 books 1 × 5 = 5. This gives the calculator's result an earlier quantity
    // to replace.
    TypeQuantity(2, "1");
    Dm().DBVraceneObaly.SetRecNo(2);
    QTest::mouseClick(VraceneObalyForm->SpeedButton1, Qt::LeftButton);
    TVROCalculatorForm* calc = Dm().Kalkulacka->Form();
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(calc->isVisible());
    // 2*3= computes 6. Ok writes 6 into the field but leaves the record unposted, so ZaObaly stays
    // at 5.
    QTest::keyClicks(calc, "2*3=");
    QTest::mouseClick(calc->CalculatorPanel()->ButtonOfKind(calcbutton::Ok), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Dm().DBVraceneObaly.FieldByName("Vraceno").AsFloat(), 6);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 5);  // not posted yet

    Grid().setFocus();
    // Enter posts the edit. The row's amount becomes 6 × 5 = 30, and the account moves by the
    // difference 5 from its 1 to 6.
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 30);
    EXPECT_EQ(AccountRows()[1], "1/PAL=6");
}

TEST_F(EntryForm, SoftKeysTakeTheButtonsAndTheCalculatorStaysAboveThem) {
    Note();
    Dm().Konfigurace.ZobrazitMenu = true;
    Dm().Konfigurace.ZobrazitSWKBD = true;
    // The recorded input-panel calls are cleared, so the final comparison sees only this test's
    // show and hide.
    winapi::ClearSipShowIMCalls();
    OpenEntry();
    TVraceneObalyForm& form = *VraceneObalyForm;
    ASSERT_NE(form.HlavniMenu, nullptr);
    ASSERT_EQ(form.HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(form.HlavniMenu->Item(0)->text().toStdString(), "Ostatní obaly");
    EXPECT_EQ(form.HlavniMenu->Item(1)->text().toStdString(), "Zpět");
    EXPECT_FALSE(form.Button1->isVisible());
    EXPECT_FALSE(form.Button2->isVisible());
    ASSERT_TRUE(form.SpeedButton1->isVisible());
    const QRect calc = form.SpeedButton1->geometry();
    // From top to bottom the layout must be grid, then calculator button, then soft-key menu, with
    // no overlap.
    EXPECT_LE(calc.bottom(), form.HlavniMenu->geometry().top());
    EXPECT_LE(form.DBGrid1->geometry().bottom(), calc.top());

    // A tap on a cell shows the input panel; the second soft key closes and hides it.
    QRect cell = Grid().visualRect(Grid().model()->index(0, 0));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    form.HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(winapi::SipShowIMCalls(), (std::vector<uint32_t>{winapi::SIPF_ON, winapi::SIPF_OFF}));
}

TEST_F(EntryForm, TitleTapsWidenAColumnAndBringItBack) {
    Note();
    OpenEntry();
    QHeaderView* header = Grid().horizontalHeader();
    auto tapTitle = [&](int column) {
        // The tap lands in the middle of the column's header section, measured in viewport
        // coordinates.
        int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    tapTitle(1);
    // The first tap widens the column to the grid's client width; the second tap returns it to its
    // default 40.
    EXPECT_EQ(Grid().Columns()[1].Width(), Grid().ClientWidth());
    tapTitle(1);
    EXPECT_EQ(Grid().Columns()[1].Width(), 40);
}

// Text the quantity field does not take: the grid's report, the editor stays, Escape gives up;
// nothing is booked.
class BadQuantity : public EntryForm, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadQuantity, IsRefusedAndBooksNothing) {
    Note();
    OpenEntry();
    // The grid's refusal box is expected once. Pending() of 0 afterwards proves it was actually
    // shown.
    boxes.Expect({.Caption = "Veskodky", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    TypeQuantity(1, GetParam());
    EXPECT_EQ(boxes.Pending(), 0u);
    // The editor is still focused after the refusal. Escape abandons the edit, so the row, the
    // document and the account stay at 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Dm().DBVraceneObaly.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(Dm().DBVraceneObaly.FieldByName("Vraceno").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 0);
    EXPECT_EQ(AccountRows()[0], "1/KAR=0");
    EXPECT_TRUE(VraceneObalyForm->isVisible());
}

// The inputs are letters, a stray second comma, a doubled minus sign, and a fourteen-digit number.
INSTANTIATE_TEST_SUITE_P(Texts, BadQuantity,
                         ::testing::Values("abc", "1,5,", "--2", "12345678901234"));

TEST_F(EntryForm, AReadOnlyGridOfAClosedDocumentTakesNoQuantity) {
    Note();
    OpenEntry();
    Grid().SetReadOnly(true);  // as the document menu sets it for a closed document
    QTest::keyClicks(&Grid(), "5");
    // On a read-only grid, typing opens no editor, so Enter has nothing to post.
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(Dm().DBVraceneObaly.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(Dm().DBVraceneObaly.FieldByName("Vraceno").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 0);
}

}  // namespace
