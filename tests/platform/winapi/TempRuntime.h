// Test fixtures of the platform services: a fresh temporary directory used as the runtime
// directory (and as HOME where a test needs one), and the Qt application the channel needs.
#pragma once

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

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class TempRuntime : public ::testing::Test {
protected:
    TempRuntime() : runtime_("XDG_RUNTIME_DIR", dir_.path().toStdString()) {}
    std::string Dir() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    ScopedEnv runtime_;
};

}  // namespace winapi_test
