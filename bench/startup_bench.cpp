// startup_bench [DIR] [--runs N]: the whole program started with the large delivery note loaded,
// from exec to the main menu painted, without the time the splash waits beyond the real work to
// keep itself on the screen for its minimum; in turns with it, minimal_qt_window (a bare Qt
// Widgets program: one 240x320 window of eight buttons, from exec to its first paint). Prints
// both medians, their ratio, and the medians of the program's phases. Each run is a fresh
// process (this executable again, with --child) on the same program directory; the main
// menu's close question is answered yes. DIR holds the note's tables (as `import_bench NOTE.xml
// DIR` leaves them); without it the large note is generated and imported by import_bench
// beside this executable.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "bench/BehProgramu.h"
#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "platform/winapi/TickCount.h"

namespace fs = std::filesystem;
using bench::Konec;
using bench::Median;
using bench::MonotonicNs;
using bench::Ms;

namespace {

constexpr double kCilPomer = 2.0;

// ---- the program's side (--child) ----

// The moments of one start, by the monotonic clock; 0 when not reached.
struct Mereni {
    int64_t main = 0;           // main() entered
    int64_t aplikace = 0;       // the application object made
    int64_t modulZacal = 0;     // the data module past its log, run marker and calculator
    int64_t tabulky = 0;        // table files created when missing, the seven tables open
    int64_t kontrola = 0;       // the integrity check of the table files done
    int64_t uvod = 0;           // the splash painted
    int64_t indexy = 0;         // the index rebuild done (the splash's wait begins)
    int64_t uvodSkryt = 0;      // the splash closed
    int64_t menuZobrazeno = 0;  // the main menu shown
    int64_t menu = 0;           // first paint of the main menu
    int64_t cekaniUvodu = 0;    // the splash's wait for its minimum
    int64_t cpu = 0;            // processor time of the process until the main menu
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

void Zaznamenej(int64_t& okamzik) {
    if (okamzik == 0) okamzik = MonotonicNs();
}

class SledovaniStartu : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        const QEvent::Type typ = udalost->type();
        if (typ == QEvent::Hide && fmStartPGM != nullptr && objekt == fmStartPGM) {
            Zaznamenej(mereni.uvodSkryt);
        } else if (typ == QEvent::Show && FrmMainVesk != nullptr && objekt == FrmMainVesk) {
            Zaznamenej(mereni.menuZobrazeno);
        } else if (typ == QEvent::Paint && objekt->isWidgetType()) {
            QWidget* okno = static_cast<QWidget*>(objekt)->window();
            if (fmStartPGM != nullptr && okno == fmStartPGM) Zaznamenej(mereni.uvod);
            if (mereni.menu == 0 && FrmMainVesk != nullptr && okno == FrmMainVesk) {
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

void SledujStart() {
    Zaznamenej(mereni.aplikace);
    qApp->installEventFilter(new SledovaniStartu(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(SledujStart)

int Program(char* jmeno) {
    mereni.main = MonotonicNs();
    mereni.procExecNaMain = ProcOdExecu();
    TDataModule1::PoKrokuSpusteni = [](int krok) {
        if (krok == 7) mereni.modulZacal = MonotonicNs();
        if (krok == 17) mereni.tabulky = MonotonicNs();
        if (krok == 19) mereni.kontrola = MonotonicNs();
    };
    winapi::SetSleepFunction([](uint32_t ms) {
        const int64_t zacatek = MonotonicNs();
        if (fmStartPGM != nullptr && fmStartPGM->isVisible()) Zaznamenej(mereni.indexy);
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
    if (mereni.indexy == 0) mereni.indexy = mereni.uvodSkryt;  // the rebuild outlasted the minimum
    const Mereni& m = mereni;
    std::printf("%lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %.1f\n",
                static_cast<long long>(m.main), static_cast<long long>(m.aplikace),
                static_cast<long long>(m.modulZacal), static_cast<long long>(m.tabulky),
                static_cast<long long>(m.kontrola), static_cast<long long>(m.uvod),
                static_cast<long long>(m.indexy), static_cast<long long>(m.uvodSkryt),
                static_cast<long long>(m.menuZobrazeno), static_cast<long long>(m.menu),
                static_cast<long long>(m.cekaniUvodu), static_cast<long long>(m.cpu),
                m.procExecNaMain);
    return 0;
}

// ---- the bench's side ----

// The phases of a start, each from the previous moment to its own.
constexpr const char* kFaze[] = {
    "exec to main()",
    "main() to the application object",
    "data module: log, run marker, calculator",
    "data module: settings, table files opened",
    "data module: integrity check of the tables",
    "main menu made, splash painted",
    "index rebuild",
    "splash closed (its wait excluded)",
    "the twelve other forms made",
    "main menu shown to its first paint",
};
constexpr int kPocetFazi = sizeof kFaze / sizeof kFaze[0];

struct Beh {
    double celkem;      // exec to menu, splash wait excluded
    double procExecNaMain;
    double cekani;      // the splash's wait
    double cpu;         // processor time until the menu
    double faze[kPocetFazi];
};

Beh BehProgramu(const std::string& ja, const std::vector<std::string>& prostredi) {
    const int64_t t0 = MonotonicNs();
    const std::string vystup = bench::Spust({ja, "--child"}, prostredi);
    long long t[12] = {};
    double proc = -1;
    if (std::sscanf(vystup.c_str(),
                    "%lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lf", &t[0], &t[1],
                    &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10], &t[11],
                    &proc) != 13) {
        Konec("no measurement from the program: " + vystup);
    }
    const long long cekani = t[10];
    Beh b{Ms(t[9] - t0 - cekani), proc, Ms(cekani), Ms(t[11]), {}};
    int64_t predtim = t0;
    for (int i = 0; i < kPocetFazi; ++i) {
        int64_t okamzik = t[i];
        if (i >= 7) okamzik -= cekani;  // the phases after the splash's wait
        b.faze[i] = okamzik == 0 ? 0 : Ms(okamzik - predtim);
        if (okamzik != 0) predtim = okamzik;
    }
    return b;
}

double BehOkna(const std::string& okno, const std::vector<std::string>& prostredi) {
    const int64_t t0 = MonotonicNs();
    const std::string vystup = bench::Spust({okno}, prostredi);
    long long namalovano = 0;
    if (std::sscanf(vystup.c_str(), "%lld", &namalovano) != 1) {
        Konec("no measurement from minimal_qt_window: " + vystup);
    }
    return Ms(namalovano - t0);
}

int Bench(int argc, char** argv) {
    const char* tabulky = nullptr;
    int behu = 7;
    bench::CtiArgumenty(argc, argv, tabulky, behu);
    const fs::path ja = fs::read_symlink("/proc/self/exe");
    const fs::path okno = ja.parent_path() / "minimal_qt_window";
    if (!fs::exists(okno)) Konec(okno.string() + " is not built");
    const fs::path koren = bench::DocasnyAdresar("startup_bench");
    const fs::path program = koren / "program";
    const fs::path beh = koren / "run";
    const fs::path domov = koren / "home";
    fs::create_directories(domov);
    fs::create_directories(beh);
    fs::permissions(beh, fs::perms::owner_all, fs::perm_options::replace);
    bench::PripravAdresar(program, koren, tabulky);

    const std::vector<std::string> prostredi = {
        "VESKODKY_HOME=" + program.string(), "XDG_RUNTIME_DIR=" + beh.string(),
        "HOME=" + domov.string(), "XDG_CONFIG_HOME=" + (domov / ".config").string(),
        "QT_QPA_PLATFORM=offscreen"};
    std::vector<Beh> vysledky;
    std::vector<double> okna;
    for (int i = 0; i < behu; ++i) {
        const Beh b = BehProgramu(ja.string(), prostredi);
        const double o = BehOkna(okno.string(), prostredi);
        std::printf("run %d: program %.1f ms (exec to main() by /proc %.0f ms; processor time "
                    "%.1f ms; splash wait excluded: %.1f ms); minimal Qt window %.1f ms\n",
                    i + 1, b.celkem, b.procExecNaMain, b.cpu, b.cekani, o);
        vysledky.push_back(b);
        okna.push_back(o);
    }
    std::vector<double> celkem, cpu;
    for (const Beh& b : vysledky) {
        celkem.push_back(b.celkem);
        cpu.push_back(b.cpu);
    }
    std::printf("phases of the program's start, medians:\n");
    for (int f = 0; f < kPocetFazi; ++f) {
        std::vector<double> hodnoty;
        for (const Beh& b : vysledky) hodnoty.push_back(b.faze[f]);
        std::printf("  %-44s %6.1f ms\n", kFaze[f], Median(hodnoty));
    }
    const double median = Median(celkem);
    const double medianOkna = Median(okna);
    const double pomer = median / medianOkna;
    std::printf("processor time to the main menu: median %.1f ms; load average %s on %ld "
                "processors\n",
                Median(cpu), bench::Zatizeni().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("start-up with the large note, exec to main menu, splash wait excluded: median "
                "%.1f ms (min %.1f, max %.1f); minimal Qt window: median %.1f ms (min %.1f, max "
                "%.1f); %d runs each\n",
                median, *std::min_element(celkem.begin(), celkem.end()), bench::Nejhorsi(celkem),
                medianOkna, *std::min_element(okna.begin(), okna.end()), bench::Nejhorsi(okna),
                behu);
    std::printf("program / minimal Qt window: %.2f; target %.1f: %s\n", pomer, kCilPomer,
                pomer <= kCilPomer ? "met" : "NOT met");
    bench::SmazDocasnyAdresar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0) return Program(argv[0]);
    return Bench(argc, argv);
}
