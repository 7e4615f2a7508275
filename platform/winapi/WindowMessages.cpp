#include "platform/winapi/WindowMessages.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <array>
#include <cstring>

#include "platform/winapi/NamedMutex.h"

namespace winapi {
namespace {

// One posted message on the channel: message, wParam, lParam, little-endian.
constexpr int kMessageSize = 4 + 8 + 8;

void PutLittleEndian(uint64_t value, int bytes, char* out) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLittleEndian(const char* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return value;
}

// A connected stream socket to the channel, or -1.
int ConnectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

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
    PutLittleEndian(static_cast<uint64_t>(wParam), 8, data.data() + 4);
    PutLittleEndian(static_cast<uint64_t>(lParam), 8, data.data() + 12);
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = send(fd, data.data() + written, data.size() - written, MSG_NOSIGNAL);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fd);
    return written == data.size();
}

WindowMessageListener::WindowMessageListener(const std::string& title, Handler handler,
                                             QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), handler_(std::move(handler)) {
    const std::string channel = WindowChannel(title);
    if (channel.empty()) return;
    // A channel that still answers belongs to a live window; one left by a process that ended
    // without closing it is taken over.
    int fd = ConnectTo(channel);
    if (fd >= 0) {
        close(fd);
        return;
    }
    const QString name = QString::fromStdString(channel);
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) return;
    connect(server_, &QLocalServer::newConnection, this,
            &WindowMessageListener::AcceptConnections);
}

WindowMessageListener::~WindowMessageListener() { server_->close(); }

bool WindowMessageListener::Listening() const { return server_->isListening(); }

void WindowMessageListener::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            while (buffer->size() >= kMessageSize) {
                const char* data = buffer->constData();
                const auto message = static_cast<uint32_t>(GetLittleEndian(data, 4));
                const auto wParam = static_cast<uintptr_t>(GetLittleEndian(data + 4, 8));
                const auto lParam = static_cast<intptr_t>(GetLittleEndian(data + 12, 8));
                buffer->remove(0, kMessageSize);
                if (handler_) handler_(message, wParam, lParam);
            }
        });
    }
}

}  // namespace winapi
