/*
 * Wraps POSIX sockets with Winsock-style names and results: a failure returns SOCKET_ERROR or
 * INVALID_SOCKET and stores the matching error with SetLastError. Connect switches the socket to
 * non-blocking only for the connect, waits for it within the limit, and then restores blocking
 * mode. Send writes without blocking and waits for room within the limit each time the socket is
 * full. WaitReadable waits within a limit before a blocking Recv. Interrupted calls are retried
 * throughout.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/net/SocketError.h"

namespace net {

namespace {

int FailWithErrno() {
    SetLastError(ErrorFromErrno(errno));
    return SOCKET_ERROR;
}

int PollTimeout(Limit limit) {
    // A limit already past polls without waiting; a large one is capped at the largest int poll
    // accepts.
    if (limit.count() < 0) return 0;
    return static_cast<int>(std::min<Limit::rep>(limit.count(), INT_MAX));
}

using Clock = std::chrono::steady_clock;

// Waits for the events within the limit, resuming after signals. 1 ready, 0 time-out, -1 error.
int PollFor(TSocket socket, short events, Limit limit) {
    // The deadline is fixed once, so a poll interrupted by a signal resumes with the time left: a
    // limit of 1000 interrupted after 300 polls again for about 700.
    const auto deadline = Clock::now() + limit;
    for (;;) {
        pollfd entry{socket, events, 0};
        auto left = std::chrono::duration_cast<Limit>(deadline - Clock::now());
        int ready = ::poll(&entry, 1, PollTimeout(left));
        // Ready includes error and hang-up events; Connect reads SO_ERROR to tell these apart.
        if (ready > 0) return 1;
        if (ready == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

bool SetNonBlocking(TSocket socket, bool on) {
    int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0) return false;
    // Only O_NONBLOCK is changed; the socket's other status flags are kept.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(socket, F_SETFL, flags) == 0;
}

}  // namespace

uint16_t Htons(uint16_t value) {
    return htons(value);
}

TSocket Socket(int family, int type, int protocol) {
    // AF_INET4 and SOCK_STREAM4 are mapped to their POSIX values; any other value is passed on as
    // given.
    int domain = family == AF_INET4 ? AF_INET : family;
    int kind = type == SOCK_STREAM4 ? SOCK_STREAM : type;
    TSocket socket = ::socket(domain, kind | SOCK_CLOEXEC, protocol);
    if (socket < 0) {
        FailWithErrno();
        return INVALID_SOCKET;
    }
    return socket;
}

int Connect(TSocket socket, const SockAddrIn& address, Limit limit) {
    sockaddr_in target{};
    target.sin_family = address.Family == AF_INET4 ? AF_INET : address.Family;
    // Port and Addr are used as given, so they must already be in network order, as Htons and
    // InetAddr produce them.
    target.sin_port = address.Port;
    target.sin_addr.s_addr = address.Addr;

    if (!SetNonBlocking(socket, true)) return FailWithErrno();
    int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // In non-blocking mode a connect still under way fails with EINPROGRESS, or EINTR if a signal
    // came in; these go on to the wait, and any other error ends the call.
    if (result != 0 && errno != EINPROGRESS && errno != EINTR) {
        // errno is saved around SetNonBlocking, whose fcntl calls can change it, so the connect's
        // own error is the one reported.
        int error = errno;
        SetNonBlocking(socket, false);
        errno = error;
        return FailWithErrno();
    }
    if (result != 0) {
        int ready = PollFor(socket, POLLOUT, limit);
        if (ready <= 0) {
            // A time-out is reported as ETIMEDOUT.
            int error = ready == 0 ? ETIMEDOUT : errno;
            SetNonBlocking(socket, false);
            errno = error;
            return FailWithErrno();
        }
        int error = 0;
        socklen_t size = sizeof error;
        // Once the socket is writable, SO_ERROR holds the connect's result; 0 means connected.
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
            SetNonBlocking(socket, false);
            errno = error;
            return FailWithErrno();
        }
    }
    if (!SetNonBlocking(socket, false)) return FailWithErrno();
    return 0;
}

int Send(TSocket socket, std::string_view bytes, Limit limit) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit applies to each wait for room, not to the whole send.
            int ready = PollFor(socket, POLLOUT, limit);
            if (ready > 0) continue;
            if (ready == 0) errno = ETIMEDOUT;
        }
        return FailWithErrno();
    }
    // Returns every byte sent, capped at INT_MAX; an empty text returns 0.
    return static_cast<int>(std::min<size_t>(sent, INT_MAX));
}

bool WaitReadable(TSocket socket, Limit limit) {
    int ready = PollFor(socket, POLLIN, limit);
    if (ready > 0) return true;
    // On time-out the last error is ETIMEDOUT.
    if (ready == 0) errno = ETIMEDOUT;
    FailWithErrno();
    return false;
}

int Recv(TSocket socket, char* buffer, int length) {
    for (;;) {
        // A negative length reads 0 bytes; a result of 0 is passed on as given.
        ssize_t n = ::recv(socket, buffer, static_cast<size_t>(std::max(length, 0)), 0);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return FailWithErrno();
    }
}

int Shutdown(TSocket socket, int how) {
    // SD_BOTH is mapped to SHUT_RDWR; any other value goes to shutdown as given.
    int mode = how == SD_BOTH ? SHUT_RDWR : how;
    return ::shutdown(socket, mode) == 0 ? 0 : FailWithErrno();
}

int CloseSocket(TSocket socket) {
    return ::close(socket) == 0 ? 0 : FailWithErrno();
}

}  // namespace net
