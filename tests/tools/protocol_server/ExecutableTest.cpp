/*
 * Runs the built protocol_server as a child process and checks it end to end. The child's standard
 * output is a pipe, and its first line gives the port the system picked for --port 0. A RawClient
 * then logs in and fetches one file. SIGTERM must end the process with exit status 0. The
 * directory name carries the pid so that parallel runs keep apart.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/tools/protocol_server/RawClient.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Starts the executable on a free port, serves one file, then stops it with SIGTERM.
TEST(ExecutableTest, ServesAFileAndStopsOnSigterm) {
    fs::path dir = fs::temp_directory_path() / ("protocol-server-exe-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "PDA.XML") << "<Nastaveni/>";

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only standard output is redirected, so the listening line is the first thing the parent
        // reads.
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        std::string program = VESKODKY_PROGRAM_DIR "/protocol_server";
        std::string files = dir.string();
        execl(program.c_str(), program.c_str(), "--port", "0", "--files", files.c_str(), "--user",
              "ridic:heslo", "--quiet", nullptr);
        _exit(127);
    }
    close(output[1]);
    FILE* out = fdopen(output[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    const std::string prefix = "listening on 127.0.0.1:";
    std::string text(line);
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    uint16_t port = static_cast<uint16_t>(std::stoi(text.substr(prefix.size())));

    {
        RawClient client(port);
        ASSERT_TRUE(client.connected());
        EXPECT_EQ(client.PlainLogin("ridic", "heslo"),
                  "0\0"
                  "0\0"s);
        client.Send("GETXMLFILE: PDA.XML");
        // The length reply is the decimal size followed by a NUL. <Nastaveni/> is 12 bytes, then
        // the body follows.
        EXPECT_EQ(client.Read(), "12\0"s);
        EXPECT_EQ(client.ReadAll(12), "<Nastaveni/>");
    }

    // The client went out of scope above, so its socket is already closed when the signal is sent.
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(out);
    fs::remove_all(dir);
}

}  // namespace
