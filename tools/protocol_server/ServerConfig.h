// What the protocol server serves, whom it lets in and which faults it plays for tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace protocol_server {

struct User {
    std::string name;
    std::string password;
};

// How the length reply of a GETXMLFILE request is sent.
enum class LengthFault {
    None,        // the size and NUL, then the body
    Zero,        // "0" NUL and no body
    WithoutNul,  // the size without NUL, then the body
    Silent,      // nothing at all; the server waits for the client to give up
};

// How the body of a GETXMLFILE request ends.
enum class BodyFault {
    None,         // the whole file
    CloseAtHalf,  // half of the file, then the connection is closed
    ResetAtHalf,  // half of the file, then the connection is reset
    StallAtHalf,  // half of the file, then nothing while the connection stays open
};

// Faults for tests. A reply given here replaces the server's own; an empty text sends
// nothing, so the client waits for a reply that never comes.
struct Faults {
    bool refuseLogin = false;       // every login is refused
    bool stallLogin = false;        // no login step is answered, not even with a challenge
    bool refusalChallenge = false;  // the digest challenge is "1" NUL; the answer gets "0" NUL
    std::optional<std::string> userReply;      // plain login: reply to the user name
    std::optional<std::string> passwordReply;  // plain login: reply to the password
    std::optional<std::string> answerReply;    // digest login: reply to the answer
    LengthFault length = LengthFault::None;
    std::optional<std::string> lengthReply;  // replaces the length reply; the body follows
    bool lengthWithBody = false;  // the length reply and the first body bytes in one send
    BodyFault body = BodyFault::None;
    bool refuseSendFile = false;           // "SENDFILE: " is answered "1" NUL
    bool stallSendFile = false;            // "SENDFILE: " is never answered
    bool noFileAck = false;                // the uploaded file is answered "1" NUL and not stored
    bool stallFileAck = false;             // the uploaded file is taken but never answered
    std::optional<std::string> fileReply;  // replaces the acknowledgement of the file
    // The five upload faults above touch only the uploads of these names; empty: every upload.
    std::vector<std::string> uploadFaultFiles;
};

struct ServerConfig {
    std::string listenAddress = "127.0.0.1";
    uint16_t port = 4567;  // 0: a free port chosen by the system
    std::filesystem::path filesDir = ".";
    std::filesystem::path uploadsDir = "uploads";
    std::vector<User> users;  // none: every login is refused
    std::string challenge;    // digest challenge sent before its NUL; empty: random per session
    std::chrono::milliseconds ioTimeout{60000};  // wait for the client's next bytes
    // The client sends nothing for an empty password: no bytes in this time after the user
    // name's reply are the empty password.
    std::chrono::milliseconds emptyPasswordWait{500};
    std::chrono::milliseconds lengthGap{100};    // pause between the length reply and the body
    std::chrono::milliseconds resetDelay{300};   // pause before a ResetAtHalf reset
    uint64_t maxUploadBytes = 64u << 20;
    Faults faults;
    std::function<void(const std::string&)> log;  // one line per event; never a password
};

}  // namespace protocol_server
