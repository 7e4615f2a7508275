// taps_bench [DIR] [--runs N]: the taps a driver makes on the large delivery note, each through
// the real forms of the whole program as it runs (its message loop, all its screens): the
// document list opening, the document menu opening on a document, the returned-packaging grid
// opening, the packaging account opening, a booking posted in that grid, a payment posted, a
// move to the next document. A tap is timed from the click or key until the screen it changes
// has painted and the program has nothing left to do; each is made N times (20 by default),
// each round on another document, and the median and the worst are printed with the processor
// time of the median. DIR holds the note's tables (as `import_bench NOTE.xml DIR` leaves them);
// without it the large note is generated and imported by import_bench beside this executable.
#include <stdlib.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Program.h"
#include "bench/BehProgramu.h"
#include "core/app/Main.h"
#include "core/datamodule/DataModule1.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/winapi/TickCount.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCilMs = 30.0;
constexpr int64_t kNejdeleNs = 20'000'000'000;  // a tap that has not painted by then failed

struct Klepnuti {
    explicit Klepnuti(const char* jmeno) : nazev(jmeno) {}
    const char* nazev;
    std::vector<double> ms;   // click to painted and idle
    std::vector<double> cpu;  // processor time of the GUI thread meanwhile
};

int behu = 20;
int otazekPlatby = 0;      // the cash receipt's "amount differs" question, answered yes
int varovaniVraceni = 0;   // the posting rule's warnings, answered OK

// Notes a paint of any widget of the watched window.
class HlidacMalovani : public QObject {
  public:
    using QObject::QObject;
    QWidget* okno = nullptr;
    bool namalovano = false;

  protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::Paint && okno != nullptr && objekt->isWidgetType() &&
            static_cast<QWidget*>(objekt)->window() == okno) {
            namalovano = true;
        }
        return QObject::eventFilter(objekt, udalost);
    }
};
HlidacMalovani* hlidac = nullptr;

// Runs the pending work until the window has painted, then what that left behind.
void Dokonci(QWidget* okno, const char* co) {
    const int64_t konec = bench::MonotonicNs() + kNejdeleNs;
    while (!hlidac->namalovano) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (hlidac->namalovano) break;
        if (bench::MonotonicNs() > konec) {
            bench::Konec(std::string(co) + ": the window \"" +
                         okno->windowTitle().toStdString() + "\" did not paint");
        }
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One tap: the action, then the wait for okno's paint.
void Zmer(Klepnuti& klepnuti, QWidget* okno, const std::function<void()>& akce) {
    hlidac->okno = okno;
    hlidac->namalovano = false;
    const int64_t t0 = bench::MonotonicNs();
    const int64_t c0 = bench::ThreadCpuNs();
    akce();
    Dokonci(okno, klepnuti.nazev);
    klepnuti.ms.push_back(bench::Ms(bench::MonotonicNs() - t0));
    klepnuti.cpu.push_back(bench::Ms(bench::ThreadCpuNs() - c0));
    hlidac->okno = nullptr;
}

// A step between the taps, not timed: done, with what it sets off, before the next tap.
void Udelej(const std::function<void()>& akce) {
    akce();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Klepni(QPushButton* tlacitko) {
    if (!tlacitko->isVisible() || !tlacitko->isEnabled()) {
        bench::Konec("the button \"" + tlacitko->text().toStdString() + "\" cannot be tapped");
    }
    QTest::mouseClick(tlacitko, Qt::LeftButton);
}

void Klavesa(QWidget* okno, Qt::Key klavesa) { QTest::keyClick(okno->windowHandle(), klavesa); }

void Over(bool podminka, const std::string& co) {
    if (!podminka) bench::Konec("check failed: " + co);
}

dbf::TDbf& Doklad() { return DataModule1->DBDoklad; }

void Vypis(const std::vector<Klepnuti>& klepnuti) {
    std::printf("taps on the large note, %d of each; load average %s on %ld processors\n", behu,
                bench::Zatizeni().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    bool splneno = true;
    for (const Klepnuti& k : klepnuti) {
        const double median = bench::Median(k.ms);
        splneno = splneno && median < kCilMs;
        std::printf("%-44s median %6.1f ms, worst %6.1f ms (processor time: median %6.1f ms)\n",
                    k.nazev, median, bench::Nejhorsi(k.ms), bench::Median(k.cpu));
    }
    std::printf("boxes answered: %d cash receipt questions, %d returned-packaging warnings\n",
                otazekPlatby, varovaniVraceni);
    std::printf("target: median under %.0f ms for each tap: %s\n", kCilMs,
                splneno ? "met" : "NOT met");
}

void Klepej() {
    Klepnuti seznam{"document list opens"}, menu{"document menu opens on a document"},
        obaly{"returned-packaging grid opens"}, konto{"packaging account opens"},
        vraceni{"booking posted (quantity typed, Enter)"}, platba{"payment posted (OK)"},
        dalsi{"move to the next document"};
    TFrmMainVesk* hlavni = FrmMainVesk;
    const int dokladu = Doklad().RecordCount();
    Over(dokladu > 2 * behu, "the note has documents enough");
    for (int kolo = 0; kolo < behu; ++kolo) {
        Zmer(seznam, DokladForm, [&] { Klepni(hlavni->Button1); });
        Over(DokladForm->isVisible(), "the document list is shown");
        // Each round on its own document, spread over the list.
        Udelej([&] { Doklad().SetRecNo(1 + kolo * (dokladu / behu)); });
        Over(Doklad().FieldByName("IDADRESY").AsInteger() >= 0, "the document has a customer");

        Zmer(menu, MenuDokladForm, [&] { Klepni(DokladForm->Button1); });
        Over(DataModule1->DBAdresy.RecordCount() == 1, "the customer's address selected");

        Zmer(obaly, VraceneObalyForm, [&] { Klepni(MenuDokladForm->Button2); });
        dbf::TDbf& vracene = DataModule1->DBVraceneObaly;
        Over(vracene.RecordCount() > 0, "the document has returned-packaging rows");
        const double predtim = vracene.FieldByName("Vraceno").AsFloat();
        const double cena = vracene.FieldByName("CenaKAR").AsFloat();
        const double zaObalyPredtim = Doklad().FieldByName("ZaObaly").AsFloat();
        const int varovaniPredtim = varovaniVraceni;
        Zmer(vraceni, VraceneObalyForm, [&] {
            Klavesa(VraceneObalyForm, Qt::Key_1);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Klavesa(VraceneObalyForm, Qt::Key_Return);
        });
        Over(vracene.State() == dbf::TDataSetState::dsBrowse, "the booking is posted");
        Over(vracene.RecNo() == std::min(2, vracene.RecordCount()), "Enter moved one row down");
        vracene.First();
        Over(varovaniVraceni != varovaniPredtim ||
                 (vracene.FieldByName("Vraceno").AsFloat() == 1 && predtim != 1 &&
                  std::fabs(Doklad().FieldByName("ZaObaly").AsFloat() - zaObalyPredtim -
                            (1 - predtim) * cena) < 0.005),
             "the quantity booked into the row and the document");
        Udelej([&] { Klepni(VraceneObalyForm->Button2); });

        Zmer(konto, ObaloveKontoForm, [&] { Klepni(MenuDokladForm->Button4); });
        Over(DataModule1->DBObalKonto.RecordCount() > 0, "the customer's account rows");
        Udelej([&] { Klepni(ObaloveKontoForm->Button2); });

        Udelej([&] { Klepni(MenuDokladForm->Button3); });
        const double zaplacenoPredtim = Doklad().FieldByName("Zaplaceno").AsFloat();
        Zmer(platba, MenuDokladForm, [&] { Klepni(PrijemHotForm->Button1); });
        Over(!PrijemHotForm->isVisible(), "the cash receipt closed");
        Over(Doklad().FieldByName("Zaplaceno").AsFloat() != zaplacenoPredtim, "the payment stored");

        const int predtimDoklad = Doklad().RecNo();
        Zmer(dalsi, MenuDokladForm, [&] { Klavesa(MenuDokladForm, Qt::Key_Right); });
        Over(Doklad().RecNo() == predtimDoklad + 1, "the next document");

        Udelej([&] { Klepni(MenuDokladForm->Button6); });
        Udelej([&] { Klepni(DokladForm->Button2); });
    }
    Vypis({seznam, menu, obaly, konto, vraceni, platba, dalsi});
    hlavni->Close();
}

// The main menu's first paint starts the taps.
class ZacatekKlepani : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (!zacato_ && udalost->type() == QEvent::Paint && FrmMainVesk != nullptr &&
            objekt->isWidgetType() && static_cast<QWidget*>(objekt)->window() == FrmMainVesk) {
            zacato_ = true;
            QTimer::singleShot(0, [] { Klepej(); });
        }
        return QObject::eventFilter(objekt, udalost);
    }

  private:
    bool zacato_ = false;
};

void SledujProgram() {
    qApp->installEventFilter(new ZacatekKlepani(qApp));
    hlidac = new HlidacMalovani(qApp);
    qApp->installEventFilter(hlidac);
}
Q_COREAPP_STARTUP_FUNCTION(SledujProgram)

// The offscreen platform's notes on what it cannot do with a window say nothing about the taps.
QtMessageHandler puvodniZpravy = nullptr;
void ZpravaQt(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support "))) return;
    if (puvodniZpravy != nullptr) puvodniZpravy(typ, kontext, text);
}

}  // namespace

int main(int argc, char** argv) {
    const char* tabulky = nullptr;
    bench::CtiArgumenty(argc, argv, tabulky, behu);
    const fs::path koren = bench::DocasnyAdresar("taps_bench");
    const fs::path program = koren / "program";
    const fs::path beh = koren / "run";
    fs::create_directories(beh);
    fs::permissions(beh, fs::perms::owner_all, fs::perm_options::replace);
    bench::PripravAdresar(program, koren, tabulky);
    ::setenv("VESKODKY_HOME", program.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", beh.c_str(), 1);
    ::setenv("HOME", koren.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (koren / ".config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    puvodniZpravy = qInstallMessageHandler(ZpravaQt);
    winapi::SetSleepFunction([](uint32_t) {});  // the splash's minimum time is not waited out
    lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) {
        if (box.Text == "Opravu ukončit program?") return lcl::IDYES;
        if (box.Caption == "Příjem hotovosti" && box.Text.rfind("Částka ", 0) == 0) {
            ++otazekPlatby;
            return lcl::IDYES;
        }
        if (box.Caption == "Vrácení obalů") {
            ++varovaniVraceni;
            return lcl::IDOK;
        }
        bench::Konec("unexpected message box: " + box.Caption + ": " + box.Text);
    });
    char* programArgv[] = {argv[0], nullptr};
    const int kod = SpustProgram(1, programArgv);
    bench::SmazDocasnyAdresar();
    return kod;
}
