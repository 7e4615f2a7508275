/*
 * Exercises net sockets against a plain POSIX listener on the loopback address. Listener binds
 * port 0 so the system picks a free port; the SocketTest helpers open net sockets and connect
 * them, and every descriptor they make is recorded in open_ and closed in TearDown. The tests
 * check that data passes both ways, that refused connects, resets and end of stream surface as
 * Winsock-style codes through LastError, and that Connect, WaitReadable and Send give up after
 * their limits. Timing checks allow 10 ms early and up to kLoadMargin late.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/net/Socket.h"
#include "platform/net/SocketError.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A short wait may take this long on a loaded machine; still far below the system's own limits.
constexpr auto kLoadMargin = 20s;

// A listening socket on 127.0.0.1 with an ephemeral port, driven by the test itself.
class Listener {
  public:
    // Port 0 in the zeroed address makes bind pick a free port; getsockname then reads which one.
    explicit Listener(int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, backlog), 0);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    uint16_t port() const { return port_; }
    // Accepts one pending connection; the null arguments mean the peer's address is not wanted.
    int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }
    void Close() {
        ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Port goes through net::Htons and address through htonl, so both are in network order.
net::SockAddrIn Loopback(uint16_t port) {
    net::SockAddrIn address;
    address.Port = net::Htons(port);
    address.Addr = htonl(INADDR_LOOPBACK);
    return address;
}

class SocketTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (int fd : open_) ::close(fd);
    }
    net::TSocket NewSocket() {
        net::TSocket s = net::Socket(net::AF_INET4, net::SOCK_STREAM4, 0);
        EXPECT_NE(s, net::INVALID_SOCKET);
        open_.push_back(s);
        return s;
    }
    // Connects a net socket and accepts its peer on the listener; both are recorded so TearDown
    // closes them.
    net::TSocket Connected(Listener& listener, int& peer) {
        net::TSocket s = NewSocket();
        EXPECT_EQ(net::Connect(s, Loopback(listener.port()), 2000ms), 0);
        peer = listener.Accept();
        open_.push_back(peer);
        return s;
    }
    std::vector<int> open_;
};

TEST_F(SocketTest, SendAndRecvOverLoopback) {
    Listener listener;
    int peer = -1;
    net::TSocket s = Connected(listener, peer);
    // Four bytes including the NUL: Send takes the view's length rather than stopping at the
    // terminator.
    EXPECT_EQ(net::Send(s, std::string_view("abc\0", 4), 1000ms), 4);
    char buffer[16];
    ASSERT_EQ(::recv(peer, buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4));

    // Two bytes: the character and its terminating NUL.
    ASSERT_EQ(::send(peer, "0", 2, 0), 2);
    ASSERT_TRUE(net::WaitReadable(s, 1000ms));
    EXPECT_EQ(net::Recv(s, buffer, 255), 2);
}

TEST_F(SocketTest, RefusedConnectionReportsConnectionRefused) {
    uint16_t port;
    {
        // The listener closes at the end of this block, so nothing listens on its port and a
        // connect there is refused.
        Listener closed;
        port = closed.port();
    }
    net::TSocket s = NewSocket();
    EXPECT_EQ(net::Connect(s, Loopback(port), 2000ms), net::SOCKET_ERROR);
    EXPECT_EQ(net::LastError(), net::WSAECONNREFUSED);
}

TEST_F(SocketTest, ConnectGivesUpAfterTheLimit) {
    // A listener that never accepts: once its queue is full, new handshakes go unanswered.
    Listener listener(0);
    std::vector<net::TSocket> fillers;
    bool timedOut = false;
    // With a backlog of 0 the first connects may still be queued and succeed; up to 16 sockets are
    // tried until one times out.
    for (int i = 0; i < 16 && !timedOut; ++i) {
        net::TSocket s = NewSocket();
        auto start = Clock::now();
        int result = net::Connect(s, Loopback(listener.port()), 300ms);
        auto took = Clock::now() - start;
        if (result == net::SOCKET_ERROR) {
            EXPECT_EQ(net::LastError(), net::WSAETIMEDOUT);
            // 290 ms allows 10 ms below the 300 ms limit.
            EXPECT_GE(took, 290ms);
            EXPECT_LT(took, kLoadMargin);
            timedOut = true;
        }
    }
    EXPECT_TRUE(timedOut);
}

TEST_F(SocketTest, WaitReadableGivesUpAfterTheLimit) {
    Listener listener;
    int peer = -1;
    net::TSocket s = Connected(listener, peer);
    auto start = Clock::now();
    // Nothing was sent, so nothing can become readable within the 200 ms.
    EXPECT_FALSE(net::WaitReadable(s, 200ms));
    EXPECT_GE(Clock::now() - start, 190ms);
    EXPECT_EQ(net::LastError(), net::WSAETIMEDOUT);
}

TEST_F(SocketTest, EndOfStreamReadsZeroAndResetFails) {
    Listener listener;
    int closedPeer = -1;
    net::TSocket a = Connected(listener, closedPeer);
    ::shutdown(closedPeer, SHUT_WR);
    char buffer[8];
    ASSERT_TRUE(net::WaitReadable(a, 1000ms));
    EXPECT_EQ(net::Recv(a, buffer, sizeof buffer), 0);

    int resetPeer = -1;
    net::TSocket b = Connected(listener, resetPeer);
    // Linger on with zero time makes close abort the connection with a reset instead of an orderly
    // close.
    linger hard{1, 0};
    ::setsockopt(resetPeer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(resetPeer);
    // The peer is already closed, so it leaves open_ and TearDown does not close that number
    // again.
    open_.erase(std::find(open_.begin(), open_.end(), resetPeer));
    ASSERT_TRUE(net::WaitReadable(b, 1000ms));
    EXPECT_EQ(net::Recv(b, buffer, sizeof buffer), net::SOCKET_ERROR);
    EXPECT_EQ(net::LastError(), net::WSAECONNRESET);
}

TEST_F(SocketTest, SendToAClosedPeerFailsWithoutSignal) {
    Listener listener;
    int peer = -1;
    net::TSocket s = Connected(listener, peer);
    linger hard{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(peer);
    open_.erase(std::find(open_.begin(), open_.end(), peer));
    // Waiting until s turns readable makes sure the reset has arrived before any send.
    ASSERT_TRUE(net::WaitReadable(s, 30s)) << "the reset never arrived";
    std::string block(64 * 1024, 'x');
    int result = 0;
    // Up to four 64 KiB sends; an early one may still be accepted locally and a later one meets
    // the reset. Since SIGPIPE would end the process, reaching the checks shows none was raised.
    for (int i = 0; i < 4 && result != net::SOCKET_ERROR; ++i) result = net::Send(s, block, 500ms);
    EXPECT_EQ(result, net::SOCKET_ERROR);
    EXPECT_EQ(net::LastError(), net::WSAECONNRESET);
}

TEST_F(SocketTest, SendGivesUpWhenThePeerNeverReads) {
    Listener listener;
    int peer = -1;
    net::TSocket s = Connected(listener, peer);
    std::string block(1 << 20, 'x');
    int result = 0;
    auto start = Clock::now();
    // Up to 64 sends of 1 MiB; with no reader the buffers fill and one send waits out its 200 ms.
    for (int i = 0; i < 64 && result != net::SOCKET_ERROR; ++i) result = net::Send(s, block, 200ms);
    EXPECT_EQ(result, net::SOCKET_ERROR);
    EXPECT_EQ(net::LastError(), net::WSAETIMEDOUT);
    EXPECT_LT(Clock::now() - start, 10s);
}

TEST(SocketErrorTest, PosixErrorsTakeTheWindowsNumbers) {
    // Each POSIX code maps to its Winsock number: 10054 reset, 10060 timed out, 10061 refused.
    EXPECT_EQ(net::ErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(net::ErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(net::ErrorFromErrno(ECONNREFUSED), 10061);
    // EPIPE shares 10054 with ECONNRESET, so writing on a broken connection reports a reset either
    // way.
    EXPECT_EQ(net::ErrorFromErrno(EPIPE), 10054);
    EXPECT_EQ(net::ErrorFromErrno(ENOTCONN), 10057);
    EXPECT_EQ(net::ErrorFromErrno(EHOSTUNREACH), 10065);
    // A code with no Winsock counterpart is returned unchanged.
    EXPECT_EQ(net::ErrorFromErrno(ENOENT), ENOENT);  // no counterpart
}

}  // namespace
