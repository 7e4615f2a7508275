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

#include "bench/Argumenty.h"
#include "bench/VelkaVeskodka.h"
#include "printing/summaries/SouhrnyVeskodky.h"

namespace {

// The large note with the sample configuration's two companies, its indexes rebuilt, and a
// returned quantity on two rows of every three.
class VelkaVeskodka : public bench::VelkaVeskodka {
  public:
    VelkaVeskodka() : bench::VelkaVeskodka("summaries_bench", 123456, true) {
        dm().VytvoritIndexy();
        dbf::TDbf& obaly = dm().DBVraceneObaly;
        obaly.SetSyncOnPost(false);
        int radek = 0;
        for (obaly.First(); !obaly.Eof(); obaly.Next()) {
            obaly.Edit();
            obaly.FieldByName("Vraceno").SetAsFloat(++radek % 3);
            obaly.Post();
        }
        obaly.Flush();
    }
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
    bench::ArgumentyBenchmarku(argc, argv, "Builds the two run summaries of the large note.");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    veskodka.reset();
    return 0;
}
