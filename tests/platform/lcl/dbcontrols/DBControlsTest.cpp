/*
 * Drives a data label and a record navigator against a three-row sample table. The label follows
 * its field of the current record through an edit, its cancel, a change of field, and a close and
 * reopen of the table. The navigator moves the record before calling OnClick, disables the buttons
 * that lead nowhere, and has its icons once it is on the screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/dbcontrols/DBNavigator.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/platform/lcl/dbgrid/SampleTable.h"

namespace {

class DBControlsTest : public ::testing::Test {
  protected:
    DBControlsTest() {
        lcl_test::TestApplication();
        data.Add({.Cislo = 11, .Misto = "Žďár", .Celkem = 120.5});
        data.Add({.Cislo = 12, .Misto = "Tábor", .Celkem = 80});
        data.Add({.Cislo = 13, .Misto = "Písek", .Celkem = 3});
        // The rows are numbered 11, 12 and 13, and First puts the cursor on 11, where each test
        // expects to start.
        data.Table.First();
    }
    lcl_test::SampleTable data;
};

TEST_F(DBControlsTest, ADataLabelShowsItsFieldOfTheCurrentRecord) {
    lcl::TDBText label;
    label.SetDataSource(&data.Source);
    label.SetDataField("odbermisto");  // any letter case
    EXPECT_EQ(label.text(), "Žďár");
    data.Table.Next();
    EXPECT_EQ(label.text(), "Tábor");

    data.Table.Edit();
    data.Table.FieldByName("ODBERMISTO").SetAsString("Tábor 2");
    EXPECT_EQ(label.text(), "Tábor 2");
    // Cancel drops the unsaved value, so the label goes back to the stored one.
    data.Table.Cancel();
    EXPECT_EQ(label.text(), "Tábor");

    label.SetDataField("CELKEM");
    EXPECT_EQ(label.text(), "80");
    label.SetDataField("DealerJm");  // a field the table lacks
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(label.Field(), nullptr);

    label.SetDataField("CISLODOKL");
    data.Table.Close();
    EXPECT_EQ(label.text(), "");
    data.Table.Open();
    // After reopening, the label shows 11, the first row, not 12, where the cursor was before the
    // close.
    EXPECT_EQ(label.text(), "11");
}

TEST_F(DBControlsTest, TheNavigatorsButtonsMoveTheRecordAndThenReport) {
    lcl::TDBNavigator navigator;
    navigator.SetDataSource(&data.Source);
    navigator.SetVisibleButtons({lcl::nbPrior, lcl::nbNext});
    std::vector<int> clicks;
    navigator.OnClick = [&](lcl::TNavigateBtn button) {
        // OnClick reads the record after the move, so starting at 11 the clicks Next, Next and
        // Prior give 12, 13 and 12.
        clicks.push_back(data.Table.FieldByName("CISLODOKL").AsInteger());
        EXPECT_TRUE(button == lcl::nbPrior || button == lcl::nbNext);
    };
    navigator.show();
    EXPECT_FALSE(navigator.ButtonVisible(lcl::nbFirst));
    EXPECT_FALSE(navigator.Button(lcl::nbLast)->isVisible());
    EXPECT_TRUE(navigator.Button(lcl::nbNext)->isVisible());

    QTest::mouseClick(navigator.Button(lcl::nbNext), Qt::LeftButton);
    QTest::mouseClick(navigator.Button(lcl::nbNext), Qt::LeftButton);
    navigator.BtnClick(lcl::nbPrior);  // what the Left key runs
    EXPECT_EQ(clicks, (std::vector<int>{12, 13, 12}));
}

TEST_F(DBControlsTest, NavigatorButtonsAreDisabledWhereTheyLeadNowhere) {
    lcl::TDBNavigator navigator;
    navigator.SetDataSource(&data.Source);
    data.Table.First();
    EXPECT_FALSE(navigator.Button(lcl::nbPrior)->isEnabled());
    EXPECT_TRUE(navigator.Button(lcl::nbNext)->isEnabled());
    data.Table.Last();
    EXPECT_TRUE(navigator.Button(lcl::nbPrior)->isEnabled());
    EXPECT_FALSE(navigator.Button(lcl::nbNext)->isEnabled());
    data.Table.Close();
    // With the table closed, both buttons are disabled, wherever the cursor last was.
    EXPECT_FALSE(navigator.Button(lcl::nbPrior)->isEnabled());
    EXPECT_FALSE(navigator.Button(lcl::nbNext)->isEnabled());
}

// The arrows are on the buttons by the time the navigator is on the screen, also inside a form
// that is shown long after it was created.
TEST_F(DBControlsTest, NavigatorButtonsShowTheirArrows) {
    QWidget form;
    auto* navigator = new lcl::TDBNavigator(&form);
    navigator->SetDataSource(&data.Source);
    form.show();
    // Waiting for exposure means the icons are checked on a navigator that is actually on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (auto button : {lcl::nbFirst, lcl::nbPrior, lcl::nbNext, lcl::nbLast}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(navigator->Button(button)->icon().isNull());
        EXPECT_GT(navigator->Button(button)->iconSize().width(), 0);
    }
}

}  // namespace
