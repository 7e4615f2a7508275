// Writing and summing the transfer files of a large delivery note: 2,000 documents spread over
// three companies, four returned-packaging rows each, as the upload does before it sends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/datamodule/DataModule1.h"
#include "exchange/upload/PosliDataForm.h"
#include "platform/lcl/Dialogs.h"

namespace {

constexpr int Firem = 3;
constexpr int ObaluNaDoklad = 4;

class VelkaVeskodka {
  public:
    explicit VelkaVeskodka(int doklady) {
        dir_ = std::filesystem::temp_directory_path() /
               ("upload_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) -> int {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            std::abort();
        });
        DataModule1 = &dm_;
        dm_.AdresarProgramu = dir_.string() + "/";
        dm_.VytvorSoubory(true);
        for (dbf::TDbf* t : {&dm_.DBVeskodka, &dm_.DBDoklad, &dm_.DBVraceneObaly}) {
            t->SetSyncOnPost(false);
        }
        dm_.DBVeskodka.Append();
        dm_.DBVeskodka.FieldByName("Cislo").SetAsInteger(1234);
        dm_.DBVeskodka.FieldByName("Ridic").SetAsString("Jan Novák");
        dm_.DBVeskodka.Post();
        for (int d = 1; d <= doklady; ++d) {
            dbf::TDbf& t = dm_.DBDoklad;
            t.Append();
            t.FieldByName("CisloDokl").SetAsInteger(2026000000 + d);
            t.FieldByName("Rok").SetAsInteger(2026);
            t.FieldByName("TypDokladu").SetAsInteger(1 + d % 3);
            t.FieldByName("Sklad").SetAsInteger(1 + d % 5);
            t.FieldByName("Prijem").SetAsInteger(d % 2);
            t.FieldByName("Poradi").SetAsInteger(d);
            t.FieldByName("IDFirmy").SetAsInteger(1 + d % Firem);
            t.FieldByName("VarSymb").SetAsString(std::to_string(2026000000 + d));
            t.FieldByName("ICO").SetAsString("12345678");
            t.FieldByName("DIC").SetAsString("CZ12345678");
            t.FieldByName("Poznamka2").SetAsString("Vratné lahve & přepravky <" +
                                                   std::to_string(d) + ">");
            t.FieldByName("DatTisku").SetAsFloat(46371.5 + d / 10000.0);
            t.FieldByName("Zaplaceno").SetAsFloat(1000 + d * 0.37);
            t.FieldByName("ZaplSklad").SetAsFloat(d % 7);
            t.FieldByName("ZaObaly").SetAsFloat(d % 11 * 2.5);
            t.Post();
            for (int o = 0; o < ObaluNaDoklad; ++o) {
                dbf::TDbf& v = dm_.DBVraceneObaly;
                v.Append();
                for (const char* pole : {"CisloDokl", "Rok", "TypDokladu", "Sklad", "Prijem",
                                         "Poradi", "IDFirmy"}) {
                    v.FieldByName(pole).SetAsInteger(t.FieldByName(pole).AsInteger());
                }
                v.FieldByName("Kod").SetAsString("OB" + std::to_string(o * 7));
                v.FieldByName("CenaKAR").SetAsFloat(3.5 + o);
                v.FieldByName("Vraceno").SetAsFloat((d + o) % 4 - 1.5);
                v.Post();
            }
        }
        for (dbf::TDbf* t : {&dm_.DBVeskodka, &dm_.DBDoklad, &dm_.DBVraceneObaly}) t->Flush();
        dm_.VytvoritIndexy();
        for (int f = 1; f <= Firem; ++f) {
            TAdrInfo firma;
            firma.ID = f;
            firma.PriponaOdeslaneVeskodky = "F" + std::to_string(f);
            dm_.Konfigurace.Firmy.push_back(firma);
        }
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

void BM_SouboryKOdeslani(benchmark::State& state) {
    VelkaVeskodka veskodka(static_cast<int>(state.range(0)));
    TPosliDataForm form;
    int64_t bajtu = 0;
    for (auto _ : state) {
        for (const TAdrInfo& firma : veskodka.dm().Konfigurace.Firmy) {
            if (form.VytvorSouborKOdeslani(firma) < 0) std::abort();
            benchmark::DoNotOptimize(form.SoucetBajtuSouboru());
            bajtu += static_cast<int64_t>(
                std::filesystem::file_size(veskodka.dm().AdresarProgramu + form.JmenoSouboru));
        }
    }
    state.SetBytesProcessed(bajtu);
    state.counters["documents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SouboryKOdeslani)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
