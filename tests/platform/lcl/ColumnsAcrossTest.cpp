#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

#include "platform/lcl/ColumnsAcross.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

// A text box of fixed-pitch lines of 32 characters, the width of a printed line.
struct TextBox {
    explicit TextBox(int width) {
        QFont font = box.font();
        font.setFamily(QStringLiteral("Courier New"));
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(13);
        box.setFont(font);
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QStringList lines;
        for (int i = 0; i < 40; ++i) lines << QString(32, QLatin1Char(i % 2 ? '-' : '0'));
        box.setPlainText(lines.join(QLatin1Char('\n')));
        box.resize(width, 200);
        box.show();
        QApplication::processEvents();
    }
    int PixelSize() const { return QFontInfo(box.font()).pixelSize(); }
    bool ScrollsSideways() const { return box.horizontalScrollBar()->maximum() > 0; }

    QPlainTextEdit box;
};

TEST(ColumnsAcross, TheFontTakesTheLargestLegibleSizeThatShowsAWholeLine) {
    lcl_test::TestApplication();
    const struct {
        const char* name;
        int width;
        bool smaller;       // the font gets smaller than its own 13 pixels
        bool wholeLine;     // a line of 32 characters is seen without sideways scrolling
        bool smallestSize;  // the smallest legible size, and the line still scrolls
    } cases[] = {
        {"wide enough already", 480, false, true, false},
        {"a handheld's width", 240, true, true, false},
        {"too narrow for any legible size", 120, true, false, true},
    };
    for (const auto& c : cases) {
        TextBox text(c.width);
        ASSERT_TRUE(text.ScrollsSideways() || c.width >= 480) << c.name << ": the fixture";
        lcl::KeepColumnsAcross(text.box, [] { return 32; });
        QApplication::processEvents();
        EXPECT_EQ(text.PixelSize() < 13, c.smaller) << c.name << ": " << text.PixelSize();
        EXPECT_EQ(!text.ScrollsSideways(), c.wholeLine) << c.name;
        EXPECT_EQ(text.PixelSize() == lcl::kSmallestLegiblePixels, c.smallestSize) << c.name;
        if (c.wholeLine && c.smaller) {
            // The next size up would no longer show the line whole.
            QFont larger = text.box.font();
            larger.setPixelSize(text.PixelSize() + 1);
            text.box.setFont(larger);
            QApplication::processEvents();
            EXPECT_TRUE(text.ScrollsSideways()) << c.name << ": not the largest size";
        }
    }
}

TEST(ColumnsAcross, TheSizeFollowsTheBoxWhenItGetsNarrowerOrWiderAndTheLineLength) {
    lcl_test::TestApplication();
    TextBox text(480);
    int columns = 32;
    lcl::KeepColumnsAcross(text.box, [&columns] { return columns; });
    EXPECT_EQ(text.PixelSize(), 13);
    text.box.resize(240, 200);
    QApplication::processEvents();
    const int narrow = text.PixelSize();
    EXPECT_LT(narrow, 13);
    EXPECT_FALSE(text.ScrollsSideways());
    text.box.resize(480, 200);
    QApplication::processEvents();
    EXPECT_EQ(text.PixelSize(), 13) << "never larger than the box's own size";
    columns = 16;  // shorter lines: the box's own size shows them at 240 pixels
    text.box.resize(240, 200);
    QApplication::processEvents();
    EXPECT_EQ(text.PixelSize(), 13);
}

}  // namespace
