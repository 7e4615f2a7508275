// While the on-screen keyboard is up, the active window keeps what it covers within reach: the
// window's layout ends above the keyboard (a bottom margin as tall as the part it covers, as far
// as the layout can shrink), so the bottom row of buttons and the fields move into sight. The
// margin goes when the keyboard does or another window becomes active. Rows of a layout that
// cannot shrink far enough scroll instead: they then show the focused field, or else their last
// rows, those next to the buttons.
#pragma once

class QBoxLayout;
class QWidget;

namespace lcl {

// Puts count items of the layout from first on into a frameless area that scrolls when the
// window is too short for them; at full height it looks as before. Called while the window is
// being built, before any of them has the focus.
void ScrollRows(QBoxLayout& layout, int first, int count);

// How much taller the window's scrolling rows need to be to show every row without a scroll;
// 0 while the keyboard is up over the window, which then scroll them on purpose.
int RowsHiddenHeight(const QWidget& window);

// Starts following the keyboard; needs the application object. Calling it again does nothing.
void KeepWindowsAboveKeyboard();

}  // namespace lcl
