// The soft-key menu on the real main menu: a blank left key and "Konec" on the right.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/menus/MainMenu.h"
#include "tests/core/app/MainMenuFixture.h"

namespace {

// Each test starts with the main menu shown and the soft-key menu built by VytvorMenu, which fills
// HlavniMenu. A fatal assertion here stops the test before its body runs, so the tests use Item(0)
// and Item(1) without further checks.
class MainMenuSoftKeysTest : public core_test::MainMenuFixture {
  protected:
    void SetUp() override {
        ShowMainMenu();
        DataModule1->VytvorMenu(FrmMainVesk, HlavniMenu, nullptr, FrmMainVesk->Button7);
        ASSERT_NE(HlavniMenu, nullptr);
        ASSERT_EQ(HlavniMenu->ItemCount(), 2);
    }
    // Queues the one message box that the end key should raise; answer is what that box returns,
    // so IDNO and IDYES steer the two outcomes below.
    void ExpectEndQuestion(int answer) {
        boxes.Expect({.Caption = "Ukončení programu",
                      .Text = "Opravu ukončit program?",
                      .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                      .Answer = answer});
    }
    lcl::TMainMenu* HlavniMenu = nullptr;
};

TEST_F(MainMenuSoftKeysTest, TheKeysAreNamedAfterTheFormAndButton7IsHidden) {
    EXPECT_EQ(HlavniMenu->objectName(), "MainMenu1FrmMainVesk");
    EXPECT_EQ(HlavniMenu->Item(0)->objectName(), "MainMenu1FrmMainVeskBtn1");
    // The left key carries a single space, not an empty text.
    EXPECT_EQ(HlavniMenu->Item(0)->text(), " ");
    EXPECT_EQ(HlavniMenu->Item(1)->objectName(), "MainMenu1FrmMainVeskBtn2");
    EXPECT_EQ(HlavniMenu->Item(1)->text(), "Konec");
    EXPECT_FALSE(FrmMainVesk->Button7->isVisible());
}

TEST_F(MainMenuSoftKeysTest, TheLeftKeyDoesNothing) {
    HlavniMenu->Item(0)->trigger();
    Settle();
    EXPECT_TRUE(FrmMainVesk->Visible());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainMenuSoftKeysTest, TheRightKeyAsksAndNoKeepsTheProgram) {
    ExpectEndQuestion(lcl::IDNO);
    HlavniMenu->Item(1)->trigger();
    EXPECT_TRUE(FrmMainVesk->Visible());
    // Zero pending means the queued box was shown and used up.
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(MainMenuSoftKeysTest, TheRightKeyWithYesEndsTheProgram) {
    ExpectEndQuestion(lcl::IDYES);
    // The trigger is posted so it runs only once Run has started the event loop; the termination
    // it causes then ends that loop and Run returns.
    QTimer::singleShot(0, FrmMainVesk, [this] { HlavniMenu->Item(1)->trigger(); });
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(FrmMainVesk->Visible());
}

}  // namespace
