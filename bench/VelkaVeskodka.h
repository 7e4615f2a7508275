// The large generated delivery note imported, as the download does, into a fresh program
// directory of the benchmarks; any message box ends the benchmark.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"
#include "tools/notegen/NoteGenerator.h"

namespace bench {

class VelkaVeskodka {
  public:
    // jmeno names the directory; konfigurace: the sample Veskodky.cfg is read before the import.
    VelkaVeskodka(const std::string& jmeno, int cislo, bool konfigurace) {
        dir_ = std::filesystem::temp_directory_path() / (jmeno + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) -> int {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            std::abort();
        });
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
        DataModule1 = &dm_;
        dm_.AdresarProgramu = dir_.string() + "/";
        dm_.OtevriLog();
        if (konfigurace) {
            std::filesystem::copy_file(
                std::string(VESKODKY_SOURCE_DIR) + "/tools/notegen/Veskodky.cfg",
                dir_ / "Veskodky.cfg");
            dm_.NactiKonfiguraci();
        }
        dm_.VytvorSoubory(false);
        {
            TFormNactiVesk form;
            FormNactiVesk = &form;
            form.ZpracujPrijataData(notegen::GenerateNote(notegen::NoteKind::Large, 1, cislo));
            FormNactiVesk = nullptr;
        }
        dm_.VkladaniProgramem = false;
    }
    ~VelkaVeskodka() {
        dm_.DataModuleDestroy();
        DataModule1 = nullptr;
        lcl::SetMessageBoxHandler({});
        std::filesystem::remove_all(dir_);
    }
    VelkaVeskodka(const VelkaVeskodka&) = delete;
    VelkaVeskodka& operator=(const VelkaVeskodka&) = delete;

    TDataModule1& dm() { return dm_; }

  private:
    std::filesystem::path dir_;
    TDataModule1 dm_;
};

}  // namespace bench
