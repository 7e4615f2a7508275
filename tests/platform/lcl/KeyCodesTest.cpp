/*
 * Checks the translation from Qt key values to the numeric key codes the handlers test, back again
 * from those codes to Qt keys, and from Qt modifier flags to the shift-state bits.
 */
#include "platform/lcl/KeyCodes.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

struct KeyCase {
    int QtKey;
    int KeyCode;
};

TEST(KeyCodes, QtKeysMapToTheCodesTheHandlersTest) {
    const KeyCase cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},     {Qt::Key_Right, 39}, {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},
        {Qt::Key_Tab, 9},     {Qt::Key_A, 65},     {Qt::Key_7, 55},      {Qt::Key_F2, 113},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(lcl::KeyCodeFromQt(c.QtKey), c.KeyCode) << "Qt key 0x" << std::hex << c.QtKey;
    }
    // A Qt key with no code in the table comes out as 0.
    EXPECT_EQ(lcl::KeyCodeFromQt(Qt::Key_Aacute), 0);
}

TEST(KeyCodes, CodesMapBackToQtKeys) {
    for (int code : {13, 27, 37, 38, 39, 40, 45, 9, 65, 55, 113}) {
        EXPECT_EQ(lcl::KeyCodeFromQt(lcl::QtKeyFromKeyCode(code)), code) << code;
    }
    // Return and Enter both give 13, and 13 goes back to Key_Return.
    EXPECT_EQ(lcl::QtKeyFromKeyCode(13), Qt::Key_Return);
    EXPECT_EQ(lcl::QtKeyFromKeyCode(0), 0);
}

TEST(KeyCodes, ModifiersBecomeTheShiftState) {
    EXPECT_EQ(lcl::ShiftStateFromQt(Qt::NoModifier), 0u);
    EXPECT_EQ(lcl::ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier),
              lcl::ssShift | lcl::ssCtrl);
    // The keypad flag adds no bit, so only ssAlt remains.
    EXPECT_EQ(lcl::ShiftStateFromQt(Qt::AltModifier | Qt::KeypadModifier), lcl::ssAlt);
}

}  // namespace
