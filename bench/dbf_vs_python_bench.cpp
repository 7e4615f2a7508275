// The table engine and python3-dbf side by side on 20,000 rows of the document table, each job
// the best of a few runs: appends with per-row sync off; opening the table and reading five
// fields of every row (a number, a text, a 64-bit number, a date as text, a flag); opening it
// and counting the rows of a three-condition filter. Prints each side's time and the ratio,
// then what one synced post costs. Run: dbf_vs_python_bench [rows] [runs]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Argumenty.h"
#include "core/tables/DefiniceTabulek.h"
#include "platform/dbf/Dbf.h"

namespace {

using Clock = std::chrono::steady_clock;
// With the rows AppendRows writes, only rows with i % 5 == 2, i % 3 == 1 and even i match: i = 22,
// 52, and so on. That gives 666 of 20,000 rows.
constexpr const char* kFilter = "(IDFirmy = 3) and (TypDokladu = 2) and (Mena = \"CZK\")";

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The table is created but never opened. This empty file is what the Python side appends into.
void CreateEmpty(const std::string& path) {
    dbf::TDbf t;
    t.SetTableName(path);
    for (const TStruktura& s : StrukturaDBDoklad())
        t.FieldDefs().Add(s.Jmeno, s.Typ, s.Velikost, s.Presnost);
    t.CreateTable();
}

// The same values python_dbf_side.py writes.
double AppendRows(const std::string& path, int rows, bool sync) {
    CreateEmpty(path);
    // The clock starts after the file is recreated, so only opening, appending, flushing and
    // closing are timed.
    Clock::time_point start = Clock::now();
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    t.SetSyncOnPost(sync);
    // The order of names fixes the f indices below; the two must change together.
    const char* names[] = {"Poradi", "IDAdresy", "Rok",        "CisloDokl", "Prijem",
                           "Sklad",  "TypDokladu", "IDFirmy",  "Celkem",    "OdberMisto",
                           "Jmeno",  "Uzavren",  "Mena",       "DatumObj"};
    std::vector<dbf::TField*> f;
    for (const char* n : names) f.push_back(&t.FieldByName(n));
    for (int i = 0; i < rows; ++i) {
        t.Append();
        f[0]->SetAsInteger(i % 500);
        f[1]->SetAsInteger(i % 700);
        f[2]->SetAsInteger(2024 + i % 2);
        f[3]->SetAsLargeInt(24000000 + i);
        f[4]->SetAsInteger(i % 2);
        f[5]->SetAsInteger(10 + i % 4);
        f[6]->SetAsInteger(1 + i % 3);
        f[7]->SetAsInteger(1 + i % 5);
        f[8]->SetAsFloat(1250.5);
        f[9]->SetAsString("Hlavni 12, Brno");
        f[10]->SetAsString("Odberatel " + std::to_string(i % 97));
        f[11]->SetAsBoolean(i % 4 == 0);
        f[12]->SetAsString(i % 2 == 0 ? "CZK" : "EUR");
        // Days stay between 1 and 28, so every month is valid.
        f[13]->SetAsDateTime(sysutils::EncodeDate(2026, 1 + i % 12, 1 + i % 28));
        t.Post();
    }
    t.Flush();
    t.Close();
    return Seconds(start);
}

double ReadFive(const std::string& path, long& total) {
    Clock::time_point start = Clock::now();
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    dbf::TField& poradi = t.FieldByName("Poradi");
    dbf::TField& jmeno = t.FieldByName("Jmeno");
    dbf::TField& cislo = t.FieldByName("CisloDokl");
    dbf::TField& datum = t.FieldByName("DatumObj");
    dbf::TField& uzavren = t.FieldByName("Uzavren");
    total = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        total += poradi.AsInteger();
        total += static_cast<long>(jmeno.AsString().size());
        // Only the parity bit is added. Each value still feeds total, so no read can be skipped.
        total += cislo.AsLargeInt() & 1;
        total += static_cast<long>(datum.AsString().size());
        total += uzavren.AsBoolean() ? 1 : 0;
    }
    t.Close();
    return Seconds(start);
}

double CountFiltered(const std::string& path, long& found) {
    Clock::time_point start = Clock::now();
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    // The filter text is set before filtering is switched on.
    t.SetFilter(kFilter);
    t.SetFiltered(true);
    found = t.RecordCount();
    t.Close();
    return Seconds(start);
}

template <typename Job>
double Best(int runs, Job job) {
    // The start value is only a ceiling. runs is at least 1, because the arguments require it, so
    // a real time always replaces it.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, job());
    return best;
}

struct PythonTimes {
    // -1 marks a value the Python side did not report.
    double append = -1, read = -1, filter = -1;
    long found = -1;
};

PythonTimes RunPython(const std::string& empty, const std::string& full, int rows, int runs) {
    PythonTimes times;
    // PYTHON_SIDE is joined to the neighbouring literals at compile time. Each path is wrapped in
    // single quotes for the shell.
    std::string command = "/usr/bin/python3 '" PYTHON_SIDE "' '" + empty + "' '" + full + "' " +
                          std::to_string(rows) + " " + std::to_string(runs);
    // If popen fails, every time stays at -1 and each job is reported as failed.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return times;
    char job[32];
    double value = 0;
    // Reads "name value" pairs until one does not parse; %31s leaves room for the terminator in
    // job[32].
    while (std::fscanf(pipe, "%31s %lf", job, &value) == 2) {
        std::string name = job;
        if (name == "append") times.append = value;
        if (name == "read") times.read = value;
        if (name == "filter") times.filter = value;
        // The count arrives as a double and is truncated to long.
        if (name == "found") times.found = static_cast<long>(value);
    }
    ::pclose(pipe);
    return times;
}

void Report(const char* job, double ours, double python) {
    if (python < 0) {
        std::printf("%-40s engine %8.2f ms   python3-dbf failed\n", job, ours * 1000);
        return;
    }
    std::printf("%-40s engine %8.2f ms   python3-dbf %8.1f ms   ratio %6.1fx\n", job,
                ours * 1000, python * 1000, python / ours);
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 20000, runs = 3;
    bench::TArgumenty argumenty(argc, argv,
                                "[ROWS] [RUNS]\n"
                                "  ROWS  rows of the document table (20000)\n"
                                "  RUNS  runs of each job, the best of which counts (3)");
    // Both numbers are positional and read in order. A missing one keeps its default, and a value
    // below 1 is refused.
    argumenty.DalsiCislo(rows, 1);
    argumenty.DalsiCislo(runs, 1);
    argumenty.Hotovo();
    // Set before any table is written, since AppendRows stores dates.
    sysutils::InitFormatSettings();
    std::string pattern = (std::filesystem::temp_directory_path() / "dbfvspy-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string dir = pattern;
    int rc = 0;
    try {
        const std::string ours = dir + "/DBDoklad.dbf", empty = dir + "/Prazdny.dbf";
        CreateEmpty(empty);
        // Warm the page cache and the code once; the measured runs follow.
        AppendRows(ours, rows, false);
        // Each measured run recreates the file, so ours ends holding the last run's rows, which
        // the Python side then reads.
        const double append = Best(runs, [&] { return AppendRows(ours, rows, false); });
        long total = 0, found = 0;
        ReadFive(ours, total);
        const double read = Best(runs, [&] { return ReadFive(ours, total); });
        // Run once before the measured runs, so found is set even by the warm-up.
        CountFiltered(ours, found);
        const double filter = Best(runs, [&] { return CountFiltered(ours, found); });
        PythonTimes py = RunPython(empty, ours, rows, runs);

        std::printf("%d rows of DBDoklad (63 fields), best of %d runs\n", rows, runs);
        Report("append (sync off, one flush)", append, py.append);
        Report("open, read five fields of every row", read, py.read);
        Report("open, count a three-condition filter", filter, py.filter);
        // Compared only when Python reported a count. A mismatch is printed but does not change
        // the exit code.
        if (py.found >= 0 && py.found != found)
            std::printf("filter counts differ: engine %ld, python3-dbf %ld\n", found, py.found);

        const int synced = 200;
        // Written to its own file; 200 synced posts keep this step short, and the average per post
        // includes the final flush and close.
        double sync = AppendRows(dir + "/Synced.dbf", synced, true);
        std::printf("one synced post: %.3f ms\n", sync * 1000 / synced);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // Reached on success and after a caught exception alike, so the scratch directory is removed
    // in both cases.
    std::filesystem::remove_all(dir);
    return rc;
}
