// The title tap of the grids: a tapped column widens to the grid's client width, and the next
// tap gives it back its width; the field's Tag keeps the width from before.
#include "core/forms/SirkaSloupce.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <memory>
#include <string>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/platform/lcl/dbgrid/SampleTable.h"

namespace {

class SirkaSloupceTest : public ::testing::Test {
  protected:
    SirkaSloupceTest() {
        // The test application comes first, since Qt widgets need an application object before
        // they are built.
        lcl_test::TestApplication();
        grid = std::make_unique<lcl::TDBGrid>();
        grid->resize(420, 240);
        // Four columns with known widths; the widths saved in the fields' Tags are checked against
        // these numbers, e.g. CELKEM starts at 80.
        for (const auto& [field, width] : {std::pair<const char*, int>{"CISLODOKL", 50},
                                           {"ODBERMISTO", 130},
                                           {"CELKEM", 80},
                                           {"CHYBI", 60}}) {
            lcl::TColumn& column = grid->Columns().Add();
            column.SetFieldName(field);
            column.SetWidth(width);
        }
        for (int i = 1; i <= 3; ++i) {
            data.Add({.Cislo = i, .Misto = "Misto " + std::to_string(i), .Celkem = 100.0 * i});
        }
        // Record 2 is made current so the first test can show at its end that title taps leave it
        // there.
        data.Table.SetRecNo(2);
        grid->OnTitleClick = [this](lcl::TColumn& column) { PrepniSirkuSloupce(*grid, column); };
        grid->SetDataSource(&data.Source);
        // Showing the grid and processing events lays out the header, so TapTitle finds real
        // section positions.
        grid->show();
        QApplication::processEvents();
    }

    void TapTitle(int column) {
        QHeaderView* header = grid->horizontalHeader();
        // The tap lands in the middle of the section, in the header viewport's coordinates, at
        // half the header height.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Width reads the column model and Shown reads the header section, so checking both shows that
    // model and view agree.
    int Width(int column) const { return grid->Columns()[column].Width(); }
    int Shown(int column) const { return grid->horizontalHeader()->sectionSize(column); }

    lcl_test::SampleTable data;
    std::unique_ptr<lcl::TDBGrid> grid;
};

TEST_F(SirkaSloupceTest, EachColumnWidensAndComesBackThroughItsFieldsTag) {
    dbf::TField& celkem = data.Table.FieldByName("CELKEM");
    dbf::TField& misto = data.Table.FieldByName("ODBERMISTO");

    TapTitle(2);
    EXPECT_EQ(celkem.Tag(), 80);
    EXPECT_EQ(Width(2), grid->ClientWidth());
    EXPECT_EQ(Shown(2), grid->ClientWidth());

    TapTitle(1);  // each column keeps its own width
    EXPECT_EQ(misto.Tag(), 130);
    EXPECT_EQ(Width(1), grid->ClientWidth());

    TapTitle(2);
    // A Tag of 0 marks a column that is no longer widened: the second tap wrote 80 back and
    // cleared the Tag.
    EXPECT_EQ(celkem.Tag(), 0);
    EXPECT_EQ(Width(2), 80);
    EXPECT_EQ(Shown(2), 80);
    TapTitle(1);
    EXPECT_EQ(Width(1), 130);
    EXPECT_EQ(misto.Tag(), 0);

    EXPECT_EQ(data.Table.RecNo(), 2);  // a title tap does not move the record
}

// Column 3 is CHYBI; by this test a column without its field is not widened, so it keeps 60 after
// each tap.
TEST_F(SirkaSloupceTest, AColumnWithoutItsFieldKeepsItsWidth) {
    TapTitle(3);
    EXPECT_EQ(Width(3), 60);
    TapTitle(3);
    EXPECT_EQ(Width(3), 60);
}

}  // namespace
