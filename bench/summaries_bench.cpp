// Building the two run summaries of the large generated delivery note (2,000 documents), as
// the main menu's print buttons do, after the note went through the import and the driver
// recorded returned packaging on it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/datamodule/DataModule1.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/summaries/SouhrnyVeskodky.h"
#include "tools/notegen/NoteGenerator.h"

namespace {

// The large note imported into a fresh program directory with the sample configuration's two
// companies, and a returned quantity on two rows of every three.
class VelkaVeskodka {
  public:
    VelkaVeskodka() {
        dir_ = std::filesystem::temp_directory_path() /
               ("summaries_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(std::string(VESKODKY_SOURCE_DIR) + "/tools/notegen/Veskodky.cfg",
                                   dir_ / "Veskodky.cfg");
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) -> int {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            std::abort();
        });
        sysutils::ShortDateFormat = "dd/mm/yy";
        sysutils::DateSeparator = '/';
        DataModule1 = &dm_;
        dm_.AdresarProgramu = dir_.string() + "/";
        dm_.OtevriLog();
        dm_.NactiKonfiguraci();
        dm_.VytvorSoubory(false);
        {
            TFormNactiVesk form;
            FormNactiVesk = &form;
            form.ZpracujPrijataData(notegen::GenerateNote(notegen::NoteKind::Large, 1, 123456));
            FormNactiVesk = nullptr;
        }
        dm_.VkladaniProgramem = false;
        dm_.VytvoritIndexy();
        dbf::TDbf& obaly = dm_.DBVraceneObaly;
        obaly.SetSyncOnPost(false);
        int radek = 0;
        for (obaly.First(); !obaly.Eof(); obaly.Next()) {
            obaly.Edit();
            obaly.FieldByName("Vraceno").SetAsFloat(++radek % 3);
            obaly.Post();
        }
        obaly.Flush();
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

std::unique_ptr<VelkaVeskodka> veskodka;

TDataModule1& Veskodka() {
    if (!veskodka) veskodka = std::make_unique<VelkaVeskodka>();
    return veskodka->dm();
}

// Argument: one block per company (1) or one block (0).
void BM_SeznamVracenychObalu(benchmark::State& state) {
    TDataModule1& dm = Veskodka();
    dm.Konfigurace.SouhrnVracenychObaluPodleIDFirmy = state.range(0) != 0;
    size_t radku = 0;
    for (auto _ : state) {
        std::vector<std::string> text;
        SeznamVracenychObalu(text);
        radku = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["rows"] = dm.DBVraceneObaly.RecordCount();
    state.counters["lines"] = static_cast<double>(radku);
}
BENCHMARK(BM_SeznamVracenychObalu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VyberHotovosti(benchmark::State& state) {
    TDataModule1& dm = Veskodka();
    dm.Konfigurace.PlatbyVeskodkyPodleIDFirmy = state.range(0) != 0;
    size_t radku = 0;
    for (auto _ : state) {
        std::vector<std::string> text;
        VyberHotovosti(text);
        radku = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["documents"] = dm.DBDoklad.RecordCount();
    state.counters["lines"] = static_cast<double>(radku);
}
BENCHMARK(BM_VyberHotovosti)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    veskodka.reset();
    return 0;
}
