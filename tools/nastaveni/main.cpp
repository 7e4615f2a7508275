// VeskodkyNastaveni: the maintainers' tool for the secrets of the program directory.
//   VeskodkyNastaveni servis [dir]          sets the two service values of the field lock
//   VeskodkyNastaveni heslo                 prints the protected form of a password
//   VeskodkyNastaveni prednastaveni [dir]   protects the plain passwords of Prednastaveni.ini
// Values are read from standard input (without echo on a terminal), never from the command
// line, so that they do not show in the process list or the shell history. The program
// directory is dir, else $VESKODKY_HOME, else the directory of this tool.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/settings/ChraneneHeslo.h"
#include "core/settings/Pripojeni.h"
#include "core/settings/ServisniHodnoty.h"
#include "platform/sysutils/SysUtils.h"

namespace {

int Usage() {
    std::cerr << "Použití:\n"
                 "  VeskodkyNastaveni servis [adresář]         nastaví servisní firmu a ID řidiče\n"
                 "  VeskodkyNastaveni heslo                    vypíše chráněný tvar hesla\n"
                 "  VeskodkyNastaveni prednastaveni [adresář]  ochrání hesla v Prednastaveni.ini\n"
                 "Hodnoty se čtou ze standardního vstupu, po jedné na řádek.\n";
    return 2;
}

std::string ProgramDirectory(int argc, char** argv) {
    std::string dir;
    if (argc > 2)
        dir = argv[2];
    else if (const char* home = std::getenv("VESKODKY_HOME"); home && *home)
        dir = home;
    else
        dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    if (dir.back() != '/') dir += '/';
    return dir;
}

// One line of standard input, echo switched off while a terminal types it.
std::string ReadSecret(const char* prompt) {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!got) throw sysutils::Exception("Chybí vstup.");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int SetServiceValues(const std::string& dir) {
    const std::string firma = ReadSecret("Servisní firma: ");
    const std::string idRidice = ReadSecret("Servisní ID řidiče: ");
    if (firma.empty() || idRidice.empty())
        throw sysutils::Exception("Servisní hodnoty nesmějí být prázdné.");
    TServisniHodnoty::Uloz(dir, firma, idRidice);
    std::cout << "Servisní hodnoty uloženy do " << dir << ServisniHodnotySoubor << ".\n";
    return 0;
}

int PrintProtectedPassword() {
    std::cout << ChranHeslo(ReadSecret("Heslo: ")) << "\n";
    return 0;
}

int ProtectPresets(const std::string& dir) {
    const int changed = ChranHeslaPrednastaveni(dir + SouborPrednastaveni);
    std::cout << "Chráněno hesel: " << changed << " (" << dir << SouborPrednastaveni << ").\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "servis") return SetServiceValues(ProgramDirectory(argc, argv));
        if (command == "heslo" && argc == 2) return PrintProtectedPassword();
        if (command == "prednastaveni") return ProtectPresets(ProgramDirectory(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "Chyba: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
