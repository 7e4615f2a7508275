// The main menu when it is in front again, on the handheld screens headless and on virtual X
// displays with and without a window manager: after a delivery note is loaded and the forms over
// the menu close, the menu shows the new note, as a driver sees it without tapping anything.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app/Main.h"
#include "documents/list/DokladForm.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/transfers/PrenosForm.h"
#include "platform/winapi/TickCount.h"
#include "tests/app/FormCases.h"
#include "tools/notegen/NoteGenerator.h"

namespace {

class MainMenuInFront : public app_test::ScreenForms {
  protected:
    MainMenuInFront() {
        winapi::SetSleepFunction([](uint32_t) {});  // the download's closing pause
    }
    ~MainMenuInFront() override { winapi::SetSleepFunction({}); }
};

TEST_F(MainMenuInFront, ShowsTheNoteLoadedOnceTheFormsOverItClose) {
    Server().Serve("Veskodka4321", notegen::GenerateNote(notegen::NoteKind::Small, 3, 4321));
    ShowMainMenu();
    ASSERT_EQ(FrmMainVesk->Label1->text().toStdString(), " Veskodka číslo: 1234");

    QTest::mouseClick(FrmMainVesk->Button6, Qt::LeftButton);  // "Přenosy dat"
    QTest::mouseClick(PrenosForm->Button1, Qt::LeftButton);   // "Načíst veskodku"
    FormNactiVesk->Edit1->setText("4321");
    QTest::mouseClick(FormNactiVesk->Button1, Qt::LeftButton);  // "Start"
    ASSERT_TRUE(DokladForm->isVisible()) << "the document list opens after the download";
    ASSERT_FALSE(FormNactiVesk->isVisible());
    ASSERT_FALSE(PrenosForm->isVisible());
    EXPECT_EQ(app_test::WaitUntilRight([] {
                  return DokladForm->isActiveWindow() ? "" : "the document list is not in front";
              }),
              "");

    QTest::mouseClick(DokladForm->Button2, Qt::LeftButton);  // "Zpět"
    EXPECT_EQ(app_test::WaitUntilRight([] {
                  const std::string shown = FrmMainVesk->Label1->text().toStdString();
                  if (shown != " Veskodka číslo: 4321") return "the menu shows \"" + shown + "\"";
                  return std::string(FrmMainVesk->isActiveWindow() ? "" : "not in front");
              }),
              "");
    EXPECT_TRUE(FrmMainVesk->Button1->isEnabled());
}

}  // namespace
