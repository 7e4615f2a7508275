// Every form of the program on the handheld screens (ctest runs this binary on a 240 x 320 and a
// 480 x 640 screen, headless and on virtual X displays with and without a window manager, and
// headless on a 1024 x 768 desktop screen), each form the first time it is shown: the forms that
// fill the client area cover the screen's available area, the others keep their designed size
// (on the large screen, the program's default form size) inside it, and every control a driver
// works with is seen whole, neither cut, squeezed nor covered, without a scroll where the screen
// has room.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <string>

#include "tests/app/FormCases.h"

// Named: the helpers stay apart from those of the files compiled with this one.
namespace form_geometry_test {

using app_test::FormCase;

class FormOnScreen : public app_test::ScreenForms,
                     public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormOnScreen, FitsTheScreenWithEveryControlSeenWhole) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_TRUE(screen == QSize(240, 320) || screen == QSize(480, 640) ||
                screen == QSize(1024, 768))
        << "run through ctest, which gives the binary a 240x320, 480x640 or 1024x768 screen";
    ASSERT_EQ(app_test::WorkArea(), QRect(QPoint(0, 0), screen)) << "no panels on these screens";
    lcl::TForm* form = GetParam().open(*this);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(app_test::WaitUntilRight([&] { return app_test::WhatIsWrong(*form, GetParam()); }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormOnScreen, ::testing::ValuesIn(app_test::AllForms()),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return app_test::CaseName(info.param);
                         });

}  // namespace form_geometry_test
