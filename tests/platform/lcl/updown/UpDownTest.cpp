// The up-down control steps the number its edit box shows within its limits.
#include "platform/lcl/updown/UpDown.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>
#include <vector>

#include "tests/platform/lcl/AskedInputHints.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

TEST(UpDownTest, ArrowsStepTheShownNumberWithinTheLimits) {
    lcl_test::TestApplication();
    struct Case {
        const char* shown;
        lcl::TUDBtnType button;
        const char* expected;
    };
    // Only Min is set, yet the cases bound the top at 100: "100" stays as it is and "250" steps
    // down to 99.
    const Case cases[] = {
        {"1", lcl::TUDBtnType::btNext, "2"}, {"1", lcl::TUDBtnType::btPrev, "1"},
        {"5", lcl::TUDBtnType::btPrev, "4"}, {"100", lcl::TUDBtnType::btNext, "100"},
        {"250", lcl::TUDBtnType::btPrev, "99"},
        // Text that is no whole number leaves the position (3) to step from.
        {"x", lcl::TUDBtnType::btNext, "4"}, {"", lcl::TUDBtnType::btNext, "4"},
    };
    QLineEdit edit;
    lcl::TUpDown upDown;
    upDown.SetMin(1);
    upDown.SetPosition(3);
    upDown.SetAssociate(&edit);
    EXPECT_EQ(edit.text(), "3");
    // The edit asks input methods for digits only.
    EXPECT_EQ(lcl_test::AskedInputHints(edit), Qt::ImhDigitsOnly) << "the keyboard's digits";
    std::vector<lcl::TUDBtnType> clicks;
    upDown.OnClick = [&](lcl::TUDBtnType button) { clicks.push_back(button); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown));
        // Every case starts from position 3, so text that is no whole number has a known value to
        // step from.
        upDown.SetPosition(3);
        // Only the shown text changes here; the click reads it back.
        edit.setText(c.shown);
        (c.button == lcl::TUDBtnType::btNext ? upDown.UpButton() : upDown.DownButton())->click();
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_EQ(clicks.back(), c.button);
    }
    // Each click reached OnClick exactly once.
    EXPECT_EQ(clicks.size(), std::size(cases));
}

}  // namespace
