// Test fixtures of the platform services: a fresh temporary directory used as the runtime
// directory (and as HOME where a test needs one), and the Qt application the channel needs.
#pragma once

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

namespace winapi_test {

inline QGuiApplication& GuiApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

using ScopedEnv = test_support::ScopedEnv;

class TempRuntime : public ::testing::Test {
protected:
    TempRuntime() : runtime_("XDG_RUNTIME_DIR", dir_.path().toStdString()) {}
    std::string Dir() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    ScopedEnv runtime_;
};

}  // namespace winapi_test
