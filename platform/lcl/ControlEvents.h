// Events of a single control that the form base class does not carry: the typed character
// (OnKeyPress) and the focus entering or leaving the control (OnEnter, OnExit).
#pragma once

#include <functional>

class QWidget;

namespace lcl {

// Runs for each character typed into the control, after the form's key preview; setting the
// key to 0 drops the character. Backspace is 8, Tab 9, Enter 13; keys without a character
// (arrows, Delete) do not raise it.
void OnKeyPress(QWidget* control, std::function<void(char32_t& key)> handler);
// Run when the focus moves into or out of the control, not when the whole window is
// activated or deactivated.
void OnEnter(QWidget* control, std::function<void()> handler);
void OnExit(QWidget* control, std::function<void()> handler);

}  // namespace lcl
