/*
 * Tests service values, which unlock only when both a company name and a driver ID match exactly.
 * TServisniHodnoty::Uloz stores the two values as salted pbkdf2-sha256 hashes in a file in the
 * home directory, Nacti loads them, and Odpovida compares candidates against them.
 * HashServisniHodnoty and OdpovidaHashi are also tested alone: the stored text begins
 * "pbkdf2-sha256$<iterations>$", and any change to the scheme, count, length or number of parts
 * makes verification fail.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "core/settings/ServisniHodnoty.h"
#include "platform/sysutils/SysUtils.h"

namespace {

constexpr int FewIterations = 1000;  // the stored count; kept low so the tests stay quick

class ServiceValues : public SettingsFixture {
  protected:
    void Store(const std::string& firma, const std::string& idRidice) {
        TServisniHodnoty::Uloz(home_, firma, idRidice, FewIterations);
    }
};

struct MatchCase {
    const char* firma;
    const char* idRidice;
    bool matches;
};

class ServiceValueMatch : public ServiceValues, public ::testing::WithParamInterface<MatchCase> {};

// A match needs exact case, no trailing space and the full value. Swapping the two values fails,
// and so does the empty pair.
TEST_P(ServiceValueMatch, OnlyBothExactValuesUnlock) {
    Store("Servis Čechy", "S-01");
    const TServisniHodnoty hodnoty = TServisniHodnoty::Nacti(home_);
    EXPECT_EQ(hodnoty.Odpovida(GetParam().firma, GetParam().idRidice), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceValueMatch,
                         ::testing::Values(MatchCase{"Servis Čechy", "S-01", true},
                                           MatchCase{"servis čechy", "S-01", false},
                                           MatchCase{"Servis Čechy", "s-01", false},
                                           MatchCase{"Servis Čechy ", "S-01", false},
                                           MatchCase{"Servis Čechy", "S-0", false},
                                           MatchCase{"S-01", "Servis Čechy", false},
                                           MatchCase{"", "", false}));

TEST_F(ServiceValues, TheFileHoldsOnlySaltedHashes) {
    Store("Servis", "S-01");
    const std::string first = ReadFile(ServisniHodnotySoubor);
    EXPECT_EQ(first.find("Servis"), std::string::npos) << first;
    EXPECT_EQ(first.find("S-01"), std::string::npos) << first;
    EXPECT_NE(first.find("pbkdf2-sha256$1000$"), std::string::npos) << first;
    // Storing the same values again must change the file, because each store takes a fresh salt,
    // yet the new file still verifies.
    Store("Servis", "S-01");
    EXPECT_NE(ReadFile(ServisniHodnotySoubor), first) << "each storing takes a fresh salt";
    EXPECT_TRUE(TServisniHodnoty::Nacti(home_).Odpovida("Servis", "S-01"));
}

TEST_F(ServiceValues, WithoutTheFileNothingUnlocks) {
    const TServisniHodnoty hodnoty = TServisniHodnoty::Nacti(home_);
    // With no file, Nastaveny is false and Odpovida refuses even two empty strings.
    EXPECT_FALSE(hodnoty.Nastaveny());
    EXPECT_FALSE(hodnoty.Odpovida("", ""));
    EXPECT_FALSE(hodnoty.Odpovida("Servis", "S-01"));
}

TEST_F(ServiceValues, ARepeatedCheckGivesTheSameAnswer) {
    Store("Servis", "S-01");
    // One loaded object is checked several times, so a check must not change what later checks
    // answer.
    const TServisniHodnoty hodnoty = TServisniHodnoty::Nacti(home_);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hodnoty.Odpovida("Servis", "S-01"));
        EXPECT_FALSE(hodnoty.Odpovida("Servis", "S-02"));
        EXPECT_FALSE(hodnoty.Odpovida("Servi", "S-01"));
    }
}

struct DamagedHashCase {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
};

void PrintTo(const DamagedHashCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedServiceHash : public ServiceValues,
                           public ::testing::WithParamInterface<DamagedHashCase> {};

TEST_P(DamagedServiceHash, UnlocksNothing) {
    // The check starts from a hash that verifies, so only the damage can make verification fail.
    const std::string good = HashServisniHodnoty("Servis", FewIterations);
    ASSERT_TRUE(OdpovidaHashi("Servis", good));
    const std::string damaged = GetParam().damage(good);
    EXPECT_FALSE(OdpovidaHashi("Servis", damaged)) << damaged;
}

// 13 is the length of "pbkdf2-sha256", so "other scheme" swaps only the scheme name. 18 is the
// length of "pbkdf2-sha256$1000" with FewIterations, so the iteration cases replace only the count
// and keep salt and hash.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedServiceHash,
    ::testing::Values(
        DamagedHashCase{"the plain value",
                        [](const std::string&) { return std::string("Servis"); }},
        DamagedHashCase{"other scheme",
                        [](const std::string& g) { return "pbkdf2-sha1" + g.substr(13); }},
        DamagedHashCase{"other iterations",
                        [](const std::string& g) { return "pbkdf2-sha256$1001" + g.substr(18); }},
        DamagedHashCase{
            "iterations beyond the bound",
            [](const std::string& g) { return "pbkdf2-sha256$999999999" + g.substr(18); }},
        DamagedHashCase{"iterations not a number",
                        [](const std::string& g) { return "pbkdf2-sha256$x" + g.substr(18); }},
        DamagedHashCase{"hash cut short",
                        [](const std::string& g) { return g.substr(0, g.size() - 4); }},
        DamagedHashCase{"extra part", [](const std::string& g) { return g + "$x"; }},
        DamagedHashCase{"empty", [](const std::string&) { return std::string(); }}));

TEST(ServiceValueHash, RefusesAnIterationCountOutsideTheBounds) {
    // 10 lies below the accepted range and 100000000 above it.
    EXPECT_THROW(HashServisniHodnoty("x", 10), sysutils::Exception);
    EXPECT_THROW(HashServisniHodnoty("x", 100000000), sysutils::Exception);
}

TEST(ServiceValueHash, TheDefaultCountIsStoredAndVerified) {
    // Without a count, 100000 iterations are used and written into the stored text; the lower-case
    // "servis" then fails.
    const std::string stored = HashServisniHodnoty("Servis");
    EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$100000$")) << stored;
    EXPECT_TRUE(OdpovidaHashi("Servis", stored));
    EXPECT_FALSE(OdpovidaHashi("servis", stored));
}

}  // namespace
