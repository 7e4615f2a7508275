// A protocol server on 127.0.0.1 with a free port and its own directories, for session tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/settings/Konfigurace.h"
#include "exchange/session/Spojeni.h"
#include "tools/protocol_server/ProtocolServer.h"

class ServerFixture : public ::testing::Test {
  protected:
    // Each test gets a fresh directory with a random name under the system temp directory, so runs
    // do not share served files. Only files/ is created here; uploads/ is only named in the
    // config.
    void SetUp() override {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("session-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(root_ / "files");
        // Port 0 lets the system choose the port; Pripojeni reads it back from the running server.
        config_.port = 0;
        config_.filesDir = root_ / "files";
        config_.uploadsDir = root_ / "uploads";
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = std::chrono::seconds(10);
        config_.lengthGap = std::chrono::milliseconds(50);
        // Five-second client limits for connecting, for the reply and for idle time. Tests that
        // try a limit set their own.
        limity_.Pripojeni = std::chrono::seconds(5);
        limity_.Odpoved = std::chrono::seconds(5);
        limity_.Necinnost = std::chrono::seconds(5);
    }
    // The server is stopped before its directory is removed. Removal errors go into error and are
    // ignored, so a failed cleanup does not fail the test.
    void TearDown() override {
        if (server_) server_->Stop();
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }

    // Starts the server with config_ as the test has set it.
    void StartServer() {
        // config_ is read at this point, so a test sets faults or timeouts before it calls
        // StartServer.
        server_ = std::make_unique<protocol_server::ProtocolServer>(config_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
    }

    // Needs StartServer first, because the port comes from server_.
    TConnectInfo Pripojeni(const std::string& uzivatel = "ridic",
                           const std::string& heslo = "heslo") const {
        TConnectInfo info;
        info.IPAdresa = "127.0.0.1";
        info.Port = std::to_string(server_->Port());
        info.Uzivatel = uzivatel;
        info.Heslo = heslo;
        return info;
    }

    void WriteServedFile(const std::string& name, const std::string& bytes) {
        // Written in binary mode, so the bytes are served exactly as given.
        std::ofstream(config_.filesDir / name, std::ios::binary) << bytes;
    }

    // Waits until the server has finished the given number of connections.
    void WaitForServer(size_t sessions = 1) {
        // Fails the test if the server has not finished that many sessions within ten seconds.
        ASSERT_TRUE(server_->WaitForSessions(sessions, std::chrono::seconds(10)));
    }

    // The bytes repeat A to Z, so a cut or misplaced piece shows in a comparison: bytes 0, 1 and 2
    // are 'A', 'B' and 'C', and byte 26 is 'A' again.
    static std::string Pattern(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + i % 26);
        return bytes;
    }

    std::filesystem::path root_;
    protocol_server::ServerConfig config_;
    TLimitySpojeni limity_;
    std::unique_ptr<protocol_server::ProtocolServer> server_;
};
