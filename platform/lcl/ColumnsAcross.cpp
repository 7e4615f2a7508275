#include "platform/lcl/ColumnsAcross.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

namespace lcl {
namespace {

int PixelSize(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

class ColumnsWatch : public QObject {
  public:
    ColumnsWatch(QPlainTextEdit& box, std::function<int()> columns)
        : QObject(&box), box_(box), columns_(std::move(columns)), largest_(PixelSize(box.font())) {
        box.installEventFilter(this);
        // A new text may ask for more columns.
        connect(&box, &QPlainTextEdit::textChanged, this, [this] { Fit(); });
        Fit();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::Resize) Fit();
        return QObject::eventFilter(watched, event);
    }

  private:
    // The room for a line: the box without its frame, the vertical scroll bar (counted always,
    // so that the bar coming and going never changes the size), the text's margins and the
    // cursor.
    double LineRoom() const {
        const double margins = 2 * std::ceil(box_.document()->documentMargin());
        return box_.width() - 2 * box_.frameWidth() - box_.verticalScrollBar()->sizeHint().width() -
               margins - 1;
    }

    void Fit() {
        const QString line(std::max(1, columns_()), QLatin1Char('0'));
        const double room = LineRoom();
        QFont font = box_.font();
        int size = std::max(largest_, kSmallestLegiblePixels);
        for (; size > kSmallestLegiblePixels; --size) {
            font.setPixelSize(size);
            if (QFontMetricsF(font).horizontalAdvance(line) <= room) break;
        }
        font.setPixelSize(size);
        if (font == box_.font()) return;
        box_.setFont(font);
        // The text's layout keeps the widest line it has ever had (and so the sideways scroll)
        // until its lines are laid out afresh, as a change of the wrapping does.
        const QPlainTextEdit::LineWrapMode wrap = box_.lineWrapMode();
        box_.setLineWrapMode(wrap == QPlainTextEdit::NoWrap ? QPlainTextEdit::WidgetWidth
                                                            : QPlainTextEdit::NoWrap);
        box_.setLineWrapMode(wrap);
    }

    QPlainTextEdit& box_;
    std::function<int()> columns_;
    int largest_;
};

}  // namespace

void KeepColumnsAcross(QPlainTextEdit& box, std::function<int()> columns) {
    new ColumnsWatch(box, std::move(columns));
}

}  // namespace lcl
