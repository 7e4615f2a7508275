// Checks of what a shown form puts on the screen: which of its controls are cut by the form or
// by their containers, squeezed below the size they need, or overlap each other, and whether a
// control's current look is what its window last put on the screen.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

namespace lcl_test {

inline QRect RectInWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The controls a driver works with or reads: named buttons, labels, edit boxes, lists, progress
// bars, grids, text boxes and tab bars that are visible on the form.
inline std::vector<QWidget*> VisibleControls(QWidget* form) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(form) || widget->window() != form) continue;
        const bool named = !widget->objectName().isEmpty() &&
                           !widget->objectName().startsWith(QLatin1String("qt_"));
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLabel*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QComboBox*>(widget) != nullptr ||
                             qobject_cast<QProgressBar*>(widget) != nullptr ||
                             qobject_cast<QAbstractScrollArea*>(widget) != nullptr ||
                             qobject_cast<QTabBar*>(widget) != nullptr;
        if ((named || qobject_cast<QTabBar*>(widget) != nullptr) && control) {
            controls.push_back(widget);
        }
    }
    return controls;
}

inline std::string Name(const QWidget* widget) {
    return widget->objectName().isEmpty() ? widget->metaObject()->className()
                                          : widget->objectName().toStdString();
}

inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// What keeps a control from being seen whole; empty when nothing does.
inline std::string WhatHides(const QWidget* control) {
    const QRect own = RectInWindow(control);
    for (const QWidget* parent = control->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        const QRect area = parent->isWindow() ? parent->rect() : RectInWindow(parent);
        if (!area.contains(own))
            return "cut by " + Name(parent) + ": " + Text(own) + " in " + Text(area);
        if (parent->isWindow()) break;
    }
    const std::string size = std::to_string(own.width()) + "x" + std::to_string(own.height());
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty()) {
            if (label->pixmap().isNull()) return {};
            const QSize picture = label->pixmap().deviceIndependentSize().toSize();
            return label->contentsRect().size().expandedTo(picture) == label->contentsRect().size()
                       ? std::string()
                       : "picture cut at " + size;
        }
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->sizeHint().width() > label->width() ||
                                                 label->sizeHint().height() > label->height();
        return cut ? "text cut at " + size : std::string();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        // The style's own margins aside, the caption needs its width and a line's height.
        const QFontMetrics metrics = button->fontMetrics();
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const bool cut = metrics.horizontalAdvance(text) + 4 > button->width() ||
                         metrics.height() > button->height();
        return cut ? "caption cut at " + size : std::string();
    }
    const QSize needed = control->minimumSizeHint();
    if (own.width() < needed.width() || own.height() < needed.height()) {
        return "squeezed to " + size + " below " + std::to_string(needed.width()) + "x" +
               std::to_string(needed.height());
    }
    return {};
}

// The first control that another one of the list overlaps, with that other; empty when none.
inline std::string Overlap(const std::vector<QWidget*>& controls) {
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) {
                continue;
            }
            if (RectInWindow(controls[i]).intersects(RectInWindow(controls[j]))) {
                return Name(controls[i]) + " " + Text(RectInWindow(controls[i])) + " and " +
                       Name(controls[j]) + " " + Text(RectInWindow(controls[j]));
            }
        }
    }
    return {};
}

// True when the window's last picture on the screen shows the control as it looks now.
inline bool PaintedAsShown(QWidget* control) {
    QWidget* window = control->window();
    const QImage onScreen = QGuiApplication::primaryScreen()
                                ->grabWindow(window->winId())
                                .toImage()
                                .copy(RectInWindow(control))
                                .convertToFormat(QImage::Format_RGB32);
    const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !own.isNull() && onScreen == own;
}

}  // namespace lcl_test
