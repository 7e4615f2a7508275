// Fixture of the connection-settings dialog and the transfers menu: a started program in a
// fresh directory, the two service values of the field lock, a protocol server on 127.0.0.1,
// short session limits, and a record of every re-creation of the grid forms.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/Obrazovky.h"
#include "core/settings/Pripojeni.h"
#include "core/settings/ServisniHodnoty.h"
#include "exchange/session/Spojeni.h"
#include "exchange/settings/NactiNastavForm.h"
#include "platform/ini/IniFile.h"
#include "platform/lcl/Screen.h"
#include "platform/net/Address.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace exchange_test {

inline constexpr const char* ServisFirma = "Servis";
inline constexpr const char* ServisRidic = "R-007";
inline constexpr const char* NactenoText =
    "Nastavení bylo načteno.\r\nZměna nastavení se projeví až\r\npo opětovném spuštění programu.";

class DialogFixture : public core_test::ProgramFixture {
  protected:
    DialogFixture() : serverDir_(std::filesystem::path(Home()).parent_path() / "server") {
        Start();
        savedLimits_ = TSpojeni::VychoziLimity();
        TSpojeni::VychoziLimity() = TLimitySpojeni{std::chrono::seconds(5),
                                                   std::chrono::milliseconds(800),
                                                   std::chrono::milliseconds(300)};
        std::filesystem::create_directories(serverDir_ / "files");
        config.port = 0;
        config.filesDir = serverDir_ / "files";
        config.uploadsDir = serverDir_ / "uploads";
        config.users = {{"ridic", "heslo"}};
        config.ioTimeout = std::chrono::seconds(5);
        config.lengthGap = std::chrono::milliseconds(20);
        TServisniHodnoty::Uloz(DataModule1->AdresarProgramu, ServisFirma, ServisRidic, 1000);
        Obrazovky.ObnovFormulareMrizek = [this] {
            // What the new grid forms take their layouts from, and the cursor at that moment.
            recreated.push_back(DataModule1->Konfigurace);
        };
        NactiNastavForm = new TNactiNastavForm;
    }
    ~DialogFixture() override {
        delete NactiNastavForm;
        NactiNastavForm = nullptr;
        Obrazovky.ObnovFormulareMrizek = nullptr;
        TSpojeni::VychoziLimity() = savedLimits_;
        net::SetHostLookup({});
        lcl::Screen.SetCursor(lcl::crDefault);
        if (server) server->Stop();
    }

    void StartServer() {
        server = std::make_unique<protocol_server::ProtocolServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    std::string ServerAddress() const { return "127.0.0.1:" + std::to_string(server->Port()); }
    void Serve(const std::string& name, const std::string& bytes) {
        core_test::WriteFile((serverDir_ / "files" / name).string(), bytes);
    }
    // The request of the last finished session.
    std::string LastRequest() {
        EXPECT_TRUE(server->WaitForSessions(1, std::chrono::seconds(5)));
        const auto sessions = server->Sessions();
        return sessions.empty() ? std::string() : sessions.back().request;
    }
    // A connection preset for the company, pointing at the test server.
    void AddPreset(const std::string& firma, const std::string& souborNastaveni) {
        TConnectInfo preset;
        preset.Firma = firma;
        preset.IPAdresa = "127.0.0.1";
        preset.Port = std::to_string(server->Port());
        preset.Uzivatel = "ridic";
        preset.Heslo = "heslo";
        preset.SouborNastaveni = souborNastaveni;
        DataModule1->Prednastaveni.push_back(preset);
    }
    // Host names never reach the system's lookup: each one asked is noted and not found.
    void RefuseHostNames() {
        net::SetHostLookup([this](const std::string& name) -> std::optional<net::Ipv4Bytes> {
            lookedUp.push_back(name);
            lookupRecord = DataModule1->Konfigurace.Pripojeni;
            return std::nullopt;
        });
    }

    TNactiNastavForm& Dialog() const { return *NactiNastavForm; }
    void ShowDialog() {
        Dialog().Show();
        QApplication::processEvents();
    }
    // Typed key by key; letters with diacritics too.
    static void Type(QLineEdit* edit, const std::string& text) {
        for (QChar c : QString::fromStdString(text)) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void Fill(const std::string& firma, const std::string& ridic) {
        Dialog().Edit1->setText(QString::fromStdString(firma));
        Dialog().Edit2->setText(QString::fromStdString(ridic));
    }
    void Unlock() { Fill(ServisFirma, ServisRidic); }
    void ClickStart() { QTest::mouseClick(Dialog().Button1, Qt::LeftButton); }

    std::string Cfg() const { return core_test::ReadFile(HomeFile("Veskodky.cfg")); }
    std::string Ini(const std::string& key) const {
        return TIniFile(HomeFile("Veskodky.ini")).ReadString("Connect", key);
    }
    bool IniHas(const std::string& key) const {
        return TIniFile(HomeFile("Veskodky.ini")).ValueExists("Connect", key);
    }
    std::string Status() const { return Dialog().Label6->text().toStdString(); }
    TConnectInfo& Record() const { return DataModule1->Konfigurace.Pripojeni; }

    // A settings file with one company and a document-list layout with one column.
    static std::string SettingsFile(const std::string& oznaceni, const std::string& column) {
        return "<Nastaveni>\n<Firmy><Firma><ID>5</ID><Oznaceni>" + oznaceni +
               "</Oznaceni></Firma></Firmy>\n<DokladySloupce><S><FieldName>" + column +
               "</FieldName><Width>50</Width></S></DokladySloupce>\n</Nastaveni>\n";
    }

    // A text with LF line ends as the dialog saves it.
    static std::string LfToCrLf(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }

    protocol_server::ServerConfig config;
    std::unique_ptr<protocol_server::ProtocolServer> server;
    std::vector<TKonfigurace> recreated;
    std::vector<std::string> lookedUp;
    TConnectInfo lookupRecord;

  private:
    std::filesystem::path serverDir_;
    TLimitySpojeni savedLimits_;
};

}  // namespace exchange_test
