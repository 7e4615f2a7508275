/*
 * Tests the form services of TDataModule1. NastavFormular sizes and places a form and sets its
 * controls' character set, and VytvorMenu builds a soft-key bar from up to two buttons.
 * PripravFormular combines the two, and NastavSloupceMrizky replaces a grid's columns with a
 * layout. The fixture points the global DataModule1 at a data module it owns, so code that reaches
 * the module through that global sees the settings each test changes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Forms.h"
#include "platform/lcl/Screen.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/lcl/graphics/FontCharSet.h"
#include "platform/lcl/menus/MainMenu.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/platform/lcl/dbgrid/SampleTable.h"

namespace {

class FormServicesTest : public ::testing::Test {
  protected:
    FormServicesTest() {
        lcl_test::TestApplication();
        // DataModule1 only borrows the member; the destructor clears it before the member is
        // destroyed.
        DataModule1 = &dataModule;
    }
    ~FormServicesTest() override {
        DataModule1 = nullptr;
        // Undoes SetSizeForTests so the next test sees the normal screen size.
        lcl::Screen.ResetSize();
    }
    TDataModule1 dataModule;
};

// ---- Form set-up ----

// A form as designed: 240 x 300 at (10, 20), two controls of its own and one inside a frame.
class DesignedForm : public lcl::TForm {
  public:
    DesignedForm() {
        setObjectName("DokladForm");
        setGeometry(10, 20, 240, 300);
        button = new QPushButton("Uprav", this);
        label = new QLabel("Doklady", this);
        frame = new QFrame(this);
        inner = new QLabel("uvnitř", frame);
    }
    QPushButton* button;
    QLabel* label;
    QFrame* frame;
    QLabel* inner;
};

struct ScreenCase {
    int screenWidth, screenHeight;
    int sirka, vyska;  // as the start-up sets them for that screen
    QRect expected;
};

class FormSetUpOnScreens : public FormServicesTest,
                           public ::testing::WithParamInterface<ScreenCase> {};

// A non-zero width moves the form to a third of the free space on each axis: 1920 x 1080 with 750
// x 360 gives ((1920 - 750) div 3, (1080 - 360) div 3) = (390, 240).
TEST_P(FormSetUpOnScreens, SizeAndPlaceFollowTheDefaultFormSize) {
    const ScreenCase& c = GetParam();
    lcl::Screen.SetSizeForTests(c.screenWidth, c.screenHeight);
    dataModule.SirkaFormulare = c.sirka;
    dataModule.VyskaFormulare = c.vyska;
    DesignedForm form;
    dataModule.NastavFormular(&form);
    EXPECT_EQ(QRect(form.pos(), form.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, FormSetUpOnScreens,
                         ::testing::Values(
                             // 400 x 200 placed a third in: (800 - 400) div 3, (600 - 200) div 3
                             ScreenCase{800, 600, 400, 200, QRect(133, 133, 400, 200)},
                             ScreenCase{1024, 768, 512, 256, QRect(170, 170, 512, 256)},
                             ScreenCase{1920, 1080, 750, 360, QRect(390, 240, 750, 360)},
                             // not wider than 750 pixels: the designed size and place stay
                             ScreenCase{480, 640, 0, 213, QRect(10, 20, 240, 300)},
                             ScreenCase{240, 320, 0, 0, QRect(10, 20, 240, 300)}));

TEST_F(FormServicesTest, OnALargeScreenTheDefaultSizeTakesThePlaceOfFillingTheClientArea) {
    // A non-zero width switches alClient off so the default size holds; with width 0 the form
    // keeps filling and keeps its designed size.
    const struct {
        int sirka, vyska;
        lcl::TAlign align;
        QSize size;
    } cases[] = {
        {512, 256, lcl::TAlign::alNone, QSize(512, 256)},   // 1024 x 768
        {0, 213, lcl::TAlign::alClient, QSize(240, 300)},   // 480 x 640: still fills
        {0, 0, lcl::TAlign::alClient, QSize(240, 300)},     // 240 x 320
    };
    for (const auto& c : cases) {
        dataModule.SirkaFormulare = c.sirka;
        dataModule.VyskaFormulare = c.vyska;
        DesignedForm form;
        form.SetAlign(lcl::TAlign::alClient);
        dataModule.NastavFormular(&form);
        EXPECT_EQ(form.Align(), c.align) << c.sirka << "x" << c.vyska;
        EXPECT_EQ(form.size(), c.size) << c.sirka << "x" << c.vyska;
    }
}

TEST_F(FormServicesTest, TheCharacterSetGoesToTheFormsOwnControlsOnly) {
    dataModule.Konfigurace.FontCharSet = 238;
    DesignedForm form;
    dataModule.NastavFormular(&form);
    EXPECT_EQ(lcl::FontCharSet(form.button), 238);
    EXPECT_EQ(lcl::FontCharSet(form.label), 238);
    EXPECT_EQ(lcl::FontCharSet(form.frame), 238);
    // Only the form's direct children get the set, so the label inside the frame has no such
    // property at all.
    EXPECT_FALSE(form.inner->property(lcl::kFontCharSetProperty).isValid());
}

TEST_F(FormServicesTest, WithoutSettingsTheCharacterSetIsZero) {
    DesignedForm form;
    lcl::SetFontCharSet(form.button, 77);
    // With no settings loaded FontCharSet is 0, and it overwrites the 77 set beforehand.
    dataModule.NastavFormular(&form);
    EXPECT_EQ(form.button->property(lcl::kFontCharSetProperty).toInt(), 0);
}

// ---- Soft-key menu ----

// A form with the main menu's end button, as the main menu has it.
class MainMenuLikeForm : public lcl::TForm {
  public:
    MainMenuLikeForm() {
        setObjectName("FrmMainVesk");
        Button1 = new QPushButton("Doklady", this);
        Button7 = new QPushButton("Konec", this);
        lcl::OnClick(Button1, [this] { clicks.push_back("Button1Click"); });
        lcl::OnClick(Button7, [this] {
            clicks.push_back("Button7Click");
            Close();
        });
    }
    QPushButton* Button1;
    QPushButton* Button7;
    std::vector<std::string> clicks;
};

TEST_F(FormServicesTest, TheMainMenusSoftKeys) {
    MainMenuLikeForm form;
    form.Show();
    lcl::TMainMenu* HlavniMenu = nullptr;
    // With no left button the first key is blank; the right key takes Button7's caption and click
    // and hides the button.
    dataModule.VytvorMenu(&form, HlavniMenu, nullptr, form.Button7);

    ASSERT_NE(HlavniMenu, nullptr);
    // Names are 'MainMenu1' plus the form's object name, and each key adds Btn1 or Btn2.
    EXPECT_EQ(HlavniMenu->objectName(), "MainMenu1FrmMainVesk");
    EXPECT_EQ(HlavniMenu->parentWidget(), &form);
    ASSERT_EQ(HlavniMenu->ItemCount(), 2);
    QAction* left = HlavniMenu->Item(0);
    QAction* right = HlavniMenu->Item(1);
    EXPECT_EQ(left->objectName(), "MainMenu1FrmMainVeskBtn1");
    EXPECT_EQ(left->text(), " ");
    EXPECT_EQ(right->objectName(), "MainMenu1FrmMainVeskBtn2");
    EXPECT_EQ(right->text(), "Konec");
    EXPECT_TRUE(form.Button7->isHidden());
    EXPECT_FALSE(form.Button1->isHidden());

    // The blank key does nothing; the right one runs Button7's click, which closes the form.
    left->trigger();
    EXPECT_TRUE(form.clicks.empty());
    EXPECT_TRUE(form.isVisible());
    right->trigger();
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Button7Click"});
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormServicesTest, SoftKeysCopyCaptionAndHandlerOnce) {
    MainMenuLikeForm form;
    lcl::TMainMenu* HlavniMenu = nullptr;
    dataModule.VytvorMenu(&form, HlavniMenu, form.Button1, form.Button7);
    ASSERT_EQ(HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(HlavniMenu->Item(0)->text(), "Doklady");
    EXPECT_TRUE(form.Button1->isHidden());

    // The caption is copied when the menu is made, so later changes don't follow, and triggering
    // still runs the click although the button is now disabled.
    form.Button1->setText("Jiný text");
    form.Button1->setEnabled(false);
    EXPECT_EQ(HlavniMenu->Item(0)->text(), "Doklady");
    HlavniMenu->Item(0)->trigger();
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Button1Click"});
}

TEST_F(FormServicesTest, AMenuWithoutButtonsHasOneBlankKey) {
    MainMenuLikeForm form;
    form.setObjectName("PrenosForm");
    lcl::TMainMenu* HlavniMenu = nullptr;
    // With both buttons null there is one blank key and no button is hidden.
    dataModule.VytvorMenu(&form, HlavniMenu, nullptr, nullptr);
    ASSERT_EQ(HlavniMenu->ItemCount(), 1);
    EXPECT_EQ(HlavniMenu->Item(0)->objectName(), "MainMenu1PrenosFormBtn1");
    EXPECT_EQ(HlavniMenu->Item(0)->text(), " ");
    EXPECT_FALSE(form.Button1->isHidden());
    EXPECT_FALSE(form.Button7->isHidden());
}

TEST_F(FormServicesTest, TheSoftKeyBarLiesAlongTheFormsBottom) {
    MainMenuLikeForm form;
    form.resize(240, 300);
    lcl::TMainMenu* HlavniMenu = nullptr;
    dataModule.VytvorMenu(&form, HlavniMenu, form.Button1, form.Button7);
    form.Show();
    // The events are processed so that the bar's geometry follows the show and, below, the resize.
    QApplication::processEvents();
    EXPECT_EQ(HlavniMenu->geometry().bottom(), form.height() - 1);
    EXPECT_EQ(HlavniMenu->width(), form.width());
    form.resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(HlavniMenu->geometry().bottom(), 399);
    // The form keeps a bottom margin as high as the bar, so laid-out content stays above it.
    EXPECT_EQ(form.contentsMargins().bottom(), HlavniMenu->height());
}

// ---- The set-up of every form ----

TEST_F(FormServicesTest, TheFormsSetUpMakesTheMenuOnlyWhenShownAndThenSetsTheFormUp) {
    const struct {
        bool zobrazitMenu;
        bool menu;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zobrazitMenu);
        dataModule.Konfigurace.ZobrazitMenu = c.zobrazitMenu;
        dataModule.Konfigurace.FontCharSet = 238;
        MainMenuLikeForm form;
        lcl::TMainMenu* HlavniMenu = nullptr;
        dataModule.PripravFormular(&form, HlavniMenu, form.Button1, form.Button7);

        // The menu exists, and the buttons are hidden, only when ZobrazitMenu is on; the character
        // set reaches the buttons in both cases.
        EXPECT_EQ(HlavniMenu != nullptr, c.menu);
        EXPECT_EQ(form.Button1->isHidden(), c.menu);
        EXPECT_EQ(form.Button7->isHidden(), c.menu);
        EXPECT_EQ(lcl::FontCharSet(form.Button1), 238);
        // Made before the form's set-up, the menu bar is one of the controls it reaches.
        if (HlavniMenu) {
            EXPECT_EQ(lcl::FontCharSet(HlavniMenu), 238);
        }
    }
}

// ---- Column layouts ----

class ColumnLayoutTest : public FormServicesTest {
  protected:
    // One row and one designed column, CISLODOKL titled Číslo, give the layout something to
    // replace.
    ColumnLayoutTest() {
        data.Add({.Cislo = 5, .Misto = "Kolín", .Celkem = 1500.25, .Zaplaceno = 20});
        data.Table.First();
        grid.SetDataSource(&data.Source);
        lcl::TColumn& designed = grid.Columns().Add();
        designed.SetFieldName("CISLODOKL");
        designed.Title().SetCaption("Číslo");
        designed.SetWidth(50);
        grid.resize(400, 200);
    }

    QString Cell(int column) const { return grid.model()->index(0, column).data().toString(); }
    Qt::Alignment CellAlignment(int column) const {
        // Only the horizontal part of the alignment role is compared.
        return Qt::Alignment(grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    }
    Qt::Alignment TitleAlignment(int column) const {
        return Qt::Alignment(grid.model()
                                 ->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                                 .toInt()) &
               Qt::AlignHorizontal_Mask;
    }

    lcl_test::SampleTable data;
    lcl::TDBGrid grid;
};

TEST_F(ColumnLayoutTest, TheLayoutReplacesTheDesignedColumnsInItsOrder) {
    dataModule.Konfigurace.FontCharSet = 238;
    // Each entry is field name, caption, width, display format, alignment (0 left, 1 right, 2
    // center) and read-only. The name matches regardless of case, and CHYBI names no field, so its
    // entry is skipped and two columns remain.
    TSloupceArr layout = {
        {"zaplaceno", "Placeno", 70, "# ### ###.##", 1, true},
        {"CHYBI", "Nic", 30, "", 0, false},
        {"OdberMisto", "Místo", 120, "", 2, false},
    };
    dataModule.NastavSloupceMrizky(&grid, layout);

    ASSERT_EQ(grid.Columns().Count(), 2);
    lcl::TColumn& first = grid.Columns()[0];
    EXPECT_EQ(first.Field(), &data.Table.FieldByName("ZAPLACENO"));
    EXPECT_EQ(first.Title().Caption(), "Placeno");
    EXPECT_EQ(first.Width(), 70);
    EXPECT_EQ(first.DisplayFormat(), "# ### ###.##");
    EXPECT_TRUE(first.ReadOnly());
    EXPECT_EQ(first.Title().Font.CharSet, 238);
    lcl::TColumn& second = grid.Columns()[1];
    EXPECT_EQ(second.Field(), &data.Table.FieldByName("ODBERMISTO"));
    EXPECT_EQ(second.Title().Caption(), "Místo");
    EXPECT_EQ(second.Alignment(), lcl::taCenter);
    EXPECT_FALSE(second.ReadOnly());

    EXPECT_EQ(grid.DataSource(), &data.Source);
    // Trimmed, since the display format may pad the number with spaces.
    EXPECT_EQ(Cell(0).trimmed(), "20");
    EXPECT_EQ(Cell(1), "Kolín");
    // The layout's width reaches the header section too.
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 120);
}

TEST_F(ColumnLayoutTest, AlignmentOneRightAlignsCellsAndTitle) {
    TSloupceArr layout = {{"ODBERMISTO", "Místo", 120, "", 1, false},
                          {"CELKEM", "Celkem", 80, "# ### ###.##", 0, false}};
    dataModule.NastavSloupceMrizky(&grid, layout);
    ASSERT_EQ(grid.Columns().Count(), 2);
    EXPECT_EQ(CellAlignment(0), Qt::AlignRight);
    EXPECT_EQ(TitleAlignment(0), Qt::AlignRight);
    // 0 is left, also for a number column that would otherwise be right-aligned
    EXPECT_EQ(CellAlignment(1), Qt::AlignLeft);
    EXPECT_EQ(TitleAlignment(1), Qt::AlignLeft);
}

TEST_F(ColumnLayoutTest, ALayoutNamingOnlyMissingFieldsLeavesNoColumns) {
    TSloupceArr layout = {{"NENI", "A", 10, "", 0, false}, {"TAKY_NE", "B", 10, "", 0, false}};
    dataModule.NastavSloupceMrizky(&grid, layout);
    EXPECT_EQ(grid.Columns().Count(), 0);
    // The model then has no columns either, while the data source stays attached.
    EXPECT_EQ(grid.model()->columnCount(), 0);
    EXPECT_EQ(grid.DataSource(), &data.Source);
}

TEST_F(ColumnLayoutTest, AnEmptyLayoutKeepsTheDesignedColumns) {
    // An empty layout is not applied, so the designed column and its data stay.
    dataModule.NastavSloupceMrizky(&grid, {});
    ASSERT_EQ(grid.Columns().Count(), 1);
    EXPECT_EQ(grid.Columns()[0].Title().Caption(), "Číslo");
    EXPECT_EQ(Cell(0), "5");
}

}  // namespace
