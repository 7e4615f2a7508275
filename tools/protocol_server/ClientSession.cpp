/*
 * Plays the server end of one connection. Run reads the first message, and Login uses it to choose
 * a plain or a digest login. After a successful login, Run reads only one request, and Serve
 * answers it by sending a file (GETXMLFILE) or by taking an upload (SENDFILE). Configured faults
 * change or hold back single replies, and Reply lets a configured override replace the session's
 * own answer. Each step notes what happened in record_, which Run returns once the socket is
 * closed. closed_ marks that a fault already closed or reset the socket.
 */
#include "tools/protocol_server/ClientSession.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include "tools/protocol_server/FileStore.h"
#include "tools/protocol_server/LoginCheck.h"

namespace protocol_server {

namespace {

// A first message equal to this text, byte for byte, selects the digest login. Any other first
// message is taken as the user name of a plain login.
const std::string kDigestRequest = "$$$LOGIN$$$";
const std::string kGetFile = "GETXMLFILE: ";
const std::string kSendFile = "SENDFILE: ";
const std::string kDelete = " /DELETE";
// Every reply is one ASCII digit followed by NUL: "0" NUL accepts and "1" NUL refuses. The length
// constructor keeps the NUL, which a plain literal would cut off.
const std::string kYes("0\0", 2);
const std::string kNo("1\0", 2);
constexpr size_t kReadSize = 64 * 1024;
// The digest answer is the raw 16-byte MD5 digest.
constexpr size_t kAnswerSize = 16;

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Only text made wholly of digits parses: "12" gives 12, while "", "12x", "-1" and values above 64
// bits fail.
bool ParseDecimal(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Always yields one more part than there are tabs and keeps empty parts: "\ta\tb" gives "", "a"
// and "b".
std::vector<std::string> SplitAtTabs(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        parts.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

}  // namespace

ClientSession::ClientSession(const ServerConfig& config, int fd, int stopFd)
    : config_(config), io_(fd, stopFd, config.ioTimeout) {}

void ClientSession::Log(const std::string& line) const {
    if (config_.log) config_.log(line);
}

// A configured override replaces the session's own reply, even when the override is empty. An
// empty result sends nothing, so an empty override suppresses the reply.
void ClientSession::Reply(const std::optional<std::string>& override, const std::string& own) {
    const std::string& bytes = override ? *override : own;
    if (!bytes.empty()) io_.Send(bytes);
}

SessionRecord ClientSession::Run() {
    auto first = io_.ReadSome(kReadSize);
    if (first && Login(*first)) {
        auto request = io_.ReadSome(kReadSize);
        if (request) Serve(*request);
    }
    // After a fault closed or reset the socket there is nothing left to shut down. Otherwise the
    // server ends its side and drains until the client closes, the time-out passes or the server
    // stops.
    if (!closed_) io_.WaitForClose();
    io_.Close();
    return record_;
}

bool ClientSession::Login(const std::string& first) {
    // stall-login sends no reply at all. It only notes whether a digest login was asked for, then
    // swallows input until the client gives up.
    if (config_.faults.stallLogin) {
        record_.digest = first == kDigestRequest;
        Log("login not answered");
        io_.Drain();
        return false;
    }
    bool accepted = first == kDigestRequest ? DigestLogin() : PlainLogin(first);
    record_.loggedIn = accepted;
    Log(std::string(record_.digest ? "digest" : "plain") + " login " +
        (accepted ? "accepted" : "refused"));
    return accepted;
}

bool ClientSession::PlainLogin(const std::string& user) {
    record_.user = user;
    Reply(config_.faults.userReply, kYes);
    std::string password;
    // If the client stays silent for emptyPasswordWait, the password is taken as empty instead of
    // waiting out the full time-out.
    if (!io_.SilentFor(config_.emptyPasswordWait)) {
        auto bytes = io_.ReadSome(kReadSize);
        if (!bytes) return false;
        password = *bytes;
    }
    record_.password = password;
    bool accepted =
        !config_.faults.refuseLogin && CheckPlainLogin(config_.users, user, password).has_value();
    const auto& override = config_.faults.passwordReply;
    Reply(override, accepted ? kYes : kNo);
    // With an overridden reply, the result follows what was sent rather than the check: a reply
    // starting with "0" counts as accepted.
    if (override) accepted = StartsWith(*override, "0");
    return accepted;
}

bool ClientSession::DigestLogin() {
    record_.digest = true;
    std::string challenge;
    if (config_.faults.refusalChallenge) {
        challenge = kNo;
    } else {
        // The trailing NUL is sent with the challenge and is also part of the text the answer is
        // checked against.
        challenge = (config_.challenge.empty() ? RandomChallenge() : config_.challenge);
        challenge.push_back('\0');
    }
    record_.challenge = challenge;
    io_.Send(challenge);
    record_.answer = io_.ReadAtLeast(kAnswerSize, kAnswerSize);
    // If the client closes or falls silent before 16 bytes arrive, the login ends without any
    // reply.
    if (record_.answer.size() < kAnswerSize) return false;

    bool accepted;
    std::string own;
    if (config_.faults.refusalChallenge) {
        own = kYes;  // the client must refuse on the challenge alone
        accepted = false;
    } else {
        accepted = !config_.faults.refuseLogin &&
                   CheckDigestLogin(config_.users, challenge, record_.answer).has_value();
        own = accepted ? kYes : kNo;
    }
    Reply(config_.faults.answerReply, own);
    return accepted;
}

void ClientSession::Serve(const std::string& request) {
    record_.request = request;
    if (StartsWith(request, kGetFile)) {
        ServeFile(request.substr(kGetFile.size()));
    } else if (StartsWith(request, kSendFile)) {
        TakeUpload(request);
    } else {
        record_.outcome = "unknown request";
        Log("unknown request of " + std::to_string(request.size()) + " bytes");
    }
}

void ClientSession::ServeFile(std::string name) {
    // A name ending in " /DELETE" asks for deletion after a complete send: "notes /DELETE" serves
    // "notes" and then removes the file.
    bool deleteAfter = name.size() >= kDelete.size() &&
                       name.compare(name.size() - kDelete.size(), kDelete.size(), kDelete) == 0;
    if (deleteAfter) name.resize(name.size() - kDelete.size());

    const Faults& faults = config_.faults;
    // Both faults return before the file is looked up, so no file is deleted under them.
    if (faults.length == LengthFault::Silent) {
        record_.outcome = "silent";
        io_.Drain();
        return;
    }
    if (faults.length == LengthFault::Zero) {
        record_.outcome = "announced 0";
        io_.Send(std::string("0\0", 2));
        return;
    }

    auto path = FindServedFile(config_.filesDir, name);
    std::optional<std::string> body = path ? ReadWholeFile(*path) : std::nullopt;
    if (!body) {
        record_.outcome = "not found";
        Log("GETXMLFILE " + name + ": not found");
        // A missing or unreadable file is announced as length 0, unless lengthReply replaces that
        // reply.
        Reply(faults.lengthReply, std::string("0\0", 2));
        return;
    }

    // The length is decimal text plus NUL: a 250-byte body is announced as "250" NUL, or as "250"
    // alone under announce-no-nul.
    std::string length = std::to_string(body->size());
    if (faults.length != LengthFault::WithoutNul) length.push_back('\0');
    if (faults.lengthReply) length = *faults.lengthReply;

    // Body faults send only the first half, rounded down: a 7-byte body sends 3 bytes.
    size_t sendNow = faults.body == BodyFault::None ? body->size() : body->size() / 2;
    if (faults.lengthWithBody) {
        // At most 100 body bytes go in the same send as the length. For a 250-byte body without a
        // body fault, the length and bytes 0-99 go first, then, after the gap, bytes 100-249.
        size_t together = std::min<size_t>(sendNow, 100);
        io_.Send(length + body->substr(0, together));
        io_.Pause(config_.lengthGap);
        io_.Send(std::string_view(*body).substr(together, sendNow - together));
    } else {
        // An empty length can only come from lengthReply; it is not sent, so the body follows
        // straight after the gap.
        if (!length.empty()) io_.Send(length);
        io_.Pause(config_.lengthGap);
        io_.Send(std::string_view(*body).substr(0, sendNow));
    }
    record_.outcome = "sent " + std::to_string(sendNow) + " of " + std::to_string(body->size());
    Log("GETXMLFILE " + name + ": " + record_.outcome + " bytes");

    // Each mid-body fault returns here, so only an undisturbed send reaches the deletion.
    switch (faults.body) {
        case BodyFault::None:
            break;
        case BodyFault::CloseAtHalf:
            io_.Close();
            closed_ = true;
            return;
        case BodyFault::ResetAtHalf:
            io_.Pause(config_.resetDelay);
            // A reset with SO_LINGER 0 drops data still queued, so resetDelay is waited first.
            io_.Reset();
            closed_ = true;
            return;
        case BodyFault::StallAtHalf:
            io_.Drain();
            return;
    }
    if (deleteAfter) {
        std::error_code error;
        std::filesystem::remove(*path, error);
        record_.outcome += error ? ", not deleted" : ", deleted";
        Log("GETXMLFILE " + name + (error ? ": could not delete" : ": deleted"));
    }
}

void ClientSession::TakeUpload(const std::string& start) {
    std::string request = io_.ReadUntilNul(start, kReadSize);
    record_.request = request;
    const Faults& faults = config_.faults;

    // The header is "SENDFILE: " TAB size TAB name TAB byte sum NUL. For example, "SENDFILE:
    // \t12\tnotes.xml\t1000" NUL gives the parts "", "12", "notes.xml" and "1000". The NUL must be
    // the last byte read, so file bytes that arrive in the same read make the request malformed.
    size_t nul = request.find('\0');
    std::vector<std::string> parts =
        SplitAtTabs(request.substr(kSendFile.size(), nul - kSendFile.size()));
    uint64_t size = 0;
    uint64_t sum = 0;
    bool valid = nul == request.size() - 1 && parts.size() == 4 && parts[0].empty() &&
                 ParseDecimal(parts[1], size) && IsPlainFileName(parts[2]) &&
                 ParseDecimal(parts[3], sum) && size <= config_.maxUploadBytes;
    const std::vector<std::string>& faultFiles = faults.uploadFaultFiles;
    // Without --fault-file names, the upload faults touch every upload; with them, they touch only
    // uploads of a listed name.
    bool fault = valid && (faultFiles.empty() || std::find(faultFiles.begin(), faultFiles.end(),
                                                           parts[2]) != faultFiles.end());
    if (!valid || (fault && faults.refuseSendFile)) {
        record_.outcome = valid ? "SENDFILE refused" : "SENDFILE malformed";
        Log(record_.outcome);
        io_.Send(kNo);
        return;
    }
    const std::string& name = parts[2];
    if (fault && faults.stallSendFile) {
        record_.outcome = "SENDFILE " + name + " left unanswered";
        Log(record_.outcome);
        io_.Drain();
        return;
    }
    io_.Send(kYes);

    // Up to one byte more than announced is read, so sending too much fails the size check:
    // announcing 12 and sending 13 yields 13 bytes. A size of 0 reads nothing and needs a byte sum
    // of 0.
    std::string content = size > 0 ? io_.ReadAtLeast(size, size + 1) : std::string();
    bool complete = content.size() == size && ByteSum(content) == sum;
    if (fault && faults.stallFileAck) {
        record_.outcome = "upload " + name + " left unanswered";
        Log(record_.outcome);
        // stall-file-ack reads the file but neither stores it nor replies.
        io_.WaitForClose();
        return;
    }
    const std::optional<std::string> fileReply = fault ? faults.fileReply : std::nullopt;
    // Under a fileReply override nothing is stored, and the override is sent in place of the real
    // answer.
    bool stored = complete && !(fault && faults.noFileAck) && !fileReply &&
                  StoreUpload(config_.uploadsDir, name, content);
    if (!complete) {
        record_.outcome = "upload " + name + " does not match its size or byte sum";
    } else if (stored) {
        record_.outcome = "stored " + name;
    } else {
        record_.outcome = "upload " + name + " not stored";
    }
    Log(record_.outcome);
    Reply(fileReply, stored ? kYes : kNo);
}

}  // namespace protocol_server
