// Every form of the program on the handheld screens (ctest runs this binary once on a 240 x 320
// and once on a 480 x 640 screen): the forms that fill the client area cover the screen's
// available area, the others keep their designed size inside it, and every control a driver
// works with is seen whole, neither cut, squeezed nor covered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>

#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "core/app/ZobrazeniFormulare.h"
#include "core/forms/Obrazovky.h"
#include "documents/calculator/CalculatorInstall.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/calculator/VROCalcForm.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/newdoc/NovyDoklForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/PackagingRulesInstall.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/transfers/PrenosForm.h"
#include "exchange/upload/PosliDataForm.h"
#include "printing/preview/TiskForm.h"
#include "tests/app/ProgramForms.h"
#include "tests/platform/lcl/ScreenChecks.h"

// Named: the helpers stay apart from those of the files compiled with this one.
namespace form_geometry_test {

using app_test::ProgramForms;

// The screens the test runs on, with the area a window may take on each.
struct ScreenArea {
    QSize screen;
    QRect workArea;
};
constexpr ScreenArea kScreens[] = {{{240, 320}, {0, 0, 240, 320}}, {{480, 640}, {0, 0, 480, 640}}};

std::optional<QRect> WorkArea() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    for (const ScreenArea& s : kScreens) {
        if (s.screen == size) return s.workArea;
    }
    return std::nullopt;
}

struct FormCase {
    const char* name = "";
    // Brings the form up as a driver gets to it and returns it.
    std::function<lcl::TForm*(ProgramForms&)> open{};
    std::optional<QSize> designSize{};  // unset: the form fills the client area
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

lcl::TForm* NewDocument(ProgramForms& p, QPushButton* menuButton) {
    p.ShowMainMenu();
    QTest::mouseClick(menuButton, Qt::LeftButton);
    return NovyDoklForm;
}

lcl::TForm* DocumentMenu(ProgramForms&) {
    ZobrazFormular(*DokladForm);
    QTest::mouseClick(DokladForm->Button1, Qt::LeftButton);
    return MenuDokladForm;
}

lcl::TForm* FromDocumentMenu(ProgramForms& p, QPushButton* (*button)(), lcl::TForm* (*form)()) {
    DocumentMenu(p);
    QTest::mouseClick(button(), Qt::LeftButton);
    return form();
}

const FormCase kForms[] = {
    {"MainMenu",
     [](ProgramForms& p) -> lcl::TForm* {
         p.ShowMainMenu();
         return FrmMainVesk;
     }},
    {"Splash",
     [](ProgramForms&) -> lcl::TForm* {
         fmStartPGM->Show();
         return fmStartPGM;
     }},
    {"DocumentList",
     [](ProgramForms&) -> lcl::TForm* {
         ZobrazFormular(*DokladForm);
         return DokladForm;
     }},
    {"DocumentMenu", DocumentMenu, QSize(240, 320)},
    {"DocumentDetail",
     [](ProgramForms& p) {
         return FromDocumentMenu(
             p, [] { return MenuDokladForm->Button1; },
             []() -> lcl::TForm* { return DetailDoklForm; });
     },
     QSize(240, 320)},
    {"DocumentDetailSecondPage",
     [](ProgramForms& p) {
         lcl::TForm* detail = FromDocumentMenu(
             p, [] { return MenuDokladForm->Button1; },
             []() -> lcl::TForm* { return DetailDoklForm; });
         detail->findChild<QTabWidget*>("Notebook1")->setCurrentIndex(1);
         return detail;
     },
     QSize(240, 320)},
    {"ReturnedPackaging",
     [](ProgramForms& p) {
         return FromDocumentMenu(
             p, [] { return MenuDokladForm->Button2; },
             []() -> lcl::TForm* { return VraceneObalyForm; });
     }},
    {"CashReceipt",
     [](ProgramForms& p) {
         return FromDocumentMenu(
             p, [] { return MenuDokladForm->Button3; },
             []() -> lcl::TForm* { return PrijemHotForm; });
     }},
    {"PackagingAccount",
     [](ProgramForms& p) {
         return FromDocumentMenu(
             p, [] { return MenuDokladForm->Button4; },
             []() -> lcl::TForm* { return ObaloveKontoForm; });
     }},
    {"DocumentPrintPreview",
     [](ProgramForms& p) {
         dbf::TDbf& doklad = DataModule1->DBDoklad;  // paid, so that there is something to print
         doklad.Edit();
         doklad.FieldByName("Zaplaceno").SetAsFloat(doklad.FieldByName("Celkem").AsFloat());
         doklad.Post();
         return FromDocumentMenu(
             p, [] { return MenuDokladForm->Button5; }, []() -> lcl::TForm* { return TiskForm; });
     }},
    {"SummaryPrintPreview",
     [](ProgramForms& p) -> lcl::TForm* {
         p.ShowMainMenu();
         QTest::mouseClick(FrmMainVesk->Button5, Qt::LeftButton);
         return TiskForm;
     }},
    {"CashForAnotherDocument",
     [](ProgramForms& p) { return NewDocument(p, FrmMainVesk->Button2); }},
    {"CashExpense", [](ProgramForms& p) { return NewDocument(p, FrmMainVesk->Button3); }},
    {"UniversalPackagingReceipt",
     [](ProgramForms& p) { return NewDocument(p, FrmMainVesk->Button8); }},
    {"Transfers",
     [](ProgramForms& p) -> lcl::TForm* {
         p.ShowMainMenu();
         QTest::mouseClick(FrmMainVesk->Button6, Qt::LeftButton);
         return PrenosForm;
     }},
    {"NoteDownload",
     [](ProgramForms&) -> lcl::TForm* {
         ZobrazFormular(*PrenosForm);
         QTest::mouseClick(PrenosForm->Button1, Qt::LeftButton);
         return FormNactiVesk;
     }},
    {"Upload",
     [](ProgramForms&) -> lcl::TForm* {
         ZobrazFormular(*PrenosForm);
         QTest::mouseClick(PrenosForm->Button2, Qt::LeftButton);
         return PosliDataForm;
     }},
    {"ConnectionSettings",
     [](ProgramForms&) -> lcl::TForm* {
         ZobrazFormular(*PrenosForm);
         QTest::mouseClick(PrenosForm->Button3, Qt::LeftButton);
         return NactiNastavForm;
     },
     QSize(204, 278)},
    {"Calculator",
     [](ProgramForms& p) -> lcl::TForm* {
         NewDocument(p, FrmMainVesk->Button2);
         QTest::mouseClick(NovyDoklForm->SpeedButton1, Qt::LeftButton);
         return DataModule1->Kalkulacka->Form();
     },
     QSize(242, 159)},
};

class FormOnScreen : public ProgramForms, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormOnScreen, FitsTheScreenWithEveryControlSeenWhole) {
    const std::optional<QRect> area = WorkArea();
    ASSERT_TRUE(area) << "run through ctest, which gives the binary a 240x320 or 480x640 screen";
    lcl::TForm* form = GetParam().open(*this);
    ASSERT_NE(form, nullptr);
    Settle();
    ASSERT_TRUE(form->isVisible());

    if (!GetParam().designSize) {
        EXPECT_EQ(form->frameGeometry(), *area) << "fills the client area";
    } else {
        EXPECT_TRUE(area->contains(form->frameGeometry())) << "on the screen";
        const QSize frame = form->frameGeometry().size() - form->size();
        EXPECT_EQ(form->size(), GetParam().designSize->boundedTo(area->size() - frame))
            << "its designed size, as far as the screen allows";
    }
    const std::vector<QWidget*> controls = lcl_test::VisibleControls(form);
    ASSERT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        EXPECT_EQ(lcl_test::WhatHides(control), "") << lcl_test::Name(control);
    }
    EXPECT_EQ(lcl_test::Overlap(controls), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormOnScreen, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace form_geometry_test
