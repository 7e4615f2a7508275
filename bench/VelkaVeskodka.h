// The large generated delivery note imported, as the download does, into a fresh program
// directory of the benchmarks; any message box ends the benchmark.
#pragma once

#include <filesystem>
#include <string>

#include "bench/ProgramovyAdresar.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/sysutils/SysUtils.h"
#include "tools/notegen/NoteGenerator.h"

namespace bench {

class VelkaVeskodka : public ProgramovyAdresar {
  public:
    // jmeno names the directory; konfigurace: the sample Veskodky.cfg is read before the import.
    VelkaVeskodka(const std::string& jmeno, int cislo, bool konfigurace)
        : ProgramovyAdresar(jmeno) {
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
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
    ~VelkaVeskodka() { dm_.DataModuleDestroy(); }
};

}  // namespace bench
