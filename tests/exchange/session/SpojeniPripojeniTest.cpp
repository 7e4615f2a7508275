/*
 * Checks TSpojeni::Pripoj against the fixture's server and against hand-made sockets. It covers
 * addresses used as written, names resolved through the replaceable lookup net::SetHostLookup, an
 * unknown name that throws, refused and malformed addresses, and a connect that never completes.
 * Pripoj reports a TVysledekPripojeni, MaSocket tells whether a socket is held, and Ukonci
 * releases it. TearDown puts back the default lookup before the base teardown, so a replaced
 * lookup does not carry over into later tests.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/net/Address.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/exchange/session/ServerFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class PripojTest : public ServerFixture {
  protected:
    void TearDown() override {
        net::SetHostLookup({});
        ServerFixture::TearDown();
    }
};

TEST_F(PripojTest, ConnectsToTheAddressAsWritten) {
    StartServer();
    TSpojeni spojeni(limity_);
    EXPECT_EQ(spojeni.Pripoj(Pripojeni()), TVysledekPripojeni::Pripojeno);
    // Adresa and Port report the endpoint actually used, here the server's loopback port.
    EXPECT_EQ(spojeni.Adresa(), "127.0.0.1");
    EXPECT_EQ(spojeni.Port(), server_->Port());
    spojeni.Ukonci();
    EXPECT_FALSE(spojeni.MaSocket());
    WaitForServer();  // the server saw the connection end
}

TEST_F(PripojTest, HostNameIsLookedUp) {
    StartServer();
    net::SetHostLookup([](const std::string& name) -> std::optional<net::Ipv4Bytes> {
        // Only the name "server" resolves, to loopback; any other name is not found.
        if (name == "server") return net::Ipv4Bytes{127, 0, 0, 1};
        return std::nullopt;
    });
    TConnectInfo info = Pripojeni();
    info.IPAdresa = "server";
    TSpojeni spojeni(limity_);
    EXPECT_EQ(spojeni.Pripoj(info), TVysledekPripojeni::Pripojeno);
    EXPECT_EQ(spojeni.Adresa(), "127.0.0.1");
    spojeni.Ukonci();
}

TEST_F(PripojTest, UnknownHostNameRaisesAndUkonciStillRuns) {
    net::SetHostLookup(
        [](const std::string&) -> std::optional<net::Ipv4Bytes> { return std::nullopt; });
    TConnectInfo info;
    info.IPAdresa = "nowhere";
    TSpojeni spojeni(limity_);
    // The failed lookup throws before a socket exists; Ukonci is then called on a connection that
    // holds none.
    EXPECT_THROW(spojeni.Pripoj(info), sysutils::Exception);
    EXPECT_FALSE(spojeni.MaSocket());
    spojeni.Ukonci();
}

TEST_F(PripojTest, NothingListeningIsAFailedConnection) {
    StartServer();
    uint16_t port = server_->Port();
    // Stopping the server leaves nothing listening on its port, so the connect is refused.
    server_->Stop();
    TConnectInfo info;
    info.IPAdresa = "127.0.0.1";
    info.Port = std::to_string(port);
    TSpojeni spojeni(limity_);
    EXPECT_EQ(spojeni.Pripoj(info), TVysledekPripojeni::PripojeniSelhalo);
    EXPECT_TRUE(spojeni.MaSocket());  // Ukonci in the flow's clean-up releases it
    spojeni.Ukonci();
    EXPECT_FALSE(spojeni.MaSocket());
}

TEST_F(PripojTest, PartAbove255IsAFailedConnection) {
    TConnectInfo info;
    // 256 does not fit in one octet, so the address is rejected as a failed connection rather than
    // an exception.
    info.IPAdresa = "127.0.0.256";
    info.Port = "1";
    TSpojeni spojeni(limity_);
    EXPECT_EQ(spojeni.Pripoj(info), TVysledekPripojeni::PripojeniSelhalo);
}

TEST_F(PripojTest, ConnectThatHangsGivesUpAfterTheLimit) {
    // A listener that never accepts: once its queue is full, handshakes go unanswered.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Backlog 0 keeps the accept queue as small as the kernel allows, and accept is never called.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    TConnectInfo info;
    info.IPAdresa = "127.0.0.1";
    info.Port = std::to_string(ntohs(address.sin_port));
    limity_.Pripojeni = 300ms;
    std::vector<std::unique_ptr<TSpojeni>> spojeni;
    bool failed = false;
    // The kernel may still complete a few handshakes despite backlog 0, so up to 16 connections
    // are tried until one hangs. The attempt that fails must fail within 3 s, given the 300 ms
    // connect limit.
    for (int i = 0; i < 16 && !failed; ++i) {
        // Each connection stays alive in the vector, so earlier ones keep occupying the listener's
        // queue.
        spojeni.push_back(std::make_unique<TSpojeni>(limity_));
        auto start = Clock::now();
        failed = spojeni.back()->Pripoj(info) == TVysledekPripojeni::PripojeniSelhalo;
        if (failed) {
            EXPECT_LT(Clock::now() - start, 3s);
        }
    }
    EXPECT_TRUE(failed);
    ::close(listener);
}

}  // namespace
