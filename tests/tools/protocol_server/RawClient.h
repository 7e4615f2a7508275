// A bare TCP client for talking to the protocol server byte by byte.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class RawClient {
  public:
    explicit RawClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }

    void Send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // One read; empty after the time-out or at the end of the stream.
    std::string Read(int timeoutMs = 3000) {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, timeoutMs) != 1) return {};
        char buffer[65536];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

    // Reads until the server closes or count bytes arrived.
    std::string ReadAll(size_t count, int timeoutMs = 3000) {
        std::string data;
        while (data.size() < count) {
            std::string piece = Read(timeoutMs);
            if (piece.empty()) break;
            data += piece;
        }
        return data;
    }

    // Plain login; the two replies joined.
    std::string PlainLogin(const std::string& user, const std::string& password) {
        Send(user);
        std::string replies = Read();
        Send(password);
        return replies + Read();
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};
