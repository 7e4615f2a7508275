/*
 * Checks the upload exchange of TSpojeni against the fixture's protocol server. After connecting
 * and logging in, the client sends an announcement built by PozadavekOdeslani from the size, the
 * name and the byte sum. It reads the first reply, and only if that reply equals PotvrzeniServeru
 * does it send the content and read a second reply. Posli runs one whole session per call. Faults
 * set in config_ before StartServer bend the server's replies, and Uploaded reads what the server
 * stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/session/Protokol.h"
#include "tests/exchange/session/ServerFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Every test uploads this small XML text with CRLF line ends, and its size and Sum go into the
// announcement.
const std::string kTransfer = "<?xml version=\"1.0\"?>\r\n<Transfer>\r\n</Transfer>\r\n";

// Each byte is added as unsigned char, so bytes above 0x7F count as 128 to 255 rather than
// negative; for example "ab" sums to 97 + 98 = 195.
uint64_t Sum(const std::string& bytes) {
    uint64_t sum = 0;
    for (unsigned char byte : bytes) sum += byte;
    return sum;
}

// The upload's calls: announce, acknowledgement, the file, acknowledgement.
class OdeslaniTest : public ServerFixture {
  protected:
    std::pair<std::string, std::string> Posli(const std::string& pozadavek,
                                              const std::string& obsah) {
        TSpojeni spojeni(limity_);
        EXPECT_EQ(spojeni.Pripoj(Pripojeni()), TVysledekPripojeni::Pripojeno);
        EXPECT_TRUE(spojeni.Prihlas(true));
        spojeni.PosliText(pozadavek);
        std::string prvni = spojeni.PrectiOdpoved();
        std::string druha;
        // The content goes out only after the acknowledgement; otherwise druha stays empty, which
        // RefusedSendFileGetsNoFile relies on.
        if (prvni == PotvrzeniServeru) {
            spojeni.PosliText(obsah);
            druha = spojeni.PrectiOdpoved();
        }
        spojeni.Ukonci();
        // The server keeps every session of a test, so the running count is raised on each call
        // and passed on; a second Posli in one test then targets session two, not the first one
        // that has already finished.
        WaitForServer(++sessions_);
        return {prvni, druha};
    }
    std::string Uploaded(const std::string& name) const {
        std::ifstream in(config_.uploadsDir / name, std::ios::binary);
        std::ostringstream bytes;
        // A missing file leaves the stream failed and yields an empty string.
        bytes << in.rdbuf();
        return bytes.str();
    }
    size_t sessions_ = 0;
};

TEST_F(OdeslaniTest, AcknowledgedFileIsStored) {
    StartServer();
    auto [prvni, druha] =
        Posli(PozadavekOdeslani(kTransfer.size(), "Vesk12.XPR", std::to_string(Sum(kTransfer))),
              kTransfer);
    // Replies keep their terminating NUL, hence the std::string literals with the s suffix.
    EXPECT_EQ(prvni, "0\0"s);
    EXPECT_EQ(druha, "0\0"s);
    EXPECT_EQ(Uploaded("Vesk12.XPR"), kTransfer);
}

TEST_F(OdeslaniTest, WrongSumOrSizeIsNotAcknowledged) {
    StartServer();
    // "1" is a sum that does not match the content, so the announcement is accepted and the file
    // is not.
    auto wrongSum = Posli(PozadavekOdeslani(kTransfer.size(), "A.XPR", "1"), kTransfer);
    EXPECT_EQ(wrongSum.first, "0\0"s);
    EXPECT_EQ(wrongSum.second, "1\0"s);
    // The announcement claims two bytes fewer than are sent, so the content overruns the announced
    // size.
    auto longer =
        Posli(PozadavekOdeslani(kTransfer.size() - 2, "B.XPR", std::to_string(Sum(kTransfer))),
              kTransfer);
    EXPECT_EQ(longer.second, "1\0"s);
    // Neither rejected upload leaves a file behind.
    EXPECT_FALSE(std::filesystem::exists(config_.uploadsDir / "A.XPR"));
    EXPECT_FALSE(std::filesystem::exists(config_.uploadsDir / "B.XPR"));
}

TEST_F(OdeslaniTest, RefusedSendFileGetsNoFile) {
    config_.faults.refuseSendFile = true;
    StartServer();
    auto [prvni, druha] = Posli(
        PozadavekOdeslani(kTransfer.size(), "V.XPR", std::to_string(Sum(kTransfer))), kTransfer);
    EXPECT_EQ(prvni, "1\0"s);
    EXPECT_EQ(druha, "");
}

TEST_F(OdeslaniTest, FileNotAcknowledged) {
    config_.faults.noFileAck = true;
    StartServer();
    auto [prvni, druha] = Posli(
        PozadavekOdeslani(kTransfer.size(), "V.XPR", std::to_string(Sum(kTransfer))), kTransfer);
    EXPECT_EQ(prvni, "0\0"s);
    // Only the absence of an acknowledgement is checked, whatever else the server replies.
    EXPECT_NE(druha, PotvrzeniServeru);
    EXPECT_FALSE(std::filesystem::exists(config_.uploadsDir / "V.XPR"));
}

TEST_F(OdeslaniTest, AcknowledgementThatNeverComesIsAnEmptyReply) {
    // With no reply at all, the 300 ms response limit ends the read, and the result is the empty
    // string.
    config_.faults.fileReply = "";
    limity_.Odpoved = 300ms;
    StartServer();
    auto [prvni, druha] = Posli(
        PozadavekOdeslani(kTransfer.size(), "V.XPR", std::to_string(Sum(kTransfer))), kTransfer);
    EXPECT_EQ(prvni, "0\0"s);
    EXPECT_EQ(druha, "");
}

}  // namespace
