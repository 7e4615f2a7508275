/*
 * Helpers for benches that run the whole program as child processes. DocasnyAdresar records the
 * one scratch directory in a file-level path, and Konec and SmazDocasnyAdresar remove it, so every
 * failure path cleans up. Spust runs a child with an adjusted environment and collects its
 * standard output. PripravAdresar fills a program directory either from existing tables or by
 * generating and importing the large note. The remaining functions read the clocks, parse
 * arguments and reduce measurements.
 */
#include "bench/BehProgramu.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/Argumenty.h"
#include "tools/notegen/NoteGenerator.h"

extern char** environ;

namespace fs = std::filesystem;

namespace bench {

namespace {

// The number given to the generated note.
constexpr int kCisloVeskodky = 1234;

fs::path docasny;  // removed on every way out

int64_t Hodiny(clockid_t hodiny) {
    timespec ts{};
    clock_gettime(hodiny, &ts);
    // Seconds and nanoseconds combined in 64 bits; this range covers centuries.
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void Zapis(const fs::path& cesta, const std::string& obsah) {
    std::ofstream soubor(cesta, std::ios::binary);
    soubor << obsah;
    // The flush result checks the whole write, so a full disk ends the bench instead of leaving a
    // short file.
    if (!soubor.flush()) Konec("cannot write " + cesta.string());
}

}  // namespace

int64_t MonotonicNs() { return Hodiny(CLOCK_MONOTONIC); }
int64_t ThreadCpuNs() { return Hodiny(CLOCK_THREAD_CPUTIME_ID); }
double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

fs::path DocasnyAdresar(const std::string& jmeno) {
    // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable
    // string.
    std::string vzor = (fs::temp_directory_path() / (jmeno + "_XXXXXX")).string();
    if (::mkdtemp(vzor.data()) == nullptr) Konec("cannot make a temporary directory");
    docasny = vzor;
    return docasny;
}

void SmazDocasnyAdresar() {
    if (docasny.empty()) return;
    std::error_code chyba;
    // The error_code overload does not throw, so cleanup inside Konec cannot fail again.
    fs::remove_all(docasny, chyba);
    // Cleared so a second call, such as Konec after an explicit cleanup, does nothing.
    docasny.clear();
}

void Konec(const std::string& zprava) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, zprava.c_str());
    SmazDocasnyAdresar();
    std::exit(1);
}

std::string Spust(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int roura[2];
    if (::pipe(roura) != 0) Konec("pipe failed");
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    // The child writes its standard output into the pipe. Its copy of the read end is closed; its
    // error output is inherited.
    posix_spawn_file_actions_adddup2(&akce, roura[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&akce, roura[0]);
    // The given entries come first, then every inherited entry whose name they do not set.
    std::vector<std::string> prostredi(env);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string radek = *e;
        const std::string jmeno = radek.substr(0, radek.find('='));
        const bool prepsano = std::any_of(env.begin(), env.end(), [&](const std::string& z) {
            // Matching "NAME=" as a prefix keeps PATH from also matching PATHX.
            return z.compare(0, jmeno.size() + 1, jmeno + "=") == 0;
        });
        if (!prepsano) prostredi.push_back(radek);
    }
    std::vector<char*> a, p;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    for (const auto& s : prostredi) p.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    p.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path to the executable.
    const int chyba = posix_spawn(&pid, a[0], &akce, nullptr, a.data(), p.data());
    posix_spawn_file_actions_destroy(&akce);
    ::close(roura[1]);
    if (chyba != 0) Konec("cannot start " + argv[0] + ": " + std::strerror(chyba));
    std::string vystup;
    char buf[4096];
    for (ssize_t n; (n = ::read(roura[0], buf, sizeof buf)) > 0;) vystup.append(buf, n);
    ::close(roura[0]);
    int stav = 0;
    ::waitpid(pid, &stav, 0);
    // A nonzero exit code or death by a signal ends the bench.
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) Konec(argv[0] + " failed");
    return vystup;
}

void PripravAdresar(const fs::path& program, const fs::path& koren, const char* tabulky) {
    fs::create_directories(program);
    if (tabulky != nullptr) {
        for (const auto& soubor : fs::directory_iterator(tabulky)) {
            const std::string pripona = soubor.path().extension().string();
            if (pripona == ".dbf" || pripona == ".mdx") {
                // Only tables and their index files are copied; other files in the directory are
                // ignored.
                fs::copy_file(soubor.path(), program / soubor.path().filename());
            }
        }
    } else {
        const fs::path importBench =
            fs::read_symlink("/proc/self/exe").parent_path() / "import_bench";
        if (!fs::exists(importBench))
            Konec(importBench.string() + " is not built; build it or name DIR");
        const fs::path poznamka = koren / "Veskodka1234.xml";
        Zapis(poznamka, notegen::GenerateNote(notegen::NoteKind::Large, 1, kCisloVeskodky));
        Spust({importBench.string(), poznamka.string(), program.string()}, {});
        fs::remove(poznamka);
    }
    // Checked for both sources, because a wrong directory name or a failed import would otherwise
    // show up only later.
    if (!fs::exists(program / "DBDoklad.dbf")) Konec("no DBDoklad.dbf in the note's tables");
    fs::copy_file(fs::path(VESKODKY_SOURCE_DIR) / "tools/notegen/Veskodky.cfg",
                  program / "Veskodky.cfg", fs::copy_options::overwrite_existing);
    Zapis(program / "Veskodky.ini",
          "[Connect]\r\nFirma=Zkouska\r\nIPAdresa=127.0.0.1\r\nPort=4567\r\nUzivatel=ridic\r\n");
    fs::remove(program / "Spusteno.Dat");
}

void CtiArgumenty(int argc, char** argv, const char*& tabulky, int& behu) {
    TArgumenty argumenty(argc, argv,
                         "[DIR] [--runs N]\n"
                         "  DIR       the note's tables, as `import_bench NOTE.xml DIR` leaves\n"
                         "            them; without it the large note is generated and imported\n"
                         "  --runs N  how many times each measurement is made (" +
                             std::to_string(behu) + ")");
    argumenty.Volba("--runs", behu, 1);
    tabulky = argumenty.Dalsi();
    argumenty.Hotovo();
}

double Median(std::vector<double> hodnoty) {
    if (hodnoty.empty()) return 0;
    std::sort(hodnoty.begin(), hodnoty.end());
    // For an even count this takes the upper middle value: {1,2,3,4} gives index 2, so 3. The copy
    // taken by value is sorted, not the caller's vector.
    return hodnoty[hodnoty.size() / 2];
}

double Nejhorsi(const std::vector<double>& hodnoty) {
    return hodnoty.empty() ? 0 : *std::max_element(hodnoty.begin(), hodnoty.end());
}

std::string Zatizeni() {
    std::ifstream soubor("/proc/loadavg");
    std::string jedna;
    soubor >> jedna;
    // The first field of /proc/loadavg; it is empty when the file cannot be read.
    return jedna.empty() ? "unknown" : jedna;
}

}  // namespace bench
