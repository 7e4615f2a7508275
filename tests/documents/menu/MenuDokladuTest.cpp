// The document menu driven as the driver does: opened on a document of the fixture note, its
// delivery place and enabled actions, stepping through the documents, and its closing.
#include <QToolButton>

#include "core/tables/FiltrDokladu.h"
#include "platform/lcl/dbcontrols/DBNavigator.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

// Fixture for the menu tests: Menu reaches the open document menu's widgets, and Aktualni tells
// where the document table stands after a key or a click.
class MenuDokladuTest : public DokladyFixture {
  protected:
    // Returns the menu form by reference, so a test reads its buttons and labels straight from it.
    TMenuDokladForm& Menu() { return *MenuDokladForm; }
    // The number of the record the document table stands on, read from CisloDokl; the stepping
    // tests compare it with the document each step should reach.
    int Aktualni() { return Doklady().FieldByName("CisloDokl").AsInteger(); }
};

// One case of the table-driven test: the document to open, a preparation run before opening it,
// the text Label9 must show, and the expected enabled state of three buttons.
struct StavMenu {
    std::string Popis;
    int Cislo;
    std::function<void(DokladyFixture&)> Priprava;
    std::string OdberneMisto;
    // Compared with Button2, Button3 and Button4 in that order; Button1, Button5 and Button6 are
    // checked as always enabled.
    bool VraceniObalu, PrijemHotovosti, ObaloveKonto;
};

// Marks the record closed with the given payment; the cases run it inside Uprav, which hands over
// the record of the chosen document.
void Uzavri(dbf::TDbf& d, double zaplaceno) {
    d.FieldByName("Uzavren").SetAsBoolean(true);
    d.FieldByName("Zaplaceno").SetAsFloat(zaplaceno);
}

// Sets PoOdeslaniUzavrit and marks the note as sent; with the setting on, the menu disables
// Button3 as for a closed document, and with it off, Button3 stays enabled.
void Odesli(bool poOdeslaniUzavrit) {
    DataModule1->Konfigurace.PoOdeslaniUzavrit = poOdeslaniUzavrit;
    dbf::TDbf& h = DataModule1->DBVeskodka;
    // The sent flag lives on the first record of DBVeskodka, so the table is moved there before
    // Edit.
    h.First();
    h.Edit();
    h.FieldByName("Odeslano").SetAsBoolean(true);
    h.Post();
}

TEST_F(MenuDokladuTest, DeliveryPlaceAndEnabledActionsFollowTheDocument) {
    const std::string hospoda = "Hospoda U Lípy, , Hlavní 5, Brno";
    // Preparation for the cases that open the document as the fixture left it.
    const auto nic = [](DokladyFixture&) {};
    // The closed cases mark a threshold: with 0 paid Button3 stays enabled, but 0.01 or -0.01
    // disables it, so any nonzero payment on a closed document counts; an open document paid 210
    // keeps it enabled.
    const std::vector<StavMenu> pripady = {
        {"customer with a delivery place", 501, nic, hospoda, true, true, true},
        {"customer without KJMENO", 502, nic, "Stánek na trhu", true, true, true},
        {"server document without address", 503, nic, "Adresa není přidělena.", false, true, false},
        {"cash expense 998", 504, nic, "Výdej hotovosti", false, true, false},
        {"cash receipt 999", 505, nic, "Jiný doklad", false, true, false},
        {"universal packaging receipt 997", 506, nic, "Příjem obalů", true, false, false},
        {"closed with nothing paid", 501,
         [](DokladyFixture& f) { f.Uprav(501, [](dbf::TDbf& d) { Uzavri(d, 0); }); }, hospoda,
         true, true, true},
        {"closed with 0.01 paid", 501,
         [](DokladyFixture& f) { f.Uprav(501, [](dbf::TDbf& d) { Uzavri(d, 0.01); }); }, hospoda,
         true, false, true},
        {"closed with a negative payment", 501,
         [](DokladyFixture& f) { f.Uprav(501, [](dbf::TDbf& d) { Uzavri(d, -0.01); }); },
         hospoda, true, false, true},
        {"open and paid", 501,
         [](DokladyFixture& f) {
             f.Uprav(501, [](dbf::TDbf& d) { d.FieldByName("Zaplaceno").SetAsFloat(210); });
         },
         hospoda, true, true, true},
        {"device document closed and paid", 505,
         [](DokladyFixture& f) { f.Uprav(505, [](dbf::TDbf& d) { Uzavri(d, 60); }); },
         "Jiný doklad", false, false, false},
        {"note sent with PoOdeslaniUzavrit", 501, [](DokladyFixture&) { Odesli(true); }, hospoda,
         true, false, true},
        {"note sent without PoOdeslaniUzavrit", 501, [](DokladyFixture&) { Odesli(false); },
         hospoda, true, true, true},
    };
    for (const StavMenu& p : pripady) {
        SCOPED_TRACE(p.Popis);
        // Reset before each preparation, because Odesli(true) sets it and the next case must not
        // inherit it.
        DataModule1->Konfigurace.PoOdeslaniUzavrit = false;
        p.Priprava(*this);
        OtevriMenu(p.Cislo);
        EXPECT_EQ(Text(Menu().Label9), p.OdberneMisto);
        EXPECT_EQ(Text(Menu().DBText1), std::to_string(p.Cislo));
        EXPECT_EQ(Menu().Button2->isEnabled(), p.VraceniObalu);
        EXPECT_EQ(Menu().Button3->isEnabled(), p.PrijemHotovosti);
        EXPECT_EQ(Menu().Button4->isEnabled(), p.ObaloveKonto);
        for (QPushButton* vzdy : {Menu().Button1, Menu().Button5, Menu().Button6}) {
            EXPECT_TRUE(vzdy->isEnabled()) << vzdy->text().toStdString();
        }
        // Only 503, the server document without an address, leaves the address table closed.
        EXPECT_EQ(DataModule1->DBAdresy.Active(), p.Cislo != 503);
        // Once shown, the menu is the window the data module records as the last one.
        EXPECT_EQ(DataModule1->PosledniOkno, Menu().Handle());
        // Focus starts on Button1 whatever the document.
        EXPECT_EQ(Menu().focusWidget(), Menu().Button1);
        // Closed before the record is restored, so the next case opens the menu afresh.
        Menu().Close();
        // Back to the note as the fixture made it.
        Uprav(p.Cislo, [&](dbf::TDbf& d) {
            d.FieldByName("Uzavren").SetAsBoolean(false);
            d.FieldByName("Zaplaceno").SetAsFloat(0);
        });
        // Clears the sent flag Odesli may have set, on the same first record, so every case starts
        // from an unsent note.
        dbf::TDbf& h = DataModule1->DBVeskodka;
        h.First();
        h.Edit();
        h.FieldByName("Odeslano").SetAsBoolean(false);
        h.Post();
    }
}

TEST_F(MenuDokladuTest, RightAndLeftStepThroughTheDocumentsAndSelectTheirCustomer) {
    // Starts on 501; the steps go right as far as 504 and back.
    OtevriMenu(501);
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    struct Krok {
        Qt::Key Klavesa;
        int Cislo;
        std::string OdberneMisto;
        bool AdresyOtevrene;
        std::string Filtr;  // of DBAdresy while it is filtered
        bool ObaloveKonto;
    };
    // 503 has no address, so DBAdresy is closed there; on a document with a customer it is open
    // and filtered by that customer's ID, and on 504 it is open without a filter.
    const Krok kroky[] = {
        {Qt::Key_Right, 502, "Stánek na trhu", true, "ID = 20", true},
        {Qt::Key_Right, 503, "Adresa není přidělena.", false, "", false},
        {Qt::Key_Right, 504, "Výdej hotovosti", true, "", false},
        {Qt::Key_Left, 503, "Adresa není přidělena.", false, "", false},
        {Qt::Key_Left, 502, "Stánek na trhu", true, "ID = 20", true},
        {Qt::Key_Left, 501, "Hospoda U Lípy, , Hlavní 5, Brno", true, "ID = 10", true},
    };
    for (const Krok& k : kroky) {
        SCOPED_TRACE(k.Cislo);
        Klavesa(&Menu(), k.Klavesa);
        EXPECT_EQ(Aktualni(), k.Cislo);
        EXPECT_EQ(Text(Menu().DBText1), std::to_string(k.Cislo));
        EXPECT_EQ(Text(Menu().Label9), k.OdberneMisto);
        EXPECT_EQ(adresy.Active(), k.AdresyOtevrene);
        // An empty Filtr means the table must not be filtered at all, not merely have an empty
        // filter text.
        EXPECT_EQ(adresy.Filtered(), !k.Filtr.empty());
        if (!k.Filtr.empty()) {
            EXPECT_EQ(adresy.Filter(), k.Filtr);
        }
        EXPECT_EQ(Menu().Button4->isEnabled(), k.ObaloveKonto);
    }
}

TEST_F(MenuDokladuTest, NavigatorButtonsDoWhatTheArrowKeysDo) {
    // The First and Last buttons are already hidden before the menu is opened.
    EXPECT_FALSE(Menu().DBNavigator1->ButtonVisible(lcl::nbFirst));
    EXPECT_FALSE(Menu().DBNavigator1->ButtonVisible(lcl::nbLast));
    OtevriMenu(502);
    // Next from 502 must act as the right arrow: 503, no address, Button2 disabled.
    QTest::mouseClick(Menu().DBNavigator1->Button(lcl::nbNext), Qt::LeftButton);
    // Lets the queued events run before the state is checked.
    Settle();
    EXPECT_EQ(Aktualni(), 503);
    EXPECT_EQ(Text(Menu().Label9), "Adresa není přidělena.");
    EXPECT_FALSE(Menu().Button2->isEnabled());
    QTest::mouseClick(Menu().DBNavigator1->Button(lcl::nbPrior), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Aktualni(), 502);
    EXPECT_EQ(Text(Menu().Label9), "Stánek na trhu");
    EXPECT_TRUE(Menu().Button2->isEnabled());
    // Back on 502, the address filter is again set to that customer.
    EXPECT_EQ(DataModule1->DBAdresy.Filter(), "ID = 20");
}

TEST_F(MenuDokladuTest, UpAndDownMoveTheFocusAlongTheEnabledButtons) {
    OtevriMenu(503);  // "Vrácení obalů" and "Obalové konto zákazníka" are disabled
    // Down from Button1 skips Button2 and Button4, which 503 disables; Up walks the same enabled
    // buttons back to Button1.
    const std::vector<std::pair<Qt::Key, QPushButton*>> kroky = {
        {Qt::Key_Down, Menu().Button3}, {Qt::Key_Down, Menu().Button5},
        {Qt::Key_Down, Menu().Button6}, {Qt::Key_Up, Menu().Button5},
        {Qt::Key_Up, Menu().Button3},   {Qt::Key_Up, Menu().Button1},
    };
    for (const auto& [klavesa, cil] : kroky) {
        Klavesa(&Menu(), klavesa);
        EXPECT_EQ(Menu().focusWidget(), cil) << cil->text().toStdString();
    }
    // Up and Down only move the focus; the document stays 503.
    EXPECT_EQ(Aktualni(), 503);
}

TEST_F(MenuDokladuTest, InsertClosesAndTheAddressesAreOpenAndUnfilteredAgain) {
    OtevriMenu(503);
    ASSERT_FALSE(DataModule1->DBAdresy.Active());
    // Insert closes the menu and reopens the address table without a filter.
    Klavesa(&Menu(), Qt::Key_Insert);
    EXPECT_FALSE(Menu().isVisible());
    EXPECT_TRUE(DataModule1->DBAdresy.Active());
    EXPECT_FALSE(DataModule1->DBAdresy.Filtered());
    EXPECT_EQ(DataModule1->DBAdresy.Filter(), "");
    // Both address records are seen again once the filter is gone.
    EXPECT_EQ(DataModule1->DBAdresy.RecordCount(), 2);
}

TEST_F(MenuDokladuTest, PackagingAccountShowsTheCustomersRowsUntilBackClearsTheFilter) {
    dbf::TDbf& konto = DataModule1->DBObalKonto;
    // Two rows for customer 10 and one for 20, so the filter's effect shows as 2 rows, and its
    // removal as 3.
    for (int adresa : {10, 20, 10}) {
        konto.Append();
        konto.FieldByName("AdresaID").SetAsInteger(adresa);
        konto.Post();
    }
    OtevriMenu(501);
    Klikni(Menu().Button4);
    EXPECT_TRUE(ObaloveKontoForm->isVisible());
    EXPECT_TRUE(konto.Filtered());
    EXPECT_EQ(konto.Filter(), "AdresaID = 10");
    EXPECT_EQ(konto.RecordCount(), 2);
    // The account form is hidden so the menu's Button6 can be clicked; leaving the menu must also
    // clear the account filter.
    ObaloveKontoForm->Hide();
    Klikni(Menu().Button6);
    EXPECT_FALSE(Menu().isVisible());
    EXPECT_FALSE(konto.Filtered());
    EXPECT_EQ(konto.Filter(), "");
    EXPECT_EQ(konto.RecordCount(), 3);
}

}  // namespace
