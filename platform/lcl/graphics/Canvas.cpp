/*
 * Draws for cell-drawing handlers on the QPainter a TCanvas was made with, converting TColor
 * values and TRect bounds to Qt's. A TCanvas made without a painter draws nothing. TextRect turns
 * a TTextStyle into Qt alignment and wrap flags. It wraps text with QPainter::drawText and hands
 * single lines to DrawTextLine.
 */
#include "platform/lcl/graphics/Canvas.h"

#include <QPainter>
#include <QString>

#include "platform/lcl/QtText.h"
#include "platform/lcl/graphics/TextLayouts.h"

namespace lcl {
namespace {

QRect ToQRect(const TRect& rect) {
    // Right and Bottom lie outside the rectangle, so {0, 0, 10, 5} becomes QRect(0, 0, 10, 5).
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

}  // namespace

QColor ToQColor(TColor color) {
    // TColor holds red in its lowest byte: clRed, 0x0000FF, becomes QColor(255, 0, 0).
    return QColor(Red(color), Green(color), Blue(color));
}

TColor FromQColor(const QColor& color) {
    return RGBToColor(color.red(), color.green(), color.blue());
}

void TCanvas::FillRect(const TRect& rect) {
    // A rectangle with no width or height is not filled; Left 10 and Right 10 give width 0.
    if (!painter_ || rect.Width() <= 0 || rect.Height() <= 0) return;
    painter_->fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text,
                       const TTextStyle& style) {
    if (!painter_) return;
    QRect area = ToQRect(rect);
    int flags = 0;
    switch (style.Alignment) {
        case taLeftJustify:
            // Left-aligned text starts at x rather than at the rectangle's left edge.
            area.setLeft(x);
            flags |= Qt::AlignLeft;
            break;
        case taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case taCenter:
            flags |= Qt::AlignHCenter;
            break;
    }
    switch (style.Layout) {
        case tlTop:
            // Top layout starts the text at y.
            area.setTop(y);
            flags |= Qt::AlignTop;
            break;
        case tlCenter:
            flags |= Qt::AlignVCenter;
            break;
        case tlBottom:
            flags |= Qt::AlignBottom;
            break;
    }
    flags |= style.WordBreak ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (!style.Clipping) flags |= Qt::TextDontClip;

    // Save and restore keep the font, clip and pen set here from outlasting the call.
    painter_->save();
    painter_->setFont(qfont_);
    // The clip is the original rectangle, not the area shifted to x or y.
    if (style.Clipping) painter_->setClipRect(ToQRect(rect), Qt::IntersectClip);
    QString value = ToQString(text);
    if (style.Opaque) {
        // Only the space the text takes is filled with the brush, not the whole rectangle.
        QRect bounds = painter_->boundingRect(area, flags, value);
        painter_->fillRect(bounds, ToQColor(Brush.Color));
    }
    painter_->setPen(ToQColor(Font.Color));
    if (style.WordBreak) {
        painter_->drawText(area, flags, value);
    } else {
        // DrawTextLine takes only the alignment bits, not the wrap and clip flags.
        const int alignment = flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
        DrawTextLine(*painter_, qfont_, QRectF(area), Qt::Alignment(alignment), value);
    }
    painter_->restore();
}

}  // namespace lcl
