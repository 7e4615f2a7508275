// The table engine and python3-dbf side by side on 20,000 rows of the document table: appends
// with per-row sync off, opening and reading every field of every row, and a filter on three
// fields of the document key. Prints each side's time and the ratio; also what one synced
// post costs. Run: dbf_vs_python_bench [rows]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tables/DefiniceTabulek.h"
#include "platform/dbf/Dbf.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFilterPasses = 5;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Define(dbf::TDbf& t) {
    t.FieldDefs().Clear();
    for (const TStruktura& s : StrukturaDBDoklad())
        t.FieldDefs().Add(s.Jmeno, s.Typ, s.Velikost, s.Presnost);
}

void CreateEmpty(const std::string& path) {
    dbf::TDbf t;
    t.SetTableName(path);
    Define(t);
    t.CreateTable();
}

// The same values python_dbf_side.py writes.
double AppendRows(const std::string& path, int rows, bool sync) {
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    t.SetSyncOnPost(sync);
    const char* names[] = {"Poradi", "IDAdresy",   "Rok",     "CisloDokl", "Prijem",
                           "Sklad",  "TypDokladu", "IDFirmy", "Celkem",    "OdberMisto",
                           "Jmeno",  "Uzavren"};
    std::vector<dbf::TField*> f;
    for (const char* n : names) f.push_back(&t.FieldByName(n));
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        f[0]->SetAsInteger(i % 500);
        f[1]->SetAsInteger(i % 700);
        f[2]->SetAsInteger(2024 + i % 2);
        f[3]->SetAsLargeInt(24000000 + i);
        f[4]->SetAsInteger(i % 2);
        f[5]->SetAsInteger(10 + i % 4);
        f[6]->SetAsInteger(100 + i % 3);
        f[7]->SetAsInteger(i % 3);
        f[8]->SetAsFloat(1250.5);
        f[9]->SetAsString("Hlavni 12, Brno");
        f[10]->SetAsString("Odberatel");
        f[11]->SetAsBoolean(false);
        t.Post();
    }
    t.Flush();
    t.Close();
    return Seconds(start);
}

double ReadAll(const std::string& path) {
    Clock::time_point start = Clock::now();
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    std::vector<dbf::TField*> fields;
    for (int i = 0; i < t.FieldCount(); ++i) fields.push_back(&t.Fields(i));
    long total = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        for (dbf::TField* f : fields) {
            switch (f->DbfType()) {
                case 'C':
                    total += f->AsString().empty() ? 0 : 1;
                    break;
                case 'D':
                    total += f->AsDateTime() != 0 ? 1 : 0;
                    break;
                case 'L':
                    total += f->AsBoolean() ? 1 : 0;
                    break;
                default:
                    total += f->AsFloat() != 0 ? 1 : 0;
            }
        }
    }
    t.Close();
    double s = Seconds(start);
    if (total == 0) std::printf("(nothing read)\n");
    return s;
}

double Filter(const std::string& path, int rows, int passes, long& found) {
    dbf::TDbf t;
    t.SetTableName(path);
    t.Open();
    t.SetFiltered(true);
    Clock::time_point start = Clock::now();
    found = 0;
    for (int p = 0; p < passes; ++p) {
        t.SetFilter("(CisloDokl = " + std::to_string(24000000 + p * 37 % rows) +
                    ") and (Rok = " + std::to_string(2024 + p % 2) +
                    ") and (TypDokladu = " + std::to_string(100 + p % 3) + ")");
        found += t.RecordCount();
    }
    return Seconds(start);
}

struct PythonTimes {
    double append = -1, read = -1, filter = -1;
    long found = -1;
};

PythonTimes RunPython(const std::string& empty, const std::string& full, int rows) {
    PythonTimes times;
    std::string command = "/usr/bin/python3 '" PYTHON_SIDE "' '" + empty + "' '" + full + "' " +
                          std::to_string(rows) + " " + std::to_string(kFilterPasses);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return times;
    char job[32];
    double value = 0;
    while (std::fscanf(pipe, "%31s %lf", job, &value) == 2) {
        std::string name = job;
        if (name == "append") times.append = value;
        if (name == "read") times.read = value;
        if (name == "filter") times.filter = value;
        if (name == "found") times.found = static_cast<long>(value);
    }
    ::pclose(pipe);
    return times;
}

void Report(const char* job, double ours, double python) {
    if (python < 0) {
        std::printf("%-34s engine %9.4f s   python3-dbf failed\n", job, ours);
        return;
    }
    std::printf("%-34s engine %9.4f s   python3-dbf %9.4f s   ratio %6.1fx\n", job, ours, python,
                python / ours);
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    sysutils::InitFormatSettings();
    std::string pattern = (std::filesystem::temp_directory_path() / "dbfvspy-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string dir = pattern;
    int rc = 0;
    try {
        const std::string ours = dir + "/DBDoklad.dbf", theirs = dir + "/PyDoklad.dbf";
        CreateEmpty(ours);
        CreateEmpty(theirs);
        // Warm the page cache and the code once; the measured runs follow.
        std::filesystem::copy_file(ours, dir + "/Warm.dbf");
        AppendRows(dir + "/Warm.dbf", rows, false);
        double append = AppendRows(ours, rows, false);
        ReadAll(ours);
        double read = ReadAll(ours);
        long found = 0;
        Filter(ours, rows, 1, found);
        double filter = Filter(ours, rows, kFilterPasses, found);
        PythonTimes py = RunPython(theirs, ours, rows);

        std::printf("%d rows of DBDoklad (63 fields, sync off for the appends)\n", rows);
        Report("append (sync off, one flush)", append, py.append);
        Report("open and read every field", read, py.read);
        Report("three-condition filter, 5 passes", filter, py.filter);
        if (py.found >= 0 && py.found != found)
            std::printf("filter results differ: engine %ld, python3-dbf %ld\n", found, py.found);

        const int synced = 200;
        CreateEmpty(dir + "/Synced.dbf");
        double sync = AppendRows(dir + "/Synced.dbf", synced, true);
        std::printf("one synced post: %.3f ms\n", sync * 1000 / synced);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    std::filesystem::remove_all(dir);
    return rc;
}
