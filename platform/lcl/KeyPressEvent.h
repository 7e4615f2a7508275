// OnKeyPress of a single control: the typed character, after the form's key preview.
#pragma once

#include <functional>

class QWidget;

namespace lcl {

// Runs for each character typed into the control; setting the key to 0 drops the character.
// Backspace is 8, Tab 9, Enter 13; keys without a character (arrows, Delete) do not raise it.
// The handler runs under Application.Guarded.
void OnKeyPress(QWidget* control, std::function<void(char32_t& key)> handler);

}  // namespace lcl
