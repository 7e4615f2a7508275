/*
 * Parses a bench's command line by marking each argument as read once something takes it. The
 * constructor copies argv without the program name and exits at once on any help flag. Volba
 * consumes an option together with its value, Dalsi hands out the remaining arguments in order,
 * and Hotovo refuses anything left over. Every error goes through Chyba, which prints the usage
 * and exits with 2.
 */
#include "bench/Argumenty.h"

#include <errno.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

bool Napoveda(const std::string& argument) { return argument == "--help" || argument == "-h"; }

void Vypis(std::FILE* kam, const std::string& pouziti) {
    // program_invocation_short_name is the glibc name of the running program without its
    // directory.
    std::fprintf(kam, "Usage: %s %s\n", program_invocation_short_name, pouziti.c_str());
}

}  // namespace

TArgumenty::TArgumenty(int argc, char** argv, std::string pouziti)
    : argumenty_(argv + 1, argv + argc), precteny_(argumenty_.size()), pouziti_(pouziti) {
    for (const std::string& argument : argumenty_) {
        // Help is honoured wherever it appears, even after arguments that would be refused.
        if (!Napoveda(argument)) continue;
        Vypis(stdout, pouziti_);
        std::exit(0);
    }
}

void TArgumenty::Chyba(const std::string& co) const {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, co.c_str());
    Vypis(stderr, pouziti_);
    std::exit(2);
}

int TArgumenty::Cislo(const char* text, int nejmene) const {
    int hodnota = 0;
    const char* konec = text + std::strlen(text);
    const auto [kde, chyba] = std::from_chars(text, konec, hodnota);
    // The whole text must be consumed: "12x" stops at 'x', so kde != konec. An empty text fails
    // through konec == text, and a value too large for int fails through the error code.
    if (chyba != std::errc() || kde != konec || konec == text) {
        Chyba(std::string("'") + text + "' is not a whole number");
    }
    if (hodnota < nejmene) {
        Chyba(std::string("'") + text + "' is less than " + std::to_string(nejmene));
    }
    return hodnota;
}

void TArgumenty::Volba(const char* jmeno, int& hodnota, int nejmene) {
    for (size_t i = 0; i < argumenty_.size(); ++i) {
        // Every occurrence is handled, so with "--runs 3 --runs 5" the value ends as 5. Both the
        // name and its value are marked read, so Dalsi and Hotovo skip them.
        if (precteny_[i] || argumenty_[i] != jmeno) continue;
        if (i + 1 == argumenty_.size()) Chyba(std::string(jmeno) + " needs a value");
        hodnota = Cislo(argumenty_[i + 1].c_str(), nejmene);
        precteny_[i] = precteny_[i + 1] = true;
    }
}

const char* TArgumenty::Dalsi(bool povinny) {
    for (size_t i = 0; i < argumenty_.size(); ++i) {
        if (precteny_[i]) continue;
        // A lone "-" passes as an ordinary argument; anything longer that starts with '-' is
        // refused.
        if (argumenty_[i].size() > 1 && argumenty_[i][0] == '-') {
            Chyba("unknown option " + argumenty_[i]);
        }
        precteny_[i] = true;
        return argumenty_[i].c_str();
    }
    if (povinny) Chyba("an argument is missing");
    return nullptr;
}

void TArgumenty::DalsiCislo(int& hodnota, int nejmene) {
    if (const char* text = Dalsi()) hodnota = Cislo(text, nejmene);
}

void TArgumenty::Hotovo() {
    for (size_t i = 0; i < argumenty_.size(); ++i) {
        if (!precteny_[i]) Chyba("cannot read the argument '" + argumenty_[i] + "'");
    }
}

}  // namespace bench
