// The document list as the driver uses it: the colours of the rows, the title taps, and the
// ways into the document menu, over the program's own tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "documents/list/DokladForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/support/RadekDokladu.h"

namespace {

using Doklad = test_support::RadekDokladu;

// Exact pixel values expected behind the packaging-returned row and the paid-and-closed row. The
// check is by equality, so any other shade fails the test.
const QRgb kSvetleZelena = qRgb(0xC0, 0xDC, 0xC0);
const QRgb kSvetleModra = qRgb(0xA6, 0xCA, 0xF0);

// SetUp starts the program's data module. TearDown deletes both forms and nulls the globals, so a
// test may call TearDown itself between cases, and the later automatic call then only deletes null
// pointers.
class DocumentListTest : public core_test::ProgramFixture {
  public:
    void SetUp() override { Start(); }
    void TearDown() override {
        delete DokladForm;
        DokladForm = nullptr;
        delete MenuDokladForm;
        MenuDokladForm = nullptr;
    }

    // Every document is worth 100 and has address 1 unless its case says otherwise.
    void Fill(const std::vector<Doklad>& doklady) {
        // Doplneny fills only the fields a case leaves out, so a case's own IDAdresy, Zaplaceno,
        // ZaObaly or Uzavren wins over these defaults.
        for (const Doklad& d : doklady) {
            test_support::PridejDoklad(DataModule1->DBDoklad,
                                       test_support::Doplneny(d, {.IDAdresy = 1,
                                                                  .Celkem = 100,
                                                                  .Zaplaceno = 0,
                                                                  .ZaObaly = 0,
                                                                  .Uzavren = false}));
        }
        // Puts the cursor back on the first record so the grid opens with record 1 as its current
        // row, which the colouring test expects in row 0.
        DataModule1->DBDoklad.First();
    }

    void Open() {
        MenuDokladForm = new TMenuDokladForm;
        DokladForm = new TDokladForm;
        // A fixed size keeps cell positions and Grid().ClientWidth() the same on every run. The
        // five default columns take 50+130+80+80+80 = 420 pixels of it.
        DokladForm->resize(460, 300);
        DokladForm->Show();
        // Lets the show and the first paint happen before a test grabs pixels or sends clicks.
        QApplication::processEvents();
    }

    lcl::TDBGrid& Grid() { return *DokladForm->DBGrid1; }

    // Picks a point 4 px in from the right and 2 px up from the bottom of the cell, away from its
    // text. The point is mapped from viewport to grid coordinates because grab() images the whole
    // grid, headers included. For example, a cell ending at (129, 19) in the viewport gives (125,
    // 17) before mapping.
    QPoint Background(int row, int column) {
        QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        return Grid().viewport()->mapTo(&Grid(), QPoint(cell.right() - 4, cell.bottom() - 2));
    }

    // Scans every pixel of the cell, in grid coordinates, and returns true on the first strongly
    // red one (red above 180, green and blue below 90). One such pixel of the text is enough.
    bool HasRedText(const QImage& image, int row, int column) {
        QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        cell.moveTopLeft(Grid().viewport()->mapTo(&Grid(), cell.topLeft()));
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
            }
        }
        return false;
    }

    void TapCell(int row, int column) {
        QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        // Mouse events go to the viewport, so the cell centre is used in viewport coordinates
        // without mapping.
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
};

// The second half checks that a configured column list replaces the default five columns. An entry
// whose field the table lacks yields no column, so two entries give one.
TEST_F(DocumentListTest, DefaultColumnsAndAConfiguredLayout) {
    Fill({{.CisloDokl = 1, .OdberMisto = "A"}});
    Open();
    ASSERT_EQ(Grid().Columns().Count(), 5);
    const char* pole[] = {"CISLODOKL", "ODBERMISTO", "CELKEM", "ZAOBALY", "ZAPLACENO"};
    const int sirky[] = {50, 130, 80, 80, 80};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Grid().Columns()[i].FieldName(), pole[i]);
        EXPECT_EQ(Grid().Columns()[i].Width(), sirky[i]);
    }
    EXPECT_EQ(Grid().Columns()[2].DisplayFormat(), "# ### ###.##");
    EXPECT_EQ(Grid().Columns()[0].Title().Caption(), "Číslo");
    EXPECT_TRUE(Grid().ReadOnly());
    // The pointer dangles until it is reassigned below. The new form is never shown, so the
    // columns are already built when the form is constructed.
    delete DokladForm;

    DataModule1->Konfigurace.DokladySloupce = {{"OdberMisto", "Místo", 99, "", 0, false},
                                               {"NeniTakovePole", "X", 10, "", 0, false}};
    DokladForm = new TDokladForm;
    ASSERT_EQ(Grid().Columns().Count(), 1);
    EXPECT_EQ(Grid().Columns()[0].Title().Caption(), "Místo");
    EXPECT_EQ(Grid().Columns()[0].Width(), 99);
}

// Row 4 has payments and packaging of only 0.01 and row 5 has negative ones; both must keep the
// plain background. Row 0 is the current row, so only its difference from the base colour is
// checked.
TEST_F(DocumentListTest, RowsAreColouredByTheirStateWithStrictLimits) {
    // current row: the grid's own look; closed: red on the normal background; packaging
    // returned: light green; paid and closed: red on light blue; limits are strict; credit
    // notes stay plain
    Fill({{.CisloDokl = 1, .Uzavren = true, .OdberMisto = "Vybrany"},
          {.CisloDokl = 2, .Uzavren = true, .OdberMisto = "Uzavreny"},
          {.CisloDokl = 3, .ZaObaly = 12, .OdberMisto = "Obaly"},
          {.CisloDokl = 4, .Zaplaceno = 65, .ZaObaly = 5, .Uzavren = true, .OdberMisto = "Placeny"},
          {.CisloDokl = 5, .Zaplaceno = 0.01, .ZaObaly = 0.01, .OdberMisto = "Hranice"},
          {.CisloDokl = 6, .Zaplaceno = -30, .ZaObaly = -4, .OdberMisto = "Dobropis"}});
    Open();
    QImage image = Grid().grab().toImage();
    // The grab is saved in the build directory so a failing colour can be inspected.
    image.save(QStringLiteral(VESKODKY_BINARY_DIR) + "/document-list.png");
    const QRgb base = Grid().palette().color(QPalette::Base).rgb();
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_NE(image.pixel(Background(0, column)), base);
        EXPECT_EQ(image.pixel(Background(1, column)), base);
        EXPECT_EQ(image.pixel(Background(2, column)), kSvetleZelena);
        EXPECT_EQ(image.pixel(Background(3, column)), kSvetleModra);
        EXPECT_EQ(image.pixel(Background(4, column)), base);
        EXPECT_EQ(image.pixel(Background(5, column)), base);
    }
    EXPECT_TRUE(HasRedText(image, 1, 1));
    EXPECT_TRUE(HasRedText(image, 3, 1));
    EXPECT_FALSE(HasRedText(image, 2, 1));
    EXPECT_FALSE(HasRedText(image, 4, 1));
    // Painting every row must not move the table cursor away from the first record.
    EXPECT_EQ(DataModule1->DBDoklad.RecNo(), 1);
}

// The first tap on a title widens that column to the grid's client width and the second tap
// restores the width it had. Tapping another column in between must not lose the first column's
// stored width: column 2 goes back to 80 and column 1 to 130.
TEST_F(DocumentListTest, TitleTapsToggleEachColumnsWidth) {
    Fill({{.CisloDokl = 1, .OdberMisto = "A"}});
    Open();
    QHeaderView* header = Grid().horizontalHeader();
    auto tapTitle = [&](int column) {
        // Sections are positioned in header-viewport coordinates, so the tap lands mid-title even
        // after an earlier column has been widened.
        int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    tapTitle(2);
    EXPECT_EQ(Grid().Columns()[2].Width(), Grid().ClientWidth());
    tapTitle(1);
    EXPECT_EQ(Grid().Columns()[1].Width(), Grid().ClientWidth());
    tapTitle(2);
    EXPECT_EQ(Grid().Columns()[2].Width(), 80);
    tapTitle(1);
    EXPECT_EQ(Grid().Columns()[1].Width(), 130);
    EXPECT_FALSE(MenuDokladForm->isVisible());  // a title tap opens nothing
}

struct OpenCase {
    const char* name;
    std::function<void(DocumentListTest&)> action;
};

// Record 2 has IDAdresy 42, so each way in must filter the addresses to "ID = 42". Each case gets
// freshly created forms and ends with TearDown.
TEST_F(DocumentListTest, UpravEnterAndACellTapOpenTheMenuOnTheCustomersAddress) {
    const OpenCase cases[] = {
        {"Uprav", [](DocumentListTest&) { DokladForm->Button1->click(); }},
        {"Enter", [](DocumentListTest& t) { QTest::keyClick(&t.Grid(), Qt::Key_Return); }},
        {"tap", [](DocumentListTest& t) { t.TapCell(1, 1); }},
    };
    Fill({{.CisloDokl = 1, .IDAdresy = 7, .OdberMisto = "A"},
          {.CisloDokl = 2, .IDAdresy = 42, .OdberMisto = "B"}});
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Set after Open, so the current document is the second one whatever the list did while
        // showing.
        DataModule1->DBDoklad.SetRecNo(2);
        // The filter is cleared first, so the assertions prove the action itself set it. The tap
        // on row 1 also hits record 2.
        DataModule1->DBAdresy.SetFiltered(false);
        DataModule1->DBAdresy.SetFilter("");
        Grid().setFocus();
        c.action(*this);
        QApplication::processEvents();
        EXPECT_TRUE(MenuDokladForm->isVisible());
        EXPECT_EQ(DataModule1->DBAdresy.Filter(), "ID = 42");
        EXPECT_TRUE(DataModule1->DBAdresy.Filtered());
        TearDown();
    }
}

TEST_F(DocumentListTest, ADeviceMadeDocumentKeepsTheAddressFilter) {
    // IDAdresy -1 marks a document without a customer. Opening the menu on it leaves the existing
    // address filter as it was.
    Fill({{.CisloDokl = 1, .IDAdresy = -1, .OdberMisto = "Na zarizeni"}});
    Open();
    DataModule1->DBAdresy.SetFilter("ID = 5");
    DataModule1->DBAdresy.SetFiltered(true);
    DokladForm->Button1->click();
    EXPECT_TRUE(MenuDokladForm->isVisible());
    EXPECT_EQ(DataModule1->DBAdresy.Filter(), "ID = 5");
}

TEST_F(DocumentListTest, AnEmptyListOpensNothing) {
    // No Fill, so the table is empty. Button1 opens no menu and shows no box.
    Open();
    DokladForm->Button1->click();
    EXPECT_FALSE(MenuDokladForm->isVisible());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentListTest, InsertAndZpetCloseTheList) {
    Fill({{.CisloDokl = 1, .OdberMisto = "A"}});
    Open();
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_FALSE(DokladForm->isVisible());
    // Shown again so that Button2 can be clicked on a visible form.
    DokladForm->Show();
    DokladForm->Button2->click();
    QApplication::processEvents();
    EXPECT_FALSE(DokladForm->isVisible());
    EXPECT_FALSE(MenuDokladForm->isVisible());
}

TEST_F(DocumentListTest, ShowingRecordsTheWindowAndFocusesTheGrid) {
    Fill({{.CisloDokl = 1, .OdberMisto = "A"}});
    Open();
    // Activation must store the window's handle in PosledniOkno and give the focus to the grid.
    DokladForm->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(DataModule1->PosledniOkno, DokladForm->Handle());
    EXPECT_EQ(QApplication::focusWidget(), &Grid());
}

}  // namespace
