/*
 * Wraps one connected socket with waits that all go through poll on two descriptors: the socket
 * and the server's stop pipe. Every read and write returns on data, time-out or stop. The stop
 * byte is never read here, so once it is written, every later wait in every session ends at once.
 * ReadAtLeast, ReadUntilNul and Drain are loops over ReadSome.
 */
#include "tools/protocol_server/PeerIo.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace protocol_server {

namespace {

// 1 when fd is ready, 0 on time-out, -1 when the server stops or the wait fails.
int WaitFor(int fd, short events, int stopFd, std::chrono::milliseconds timeout) {
    pollfd entries[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    // poll takes its time-out as int milliseconds, so longer time-outs are capped at INT_MAX.
    int ms = static_cast<int>(std::min<long long>(timeout.count(), INT_MAX));
    int ready;
    do {
        // An interrupted poll restarts with the full time-out.
        ready = ::poll(entries, 2, ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return ready == 0 ? 0 : -1;
    // The stop pipe is checked first, so a stop wins even when the socket is ready too.
    if (entries[1].revents != 0) return -1;
    return 1;
}

}  // namespace

bool PeerIo::WaitReadable() {
    return WaitFor(fd_, POLLIN, stopFd_, timeout_) == 1;
}

bool PeerIo::SilentFor(std::chrono::milliseconds wait) {
    return WaitFor(fd_, POLLIN, stopFd_, wait) == 0;
}

std::optional<std::string> PeerIo::ReadSome(size_t max) {
    if (!WaitReadable()) return std::nullopt;
    std::string buffer(max, '\0');
    ssize_t n;
    do {
        n = ::recv(fd_, buffer.data(), max, 0);
    } while (n < 0 && errno == EINTR);
    // recv returning 0 means the client closed; that case and read errors both give nothing.
    if (n <= 0) return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

std::string PeerIo::ReadAtLeast(size_t count, size_t max) {
    std::string data;
    while (data.size() < count) {
        // Each read asks for no more than the room left up to max, and no more than 64 KiB. So
        // count 16 with max 16 stops after 16 bytes even when more were sent.
        auto piece = ReadSome(std::min<size_t>(max - data.size(), 64 * 1024));
        if (!piece) break;
        data += *piece;
        if (data.size() >= max) break;
    }
    return data;
}

std::string PeerIo::ReadUntilNul(std::string start, size_t max) {
    // Bytes after the first NUL that arrive in the same read stay in the result.
    while (start.find('\0') == std::string::npos && start.size() < max) {
        auto piece = ReadSome(max - start.size());
        if (!piece) break;
        start += *piece;
    }
    return start;
}

bool PeerIo::Send(std::string_view bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
        // MSG_DONTWAIT keeps each send from blocking, so a full buffer is waited for through poll,
        // where a stop can end the wait.
        ssize_t n =
            ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(fd_, POLLOUT, stopFd_, timeout_) != 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

void PeerIo::Drain() {
    while (ReadSome(4096)) {
    }
}

void PeerIo::WaitForClose() {
    ::shutdown(fd_, SHUT_WR);
    Drain();
}

void PeerIo::Reset() {
    // SO_LINGER turned on with zero time makes close send a reset instead of an orderly close.
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Close();
}

void PeerIo::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void PeerIo::Pause(std::chrono::milliseconds pause) {
    // Only the stop pipe is polled, so the call sleeps for the whole pause unless a stop arrives.
    pollfd entry{stopFd_, POLLIN, 0};
    int ms = static_cast<int>(std::min<long long>(pause.count(), INT_MAX));
    while (::poll(&entry, 1, ms) < 0 && errno == EINTR) {
    }
}

}  // namespace protocol_server
