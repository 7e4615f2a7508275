#include "platform/lcl/KeyboardArea.h"

#include <QApplication>
#include <QInputMethod>
#include <QLayout>
#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace lcl {
namespace {

constexpr const char* kOwnBottomMargin = "lclOwnBottomMargin";
constexpr const char* kScrolledRows = "lclScrolledRows";

// The scrolled rows show the focused field, or else their last rows.
void ShowRowsInReach(QWidget& window) {
    QWidget* focus = window.focusWidget();
    for (auto* rows : window.findChildren<QScrollArea*>()) {
        if (!rows->property(kScrolledRows).toBool()) continue;
        if (focus != nullptr && rows->widget() != nullptr && rows->widget()->isAncestorOf(focus)) {
            rows->ensureWidgetVisible(focus);
        } else {
            rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        }
    }
}

void SetExtraMargin(QWidget& window, int extra) {
    QLayout* layout = window.layout();
    if (layout == nullptr) return;
    QMargins margins = layout->contentsMargins();
    const QVariant own = window.property(kOwnBottomMargin);
    const int ownBottom = own.isValid() ? own.toInt() : margins.bottom();
    if (extra <= 0) {
        if (!own.isValid()) return;
        window.setProperty(kOwnBottomMargin, QVariant());
    } else if (!own.isValid()) {
        window.setProperty(kOwnBottomMargin, ownBottom);
    }
    margins.setBottom(ownBottom + std::max(extra, 0));
    if (margins == layout->contentsMargins()) return;
    layout->setContentsMargins(margins);
    layout->activate();
    if (extra > 0) ShowRowsInReach(window);
}

// The part of the window's height that the keyboard covers, as far as its layout can give way.
int CoveredHeight(QWidget& window, const QRect& keyboard) {
    QLayout* layout = window.layout();
    if (layout == nullptr || !window.isVisible()) return 0;
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect covered = inside.intersected(keyboard);
    if (covered.isEmpty()) return 0;
    const int extraNow = layout->contentsMargins().bottom() -
                         window.property(kOwnBottomMargin).toInt();
    const int minimum = layout->minimumSize().height() -
                        (window.property(kOwnBottomMargin).isValid() ? extraNow : 0);
    const int room = std::max(0, window.height() - minimum);
    return std::min(inside.bottom() + 1 - keyboard.top(), room);
}

void Follow() {
    // A tap that hides the keyboard must not move what is under the finger before it lifts.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    const bool up = keyboard->isVisible() && !keyboard->keyboardRectangle().isEmpty();
    QWidget* active = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const int extra = up && window == active
                              ? CoveredHeight(*window, keyboard->keyboardRectangle().toRect())
                              : 0;
        SetExtraMargin(*window, extra);
    }
}

// Geometry settles after the change that was signalled: follow once the events of now are done.
void FollowLater() {
    static bool queued = false;
    if (queued) return;
    queued = true;
    QTimer::singleShot(0, qApp, [] {
        queued = false;
        Follow();
    });
}

// Follows again once the finger lifts, and when a window becomes the active one or the window
// manager gives it its place and size, which may come after the keyboard is up.
class ReleaseWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd) {
            FollowLater();
        } else if ((type == QEvent::WindowActivate || type == QEvent::Move ||
                    type == QEvent::Resize) &&
                   watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            FollowLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ScrollRows(QBoxLayout& layout, int first, int count) {
    // Made inside the window from the start: the rows then change parent within one window.
    auto* rows = new QScrollArea(layout.parentWidget());
    rows->setProperty(kScrolledRows, true);
    rows->setFrameShape(QFrame::NoFrame);
    rows->setWidgetResizable(true);
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows go in once the area holds their widget: taking a widget measures it, and an
    // empty one costs nothing to measure; the area measures the rows when it is shown.
    auto* inside = new QWidget;
    rows->setWidget(inside);
    auto* inner = new QVBoxLayout(inside);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(layout.spacing());
    for (int i = 0; i < count && first < layout.count(); ++i) {
        const int stretch = layout.stretch(first);
        QLayoutItem* item = layout.takeAt(first);
        if (QWidget* widget = item->widget()) {
            delete item;
            inner->addWidget(widget, stretch);
        } else if (QLayout* sub = item->layout()) {
            sub->setParent(nullptr);
            inner->addLayout(sub, stretch);
        } else {
            inner->addItem(item);
        }
    }
    // The rows take what they need, as before; the spare height stays with the window.
    rows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout.insertWidget(first, rows, 1);
}

int RowsHiddenHeight(const QWidget& window) {
    if (window.property(kOwnBottomMargin).isValid()) return 0;
    int hidden = 0;
    for (const auto* rows : window.findChildren<QScrollArea*>()) {
        const QWidget* inside = rows->widget();
        if (!rows->property(kScrolledRows).toBool() || inside == nullptr || !rows->isVisible()) {
            continue;
        }
        const int width = rows->viewport()->width();
        const QLayout* layout = inside->layout();
        const int needed = layout != nullptr && layout->hasHeightForWidth()
                               ? layout->totalHeightForWidth(width)
                               : inside->minimumSizeHint().height();
        hidden = std::max(hidden, needed - rows->viewport()->height());
    }
    return hidden;
}

void KeepWindowsAboveKeyboard() {
    static QPointer<QCoreApplication> following;
    if (qApp == nullptr || following == qApp) return;
    following = qApp;
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    QObject::connect(keyboard, &QInputMethod::visibleChanged, qApp, FollowLater);
    QObject::connect(keyboard, &QInputMethod::keyboardRectangleChanged, qApp, FollowLater);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, FollowLater);
    qApp->installEventFilter(new ReleaseWatch(qApp));
}

}  // namespace lcl
