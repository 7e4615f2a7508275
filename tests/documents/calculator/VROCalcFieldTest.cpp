// The calculator writing into a table field: the number into the current record while the table
// is in edit state, then the focus to the next control; nothing once the table left that state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "documents/calculator/VROCalc.h"
#include "platform/dbf/Dbf.h"
#include "platform/lcl/Application.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/MessageBoxResponder.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "calc_field_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

// Makes the application before the fixture's widgets.
struct WithApplication {
    WithApplication() { App(); }
};

class CalcField : public ::testing::Test, private WithApplication {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        table_.SetFilePath(dir_.path().toStdString() + "/");
        table_.SetTableName("DBVraceneObaly");
        table_.FieldDefs().Add("Kod", dbf::TFieldType::ftString, 10);
        table_.FieldDefs().Add("Vraceno", dbf::TFieldType::ftFloat, 8, 2);
        table_.CreateTable();
        table_.Open();
        for (const char* code : {"KAR", "PAL"}) {
            table_.Append();
            table_.FieldByName("Kod").SetAsString(code);
            table_.Post();
        }
        table_.First();
        grid_->move(0, 40);
        screen_.resize(300, 100);
        screen_.show();
        other_->setFocus();
    }

    // The control of the screen that has the focus once pending events are through.
    QWidget* Focused() {
        QApplication::processEvents();
        return screen_.focusWidget();
    }

    double Returned(const char* code) {
        const dbf::TBookmark place = table_.GetBookmark();
        double value = -1;
        for (table_.First(); !table_.Eof(); table_.Next()) {
            if (table_.FieldByName("Kod").AsString() == code) {
                value = table_.FieldByName("Vraceno").AsFloat();
            }
        }
        table_.GotoBookmark(place);
        return value;
    }

    void Type(const char* keys) { QTest::keyClicks(dialog_.Form(), keys); }
    void ClickOk() {
        QTest::mouseClick(dialog_.Form()->CalculatorPanel()->ButtonOfKind(calcbutton::Ok),
                          Qt::LeftButton);
    }

    sysutils::DecimalSeparatorScope point_{'.'};
    lcl_test::MessageBoxResponder boxes_;
    QTemporaryDir dir_;
    dbf::TDbf table_;
    QWidget screen_;                              // the returned-packaging screen
    QLineEdit* grid_ = new QLineEdit(&screen_);   // the control focused after the transfer
    QLineEdit* other_ = new QLineEdit(&screen_);  // has the focus before
    TVROCalculatorDialog dialog_;
};

TEST_F(CalcField, OkWritesTheNumberIntoTheEditedRecordAndFocusesTheNextControl) {
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    Type("12.5*2=");
    ClickOk();
    EXPECT_FALSE(dialog_.Form()->isVisible());
    EXPECT_EQ(table_.State(), dbf::TDataSetState::dsEdit);
    EXPECT_EQ(table_.FieldByName("Vraceno").AsFloat(), 25);
    EXPECT_EQ(Focused(), grid_);
    EXPECT_EQ(dialog_.Form()->NextControl(), nullptr);  // forgotten after the transfer
    table_.Post();
    EXPECT_EQ(Returned("KAR"), 25);
    EXPECT_EQ(Returned("PAL"), 0);
}

// A field receives the number itself, whatever the decimal separator.
TEST_F(CalcField, NumberDoesNotDependOnTheSeparator) {
    sysutils::DecimalSeparatorScope comma(',');
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"));
    Type("0,75");
    ClickOk();
    EXPECT_EQ(table_.FieldByName("Vraceno").AsFloat(), 0.75);
    EXPECT_EQ(Focused(), other_);  // no next control: the focus is not moved
}

TEST_F(CalcField, EscWritesNothing) {
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    Type("9");
    QTest::mouseClick(dialog_.Form()->CalculatorPanel()->ButtonOfKind(calcbutton::Cancel),
                      Qt::LeftButton);
    EXPECT_FALSE(dialog_.Form()->isVisible());
    EXPECT_EQ(table_.FieldByName("Vraceno").AsFloat(), 0);
}

// The window is modeless: the driver may move to another row (which ends the edit) before
// pressing "OK". Nothing is written then, neither into the row the calculator was opened for
// nor into the row that is now current, and nothing fails.
TEST_F(CalcField, TableNoLongerInEditStateGetsNothing) {
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    table_.Next();
    ASSERT_EQ(table_.State(), dbf::TDataSetState::dsBrowse);
    Type("7");
    ClickOk();
    EXPECT_FALSE(dialog_.Form()->isVisible());
    EXPECT_EQ(table_.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(Returned("KAR"), 0);
    EXPECT_EQ(Returned("PAL"), 0);
    EXPECT_EQ(Focused(), grid_);
    EXPECT_TRUE(boxes_.Shown().empty());

    // A table closed meanwhile gets nothing either.
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    table_.Close();
    Type("7");
    ClickOk();
    EXPECT_FALSE(dialog_.Form()->isVisible());
    EXPECT_TRUE(boxes_.Shown().empty());
}

// An edit started on another row while the window was open is the one written (the record
// current when "OK" is pressed).
TEST_F(CalcField, WritesIntoTheRecordCurrentWhenOkIsPressed) {
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    table_.Next();
    table_.Edit();
    Type("3");
    ClickOk();
    table_.Post();
    EXPECT_EQ(Returned("KAR"), 0);
    EXPECT_EQ(Returned("PAL"), 3);
}

// A value the field cannot hold is refused with the default error report; the window stays
// open with its display, so the driver can change the value or leave with "Esc".
TEST_F(CalcField, ValueTooWideForTheFieldIsReportedAndTheWindowStays) {
    boxes_.Expect({.Caption = lcl::Application.Title});
    table_.Edit();
    dialog_.ShowFor(&table_.FieldByName("Vraceno"), grid_);
    Type("123456789");
    ClickOk();
    EXPECT_EQ(boxes_.Pending(), 0u);
    EXPECT_TRUE(dialog_.Form()->isVisible());
    EXPECT_EQ(dialog_.Form()->DisplayLabel()->text(), "123456789");
    EXPECT_EQ(table_.FieldByName("Vraceno").AsFloat(), 0);

    Type("C12");
    ClickOk();
    EXPECT_FALSE(dialog_.Form()->isVisible());
    EXPECT_EQ(table_.FieldByName("Vraceno").AsFloat(), 12);
}

}  // namespace
