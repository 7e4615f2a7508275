/*
 * Tests how TDataModule1::PripravAdresu turns a server text into an address. Four dotted numbers
 * come back unchanged with no lookup. Other text goes through the host lookup installed with
 * net::SetHostLookup, and a name that lookup cannot map raises sysutils::Exception. The fixture
 * records each name it is asked for, so a test can tell whether a lookup happened at all.
 * AdresaZeJmena is checked to write the looked-up bytes in dotted form, once with a stubbed lookup
 * and once with the system's own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/net/Address.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// Every name the code looks up is recorded; "server" and the odd addresses map to loopback.
class PripravAdresuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The hook is set for the whole process, so TearDown clears it with an empty function and
        // the stub does not outlive the test.
        net::SetHostLookup([this](const std::string& name) -> std::optional<net::Ipv4Bytes> {
            looked_.push_back(name);
            // "1.2.3" and "1.2.x.4" resolve here to show that texts which only look like addresses
            // are still sent to the lookup.
            if (name == "server" || name == "1.2.3" || name == "1.2.x.4") {
                return net::Ipv4Bytes{127, 0, 0, 1};
            }
            return std::nullopt;
        });
    }
    void TearDown() override { net::SetHostLookup({}); }
    std::vector<std::string> looked_;
};

TEST_F(PripravAdresuTest, DottedQuadsComeBackAsWrittenWithoutLookup) {
    for (const char* address : {"192.168.1.20", "10.1.2.3", "127.0.0.1", "0.0.0.0", "010.1.2.3"}) {
        EXPECT_EQ(TDataModule1::PripravAdresu(address, true), address);
    }
    EXPECT_TRUE(looked_.empty());
}

TEST_F(PripravAdresuTest, OtherTextsAreLookedUpAsNames) {
    for (const char* name : {"server", "1.2.3", "1.2.x.4"}) {
        EXPECT_EQ(TDataModule1::PripravAdresu(name, true), "127.0.0.1") << name;
    }
    EXPECT_EQ(looked_, (std::vector<std::string>{"server", "1.2.3", "1.2.x.4"}));
}

TEST_F(PripravAdresuTest, WithoutResolveTheTextStays) {
    EXPECT_EQ(TDataModule1::PripravAdresu("server", false), "server");
    EXPECT_EQ(TDataModule1::PripravAdresu("1.2..4", false), "1.2..4");
    EXPECT_TRUE(looked_.empty());
}

TEST_F(PripravAdresuTest, UnknownNameRaisesAnError) {
    EXPECT_THROW(TDataModule1::PripravAdresu("nowhere", true), sysutils::Exception);
    // An empty text and "1.2.3." with its trailing dot are not dotted quads, and the stub maps
    // neither, so both throw.
    EXPECT_THROW(TDataModule1::PripravAdresu("", true), sysutils::Exception);
    EXPECT_THROW(TDataModule1::PripravAdresu("1.2.3.", true), sysutils::Exception);
}

TEST_F(PripravAdresuTest, AdresaZeJmenaWritesTheFourBytes) {
    // This replaces the fixture's stub for this test only; TearDown still clears it.
    net::SetHostLookup([](const std::string&) -> std::optional<net::Ipv4Bytes> {
        return net::Ipv4Bytes{127, 0, 10, 200};
    });
    EXPECT_EQ(TDataModule1::AdresaZeJmena("any"), "127.0.10.200");
}

// There is no fixture here, so the system lookup answers, and the test needs localhost to resolve
// to 127.0.0.1.
TEST(AdresaZeJmenaTest, LocalhostByTheSystemLookup) {
    EXPECT_EQ(TDataModule1::AdresaZeJmena("localhost"), "127.0.0.1");
    EXPECT_EQ(TDataModule1::PripravAdresu("localhost", true), "127.0.0.1");
}

}  // namespace
