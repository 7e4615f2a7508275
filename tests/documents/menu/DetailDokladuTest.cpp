// The document detail opened from the menu: the addresses, the remaining amount, the customer's
// telephone and dealer, and what it shows for documents without a customer.
#include <QTabWidget>
#include <QWidget>

#include "platform/lcl/dbcontrols/DBText.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

class DetailDokladuTest : public DokladyFixture {
  protected:
    TDetailDoklForm& Detail() { return *DetailDoklForm; }
    void OtevriDetail(int cislo) {
        OtevriMenu(cislo);
        Klikni(MenuDokladForm->Button1);
        ASSERT_TRUE(Detail().isVisible());
    }
    // Another window comes in front of the form and goes again, so that the form, in front
    // again, is activated anew.
    static void AktivujZnovu(QWidget& form) {
        QWidget jine;
        jine.show();
        jine.activateWindow();
        Settle();
        ASSERT_TRUE(jine.isActiveWindow());
        jine.hide();
        Settle();
        ASSERT_TRUE(form.isActiveWindow());
    }
};

TEST_F(DetailDokladuTest, ShowsTheCustomersAndTheDocumentsAddressesAndDetails) {
    OtevriDetail(501);
    EXPECT_EQ(Detail().Caption(), "Detail dokladu");
    EXPECT_EQ(Text(Detail().DBText1), "501");
    EXPECT_EQ(Text(Detail().Label9), "Hospoda U Lípy, , Hlavní 5, 60200, Brno");
    EXPECT_EQ(Text(Detail().Label10), "Fa 501, , Fakturační 1, 11000, Praha");
    EXPECT_EQ(Text(Detail().DBText2), "541000111");
    EXPECT_EQ(Text(Detail().Label11), "210 Kč");
    EXPECT_EQ(Text(Detail().DBText3), "10");
    EXPECT_EQ(Text(Detail().DBText7), "Dealer Jedna");
    EXPECT_EQ(Detail().DBText7->DataField(), "DealerJm");
    EXPECT_EQ(Detail().focusWidget(), Detail().Button6);
    EXPECT_EQ(DataModule1->PosledniOkno, Detail().Handle());
}

TEST_F(DetailDokladuTest, RemainingAmountIsRoundedToWholeCrowns) {
    struct Pripad {
        double Celkem, Zaplaceno, ZaObaly, ZaokrNew;
        std::string Zbyva;
    };
    const Pripad pripady[] = {
        {100.40, 0, 0, 0, "100 Kč"},     {100.50, 0, 0, 0, "101 Kč"},
        {100, 150, 0, 0, "-50 Kč"},      {1250, 0, 0, 0, "1250 Kč"},
        {100.40, 0, 10, -0.40, "90 Kč"}, {100.40, 100.40, 0, 0, "0 Kč"},
        {-80.50, 0, 0, 0, "-81 Kč"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Zbyva);
        Uprav(502, [&](dbf::TDbf& d) {
            d.FieldByName("Celkem").SetAsFloat(p.Celkem);
            d.FieldByName("Zaplaceno").SetAsFloat(p.Zaplaceno);
            d.FieldByName("ZaObaly").SetAsFloat(p.ZaObaly);
            d.FieldByName("ZaokrNew").SetAsFloat(p.ZaokrNew);
        });
        OtevriDetail(502);
        EXPECT_EQ(Text(Detail().Label11), p.Zbyva);
        Detail().Close();
        MenuDokladForm->Close();
    }
}

TEST_F(DetailDokladuTest, DocumentsWithoutACustomerShowNoAddressTelephoneOrDealer) {
    for (int cislo : {503, 504, 506}) {
        SCOPED_TRACE(cislo);
        OtevriDetail(cislo);
        EXPECT_EQ(Text(Detail().Label9), "");
        EXPECT_EQ(Text(Detail().DBText2), "");
        EXPECT_EQ(Text(Detail().DBText7), "");
        EXPECT_EQ(Text(Detail().Label10),
                  "Fa " + std::to_string(cislo) + ", , Fakturační 1, 11000, Praha");
        Detail().Close();
        MenuDokladForm->Close();
    }
    // A customer's document afterwards shows that customer again.
    OtevriDetail(502);
    EXPECT_EQ(Text(Detail().DBText2), "541000222");
    EXPECT_EQ(Text(Detail().DBText7), "Dealer Dva");
    EXPECT_EQ(Text(Detail().Label9), ", , , , ");
}

TEST_F(DetailDokladuTest, ClosingUnfiltersTheAddressesAndTheMenuKeepsItsCustomer) {
    OtevriDetail(502);
    Klavesa(&Detail(), Qt::Key_Insert);
    EXPECT_FALSE(Detail().isVisible());
    EXPECT_FALSE(DataModule1->DBAdresy.Filtered());
    EXPECT_EQ(DataModule1->DBAdresy.Filter(), "");
    // Back on the menu, which refreshes each time it is activated again: still the document's
    // own customer (without KJMENO), not the first address of the table, and the addresses
    // stay unfiltered.
    DataModule1->DBAdresy.First();
    MenuDokladForm->Label9->clear();
    AktivujZnovu(*MenuDokladForm);
    EXPECT_EQ(Text(MenuDokladForm->Label9), "Stánek na trhu");
    EXPECT_FALSE(DataModule1->DBAdresy.Filtered());
}

TEST_F(DetailDokladuTest, TheNotebookShowsThePageItShowedLast) {
    OtevriDetail(501);
    EXPECT_EQ(Detail().Notebook1->currentWidget()->objectName(), "Page1");
    EXPECT_EQ(Detail().Notebook1->tabText(0).toStdString(), "Zákl. info");
    EXPECT_EQ(Detail().Notebook1->tabText(1).toStdString(), "Další info");
    Detail().Notebook1->setCurrentIndex(1);
    Klikni(Detail().Button6);
    EXPECT_FALSE(Detail().isVisible());
    Klikni(MenuDokladForm->Button1);
    EXPECT_EQ(Detail().Notebook1->currentWidget()->objectName(), "Page2");
}

}  // namespace
