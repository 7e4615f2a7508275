/*
 * Tests password sealing in the settings: ChranHeslo turns a password into "enc1:" and Base64 of
 * sealed bytes, and OdkryjHeslo turns that back or passes other values through. The key lives in a
 * file that the first sealing creates for the user only; KeyFilePath finds its place from the
 * environment, and key files with loose rights, the wrong size or a link are refused. Damaged
 * values, a changed key or a missing key raise EChraneneHeslo without the password in the message,
 * and Base64 is checked against standard vectors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SettingsFixture.h"
#include "core/settings/Base64.h"
#include "core/settings/ChraneneHeslo.h"
#include "core/settings/KeyFile.h"

namespace fs = std::filesystem;

namespace {

using ProtectedPassword = SettingsFixture;

TEST_F(ProtectedPassword, RoundTripsAndNeverHoldsThePasswordInClear) {
    const std::string heslo = "Tajné heslo 123";
    const std::string first = ChranHeslo(heslo);
    const std::string second = ChranHeslo(heslo);
    EXPECT_TRUE(first.starts_with("enc1:")) << first;
    EXPECT_EQ(first.find("Tajn"), std::string::npos);
    // Two sealings of the same password differ, yet both open to it.
    EXPECT_NE(first, second) << "every sealing takes a fresh nonce";
    EXPECT_EQ(OdkryjHeslo(first), heslo);
    EXPECT_EQ(OdkryjHeslo(second), heslo);
}

TEST_F(ProtectedPassword, PlainAndEmptyValuesPassAsTheyStand) {
    EXPECT_EQ(OdkryjHeslo("heslo"), "heslo");
    // The prefix is compared exactly, so an upper-case ENC1: value counts as plain.
    EXPECT_EQ(OdkryjHeslo("ENC1:abc"), "ENC1:abc");
    EXPECT_EQ(OdkryjHeslo(""), "");
    EXPECT_EQ(ChranHeslo(""), "");
    // Neither empty call creates the key file.
    EXPECT_FALSE(fs::exists(keyFile_)) << "no key is made for nothing";
}

TEST_F(ProtectedPassword, TheKeyFileIsMadeOnFirstUseForTheUserOnly) {
    ChranHeslo("x");
    struct stat st {};
    ASSERT_EQ(::stat(keyFile_.c_str(), &st), 0);
    // Only permission bits are compared: the key file must be 0600 and its directory 0700, and the
    // file holds exactly KeySize bytes.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(KeySize));
    ASSERT_EQ(::stat(fs::path(keyFile_).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(fs::path(home_))) << "nothing is kept in the program directory";
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(keyFile_).parent_path()),
                            fs::directory_iterator()),
              1)
        << "no temporary file is left";
}

struct BrokenValueCase {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
};

void PrintTo(const BrokenValueCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenProtectedValue : public SettingsFixture,
                             public ::testing::WithParamInterface<BrokenValueCase> {};

TEST_P(BrokenProtectedValue, RaisesAnErrorWithoutThePassword) {
    const std::string good = ChranHeslo("heslo-42");
    // Each case damages a freshly sealed value; opening it must raise EChraneneHeslo, and the
    // message must not contain the password.
    const std::string damaged = GetParam().damage(good);
    try {
        OdkryjHeslo(damaged);
        FAIL() << "opened " << damaged;
    } catch (const EChraneneHeslo& e) {
        EXPECT_EQ(e.Message().find("heslo-42"), std::string::npos);
    }
}

// Decodes the Base64 after the five-character "enc1:" prefix, flips the lowest bit of one sealed
// byte and encodes again; the index wraps by the length, so an index past the end still hits a
// byte.
std::string FlipByte(const std::string& good, size_t index) {
    std::string sealed = *Base64Decode(good.substr(5));
    sealed[index % sealed.size()] ^= 0x01;
    return "enc1:" + Base64Encode(sealed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenProtectedValue,
    ::testing::Values(
        BrokenValueCase{"nonce", [](const std::string& g) { return FlipByte(g, 0); }},
        BrokenValueCase{"ciphertext", [](const std::string& g) { return FlipByte(g, 13); }},
        BrokenValueCase{"tag", [](const std::string& g) { return FlipByte(g, 1000000007); }},
        BrokenValueCase{"cut short", [](const std::string& g) { return g.substr(0, 20); }},
        BrokenValueCase{"not base64", [](const std::string&) { return std::string("enc1:!!!!"); }},
        BrokenValueCase{"bad padding",
                        [](const std::string& g) { return g.substr(0, g.size() - 1) + "A="; }},
        BrokenValueCase{"prefix only", [](const std::string&) { return std::string("enc1:"); }},
        BrokenValueCase{"another key",
                        [](const std::string& g) {
                            // With the key file gone, sealing another password makes a new key,
                            // under which the old value must fail.
                            fs::remove(std::getenv("VESKODKY_KEY_FILE"));
                            ChranHeslo("new key");
                            return g;
                        }},
        BrokenValueCase{"no key", [](const std::string& g) {
                            // The key is only removed; opening must fail, and the test below shows
                            // that it does not create a new key.
                            fs::remove(std::getenv("VESKODKY_KEY_FILE"));
                            return g;
                        }}));

TEST_F(ProtectedPassword, OpeningWithoutAKeyDoesNotMakeOne) {
    // Only sealing creates a key; opening without one must fail and leave no file behind.
    const std::string sealed = ChranHeslo("x");
    fs::remove(keyFile_);
    EXPECT_THROW(OdkryjHeslo(sealed), EChraneneHeslo);
    EXPECT_FALSE(fs::exists(keyFile_));
}

struct KeyFileCase {
    const char* name;
    mode_t mode;
    size_t size;
};

void PrintTo(const KeyFileCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsafeKeyFile : public SettingsFixture, public ::testing::WithParamInterface<KeyFileCase> {};

TEST_P(UnsafeKeyFile, IsRefused) {
    fs::create_directories(fs::path(keyFile_).parent_path());
    // Writes size bytes and then sets the mode, so each case departs from a good key in just one
    // respect.
    std::ofstream(keyFile_, std::ios::binary) << std::string(GetParam().size, 'k');
    ::chmod(keyFile_.c_str(), GetParam().mode);
    EXPECT_THROW(ChranHeslo("x"), EChraneneHeslo);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsafeKeyFile,
                         ::testing::Values(KeyFileCase{"readable by the group", 0640, KeySize},
                                           KeyFileCase{"readable by all", 0644, KeySize},
                                           KeyFileCase{"too short", 0600, KeySize - 1},
                                           KeyFileCase{"too long", 0600, KeySize + 1},
                                           KeyFileCase{"empty", 0600, 0}));

TEST_F(ProtectedPassword, AKeyFileThatIsALinkIsRefused) {
    fs::create_directories(fs::path(keyFile_).parent_path());
    // The link target is itself a right-sized 0600 file, so only the link makes the key refused.
    const std::string elsewhere = (root_ / "other.key").string();
    std::ofstream(elsewhere, std::ios::binary) << std::string(KeySize, 'k');
    ::chmod(elsewhere.c_str(), 0600);
    fs::create_symlink(elsewhere, keyFile_);
    EXPECT_THROW(ChranHeslo("x"), EChraneneHeslo);
}

struct KeyPathCase {
    const char* ownFile;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;  // nullptr: no place is known
};

class KeyPath : public ::testing::TestWithParam<KeyPathCase> {
  protected:
    void SetUp() override {
        // The three variables are saved here and restored in TearDown, since setenv changes the
        // whole process and later tests read them.
        for (const char* name : {"VESKODKY_KEY_FILE", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // A variable that was unset is unset again rather than set to empty.
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    static void Set(const char* name, const char* value) {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(KeyPath, FollowsTheEnvironment) {
    const KeyPathCase& c = GetParam();
    Set("VESKODKY_KEY_FILE", c.ownFile);
    Set("XDG_CONFIG_HOME", c.xdgConfigHome);
    Set("HOME", c.home);
    if (c.expected)
        EXPECT_EQ(KeyFilePath(), c.expected);
    else
        EXPECT_THROW(KeyFilePath(), sysutils::Exception);
}

// The cases show the order: VESKODKY_KEY_FILE as given, then
// XDG_CONFIG_HOME/Veskodky/Veskodky.key, then HOME/.config/Veskodky/Veskodky.key; empty values
// count as unset, and with none of the three KeyFilePath throws.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPath,
    ::testing::Values(KeyPathCase{"/tmp/k/own.key", "/x", "/h", "/tmp/k/own.key"},
                      KeyPathCase{nullptr, "/x/conf", "/h", "/x/conf/Veskodky/Veskodky.key"},
                      KeyPathCase{"", "", "/home/ridic",
                                  "/home/ridic/.config/Veskodky/Veskodky.key"},
                      KeyPathCase{nullptr, nullptr, nullptr, nullptr}));

struct Base64Case {
    std::string bytes;
    std::string text;
};

class Base64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64, EncodesAndDecodesTheStandardAlphabet) {
    EXPECT_EQ(Base64Encode(GetParam().bytes), GetParam().text);
    EXPECT_EQ(Base64Decode(GetParam().text), GetParam().bytes);
}

// Besides the standard vectors, the last case makes the encoder emit both '/' and '+'.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{std::string("\0\xFF\xFE", 3), "AP/+"}));

TEST(Base64Decode, RefusesTextThatIsNotBase64) {
    // Each text breaks a rule: short padding, three '=', data after padding, a character outside
    // the alphabet, a space, a leading '=', or padding in the middle.
    for (const char* text : {"Zg=", "Z===", "Zg=a", "Zm9v!", "Zm 9", "=Zm9", "Zg==Zg=="})
        EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

}  // namespace
