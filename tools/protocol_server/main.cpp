// protocol_server: the server protocol on one machine, for trials of the program.
#include <signal.h>

#include <iostream>
#include <mutex>

#include "tools/protocol_server/Options.h"
#include "tools/protocol_server/ProtocolServer.h"

// Runs the protocol server from the command line. It parses the options into a config whose log
// writes to stderr, starts the server, prints the port, then blocks until SIGINT or SIGTERM and
// stops the server. It exits with 2 on bad options, 1 when it cannot listen, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace protocol_server;
    std::mutex logMutex;
    ServerConfig config;
    config.log = [&logMutex](const std::string& line) {
        // Server threads log concurrently, so the lock keeps their lines whole.
        std::lock_guard lock(logMutex);
        std::cerr << "protocol_server: " << line << std::endl;
    };
    bool help = false;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), config, help, error)) {
        std::cerr << "protocol_server: " << error << "\n\n" << UsageText();
        return 2;
    }
    if (help) {
        std::cout << UsageText();
        return 0;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals are blocked before any thread starts, so they stay pending for sigwait below
    // instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // inherited by every server thread

    ProtocolServer server(config);
    if (!server.Start(error)) {
        std::cerr << "protocol_server: cannot listen on " << config.listenAddress << ":"
                  << config.port << ": " << error << "\n";
        return 1;
    }
    // server.Port() is printed rather than config.port, so a port of 0 shows the one the system
    // chose.
    std::cout << "listening on " << config.listenAddress << ":" << server.Port() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
