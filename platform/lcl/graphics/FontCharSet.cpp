/*
 * Keeps a control's character set as the widget's dynamic Qt property, stored as an int; a control
 * without the property reads as 0. Both functions dereference the control.
 */
#include "platform/lcl/graphics/FontCharSet.h"

#include <QVariant>
#include <QWidget>

namespace lcl {

void SetFontCharSet(QWidget* control, uint8_t charSet) {
    control->setProperty(kFontCharSetProperty, static_cast<int>(charSet));
}

uint8_t FontCharSet(const QWidget* control) {
    QVariant value = control->property(kFontCharSetProperty);
    return value.isValid() ? static_cast<uint8_t>(value.toInt()) : 0;
}

}  // namespace lcl
