/*
 * Runs the listening socket and one thread per accepted connection. Start binds, listens and
 * launches AcceptLoop. Each accepted socket gets a worker thread that runs a ClientSession and
 * appends its SessionRecord to records_, which Sessions and WaitForSessions read under
 * recordsMutex_. Stop writes one byte to a pipe that every thread polls, which ends the accept
 * loop and every session's waits; it then joins all threads and closes the descriptors. Finished
 * workers are joined on the next accept, and any that remain are joined in Stop.
 */
#include "tools/protocol_server/ProtocolServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/protocol_server/ClientSession.h"

namespace protocol_server {

ProtocolServer::ProtocolServer(ServerConfig config) : config_(std::move(config)) {}

ProtocolServer::~ProtocolServer() {
    Stop();
}

bool ProtocolServer::Start(std::string& error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(config_.port);
    if (::inet_pton(AF_INET, config_.listenAddress.c_str(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + config_.listenAddress;
        return false;
    }
    // The stop pipe exists before any thread starts; Stop on the failure path below writes to it
    // and closes it.
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    if (listenFd_ < 0 || ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        error = std::strerror(errno);
        Stop();
        return false;
    }
    // Reads back the bound address so that port_ holds the real port when port 0 let the system
    // choose.
    socklen_t size = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void ProtocolServer::Stop() {
    if (stopPipe_[1] >= 0) {
        char byte = 1;
        (void)!::write(stopPipe_[1], &byte, 1);
    }
    // The accept thread is joined first, so no new worker can be added while the workers are being
    // joined.
    if (acceptThread_.joinable()) acceptThread_.join();
    {
        std::lock_guard lock(threadsMutex_);
        // Workers take only recordsMutex_, never threadsMutex_, so joining them under this lock
        // does not block them.
        for (Worker& worker : workers_) worker.thread.join();
        workers_.clear();
    }
    // Descriptors are closed only after every thread that polls them has ended. A second call
    // finds them at -1 and no threads left, so the destructor can call Stop again.
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    for (int& fd : stopPipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ProtocolServer::AcceptLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = ::poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // A failed poll or any event on the stop pipe ends the loop.
        if (ready < 0 || entries[1].revents != 0) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is ignored, and the loop polls again.
        if (fd < 0) continue;
        if (config_.log) config_.log("connection accepted");
        JoinFinishedWorkers();
        // The flag is shared with the worker, so JoinFinishedWorkers can tell which threads have
        // finished their session.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(threadsMutex_);
        workers_.push_back({std::thread([this, fd, done] {
                                Serve(fd);
                                *done = true;
                            }),
                            done});
    }
}

void ProtocolServer::JoinFinishedWorkers() {
    std::lock_guard lock(threadsMutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        // Only workers that have set done are joined, so each join waits at most for that thread
        // to return.
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void ProtocolServer::Serve(int fd) {
    SessionRecord record = ClientSession(config_, fd, stopPipe_[0]).Run();
    std::lock_guard lock(recordsMutex_);
    records_.push_back(std::move(record));
    // Wakes WaitForSessions callers so that they check the count again.
    recordsChanged_.notify_all();
}

std::vector<SessionRecord> ProtocolServer::Sessions() const {
    std::lock_guard lock(recordsMutex_);
    return records_;
}

bool ProtocolServer::WaitForSessions(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(recordsMutex_);
    // True once at least count sessions have finished; false if the time-out passes first. The
    // predicate also covers spurious wakeups.
    return recordsChanged_.wait_for(lock, timeout, [&] { return records_.size() >= count; });
}

}  // namespace protocol_server
