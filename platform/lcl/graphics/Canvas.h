// The drawing surface a cell-drawing handler paints on: font and brush colours, filled
// rectangles and text placed in a rectangle.
#pragma once

#include <QColor>
#include <QFont>
#include <string>

#include "platform/lcl/graphics/Graphics.h"

class QPainter;

namespace lcl {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

class TCanvas {
  public:
    // Draws nothing: the canvas a control offers outside its drawing events.
    TCanvas() = default;
    TCanvas(QPainter& painter, const QFont& font) : painter_(&painter), qfont_(font) {}

    TFont Font;
    TBrush Brush;

    bool CanDraw() const { return painter_ != nullptr; }

    void FillRect(const TRect& rect);
    // Left-aligned text starts at x, right-aligned text ends at the rectangle's right edge,
    // centred text is centred in it; top layout starts at y.
    void TextRect(const TRect& rect, int x, int y, const std::string& text,
                  const TTextStyle& style = {});

  private:
    QPainter* painter_ = nullptr;
    QFont qfont_;
};

}  // namespace lcl
