// Running an outside program from a test: its exit code and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct CommandRun {
    int exitCode = -1;  // -1 when the command did not exit normally
    std::string output;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Debian's python3-dbf, the dBase reader the tests hold the table files against.
inline bool PythonDbfAvailable() {
    return RunCommand("/usr/bin/python3 -c 'import dbf' 2>/dev/null").exitCode == 0;
}

}  // namespace test_support
