// Table engine speed on a large delivery note: appending, filtering, rebuilding the indexes,
// opening and walking a table of 20,000 rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/Argumenty.h"
#include "platform/dbf/Dbf.h"

namespace {

using dbf::TFieldType;
// Every table measured here has this many rows, and each rate counts them.
constexpr int kRows = 20000;

std::string BenchDir() {
    // Built on the first call only. That same call also sets the format settings, which happens
    // before any table is opened because every bench asks for this path first.
    static const std::string dir = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("bench_dbf_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        sysutils::InitFormatSettings();
        return path.string();
    }();
    return dir;
}

// The returned-packaging table of the program: 16 fields, 227 bytes a record.
void DefineReturnedPackaging(dbf::TDbf& t) {
    auto& d = t.FieldDefs();
    d.Clear();
    d.Add("Poradi", TFieldType::ftInteger, 6);
    d.Add("AdresaID", TFieldType::ftInteger, 6);
    d.Add("Rok", TFieldType::ftInteger, 4);
    d.Add("CisloDokl", TFieldType::ftInteger, 10);
    d.Add("Prijem", TFieldType::ftInteger, 2);
    d.Add("Sklad", TFieldType::ftInteger, 5);
    d.Add("TypDokladu", TFieldType::ftInteger, 3);
    d.Add("IDFirmy", TFieldType::ftInteger, 6);
    d.Add("Kod", TFieldType::ftString, 10);
    d.Add("Nazev", TFieldType::ftString, 60);
    d.Add("CenaKAR", TFieldType::ftFloat, 12, 2);
    d.Add("ProcDPH", TFieldType::ftFloat, 12, 2);
    d.Add("IDDPH", TFieldType::ftFloat, 6, 0);
    d.Add("PopisDPH", TFieldType::ftString, 60);
    d.Add("Vraceno", TFieldType::ftFloat, 12, 2);
    d.Add("MJ", TFieldType::ftString, 3);
}

// Only six fields are set. CisloDokl = 2024000000 + i/20 gives 20 rows to each of 1000 numbers,
// Kod cycles OB0 to OB19, and IDFirmy cycles 0 to 2.
void AppendRows(dbf::TDbf& t, int rows) {
    dbf::TField& poradi = t.FieldByName("Poradi");
    dbf::TField& cislo = t.FieldByName("CisloDokl");
    dbf::TField& firma = t.FieldByName("IDFirmy");
    dbf::TField& kod = t.FieldByName("Kod");
    dbf::TField& nazev = t.FieldByName("Nazev");
    dbf::TField& cena = t.FieldByName("CenaKAR");
    for (int i = 0; i < rows; ++i) {
        t.Append();
        poradi.SetAsInteger(i % 500);
        cislo.SetAsLargeInt(2024000000 + i / 20);
        firma.SetAsInteger(i % 3);
        kod.SetAsString("OB" + std::to_string(i % 20));
        nazev.SetAsString("Přepravka na láhve");
        cena.SetAsFloat(120.5);
        t.Post();
    }
}

void CreateTable(dbf::TDbf& t, const std::string& name) {
    // Closing first lets a table object be reused for a new file.
    t.Close();
    t.SetTableName(BenchDir() + "/" + name);
    DefineReturnedPackaging(t);
    t.CreateTable();
    t.Open();
}

// A table of kRows rows, made once.
const std::string& LargeTable() {
    static const std::string name = [] {
        dbf::TDbf t;
        CreateTable(t, "Large.dbf");
        // With sync off, the one-time build stays short; it is also closed so the benches can open
        // it themselves.
        t.SetSyncOnPost(false);
        AppendRows(t, kRows);
        t.Close();
        return std::string("Large.dbf");
    }();
    return name;
}

void SetRate(benchmark::State& state, int rowsPerIteration) {
    // kIsRate divides by elapsed time, so rowsPerIteration × iterations becomes rows per second.
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rowsPerIteration) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_Append(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        // Creating the table is kept out of the timing, but destroying t at the end of each
        // iteration falls inside it.
        state.PauseTiming();
        dbf::TDbf t;
        CreateTable(t, "Append.dbf");
        t.SetSyncOnPost(sync);
        state.ResumeTiming();
        AppendRows(t, kRows);
    }
    SetRate(state, kRows);
}
BENCHMARK(BM_Append)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
// The synced variant runs one iteration only.
BENCHMARK(BM_Append)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AppendIndexed(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        dbf::TDbf t;
        CreateTable(t, "AppendIdx.dbf");
        t.SetSyncOnPost(false);
        t.AddIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod",
                   {dbf::TIndexOption::ixCaseInsensitive});
        t.AddIndex("Poradi", "Str(Poradi)+';'+Kod", {dbf::TIndexOption::ixCaseInsensitive});
        // The table is ordered by the Poradi tag while rows are appended, so both tags are
        // maintained during the timed appends.
        t.SetIndexName("Poradi");
        state.ResumeTiming();
        AppendRows(t, kRows);
        // Closing is timed as part of the work.
        t.Close();  // writes the index file
    }
    SetRate(state, kRows);
}
BENCHMARK(BM_AppendIndexed)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FilterOneField(benchmark::State& state) {
    dbf::TDbf t;
    t.SetTableName(BenchDir() + "/" + LargeTable());
    t.Open();
    t.SetFiltered(true);
    int i = 0;
    for (auto _ : state) {
        // i % 1000 steps through all 1000 document numbers, and each selects 20 rows.
        t.SetFilter("(CisloDokl = " + std::to_string(2024000000 + (i++ % 1000)) + ")");
        benchmark::DoNotOptimize(t.RecordCount());
    }
    // Counted as the whole table per iteration, not the 20 rows found.
    SetRate(state, kRows);
}
BENCHMARK(BM_FilterOneField)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FilterDocumentKeyAndCode(benchmark::State& state) {
    dbf::TDbf t;
    t.SetTableName(BenchDir() + "/" + LargeTable());
    t.Open();
    t.SetFiltered(true);
    int i = 0;
    for (auto _ : state) {
        t.SetFilter("(CisloDokl = " + std::to_string(2024000000 + (i++ % 1000)) +
                    ") and (Rok = 0) and (TypDokladu = 0) and (Sklad = 0) and (Prijem = 0)"
                    " or (Kod = \"OB7\")");
        benchmark::DoNotOptimize(t.RecordCount());
    }
    SetRate(state, kRows);
}
BENCHMARK(BM_FilterDocumentKeyAndCode)->UseRealTime()->Unit(benchmark::kMillisecond);

// The start-up rebuild: close, drop the index file, open, add two tags, choose one.
void BM_RebuildIndexes(benchmark::State& state) {
    dbf::TDbf t;
    t.SetTableName(BenchDir() + "/" + LargeTable());
    for (auto _ : state) {
        t.Close();
        // The file name is taken while the table is closed, so the header byte below is edited
        // without the engine holding the file.
        std::string path = t.PhysicalFileName();
        {
            std::FILE* f = std::fopen(path.c_str(), "r+b");
            // One byte of the table header, at offset 28, is overwritten with zero in update mode,
            // leaving the rest of the file unchanged.
            std::fseek(f, 28, SEEK_SET);
            std::fputc(0, f);
            std::fclose(f);
        }
        std::filesystem::remove(t.IndexFileName());
        t.Open();
        t.AddIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod",
                   {dbf::TIndexOption::ixCaseInsensitive});
        t.AddIndex("Poradi", "Str(Poradi)+';'+Kod", {dbf::TIndexOption::ixCaseInsensitive});
        t.SetIndexName("Poradi");
        // First is part of the measured work, positioning the table on the chosen tag.
        t.First();
    }
    SetRate(state, kRows);
}
BENCHMARK(BM_RebuildIndexes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenIndexedAndWalk(benchmark::State& state) {
    dbf::TDbf t;
    t.SetTableName(BenchDir() + "/" + LargeTable());
    // The tag is chosen once; each iteration reopens the table with it and walks every row.
    t.SetIndexName("Poradi");
    for (auto _ : state) {
        t.Open();
        double sum = 0;
        dbf::TField& cena = t.FieldByName("CenaKAR");
        // The sum goes to DoNotOptimize, so the field reads cannot be dropped.
        for (t.First(); !t.Eof(); t.Next()) sum += cena.AsFloat();
        benchmark::DoNotOptimize(sum);
        t.Close();
    }
    SetRate(state, kRows);
}
BENCHMARK(BM_OpenIndexedAndWalk)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Parsed before the benchmarks run, so unknown arguments stop the run before any table is
    // built.
    bench::ArgumentyBenchmarku(argc, argv,
                               "Appends, filters, rebuilds the indexes of, opens and walks "
                               "tables of 20,000 rows.");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The directory is created here only if no benchmark asked for it earlier; it is removed
    // either way.
    std::filesystem::remove_all(BenchDir());
    return 0;
}
