// Upload tests against a server on 127.0.0.1: the protocol server or a recording peer, a note
// of three companies (1 and 2 with documents, 3 without) and helpers to run "Start".
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/app/OdeslaneFirmy.h"
#include "tests/exchange/upload/RecordingPeer.h"
#include "tests/exchange/upload/UploadFixture.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace upload_test {

inline const std::string Potvrzeni("0\0", 2);
inline const std::string Odmitnuti("1\0", 2);

class UploadServerFixture : public UploadFixture {
  protected:
    UploadServerFixture() {
        Hlavicka(12, "Jan");
        Dm().Konfigurace.Pripojeni.IDRidice = "R1";
        Dm().Konfigurace.Pripojeni.IPAdresa = "127.0.0.1";
        Dm().Konfigurace.Pripojeni.Uzivatel = "ridic";
        Dm().Konfigurace.Pripojeni.Heslo = "heslo";
        Dm().Konfigurace.KodovanyLogin = false;
        Dm().Konfigurace.PoOdeslaniUzavrit = false;
        PridejDoklad({.IDFirmy = 1, .Poradi = 1, .CisloDokl = 101, .Zaplaceno = 100},
                     {{"PET", 2.5, 3}});
        PridejDoklad({.IDFirmy = 2, .Poradi = 2, .CisloDokl = 201, .Poznamka2 = "A & B"});
        PridejDoklad({.IDFirmy = 1, .Poradi = 3, .CisloDokl = 102, .ZaObaly = 7.5});
        config_.port = 0;
        config_.filesDir = Server("files");
        config_.uploadsDir = Server("uploads");
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = std::chrono::seconds(10);
    }
    ~UploadServerFixture() override {
        if (server_) server_->Stop();
    }

    std::string Server(const std::string& name) const {
        return serverRoot_.path().toStdString() + "/" + name;
    }
    void Firmy(const std::vector<TAdrInfo>& firmy) { Dm().Konfigurace.Firmy = firmy; }
    void UseServer() {
        server_ = std::make_unique<protocol_server::ProtocolServer>(config_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        Dm().Konfigurace.Pripojeni.Port = std::to_string(server_->Port());
    }
    void UsePeer(std::vector<PeerScript> scripts) {
        peer_ = std::make_unique<RecordingPeer>(std::move(scripts));
        Dm().Konfigurace.Pripojeni.Port = std::to_string(peer_->Port());
    }
    // A port on 127.0.0.1 where nothing listens.
    void UseClosedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        Dm().Konfigurace.Pripojeni.Port = std::to_string(ntohs(address.sin_port));
    }

    // Shows the dialog as the transfers menu does and taps "Start".
    void TapStart() {
        Form().Show();
        Form().Button1->setEnabled(true);
        QTest::mouseClick(Form().Button1, Qt::LeftButton);
    }

    // The transfer file the company gets from the tables as they are now.
    std::string TransferFile(const TAdrInfo& firma) {
        EXPECT_GE(Form().VytvorSouborKOdeslani(firma), 0);
        std::string bytes = ReadFile(HomeFile(Form().JmenoSouboru));
        std::filesystem::remove(HomeFile(Form().JmenoSouboru));
        return bytes;
    }
    static std::string Request(const std::string& name, const std::string& bytes) {
        uint64_t sum = 0;
        for (unsigned char byte : bytes) sum += byte;
        return "SENDFILE: \t" + std::to_string(bytes.size()) + "\t" + name + "\t" +
               std::to_string(sum) + std::string(1, '\0');
    }
    // The note as loaded afresh: not sent, and no company's file recorded as acknowledged.
    void NeodeslanaVeskodka() {
        ZapomenOdeslaneFirmy(Dm().AdresarProgramu);
        Dm().DBVeskodka.Edit();
        Dm().DBVeskodka.FieldByName("Odeslano").SetAsBoolean(false);
        Dm().DBVeskodka.Post();
    }
    // The file names of the "SENDFILE: " requests of the sessions the server has ended.
    std::vector<std::string> Pozadavky() const {
        std::vector<std::string> names;
        for (const auto& session : server_->Sessions()) {
            // "SENDFILE: " TAB size TAB name TAB sum NUL
            std::vector<std::string> parts(1);
            for (char c : session.request) {
                if (c == '\t') {
                    parts.emplace_back();
                } else {
                    parts.back() += c;
                }
            }
            names.push_back(parts.size() == 4 ? parts[2] : std::string());
        }
        return names;
    }
    std::vector<std::string> Uploads() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(config_.uploadsDir)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(config_.uploadsDir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir serverRoot_;
    protocol_server::ServerConfig config_;
    std::unique_ptr<protocol_server::ProtocolServer> server_;
    std::unique_ptr<RecordingPeer> peer_;
};

}  // namespace upload_test
