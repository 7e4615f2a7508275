// Writing and summing the transfer files of the large generated delivery note (2,000
// documents of two companies), imported as the download does, as the upload does before it
// sends each company's file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/Argumenty.h"
#include "bench/VelkaVeskodka.h"
#include "exchange/upload/PosliDataForm.h"

namespace {

// The large note of two companies, each with its own extension.
class VelkaVeskodka : public bench::VelkaVeskodka {
  public:
    VelkaVeskodka() : bench::VelkaVeskodka("upload_bench", 1234, false) {
        for (int id = 1; id <= 2; ++id) {
            TAdrInfo& firma = dm().Konfigurace.Firmy.emplace_back();
            firma.ID = id;
            firma.PriponaOdeslaneVeskodky = "XP" + std::to_string(id);
        }
    }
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
    bench::ArgumentyBenchmarku(argc, argv,
                               "Writes and sums the transfer files of the large note.");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
