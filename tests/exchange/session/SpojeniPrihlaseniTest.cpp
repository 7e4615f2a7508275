/*
 * Checks TSpojeni::Prihlas in its plain and digest forms against the protocol server. Each test
 * looks at both the returned verdict and the server's SessionRecord of what came over the wire.
 * The fixture's Prihlas helper connects, logs in, ends the session, waits for the server and
 * copies the last record into record_, so tests can inspect the user, password, challenge and
 * answer. Parameterised suites vary the server's replies to a plain login and the credentials of a
 * digest login. The remaining tests cover refusals, a stalled server and the choice of mode from
 * the data module.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "core/datamodule/DataModule1.h"
#include "tests/exchange/session/Hex.h"
#include "tests/exchange/session/ServerFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

class PrihlasTest : public ServerFixture {
  protected:
    // Connects, logs in and ends the session; the server's record of it.
    bool Prihlas(bool kodovany, const TConnectInfo& info) {
        TSpojeni spojeni(limity_);
        EXPECT_EQ(spojeni.Pripoj(info), TVysledekPripojeni::Pripojeno);
        bool prijato = spojeni.Prihlas(kodovany);
        spojeni.Ukonci();
        WaitForServer();
        // The back of Sessions() is the session just finished, because WaitForServer returned only
        // after it ended.
        record_ = server_->Sessions().back();
        return prijato;
    }
    protocol_server::SessionRecord record_;
};

TEST_F(PrihlasTest, PlainLoginSendsTheStoredBytes) {
    // Diacritics in both values show that the stored bytes reach the server unchanged.
    config_.users = {{"řidič", "tajné heslo"}};
    StartServer();
    EXPECT_TRUE(Prihlas(false, Pripojeni("řidič", "tajné heslo")));
    // digest is false for a plain login, which sends user and password as they stand.
    EXPECT_FALSE(record_.digest);
    EXPECT_EQ(record_.user, "řidič");
    EXPECT_EQ(record_.password, "tajné heslo");
}

TEST_F(PrihlasTest, PlainLoginWithAWrongPasswordIsRefused) {
    StartServer();
    // Each call gets exactly one of the two values wrong.
    EXPECT_FALSE(Prihlas(false, Pripojeni("ridic", "jine")));
    EXPECT_FALSE(Prihlas(false, Pripojeni("jiny", "heslo")));
}

// The server's two replies and whether the login counts as accepted; nullopt: no reply.
struct PlainCase {
    std::optional<std::string> first;
    std::optional<std::string> second;
    bool accepted;
};

class PlainRepliesTest : public PrihlasTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainRepliesTest, CodeOfTheFirstBytes) {
    // nullopt becomes an empty reply; together with the 300 ms limit the client's read ends empty,
    // and the login is refused.
    config_.faults.userReply = GetParam().first.value_or("");
    config_.faults.passwordReply = GetParam().second.value_or("");
    limity_.Odpoved = 300ms;
    StartServer();
    EXPECT_EQ(Prihlas(false, Pripojeni()), GetParam().accepted);
}

// Only the leading "0" counts: a bare "0" without NUL passes, and so do 201 bytes, since 1 + 200
// fits one 255-byte read. With 1 + 400 = 401 bytes, the 146 bytes left over begin the next read,
// so the second reply starts with 'x' and not '0'.
INSTANTIATE_TEST_SUITE_P(
    Odpovedi, PlainRepliesTest,
    ::testing::Values(PlainCase{"0\0"s, "0\0"s, true}, PlainCase{"0", "0", true},
                      PlainCase{"0\0"s, "1\0"s, false}, PlainCase{"1\0"s, "0\0"s, false},
                      PlainCase{std::nullopt, "0\0"s, false},  // an empty first reply
                      PlainCase{"0\0"s, std::nullopt, false},
                      PlainCase{std::nullopt, std::nullopt, false},
                      PlainCase{"0" + std::string(200, 'x'), "0" + std::string(200, 'y'), true},
                      // a reply beyond one read of 255 bytes spills into the next reply
                      PlainCase{"0" + std::string(400, 'x'), "0\0"s, false},
                      PlainCase{"\xff\xfe garbage", "0", false}));

TEST_F(PrihlasTest, DigestLoginIsCheckedByTheServer) {
    StartServer();
    EXPECT_TRUE(Prihlas(true, Pripojeni()));
    EXPECT_TRUE(record_.digest);
    EXPECT_EQ(record_.challenge.size(), 17u);  // random challenge and its NUL
    // A wrong password and then an unknown user; both digests fail the server's check.
    EXPECT_FALSE(Prihlas(true, Pripojeni("ridic", "spatne")));
    EXPECT_FALSE(Prihlas(true, Pripojeni("nekdo", "heslo")));
}

// The digest of each case was computed by hand from the challenge with the values inserted.
struct DigestCase {
    std::string uzivatel;
    std::string heslo;
    std::string digest;
};

class DigestAnswerTest : public PrihlasTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(DigestAnswerTest, AnswerOnTheWire) {
    config_.challenge = "ABCDEFGHIJ";  // sent as "ABCDEFGHIJ" NUL
    config_.users = {{GetParam().uzivatel, GetParam().heslo}};
    StartServer();
    EXPECT_TRUE(Prihlas(true, Pripojeni(GetParam().uzivatel, GetParam().heslo)));
    // The recorded challenge includes its NUL, which is also hashed into the answer.
    EXPECT_EQ(record_.challenge, "ABCDEFGHIJ\0"s);
    // The 16 raw answer bytes are compared in hex with the digest worked out beforehand for each
    // case.
    EXPECT_EQ(Hex(record_.answer), GetParam().digest);
}

// The trailing comments show the hashed text: the user name goes after the fourth challenge byte,
// the password two bytes after the user name, and the NUL stays at the end.
INSTANTIATE_TEST_SUITE_P(
    Hodnoty, DigestAnswerTest,
    ::testing::Values(
        DigestCase{"jan", "tajne", "6c9e0e6afd1f6aa76613265c7fe006fd"},  // ABCDjanEFtajneGHIJ\0
        DigestCase{"", "tajne", "79f49a2a1d2ab40d2deb23f7573c8d49"},     // ABCDEFtajneGHIJ\0
        DigestCase{"jan", "", "29001868cf802afc3af3c57fd22ec044"},       // ABCDjanEFGHIJ\0
        DigestCase{"", "", "e5a6c794800ec7623a5b89edfd26ea02"}));        // ABCDEFGHIJ\0

TEST_F(PrihlasTest, RefusalChallengeRefusesThoughTheLastReplyIsZero) {
    config_.faults.refusalChallenge = true;  // "1" NUL, and "0" NUL to the answer
    StartServer();
    EXPECT_FALSE(Prihlas(true, Pripojeni()));
    // The challenge itself is the refusal text, so the client refuses before any reply to the
    // answer matters.
    EXPECT_EQ(record_.challenge, "1\0"s);
    EXPECT_EQ(record_.answer.size(), 16u);  // the answer is sent all the same
    EXPECT_EQ(Hex(record_.answer), "d512411413bacabc47e55abb77796e36");  // heslridico1\0
}

TEST_F(PrihlasTest, DigestAnswerReplyDecides) {
    // The digest is correct here, so the refusal comes only from this reply to the answer.
    config_.faults.answerReply = "1\0"s;
    StartServer();
    EXPECT_FALSE(Prihlas(true, Pripojeni()));
}

TEST_F(PrihlasTest, ServerThatNeverAnswersRefusesWithinTheLimits) {
    config_.faults.stallLogin = true;
    limity_.Odpoved = 300ms;
    StartServer();
    for (bool kodovany : {false, true}) {
        auto start = Clock::now();
        // Both modes are tried against the stalled server, and each attempt must end well within 3
        // s, which shows the 300 ms limit bounds each wait.
        EXPECT_FALSE(Prihlas(kodovany, Pripojeni()));
        EXPECT_LT(Clock::now() - start, 3s);
    }
}

TEST_F(PrihlasTest, KodovanyLoginOfTheDataModuleChoosesTheLogin) {
    StartServer();
    TDataModule1 modul;
    // TSpojeni reads the global DataModule1, and Reset sets it back to null on any exit, including
    // an ASSERT failure returning early.
    DataModule1 = &modul;
    struct Reset {
        ~Reset() { DataModule1 = nullptr; }
    } reset;
    size_t sessions = 0;
    for (bool kodovany : {true, false}) {
        modul.Konfigurace.KodovanyLogin = kodovany;
        TSpojeni spojeni(limity_);
        ASSERT_EQ(spojeni.Pripoj(Pripojeni()), TVysledekPripojeni::Pripojeno);
        // Flipping the flag after Pripoj shows that Prihlas() without an argument keeps the mode
        // in force at connect time, so session one uses the digest and session two the plain
        // login.
        modul.Konfigurace.KodovanyLogin = !kodovany;  // read when the session was opened
        EXPECT_TRUE(spojeni.Prihlas());
        spojeni.Ukonci();
        WaitForServer(++sessions);
    }
    // Sessions are kept in order, so index 0 is the first loop pass, which had KodovanyLogin true.
    EXPECT_TRUE(server_->Sessions()[0].digest);
    EXPECT_FALSE(server_->Sessions()[1].digest);
}

TEST_F(PrihlasTest, RefusedLogin) {
    // refuseLogin fails both login forms, as the two calls check.
    config_.faults.refuseLogin = true;
    StartServer();
    EXPECT_FALSE(Prihlas(false, Pripojeni()));
    EXPECT_FALSE(Prihlas(true, Pripojeni()));
}

}  // namespace
