/*
 * Checks the login-encoding helpers. TDataModule1::MD5Text returns a raw 16-byte digest, which Hex
 * renders for comparison. VlozText inserts one text into another at a 1-based position clamped to
 * the ends. OdpovedNaVyzvu inserts the user name and password into the challenge by a rule that
 * depends on its length, then hashes the result. ZakodujLogin does the same with the values in
 * Konfigurace.Pripojeni.
 */
#include <gtest/gtest.h>

#include "core/datamodule/DataModule1.h"
#include "exchange/session/ZakodovaniLoginu.h"
#include "tests/exchange/session/Hex.h"

namespace {

using namespace std::string_literals;

TEST(MD5TextTest, Rfc1321Vectors) {
    // Each pair is a text and its expected digest in lowercase hex.
    const std::pair<std::string, std::string> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {[] {
             std::string digits;
             // Eight repetitions of ten digits give an 80-byte text, longer than one 64-byte MD5
             // block.
             for (int i = 0; i < 8; ++i) digits += "1234567890";
             return digits;
         }(),
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        std::string raw = TDataModule1::MD5Text(text);
        EXPECT_EQ(raw.size(), 16u);
        // Streaming the text labels any failure with the input that caused it.
        EXPECT_EQ(Hex(raw), digest) << text;
    }
}

TEST(MD5TextTest, HashesEveryByteIncludingNul) {
    // The s literal keeps the embedded NUL, giving 4 bytes against 3, so a differing digest shows
    // the NUL is hashed.
    EXPECT_NE(TDataModule1::MD5Text("abc\0"s), TDataModule1::MD5Text("abc"));
}

struct VlozCase {
    std::string text;
    std::string cil;
    long pozice;
    std::string vysledek;
};

class VlozTextTest : public ::testing::TestWithParam<VlozCase> {};

TEST_P(VlozTextTest, InsertsBeforeThePosition) {
    std::string cil = GetParam().cil;
    VlozText(GetParam().text, cil, GetParam().pozice);
    EXPECT_EQ(cil, GetParam().vysledek);
}

// Positions are 1-based: 1 puts the text in front, and 3 puts it before the third character, so
// "abcd" becomes "abxycd". Length + 1 (here 5) and anything beyond append. 0 and negative
// positions go to the front, an empty text changes nothing, and an empty target just becomes the
// text.
INSTANTIATE_TEST_SUITE_P(
    Pravidla, VlozTextTest,
    ::testing::Values(VlozCase{"xy", "abcd", 1, "xyabcd"}, VlozCase{"xy", "abcd", 3, "abxycd"},
                      VlozCase{"xy", "abcd", 5, "abcdxy"}, VlozCase{"xy", "abcd", 9, "abcdxy"},
                      VlozCase{"xy", "abcd", 0, "xyabcd"}, VlozCase{"xy", "abcd", -3, "xyabcd"},
                      VlozCase{"", "abcd", 2, "abcd"}, VlozCase{"xy", "", 5, "xy"}));

// The texts are written out by hand; the digests were computed with a separate MD5 tool.
struct OdpovedCase {
    std::string vyzva;
    std::string uzivatel;
    std::string heslo;
    std::string text;    // what is hashed
    std::string digest;  // MD5 of the text
};

class OdpovedNaVyzvuTest : public ::testing::TestWithParam<OdpovedCase> {};

TEST_P(OdpovedNaVyzvuTest, DigestOfTheChallengeWithBothValuesInserted) {
    const OdpovedCase& c = GetParam();
    std::string odpoved = OdpovedNaVyzvu(c.vyzva, c.uzivatel, c.heslo);
    EXPECT_EQ(odpoved.size(), 16u);
    EXPECT_EQ(Hex(odpoved), c.digest);
    // Matching MD5Text of the spelled-out text ties the digest to the exact insertion layout.
    EXPECT_EQ(odpoved, TDataModule1::MD5Text(c.text));
}

// For the five-byte challenge "1234" NUL, the password "tajne" goes in front, giving "tajne1234"
// NUL. The user "jan" then goes after the fourth byte of that, between "tajn" and "e", giving
// "tajnjane1234" NUL.
INSTANTIATE_TEST_SUITE_P(
    Vyzvy, OdpovedNaVyzvuTest,
    ::testing::Values(
        OdpovedCase{"ABCDEFGHIJ\0"s, "jan", "tajne", "ABCDjanEFtajneGHIJ\0"s,
                    "6c9e0e6afd1f6aa76613265c7fe006fd"},
        OdpovedCase{"ABCDEFGHIJ\0"s, "", "tajne", "ABCDEFtajneGHIJ\0"s,
                    "79f49a2a1d2ab40d2deb23f7573c8d49"},
        OdpovedCase{"ABCDEFGHIJ\0"s, "jan", "", "ABCDjanEFGHIJ\0"s,
                    "29001868cf802afc3af3c57fd22ec044"},
        OdpovedCase{"ABCDEFGHIJ\0"s, "", "", "ABCDEFGHIJ\0"s, "e5a6c794800ec7623a5b89edfd26ea02"},
        // five bytes: the password goes in front
        OdpovedCase{"1234\0"s, "jan", "tajne", "tajnjane1234\0"s,
                    "074011b372ef16f7e214c2bd7807f753"},
        // nine bytes: both after the fourth byte, the user name first
        OdpovedCase{"12345678\0"s, "jan", "tajne", "1234jantajne5678\0"s,
                    "667c13bcee1204e52048e77290ba3238"},
        // fewer than four bytes after the first insertion: the user name is appended
        OdpovedCase{"ab", "jan", "", "abjan", "e9f0bcd8e9a5e0d4f8650005503f13e6"},
        // the refusal challenge is answered all the same
        OdpovedCase{"1\0"s, "jan", "tajne", "tajnjane1\0"s, "0740e05087d9d38284913ed3bf8cdca9"}));

TEST(ZakodujLoginTest, UsesTheUserAndPasswordOfTheConnectionRecord) {
    TDataModule1 modul;
    modul.Konfigurace.Pripojeni.Uzivatel = "jan";
    modul.Konfigurace.Pripojeni.Heslo = "tajne";
    // With "jan" and "tajne" in the connection record, the digest equals the first OdpovedNaVyzvu
    // case.
    EXPECT_EQ(Hex(modul.ZakodujLogin("ABCDEFGHIJ\0"s)), "6c9e0e6afd1f6aa76613265c7fe006fd");
    modul.Konfigurace.Pripojeni.Uzivatel.clear();
    modul.Konfigurace.Pripojeni.Heslo.clear();
    // Cleared values give the digest of the bare challenge, as in the empty-empty case.
    EXPECT_EQ(Hex(modul.ZakodujLogin("ABCDEFGHIJ\0"s)), "e5a6c794800ec7623a5b89edfd26ea02");
}

}  // namespace
