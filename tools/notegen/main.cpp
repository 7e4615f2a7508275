// notegen: writes a generated delivery note for trials, tests and benchmarks.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/notegen/NoteGenerator.h"

namespace {

// Printed to standard output for --help or no arguments, and to the error stream after a bad kind
// or option.
const char kUsage[] =
    "Usage: notegen small|edge|large [--seed N] [--number N] [--out FILE]\n"
    "Writes a delivery note as the server sends it (UTF-8 XML).\n\n"
    "  small         12 documents x 3 VAT lines, 6 customers x 3 account lines, 8 packaging types\n"
    "  edge          the reading rules' corner cases (signs, rounding, widths, names, bad values)\n"
    "  large         2,000 documents x 5 VAT lines, 5,000 customers x 4 account lines,\n"
    "                40 packaging types\n"
    "  --seed N      seed of the generated values (default 1); the same seed, the same bytes\n"
    "  --number N    the note's number in its header (default 1234)\n"
    "  --out FILE    where to write (default: standard output); name it Veskodka<number>.xml\n"
    "                in the protocol server's --files directory to serve it\n";

// True only when the whole text is a base-10 number, so "12x" and "" fail while a leading blank or
// + is accepted. Out-of-range text gives the clamped extreme, which the callers' range checks then
// reject.
bool ParseNumber(const std::string& text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help") {
        std::cout << kUsage;
        // No arguments is an error with code 2, while --help succeeds with code 0.
        return args.empty() ? 2 : 0;
    }
    auto kind = notegen::KindFromName(args[0]);
    if (!kind) {
        std::cerr << "notegen: unknown kind " << args[0] << "\n\n" << kUsage;
        return 2;
    }
    long long seed = 1;
    long long number = 1234;
    std::string out;
    // Options come in name-value pairs. A repeated option keeps its last value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "notegen: " << option << " needs a value\n\n" << kUsage;
            return 2;
        }
        const std::string& value = args[++i];
        bool good = true;
        if (option == "--seed") {
            // Limited to the range of uint32_t, so the cast below loses nothing.
            good = ParseNumber(value, seed) && seed >= 0 && seed <= 0xFFFFFFFFLL;
        } else if (option == "--number") {
            // Nine digits at most, so the value fits the int cast below.
            good = ParseNumber(value, number) && number >= 1 && number <= 999999999;
        } else if (option == "--out") {
            out = value;
        } else {
            std::cerr << "notegen: unknown option " << option << "\n\n" << kUsage;
            return 2;
        }
        if (!good) {
            std::cerr << "notegen: bad value for " << option << ": " << value << "\n";
            return 2;
        }
    }

    const std::string note =
        notegen::GenerateNote(*kind, static_cast<uint32_t>(seed), static_cast<int>(number));
    if (out.empty()) {
        std::cout << note;
        // Exits with 1 when writing to standard output failed.
        return std::cout.good() ? 0 : 1;
    }
    // Binary mode keeps the bytes as generated, and trunc replaces any existing file.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << note;
    file.close();
    // Checked after close, so a failure while flushing also counts.
    if (!file) {
        std::cerr << "notegen: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
