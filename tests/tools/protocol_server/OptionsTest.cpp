/*
 * Checks ParseOptions, which turns the protocol server's arguments into a ServerConfig and reports
 * a refusal as false plus an error text. It also checks UsageText. The tests cover every option at
 * once, the defaults with no arguments, a set of refused lists, and --help.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/protocol_server/Options.h"

namespace {

using protocol_server::BodyFault;
using protocol_server::LengthFault;
using protocol_server::ParseOptions;
using protocol_server::ServerConfig;

// This wrapper is for tests that ignore --help, so the help flag is dropped.
bool Parse(const std::vector<std::string>& args, ServerConfig& config, std::string& error) {
    bool help = false;
    return ParseOptions(args, config, help, error);
}

TEST(OptionsTest, EveryOptionFillsTheConfiguration) {
    auto users = std::filesystem::temp_directory_path() / "protocol-server-users.txt";
    // The users file holds a comment, a CRLF line, a blank line and a user with nothing after the
    // colon. Only the first colon splits, so anna's password is a:b without the \r, and bob's is
    // empty.
    std::ofstream(users) << "# drivers\nanna:a:b\r\n\nbob:\n";
    ServerConfig config;
    std::string error;
    // --fault and --fault-file may repeat. The --fault-file names are kept in order.
    ASSERT_TRUE(Parse({"--listen",     "0.0.0.0",
                       "--port",       "0",
                       "--files",      "in",
                       "--uploads",    "out",
                       "--user",       "jan:tajne",
                       "--users",      users.string(),
                       "--challenge",  "XYZ",
                       "--timeout",    "5",
                       "--gap",        "0",
                       "--max-upload", "10",
                       "--fault",      "close-mid-body",
                       "--fault",      "announce-no-nul",
                       "--fault",      "no-file-ack",
                       "--fault",      "stall-sendfile",
                       "--fault-file", "Vesk1.B2",
                       "--fault-file", "Vesk1.XPR"},
                      config, error))
        << error;
    // The users file is read while parsing, so it can be deleted before the checks.
    std::filesystem::remove(users);
    EXPECT_EQ(config.listenAddress, "0.0.0.0");
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.filesDir, "in");
    EXPECT_EQ(config.uploadsDir, "out");
    // The --user entry comes first, followed by the two users from the file.
    ASSERT_EQ(config.users.size(), 3u);
    EXPECT_EQ(config.users[0].name, "jan");
    EXPECT_EQ(config.users[0].password, "tajne");
    EXPECT_EQ(config.users[1].name, "anna");
    EXPECT_EQ(config.users[1].password, "a:b");
    EXPECT_EQ(config.users[2].password, "");
    EXPECT_EQ(config.challenge, "XYZ");
    EXPECT_EQ(config.ioTimeout, std::chrono::seconds(5));
    // --gap accepts 0, while a zero --timeout is refused below.
    EXPECT_EQ(config.lengthGap, std::chrono::milliseconds(0));
    EXPECT_EQ(config.maxUploadBytes, 10u);
    // close-mid-body and announce-no-nul pick enum values, and the other two fault names set
    // flags.
    EXPECT_EQ(config.faults.body, BodyFault::CloseAtHalf);
    EXPECT_EQ(config.faults.length, LengthFault::WithoutNul);
    EXPECT_TRUE(config.faults.noFileAck);
    EXPECT_TRUE(config.faults.stallSendFile);
    EXPECT_EQ(config.faults.uploadFaultFiles, (std::vector<std::string>{"Vesk1.B2", "Vesk1.XPR"}));
}

TEST(OptionsTest, DefaultsListenOnLoopback) {
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(Parse({}, config, error));
    EXPECT_EQ(config.listenAddress, "127.0.0.1");
    EXPECT_EQ(config.port, 4567);
    EXPECT_TRUE(config.users.empty());
}

TEST(OptionsTest, BadArgumentsAreRefused) {
    // Each list fails for one reason: a port above 65535 or not a number, an option without its
    // value, or an unknown fault or option. Other reasons are a user without a colon or with an
    // empty name, a zero timeout, an unreadable users file, or a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},  {"--port", "x"},   {"--port"},         {"--fault", "explode"},
        {"--user", "nouser"}, {"--user", ":pw"}, {"--timeout", "0"}, {"--users", "/nonexistent"},
        {"--bogus", "1"},     {"stray"},        {"--fault-file"},
    };
    for (const auto& args : bad) {
        ServerConfig config;
        std::string error;
        // args[0] names the failing case in the message, and every refusal must also fill error.
        EXPECT_FALSE(Parse(args, config, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(OptionsTest, HelpAndUsage) {
    ServerConfig config;
    bool help = false;
    std::string error;
    // --help still counts as a successful parse. The caller learns of it only through the help
    // flag.
    ASSERT_TRUE(ParseOptions({"--help"}, config, help, error));
    EXPECT_TRUE(help);
    std::string usage = protocol_server::UsageText();
    // The usage text must name these options and also fault names not used elsewhere here.
    for (const char* option :
         {"--listen", "--port", "--files", "--uploads", "--user", "--fault", "refusal-challenge",
          "reset-mid-body", "no-file-ack", "stall-sendfile", "--fault-file"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
