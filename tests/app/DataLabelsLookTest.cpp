// The data labels of the document screens as the driver sees them: each one a silver box, and
// the document number of the document menu in the highlight colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

#include "core/app/ZobrazeniFormulare.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "tests/app/ProgramForms.h"

namespace {

using app_test::ProgramForms;

const QColor kSilver(192, 192, 192);

struct LabelsCase {
    const char* name = "";
    std::function<lcl::TForm*()> open{};  // brings the form up as the driver gets to it
    std::vector<const char*> silver{};
};

void PrintTo(const LabelsCase& c, std::ostream* os) {
    *os << c.name;
}

lcl::TForm* DocumentMenu() {
    ZobrazFormular(*DokladForm);
    QTest::mouseClick(DokladForm->Button1, Qt::LeftButton);
    return MenuDokladForm;
}

lcl::TForm* FromDocumentMenu(QPushButton* (*button)(), lcl::TForm* form) {
    DocumentMenu();
    QTest::mouseClick(button(), Qt::LeftButton);
    return form;
}

lcl::TForm* DetailPage(int page) {
    lcl::TForm* detail = FromDocumentMenu([] { return MenuDokladForm->Button1; }, DetailDoklForm);
    detail->findChild<QTabWidget*>("Notebook1")->setCurrentIndex(page);
    return detail;
}

const LabelsCase kCases[] = {
    {"DocumentMenu", DocumentMenu, {"DBText1", "DBText5", "DBText11", "DBText6", "Label9"}},
    {"DocumentDetail",
     [] { return DetailPage(0); },
     {"DBText1", "Label9", "Label10", "DBText2", "DBText5", "DBText4", "DBText6"}},
    {"DocumentDetailSecondPage", [] { return DetailPage(1); }, {"DBText3", "DBText7"}},
    {"CashReceipt",
     [] { return FromDocumentMenu([] { return MenuDokladForm->Button3; }, PrijemHotForm); },
     {"DBText1", "Label9", "Label13", "DBText5", "DBText6", "DBText4"}},
};

// The label as its window paints it (a grab of the label alone would fill in its background).
QImage LookOf(QWidget* label) {
    QWidget* window = label->window();
    return window->grab(QRect(label->mapTo(window, QPoint(0, 0)), label->size())).toImage();
}

int PixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
    }
    return count;
}

class DataLabels : public ProgramForms, public ::testing::WithParamInterface<LabelsCase> {};

TEST_P(DataLabels, AreSilverBoxes) {
    lcl::TForm* form = GetParam().open();
    ASSERT_NE(form, nullptr);
    Settle();
    ASSERT_TRUE(form->isVisible());
    for (const char* name : GetParam().silver) {
        SCOPED_TRACE(name);
        auto* label = form->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        const QImage look = LookOf(label);
        // Most of the box is background; the rest is the text drawn over it.
        EXPECT_GT(PixelsOf(look, kSilver), look.width() * look.height() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DataLabels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LabelsCase>& info) {
                             return std::string(info.param.name);
                         });

class DocumentNumber : public ProgramForms {};

TEST_F(DocumentNumber, IsDrawnInTheHighlightColour) {
    DocumentMenu();
    Settle();
    const QImage look = LookOf(MenuDokladForm->DBText1);
    ASSERT_FALSE(MenuDokladForm->DBText1->text().isEmpty());
    const QColor highlight = MenuDokladForm->DBText1->palette().color(QPalette::Highlight);
    EXPECT_GT(PixelsOf(look, highlight), 0);
    EXPECT_EQ(PixelsOf(look, MenuDokladForm->palette().color(QPalette::WindowText)), 0);
}

}  // namespace
