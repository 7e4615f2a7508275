// What a window manager does for the order of the program's windows, done by the program so that
// the screens are right without one too (a handheld in kiosk mode): when the active window goes
// away, the window shown or active most recently among those still on the screen becomes the
// active one, so that it hears it is in front again; and a window that stays on top (the
// on-screen keyboard) comes up above the others and stays above a window brought to the front.
#pragma once

namespace lcl {

// Starts keeping the order; needs the application object. Calling it again does nothing.
void KeepWindowOrder();

// Raises every visible window that stays on top above the others again.
void RaiseWindowsThatStayOnTop();

}  // namespace lcl
