// A text box in a fixed-pitch font that shows a whole line of a given number of characters
// across its width: on a narrow screen the font gets smaller, as far as it stays legible, so
// that no line needs sideways scrolling.
#pragma once

#include <functional>

class QPlainTextEdit;

namespace lcl {

// The smallest font, in pixels, that a driver still reads on a handheld.
constexpr int kSmallestLegiblePixels = 9;

// From now on, each time the box changes its width or its text, its font takes the largest pixel
// size, up to the size it has now, at which columns() characters fit across the box beside its
// vertical scroll bar; never below kSmallestLegiblePixels.
void KeepColumnsAcross(QPlainTextEdit& box, std::function<int()> columns);

}  // namespace lcl
