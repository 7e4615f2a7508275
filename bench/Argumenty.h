// Reading a bench's arguments, the same way in every bench: "--help" (or "-h") prints the
// usage on the standard output and ends the bench with 0; an argument the bench cannot read
// (unknown, not a number, out of range, missing or one too many) prints what is wrong and the
// usage on the error output and ends the bench with 2, before any work starts.
#pragma once

#include <string>
#include <vector>

namespace bench {

class TArgumenty {
  public:
    // pouziti: what follows the bench's name on the usage line, then lines that explain it.
    TArgumenty(int argc, char** argv, std::string pouziti);

    // "--jmeno N" anywhere among the arguments: N as a whole number of at least nejmene;
    // without the option hodnota is kept. Ask for the options before the other arguments.
    void Volba(const char* jmeno, int& hodnota, int nejmene);
    // The next argument that is not an option; nullptr when none is left, or, when it is
    // required, the usage.
    const char* Dalsi(bool povinny = false);
    // The next argument as a whole number of at least nejmene; none left keeps hodnota.
    void DalsiCislo(int& hodnota, int nejmene);
    // Every argument must have been read.
    void Hotovo();

    [[noreturn]] void Chyba(const std::string& co) const;

  private:
    int Cislo(const char* text, int nejmene) const;

    std::vector<std::string> argumenty_;
    std::vector<bool> precteny_;
    std::string pouziti_;
};

// The arguments of a bench built on Google Benchmark: its flags, "--help" with the bench's
// own line first, and every other argument refused with the usage.
void ArgumentyBenchmarku(int& argc, char** argv, const char* popis);

}  // namespace bench
