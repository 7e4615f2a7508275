// Single-line texts laid out once per font and kept, so that drawing a text drawn before costs
// the drawing only: grids draw the same few numbers and names again on every repaint.
#pragma once

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace lcl {

// The text laid out in the font; valid until the next call.
const QStaticText& LaidOutText(const QFont& font, const QString& text);

// True when the text is one line that LaidOutText can lay out as drawText would.
bool IsSingleLineText(const QString& text);

// Draws one line as QPainter::drawText(area, flags, text) does for these horizontal and
// vertical alignment flags, with the painter's pen, in the font (which it leaves set).
void DrawTextLine(QPainter& painter, const QFont& font, const QRectF& area,
                  Qt::Alignment alignment, const QString& text);

}  // namespace lcl
