// Bringing a window onto the screen before blocking work: under a window manager a shown
// window is mapped later, and what is painted before that is lost.
#pragma once

class QWidget;

namespace lcl {

// Lets window messages through until the widget's window is exposed, at most maxMs, then
// paints it at once. False when the window was not exposed in time (it is painted anyway).
bool PaintWhenExposed(QWidget* widget, int maxMs);

}  // namespace lcl
