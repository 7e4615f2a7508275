// A form's menu bar stays along the form's bottom edge, the form's layout leaves room for it,
// and the room is given back when the bar goes.
#include "platform/lcl/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "tests/platform/lcl/TestApplication.h"

namespace {

// A form size to try, in pixels.
struct Size {
    int width = 0;
    int height = 0;
};

TEST(MainMenuTest, StaysAlongTheBottomEdgeWhateverTheFormsSize) {
    lcl_test::TestApplication();
    QWidget form;
    form.resize(240, 320);
    // The menu is parented to the form, which owns it and deletes it along with itself.
    auto* menu = new lcl::TMainMenu(&form);
    menu->AddItem("Zpet", "Zpět");
    form.show();
    for (Size size : {Size{240, 320}, Size{480, 640}, Size{200, 150}}) {
        form.resize(size.width, size.height);
        // Lets the resize and the bar's repositioning be processed before its geometry is read.
        QApplication::processEvents();
        const QRect bar = menu->geometry();
        EXPECT_EQ(bar.left(), 0) << size.width << "x" << size.height;
        EXPECT_EQ(bar.width(), size.width) << size.width << "x" << size.height;
        // QRect's bottom is inclusive, so a bar flush with the form's edge ends at height - 1.
        EXPECT_EQ(bar.bottom(), size.height - 1) << size.width << "x" << size.height;
        EXPECT_GT(bar.height(), 0);
    }
}

TEST(MainMenuTest, TheFormsLayoutLeavesRoomForTheBarAndGetsItBack) {
    lcl_test::TestApplication();
    QWidget form;
    form.setContentsMargins(2, 3, 4, 5);
    form.resize(240, 320);
    auto* menu = new lcl::TMainMenu(&form);
    menu->AddItem("Soubor", "Soubor");
    form.show();
    QApplication::processEvents();
    // Only the bottom margin grows, by the bar's height, so laid-out children stay clear of the
    // bar.
    EXPECT_EQ(form.contentsMargins(), QMargins(2, 3, 4, 5 + menu->height()));
    // Deleting the bar must restore the original margins at once, with no event pass in between.
    delete menu;
    EXPECT_EQ(form.contentsMargins(), QMargins(2, 3, 4, 5));
}

TEST(MainMenuTest, ItemsKeepTheirNameCaptionAndOrder) {
    lcl_test::TestApplication();
    QWidget form;
    lcl::TMainMenu menu(&form);
    menu.AddItem("MenuItem1", "Tisk");
    menu.AddItem("MenuItem2", "Zpět");
    ASSERT_EQ(menu.ItemCount(), 2);
    EXPECT_EQ(menu.Item(0)->objectName(), "MenuItem1");
    EXPECT_EQ(menu.Item(1)->text(), QString::fromUtf8("Zpět"));
    // Indexes outside 0 to ItemCount() - 1 give nullptr.
    EXPECT_EQ(menu.Item(2), nullptr);
    EXPECT_EQ(menu.Item(-1), nullptr);
}

}  // namespace
