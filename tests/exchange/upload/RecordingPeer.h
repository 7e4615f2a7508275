// A server peer on 127.0.0.1 that answers each upload connection from its own script and keeps
// every byte it received: plain login, "SENDFILE: " request up to its NUL, then the announced
// number of file bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace upload_test {

// The replies of one connection; an empty reply sends nothing (the client waits in vain).
struct PeerScript {
    // Each default reply is "0" followed by a NUL, the answer the client takes as acceptance. The
    // length of 2 keeps the NUL, which the C-string constructor would stop before.
    std::string user = std::string("0\0", 2);
    std::string password = std::string("0\0", 2);
    std::string request = std::string("0\0", 2);
    std::string file = std::string("0\0", 2);
};

// One record for each connection that Serve accepted and Talk finished. The fields stay empty for
// any stage the client never reached.
struct PeerRecord {
    std::string received;  // every byte, in order
    std::string request;   // the "SENDFILE: " request, its NUL included
    std::string file;      // the bytes after the request
};

// Hands the scripts out in order, one per accepted connection, and serves them one at a time on
// its own thread. It stops after the last script or when destroyed. Connections beyond the scripts
// are never accepted.
class RecordingPeer {
  public:
    explicit RecordingPeer(std::vector<PeerScript> scripts) : scripts_(std::move(scripts)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The address is zeroed, so the port is 0 and the kernel picks a free one; getsockname
        // reads it back into port_.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // A constructor cannot report failure, so a peer that cannot listen ends the test run
            // at once.
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        // The thread starts last, after listen_ and port_ are set.
        thread_ = std::thread([this] { Serve(); });
    }
    ~RecordingPeer() {
        // Serve and the read loop in Talk both check stop_ after each 20 ms poll, so join waits
        // for at most one poll step and whatever send is in progress.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    RecordingPeer(const RecordingPeer&) = delete;
    RecordingPeer& operator=(const RecordingPeer&) = delete;

    uint16_t Port() const { return port_; }
    // The records of the connections served to their end, after waiting a little for the
    // expected number.
    std::vector<PeerRecord> Records(size_t expected) const {
        // Waits up to 5 seconds, then returns a copy of what is there. This may be fewer than
        // expected, which is why callers check the size.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5),
                          [&] { return records_.size() >= expected; });
        return records_;
    }

    // Waits until the connections together have brought at least count bytes.
    bool WaitForBytes(size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return receivedBytes_ >= count; });
    }

  private:
    void Serve() {
        // served counts used scripts. It advances only on an accepted connection, so a failed poll
        // or accept uses up no script.
        for (size_t served = 0; served < scripts_.size() && !stop_;) {
            pollfd entry{listen_, POLLIN, 0};
            if (::poll(&entry, 1, 20) != 1) continue;
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Talk runs on this thread, so a second connection waits in the listen backlog until
            // the first one ends.
            PeerRecord record = Talk(fd, scripts_[served++]);
            ::close(fd);
            // The lock covers only records_, which Records reads from the test thread.
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(std::move(record));
            changed_.notify_all();
        }
    }

    PeerRecord Talk(int fd, const PeerScript& script) {
        PeerRecord record;
        std::string pending;
        // Waits up to 5000 ms in 20 ms steps. Returns false on close, error, timeout or stop. Each
        // read appends to both received and pending.
        auto read = [&]() -> bool {
            pollfd entry{fd, POLLIN, 0};
            for (int waited = 0; waited < 5000 && !stop_; waited += 20) {
                if (::poll(&entry, 1, 20) != 1) continue;
                char buffer[65536];
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return false;
                record.received.append(buffer, static_cast<size_t>(n));
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // This is a total across all connections, for WaitForBytes.
                    receivedBytes_ += static_cast<size_t>(n);
                    changed_.notify_all();
                }
                pending.append(buffer, static_cast<size_t>(n));
                return true;
            }
            return false;
        };
        auto reply = [&](const std::string& bytes) {
            if (!bytes.empty()) ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        };
        // Each login part is taken as one read. pending is cleared so that only the request stage
        // is parsed.
        if (!read()) return record;
        pending.clear();
        reply(script.user);
        if (!read()) return record;
        pending.clear();
        reply(script.password);
        // The request may arrive over several reads. Reading goes on until a NUL appears, or fails
        // and returns the record.
        while (pending.find('\0') == std::string::npos) {
            if (!read()) return record;
        }
        size_t nul = pending.find('\0');
        // The request keeps its NUL. Bytes after the NUL in the same read already belong to the
        // file.
        record.request = pending.substr(0, nul + 1);
        record.file = pending.substr(nul + 1);
        reply(script.request);
        // After any reply other than acceptance, the connection is only drained until the client
        // closes or 5 s pass. record.file then holds just what came with the request.
        if (script.request != std::string("0\0", 2)) {
            while (read()) {}
            return record;
        }
        size_t tab1 = record.request.find('\t');
        size_t tab2 = record.request.find('\t', tab1 + 1);
        // The number starting right after the first tab is taken as the file length.
        size_t size = std::strtoull(record.request.c_str() + tab1 + 1, nullptr, 10);
        if (tab1 == std::string::npos || tab2 == std::string::npos) return record;
        // Counting starts from the file bytes that arrived together with the request.
        pending = record.file;
        // Stops at the announced length, or earlier if the client closes or goes quiet.
        while (pending.size() < size && read()) {}
        record.file = pending;
        reply(script.file);
        // Bytes sent after the file reply are also kept, so the record shows anything the client
        // wrote late.
        while (read()) {}
        record.file = pending;
        return record;
    }

    // Read by the server thread only after construction.
    std::vector<PeerScript> scripts_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // The mutex and condition variable are mutable so that the const waits can lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<PeerRecord> records_;
    size_t receivedBytes_ = 0;
};

}  // namespace upload_test
