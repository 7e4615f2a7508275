// A fresh program directory (VESKODKY_HOME) and a fresh password key file outside it
// (VESKODKY_KEY_FILE) for each test, with helpers to write and read its files.
#pragma once

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Each test gets its own directory under the system temp directory, named by process id and test
// name.
class SettingsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized names contain '/', e.g. "Cases/IniOverride", which would otherwise nest
        // directories; each becomes '_'.
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() /
                ("settings_" + std::to_string(::getpid()) + "_" + name);
        // Removes whatever an earlier run with the same process id and test name left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "home");
        home_ = (root_ / "home").string() + "/";
        // The key file sits in root_/keys, outside home_, and this fixture does not create that
        // directory.
        keyFile_ = (root_ / "keys" / "Veskodky.key").string();
        ::setenv("VESKODKY_HOME", home_.c_str(), 1);
        ::setenv("VESKODKY_KEY_FILE", keyFile_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VESKODKY_KEY_FILE");
        std::filesystem::remove_all(root_);
    }

    std::string PathOf(const std::string& name) const { return home_ + name; }
    void WriteFile(const std::string& name, const std::string& contents) const {
        std::ofstream(PathOf(name), std::ios::binary) << contents;
    }
    std::string ReadFile(const std::string& name) const {
        return test_support::ReadFileBytes(PathOf(name));
    }

    std::filesystem::path root_;
    std::string home_;  // program directory with its trailing '/'
    std::string keyFile_;
};
