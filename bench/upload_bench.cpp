// Writing and summing the transfer files of the large generated delivery note (2,000
// documents of two companies), imported as the download does, as the upload does before it
// sends each company's file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/upload/PosliDataForm.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"
#include "tools/notegen/NoteGenerator.h"

namespace {

class VelkaVeskodka {
  public:
    VelkaVeskodka() {
        dir_ = std::filesystem::temp_directory_path() /
               ("upload_bench_" + std::to_string(::getpid()));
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
        dm_.VytvorSoubory(false);
        {
            TFormNactiVesk nacteni;
            nacteni.ZpracujPrijataData(notegen::GenerateNote(notegen::NoteKind::Large, 1, 1234));
        }
        dm_.VkladaniProgramem = false;
        for (int id = 1; id <= 2; ++id) {
            TAdrInfo& firma = dm_.Konfigurace.Firmy.emplace_back();
            firma.ID = id;
            firma.PriponaOdeslaneVeskodky = "XP" + std::to_string(id);
        }
    }

    ~VelkaVeskodka() {
        dm_.DataModuleDestroy();
        DataModule1 = nullptr;
        lcl::SetMessageBoxHandler({});
        std::filesystem::remove_all(dir_);
    }

    TDataModule1& dm() { return dm_; }

  private:
    std::filesystem::path dir_;
    TDataModule1 dm_;
};

void BM_SouboryKOdeslani(benchmark::State& state) {
    VelkaVeskodka veskodka;
    TPosliDataForm form;
    int64_t bajtu = 0;
    int doklady = 0;
    for (auto _ : state) {
        doklady = 0;
        for (const TAdrInfo& firma : veskodka.dm().Konfigurace.Firmy) {
            const int pocet = form.VytvorSouborKOdeslani(firma);
            if (pocet < 0) std::abort();
            doklady += pocet;
            benchmark::DoNotOptimize(form.SoucetBajtuSouboru());
            bajtu += static_cast<int64_t>(
                std::filesystem::file_size(veskodka.dm().AdresarProgramu + form.JmenoSouboru));
        }
    }
    state.SetBytesProcessed(bajtu);
    state.counters["documents"] = doklady;
    state.counters["packaging_rows"] = veskodka.dm().DBVraceneObaly.RecordCount();
}
BENCHMARK(BM_SouboryKOdeslani)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
