// A fresh temporary program directory for one test, with helpers to install a fake printer
// library into it, script its answers and read back the calls it recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

struct FakeCall {
    double ms = 0;
    std::string name;
    std::vector<std::string> args;
};

class ProgramDirectory {
  public:
    ProgramDirectory() {
        path_ = test_support::MakeTempDir("veskodky-print").string() + "/";
    }
    ~ProgramDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramDirectory(const ProgramDirectory&) = delete;
    ProgramDirectory& operator=(const ProgramDirectory&) = delete;

    // The directory with a trailing '/'.
    const std::string& Path() const { return path_; }

    // Copies a fake built under FAKES_DIR/<fake>/ into the directory under its file name.
    void InstallFake(const std::string& fake, const std::string& fileName) const {
        std::filesystem::copy_file(std::string(FAKES_DIR) + "/" + fake + "/" + fileName,
                                   path_ + fileName);
    }
    // Copies a stand-in library of the program directory of the build.
    void InstallStandIn(const std::string& fileName) const {
        std::filesystem::copy_file(std::string(VESKODKY_PROGRAM_DIR) + "/" + fileName,
                                   path_ + fileName);
    }
    std::string Read(const std::string& fileName) const {
        std::ifstream file(path_ + fileName, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Write(const std::string& fileName, const std::string& text) const {
        std::ofstream(path_ + fileName, std::ios::binary) << text;
    }
    void Script(const std::string& text) const { Write("fake-script.txt", text); }
    bool Exists(const std::string& fileName) const {
        return std::filesystem::exists(path_ + fileName);
    }

    std::vector<FakeCall> Calls() const {
        std::vector<FakeCall> calls;
        std::ifstream file(path_ + "fake-calls.txt");
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line);
            FakeCall call;
            words >> call.ms >> call.name;
            std::string arg;
            while (words >> arg) call.args.push_back(arg);
            calls.push_back(call);
        }
        return calls;
    }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : Calls()) names.push_back(call.name);
        return names;
    }

  private:
    std::string path_;
};

// The bytes of a recorded hex argument ("-" is no bytes).
inline std::string FromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
