// Building the two run summaries of a large delivery note, as the main menu's print buttons do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "printing/summaries/SouhrnyVeskodky.h"

namespace {

// A note of the given number of documents of three companies, each with a customer, amounts
// and ten returned-packaging rows, in a fresh program directory.
class VelkaVeskodka {
  public:
    explicit VelkaVeskodka(int doklady) {
        dir_ = std::filesystem::temp_directory_path() /
               ("summaries_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) -> int {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            std::abort();
        });
        DataModule1 = &dm_;
        dm_.AdresarProgramu = dir_.string() + "/";
        dm_.VytvorSoubory(true);
        for (int id = 1; id <= 3; ++id) {
            TAdrInfo& firma = dm_.Konfigurace.Firmy.emplace_back();
            firma.ID = id;
            firma.Jmeno = "Firma " + std::to_string(id);
            firma.Obec = "Brno";
        }
        dm_.DBVeskodka.Append();
        dm_.DBVeskodka.FieldByName("Cislo").SetAsInteger(123456);
        dm_.DBVeskodka.FieldByName("Ridic").SetAsString("Jan Novák");
        dm_.DBVeskodka.Post();
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBVraceneObaly}) t->SetSyncOnPost(false);
        for (int d = 1; d <= doklady; ++d) {
            dbf::TDbf& doklad = dm_.DBDoklad;
            doklad.Append();
            doklad.FieldByName("CisloDokl").SetAsInteger(500000 + d);
            doklad.FieldByName("Poradi").SetAsInteger(d);
            doklad.FieldByName("IDFirmy").SetAsInteger(1 + d % 3);
            doklad.FieldByName("TypDokladu").SetAsInteger(d % 50 == 0 ? 998 : 1);
            doklad.FieldByName("Jmeno").SetAsString("Hostinec U Zlatého soudku číslo " +
                                                    std::to_string(d));
            doklad.FieldByName("Jmeno2").SetAsString("s.r.o.");
            doklad.FieldByName("Mesto").SetAsString("Uherské Hradiště");
            doklad.FieldByName("Celkem").SetAsFloat(1000 + d * 3.25);
            doklad.FieldByName("ZaObaly").SetAsFloat(120);
            doklad.FieldByName("Zaplaceno").SetAsFloat(d % 4 == 0 ? 500 : 880 + d * 3.25);
            doklad.Post();
            for (int o = 0; o < 10; ++o) {
                dbf::TDbf& obaly = dm_.DBVraceneObaly;
                obaly.Append();
                obaly.FieldByName("CisloDokl").SetAsInteger(500000 + d);
                obaly.FieldByName("Poradi").SetAsInteger(d);
                obaly.FieldByName("IDFirmy").SetAsInteger(1 + d % 3);
                obaly.FieldByName("Kod").SetAsString("OB" + std::to_string(o));
                obaly.FieldByName("Nazev").SetAsString("Přepravka " + std::to_string(o));
                obaly.FieldByName("CenaKAR").SetAsFloat(50 + o);
                obaly.FieldByName("Vraceno").SetAsFloat(o % 3);
                obaly.Post();
            }
        }
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBVraceneObaly}) t->Flush();
        dm_.VytvoritIndexy();
    }

    ~VelkaVeskodka() {
        DataModule1 = nullptr;
        lcl::SetMessageBoxHandler({});
        std::filesystem::remove_all(dir_);
    }

    TDataModule1& dm() { return dm_; }

  private:
    std::filesystem::path dir_;
    TDataModule1 dm_;
};

// Argument 0: documents; argument 1: one block per company (1) or one block (0).
void BM_SeznamVracenychObalu(benchmark::State& state) {
    VelkaVeskodka veskodka(static_cast<int>(state.range(0)));
    veskodka.dm().Konfigurace.SouhrnVracenychObaluPodleIDFirmy = state.range(1) != 0;
    size_t radku = 0;
    for (auto _ : state) {
        std::vector<std::string> text;
        SeznamVracenychObalu(text);
        radku = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(radku);
}
BENCHMARK(BM_SeznamVracenychObalu)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void BM_VyberHotovosti(benchmark::State& state) {
    VelkaVeskodka veskodka(static_cast<int>(state.range(0)));
    veskodka.dm().Konfigurace.PlatbyVeskodkyPodleIDFirmy = state.range(1) != 0;
    size_t radku = 0;
    for (auto _ : state) {
        std::vector<std::string> text;
        VyberHotovosti(text);
        radku = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(radku);
}
BENCHMARK(BM_VyberHotovosti)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
