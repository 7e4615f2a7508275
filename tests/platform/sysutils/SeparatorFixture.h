// Restores the process-wide format settings after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/sysutils/SysUtils.h"

// Saves DecimalSeparator around each test and starts every test with '.'.
class FormatSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = sysutils::DecimalSeparator;
        sysutils::DecimalSeparator = '.';
    }
    void TearDown() override {
        sysutils::DecimalSeparator = saved_;
        // Puts back the real clock after tests that replaced it with SetClock.
        sysutils::SetClock(nullptr);
    }

private:
    char saved_ = '.';
};
