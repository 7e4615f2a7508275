#include "platform/printers/standin/PrinterLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace printers {

namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

speed_t SpeedConstant(int speed) {
    switch (speed) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            // B0 marks a speed that is not in the list, such as 14400, and OpenSerial refuses it.
            // A configured speed of 0 never reaches this function.
            return B0;
    }
}

}  // namespace

PrinterLink::~PrinterLink() {
    Close();
}

bool PrinterLink::Open(const LinkSettings& settings, std::string& error) {
    Close();
    // The time-out is stored before opening because OpenTcp already waits with it, and Write uses
    // it on every call.
    timeoutMs_ = settings.timeoutMs;
    switch (settings.kind) {
        case LinkSettings::Kind::Serial:
            return OpenSerial(settings, error);
        case LinkSettings::Kind::File:
            return OpenFile(settings, error);
        case LinkSettings::Kind::Tcp:
            return OpenTcp(settings, error);
        case LinkSettings::Kind::None:
            break;
    }
    error = "no printer configured";
    return false;
}

bool PrinterLink::OpenSerial(const LinkSettings& settings, std::string& error) {
    // Non-blocking, so that neither a missing carrier nor a stalled link can hold the caller.
    fd_ = ::open(settings.target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device that refuses read-write access is tried again write-only, since only writes are
    // needed.
    if (fd_ < 0)
        fd_ = ::open(settings.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = SystemError(settings.target);
        return false;
    }
    // Only terminals get line settings; a file or other device named as Device is used as it is.
    if (isatty(fd_)) {
        termios tty{};
        if (tcgetattr(fd_, &tty) != 0) {
            error = SystemError(settings.target);
            Close();
            return false;
        }
        cfmakeraw(&tty);  // the bytes go out exactly as given
        // CLOCAL ignores the modem control lines, and clearing CRTSCTS turns off hardware flow
        // control, so a printer that never raises CTS cannot hold back output.
        tty.c_cflag |= CLOCAL | CREAD;
        tty.c_cflag &= ~CRTSCTS;
        if (settings.speed != 0) {
            const speed_t speed = SpeedConstant(settings.speed);
            if (speed == B0) {
                error = settings.target + ": unsupported speed " + std::to_string(settings.speed);
                Close();
                return false;
            }
            cfsetispeed(&tty, speed);
            cfsetospeed(&tty, speed);
        }
        if (tcsetattr(fd_, TCSANOW, &tty) != 0) {
            error = SystemError(settings.target);
            Close();
            return false;
        }
    }
    return true;
}

bool PrinterLink::OpenFile(const LinkSettings& settings, std::string& error) {
    fd_ = ::open(settings.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = SystemError(settings.target);
        return false;
    }
    return true;
}

bool PrinterLink::OpenTcp(const LinkSettings& settings, std::string& error) {
    addrinfo hints{};
    // With AF_UNSPEC a host name may resolve to IPv4 or IPv6 addresses, and each address is tried
    // in turn.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(settings.port);
    const int rc = getaddrinfo(settings.target.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        error = settings.target + ": " + gai_strerror(rc);
        return false;
    }
    // This message is preset for a list that yields no socket at all. Each failed attempt below
    // replaces it with its own reason, so the error from the last address tried is the one
    // returned.
    error = settings.target + ":" + service + ": no address";
    for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd_ < 0) continue;
        socket_ = true;
        if (::connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
        int soError = errno;
        // A non-blocking connect usually fails with EINPROGRESS. Becoming writable within the
        // time-out only means the attempt finished; SO_ERROR then tells whether it worked or
        // failed, for example with ECONNREFUSED.
        if (soError == EINPROGRESS && WaitWritable(timeoutMs_)) {
            socklen_t length = sizeof soError;
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0) {
                break;
            }
        } else if (soError == EINPROGRESS) {
            soError = ETIMEDOUT;
        }
        errno = soError;
        error = SystemError(settings.target + ":" + service);
        // Close sets fd_ back to -1, which keeps the loop going to the next address.
        Close();
    }
    freeaddrinfo(found);
    return fd_ >= 0;
}

bool PrinterLink::WaitWritable(int timeoutMs) {
    pollfd p{fd_, POLLOUT, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        // POLLERR and POLLHUP count as ready, so the caller gets the real error from SO_ERROR or
        // from the next write instead of a time-out.
        if (rc > 0) return (p.revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
        if (rc == 0) return false;
        // An interrupted poll starts again with the full time-out, not with the time that was
        // left.
        if (errno != EINTR) return false;
    }
}

bool PrinterLink::Write(const uint8_t* data, size_t length, std::string& error) {
    if (fd_ < 0) {
        error = "not connected";
        return false;
    }
    // One deadline covers the whole call. With 10000 ms, after 4000 ms spent waiting, the next
    // wait gets at most 6000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    size_t sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        // Files and serial devices are written with plain write.
        const ssize_t n = socket_ ? ::send(fd_, data + sent, length - sent, MSG_NOSIGNAL)
                                  : ::write(fd_, data + sent, length - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() > 0 && WaitWritable(static_cast<int>(left.count()))) continue;
            error = "the printer took no data for " + std::to_string(timeoutMs_) + " ms";
        } else {
            error = SystemError("write");
        }
        // Closing here means IsOpen is false afterwards, and the caller must call Open again
        // before writing.
        Close();
        return false;
    }
    return true;
}

void PrinterLink::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // socket_ is reset so that a following file or serial Open writes with write rather than send.
    socket_ = false;
}

}  // namespace printers
