// startup_bench [DIR] [--runs N]: the whole program started with the large delivery note loaded,
// from exec to the main menu painted, without the time the splash waits beyond the real work to
// keep itself on the screen for its minimum. Each run is a fresh process (this executable again,
// with --child) on the same program directory; the main menu's close question is answered yes.
// DIR holds the note's tables (as `import_bench NOTE.xml DIR` leaves them); without it the large
// note is generated and imported by import_bench beside this executable.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "platform/lcl/Dialogs.h"
#include "platform/winapi/TickCount.h"
#include "tools/notegen/NoteGenerator.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kCilMs = 100.0;
constexpr int kCisloVeskodky = 1234;
constexpr const char* kT0 = "STARTUP_BENCH_T0_NS";

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

fs::path docasnyAdresar;  // the bench's temporary directory, removed on every way out

[[noreturn]] void Konec(const std::string& zprava) {
    std::fprintf(stderr, "startup_bench: %s\n", zprava.c_str());
    if (!docasnyAdresar.empty()) fs::remove_all(docasnyAdresar);
    std::exit(1);
}

// ---- the program's side (--child) ----

struct Mereni {
    int64_t main = 0;       // main() entered
    int64_t menu = 0;       // first paint of the main menu
    int64_t cekaniUvodu = 0;  // the splash's wait for its minimum
    int64_t cpu = 0;        // processor time of the process until the main menu
    double procExecNaMain = -1;  // exec to main() by /proc/self/stat (10 ms steps)
};
Mereni mereni;

// Milliseconds from the exec of this process to now, by the kernel's start time of the process.
double ProcOdExecu() {
    std::ifstream stat("/proc/self/stat");
    std::string obsah((std::istreambuf_iterator<char>(stat)), {});
    const size_t zavorka = obsah.rfind(')');
    if (zavorka == std::string::npos) return -1;
    std::istringstream pole(obsah.substr(zavorka + 2));
    std::string hodnota;
    for (int i = 3; i <= 22 && pole >> hodnota; ++i) {
    }
    const double startTicks = std::strtod(hodnota.c_str(), nullptr);
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const double ted = ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
    return ted - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class SledovaniMenu : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (mereni.menu == 0 && udalost->type() == QEvent::Paint && FrmMainVesk != nullptr) {
            auto* prvek = qobject_cast<QWidget*>(objekt);
            if (prvek != nullptr && prvek->window() == FrmMainVesk) {
                mereni.menu = MonotonicNs();
                timespec ts{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
                mereni.cpu = int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
                QTimer::singleShot(0, [] { FrmMainVesk->Close(); });
            }
        }
        return QObject::eventFilter(objekt, udalost);
    }
};

void SledujMenu() { qApp->installEventFilter(new SledovaniMenu(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(SledujMenu)

int Program(char* jmeno) {
    mereni.main = MonotonicNs();
    mereni.procExecNaMain = ProcOdExecu();
    winapi::SetSleepFunction([](uint32_t ms) {
        const int64_t zacatek = MonotonicNs();
        ::usleep(ms * 1000);
        if (fmStartPGM != nullptr && fmStartPGM->isVisible()) {
            mereni.cekaniUvodu += MonotonicNs() - zacatek;
        }
    });
    lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) {
        if (box.Text == "Opravu ukončit program?" && mereni.menu != 0) return lcl::IDYES;
        Konec("unexpected message box: " + box.Caption + ": " + box.Text);
    });
    char* argv[] = {jmeno, nullptr};
    const int kod = SpustProgram(1, argv);
    if (kod != 0 || mereni.menu == 0) Konec("the program ended without showing the main menu");
    std::printf("%lld %lld %lld %lld %.1f\n", static_cast<long long>(mereni.main),
                static_cast<long long>(mereni.menu), static_cast<long long>(mereni.cekaniUvodu),
                static_cast<long long>(mereni.cpu), mereni.procExecNaMain);
    return 0;
}

// ---- the bench's side ----

void Zapis(const fs::path& cesta, const std::string& obsah) {
    std::ofstream soubor(cesta, std::ios::binary);
    soubor << obsah;
    if (!soubor.flush()) Konec("cannot write " + cesta.string());
}

// Runs argv with the environment changes; returns its standard output, or ends the bench.
std::string Spust(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int roura[2];
    if (::pipe(roura) != 0) Konec("pipe failed");
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, roura[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&akce, roura[0]);
    std::vector<std::string> prostredi(env);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string radek = *e;
        const std::string jmeno = radek.substr(0, radek.find('='));
        const bool prepsano = std::any_of(env.begin(), env.end(), [&](const std::string& z) {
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
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) Konec(argv[0] + " failed");
    return vystup;
}

// The program directory: the note's tables, the sample configuration, connection settings
// with a company (so that the settings dialog does not open).
void PripravAdresar(const fs::path& program, const fs::path& koren, const char* tabulky) {
    fs::create_directories(program);
    if (tabulky != nullptr) {
        for (const auto& soubor : fs::directory_iterator(tabulky)) {
            const std::string pripona = soubor.path().extension().string();
            if (pripona == ".dbf" || pripona == ".mdx") {
                fs::copy_file(soubor.path(), program / soubor.path().filename());
            }
        }
    } else {
        const fs::path importBench = fs::read_symlink("/proc/self/exe").parent_path() / "import_bench";
        if (!fs::exists(importBench)) Konec(importBench.string() + " is not built; build it or name DIR");
        const fs::path poznamka = koren / "Veskodka1234.xml";
        Zapis(poznamka, notegen::GenerateNote(notegen::NoteKind::Large, 1, kCisloVeskodky));
        Spust({importBench.string(), poznamka.string(), program.string()}, {});
        fs::remove(poznamka);
    }
    if (!fs::exists(program / "DBDoklad.dbf")) Konec("no DBDoklad.dbf in the note's tables");
    fs::copy_file(fs::path(VESKODKY_SOURCE_DIR) / "tools/notegen/Veskodky.cfg",
                  program / "Veskodky.cfg", fs::copy_options::overwrite_existing);
    Zapis(program / "Veskodky.ini",
          "[Connect]\r\nFirma=Zkouska\r\nIPAdresa=127.0.0.1\r\nPort=4567\r\nUzivatel=ridic\r\n");
    fs::remove(program / "Spusteno.Dat");
}

struct Beh {
    double celkem;      // exec to menu, splash wait excluded
    double execNaMain;  // spawn to main()
    double procExecNaMain;
    double cekani;      // the splash's wait
    double cpu;         // processor time until the menu
};

double Median(std::vector<double> hodnoty) {
    std::sort(hodnoty.begin(), hodnoty.end());
    return hodnoty[hodnoty.size() / 2];
}

std::string Zatizeni() {
    std::ifstream soubor("/proc/loadavg");
    std::string jedna;
    soubor >> jedna;
    return jedna.empty() ? "unknown" : jedna;
}

int Bench(int argc, char** argv) {
    const char* tabulky = nullptr;
    int behu = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            behu = std::max(1, std::atoi(argv[++i]));
        } else if (argv[i][0] != '-' && tabulky == nullptr) {
            tabulky = argv[i];
        } else {
            std::fprintf(stderr, "Usage: startup_bench [DIR] [--runs N]\n");
            return 2;
        }
    }
    std::string vzor = (fs::temp_directory_path() / "startup_bench_XXXXXX").string();
    if (::mkdtemp(vzor.data()) == nullptr) Konec("cannot make a temporary directory");
    const fs::path koren = vzor;
    docasnyAdresar = koren;
    const fs::path program = koren / "program";
    const fs::path beh = koren / "run";
    const fs::path domov = koren / "home";
    fs::create_directories(domov);
    fs::create_directories(beh);
    fs::permissions(beh, fs::perms::owner_all, fs::perm_options::replace);
    PripravAdresar(program, koren, tabulky);

    const std::string ja = fs::read_symlink("/proc/self/exe").string();
    std::vector<Beh> vysledky;
    for (int i = 0; i < behu; ++i) {
        const int64_t t0 = MonotonicNs();
        const std::string vystup =
            Spust({ja, "--child"},
                  {"VESKODKY_HOME=" + program.string(), "XDG_RUNTIME_DIR=" + beh.string(),
                   "HOME=" + domov.string(), "XDG_CONFIG_HOME=" + (domov / ".config").string(),
                   "QT_QPA_PLATFORM=offscreen", std::string(kT0) + "=" + std::to_string(t0)});
        long long tMain = 0, tMenu = 0, cekani = 0, cpu = 0;
        double proc = -1;
        if (std::sscanf(vystup.c_str(), "%lld %lld %lld %lld %lf", &tMain, &tMenu, &cekani, &cpu,
                        &proc) != 5) {
            Konec("no measurement from the program: " + vystup);
        }
        Beh b{Ms(tMenu - t0 - cekani), Ms(tMain - t0), proc, Ms(cekani), Ms(cpu)};
        std::printf("run %d: exec to main menu %.1f ms (exec to main() %.1f ms, by /proc %.0f ms; "
                    "processor time %.1f ms; splash wait excluded: %.1f ms)\n",
                    i + 1, b.celkem, b.execNaMain, b.procExecNaMain, b.cpu, b.cekani);
        vysledky.push_back(b);
    }
    std::vector<double> celkem, execNaMain, cpu;
    for (const Beh& b : vysledky) {
        celkem.push_back(b.celkem);
        execNaMain.push_back(b.execNaMain);
        cpu.push_back(b.cpu);
    }
    const double median = Median(celkem);
    std::printf("exec to main(): median %.1f ms; processor time to the main menu: median %.1f ms; "
                "load average %s on %ld processors\n",
                Median(execNaMain), Median(cpu), Zatizeni().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("start-up with the large note, exec to main menu, splash wait excluded: "
                "median %.1f ms, min %.1f ms, max %.1f ms over %d runs; target %.0f ms: %s\n",
                median, *std::min_element(celkem.begin(), celkem.end()),
                *std::max_element(celkem.begin(), celkem.end()), behu, kCilMs,
                median < kCilMs ? "met" : "NOT met");
    fs::remove_all(koren);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0) return Program(argv[0]);
    return Bench(argc, argv);
}
