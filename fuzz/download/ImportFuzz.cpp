// Feeds arbitrary bytes to the delivery-note import as a received note: it must import them or
// refuse them with an error, and a refused note must leave the previous note's ten files byte
// for byte as they were.
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "core/tables/VymenaVeskodky.h"
#include "exchange/download/FormNactiVesk.h"
#include "fuzz/ScratchDir.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace {

std::map<std::string, std::string> NoteFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : SouboryVeskodky()) {
        std::string bytes;
        sysutils::ReadWholeFile(dir + name, bytes);
        files[name] = bytes;
    }
    return files;
}

struct Program {
    std::string dir;
    TDataModule1 dm;
    TFormNactiVesk* form = nullptr;

    Program() {
        // tmpfs where there is one: the import syncs its files, which a disk makes slow.
        const bool shm = std::filesystem::exists("/dev/shm");
        dir = (shm ? fuzz_support::ScratchDir("import_fuzz", "/dev/shm")
                   : fuzz_support::ScratchDir("import_fuzz")) +
              "/";
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest&) { return lcl::IDOK; });
        DataModule1 = &dm;
        dm.AdresarProgramu = dir;
        dm.OtevriLog();
        dm.VytvorSoubory(false);
        form = new TFormNactiVesk;
        FormNactiVesk = form;
    }
};

Program* program = nullptr;

}  // namespace

// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Qt, its fonts and the program directory are set up once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(*argc, *argv);
    program = new Program;
    std::atexit([] { std::filesystem::remove_all(program->dir); });
    program->form->show();
    QApplication::processEvents();
    program->form->hide();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log would grow without end; it starts afresh now and then.
    if (program->dm.LogSoubor && std::ftell(program->dm.LogSoubor.get()) > (1 << 20)) {
        program->dm.LogSoubor.reset();
        std::filesystem::remove(program->dir + "Veskodky.Log");
        program->dm.OtevriLog();
    }
    const auto before = NoteFiles(program->dir);
    try {
        program->form->ZpracujPrijataData(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        if (NoteFiles(program->dir) != before) std::abort();
    }
    program->dm.VkladaniProgramem = false;
    if (std::filesystem::exists(AdresarNoveVeskodky(program->dir))) std::abort();
    return 0;
}
