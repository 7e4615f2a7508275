// A protocol server for tests and one-machine trials: listens (on 127.0.0.1 unless told
// otherwise), serves every connection in a thread of its own, and keeps a record of each.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/protocol_server/ServerConfig.h"
#include "tools/protocol_server/SessionRecord.h"

namespace protocol_server {

class ProtocolServer {
  public:
    explicit ProtocolServer(ServerConfig config);
    ~ProtocolServer();  // stops the server
    ProtocolServer(const ProtocolServer&) = delete;
    ProtocolServer& operator=(const ProtocolServer&) = delete;

    // Binds and starts listening; false with the reason in error when it cannot.
    bool Start(std::string& error);
    // Ends every wait, closes every connection and joins every thread.
    void Stop();
    // The port actually listened on (the system's choice when the config asked for 0).
    uint16_t Port() const { return port_; }

    // The records of the connections served to their end, oldest first.
    std::vector<SessionRecord> Sessions() const;
    // Waits until at least count connections have ended; false when the wait timed out.
    bool WaitForSessions(size_t count, std::chrono::milliseconds timeout) const;

    // The configuration; change it only while no client is connected.
    ServerConfig& Config() { return config_; }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void JoinFinishedWorkers();
    void Serve(int fd);

    ServerConfig config_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread acceptThread_;
    std::mutex threadsMutex_;
    std::list<Worker> workers_;
    mutable std::mutex recordsMutex_;
    mutable std::condition_variable recordsChanged_;
    std::vector<SessionRecord> records_;
};

}  // namespace protocol_server
