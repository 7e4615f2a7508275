// With the soft-key menu on, the document menu, the detail and the cash receipt put their
// buttons on the soft keys, and the keys do what the buttons do.
#include <QAction>
#include <QLineEdit>

#include "platform/lcl/menus/MainMenu.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

class TlacitkaMenuTest : public DokladyFixture {
  protected:
    // The forms are freed and made again after ZobrazitMenu is on, so they are built with the soft
    // keys.
    TlacitkaMenuTest() {
        DataModule1->Konfigurace.ZobrazitMenu = true;
        Free(PrijemHotForm);
        Free(DetailDoklForm);
        Free(MenuDokladForm);
        MenuDokladForm = new TMenuDokladForm;
        DetailDoklForm = new TDetailDoklForm;
        PrijemHotForm = new TPrijemHotForm;
    }

    // The soft-key texts in order; a null menu gives an empty list.
    static std::vector<std::string> Klavesy(lcl::TMainMenu* menu) {
        std::vector<std::string> texty;
        for (int i = 0; menu != nullptr && i < menu->ItemCount(); ++i) {
            texty.push_back(menu->Item(i)->text().toStdString());
        }
        return texty;
    }
};

TEST_F(TlacitkaMenuTest, TheButtonsMoveToTheSoftKeys) {
    // The document menu and the detail show a blank left key and Zpět on the right.
    const std::vector<std::string> zpet = {" ", "Zpět"};
    EXPECT_EQ(Klavesy(MenuDokladForm->HlavniMenu), zpet);
    EXPECT_EQ(Klavesy(DetailDoklForm->HlavniMenu), zpet);
    EXPECT_EQ(Klavesy(PrijemHotForm->HlavniMenu), (std::vector<std::string>{"OK", "Zpět"}));
    EXPECT_TRUE(MenuDokladForm->Button6->isHidden());
    EXPECT_TRUE(DetailDoklForm->Button6->isHidden());
    EXPECT_TRUE(PrijemHotForm->Button1->isHidden());
    EXPECT_TRUE(PrijemHotForm->Button2->isHidden());
}

TEST_F(TlacitkaMenuTest, TheCashReceiptsLeftKeyStoresThePaymentAndTheMenusRightKeyGoesBack) {
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button3);
    ASSERT_TRUE(PrijemHotForm->isVisible());
    // The cash receipt's left key stores the whole amount, 210 for 501, and closes the receipt.
    PrijemHotForm->HlavniMenu->Item(0)->trigger();
    Settle();
    EXPECT_FALSE(PrijemHotForm->isVisible());
    EXPECT_EQ(Pole(501, "Zaplaceno"), 210);

    // A filter set by hand on the account table, so the test can see that the menu's right key
    // clears it when going back.
    DataModule1->DBObalKonto.SetFilter("AdresaID = 10");
    DataModule1->DBObalKonto.SetFiltered(true);
    MenuDokladForm->HlavniMenu->Item(1)->trigger();
    Settle();
    EXPECT_FALSE(MenuDokladForm->isVisible());
    EXPECT_FALSE(DataModule1->DBObalKonto.Filtered());
}

}  // namespace
