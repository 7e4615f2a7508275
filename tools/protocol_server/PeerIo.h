// Reads and writes of one client connection with the server's waiting rules: every wait ends
// after the configured time-out or when the server stops.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace protocol_server {

class PeerIo {
  public:
    PeerIo(int fd, int stopFd, std::chrono::milliseconds timeout)
        : fd_(fd), stopFd_(stopFd), timeout_(timeout) {}

    // One read of at most max bytes; nothing when the client closed, failed or kept silent.
    std::optional<std::string> ReadSome(size_t max);
    // True when the client sent nothing (and did not close) within wait.
    bool SilentFor(std::chrono::milliseconds wait);
    // Reads until count bytes arrived (or more, when the last read brought more); what came
    // before the client stopped sending.
    std::string ReadAtLeast(size_t count, size_t max);
    // Reads until a NUL byte arrived or max bytes were read.
    std::string ReadUntilNul(std::string start, size_t max);

    bool Send(std::string_view bytes);
    // Reads and drops what comes until the client closes, the time-out passes or the server
    // stops.
    void Drain();
    // Ends the server's side of the stream, then drains.
    void WaitForClose();
    // Ends the connection with a reset instead of an orderly close.
    void Reset();
    void Close();
    // Sleeps, ending early when the server stops.
    void Pause(std::chrono::milliseconds pause);

  private:
    bool WaitReadable();

    int fd_;
    int stopFd_;
    std::chrono::milliseconds timeout_;
};

}  // namespace protocol_server
