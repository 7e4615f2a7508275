// A control's key-press handler sees typed characters and can drop them.
#include "platform/lcl/KeyPressEvent.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <vector>

#include "tests/platform/lcl/TestApplication.h"

namespace {

TEST(KeyPressEventTest, HandlerSeesCharactersAndDropsThoseItClears) {
    lcl_test::TestApplication();
    QLineEdit edit;
    std::vector<char32_t> seen;
    lcl::OnKeyPress(&edit, [&](char32_t& key) {
        seen.push_back(key);
        if (key == 'x') key = 0;
    });
    QTest::keyClicks(&edit, "axb");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);    // no character
    QTest::keyClick(&edit, Qt::Key_Delete);  // no character either
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(seen, (std::vector<char32_t>{'a', 'x', 'b', 8}));
}

}  // namespace
