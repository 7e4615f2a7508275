// Bringing a window onto the screen before blocking work: under a window manager a shown
// window is mapped later, and what is painted before that is lost; and a window's last
// changes, laid out and painted before a wait.
#pragma once

class QWidget;

namespace lcl {

// Lets window messages other than input through until the widget's window is exposed, at
// most maxMs, then paints it at once. False when the window was not exposed in time (it is
// painted anyway).
bool PaintWhenExposed(QWidget* widget, int maxMs);

// Lays out and paints the widget's window at once, as it is now, letting no other window
// message through.
void RedrawNow(QWidget* widget);

}  // namespace lcl
