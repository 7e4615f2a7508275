/*
 * Checks that net::InetAddr reads dotted-quad text part by part in decimal and refuses any text
 * that is not four parts of 0 to 255, and that net::GetHostByName resolves localhost and names
 * given by a lookup installed with SetHostLookup. Each accepted address is read back through
 * inet_ntoa, so parts stored in the wrong byte order would come back reversed. HostLookupTest
 * clears the installed lookup after each test, so later tests see the default one.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "platform/net/Address.h"
#include "platform/net/SocketError.h"

namespace {

struct InetAddrCase {
    const char* text;
    const char* expected;  // dotted quad read back, or nullptr for no address
};

class InetAddrTest : public ::testing::TestWithParam<InetAddrCase> {};

TEST_P(InetAddrTest, ReadsPartsInWrittenOrder) {
    auto address = net::InetAddr(GetParam().text);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(address.has_value());
        return;
    }
    ASSERT_TRUE(address.has_value());
    in_addr raw{*address};
    EXPECT_STREQ(inet_ntoa(raw), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InetAddrTest,
    ::testing::Values(InetAddrCase{"192.168.1.20", "192.168.1.20"},
                      InetAddrCase{"10.1.2.3", "10.1.2.3"}, InetAddrCase{"127.0.0.1", "127.0.0.1"},
                      InetAddrCase{"010.001.2.3", "10.1.2.3"},  // decimal, never octal
                      InetAddrCase{"0.0.0.0", "0.0.0.0"},
                      InetAddrCase{"255.255.255.255", "255.255.255.255"},
                      InetAddrCase{"1.2.3.256", nullptr}, InetAddrCase{"1.2.3", nullptr},
                      InetAddrCase{"1.2.x.4", nullptr}, InetAddrCase{"1.2..4", nullptr},
                      InetAddrCase{"1.2.3.4.", nullptr}, InetAddrCase{"1.2.3.4.5", nullptr},
                      InetAddrCase{"-1.2.3.4", nullptr}, InetAddrCase{"1.2.3.4x", nullptr},
                      // parts read like every other integer text of the program
                      InetAddrCase{" 1.2.3.4", "1.2.3.4"}, InetAddrCase{"$7F.0.0.1", nullptr},
                      InetAddrCase{"0x7F.0.0.1", nullptr},
                      InetAddrCase{"", nullptr}, InetAddrCase{"server", nullptr}));

class HostLookupTest : public ::testing::Test {
  protected:
    // An empty function resets the hook so later tests use the default lookup.
    void TearDown() override { net::SetHostLookup({}); }
};

TEST_F(HostLookupTest, LocalhostIsTheLoopbackAddress) {
    auto bytes = net::GetHostByName("localhost");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (net::Ipv4Bytes{127, 0, 0, 1}));
}

TEST_F(HostLookupTest, MappedNameAndUnknownName) {
    net::SetHostLookup([](const std::string& name) -> std::optional<net::Ipv4Bytes> {
        if (name == "server") return net::Ipv4Bytes{127, 0, 0, 1};
        return std::nullopt;
    });
    EXPECT_EQ(net::GetHostByName("server"), (net::Ipv4Bytes{127, 0, 0, 1}));
    EXPECT_FALSE(net::GetHostByName("elsewhere").has_value());
    // A failed lookup leaves WSAHOST_NOT_FOUND for LastError.
    EXPECT_EQ(net::LastError(), net::WSAHOST_NOT_FOUND);
}

}  // namespace
