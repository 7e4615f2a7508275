// Texts of the exchange as the driver sees them on the handheld screens: what a window has
// put on the screen at the moment the program waits or hands over to a modal dialog, and
// whether a status text is seen whole beside the form's other controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>

#include "core/app/Main.h"
#include "core/app/ZobrazeniFormulare.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/transfers/PrenosForm.h"
#include "platform/winapi/TickCount.h"
#include "tests/app/ProgramForms.h"
#include "tests/platform/lcl/ScreenChecks.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace {

using namespace std::chrono_literals;

// Adds to the program's forms a local protocol server and a connection preset that points at it,
// so the exchange dialogs talk to a real server over the loopback address.
class PaintedTexts : public app_test::ProgramForms {
  protected:
    PaintedTexts() {
        // The served directory is the parent of the program home plus "server", so served files
        // sit outside the program directory.
        const std::filesystem::path served = std::filesystem::path(Home()).parent_path() / "server";
        std::filesystem::create_directories(served);
        // Port 0 leaves the choice of port to the server; the port actually bound is read back
        // with Port() after Start and put into the preset.
        config_.port = 0;
        config_.filesDir = served;
        config_.uploadsDir = served / "uploads";
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = 5s;
        config_.lengthGap = 20ms;
        server_ = std::make_unique<protocol_server::ProtocolServer>(config_);
        std::string error;
        // A failed start is reported together with the server's error text, but construction goes
        // on.
        EXPECT_TRUE(server_->Start(error)) << error;
        TConnectInfo preset;
        preset.Firma = "Zkouska";
        preset.IPAdresa = "127.0.0.1";
        preset.Port = std::to_string(server_->Port());
        preset.Uzivatel = "ridic";
        preset.Heslo = "heslo";
        preset.SouborNastaveni = "PDA";
        // The preset is both the only entry of the preset list and the current connection, so
        // every dialog that connects uses this server and these credentials.
        DataModule1->Prednastaveni = {preset};
        DataModule1->Konfigurace.Pripojeni = preset;
    }
    // Clearing the sleep hook matters because one test installs a hook that captures a local
    // vector by reference, and that vector is gone once the test ends.
    ~PaintedTexts() override {
        server_->Stop();
        winapi::SetSleepFunction({});
    }

    // The file is written under the served directory with the given name, which is the name a
    // client asks the server for.
    void Serve(const std::string& name, const std::string& bytes) {
        core_test::WriteFile((config_.filesDir / name).string(), bytes);
    }

    protocol_server::ServerConfig config_;
    std::unique_ptr<protocol_server::ProtocolServer> server_;
};

// Serves the sample configuration as PDA.XML, the settings file named in the preset, then opens
// the settings download from the transfers form and lets the events settle before checking the
// label and the layout.
TEST_F(PaintedTexts, TheConfigurationDownloadsClosingStatusIsSeenWhole) {
    Serve("PDA.XML", core_test::ReadFile(VESKODKY_SOURCE_DIR "/tools/notegen/Veskodky.cfg"));
    ShowMainMenu();
    QTest::mouseClick(FrmMainVesk->Button6, Qt::LeftButton);
    QTest::mouseClick(PrenosForm->Button3, Qt::LeftButton);
    TNactiNastavForm& dialog = *NactiNastavForm;
    dialog.Edit1->setText("Zkouska");
    dialog.Edit2->setText("7");
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    Settle();

    ASSERT_EQ(dialog.Label6->text().toStdString(),
              "Nastavení bylo načteno.\r\nZměna nastavení se projeví až\r\n"
              "po opětovném spuštění programu.");
    // An empty result means no other control covers the label.
    EXPECT_EQ(lcl_test::WhatHides(dialog.Label6), "");
    EXPECT_EQ(lcl_test::Overlap(lcl_test::VisibleControls(&dialog)), "");
    EXPECT_EQ(lcl_test::WhatHides(dialog.Button1), "");
    EXPECT_EQ(lcl_test::WhatHides(dialog.Edit5), "");
    EXPECT_TRUE(lcl_test::PaintedAsShown(&dialog));
}

// The sleep hook records what the dialog shows at each wait; the download is expected to wait
// exactly once, for 2000 ms, with the closing status shown and the progress bar hidden.
TEST_F(PaintedTexts, TheNoteDownloadsClosingStatusIsOnTheScreenDuringTheWait) {
    Serve("Veskodka4321", notegen::GenerateNote(notegen::NoteKind::Small, 3, 4321));
    struct Seen {
        uint32_t ms = 0;
        std::string status;
        std::string hides;
        // Starts as true, so a false in the record can only come from isVisible().
        bool barShown = true;
        bool painted = false;
    };
    std::vector<Seen> waits;
    winapi::SetSleepFunction([&waits](uint32_t ms) {
        TFormNactiVesk& dialog = *FormNactiVesk;
        waits.push_back({ms, dialog.Label3->text().toStdString(),
                         lcl_test::WhatHides(dialog.Label3), dialog.ProgressBar1->isVisible(),
                         lcl_test::PaintedAsShown(&dialog)});
    });
    ZobrazFormular(*PrenosForm);
    // The note number 4321 entered below matches the served name Veskodka4321.
    QTest::mouseClick(PrenosForm->Button1, Qt::LeftButton);
    FormNactiVesk->Edit1->setText("4321");
    QTest::mouseClick(FormNactiVesk->Button1, Qt::LeftButton);

    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].ms, 2000u);
    EXPECT_EQ(waits[0].status, "Hotovo veskodka byla načtena");
    EXPECT_EQ(waits[0].hides, "");
    EXPECT_FALSE(waits[0].barShown);
    EXPECT_TRUE(waits[0].painted) << "the dialog on the screen is the dialog as it is";
}

// With the company cleared, showing the main menu opens the connection dialog modally. The 5 ms
// timer runs inside that modal loop and checks the menu once the dialog is visible and modal, then
// closes the dialog.
TEST_F(PaintedTexts, TheMainMenuIsOnTheScreenUnderTheFirstStartsConnectionDialog) {
    DataModule1->Konfigurace.Pripojeni.Firma.clear();
    bool menuPainted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!NactiNastavForm->isVisible() || !NactiNastavForm->InModalLoop()) return;
        poll.stop();
        menuPainted = FrmMainVesk->isVisible() && lcl_test::PaintedAsShown(FrmMainVesk);
        DataModule1->Konfigurace.Pripojeni.Firma = "Zkouska";  // no second opening
        QTest::mouseClick(NactiNastavForm->Button2, Qt::LeftButton);
    });
    poll.start(5);
    ShowMainMenu();

    // The timer stops only in its own callback, so an active timer after 30 s means the modal
    // dialog never came up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 30000))
        << "the connection dialog was never shown";
    EXPECT_TRUE(menuPainted);
}

}  // namespace
