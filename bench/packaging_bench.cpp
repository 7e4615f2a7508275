// One post of a returned quantity on a large delivery note (5,000 customers with 4 account
// lines each, 2,000 documents, 40 packaging types): the pack rounding, the account lookup and
// both bookings, with the per-post sync of the table files on and off.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Argumenty.h"
#include "bench/ProgramovyAdresar.h"
#include "documents/packaging/PackagingRulesInstall.h"

namespace {

constexpr int kZakazniku = 5000;
constexpr int kRadkuKonta = 4;
constexpr int kDokladu = 2000;
constexpr int kTypu = 40;

std::string KodTypu(int typ) {
    return "OB" + std::to_string(typ);
}

// The tables of a large note in a fresh program directory, the posting rules bound, the
// document menu's state: the current document and its returned-packaging rows filtered.
class VelkaVeskodka : public bench::ProgramovyAdresar {
  public:
    VelkaVeskodka() : ProgramovyAdresar("packaging_bench") {
        // Each table is filled with its per-post sync off, so the thousands of setup posts do not
        // each sync a file; the flush after the fill writes them once.
        dm_.VytvorSoubory(true);
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBObalKonto, &dm_.DBVraceneObaly, &dm_.DBObaly})
            t->SetSyncOnPost(false);
        for (int typ = 0; typ < kTypu; ++typ) {
            dm_.DBObaly.Append();
            dm_.DBObaly.FieldByName("Kod").SetAsString(KodTypu(typ));
            dm_.DBObaly.FieldByName("Cena").SetAsFloat(5 + typ);
            dm_.DBObaly.FieldByName("MJ").SetAsString("ks");
            dm_.DBObaly.Post();
        }
        for (int z = 0; z < kZakazniku; ++z) {
            for (int r = 0; r < kRadkuKonta; ++r) {
                dm_.DBObalKonto.Append();
                dm_.DBObalKonto.FieldByName("AdresaID").SetAsInteger(z);
                // Each customer gets four account lines with codes (z + 7r) mod 40; customer 3,
                // for example, gets OB3, OB10, OB17 and OB24. The document rows below use the same
                // formula with the document's customer, so every returned row has a matching
                // account line.
                dm_.DBObalKonto.FieldByName("Kod").SetAsString(KodTypu((z + r * 7) % kTypu));
                dm_.DBObalKonto.FieldByName("Zustatek").SetAsFloat(1000000);
                dm_.DBObalKonto.Post();
            }
        }
        // Set only while the documents and their returned rows are appended, and cleared again
        // before the indexes, rules and table events are set up.
        dm_.VkladaniProgramem = true;
        for (int d = 0; d < kDokladu; ++d) {
            // 7919 and 5000 share no factor, so d * 7919 mod 5000 differs for every d below 5000,
            // and the 2,000 documents go to 2,000 different customers. For example, d = 1 gives
            // customer 2919.
            const int zakaznik = (d * 7919) % kZakazniku;
            dm_.DBDoklad.Append();
            dm_.DBDoklad.FieldByName("CisloDokl").SetAsInteger(700000 + d);
            dm_.DBDoklad.FieldByName("Rok").SetAsInteger(2026);
            dm_.DBDoklad.FieldByName("TypDokladu").SetAsInteger(1);
            dm_.DBDoklad.FieldByName("IDAdresy").SetAsInteger(zakaznik);
            dm_.DBDoklad.FieldByName("Celkem").SetAsFloat(100000000);
            dm_.DBDoklad.Post();
            for (int r = 0; r < kRadkuKonta; ++r) {
                const int typ = (zakaznik + r * 7) % kTypu;
                dm_.DBVraceneObaly.Append();
                dm_.DBVraceneObaly.FieldByName("CisloDokl").SetAsInteger(700000 + d);
                dm_.DBVraceneObaly.FieldByName("Rok").SetAsInteger(2026);
                dm_.DBVraceneObaly.FieldByName("TypDokladu").SetAsInteger(1);
                dm_.DBVraceneObaly.FieldByName("AdresaID").SetAsInteger(zakaznik);
                dm_.DBVraceneObaly.FieldByName("Kod").SetAsString(KodTypu(typ));
                dm_.DBVraceneObaly.FieldByName("Nazev").SetAsString("Obal " + KodTypu(typ));
                dm_.DBVraceneObaly.FieldByName("CenaKAR").SetAsFloat(5 + typ);
                dm_.DBVraceneObaly.FieldByName("MJ").SetAsString("ks");
                dm_.DBVraceneObaly.Post();
            }
        }
        dm_.VkladaniProgramem = false;
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBObalKonto, &dm_.DBVraceneObaly, &dm_.DBObaly})
            t->Flush();
        // The indexes are built once, after all rows are in and flushed, not kept up row by row
        // during the fill.
        dm_.VytvoritIndexy();

        // The rounding unit, the configuration flags, the posting rules and the table events are
        // set only after the fill, so the setup posts run without them. Only the timed posts meet
        // them all.
        dm_.JednotkyZaokrouhleni.SetValue("KS", "0.5");
        dm_.Konfigurace.NahlasitPrekroceniObalovehoKonta = true;
        dm_.Konfigurace.KontrolovatCastkuObaluNaDokladu = true;
        dm_.Konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu = true;
        InstallPackagingRules();
        TDataModule1::PripojUdalostiTabulek(dm_);

        // The document menu's state for the middle document.
        dm_.DBDoklad.First();
        // Moves to the record 1,000 past the first, with the returned-packaging rows then filtered
        // to that document's number.
        dm_.DBDoklad.MoveBy(kDokladu / 2);
        dm_.DBVraceneObaly.SetFilter(
            "(CisloDokl = " + dm_.DBDoklad.FieldByName("CisloDokl").AsString() +
            ") and (Rok = 2026) and (TypDokladu = 1)");
        dm_.DBVraceneObaly.SetFiltered(true);
        dm_.DBVraceneObaly.First();
    }

    ~VelkaVeskodka() {
        // Clears the static hook, so the table events stay attached only for this fixture's
        // lifetime.
        TDataModule1::PripojUdalostiTabulek = nullptr;
        dm_.LogSoubor.reset();
    }

    // DBObaly keeps the sync off from the constructor; only the three tables listed here follow
    // the argument.
    void Synchronizace(bool zapnuto) {
        for (dbf::TDbf* t : {&dm_.DBDoklad, &dm_.DBObalKonto, &dm_.DBVraceneObaly})
            t->SetSyncOnPost(zapnuto);
    }

};

// Edit, a typed quantity (rounded to the pack), post: everything the grid's Enter sets off.
void BM_VraceneMnozstvi(benchmark::State& state) {
    VelkaVeskodka veskodka;
    veskodka.Synchronizace(state.range(0) != 0);
    dbf::TDbf& vracene = veskodka.dm().DBVraceneObaly;
    // Under the filter the document should show exactly its four rows; any other count means the
    // fixture did not set up the current document.
    if (vracene.RecordCount() != kRadkuKonta) state.SkipWithError("no rows of the document");
    int krok = 0;
    for (auto _ : state) {
        vracene.Edit();
        // The typed value alternates, 3.2 on odd steps and 1.2 on even ones, so every post changes
        // the quantity.
        vracene.FieldByName("Vraceno").SetAsFloat((++krok % 2) ? 3.2 : 1.2);
        vracene.Post();
    }
    // 3.2 is never a multiple of the 0.5 unit, so finding it stored means the post skipped the
    // rounding.
    if (vracene.FieldByName("Vraceno").AsFloat() == 3.2) state.SkipWithError("not rounded");
    state.counters["account_rows"] = veskodka.dm().DBObalKonto.RecordCount();
    state.SetLabel(state.range(0) != 0 ? "sync on" : "sync off");
}
// Arg 1 runs with the sync on and Arg 0 with it off, in that order.
BENCHMARK(BM_VraceneMnozstvi)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::ArgumentyBenchmarku(argc, argv,
                               "Posts one returned quantity on a large note, with the per-post "
                               "sync on and off.");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
