// A stand-in printer library copied into a fresh directory with its settings file, loaded
// through its C interface; plus a pseudo terminal and a local TCP listener as printers.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

class StandInDirectory {
  public:
    explicit StandInDirectory(const std::string& fileName) : fileName_(fileName) {
        path_ = test_support::MakeTempDir("veskodky-standin").string() + "/";
        std::filesystem::copy_file(std::string(VESKODKY_PROGRAM_DIR) + "/" + fileName,
                                   path_ + fileName);
    }
    ~StandInDirectory() {
        if (handle_ != nullptr) dlclose(handle_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::string& Path() const { return path_; }

    // Writes the settings file beside the library: its name with ".ini".
    void Settings(const std::string& text) const {
        std::ofstream(path_ + std::filesystem::path(fileName_).stem().string() + ".ini") << text;
    }

    template <typename Function>
    Function Entry(const char* name) {
        if (handle_ == nullptr)
            handle_ = dlopen((path_ + fileName_).c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle_, nullptr) << dlerror();
        return reinterpret_cast<Function>(handle_ != nullptr ? dlsym(handle_, name) : nullptr);
    }

    std::string Read(const std::string& fileName) const {
        std::ifstream file(path_ + fileName, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private:
    std::string fileName_;
    std::string path_;
    void* handle_ = nullptr;
};

// A pseudo terminal standing in for a serial printer; its master side reads what was sent.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        device_ = name;
    }
    ~PseudoTerminal() {
        close(master_);
        close(slave_);
    }
    const std::string& Device() const { return device_; }
    // Everything that arrives within the wait.
    std::string ReadAvailable(int waitMs = 200) const {
        std::string bytes;
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            waitMs = 50;
        }
        return bytes;
    }

  private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the terminal stays when the library closes its side
    std::string device_;
};

// A TCP listener on 127.0.0.1 that accepts one connection and keeps what it receives.
class LocalPrinterServer {
  public:
    LocalPrinterServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 1) != 0) {
            throw std::runtime_error("listen failed");
        }
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return;
            const int peer = accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            char buffer[4096];
            pollfd q{peer, POLLIN, 0};
            while (poll(&q, 1, 5000) > 0) {
                const ssize_t n = read(peer, buffer, sizeof buffer);
                if (n <= 0) break;
                received_.append(buffer, static_cast<size_t>(n));
            }
            close(peer);
        });
    }
    ~LocalPrinterServer() {
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }
    // Waits until the peer has closed the connection, then gives what arrived.
    std::string Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

// A local TCP port that nothing listens on.
inline int ClosedLocalPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}
