/*
 * Carries window messages between processes of one user over Unix stream sockets in the runtime
 * directory, with one socket path per window title. The sending side (FindWindow, then
 * PostMessage) checks that the path is a socket, connects, writes one 20-byte record and closes,
 * so each posted message uses its own connection. WindowMessageListener claims the path in its
 * constructor. Its Qt notifiers then call AcceptConnections for new connections and ReadFrom for
 * their data, which decodes records from a buffer per connection and calls the handler. The
 * destructor closes the sockets and removes the path, so another process can claim the title.
 */
#include "platform/winapi/WindowMessages.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/winapi/NamedMutex.h"

namespace winapi {
namespace {

// One posted message on the channel: message, wParam, lParam, little-endian.
constexpr int kMessageSize = 4 + 8 + 8;

// Writes the low bytes of value, least significant first; for example, 0x400 in 4 bytes gives 00
// 04 00 00.
void PutLittleEndian(uint64_t value, int bytes, char* out) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLittleEndian(const char* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // Each byte goes through unsigned char, so a byte of 0x80 or more adds its own value
        // rather than a sign-extended one.
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return value;
}

bool AddressOf(const std::string& path, sockaddr_un& address) {
    // The address is zeroed first. The length check leaves room for the terminating NUL, which the
    // copy of size + 1 bytes includes.
    address = sockaddr_un{};
    if (path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected stream socket to the channel, or -1.
int ConnectTo(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // Closing here means the caller only has to handle -1.
        close(fd);
        return -1;
    }
    return fd;
}

// A socket listening at path, which only this user may reach: bound in a private directory
// beside path, restricted to the owner and then renamed into place. -1 on failure.
int ListenAt(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path without '/' has no directory in which to build the private one.
    if (slash == std::string::npos) return -1;
    std::string directory = path.substr(0, slash) + "/.window-XXXXXX";
    // mkdtemp replaces the XXXXXX and creates the directory for the owner only, so no one else can
    // reach the socket before it is moved.
    if (mkdtemp(directory.data()) == nullptr) return -1;
    const std::string aside = directory + "/s";
    sockaddr_un address;
    int fd = AddressOf(aside, address)
                 ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)
                 : -1;
    // The steps stop at the first failure. The rename puts the finished, owner-only, listening
    // socket at path in one step, so path never shows a socket with wider permissions or one that
    // is not yet listening.
    const bool ready = fd >= 0 &&
                       bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       chmod(aside.c_str(), S_IRWXU) == 0 && listen(fd, 16) == 0 &&
                       rename(aside.c_str(), path.c_str()) == 0;
    if (!ready) {
        if (fd >= 0) close(fd);
        unlink(aside.c_str());
        fd = -1;
    }
    // On success the socket has moved out, and on failure it was unlinked, so the directory is
    // empty and rmdir removes it either way.
    rmdir(directory.c_str());
    return fd;
}

}  // namespace

// Letters, digits, '-' and '.' are kept, and every other byte, '_' included, becomes '_' plus two
// hex digits. Distinct titles therefore give distinct names, and a '/' cannot leave the directory;
// for example, "Today 2" becomes "window-Today_202".
std::string WindowChannel(const std::string& title) {
    const std::string dir = RuntimeDirectory();
    if (dir.empty()) return {};
    std::string name = "window-";
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : title) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.') {
            name += static_cast<char>(c);
        } else {
            name += '_';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return dir + "/" + name;
}

std::optional<RemoteWindow> FindWindow(const std::string& title) {
    const std::string channel = WindowChannel(title);
    struct stat info {};
    // Only the file type is checked, so a socket left by an ended process is still found;
    // PostMessage then fails to connect.
    if (channel.empty() || stat(channel.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return std::nullopt;
    }
    return RemoteWindow{channel};
}

bool PostMessage(const RemoteWindow& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    int fd = ConnectTo(window.Channel);
    if (fd < 0) return false;
    std::array<char, kMessageSize> data{};
    PutLittleEndian(message, 4, data.data());
    // A negative lParam is written in two's complement, since the conversion to uint64_t is modulo
    // 2^64.
    PutLittleEndian(static_cast<uint64_t>(wParam), 8, data.data() + 4);
    PutLittleEndian(static_cast<uint64_t>(lParam), 8, data.data() + 12);
    size_t written = 0;
    while (written < data.size()) {
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE. send may write only part
        // of the record, so the loop resumes where it stopped and gives up on the first error or
        // zero.
        ssize_t n = send(fd, data.data() + written, data.size() - written, MSG_NOSIGNAL);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fd);
    // True means all 20 bytes reached the socket, not that the handler has run.
    return written == data.size();
}

WindowMessageListener::WindowMessageListener(const std::string& title, Handler handler,
                                             QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    const std::string channel = WindowChannel(title);
    if (channel.empty()) return;
    // A channel that still answers belongs to a live window; one left by a process that ended
    // without closing it is taken over.
    int fd = ConnectTo(channel);
    // A successful connect means a live listener holds the title, and this object then stays not
    // listening.
    if (fd >= 0) {
        close(fd);
        return;
    }
    // Whatever is left at the path is removed, so the rename in ListenAt can put the new socket
    // there.
    unlink(channel.c_str());
    listening_ = ListenAt(channel);
    if (listening_ < 0) return;
    channel_ = channel;
    // The notifier is a child of this object and fires when the non-blocking listening socket has
    // connections waiting.
    acceptor_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(acceptor_, &QSocketNotifier::activated, this,
            &WindowMessageListener::AcceptConnections);
}

WindowMessageListener::~WindowMessageListener() {
    if (listening_ < 0) return;
    // The client notifiers are children of this object, so they are deleted with it after their
    // sockets are closed here.
    delete acceptor_;
    for (int fd : clients_) close(fd);
    close(listening_);
    // Removing the path stops FindWindow from finding this window.
    unlink(channel_.c_str());
}

bool WindowMessageListener::Listening() const { return listening_ >= 0; }

void WindowMessageListener::AcceptConnections() {
    for (;;) {
        // The listening socket is non-blocking, so the loop takes every waiting connection and
        // ends when accept4 fails.
        const int fd = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;  // none pending (or the peer gave up)
        clients_.insert(fd);
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // Each connection has its own buffer held by the lambda, so a record split across reads is
        // completed on a later activation.
        auto buffer = std::make_shared<std::string>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, fd, notifier, buffer] { ReadFrom(fd, notifier, buffer); });
    }
}

// Hands over every whole message that has arrived; at the end of the data the connection closes.
void WindowMessageListener::ReadFrom(int fd, QSocketNotifier* notifier,
                                     const std::shared_ptr<std::string>& buffer) {
    char chunk[256];
    ssize_t n;
    // Reads until the socket has nothing more (-1) or the peer has closed (0).
    while ((n = recv(fd, chunk, sizeof chunk, 0)) > 0)
        buffer->append(chunk, static_cast<size_t>(n));
    // EAGAIN, EWOULDBLOCK and EINTR leave the connection open for the next notification; any other
    // error counts as the end.
    const bool ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    size_t used = 0;
    // For example, 45 buffered bytes give two handler calls and leave 5 bytes for later.
    for (; buffer->size() - used >= kMessageSize; used += kMessageSize) {
        const char* data = buffer->data() + used;
        const auto message = static_cast<uint32_t>(GetLittleEndian(data, 4));
        const auto wParam = static_cast<uintptr_t>(GetLittleEndian(data + 4, 8));
        const auto lParam = static_cast<intptr_t>(GetLittleEndian(data + 12, 8));
        if (handler_) handler_(message, wParam, lParam);
    }
    buffer->erase(0, used);
    if (ended) {
        notifier->setEnabled(false);
        // deleteLater is used because this runs inside the notifier's own signal. Bytes of an
        // unfinished record go when the lambda and its buffer go.
        notifier->deleteLater();
        clients_.erase(fd);
        close(fd);
    }
}

}  // namespace winapi
