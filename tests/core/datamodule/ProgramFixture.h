// Fixture of the program's tests: a fresh temporary program directory (VESKODKY_HOME), home,
// configuration and runtime directories inside it, an empty data module in DataModule1 and a
// message-box responder. The start-up sequence runs only when the test calls Start().
#pragma once

#include "tests/support/FileBytes.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace core_test {

using ScopedEnv = test_support::ScopedEnv;

inline std::string ReadFile(const std::string& path) { return test_support::ReadFileBytes(path); }

inline void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

inline bool FileExists(const std::string& path) {
    return std::ifstream(path).good();
}

// Lines of a text with CR LF line ends (the last line end included).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class ProgramFixture : public ::testing::Test {
  protected:
    ProgramFixture()
        : home_(Root() + "/program"),
          veskodkyHome_("VESKODKY_HOME", home_),
          userHome_("HOME", Root() + "/home"),
          config_("XDG_CONFIG_HOME", Root() + "/home/.config"),
          runtime_("XDG_RUNTIME_DIR", Root() + "/run") {
        for (const std::string& dir : {home_, Root() + "/home", Root() + "/run"}) {
            std::filesystem::create_directories(dir);
        }
        std::filesystem::permissions(Root() + "/run", std::filesystem::perms::owner_all);
        lcl_test::TestApplication();
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
        DataModule1 = new TDataModule1;
    }
    ~ProgramFixture() override {
        delete DataModule1;
        DataModule1 = nullptr;
        TDataModule1::PoKrokuSpusteni = nullptr;
        sysutils::SetClock({});
        lcl::Screen.ResetSize();
    }

    // The start-up sequence of the data module.
    void Start() { DataModule1->DataModuleCreate(); }

    const std::string& Home() const { return home_; }  // without the trailing '/'
    std::string HomeFile(const std::string& name) const { return home_ + "/" + name; }
    std::string Log() const { return ReadFile(HomeFile("Veskodky.Log")); }
    std::string UserHome() const { return Root() + "/home"; }

    lcl_test::MessageBoxResponder boxes;

  private:
    std::string Root() const { return root_.path().toStdString(); }

    QTemporaryDir root_;
    std::string home_;
    ScopedEnv veskodkyHome_;
    ScopedEnv userHome_;
    ScopedEnv config_;
    ScopedEnv runtime_;
};

}  // namespace core_test
