/*
 * Runs a ProtocolServer inside the test process and talks to it through RawClient, checking each
 * reply byte for byte. Replies are short NUL-ended texts: "0\0" accepts, "1\0" refuses, and a
 * decimal length comes before a file's body. Each test fills config_ first and then calls Start.
 * LoggedIn opens a fresh connection and does the plain login, whose two replies must both be
 * "0\0".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/tools/protocol_server/RawClient.h"
#include "tools/protocol_server/LoginCheck.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace protocol_server;

class ServerRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix keeps concurrent test runs out of each other's trees.
        root_ = fs::temp_directory_path() / ("protocol-server-" + std::to_string(random()));
        fs::create_directories(root_ / "files");
        // Port 0 lets the system choose, and server_->Port() tells the clients the real port.
        config_.port = 0;
        config_.filesDir = root_ / "files";
        config_.uploadsDir = root_ / "uploads";
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = std::chrono::milliseconds(1000);
        // The short time-out keeps the stalled cases quick. The 50 ms gap is what
        // LengthReplyComesByItselfBeforeTheBody relies on to see the length reply as a read of its
        // own.
        config_.lengthGap = std::chrono::milliseconds(50);
    }
    void TearDown() override {
        // The server is stopped before root_ is deleted.
        if (server_) server_->Stop();
        fs::remove_all(root_);
    }
    void Start() {
        server_ = std::make_unique<ProtocolServer>(config_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
    }
    // It uses EXPECT because it returns a value, so a failed login still hands back the client.
    std::unique_ptr<RawClient> LoggedIn() {
        auto client = std::make_unique<RawClient>(server_->Port());
        EXPECT_TRUE(client->connected());
        EXPECT_EQ(client->PlainLogin("ridic", "heslo"),
                  "0\0"
                  "0\0"s);
        return client;
    }

    fs::path root_;
    ServerConfig config_;
    std::unique_ptr<ProtocolServer> server_;
};

TEST_F(ServerRequestsTest, LengthReplyComesByItselfBeforeTheBody) {
    std::ofstream(config_.filesDir / "Veskodka1") << "<Veskodka/>";
    Start();
    auto client = LoggedIn();
    client->Send("GETXMLFILE: Veskodka1");
    // Read returns what one recv got, so receiving "11\0" alone shows the length left before any
    // body byte. <Veskodka/> is 11 bytes.
    EXPECT_EQ(client->Read(), "11\0"s);
    EXPECT_EQ(client->ReadAll(11), "<Veskodka/>");
}

TEST_F(ServerRequestsTest, NameLeavingTheDirectoryIsNotServed) {
    std::ofstream(root_ / "secret") << "secret";
    Start();
    // The names climb out, are absolute, are empty, or put a space before the slash. Each must get
    // the zero length "0\0", and each uses its own login.
    for (const char* request : {"GETXMLFILE: ../secret", "GETXMLFILE: /etc/passwd",
                                "GETXMLFILE: ", "GETXMLFILE: .. /DELETE"}) {
        auto client = LoggedIn();
        client->Send(request);
        EXPECT_EQ(client->Read(), "0\0"s) << request;
    }
    EXPECT_TRUE(fs::exists(root_ / "secret"));
}

TEST_F(ServerRequestsTest, UnknownUserOrNoUsersIsRefused) {
    Start();
    RawClient unknown(server_->Port());
    EXPECT_EQ(unknown.PlainLogin("jiny", "heslo"),
              "0\0"
              "1\0"s);
    // After a refused login, Read gets nothing because the stream has ended.
    EXPECT_EQ(unknown.Read(), "");  // the server ends the session

    server_->Stop();
    // With no users configured, even the right name and password are refused.
    config_.users.clear();
    Start();
    RawClient nobody(server_->Port());
    EXPECT_EQ(nobody.PlainLogin("ridic", "heslo"),
              "0\0"
              "1\0"s);
}

// The client sends nothing for an empty password; after a short wait the server takes it as
// the empty password, so such a user logs in and another user's password still must match.
TEST_F(ServerRequestsTest, AnEmptyPasswordIsTakenAfterAShortWait) {
    // Both users send nothing as their password, so only prazdny, whose password is empty, gets
    // "0\0".
    config_.users = {{"prazdny", ""}, {"ridic", "heslo"}};
    // The 100 ms wait is well under Read's 3000 ms, so the second reply arrives inside PlainLogin.
    config_.emptyPasswordWait = std::chrono::milliseconds(100);
    std::ofstream(config_.filesDir / "Veskodka1") << "<Veskodka/>";
    Start();
    struct Case {
        const char* user;
        const char* reply;
    } cases[] = {{"prazdny", "0"}, {"ridic", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        RawClient client(server_->Port());
        EXPECT_EQ(client.PlainLogin(c.user, ""), "0\0"s + c.reply + "\0"s);
        // Only the accepted user goes on to fetch a file, which shows the session is fully open.
        if (c.reply == std::string("0")) {
            client.Send("GETXMLFILE: Veskodka1");
            EXPECT_EQ(client.Read(), "11\0"s);
            EXPECT_EQ(client.ReadAll(11), "<Veskodka/>");
        }
    }
}

TEST_F(ServerRequestsTest, DigestLoginFindsTheMatchingUser) {
    config_.users = {{"anna", "a"}, {"ridic", "heslo"}};
    config_.challenge = "1234567890";
    Start();
    RawClient client(server_->Port());
    // $$$LOGIN$$$ starts the digest login. The server answers with the configured challenge and a
    // NUL, and the answer of ridic, the second user, must still be matched.
    client.Send("$$$LOGIN$$$");
    std::string challenge = client.Read();
    ASSERT_EQ(challenge, "1234567890\0"s);
    // The challenge is passed on as read, with its trailing NUL.
    client.Send(ExpectedDigestAnswer(challenge, {"ridic", "heslo"}));
    EXPECT_EQ(client.Read(), "0\0"s);

    RawClient wrong(server_->Port());
    wrong.Send("$$$LOGIN$$$");
    challenge = wrong.Read();
    // The same user with another password is refused with "1\0".
    wrong.Send(ExpectedDigestAnswer(challenge, {"ridic", "jine"}));
    EXPECT_EQ(wrong.Read(), "1\0"s);
}

TEST_F(ServerRequestsTest, MalformedSendFileIsRefused) {
    config_.maxUploadBytes = 1000;
    Start();
    // A valid request is "SENDFILE: ", then TAB, size, TAB, name, TAB and sum, ended by a NUL with
    // nothing after it. Each entry breaks one of these rules or the 1000-byte limit. 294 is the
    // byte sum of abc.
    const std::string requests[] = {
        "SENDFILE: 3\tA.XPR\t294\0"s,       // no TAB after the blank
        "SENDFILE: \tx\tA.XPR\t294\0"s,     // size no number
        "SENDFILE: \t3\tA.XPR\t-1\0"s,      // sum no number
        "SENDFILE: \t3\t../A.XPR\t294\0"s,  // a directory in the name
        "SENDFILE: \t3\t\t294\0"s,          // no name
        "SENDFILE: \t3\tA.XPR\t294\tx\0"s,  // a field too many
        "SENDFILE: \t3\tA.XPR\t294\0abc"s,  // bytes after the NUL
        "SENDFILE: \t5000\tA.XPR\t294\0"s,  // more than the server takes
        "SENDFILE: \t3\tA.XPR\t294"s,       // no NUL at all
    };
    for (const std::string& request : requests) {
        auto client = LoggedIn();
        client->Send(request);
        EXPECT_EQ(client->Read(), "1\0"s) << request;
    }
    // No refused request may leave a file, either in the uploads directory or beside it.
    EXPECT_FALSE(fs::exists(config_.uploadsDir / "A.XPR"));
    EXPECT_FALSE(fs::exists(root_ / "A.XPR"));
}

TEST_F(ServerRequestsTest, EmptyUploadIsTaken) {
    Start();
    auto client = LoggedIn();
    // Size 0 and sum 0 describe the empty body.
    client->Send("SENDFILE: \t0\tEmpty.XPR\t0\0"s);
    // With no body the request's and the file's acknowledgements may come in one piece.
    EXPECT_EQ(client->ReadAll(4), "0\0" "0\0"s);
    // The empty file is still written.
    EXPECT_EQ(fs::file_size(config_.uploadsDir / "Empty.XPR"), 0u);
}

TEST_F(ServerRequestsTest, UploadArrivingInPiecesIsTaken) {
    Start();
    auto client = LoggedIn();
    // The request is cut before its sum, and the server must wait for the NUL before it answers.
    client->Send("SENDFILE: \t6\tP.XPR\t");
    // 597 = 97+98+99+100+101+102, the unsigned byte sum of the six body bytes.
    client->Send("597\0"s);  // "abcdef"
    EXPECT_EQ(client->Read(), "0\0"s);
    client->Send("abc");
    client->Send("def");
    // This second "0\0" acknowledges the file, so it can only come after def completes the 6
    // bytes.
    EXPECT_EQ(client->Read(), "0\0"s);
    EXPECT_TRUE(fs::exists(config_.uploadsDir / "P.XPR"));
}

// With --fault-file the upload faults touch only the uploads of those names.
TEST_F(ServerRequestsTest, UploadFaultsTouchOnlyTheNamedFiles) {
    struct Case {
        const char* fault;
        void (*set)(Faults&);
        std::string sendFileReply;  // to the request of the faulty file
        std::string fileReply;      // to its content; not read when the request is refused
    };
    // An empty reply means the server must stay silent. refuse-sendfile refuses the request, so no
    // body is sent. stall-sendfile never answers the request. no-file-ack accepts the request and
    // refuses the file. stall-file-ack accepts the request and never acknowledges the file.
    const Case cases[] = {
        {"refuse-sendfile", [](Faults& f) { f.refuseSendFile = true; }, "1\0"s, ""},
        {"stall-sendfile", [](Faults& f) { f.stallSendFile = true; }, "", ""},
        {"no-file-ack", [](Faults& f) { f.noFileAck = true; }, "0\0"s, "1\0"s},
        {"stall-file-ack", [](Faults& f) { f.stallFileAck = true; }, "0\0"s, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove_all(config_.uploadsDir);
        // The faults are reset and the server restarted for each case, so no fault carries over
        // into the next case.
        config_.faults = {};
        c.set(config_.faults);
        config_.faults.uploadFaultFiles = {"Bad.XPR"};
        Start();
        for (const std::string name : {"Bad.XPR", "Good.XPR"}) {
            const bool bad = name == "Bad.XPR";
            auto client = LoggedIn();
            // 294 is the byte sum of abc, the body sent below.
            client->Send("SENDFILE: \t3\t" + name + "\t294\0"s);
            // A reply that is not to come is waited for briefly.
            auto read = [&](const std::string& expected) {
                return client->Read(expected.empty() ? 300 : 3000);
            };
            const std::string expected = bad ? c.sendFileReply : "0\0"s;
            EXPECT_EQ(read(expected), expected) << name;
            // The body follows only an accepted request.
            if (expected != "0\0"s) continue;
            client->Send("abc");
            const std::string acknowledgement = bad ? c.fileReply : "0\0"s;
            EXPECT_EQ(read(acknowledgement), acknowledgement) << name;
        }
        // Whatever the fault, Bad.XPR is never stored, while Good.XPR, sent with the same request,
        // is.
        EXPECT_FALSE(fs::exists(config_.uploadsDir / "Bad.XPR"));
        EXPECT_TRUE(fs::exists(config_.uploadsDir / "Good.XPR"));
        // The server is stopped here because the next case starts a new one with the changed
        // config_.
        server_->Stop();
    }
}

TEST_F(ServerRequestsTest, UnknownRequestGetsNoAnswer) {
    Start();
    auto client = LoggedIn();
    client->Send("DELETEALL: *");
    // An unknown request gets no reply at all.
    EXPECT_EQ(client->Read(), "");
    // WaitForSessions allows up to 5 s for one session record before Sessions is read.
    ASSERT_TRUE(server_->WaitForSessions(1, std::chrono::seconds(5)));
    EXPECT_EQ(server_->Sessions()[0].outcome, "unknown request");
}

TEST_F(ServerRequestsTest, StopEndsStalledConnections) {
    // stallLogin keeps the login hanging, and the 60 s time-out would hold it there. Stop must
    // still return within 5 s.
    config_.faults.stallLogin = true;
    config_.ioTimeout = std::chrono::seconds(60);
    Start();
    RawClient client(server_->Port());
    client.Send("ridic");
    auto start = std::chrono::steady_clock::now();
    server_->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
