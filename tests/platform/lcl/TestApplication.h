// The QApplication a GUI test binary needs: created once, on first use, and kept for the run.
#pragma once

#include <QApplication>

namespace lcl_test {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace lcl_test
