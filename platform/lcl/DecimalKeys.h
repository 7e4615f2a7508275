// Decimal keys: a control that takes a decimal number (the Decimal number entry) takes the
// pad's decimal key and both "." and "," of a hardware keyboard as the decimal separator of the
// regional settings, so that the number it shows is the number it reads back. The rule acts
// before the form's key preview and the control's own key handlers, which see the separator.
#pragma once

namespace lcl {

// Starts the rule for every decimal entry of the application; needs the application object.
// Calling it again keeps one rule, ahead of the application's other key filters.
void UseDecimalKeys();

}  // namespace lcl
