// The on-screen keyboard's own windows (its panel and its text-selection handles) among the
// program's windows. They take no focus, which tells them from the program's own windows:
// - a modal form never blocks the panel: while one is up the panel belongs to it (as its
//   transient window), so that the driver can type into the modal connection dialog by taps;
// - one left on the screen fully transparent is hidden until the keyboard makes it visible
//   again: window opacity needs a compositing manager, and without one (a handheld in kiosk
//   mode, a plain X server) the selection handles the keyboard fades out would stay on the
//   screen as black squares;
// - without a compositing manager its small windows (the selection handles, drawn on a
//   transparent ground) are not shown at all: they would cover the form with black squares.
#pragma once

class QWindow;

namespace lcl {

// Starts looking after the keyboard's windows; needs the application object. Calling it again
// does nothing.
void LookAfterKeyboardWindows();

// A window of the on-screen keyboard: a top-level window that takes no focus.
bool IsKeyboardWindow(const QWindow& window);

}  // namespace lcl
