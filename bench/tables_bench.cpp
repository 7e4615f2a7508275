// Rebuilding the three production indexes of a large delivery note, as every start does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Argumenty.h"
#include "bench/ProgramovyAdresar.h"

namespace {

// A note of the given number of documents, ten returned-packaging rows each, and 300
// packaging types, in a fresh program directory.
class VelkaVeskodka : public bench::ProgramovyAdresar {
  public:
    explicit VelkaVeskodka(int doklady) : ProgramovyAdresar("tables_bench") {
        dm_.VytvorSoubory(true);
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBVraceneObaly, &dm_.DBObaly}) {
            // No index is active while filling, so rows go in in append order and the timed
            // rebuild starts from unindexed files.
            t->SetIndexName("");
            t->SetSyncOnPost(false);
        }
        for (int d = 1; d <= doklady; ++d) {
            dm_.DBDoklad.Append();
            dm_.DBDoklad.FieldByName("CisloDokl").SetAsInteger(500000 + d);
            // Poradi runs against insertion order: document 1 gets 2,000 and document 2,000 gets
            // 1, so the rebuilt index must reorder every row.
            dm_.DBDoklad.FieldByName("Poradi").SetAsInteger(doklady + 1 - d);
            dm_.DBDoklad.FieldByName("IDFirmy").SetAsInteger(d % 3);
            dm_.DBDoklad.Post();
            for (int o = 0; o < 10; ++o) {
                dm_.DBVraceneObaly.Append();
                dm_.DBVraceneObaly.FieldByName("Poradi").SetAsInteger(doklady + 1 - d);
                dm_.DBVraceneObaly.FieldByName("IDFirmy").SetAsInteger(d % 3);
                dm_.DBVraceneObaly.FieldByName("Kod").SetAsString("OB" + std::to_string(o * 7));
                dm_.DBVraceneObaly.Post();
                ++radku_;
            }
        }
        for (int k = 0; k < 300; ++k) {
            dm_.DBObaly.Append();
            // 37 shares no factor with 300, so the 300 codes are all different but appended out of
            // order; k = 1, for example, gives OB37.
            dm_.DBObaly.FieldByName("Kod").SetAsString("OB" + std::to_string((k * 37) % 300));
            dm_.DBObaly.Post();
        }
        // With 2,000 documents the total is 20,000 returned rows, plus 2,000 documents and 300
        // packaging types, making 22,300 rows.
        radku_ += doklady + 300;
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBVraceneObaly, &dm_.DBObaly}) t->Flush();
    }

    int64_t radku() const { return radku_; }

  private:
    int64_t radku_ = 0;
};

void BM_VytvoritIndexy(benchmark::State& state) {
    VelkaVeskodka veskodka(static_cast<int>(state.range(0)));
    for (auto _ : state) veskodka.dm().VytvoritIndexy();
    // Each iteration rebuilds over every row, so the items counted are iterations times the row
    // count.
    state.SetItemsProcessed(state.iterations() * veskodka.radku());
    state.counters["rows"] = static_cast<double>(veskodka.radku());
}
BENCHMARK(BM_VytvoritIndexy)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::ArgumentyBenchmarku(argc, argv,
                               "Rebuilds the three production indexes of a note of 2,000 "
                               "documents.");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
