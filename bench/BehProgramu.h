// What the benches that run the whole program need: a temporary directory removed on every way
// out, child processes with their output, a program directory with the large delivery note,
// medians and the machine's load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

int64_t MonotonicNs();
int64_t ThreadCpuNs();  // processor time of the calling thread
double Ms(int64_t ns);

// A fresh temporary directory named after the bench; Konec removes it.
std::filesystem::path DocasnyAdresar(const std::string& jmeno);
void SmazDocasnyAdresar();
// Prints the message under the bench's name, removes the temporary directory and exits with 1.
[[noreturn]] void Konec(const std::string& zprava);

// Runs argv with the environment changes (NAME=value, the rest of the environment kept);
// returns its standard output, or ends the bench when it fails.
std::string Spust(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The program directory: the note's tables (copied from tabulky, or the large note generated
// and imported by import_bench beside this executable when tabulky is null), the sample
// configuration, connection settings with a company (so that the settings dialog does not
// open), no run marker. koren is a scratch directory for the note's XML.
void PripravAdresar(const std::filesystem::path& program, const std::filesystem::path& koren,
                    const char* tabulky);

// The arguments [DIR] [--runs N]: tabulky := DIR (null without it), behu := N (kept without
// it). Anything else ends the bench with the usage (bench/Argumenty.h).
void CtiArgumenty(int argc, char** argv, const char*& tabulky, int& behu);

double Median(std::vector<double> hodnoty);
double Nejhorsi(const std::vector<double>& hodnoty);
std::string Zatizeni();  // the one-minute load average

}  // namespace bench
