// The cell-drawing canvas: colours in the class library's byte order, texts placed where their
// alignment says and kept inside their rectangle, and cached text layouts that draw as Qt does.
#include "platform/lcl/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/lcl/graphics/TextLayouts.h"
#include "tests/platform/lcl/InkColumns.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

using lcl::TRect;
using lcl::TTextStyle;

// Size of every test image; the right-alignment and centring checks measure against it.
constexpr int kWidth = 240;
constexpr int kHeight = 40;

// A plain white RGB32 image, so the column scans find only what was drawn.
QImage WhiteImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The first and last column holding a pixel of the colour; {-1, -1} when none does.
std::pair<int, int> ColumnsOf(const QImage& image, QRgb colour) {
    return lcl_test::InkColumns(image, image.rect(),
                                [colour](QRgb pixel) { return pixel == colour; });
}

// The first and last columns holding dark pixels, over the whole image.
std::pair<int, int> InkColumns(const QImage& image) {
    return lcl_test::DarkColumns(image, image.rect());
}

// Draws one line with TextRect at x and the rectangle's top, in a 14-pixel black font over the
// given brush; the painter is ended before the image is returned.
QImage Draw(const TRect& rect, int x, const std::string& text, const TTextStyle& style,
            lcl::TColor brush = lcl::clWhite) {
    // A Qt application object must exist before fonts are used.
    lcl_test::TestApplication();
    QImage image = WhiteImage();
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(14);
    lcl::TCanvas canvas(painter, font);
    canvas.Brush.Color = brush;
    canvas.Font.Color = lcl::clBlack;
    canvas.TextRect(rect, x, rect.Top, text, style);
    painter.end();
    return image;
}

TEST(CanvasColours, AreKeptAsBlueGreenRed) {
    struct Case {
        lcl::TColor color;
        QColor qt;
    };
    // TColor holds red in its low byte and blue in its high byte: 0x00123456 gives red 0x56, green
    // 0x34 and blue 0x12.
    const Case cases[] = {{0x000000FF, QColor(255, 0, 0)},    {0x0000FF00, QColor(0, 255, 0)},
                          {0x00FF0000, QColor(0, 0, 255)},    {lcl::clNavy, QColor(0, 0, 128)},
                          {0x00123456, QColor(0x56, 0x34, 0x12)}};
    // Each case is checked both ways, so the conversion round-trips.
    for (const Case& c : cases) {
        EXPECT_EQ(lcl::ToQColor(c.color), c.qt) << std::hex << c.color;
        EXPECT_EQ(lcl::FromQColor(c.qt), c.color) << std::hex << c.color;
    }
}

TEST(CanvasText, IsPlacedAsItsAlignmentSays) {
    const TRect rect{0, 5, kWidth, 35};
    TTextStyle style;

    style.Alignment = lcl::taLeftJustify;
    // Glyph side bearings can put the first ink a few pixels right of x, so up to four pixels are
    // allowed.
    auto [left, leftEnd] = InkColumns(Draw(rect, 30, "MMM", style));
    EXPECT_GE(left, 30);
    EXPECT_LE(left, 34);

    style.Alignment = lcl::taRightJustify;
    // Right-justified ink must end within four pixels of the last column, 239.
    auto [rightStart, right] = InkColumns(Draw(rect, 30, "MMM", style));
    EXPECT_LE(right, kWidth - 1);
    EXPECT_GE(right, kWidth - 5);

    style.Alignment = lcl::taCenter;
    auto [centreStart, centreEnd] = InkColumns(Draw(rect, 30, "MMM", style));
    // The ink's midpoint must lie within 3 pixels of column 120, half the 240-pixel width.
    EXPECT_NEAR((centreStart + centreEnd) / 2.0, kWidth / 2.0, 3);

    // The same text has the same width wherever it is placed.
    EXPECT_NEAR(leftEnd - left, right - rightStart, 1);
    EXPECT_NEAR(leftEnd - left, centreEnd - centreStart, 1);
}

TEST(CanvasText, StaysInsideItsRectangleOnlyWhenClipped) {
    // The rectangle spans columns 60 to 119; twenty Ms are far wider than its 60 pixels.
    const TRect rect{60, 5, 120, 35};
    const std::string longText = "MMMMMMMMMMMMMMMMMMMM";
    TTextStyle style;
    style.Clipping = true;
    auto [first, last] = InkColumns(Draw(rect, 60, longText, style));
    EXPECT_GE(first, 60);
    // The right edge is exclusive, so clipped ink stops before column 120.
    EXPECT_LT(last, 120);

    style.Clipping = false;
    // Without clipping the same text runs past the rectangle's right edge.
    EXPECT_GE(InkColumns(Draw(rect, 60, longText, style)).second, 120);
}

TEST(CanvasText, FillsItsBackgroundWithTheBrushOnlyWhenOpaque) {
    const TRect rect{10, 5, 200, 35};
    const QRgb red = qRgb(255, 0, 0);
    TTextStyle style;
    style.Opaque = true;
    // With an opaque style the red brush shows behind the text, starting no earlier than the
    // rectangle's left edge.
    auto [first, last] = ColumnsOf(Draw(rect, 10, "Abc", style, lcl::clRed), red);
    EXPECT_GE(first, 10);
    EXPECT_GT(last, first);
    EXPECT_LT(last, 200);  // the text's own box, not the whole cell

    style.Opaque = false;
    // A transparent style leaves no red pixel anywhere.
    EXPECT_EQ(ColumnsOf(Draw(rect, 10, "Abc", style, lcl::clRed), red).first, -1);
}

TEST(CanvasText, FillRectPaintsTheRectangleAndNothingForAnEmptyOne) {
    lcl_test::TestApplication();
    QImage image = WhiteImage();
    QPainter painter(&image);
    lcl::TCanvas canvas(painter, QFont());
    canvas.Brush.Color = lcl::clBlue;
    // Right and bottom edges are exclusive: this paints columns 20 to 49, thirty columns.
    canvas.FillRect({20, 0, 50, kHeight});
    canvas.FillRect({100, 0, 100, kHeight});  // no width
    canvas.FillRect({150, 10, 180, 10});      // no height
    painter.end();
    // The two empty rectangles paint nothing, so the only blue run is 20 to 49.
    EXPECT_EQ(ColumnsOf(image, qRgb(0, 0, 255)), std::make_pair(20, 49));
}

// Passes when CanDraw reports false and both drawing calls return without a painter to draw with.
TEST(CanvasText, ACanvasWithoutAPainterDrawsNothing) {
    lcl::TCanvas canvas;
    EXPECT_FALSE(canvas.CanDraw());
    canvas.FillRect({0, 0, 10, 10});
    canvas.TextRect({0, 0, 10, 10}, 0, 0, "x");
}

// A cached layout draws exactly what QPainter::drawText draws, in every alignment, and a text
// laid out in one font is laid out again in another.
TEST(CachedTextLayouts, DrawAsQtDrawsTheText) {
    lcl_test::TestApplication();
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Two pixel sizes times nine alignments give eighteen image comparisons.
    for (int pixels : {11, 18}) {
        QFont font;
        font.setPixelSize(pixels);
        for (Qt::Alignment h : horizontal) {
            for (Qt::Alignment v : vertical) {
                const QRectF area(7, 3, 200, 34);
                QImage byQt = WhiteImage();
                QImage cached = WhiteImage();
                {
                    QPainter painter(&byQt);
                    painter.setFont(font);
                    // Single-line and no-clip flags give the layout that the cached path must
                    // reproduce.
                    painter.drawText(area, int(h | v) | Qt::TextSingleLine | Qt::TextDontClip,
                                     "Zůstatek 1 234,50");
                }
                {
                    QPainter painter(&cached);
                    lcl::DrawTextLine(painter, font, area, h | v, "Zůstatek 1 234,50");
                }
                // The images compare equal only when every pixel matches.
                EXPECT_EQ(byQt, cached) << "font " << pixels << "px, alignment " << int(h | v);
            }
        }
    }
}

TEST(CachedTextLayouts, OnlySingleLinesAreCached) {
    EXPECT_TRUE(lcl::IsSingleLineText("Vrácené obaly"));
    // A line break makes the text more than one line.
    EXPECT_FALSE(lcl::IsSingleLineText("první\ndruhý"));
}

}  // namespace
