// The protocol server on 127.0.0.1 for the screen tests, serving files from a folder beside the
// program directory, and the connection preset of the company "Zkouska" that reaches it, set
// as the program's connection.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace app_test {

class LocalServer {
  public:
    // home: the program directory; the served folder is made beside it.
    explicit LocalServer(const std::string& home) {
        using namespace std::chrono_literals;
        const std::filesystem::path served = std::filesystem::path(home).parent_path() / "server";
        std::filesystem::create_directories(served);
        config_.port = 0;
        config_.filesDir = served;
        config_.uploadsDir = served / "uploads";
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = 5s;
        config_.lengthGap = 20ms;
        server_ = std::make_unique<protocol_server::ProtocolServer>(config_);
        std::string error;
        EXPECT_TRUE(server_->Start(error)) << error;
        TConnectInfo preset;
        preset.Firma = "Zkouska";
        preset.IPAdresa = "127.0.0.1";
        preset.Port = std::to_string(server_->Port());
        preset.Uzivatel = "ridic";
        preset.Heslo = "heslo";
        preset.SouborNastaveni = "PDA";
        DataModule1->Prednastaveni = {preset};
        DataModule1->Konfigurace.Pripojeni = preset;
    }
    ~LocalServer() { server_->Stop(); }

    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void Serve(const std::string& name, const std::string& bytes) {
        core_test::WriteFile((config_.filesDir / name).string(), bytes);
    }
    // The sample configuration as the server's PDA.XML.
    void ServeSampleConfiguration() {
        Serve("PDA.XML", core_test::ReadFile(VESKODKY_SOURCE_DIR "/tools/notegen/Veskodky.cfg"));
    }

  private:
    protocol_server::ServerConfig config_;
    std::unique_ptr<protocol_server::ProtocolServer> server_;
};

}  // namespace app_test
