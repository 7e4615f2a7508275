// The input-method hints a control gives the on-screen keyboard when it asks (the keyboard picks
// its layout from them); none for a control that takes no input-method text.
#pragma once

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QWidget>

namespace lcl_test {

inline Qt::InputMethodHints AskedInputHints(QWidget& control) {
    QInputMethodQueryEvent query(Qt::ImHints);
    QCoreApplication::sendEvent(&control, &query);
    return Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
}

}  // namespace lcl_test
