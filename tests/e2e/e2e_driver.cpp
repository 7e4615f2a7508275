// The program with a scripted driver: the real program runs on the main thread, the scenario
// named on the command line works its windows from a second thread. Exit code: the program's
// own, or 3 when a step of the scenario failed.
#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/Program.h"
#include "tests/e2e/Cesta.h"

namespace {

std::atomic<bool> aplikaceBezi{false};

void AplikaceVytvorena() { aplikaceBezi = true; }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AplikaceVytvorena)

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: e2e_driver SCENARIO\n";
        return 2;
    }
    const std::string scenar = argv[1];
    std::thread skript([scenar] {
        while (!aplikaceBezi) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        try {
            e2e::Ovladac o;
            e2e::SpustScenar(scenar, o, e2e::ProstrediZPromennych());
        } catch (const std::exception& chyba) {
            std::cerr << "scenario " << scenar << " failed: " << chyba.what() << std::endl;
            std::fflush(nullptr);
            std::_Exit(3);
        }
    });
    char* programArgv[] = {argv[0], nullptr};
    const int kod = SpustProgram(1, programArgv);
    skript.join();
    return kod;
}
