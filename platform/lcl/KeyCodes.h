// Virtual key codes the forms' key handlers see, and their mapping from and to Qt keys.
#pragma once

#include <cstdint>

namespace lcl {

constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_F1 = 112;  // VK_F1 + n - 1 for Fn, up to F12

// Modifier set passed with a key.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

// Virtual key code of a Qt key (Qt::Key value); 0 when the key has none.
int KeyCodeFromQt(int qtKey);
// Qt key of a virtual key code; 0 when there is none.
int QtKeyFromKeyCode(int keyCode);
// Modifier set of Qt keyboard modifiers (Qt::KeyboardModifiers as an int).
TShiftState ShiftStateFromQt(int qtModifiers);

}  // namespace lcl
