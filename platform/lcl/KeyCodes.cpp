/*
 * Translates between Qt key values and the virtual key codes that form key handlers see, and turns
 * Qt modifiers into a shift set. Both directions search one shared table first, then fall back to
 * ranges whose codes match or differ by a fixed offset; any other key maps to 0.
 */
#include "platform/lcl/KeyCodes.h"

#include <Qt>
#include <array>
#include <utility>

namespace lcl {
namespace {

constexpr std::array<std::pair<int, int>, 16> kKeys{{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
}};

}  // namespace

int KeyCodeFromQt(int qtKey) {
    for (const auto& [qt, vk] : kKeys) {
        if (qt == qtKey) return vk;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;  // the same codes: '0'..'9', 'A'..'Z'
    }
    // F1 to F12 keep their order: Qt::Key_F5 gives VK_F1 + 4, which is 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    return 0;
}

int QtKeyFromKeyCode(int keyCode) {
    for (const auto& [qt, vk] : kKeys) {
        if (vk == keyCode) return qt;  // Return before Enter: the first entry wins
    }
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) return keyCode;
    // The upper bound is exclusive, so F12 (VK_F1 + 11) is the last code accepted and higher codes
    // give 0.
    if (keyCode >= VK_F1 && keyCode < VK_F1 + 12) return Qt::Key_F1 + (keyCode - VK_F1);
    return 0;
}

// Only Shift, Alt and Ctrl are tested, so other modifier bits never show in the result.
TShiftState ShiftStateFromQt(int qtModifiers) {
    TShiftState shift = 0;
    if (qtModifiers & Qt::ShiftModifier) shift |= ssShift;
    if (qtModifiers & Qt::AltModifier) shift |= ssAlt;
    if (qtModifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

}  // namespace lcl
