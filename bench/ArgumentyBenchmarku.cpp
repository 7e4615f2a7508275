// The arguments of the benches built on Google Benchmark (bench/Argumenty.h).
#include <benchmark/benchmark.h>
#include <errno.h>

#include <cstdio>
#include <string>

#include "bench/Argumenty.h"

namespace bench {
namespace {

std::string& Pouziti() {
    static std::string pouziti;
    return pouziti;
}

void Napoveda() {
    std::printf("Usage: %s %s\n", program_invocation_short_name, Pouziti().c_str());
    benchmark::PrintDefaultHelp();
}

}  // namespace

void ArgumentyBenchmarku(int& argc, char** argv, const char* popis) {
    Pouziti() = std::string("[--benchmark_filter=REGEX] [--benchmark_repetitions=N] "
                            "[--benchmark_min_time=SECONDS] [other flags of Google Benchmark]\n") +
                popis + "\n--help lists every flag.";
    benchmark::Initialize(&argc, argv, Napoveda);
    // What Google Benchmark left is no flag of it, or a flag with a value it cannot read.
    TArgumenty zbytek(argc, argv, Pouziti());
    zbytek.Hotovo();
}

}  // namespace bench
