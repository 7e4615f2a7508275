// The font character set of a control. Qt fonts have none, so the value the settings give is
// kept as the control's property "FontCharSet" where the forms' tests can read it.
#pragma once

#include <cstdint>

class QWidget;

namespace lcl {

inline constexpr const char* kFontCharSetProperty = "FontCharSet";

void SetFontCharSet(QWidget* control, uint8_t charSet);
// The control's character set; 0 when none was set (the default of the class library).
uint8_t FontCharSet(const QWidget* control);

}  // namespace lcl
