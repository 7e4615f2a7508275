// Where the room of a form goes on the handheld screens and on a large one: to the text or list a
// driver reads, never to a label or a button drawn far from what it belongs to; and the print
// preview shows a whole printed line in a font still legible.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/lcl/ColumnsAcross.h"
#include "printing/preview/TiskForm.h"
#include "tests/app/FormCases.h"
#include "tests/platform/lcl/ScreenChecks.h"

namespace {

using app_test::Form;
using app_test::FormCase;

struct RoomCase {
    const char* form = "";
    const char* takesTheRoom = "";        // the control that grows with the form
    std::vector<const char*> keepHeight;  // controls as tall as they ask to be, no taller
    // Pairs of a label and its field: the label stays just above the field or beside it.
    std::vector<std::pair<const char*, const char*>> labelled{};
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.form;
}

const RoomCase kRooms[] = {
    {"SummaryPrintPreview", "Memo1", {"UpDown1", "Button1", "Button2"}},
    {"NoteDownload", "", {"Label1", "Edit1", "Button1", "Button2"}, {{"Label1", "Edit1"}}},
};

class SpareRoom : public app_test::ScreenForms, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(SpareRoom, GoesToWhatTheDriverReads) {
    lcl::TForm* form = Form(GetParam().form).open(*this);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(app_test::WaitUntilRight(
                  [&] { return app_test::WhatIsWrong(*form, Form(GetParam().form)); }),
              "");
    auto control = [form](const char* name) {
        QWidget* w = form->findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    };
    int others = 0;
    for (const char* name : GetParam().keepHeight) {
        QWidget* w = control(name);
        if (w == nullptr) continue;
        const int asked = std::max(w->sizeHint().height(), w->minimumSizeHint().height());
        EXPECT_LE(w->height(), asked) << name << " is stretched";
        others += w->height();
    }
    if (*GetParam().takesTheRoom != '\0') {
        QWidget* grows = control(GetParam().takesTheRoom);
        ASSERT_NE(grows, nullptr);
        // All the height the others and the margins leave, give or take the spacing.
        EXPECT_GE(grows->height(), form->height() - others - 40) << "the room goes elsewhere";
    }
    for (const auto& [labelName, fieldName] : GetParam().labelled) {
        QWidget* label = control(labelName);
        QWidget* field = control(fieldName);
        if (label == nullptr || field == nullptr) continue;
        const QRect l = lcl_test::RectInWindow(label);
        const QRect f = lcl_test::RectInWindow(field);
        const bool beside = l.top() < f.bottom() && f.top() < l.bottom();
        const bool justAbove = l.bottom() < f.top() && f.top() - l.bottom() <= 8;
        EXPECT_TRUE(beside || justAbove) << labelName << " at " << lcl_test::Text(l) << ", "
                                         << fieldName << " at " << lcl_test::Text(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SpareRoom, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<RoomCase>& info) {
                             return std::string(info.param.form);
                         });

class PrintPreviewText : public app_test::ScreenForms {
  protected:
    // The memo's lines, each seen whole without sideways scrolling, in a legible font no
    // larger than the other texts.
    static void ExpectWholeLinesInALegibleFont() {
        QPlainTextEdit* memo = TiskForm->Memo1;
        const int size = QFontInfo(memo->font()).pixelSize();
        EXPECT_GE(size, lcl::kSmallestLegiblePixels);
        EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0)
            << "a line needs sideways scrolling in a font of " << size << " pixels";
        EXPECT_LE(size, QFontInfo(QFont()).pixelSize()) << "never larger than the other texts";
    }
};

// The summary's lines are as long as the sample configuration's line width (32 characters).
TEST_F(PrintPreviewText, ShowsAWholePrintedLineInALegibleFont) {
    lcl::TForm* form = Form("SummaryPrintPreview").open(*this);
    ASSERT_EQ(app_test::WaitUntilRight(
                  [&] { return app_test::WhatIsWrong(*form, Form("SummaryPrintPreview")); }),
              "");
    ASSERT_EQ(DataModule1->DelkaRadku, 32);
    bool fullLine = false;
    for (const std::string& line : TiskForm->Radky()) {
        fullLine = fullLine || QString::fromStdString(line).size() == 32;
    }
    ASSERT_TRUE(fullLine) << "the summary has a line as wide as a printed line";
    ExpectWholeLinesInALegibleFont();
}

// A payment receipt's amount lines are one character longer than a printed line; they are seen
// whole too, and so is the summary shown in the same preview after it.
TEST_F(PrintPreviewText, ShowsTheLongerLinesOfAReceiptWhole) {
    lcl::TForm* form = Form("DocumentPrintPreview").open(*this);
    ASSERT_EQ(app_test::WaitUntilRight(
                  [&] { return app_test::WhatIsWrong(*form, Form("DocumentPrintPreview")); }),
              "");
    qsizetype longest = 0;
    for (const std::string& line : TiskForm->Radky()) {
        longest = std::max(longest, QString::fromStdString(line).size());
    }
    ASSERT_GT(longest, DataModule1->DelkaRadku) << "the receipt has a longer line";
    ExpectWholeLinesInALegibleFont();
}

}  // namespace
