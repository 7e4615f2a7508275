/*
 * Records each fake library call and supplies its scripted result, using files found beside the
 * loaded library itself rather than in the working directory. Record appends one timestamped line
 * per call to fake-calls.txt. Result keeps a process-wide count of calls per name and re-reads
 * fake-script.txt on every call, so a script written between calls takes effect at once. Hex
 * renders argument bytes as a single word.
 */
#include "tests/printing/drivers/fakes/FakeRecorder.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace fake {

namespace {

std::string Beside(const char* fileName) {
    Dl_info info{};
    // dladdr on an address inside this library yields the path of the shared object that holds it,
    // so each installed copy uses files in its own directory.
    dladdr(reinterpret_cast<const void*>(&Record), &info);
    // If no path is found, the bare file name is returned and resolves against the working
    // directory.
    std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + fileName;
}

std::map<std::string, int>& CallCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

void Record(const std::string& call) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(now).count();
    // The file is opened, appended to and closed on every call, so each line is written out before
    // the test reads it; if opening fails, the line is dropped.
    if (std::FILE* f = std::fopen(Beside("fake-calls.txt").c_str(), "a")) {
        std::fprintf(f, "%.3f %s\n", ms, call.c_str());
        std::fclose(f);
    }
}

int32_t Result(const std::string& name, int32_t fallback) {
    // The count is taken before the script is read and grows even for unscripted calls. For
    // example, a third call gets index 2; with the results "0 6", the index is clamped to 1 and
    // the call gets 6.
    const int call = CallCounts()[name]++;
    std::ifstream script(Beside("fake-script.txt"));
    std::string line;
    while (std::getline(script, line)) {
        std::istringstream words(line);
        std::string word;
        // The first line naming the function wins, and lines for other names are skipped.
        if (!(words >> word) || word != name) continue;
        std::vector<int32_t> results;
        int32_t value = 0;
        while (words >> value) results.push_back(value);
        if (results.empty()) return fallback;
        return results[std::min<size_t>(call, results.size() - 1)];
    }
    return fallback;
}

std::string Hex(const uint8_t* data, size_t length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0xF]);
    }
    // "-" stands for no bytes, so the argument stays one word in the recorded line.
    return text.empty() ? "-" : text;
}

}  // namespace fake
