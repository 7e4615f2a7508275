// The grid on a form: the form's key preview, default and cancel buttons around the grid's
// own keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Forms.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/platform/lcl/dbgrid/SampleTable.h"

namespace {

// A list form: the grid, a default button "Uprav" and a cancel button "Zpět".
class ListForm : public lcl::TForm {
  public:
    // Builds the grid, the default button and the cancel button in one vertical layout. Each
    // button's click appends its name to clicks, so a test can see which button fired and how
    // often. The cancel button records "Zpet", and the tests compare against that spelling.
    explicit ListForm(dbf::TDataSource& source) {
        auto* layout = new QVBoxLayout(this);
        DBGrid1 = new lcl::TDBGrid(this);
        Button1 = new QPushButton("Uprav", this);
        Button2 = new QPushButton("Zpět", this);
        layout->addWidget(DBGrid1);
        layout->addWidget(Button1);
        layout->addWidget(Button2);
        SetDefaultButton(Button1);
        SetCancelButton(Button2);
        lcl::OnClick(Button1, [this] { clicks.push_back("Uprav"); });
        lcl::OnClick(Button2, [this] { clicks.push_back("Zpet"); });
        lcl::TColumn& column = DBGrid1->Columns().Add();
        column.SetFieldName("VRACENO");
        column.SetWidth(80);
        DBGrid1->SetDataSource(&source);
        // This is the form's own key handler, separate from the grid's. Insert closes the form,
        // and the key is zeroed so nothing else acts on it; the Insert test expects no new record
        // afterwards.
        OnKeyUp = [this](int& key, lcl::TShiftState) {
            if (key == lcl::VK_INSERT) {
                key = 0;
                Close();
            }
        };
        resize(300, 240);
    }

    // The first processEvents lets the shown window settle before it is activated. The second one
    // flushes the focus change, so the keys that follow go to the grid.
    void ShowWithGridFocused() {
        Show();
        QApplication::processEvents();
        activateWindow();
        DBGrid1->setFocus();
        QApplication::processEvents();
    }

    // Returns null while focus is on the grid or on anything that is not a line edit; the tests
    // use this to tell whether the cell editor is open.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    lcl::TDBGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    std::vector<std::string> clicks;
};

class DBGridInFormTest : public ::testing::Test {
  protected:
    // Two records with VRACENO 2 and 4. First() puts the grid on the record with 2, which the
    // Escape test expects to keep after cancelling.
    DBGridInFormTest() {
        lcl_test::TestApplication();
        data.Add({.Cislo = 1, .Vraceno = 2});
        data.Add({.Cislo = 2, .Vraceno = 4});
        data.Table.First();
    }
    lcl_test::SampleTable data;
};

// A read-only grid opens no editor on Enter, so the key goes on to the form; exactly one click
// shows it reached the default button only once.
TEST_F(DBGridInFormTest, EnterOnABrowsingGridReachesTheDefaultButtonOnce) {
    ListForm form(data.Source);
    form.DBGrid1->SetReadOnly(true);
    form.ShowWithGridFocused();
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Uprav"});
}

TEST_F(DBGridInFormTest, AGridKeyHandlerThatConsumesEnterLeavesTheDefaultButtonAlone) {
    ListForm form(data.Source);
    form.DBGrid1->SetReadOnly(true);
    // The handler clicks the default button itself and zeroes the key. The single expected click
    // shows the zeroed key never reached the form's default button as well.
    form.DBGrid1->OnKeyDown = [&](int& key, lcl::TShiftState) {
        if (key == lcl::VK_RETURN) {
            form.Button1->click();
            key = 0;
        }
    };
    form.ShowWithGridFocused();
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Uprav"});
}

// Typing 9 opens the editor and puts the table into dsEdit. Escape in the editor only cancels the
// edit: the value stays 2, no button fires and the form stays shown.
TEST_F(DBGridInFormTest, EscapeInTheEditorCancelsTheEditNotTheForm) {
    ListForm form(data.Source);
    form.ShowWithGridFocused();
    QTest::keyClick(form.DBGrid1, Qt::Key_9);
    ASSERT_NE(form.Editor(), nullptr);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsEdit);
    QTest::keyClick(form.Editor(), Qt::Key_Escape);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(data.Table.FieldByName("VRACENO").AsFloat(), 2);
    EXPECT_TRUE(form.clicks.empty());
    EXPECT_TRUE(form.isVisible());

    QTest::keyClick(form.DBGrid1, Qt::Key_Escape);  // browsing: the cancel button takes it
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Zpet"});
}

// Insert reaches the form's key handler, which closes the form. The table stays in dsBrowse with
// its 2 records, so the grid inserted nothing.
TEST_F(DBGridInFormTest, TheFormsInsertKeyClosesItFromTheGrid) {
    ListForm form(data.Source);
    form.ShowWithGridFocused();
    QTest::keyClick(form.DBGrid1, Qt::Key_Insert);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(data.Table.RecordCount(), 2);
}

}  // namespace
