/*
 * Checks how lcl::TDBGrid shows and drives the dbf table behind a SampleTable. The grid's rows and
 * current index follow the table's cursor, and clicks, keys and typing move the cursor or edit
 * fields. DBGridTest builds a grid with four columns; each test adds records and then calls
 * ShowGrid, which binds the data source. DBGridDrawingTest paints through an OnDrawColumnCell
 * handler and reads pixels from a grab. DBGridEditTest swaps in an editable column and logs
 * BeforeEdit and BeforePost. It reads written values back through a second TDbf opened on the same
 * table.
 */
#include "platform/lcl/dbgrid/DBGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/Dbf.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/AskedInputHints.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/InkColumns.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/platform/lcl/dbgrid/SampleTable.h"

namespace {

using lcl_test::SampleDocument;

// These are the same RGB values DrawLikeTheDocumentList passes to RGBToColor, so a background
// pixel equals them exactly when the handler filled the cell.
constexpr QRgb kLightGreen = qRgb(0xC0, 0xDC, 0xC0);
constexpr QRgb kLightBlue = qRgb(0xA6, 0xCA, 0xF0);

class DBGridTest : public ::testing::Test {
  protected:
    // TestApplication runs before the grid widget is created. The four column widths add up to 340
    // pixels, under the grid's 420.
    DBGridTest() {
        lcl_test::TestApplication();
        grid = std::make_unique<lcl::TDBGrid>();
        grid->resize(420, 240);
        AddColumn("CISLODOKL", "Číslo", 50, "");
        AddColumn("ODBERMISTO", "Odb. místo", 130, "");
        AddColumn("CELKEM", "Celkem", 80, "# ### ###.##");
        AddColumn("ZAPLACENO", "Zaplaceno", 80, "# ### ###.##");
    }

    // Returns the column so callers can chain more setters, as the edit fixture does with
    // SetReadOnly. An empty format means no display format.
    lcl::TColumn& AddColumn(const std::string& field, const std::string& title, int width,
                            const std::string& format) {
        lcl::TColumn& column = grid->Columns().Add();
        column.SetFieldName(field);
        column.Title().SetCaption(title);
        column.SetWidth(width);
        column.SetDisplayFormat(format);
        return column;
    }

    // Record i gets Cislo i and Celkem 100·i, so five records hold 100 to 500; a filter "(CELKEM >
    // 150)" then keeps records 2 to 5. First() leaves the cursor on record 1.
    void FillDocuments(int count) {
        for (int i = 1; i <= count; ++i) {
            data.Add({.Cislo = i, .Misto = "Misto " + std::to_string(i), .Celkem = 100.0 * i});
        }
        data.Table.First();
    }

    // The data source is bound only here, after the tests have added records. processEvents lets
    // the shown grid lay out before the assertions run.
    void ShowGrid() {
        grid->SetDataSource(&data.Source);
        grid->show();
        QApplication::processEvents();
    }

    // Reads the model's display text, which is the formatted text the cell shows rather than the
    // raw field value.
    QString Cell(int row, int column) const {
        return grid->model()->index(row, column).data().toString();
    }

    // Gives the point in viewport coordinates, which is what a mouse click sent to the viewport
    // needs.
    QPoint CellCentre(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    lcl_test::SampleTable data;
    std::unique_ptr<lcl::TDBGrid> grid;
};

// ---- The grid and the table's current record ----

TEST_F(DBGridTest, FollowsTheTablesCurrentRecord) {
    // Only the table moves here, with no grid input. The current row tracks it as RecNo − 1, for
    // example Next twice gives RecNo 3 and row 2.
    FillDocuments(4);
    ShowGrid();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    data.Table.Next();
    data.Table.Next();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    data.Table.Last();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    data.Table.First();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DBGridTest, ATapMovesTheTableAndReportsTheCell) {
    FillDocuments(4);
    std::vector<std::string> tapped;
    grid->OnCellClick = [&](lcl::TColumn& column) { tapped.push_back(column.FieldName()); };
    ShowGrid();
    // Row 2 is RecNo 3, since rows count from 0 and records from 1. SelectedIndex reports the
    // tapped column 1, whose field OnCellClick receives.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(data.Table.RecNo(), 3);
    EXPECT_EQ(data.Table.FieldByName("CISLODOKL").AsInteger(), 3);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    EXPECT_EQ(tapped, std::vector<std::string>{"ODBERMISTO"});
}

TEST_F(DBGridTest, CursorKeysMoveTheTable) {
    FillDocuments(3);
    ShowGrid();
    grid->setFocus();
    // Down, Down, Up moves the table 1→2→3→2, and the table never leaves dsBrowse.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(data.Table.RecNo(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(data.Table.RecNo(), 3);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(data.Table.RecNo(), 2);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);  // read only: no new row
}

TEST_F(DBGridTest, ShowsTheRowsOfTheFilterInTheIndexOrder) {
    data.Add({.Cislo = 1, .Misto = "Cerna", .Celkem = 10});
    data.Add({.Cislo = 2, .Misto = "Adamov", .Celkem = 200});
    data.Add({.Cislo = 3, .Misto = "Brno", .Celkem = 300});
    // The index sorts by ODBERMISTO, so the rows read Adamov, Brno, Cerna. The filter CELKEM > 100
    // then drops Cerna (10), leaving Cislo 2 and 3 in index order.
    data.Table.AddIndex("MISTO", "ODBERMISTO");
    ShowGrid();

    data.Table.SetIndexName("MISTO");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 1), "Adamov");
    EXPECT_EQ(Cell(1, 1), "Brno");
    EXPECT_EQ(Cell(2, 1), "Cerna");

    data.Table.SetFilter("(CELKEM > 100)");
    data.Table.SetFiltered(true);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "2");
    EXPECT_EQ(Cell(1, 0), "3");
    EXPECT_EQ(grid->currentIndex().row(), data.Table.RecNo() - 1);
}

TEST_F(DBGridTest, AGridHiddenWhileItsTableChangesShowsTheTableAsItIsWhenShownAgain) {
    FillDocuments(5);
    ShowGrid();
    // While hidden, the filter keeps records 2 to 5 and the last one is renamed. Record 6 (600) is
    // added and passes the filter, and RecNo 2 is the record with Cislo 3. When shown again the
    // grid must show five rows, Zmeneno in row 3, 6 in row 4, and current row 1.
    grid->hide();
    data.Table.SetFilter("(CELKEM > 150)");
    data.Table.SetFiltered(true);
    data.Table.Last();
    data.Table.Edit();
    data.Table.FieldByName("ODBERMISTO").SetAsString("Zmeneno");
    data.Table.Post();
    data.Add({.Cislo = 6, .Misto = "Nove", .Celkem = 600});
    data.Table.SetRecNo(2);

    grid->show();
    QApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(Cell(0, 0), "2");
    EXPECT_EQ(Cell(3, 1), "Zmeneno");
    EXPECT_EQ(Cell(4, 0), "6");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Shown again, it follows the table at once.
    data.Table.SetFiltered(false);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), data.Table.RecNo() - 1);
}

TEST_F(DBGridTest, ReadingOtherRowsLeavesTheCurrentRecordAlone) {
    FillDocuments(5);
    data.Table.SetRecNo(2);
    ShowGrid();
    // grab() paints every row, which reads records other than the current one. RecNo must still be
    // 2 afterwards, and Bof and Eof must keep what First and Last set.
    grid->grab();
    EXPECT_EQ(Cell(4, 0), "5");
    EXPECT_EQ(data.Table.RecNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Bof and Eof survive the drawing too.
    data.Table.First();
    grid->grab();
    EXPECT_TRUE(data.Table.Bof());
    EXPECT_FALSE(data.Table.Eof());
    data.Table.Last();
    grid->grab();
    EXPECT_EQ(data.Table.RecNo(), 5);
    EXPECT_TRUE(data.Table.Eof());
    EXPECT_FALSE(data.Table.Bof());
}

// ---- Cell texts, alignment and titles ----

TEST_F(DBGridTest, NumbersShowTheColumnsDisplayFormat) {
    // With "# ### ###.##", 1234.5 shows as "1 234.5" and 2 shows as "2", since the decimal places
    // are optional. trimmed() drops any spaces around the text. The appended record's blank CELKEM
    // shows as an empty cell, not 0.
    data.Add({.Cislo = 7, .Misto = "Jihlava", .Celkem = 1234.5, .Zaplaceno = 2});
    data.Table.Append();  // a document whose amounts are blank
    data.Table.FieldByName("CISLODOKL").SetAsInteger(8);
    data.Table.Post();
    ShowGrid();
    EXPECT_EQ(Cell(0, 0), "7");
    EXPECT_EQ(Cell(0, 1), "Jihlava");
    EXPECT_EQ(Cell(0, 2).trimmed(), "1 234.5");
    EXPECT_EQ(Cell(0, 3).trimmed(), "2");
    EXPECT_EQ(Cell(1, 2), "");
}

TEST_F(DBGridTest, AlignmentOfCellsAndTitles) {
    FillDocuments(1);
    ShowGrid();
    // The alignment role may carry vertical flags too, so only the horizontal part is compared.
    auto cellAlignment = [&](int column) {
        return Qt::Alignment(grid->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    auto titleAlignment = [&](int column) {
        return Qt::Alignment(grid->model()
                                 ->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                                 .toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(cellAlignment(1), Qt::AlignLeft);   // text
    // A text field starts left-aligned and a number right-aligned until a column sets its own
    // alignment. The title's alignment is set apart from the cell's, the title text comes from the
    // caption, and the header section takes the column's width.
    EXPECT_EQ(cellAlignment(2), Qt::AlignRight);  // a number, until set
    grid->Columns()[1].SetAlignment(lcl::taRightJustify);
    grid->Columns()[1].Title().SetAlignment(lcl::taCenter);
    grid->Columns()[2].SetAlignment(lcl::taLeftJustify);
    EXPECT_EQ(cellAlignment(1), Qt::AlignRight);
    EXPECT_EQ(titleAlignment(1), Qt::AlignHCenter);
    EXPECT_EQ(cellAlignment(2), Qt::AlignLeft);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Odb. místo");
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 130);
}

// Where the default look puts a cell's text: the dark pixels' first and last column, counted
// from the cell's left edge; {-1, -1} when the cell shows no text.
std::pair<int, int> TextSpan(lcl::TDBGrid& grid, const QImage& image, int row, int column) {
    // visualRect is in viewport coordinates, but the image is a grab of the whole grid with its
    // header, so the rect is moved into grid coordinates before pixels are read.
    QRect cell = grid.visualRect(grid.model()->index(row, column));
    cell.moveTopLeft(grid.viewport()->mapTo(&grid, cell.topLeft()));
    // The right edge holds the grid line, the bottom one too.
    const QRect inside(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1);
    auto [first, last] = lcl_test::DarkColumns(image, inside);
    return first < 0 ? std::make_pair(-1, -1)
                     : std::make_pair(first - cell.left(), last - cell.left());
}

TEST_F(DBGridTest, TheDefaultLookAlignsTheTextAndCutsWhatDoesNotFit) {
    data.Add({.Cislo = 7, .Misto = "Kolin", .Celkem = 5});
    data.Add({.Cislo = 8, .Misto = "Odberne misto s velmi dlouhym jmenem ulice", .Celkem = 6});
    data.Table.First();
    grid->Columns()[2].SetAlignment(lcl::taCenter);
    ShowGrid();
    // Moving to the last row keeps row 0 unselected, so it is drawn in the default look with dark
    // text on the base colour.
    data.Table.Last();  // the rows below are not selected
    const QImage image = grid->grab().toImage();

    // In the 50-pixel number column, right-aligned "7" must start past 30 and reach 40.
    // Left-aligned "Kolin" starts before 8 and ends before 60. Centred "5" sits between 30 and 50
    // of the 80-pixel column.
    const auto number = TextSpan(*grid, image, 0, 0);  // right-aligned, 50 pixels wide
    ASSERT_GE(number.first, 0);
    EXPECT_GT(number.first, 30);
    EXPECT_GE(number.second, 40);
    const auto place = TextSpan(*grid, image, 0, 1);  // left-aligned, 130 pixels wide
    ASSERT_GE(place.first, 0);
    EXPECT_LT(place.first, 8);
    EXPECT_LT(place.second, 60);
    const auto centred = TextSpan(*grid, image, 0, 2);  // "5" in the middle of 80 pixels
    ASSERT_GE(centred.first, 0);
    EXPECT_GT(centred.first, 30);
    EXPECT_LT(centred.second, 50);
    // The long name is cut to the cell: it reaches its right margin but no further.
    grid->setCurrentIndex(QModelIndex());
    const auto cut = TextSpan(*grid, grid->grab().toImage(), 1, 1);
    EXPECT_LT(cut.first, 8);
    EXPECT_GT(cut.second, 110);
    EXPECT_LE(cut.second, 126);  // its last 3 pixels are the margin
}

TEST_F(DBGridTest, AColumnOfAFieldTheTableLacksStaysEmpty) {
    FillDocuments(1);
    // A column naming a field the table lacks gets a null Field() and shows an empty cell.
    AddColumn("NENIPOLE", "Nic", 40, "");
    ShowGrid();
    EXPECT_EQ(grid->Columns()[4].Field(), nullptr);
    EXPECT_EQ(Cell(0, 4), "");
}

// ---- Drawing ----

// The document list's colours: red text for a closed document, light green for returned
// packaging, light blue for a payment; the selected row keeps the grid's own look.
void DrawLikeTheDocumentList(lcl::TDBGrid& grid, dbf::TDbf& table, const lcl::TRect& rect,
                             lcl::TColumn& column, lcl::TGridDrawState state) {
    // A selected cell returns before touching the canvas, so it keeps the grid's own highlight.
    // The payment check runs after the packaging check, so a record with both, like Cislo 4, ends
    // up blue. Both thresholds are strict, so 0.01 and negative amounts stay plain.
    if (state.Contains(lcl::gdSelected)) return;
    lcl::TCanvas& canvas = grid.Canvas();
    if (table.FieldByName("UZAVREN").AsBoolean()) canvas.Font.Color = lcl::clRed;
    if (table.FieldByName("ZAOBALY").AsFloat() > 0.01) {
        canvas.Brush.Color = lcl::RGBToColor(0xC0, 0xDC, 0xC0);
    }
    if (table.FieldByName("ZAPLACENO").AsFloat() > 0.01) {
        canvas.Brush.Color = lcl::RGBToColor(0xA6, 0xCA, 0xF0);
    }
    lcl::TRect cell = rect;
    // The fill stops one pixel short of the right edge, which keeps the column line visible. An
    // empty rect is not filled.
    if (cell.Left < cell.Right) {
        cell.Right -= 1;
        canvas.FillRect(cell);
    }
    lcl::TTextStyle style;
    style.Alignment = column.Alignment();
    style.Layout = lcl::tlTop;
    style.Clipping = false;
    dbf::TField* field = column.Field();
    // Text starts 1 pixel right and 2 pixels down inside the cell, in the column's alignment. A
    // column without a field draws an empty string.
    canvas.TextRect(cell, cell.Left + 1, cell.Top + 2, field ? field->AsString() : "", style);
}

class DBGridDrawingTest : public DBGridTest {
  protected:
    void SetUp() override {
        data.Add({.Cislo = 1, .Misto = "Vybrany", .Celkem = 50});                    // current
        data.Add({.Cislo = 2, .Misto = "Uzavreny", .Celkem = 80, .Uzavren = true});  // red
        data.Add({.Cislo = 3, .Misto = "Obaly", .Celkem = 90, .ZaObaly = 12});       // green
        data.Add({.Cislo = 4,
                  .Misto = "Placeny",
                  .Celkem = 70,
                  .ZaObaly = 5,
                  .Zaplaceno = 65,
                  .Uzavren = true});  // blue
        data.Add({.Cislo = 5,
                  .Misto = "Hranice",
                  .Celkem = 1,
                  .ZaObaly = 0.01,
                  .Zaplaceno = 0.01});  // plain
        data.Add({.Cislo = 6,
                  .Misto = "Dobropis",
                  .Celkem = -30,
                  .ZaObaly = -4,
                  .Zaplaceno = -30});  // plain
        data.Table.First();
        // dgRowSelect makes the whole current row the selection, so every column of row 0 takes
        // the highlight.
        grid->SetOptions({lcl::dgTitles, lcl::dgColLines, lcl::dgRowLines, lcl::dgRowSelect,
                          lcl::dgAlwaysShowSelection});
        grid->SetReadOnly(true);
        grid->OnDrawColumnCell = [this](const lcl::TRect& rect, int, lcl::TColumn& column,
                                        lcl::TGridDrawState state) {
            DrawLikeTheDocumentList(*grid, data.Table, rect, column, state);
        };
        ShowGrid();
    }

    QImage Render() { return grid->grab().toImage(); }

    // The style draws the selection in the palette's highlight colour, give or take a shade.
    bool IsHighlight(QRgb pixel) const {
        // Both colour groups are tried because the grabbed window may or may not be active. A
        // tolerance of 8 per channel allows for the style's shading.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QRgb highlight = grid->palette().color(group, QPalette::Highlight).rgb();
            if (std::abs(qRed(pixel) - qRed(highlight)) <= 8 &&
                std::abs(qGreen(pixel) - qGreen(highlight)) <= 8 &&
                std::abs(qBlue(pixel) - qBlue(highlight)) <= 8) {
                return true;
            }
        }
        return false;
    }

    // A point inside the cell's background, away from its text and lines.
    QPoint Background(int row, int column) {
        // The point is 4 pixels in from the right and 2 up from the bottom. That stays off the
        // text, drawn from the top-left, and off the lines on the right and bottom edges. It is
        // then mapped into grid coordinates to match the grab.
        QRect cell = grid->visualRect(grid->model()->index(row, column));
        QPoint inViewport(cell.right() - 4, cell.bottom() - 2);
        return grid->viewport()->mapTo(grid.get(), inViewport);
    }

    bool HasRedText(const QImage& image, int row, int column) {
        QRect cell = grid->visualRect(grid->model()->index(row, column));
        cell.moveTopLeft(grid->viewport()->mapTo(grid.get(), cell.topLeft()));
        // Scans every pixel of the cell for a strong red, meaning red above 180 and green and blue
        // under 90.
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
            }
        }
        return false;
    }
};

TEST_F(DBGridDrawingTest, RowsTakeTheHandlersColours) {
    QImage image = Render();
    QRgb base = grid->palette().color(QPalette::Base).rgb();
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        // Row 0 is current, so it is highlighted. Row 1 is closed, so it keeps the base background
        // with red text. Row 2 has packaging 12, so it is green. Row 3 has a payment, so it is
        // blue, and it is also closed, so its text is red. Rows 4 and 5 sit at or below the 0.01
        // threshold, so they stay plain.
        EXPECT_TRUE(IsHighlight(image.pixel(Background(0, column))));
        EXPECT_EQ(image.pixel(Background(1, column)), base);
        EXPECT_EQ(image.pixel(Background(2, column)), kLightGreen);
        EXPECT_EQ(image.pixel(Background(3, column)), kLightBlue);
        EXPECT_EQ(image.pixel(Background(4, column)), base);
        EXPECT_EQ(image.pixel(Background(5, column)), base);
    }
    EXPECT_TRUE(HasRedText(image, 1, 1));
    EXPECT_TRUE(HasRedText(image, 3, 1));
    EXPECT_FALSE(HasRedText(image, 2, 1));
    EXPECT_FALSE(HasRedText(image, 0, 1));
    // Drawing read every row but left the table where it was.
    EXPECT_EQ(data.Table.RecNo(), 1);
}

TEST_F(DBGridDrawingTest, TheColoursFollowTheCurrentRow) {
    // With record 3 current, its row 2 shows the highlight instead of green, and row 0 falls back
    // to the base colour.
    data.Table.SetRecNo(3);
    QImage image = Render();
    EXPECT_TRUE(IsHighlight(image.pixel(Background(2, 1))));
    EXPECT_EQ(image.pixel(Background(0, 1)), grid->palette().color(QPalette::Base).rgb());
    EXPECT_EQ(data.Table.RecNo(), 3);
}

TEST_F(DBGridDrawingTest, RendersToAPictureForAPerson) {
    QImage image = Render();
    // Writes the picture into the directory the build passes in as a macro, so it can be looked
    // at, then reads it back to check that the file was written.
    QString path = QStringLiteral(VESKODKY_BINARY_DIR) + "/dbgrid-colours.png";
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    QImage back(path);
    EXPECT_EQ(back.size(), image.size());
}

// ---- Title taps ----

// The tap reaches the handler with its column; a width the handler sets shows at once.
TEST_F(DBGridTest, ATitleTapReportsItsColumnAndTheWidthItSets) {
    FillDocuments(3);
    data.Table.SetRecNo(2);
    std::vector<std::string> tapped;
    grid->OnTitleClick = [&](lcl::TColumn& column) {
        tapped.push_back(column.FieldName());
        // Each tap widens the tapped column by 40: column 2 goes from 80 to 120 and column 1 from
        // 130 to 170. The header section shows the new width straight away.
        column.SetWidth(column.Width() + 40);
    };
    ShowGrid();
    QHeaderView* header = grid->horizontalHeader();
    auto tapTitle = [&](int column) {
        // Taps the middle of the column's header section, in the header viewport's coordinates.
        int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };

    tapTitle(2);
    EXPECT_EQ(grid->Columns()[2].Width(), 120);
    EXPECT_EQ(header->sectionSize(2), 120);
    tapTitle(1);
    EXPECT_EQ(header->sectionSize(1), 170);
    EXPECT_EQ(tapped, (std::vector<std::string>{"CELKEM", "ODBERMISTO"}));
    EXPECT_EQ(data.Table.RecNo(), 2);  // a title tap does not move the record
}

// ---- Editing ----

class DBGridEditTest : public DBGridTest {
  protected:
    void SetUp() override {
        // Replaces the four columns with an editable VRACENO column and a read-only ODBERMISTO
        // column. The three records hold VRACENO 1, 2 and 3.
        grid->Columns().Clear();
        AddColumn("VRACENO", "Vráceno", 60, "# ### ###.##");
        AddColumn("ODBERMISTO", "Název", 150, "").SetReadOnly(true);
        for (int i = 1; i <= 3; ++i) {
            data.Add({.Cislo = i, .Misto = "Obal " + std::to_string(i), .Vraceno = 1.0 * i});
        }
        data.Table.First();
        // BeforeEdit logs the value before editing and BeforePost the value about to be written.
        // Comparing the two logs shows what the grid changed.
        data.Table.BeforeEdit = [this](dbf::TDbf& table) {
            events.push_back("BeforeEdit " + table.FieldByName("VRACENO").AsString());
        };
        data.Table.BeforePost = [this](dbf::TDbf& table) {
            events.push_back("BeforePost " + table.FieldByName("VRACENO").AsString());
        };
        grid->SetOptions({lcl::dgEditing, lcl::dgTitles, lcl::dgIndicator, lcl::dgColumnResize,
                          lcl::dgColLines, lcl::dgRowLines, lcl::dgTabs, lcl::dgAlwaysShowSelection,
                          lcl::dgConfirmDelete});
        // Enter while editing moves to the next row and the first column, which posts.
        grid->OnKeyUp = [this](int& key, lcl::TShiftState) {
            // Enter ends an edit by going back to column 0 and moving to the next record, and that
            // move posts the edit. Zeroing the key keeps the grid from acting on Enter again.
            dbf::TDataSetState state = data.Table.State();
            if (key == lcl::VK_RETURN &&
                (state == dbf::TDataSetState::dsEdit || state == dbf::TDataSetState::dsInsert)) {
                grid->SetSelectedIndex(0);
                data.Table.Next();
                key = 0;
            }
        };
        ShowGrid();
        // Activating and focusing the grid makes the typed keys arrive at it.
        grid->activateWindow();
        grid->setFocus();
    }

    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    double StoredVraceno(int cislo) {
        // Opens a second table on the same file, so the result is what was written, not the open
        // table's edit buffer. It returns the last matching record's value, or −1 when no record
        // has that number.
        dbf::TDbf other;
        other.SetFilePath(data.Directory());
        other.SetTableName("DBDoklad");
        other.Open();
        double value = -1;
        for (other.First(); !other.Eof(); other.Next()) {
            if (other.FieldByName("CISLODOKL").AsInteger() == cislo) {
                value = other.FieldByName("VRACENO").AsFloat();
            }
        }
        other.Close();
        return value;
    }

    std::vector<std::string> events;
};

TEST_F(DBGridEditTest, EnterPostsTheEditThroughBeforePost) {
    // The first key opens the editor with "5" alone in it. BeforeEdit still sees the old 1 and
    // BeforePost sees 5. Enter then leaves the table on record 2 at column 0.
    QTest::keyClick(grid.get(), Qt::Key_5);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "5");
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsEdit);
    QTest::keyClick(Editor(), Qt::Key_Return);

    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeEdit 1", "BeforePost 5"}));
    EXPECT_EQ(data.Table.RecNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 5);
    EXPECT_EQ(Cell(0, 0).trimmed(), "5");
}

TEST_F(DBGridEditTest, EscapeCancelsTheEdit) {
    // The two 7s never reach the file. Escape cancels, so only BeforeEdit was logged and the
    // stored value stays 1.
    QTest::keyClick(grid.get(), Qt::Key_7);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_7);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(data.Table.FieldByName("VRACENO").AsFloat(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"BeforeEdit 1"});
    EXPECT_EQ(data.Table.RecNo(), 1);
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 1);
}

TEST_F(DBGridEditTest, LeavingTheRowPostsTheEdit) {
    QTest::keyClick(grid.get(), Qt::Key_2);
    ASSERT_NE(Editor(), nullptr);
    // "2" followed by ".5" gives 2.5. Down leaves the row, which posts it.
    QTest::keyClicks(Editor(), ".5");
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(data.Table.RecNo(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeEdit 1", "BeforePost 2.5"}));
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 2.5);
}

TEST_F(DBGridEditTest, ATapOnAnotherRowPostsTheEdit) {
    QTest::keyClick(grid.get(), Qt::Key_4);
    ASSERT_NE(Editor(), nullptr);
    // A tap on row 2 moves to record 3, and leaving record 1 posts the 4 typed there.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(data.Table.RecNo(), 3);
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 4);
}

TEST_F(DBGridEditTest, TextTheFieldRefusesIsReportedOnceAndTheEditStays) {
    // The responder expects exactly one box with this text, and Pending() reaching 0 shows it
    // appeared. The editor stays open in dsEdit until Escape, so the file keeps 1.
    lcl_test::MessageBoxResponder boxes;
    boxes.Expect({.Text = "'x' není platné číslo."});
    QTest::keyClick(grid.get(), Qt::Key_X);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(boxes.Pending(), 0u);
    ASSERT_NE(Editor(), nullptr);  // still editing, nothing posted
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsEdit);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 1);
}

TEST_F(DBGridEditTest, ReadOnlyColumnsAndGridsTakeNoTyping) {
    // Column 1 is read-only, so typing opens nothing. A read-only grid ignores typing in the
    // editable column too. The empty log shows BeforeEdit never ran.
    grid->SetSelectedIndex(1);  // the read-only column
    QTest::keyClick(grid.get(), Qt::Key_7);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);

    grid->SetSelectedIndex(0);
    grid->SetReadOnly(true);
    QTest::keyClick(grid.get(), Qt::Key_7);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_TRUE(events.empty());
}

// The on-screen keyboard comes up only for a focus widget that takes input-method text.
bool TakesOnScreenKeyboardText(QWidget* widget) {
    // Asks the widget through an input-method query event whether it accepts input-method text.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}

TEST_F(DBGridEditTest, OnlyAnEditableGridTakesOnScreenKeyboardText) {
    EXPECT_TRUE(TakesOnScreenKeyboardText(grid.get()));
    grid->SetReadOnly(true);
    EXPECT_FALSE(TakesOnScreenKeyboardText(grid.get()));
}

// A number column asks for the on-screen keyboard's number layout before the first key (the grid
// answers for its current column) and in the editor that key opens; a text column and a column
// or grid that takes no typing ask for nothing.
TEST_F(DBGridEditTest, NumberColumnsAskForTheKeyboardsNumberLayout) {
    // Adds CISLODOKL as column 2 and a second ODBERMISTO column as column 3. Column 3 is not set
    // read-only, unlike column 1.
    AddColumn("CISLODOKL", "Číslo", 60, "");
    AddColumn("ODBERMISTO", "Místo", 100, "");
    struct Case {
        int column;
        Qt::InputMethodHints hints;
        bool opensEditor;
    };
    const Case cases[] = {
        {0, Qt::ImhFormattedNumbersOnly, true},  // a quantity with decimals
        {1, Qt::ImhNone, false},                 // read-only
        {2, Qt::ImhFormattedNumbersOnly, true},  // a whole number, which may take a sign
        {3, Qt::ImhNone, true},                  // text
    };
    // For each column, the hints are checked before any typing. A committed "1" then opens the
    // editor, except in read-only column 1. The editor must ask for the same hints, and Escape
    // closes it before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        grid->SetSelectedIndex(c.column);
        EXPECT_EQ(lcl_test::AskedInputHints(*grid), c.hints);
        QInputMethodEvent typed;
        typed.setCommitString("1");
        QApplication::sendEvent(grid.get(), &typed);
        ASSERT_EQ(Editor() != nullptr, c.opensEditor);
        if (!c.opensEditor) continue;
        EXPECT_EQ(lcl_test::AskedInputHints(*Editor()), c.hints);
        QTest::keyClick(Editor(), Qt::Key_Escape);
    }
    grid->SetSelectedIndex(0);
    grid->SetReadOnly(true);
    EXPECT_EQ(lcl_test::AskedInputHints(*grid), Qt::ImhNone);
}

// A quantity takes "." and "," as the decimal separator of the regional settings, typed in the
// cell's editor or as the key that opens it, from a hardware key or the on-screen keyboard.
TEST_F(DBGridEditTest, BothDecimalKeysEnterTheSeparatorOfAQuantity) {
    struct Case {
        char separator;
        const char* typed;  // the first character opens the editor
        bool committed;     // committed by the on-screen keyboard, else hardware keys
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {',', "1.3", false, "1,3", 1.3}, {',', "1,3", false, "1,3", 1.3},
        {',', ".5", false, ",5", 0.5},   {',', "1.3", true, "1,3", 1.3},
        {'.', "1,3", false, "1.3", 1.3}, {'.', ",5", true, ".5", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed);
        // The scope sets the separator for this case only. Each case starts again on record 1,
        // because the previous Enter moved to record 2.
        sysutils::DecimalSeparatorScope separator(c.separator);
        data.Table.First();
        for (const char* k = c.typed; *k != '\0'; ++k) {
            // The first character goes to the grid and opens the editor; the rest go to the
            // editor. Whichever key was typed, the editor shows the regional separator, so on ','
            // the input "1.3" shows "1,3" and stores 1.3.
            QWidget* target = Editor() != nullptr ? static_cast<QWidget*>(Editor()) : grid.get();
            if (c.committed) {
                QInputMethodEvent typed;
                typed.setCommitString(QString(QChar(*k)));
                QApplication::sendEvent(target, &typed);
            } else {
                QTest::keyClick(target, *k);
            }
        }
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->text().toStdString(), c.shown);
        QTest::keyClick(Editor(), Qt::Key_Return);
        EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
        EXPECT_DOUBLE_EQ(StoredVraceno(1), c.stored);
    }
}

TEST_F(DBGridEditTest, TextFromTheOnScreenKeyboardOpensTheEditor) {
    QInputMethodEvent typed;
    // Committed on-screen keyboard text opens the editor the way a key does, and Enter posts 3.
    typed.setCommitString("3");
    QApplication::sendEvent(grid.get(), &typed);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsEdit);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(StoredVraceno(1), 3);
}

TEST_F(DBGridEditTest, DownBelowTheLastRowOffersANewRecordThatAfterInsertMayCancel) {
    // Down below the last row starts a new record, and AfterInsert cancels it at once. The table
    // ends in dsBrowse with 3 records and no extra grid row.
    data.Table.AfterInsert = [](dbf::TDbf& table) { table.Cancel(); };
    data.Table.Last();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(data.Table.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(data.Table.RecordCount(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), data.Table.RecNo() - 1);
}

TEST_F(DBGridEditTest, KeyHandlersSeeKeysFirstAndMayConsumeThem) {
    std::vector<int> seen;
    // Every key reaches OnKeyDown before the grid acts. Zeroing Down stops the move, so RecNo
    // stays 1. Return is passed on, but the fixture's OnKeyUp acts on it only while editing.
    grid->OnKeyDown = [&](int& key, lcl::TShiftState) {
        seen.push_back(key);
        if (key == lcl::VK_DOWN) key = 0;
    };
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<int>{lcl::VK_DOWN, lcl::VK_RETURN}));
    EXPECT_EQ(data.Table.RecNo(), 1);  // Down was consumed
}

}  // namespace
