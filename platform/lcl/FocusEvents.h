// OnEnter and OnExit of a control: handlers run when the control gets or loses the keyboard
// focus, each under Application.Guarded like a click.
#pragma once

#include <functional>

class QWidget;

namespace lcl {

void OnEnter(QWidget* control, std::function<void()> handler);
void OnExit(QWidget* control, std::function<void()> handler);
// Drops the entry and exit handlers of the window's controls: a form being destroyed loses the
// focus of its controls after its own members are gone.
void DropFocusEvents(QWidget* window);

}  // namespace lcl
