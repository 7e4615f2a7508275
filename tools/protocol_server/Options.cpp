/*
 * Turns the command line into a ServerConfig. ParseOptions walks the arguments once, in order.
 * Single-valued options overwrite earlier values, while --user, --users, --fault-file and --fault
 * add up. Users come as NAME:PASSWORD text, given directly or one per line from a file, and fault
 * names are looked up in a table of setters. Parsing stops at the first error, which can leave
 * config partly filled.
 */
#include "tools/protocol_server/Options.h"

#include <charconv>
#include <fstream>
#include <map>

namespace protocol_server {

namespace {

// Accepts only text that is wholly a decimal number no greater than max. With max 65535, "80"
// passes while "", "80a" and "70000" fail.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() &&
           value <= max;
}

bool ParseUser(const std::string& text, User& user) {
    // Splits at the first colon, so the name cannot hold a colon but the password can, and the
    // password may be empty. "ann:a:b" gives name "ann" and password "a:b", while ":pw" is refused
    // for its empty name.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    user = {text.substr(0, colon), text.substr(colon + 1)};
    return true;
}

// Users are appended, so a file adds to users given earlier by --user or by other --users files.
bool ReadUsersFile(const std::string& path, std::vector<User>& users, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A CR at the end is dropped so that files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with # are skipped but still counted, so the line number
        // in an error matches the file.
        if (line.empty() || line[0] == '#') continue;
        User user;
        if (!ParseUser(line, user)) {
            error = path + ":" + std::to_string(number) + ": expected NAME:PASSWORD";
            return false;
        }
        users.push_back(user);
    }
    return true;
}

bool ApplyFault(const std::string& name, Faults& faults) {
    // Faults that set the same field overwrite each other. With announce-zero then stall-length,
    // only stall-length holds; the boolean faults add up.
    static const std::map<std::string, void (*)(Faults&)> table = {
        {"refuse-login", [](Faults& f) { f.refuseLogin = true; }},
        {"refusal-challenge", [](Faults& f) { f.refusalChallenge = true; }},
        {"stall-login", [](Faults& f) { f.stallLogin = true; }},
        {"announce-zero", [](Faults& f) { f.length = LengthFault::Zero; }},
        {"announce-no-nul", [](Faults& f) { f.length = LengthFault::WithoutNul; }},
        {"stall-length", [](Faults& f) { f.length = LengthFault::Silent; }},
        {"length-with-body", [](Faults& f) { f.lengthWithBody = true; }},
        {"close-mid-body", [](Faults& f) { f.body = BodyFault::CloseAtHalf; }},
        {"reset-mid-body", [](Faults& f) { f.body = BodyFault::ResetAtHalf; }},
        {"stall-mid-body", [](Faults& f) { f.body = BodyFault::StallAtHalf; }},
        {"refuse-sendfile", [](Faults& f) { f.refuseSendFile = true; }},
        {"stall-sendfile", [](Faults& f) { f.stallSendFile = true; }},
        {"no-file-ack", [](Faults& f) { f.noFileAck = true; }},
        {"stall-file-ack", [](Faults& f) { f.stallFileAck = true; }},
    };
    auto found = table.find(name);
    if (found == table.end()) return false;
    found->second(faults);
    return true;
}

}  // namespace

// The fault names listed here are the keys of ApplyFault's table.
std::string UsageText() {
    return R"(Usage: protocol_server [options]
Serves the device's server protocol on one machine: logins, GETXMLFILE and SENDFILE.

  --listen ADDR         IPv4 address to listen on (default 127.0.0.1)
  --port N              TCP port (default 4567; 0 lets the system choose)
  --files DIR           directory answered by "GETXMLFILE: NAME" (default .): the file NAME,
                        else NAME in any letter case, else NAME.xml; " /DELETE" at the end of
                        the request deletes the file once it has been sent
  --uploads DIR         directory that receives "SENDFILE: " uploads (default ./uploads)
  --user NAME:PASSWORD  a user who may log in, by plain or digest login (repeatable)
  --users FILE          users from a file, one NAME:PASSWORD a line, # starts a comment
                        (without any user every login is refused)
  --challenge TEXT      the digest login's challenge, sent followed by NUL
                        (default: 16 random hexadecimal digits per connection)
  --timeout SECONDS     how long to wait for the client's next bytes (default 60)
  --gap MS              pause between the length reply and the body (default 100)
  --max-upload BYTES    largest upload taken (default 67108864)
  --fault NAME          play a fault (repeatable):
                          refuse-login       refuse every login
                          refusal-challenge  digest challenge "1" NUL, then answer "0" NUL
                          stall-login        answer no login step
                          announce-zero      announce 0 bytes for every request
                          announce-no-nul    announce the size without its NUL
                          stall-length       never send the length reply
                          length-with-body   send the first body bytes with the length reply
                          close-mid-body     close the connection after half of the body
                          reset-mid-body     reset the connection after half of the body
                          stall-mid-body     stop sending after half of the body
                          refuse-sendfile    answer "SENDFILE: " with "1" NUL
                          stall-sendfile     never answer "SENDFILE: "
                          no-file-ack        answer the uploaded file with "1" NUL, store nothing
                          stall-file-ack     take the uploaded file, store nothing, never answer
  --fault-file NAME     the upload faults touch only the upload named NAME (repeatable;
                        without it they touch every upload)
  --quiet               log nothing
  --help                show this text
Stops on Ctrl+C (SIGINT) or SIGTERM.
)";
}

bool ParseOptions(const std::vector<std::string>& args, ServerConfig& config, bool& help,
                  std::string& error) {
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            // --help ends parsing at once, so the arguments after it are not checked.
            help = true;
            return true;
        }
        if (option == "--quiet") {
            // With no log function, every log call in the server is skipped.
            config.log = nullptr;
            continue;
        }
        // Every other option takes the next argument as its value. A last argument starting with
        // "--" is reported as needing a value; any other last argument is reported as unknown.
        if (i + 1 >= args.size()) {
            error =
                option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown option " + option;
            return false;
        }
        // The value is taken before the option is recognised, so an unknown option also swallows
        // the argument after it.
        const std::string& value = args[++i];
        uint64_t number = 0;
        if (option == "--listen") {
            config.listenAddress = value;
        } else if (option == "--port") {
            // Port 0 is allowed and lets the system choose.
            if (!ParseNumber(value, 65535, number)) {
                error = "bad port " + value;
                return false;
            }
            config.port = static_cast<uint16_t>(number);
        } else if (option == "--files") {
            config.filesDir = value;
        } else if (option == "--uploads") {
            config.uploadsDir = value;
        } else if (option == "--user") {
            User user;
            if (!ParseUser(value, user)) {
                error = "--user expects NAME:PASSWORD";
                return false;
            }
            config.users.push_back(user);
        } else if (option == "--users") {
            if (!ReadUsersFile(value, config.users, error)) return false;
        } else if (option == "--challenge") {
            config.challenge = value;
        } else if (option == "--timeout") {
            // The time-out must lie from 1 to 86400 seconds; zero is refused.
            if (!ParseNumber(value, 86400, number) || number == 0) {
                error = "bad timeout " + value;
                return false;
            }
            config.ioTimeout = std::chrono::seconds(number);
        } else if (option == "--gap") {
            // The gap may be from 0 to 60000 milliseconds.
            if (!ParseNumber(value, 60000, number)) {
                error = "bad gap " + value;
                return false;
            }
            config.lengthGap = std::chrono::milliseconds(number);
        } else if (option == "--max-upload") {
            if (!ParseNumber(value, UINT64_MAX, number)) {
                error = "bad size " + value;
                return false;
            }
            config.maxUploadBytes = number;
        } else if (option == "--fault-file") {
            config.faults.uploadFaultFiles.push_back(value);
        } else if (option == "--fault") {
            if (!ApplyFault(value, config.faults)) {
                error = "unknown fault " + value;
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

}  // namespace protocol_server
