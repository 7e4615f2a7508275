// A fresh program directory of a benchmark with its data module; any message box ends the
// benchmark. The directory is removed at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"

namespace bench {

class ProgramovyAdresar {
  public:
    // jmeno names the directory (the process id is added).
    explicit ProgramovyAdresar(const std::string& jmeno) {
        dir_ = std::filesystem::temp_directory_path() / (jmeno + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) -> int {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            std::abort();
        });
        DataModule1 = &dm_;
        dm_.AdresarProgramu = dir_.string() + "/";
    }
    ~ProgramovyAdresar() {
        DataModule1 = nullptr;
        lcl::SetMessageBoxHandler({});
        std::filesystem::remove_all(dir_);
    }
    ProgramovyAdresar(const ProgramovyAdresar&) = delete;
    ProgramovyAdresar& operator=(const ProgramovyAdresar&) = delete;

    TDataModule1& dm() { return dm_; }

  protected:
    std::filesystem::path dir_;
    TDataModule1 dm_;
};

}  // namespace bench
