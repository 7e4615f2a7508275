/*
 * Tests reading from a TSpojeni session against the test protocol server: a login, a request, a
 * length reply, and then a body read in pieces with a progress callback. CteniTest does these
 * steps in that order through Otevri. It records each progress report and the time of the last
 * piece without an error. The server's fault settings make it send bad length replies, or close,
 * stall or reset the connection halfway through the body. Limits not under test are set to a
 * minute and timed checks allow twenty seconds, so a read that ends at the wrong limit fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "exchange/session/Protokol.h"
#include "platform/net/SocketError.h"
#include "tests/exchange/session/ServerFixture.h"

// Named: the helpers stay apart from those of the files compiled with this one.
namespace spojeni_cteni_test {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;
using protocol_server::BodyFault;
using protocol_server::LengthFault;

// A wait that ends at a short limit may take this long on a loaded machine; the limits a test
// does not try stay well above it, so that a read ending at the wrong limit still shows.
constexpr auto kLoadMargin = 20s;
constexpr auto kUntriedLimit = 60s;

// Logs in, sends the request and reads the length reply; the body read is the test's.
class CteniTest : public ServerFixture {
  protected:
    // All three client limits and the server's own timeout are set high, so only the limit a test
    // lowers can end a read.
    void SetUp() override {
        ServerFixture::SetUp();
        limity_ = {kUntriedLimit, kUntriedLimit, kUntriedLimit};
        config_.ioTimeout = kUntriedLimit;
    }
    // Must run after StartServer. The session is built from limity_ here, so a test lowers a limit
    // before calling this.
    void Otevri(const std::string& pozadavek) {
        spojeni_ = std::make_unique<TSpojeni>(limity_);
        ASSERT_EQ(spojeni_->Pripoj(Pripojeni()), TVysledekPripojeni::Pripojeno);
        ASSERT_TRUE(spojeni_->Prihlas(false));
        spojeni_->PosliText(pozadavek);
        // The length reply is read here, and the body read that follows is left to the test.
        pocet_ = spojeni_->PrectiDelku();
    }
    std::string Cti(int pocet) {
        // Every progress report is kept. Only reports without an error move lastPiece_, so the
        // idle checks measure from the last piece that brought data.
        return spojeni_->PrectiData(pocet, [this](const TPrubehCteni& p) {
            prubeh_.push_back(p);
            if (!p.Chyba) lastPiece_ = Clock::now();
        });
    }
    void TearDown() override {
        if (spojeni_) spojeni_->Ukonci();
        ServerFixture::TearDown();
    }
    // The running byte totals of the progress reports, in the order they came.
    std::vector<int64_t> Totals() const {
        std::vector<int64_t> totals;
        for (const auto& p : prubeh_) totals.push_back(p.Prijato);
        return totals;
    }

    std::unique_ptr<TSpojeni> spojeni_;
    int pocet_ = -1;
    std::vector<TPrubehCteni> prubeh_;
    Clock::time_point lastPiece_;
};

TEST_F(CteniTest, BodyArrivesInPiecesOf8192) {
    std::string body = Pattern(20000);
    WriteServedFile("Veskodka123", body);
    StartServer();
    Otevri(PozadavekVeskodky("123", false));
    ASSERT_EQ(pocet_, 20000);
    EXPECT_EQ(Cti(pocet_), body);
    // Pieces of at most 8192 bytes give running totals of 8192 and 16384, then 20000 after the
    // last 3616.
    EXPECT_EQ(Totals(), (std::vector<int64_t>{8192, 16384, 20000}));
    for (const auto& p : prubeh_) EXPECT_FALSE(p.Chyba);
}

TEST_F(CteniTest, SettingsFileAndDeleteRequest) {
    WriteServedFile("PDA.XML", "<Nastaveni/>");
    WriteServedFile("Veskodka7.xml", "<Veskodka/>");
    StartServer();
    Otevri(PozadavekNastaveni("PDA"));
    EXPECT_EQ(Cti(pocet_), "<Nastaveni/>");
    // The session is closed and the test waits for the server to finish it before checking files.
    // A settings request leaves its file in place.
    spojeni_->Ukonci();
    WaitForServer(1);
    EXPECT_TRUE(std::filesystem::exists(config_.filesDir / "PDA.XML"));

    Otevri(PozadavekVeskodky("7", true));
    EXPECT_EQ(Cti(pocet_), "<Veskodka/>");
    spojeni_->Ukonci();
    WaitForServer(2);
    // The delete request is sent in exactly the form PozadavekVeskodky builds, and its file is
    // gone once the session has ended.
    EXPECT_EQ(server_->Sessions().back().request, "GETXMLFILE: Veskodka7 /DELETE");
    EXPECT_FALSE(std::filesystem::exists(config_.filesDir / "Veskodka7.xml"));
}

TEST_F(CteniTest, MissingFileAnnouncesNothing) {
    StartServer();
    Otevri(PozadavekVeskodky("404", false));
    // A request for a file the server does not have gives a length of 0.
    EXPECT_EQ(pocet_, 0);
}

// Length replies of the server and the count they give.
struct DelkaCase {
    std::optional<std::string> reply;  // nullopt: the server's own
    LengthFault fault;
    int pocet;
};

class DelkaTest : public CteniTest, public ::testing::WithParamInterface<DelkaCase> {};

// Odpoved is set to 300 ms so that the silent case ends quickly. Every row, silent included, must
// end well within the load margin and give the listed count.
TEST_P(DelkaTest, CountOfTheLengthReply) {
    WriteServedFile("Veskodka1", Pattern(1500));
    config_.faults.lengthReply = GetParam().reply;
    config_.faults.length = GetParam().fault;
    limity_.Odpoved = 300ms;
    StartServer();
    auto start = Clock::now();
    Otevri(PozadavekVeskodky("1", false));
    EXPECT_EQ(pocet_, GetParam().pocet);
    EXPECT_LT(Clock::now() - start, kLoadMargin);
}

// Only a decimal count ended by a NUL gives a count. A zero, a reply without a NUL, no reply, 300
// nines or leading control bytes all give 0.
INSTANTIATE_TEST_SUITE_P(
    Odpovedi, DelkaTest,
    ::testing::Values(DelkaCase{std::nullopt, LengthFault::None, 1500},
                      DelkaCase{"1500\0"s, LengthFault::None, 1500},
                      DelkaCase{std::nullopt, LengthFault::Zero, 0},
                      DelkaCase{"abc\0"s, LengthFault::None, 0},
                      DelkaCase{"15a\0"s, LengthFault::None, 0},
                      DelkaCase{std::nullopt, LengthFault::WithoutNul, 0},  // "1500"
                      DelkaCase{std::nullopt, LengthFault::Silent, 0},      // never comes
                      DelkaCase{std::string(300, '9'), LengthFault::None, 0},
                      DelkaCase{"\x01\x02garbage\0"s, LengthFault::None, 0}));

// The server closes after 10000 of the 20000 bytes. The read returns what came with no error
// report, and it ends only after the idle limit, not at the close.
TEST_F(CteniTest, ServerClosingAfterHalfTheBodyEndsAtTheIdleLimit) {
    std::string body = Pattern(20000);
    WriteServedFile("Veskodka1", body);
    config_.faults.body = BodyFault::CloseAtHalf;
    limity_.Necinnost = 400ms;
    StartServer();
    Otevri(PozadavekVeskodky("1", false));
    ASSERT_EQ(pocet_, 20000);
    std::string data = Cti(pocet_);
    auto ended = Clock::now();
    EXPECT_EQ(data, body.substr(0, 10000));
    ASSERT_FALSE(prubeh_.empty());
    EXPECT_EQ(prubeh_.back().Prijato, 10000);
    for (const auto& p : prubeh_) EXPECT_FALSE(p.Chyba);
    EXPECT_GE(ended - lastPiece_, 400ms);  // more than the idle limit after the last piece
    EXPECT_LT(ended - lastPiece_, kLoadMargin);
}

// No more bytes come, but the connection stays open; the idle limit alone ends the read with the
// first half.
TEST_F(CteniTest, ServerStallingAfterHalfTheBodyEndsAtTheIdleLimit) {
    std::string body = Pattern(20000);
    WriteServedFile("Veskodka1", body);
    config_.faults.body = BodyFault::StallAtHalf;
    limity_.Necinnost = 400ms;
    StartServer();
    Otevri(PozadavekVeskodky("1", false));
    std::string data = Cti(pocet_);
    auto ended = Clock::now();
    EXPECT_EQ(data, body.substr(0, 10000));
    EXPECT_GE(ended - lastPiece_, 400ms);
    EXPECT_LT(ended - lastPiece_, kLoadMargin);
}

// A reset after half the body ends the read at once. It sends exactly one error report, the last
// one, carrying the 10000 bytes so far and WSAECONNRESET.
TEST_F(CteniTest, ReceiveErrorEndsTheBodyAtOnceWithOneNotification) {
    std::string body = Pattern(20000);
    WriteServedFile("Veskodka1", body);
    config_.faults.body = BodyFault::ResetAtHalf;
    StartServer();
    Otevri(PozadavekVeskodky("1", false));
    auto start = Clock::now();
    std::string data = Cti(pocet_);
    EXPECT_LT(Clock::now() - start, kLoadMargin);
    EXPECT_EQ(data, body.substr(0, 10000));
    ASSERT_GE(prubeh_.size(), 2u);
    int errors = 0;
    for (const auto& p : prubeh_) errors += p.Chyba ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(prubeh_.back().Chyba);
    EXPECT_EQ(prubeh_.back().Prijato, 10000);
    EXPECT_EQ(prubeh_.back().KodChyby, net::WSAECONNRESET);
}

// The 100 body bytes that arrive with the length reply are dropped along with it. The body read
// therefore gets the remaining 19900 bytes, then waits out the idle limit for the 100 it never
// sees.
TEST_F(CteniTest, BodyBytesWithTheLengthReplyAreNotPartOfTheBody) {
    std::string body = Pattern(20000);
    WriteServedFile("Veskodka1", body);
    config_.faults.lengthWithBody = true;  // the first 100 body bytes ride with the length
    limity_.Necinnost = 400ms;
    StartServer();
    Otevri(PozadavekVeskodky("1", false));
    ASSERT_EQ(pocet_, 20000);
    std::string data = Cti(pocet_);
    EXPECT_EQ(data, body.substr(100));
    EXPECT_GE(Clock::now() - lastPiece_, 400ms);
}

// The server announces 30000 bytes but sends 5000. The read returns those 5000 and ends within the
// margin rather than waiting for the rest.
TEST_F(CteniTest, LengthAnnouncingMoreThanSentReturnsWhatCame) {
    std::string body = Pattern(5000);
    WriteServedFile("Veskodka1", body);
    config_.faults.lengthReply = "30000\0"s;
    limity_.Necinnost = 300ms;
    StartServer();
    Otevri(PozadavekVeskodky("1", false));
    ASSERT_EQ(pocet_, 30000);
    auto start = Clock::now();
    EXPECT_EQ(Cti(pocet_), body);
    EXPECT_LT(Clock::now() - start, kLoadMargin);
}

// A short reply is one read of at most 255 bytes, so 300 bytes come back as 255 and then 45.
TEST_F(CteniTest, ShortReplyIsOneReadOfAtMost255Bytes) {
    config_.faults.userReply = std::string(300, 'x');
    StartServer();
    TSpojeni spojeni(limity_);
    ASSERT_EQ(spojeni.Pripoj(Pripojeni()), TVysledekPripojeni::Pripojeno);
    spojeni.PosliText("ridic");
    EXPECT_EQ(spojeni.PrectiOdpoved(), std::string(255, 'x'));
    EXPECT_EQ(spojeni.PrectiOdpoved(), std::string(45, 'x'));  // the rest stays for the next
    spojeni.Ukonci();
}

// Without Pripoj, each call returns empty, zero or false, and Ukonci may be called twice.
TEST_F(CteniTest, CallsOnASessionWithoutSocketDoNothing) {
    TSpojeni spojeni(limity_);
    spojeni.PosliText("x");
    EXPECT_EQ(spojeni.PrectiOdpoved(), "");
    EXPECT_EQ(spojeni.PrectiDelku(), 0);
    EXPECT_EQ(spojeni.PrectiData(100, nullptr), "");
    EXPECT_FALSE(spojeni.Prihlas(false));
    spojeni.Ukonci();
    spojeni.Ukonci();
}

}  // namespace spojeni_cteni_test
