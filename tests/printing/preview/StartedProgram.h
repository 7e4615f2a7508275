// A started data module (tables created, settings at their defaults) on a fresh program
// directory that also takes the printer libraries, and a message-box responder. Documents are
// added to DBDoklad with the fields a test names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"
#include "tests/printing/drivers/ProgramDirectory.h"
#include "tests/support/ScopedEnv.h"

namespace print_test {

class StartedProgram : public ::testing::Test {
  protected:
    StartedProgram() {
        std::filesystem::create_directories(dir.Path() + "run");
        std::filesystem::permissions(dir.Path() + "run", std::filesystem::perms::owner_all);
        lcl_test::TestApplication();
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
        DataModule1 = new TDataModule1;
        DataModule1->DataModuleCreate();
    }
    ~StartedProgram() override {
        delete DataModule1;
        DataModule1 = nullptr;
        sysutils::SetClock({});
        lcl::Screen.SetCursor(lcl::crDefault);
    }

    TKonfigurace& Settings() { return DataModule1->Konfigurace; }
    dbf::TDbf& Documents() { return DataModule1->DBDoklad; }
    std::string Log() const { return dir.Read("Veskodky.Log"); }
    // Log lines (without their time) that hold the text.
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> found;
        std::istringstream lines(Log());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t dash = line.find(" - ");
            if (dash != std::string::npos) line = line.substr(dash + 3);
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }

    // Appends a document with the given integer fields (Uzavren as 0 or 1) and posts it.
    void AddDocument(int number, const std::map<std::string, int>& fields = {}) {
        dbf::TDbf& table = Documents();
        table.Append();
        table.FieldByName("CisloDokl").SetAsInteger(number);
        table.FieldByName("Rok").SetAsInteger(2026);
        table.FieldByName("TypDokladu").SetAsInteger(1);
        table.FieldByName("Sklad").SetAsInteger(1);
        for (const auto& [name, value] : fields) {
            if (sysutils::SameText(name, "Uzavren")) {
                table.FieldByName(name).SetAsBoolean(value != 0);
            } else {
                table.FieldByName(name).SetAsInteger(value);
            }
        }
        table.Post();
    }
    // Moves DBDoklad to the document with that number.
    void GoToDocument(int number) {
        dbf::TDbf& table = Documents();
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("CisloDokl").AsInteger() == number) return;
        }
        FAIL() << "no document " << number;
    }
    bool Closed(int number) {
        GoToDocument(number);
        return Documents().FieldByName("Uzavren").AsBoolean();
    }

    ProgramDirectory dir;
    test_support::ScopedEnv home{"VESKODKY_HOME", dir.Path()};
    test_support::ScopedEnv userHome{"HOME", dir.Path()};
    test_support::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.Path() + "run"};
    lcl_test::MessageBoxResponder boxes;
};

}  // namespace print_test
