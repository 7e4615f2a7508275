/*
 * Caches single-line text layouts for all callers in the process, first by font and then by text.
 * At most eight fonts are kept; when a ninth arrives, the font added first is dropped. Each font
 * keeps up to 4096 texts, and all of them are cleared when that count is reached. DrawTextLine
 * draws a cached layout and positions it itself; text with line breaks or tabs goes to
 * QPainter::drawText instead.
 */
#include "platform/lcl/graphics/TextLayouts.h"

#include <QHash>
#include <QPainter>
#include <vector>

namespace lcl {
namespace {

constexpr int kMostFonts = 8;
constexpr qsizetype kMostTextsPerFont = 4096;

struct LayoutsOfFont {
    QFont font;
    QHash<QString, QStaticText> texts;
};

std::vector<LayoutsOfFont>& Layouts() {
    static std::vector<LayoutsOfFont> layouts;
    return layouts;
}

// A linear search by font equality; a font's entry can be dropped, or moved when one ahead of it
// is dropped, which is why a returned layout holds only until the next call.
LayoutsOfFont& LayoutsFor(const QFont& font) {
    std::vector<LayoutsOfFont>& layouts = Layouts();
    for (LayoutsOfFont& entry : layouts) {
        if (entry.font == font) return entry;
    }
    if (layouts.size() >= kMostFonts) layouts.erase(layouts.begin());
    layouts.push_back({font, {}});
    return layouts.back();
}

}  // namespace

bool IsSingleLineText(const QString& text) {
    for (QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == u'\t') {
            return false;
        }
    }
    return true;
}

const QStaticText& LaidOutText(const QFont& font, const QString& text) {
    LayoutsOfFont& entry = LayoutsFor(font);
    auto found = entry.texts.find(text);
    if (found != entry.texts.end()) return *found;
    // A full font's cache is emptied all at once rather than one entry at a time.
    if (entry.texts.size() >= kMostTextsPerFont) entry.texts.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    // A width of -1 means no wrap width, so the text stays on one line.
    laidOut.setTextWidth(-1);
    laidOut.prepare(QTransform(), font);
    // insert returns an iterator into the hash, so the reference points at the cached copy.
    return *entry.texts.insert(text, laidOut);
}

void DrawTextLine(QPainter& painter, const QFont& font, const QRectF& area,
                  Qt::Alignment alignment, const QString& text) {
    // The font is set before the empty check, so it stays set even when nothing is drawn.
    painter.setFont(font);
    if (text.isEmpty()) return;
    if (!IsSingleLineText(text)) {
        // Text that is not a single line is drawn by drawText and never cached.
        painter.drawText(area, static_cast<int>(alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                         text);
        return;
    }
    const QStaticText& laidOut = LaidOutText(font, text);
    const QSizeF size = laidOut.size();
    qreal x = area.left();
    qreal y = area.top();
    if (alignment & Qt::AlignRight) {
        // In an area 100 wide, a text 40 wide starts 60 in when right-aligned and 30 in when
        // centred; a text wider than the area starts left of it.
        x += area.width() - size.width();
    } else if (alignment & Qt::AlignHCenter) {
        x += (area.width() - size.width()) / 2;
    }
    if (alignment & Qt::AlignBottom) {
        y += area.height() - size.height();
    } else if (alignment & Qt::AlignVCenter) {
        y += (area.height() - size.height()) / 2;
    }
    painter.drawStaticText(QPointF(x, y), laidOut);
}

}  // namespace lcl
