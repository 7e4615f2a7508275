// A data module on a fresh program directory (its log opens with the first line), and a message-box
// responder that records every box: a test takes the boxes it expects, and any other box fails it.
#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"

namespace tablestest {

inline const char* const kSoubory[] = {"DBVeskodka.dbf",    "DBObalKonto.dbf", "DBAdresy.dbf",
                                       "DBDoklad.dbf",      "DBDoklDPH.dbf",   "DBObaly.dbf",
                                       "DBVraceneObaly.dbf"};

class TablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("tables_test");
        ::setenv("VESKODKY_HOME", dir_.c_str(), 1);
        previous_ = lcl::SetMessageBoxHandler([this](const lcl::MessageBoxRequest& box) {
            boxes_.push_back(box);
            return lcl::IDOK;
        });
        StartModule();
    }

    void TearDown() override {
        StopModule();
        lcl::SetMessageBoxHandler(previous_);
        for (const auto& box : boxes_)
            ADD_FAILURE() << "unexpected box \"" << box.Caption << "\": " << box.Text;
        test_support::RemoveTempDir(dir_);
    }

    // A new data module on the same directory, as at the next start of the program.
    void StartModule() {
        StopModule();
        dm_ = std::make_unique<TDataModule1>();
        DataModule1 = dm_.get();
        dm_->AdresarProgramu = dir_.string() + "/";
    }

    void StopModule() {
        if (!dm_) return;
        DataModule1 = nullptr;
        dm_.reset();
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // The texts of the log lines (after "date time - ") written since the last call.
    std::vector<std::string> NewLogLines() {
        std::ifstream in(PathOf("Veskodky.Log"), std::ios::binary);
        std::vector<std::string> lines;
        size_t index = 0;
        for (std::string line; std::getline(in, line); ++index) {
            if (index < logLinesSeen_) continue;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t dash = line.find(" - ");
            lines.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        logLinesSeen_ = index;
        return lines;
    }

    std::vector<lcl::MessageBoxRequest> TakeBoxes() { return std::exchange(boxes_, {}); }

    std::string ReadFile(const std::string& name) const {
        return test_support::ReadFileBytes(PathOf(name));
    }

    std::filesystem::path dir_;
    std::unique_ptr<TDataModule1> dm_;
    std::vector<lcl::MessageBoxRequest> boxes_;
    lcl::MessageBoxHandler previous_;
    size_t logLinesSeen_ = 0;
};

}  // namespace tablestest
