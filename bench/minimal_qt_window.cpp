// minimal_qt_window: the floor of startup_bench, a bare Qt Widgets program that shows one
// 240x320 window of eight buttons, prints the monotonic clock (ns) at its first paint and exits.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "bench/Argumenty.h"

namespace {

class PrvniMalovani : public QObject {
  public:
    explicit PrvniMalovani(QWidget* okno) : QObject(okno), okno_(okno) {}

  protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (!hotovo_ && udalost->type() == QEvent::Paint && objekt->isWidgetType() &&
            static_cast<QWidget*>(objekt)->window() == okno_) {
            hotovo_ = true;
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(objekt, udalost);
    }

  private:
    QWidget* okno_;
    bool hotovo_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Qt's own settings come from the environment (QT_QPA_PLATFORM and the like).
    bench::TArgumenty(argc, argv,
                      "\n  takes no arguments; startup_bench runs it as the floor of its start-up")
        .Hotovo();
    QApplication aplikace(argc, argv);
    QWidget okno;
    okno.resize(240, 320);
    auto* sloupec = new QVBoxLayout(&okno);
    for (int i = 1; i <= 8; ++i) sloupec->addWidget(new QPushButton(QString("Button%1").arg(i)));
    aplikace.installEventFilter(new PrvniMalovani(&okno));
    okno.show();
    return aplikace.exec();
}
