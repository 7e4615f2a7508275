// The packaging account view: a read-only grid of the customer's account as the document menu
// filters it, its columns, the keys that close it, and the filter gone afterwards.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <string>

#include "documents/packaging/ObaloveKontoForm.h"
#include "platform/lcl/menus/MainMenu.h"
#include "tests/documents/packaging/PackagingFixture.h"

namespace {

using namespace packaging_test;

class AccountView : public PackagingFixture {
  protected:
    // Deleting the shared form and nulling the pointer makes the next test's OpenAccount build a
    // fresh form, because OpenAccount only constructs one when the pointer is null.
    ~AccountView() override {
        delete ObaloveKontoForm;
        ObaloveKontoForm = nullptr;
    }

    // Seeds one document, one returned KAR row and three account rows: customer 1 owns KAR and
    // PAL, customer 2 owns a KAR row. Filtering on customer 1 therefore leaves exactly two rows.
    void Note() {
        AddDocument({});
        AddReturned({"KAR"});
        AddAccount({1, "KAR", 12, 1});
        AddAccount({1, "PAL", 3, 0});
        AddAccount({2, "KAR", 40, 0});
    }

    // As the document menu opens it for a customer.
    void OpenAccount(int adresa) {
        // The filter is set and switched on before the form exists, so the form opens on the
        // already filtered dataset.
        Dm().DBObalKonto.SetFilter("AdresaID = " + std::to_string(adresa));
        Dm().DBObalKonto.SetFiltered(true);
        // An existing form is reused, so a form that was only closed is shown again rather than
        // rebuilt.
        if (ObaloveKontoForm == nullptr) ObaloveKontoForm = new TObaloveKontoForm;
        ObaloveKontoForm->resize(320, 300);
        ObaloveKontoForm->Show();
        // Events are pumped once after Show and once after activation, so focus has settled before
        // tests check focusWidget.
        QApplication::processEvents();
        ObaloveKontoForm->activateWindow();
        QApplication::processEvents();
    }

    lcl::TDBGrid& AccountGrid() { return *ObaloveKontoForm->DBGrid1; }

    // Reads the displayed text through the grid's model and trims it, so comparisons ignore any
    // surrounding spaces.
    std::string Cell(int row, int column) {
        return AccountGrid().model()->index(row, column).data().toString().trimmed().toStdString();
    }
};

TEST_F(AccountView, ShowsTheCustomersRowsWithTheDefaultColumnsOrTheLayout) {
    Note();
    OpenAccount(1);
    EXPECT_EQ(ObaloveKontoForm->Caption(), "Obalové konto");
    EXPECT_EQ(ObaloveKontoForm->Label1->text().toStdString(), "Obalové konto zákazníka");
    // With no configured layout the grid gets four default columns.
    ASSERT_EQ(AccountGrid().Columns().Count(), 4);
    const char* pole[] = {"VRACENO", "ZUSTATEK", "NAZEV", "CENAKAR"};
    const char* tituly[] = {"Vráceno", "Zůstatek", "Název", "Cena"};
    const int sirky[] = {40, 40, 130, 80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(AccountGrid().Columns()[i].FieldName(), pole[i]);
        EXPECT_EQ(AccountGrid().Columns()[i].Title().Caption(), tituly[i]);
        EXPECT_EQ(AccountGrid().Columns()[i].Width(), sirky[i]);
    }
    EXPECT_EQ(AccountGrid().Columns()[3].DisplayFormat(), "# ### ###.##");
    // Only customer 1's KAR and PAL rows pass the filter. KAR comes first with 12 in the Zůstatek
    // column.
    EXPECT_EQ(AccountGrid().model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 1), "12");
    EXPECT_EQ(Dm().PosledniOkno, ObaloveKontoForm->Handle());
    EXPECT_EQ(QApplication::focusWidget(), &AccountGrid());

    // The form is rebuilt so that the new column layout is read when the grid is constructed.
    delete ObaloveKontoForm;
    ObaloveKontoForm = nullptr;
    Dm().Konfigurace.ObalKontoSloupce = {{"Kod", "Kód", 50, "", 0, true}};
    OpenAccount(1);
    ASSERT_EQ(AccountGrid().Columns().Count(), 1);
    // With one configured column, the second row's only cell is PAL's code.
    EXPECT_EQ(Cell(1, 0), "PAL");
}

TEST_F(AccountView, NothingCanBeTypedOrAdded) {
    Note();
    OpenAccount(1);
    AccountGrid().setFocus();
    // Typing, Return, and Down on the last row would edit or append in an editable grid. Here the
    // dataset stays in browse state with three physical rows and unchanged values.
    QTest::keyClicks(&AccountGrid(), "7");
    QTest::keyClick(&AccountGrid(), Qt::Key_Return);
    Dm().DBObalKonto.Last();
    QTest::keyClick(&AccountGrid(), Qt::Key_Down);
    EXPECT_EQ(Dm().DBObalKonto.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(Dm().DBObalKonto.PhysicalRecordCount(), 3);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/KAR=1", "1/PAL=0"}));

    // A customer without account rows: an empty grid that takes nothing either.
    ObaloveKontoForm->Close();
    // Close keeps the form object, so this reopens it for customer 5, who has no rows.
    OpenAccount(5);
    EXPECT_EQ(AccountGrid().model()->rowCount(), 0);
    QTest::keyClicks(&AccountGrid(), "7");
    EXPECT_EQ(Dm().DBObalKonto.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(Dm().DBObalKonto.PhysicalRecordCount(), 3);
}

TEST_F(AccountView, AReturnBookedOnTheDocumentShowsInTheAccount) {
    Note();
    OpenEntry();
    TypeQuantity(1, "4");
    VraceneObalyForm->Close();
    OpenAccount(1);
    // The 4 typed on the document is added to KAR's earlier Vráceno of 1, giving 5.
    EXPECT_EQ(Cell(0, 0), "5");
}

TEST_F(AccountView, InsertZpetAndTheSoftKeyCloseItAndRemoveTheFilter) {
    Note();
    Dm().Konfigurace.ZobrazitMenu = true;
    OpenAccount(1);
    ASSERT_NE(ObaloveKontoForm->HlavniMenu, nullptr);
    ASSERT_EQ(ObaloveKontoForm->HlavniMenu->ItemCount(), 2);
    ObaloveKontoForm->HlavniMenu->Item(0)->trigger();  // the first soft key does nothing
    EXPECT_TRUE(ObaloveKontoForm->isVisible());
    EXPECT_TRUE(Dm().DBObalKonto.Filtered());
    // The second soft key closes the form, turns the filter off and empties its text.
    ObaloveKontoForm->HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(ObaloveKontoForm->isVisible());
    EXPECT_FALSE(Dm().DBObalKonto.Filtered());
    EXPECT_EQ(Dm().DBObalKonto.Filter(), "");

    OpenAccount(1);
    // Insert closes the form the same way. A RecordCount of 3 shows that every customer's rows are
    // visible again.
    QTest::keyClick(&AccountGrid(), Qt::Key_Insert);
    EXPECT_FALSE(ObaloveKontoForm->isVisible());
    EXPECT_FALSE(Dm().DBObalKonto.Filtered());
    EXPECT_EQ(Dm().DBObalKonto.RecordCount(), 3);
}

}  // namespace
