// The download dialog driven as the driver uses it, against the protocol server on 127.0.0.1.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "core/app/OdeslaneFirmy.h"
#include "core/app/StavVeskodky.h"
#include "core/forms/Obrazovky.h"
#include "exchange/session/Spojeni.h"
#include "exchange/transfers/PrenosForm.h"
#include "platform/ini/IniFile.h"
#include "platform/lcl/Screen.h"
#include "platform/winapi/TickCount.h"
#include "tests/exchange/download/ImportFixture.h"
#include "tests/platform/lcl/AskedInputHints.h"
#include "tools/notegen/NoteGenerator.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace {

using namespace download_test;
using namespace std::chrono_literals;
using protocol_server::BodyFault;
using protocol_server::LengthFault;

// Icon and button flags as the expected message boxes carry them; kStop is for the refused login,
// kExclamation for every other box.
constexpr unsigned kExclamation = lcl::MB_ICONEXCLAMATION | lcl::MB_OK;
constexpr unsigned kStop = lcl::MB_ICONSTOP | lcl::MB_OK;
// Texts Label3 must show after a failure: kNothingLoaded when no data arrived, kFailed when the
// loading failed.
const std::string kNothingLoaded = "Žádná data se nenačetla!!!";
const std::string kFailed = "Při načítání vekodky došlo k chybě.";

class DownloadDialog : public ImportFixture {
  protected:
    // Each test runs with connection limits of 5 s, 5 s and 400 ms, and the old limits are kept to
    // be put back. Sleeps are only recorded in slept_, so a 2000 ms pause costs no time. Port 0 is
    // in the config, and StartServer reads the real port back from the server. Showing the
    // document list only counts calls in listShown_.
    DownloadDialog() : savedLimits_(TSpojeni::VychoziLimity()) {
        TSpojeni::VychoziLimity() = {5s, 5s, 400ms};
        winapi::SetSleepFunction([this](uint32_t ms) { slept_.push_back(ms); });
        config_.port = 0;
        config_.filesDir = served_.path().toStdString();
        config_.uploadsDir = served_.path().toStdString() + "/uploads";
        config_.users = {{"ridic", "heslo"}};
        config_.ioTimeout = 10s;
        config_.lengthGap = 20ms;
        PrenosForm = new TPrenosForm;
        Obrazovky.ZobrazSeznamDokladu = [this] { ++listShown_; };
    }
    // Undoes the constructor's global changes (server, list hook, PrenosForm, sleep function,
    // limits, cursor) so the next test starts from the defaults.
    ~DownloadDialog() override {
        if (server_) server_->Stop();
        Obrazovky.ZobrazSeznamDokladu = nullptr;
        delete PrenosForm;
        PrenosForm = nullptr;
        winapi::SetSleepFunction({});
        TSpojeni::VychoziLimity() = savedLimits_;
        lcl::Screen.SetCursor(lcl::crDefault);
    }

    // Puts a file the server can hand out under this name; call it before StartServer, as the
    // fault loop does for every case.
    void Serve(const std::string& name, const std::string& bytes) {
        core_test::WriteFile(config_.filesDir.string() + "/" + name, bytes);
    }
    // The faults in config_ must be set before this call. ASSERT_TRUE only leaves this helper, so
    // a failed start still lets the test run on to its own checks.
    void StartServer() {
        server_ = std::make_unique<protocol_server::ProtocolServer>(config_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        // Points the program's connection settings at the local server with the one user in
        // config_.users.
        TConnectInfo& pripojeni = DataModule1->Konfigurace.Pripojeni;
        pripojeni.IPAdresa = "127.0.0.1";
        pripojeni.Port = std::to_string(server_->Port());
        pripojeni.Uzivatel = "ridic";
        pripojeni.Heslo = "heslo";
    }

    // The transfers menu and the dialog on screen, the number typed, "Start" tapped.
    void Download(const std::string& number) {
        // Both windows must be on screen before the tap, because a successful download hides them
        // both.
        PrenosForm->Show();
        form_->Show();
        QApplication::processEvents();
        // Log lines written before this point are skipped by NewLogTexts.
        logMark_ = Log().size();
        form_->Edit1->setText(QString::fromStdString(number));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
    }

    // The texts of the log lines written since Download started.
    std::vector<std::string> NewLogTexts() const {
        std::vector<std::string> texts;
        for (const std::string& line : core_test::Lines(Log().substr(logMark_))) {
            // Drops everything up to the first " - ", so "x - Nacitani ukonceno." gives "Nacitani
            // ukonceno."; a line without " - " is kept whole.
            const size_t dash = line.find(" - ");
            texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        return texts;
    }
    std::string Status() const { return form_->Label3->text().toStdString(); }
    std::string Counter() {
        // The counter is read from Veskodky.ini in the program directory, and "" comes back when
        // the key is missing.
        TIniFile ini(DataModule1->AdresarProgramu + "Veskodky.ini");
        return ini.ReadString("Doklady", "AutomatickeCislovaniNovychDokladu", "");
    }
    void SetCounter(int value) {
        TIniFile ini(DataModule1->AdresarProgramu + "Veskodky.ini");
        ini.WriteInteger("Doklady", "AutomatickeCislovaniNovychDokladu", value);
    }
    std::string Note(int number) {
        return notegen::GenerateNote(notegen::NoteKind::Small, 3, number);
    }

    // The dialog after a download that loaded nothing: still open, Start enabled, the
    // cursor back, the flag off, the menu and the counter untouched.
    void ExpectNothingChanged(const std::map<std::string, std::string>& before) {
        // The "5" matches the SetCounter(5) that the failing tests call before Download.
        EXPECT_EQ(ChangedFiles(before), std::vector<std::string>{});
        EXPECT_TRUE(form_->Visible());
        EXPECT_TRUE(form_->Button1->isEnabled());
        EXPECT_TRUE(PrenosForm->Visible());
        EXPECT_EQ(listShown_, 0);
        EXPECT_EQ(Counter(), "5");
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
        EXPECT_FALSE(DataModule1->VkladaniProgramem);
        EXPECT_FALSE(form_->ProgressBar1->isVisible());
    }

    QTemporaryDir served_;
    protocol_server::ServerConfig config_;
    std::unique_ptr<protocol_server::ProtocolServer> server_;
    TLimitySpojeni savedLimits_;
    std::vector<uint32_t> slept_;
    int listShown_ = 0;
    size_t logMark_ = 0;
};

TEST_F(DownloadDialog, ASuccessfulDownloadLoadsTheNoteAndOpensTheList) {
    Serve("Veskodka77", Note(77));
    StartServer();
    SetCounter(5);
    // A note of the same number sent before: its record must not hold for the new one.
    TAdrInfo sent;
    // A record of a sent note with the same number 77; after a new note 77 is loaded it must be
    // gone.
    sent.PriponaOdeslaneVeskodky = "XPR";
    TOdeslaneFirmy(DataModule1->AdresarProgramu, "77").Pridej(sent);
    Download("77");

    EXPECT_EQ(Rows(DataModule1->DBVeskodka, {"Cislo"}), (std::vector<std::string>{"77"}));
    EXPECT_TRUE(TOdeslaneFirmy(DataModule1->AdresarProgramu, "77").JePrazdny());
    EXPECT_FALSE(CtiStavVeskodky().Odeslano);
    EXPECT_EQ(DataModule1->DBDoklad.RecordCount(), 12);
    EXPECT_EQ(DataModule1->DBDoklad.RecNo(), 1);
    // A successful load sets the counter from 5 to "0" and sleeps exactly once, for 2000 ms.
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(slept_, (std::vector<uint32_t>{2000}));
    EXPECT_FALSE(PrenosForm->Visible());
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(listShown_, 1);
    EXPECT_FALSE(DataModule1->VkladaniProgramem);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    const auto log = NewLogTexts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Nacitani veskodky 77 z QENu.");
    EXPECT_EQ(log.back(), "Nacitani ukonceno.");
    ASSERT_TRUE(server_->WaitForSessions(1, 5s));
    // The request names the file as "Veskodka" followed by the typed number.
    EXPECT_EQ(server_->Sessions().at(0).request, "GETXMLFILE: Veskodka77");
}

TEST_F(DownloadDialog, TheNumberIsSentAsTypedAndTheServerMayDeleteTheNote) {
    // The typed number " 77" keeps its leading blank, so the file asked for is "Veskodka 77".
    Serve("Veskodka 77", Note(77));
    StartServer();
    DataModule1->Konfigurace.PoNacteniSmazatVeskodku = true;
    Download(" 77");
    ASSERT_TRUE(server_->WaitForSessions(1, 5s));
    // With PoNacteniSmazatVeskodku set, " /DELETE" is added to the request and the server removes
    // the served file.
    EXPECT_EQ(server_->Sessions().at(0).request, "GETXMLFILE: Veskodka 77 /DELETE");
    EXPECT_FALSE(std::filesystem::exists(config_.filesDir / "Veskodka 77"));
    EXPECT_EQ(listShown_, 1);
}

TEST_F(DownloadDialog, AMissingNumberContactsNoServer) {
    StartServer();
    Import(Note(55));
    SetCounter(5);
    const auto before = NoteFiles();
    // With no number, only this local warning appears; the server sees no session at all.
    boxes.Expect({"Načítání dat", "Chybí číslo veskodky.", kExclamation});
    Download("");
    // The empty number leaves two blanks in the first log line.
    EXPECT_EQ(NewLogTexts(), (std::vector<std::string>{"Nacitani veskodky  z QENu.",
                                                       "Chybi cislo veskodky.",
                                                       "Zadna data se nenacetla."}));
    EXPECT_FALSE(form_->Label3->isVisible());
    EXPECT_TRUE(server_->Sessions().empty());
    ExpectNothingChanged(before);
}

// What the server does wrong, what the driver is shown, and the previous note kept whole.
struct Fault {
    // what names the case in SCOPED_TRACE, and set changes the server's fault settings for that
    // case. With box empty, no message box may appear. status is Label3's text afterwards.
    std::string what;
    std::function<void(protocol_server::ServerConfig&)> set;
    std::string served;                  // the note file's bytes
    std::optional<lcl_test::ExpectedBox> box;
    std::string status;
    std::string logLine;                 // a line the log must hold
};

TEST_F(DownloadDialog, AFailedDownloadKeepsThePreviousNote) {
    const std::string note = Note(88);
    const std::vector<Fault> faults = {
        {"refused login", [](auto& c) { c.faults.refuseLogin = true; }, note,
         lcl_test::ExpectedBox{"Načítání dat", "Chybné jméno, nebo heslo.", kStop},
         kNothingLoaded, "Chybne jmeno nebo heslo."},
        {"no data announced", [](auto& c) { c.faults.length = LengthFault::Zero; }, note,
         std::nullopt, kNothingLoaded, "Zadna data se nenacetla."},
        {"a body cut short", [](auto& c) { c.faults.body = BodyFault::CloseAtHalf; }, note,
         lcl_test::ExpectedBox{"Načtení dat", std::nullopt, kExclamation}, kFailed,
         "Nacitani veskodky doslo k chybe."},
        {"a stalled server", [](auto& c) { c.faults.body = BodyFault::StallAtHalf; }, note,
         lcl_test::ExpectedBox{"Načtení dat", std::nullopt, kExclamation}, kFailed,
         "Nacitani veskodky doslo k chybe."},
        {"a malformed note", [](auto&) {}, "<Export><Adresy><Adresa>",
         lcl_test::ExpectedBox{"Načtení dat", std::nullopt, kExclamation}, kFailed,
         "Nacitani veskodky doslo k chybe."},
        {"a length beyond what the program takes",
         [](auto& c) { c.faults.lengthReply = std::string("300000000\0", 10); }, note,
         lcl_test::ExpectedBox{
             "Načtení dat",
             "Chyba: Server ohlásil veskodku o 300000000 bajtech, program přijme nejvýše "
             "268435456 bajtů. při Při načítání vekodky došlo k chybě.",
             kExclamation},
         kNothingLoaded, "Zadna data se nenacetla."},
    };
    // Note 55, its sent record and the counter 5 are set up once, and each fault case must leave
    // all three as they were.
    Import(Note(55));
    SetCounter(5);
    TAdrInfo sent;
    sent.PriponaOdeslaneVeskodky = "XPR";
    TOdeslaneFirmy(DataModule1->AdresarProgramu, "55").Pridej(sent);
    const auto before = NoteFiles();
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        // Faults are reset before each case, so only this case's fault is active. Each case gets a
        // new server, which is stopped at the end of the loop.
        config_.faults = {};
        f.set(config_);
        Serve("Veskodka88", f.served);
        StartServer();
        if (f.box) boxes.Expect(*f.box);
        Download("88");
        // Pending() of 0 means each expected box was shown.
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(Status(), f.status);
        const auto log = NewLogTexts();
        // The log only has to contain logLine among the new lines, in any position.
        EXPECT_NE(std::find(log.begin(), log.end(), f.logLine), log.end());
        ExpectNothingChanged(before);
        EXPECT_TRUE(TOdeslaneFirmy(DataModule1->AdresarProgramu, "55").Obsahuje(sent));
        server_->Stop();
    }
    // A failed import is reported with the parser's words after "Chyba: ".
    ASSERT_GE(boxes.Shown().size(), 3u);
    // Shown() collects the boxes of every case in the loop, so [2] is the third box shown. rfind
    // with position 0 checks that its text begins with the parser's message.
    EXPECT_EQ(boxes.Shown()[2].Request.Text.rfind(
                  "Chyba: Veskodku nelze přečíst: Koncová značka neodpovídá počáteční (bajt ", 0),
              0u)
        << boxes.Shown()[2].Request.Text;
}

// The number is free text but mostly digits: the on-screen keyboard opens on its digits and
// keeps the letters one key away.
TEST_F(DownloadDialog, TheNumberOpensTheKeyboardOnDigits) {
    // Edit1 asks the input method for numbers first.
    EXPECT_EQ(lcl_test::AskedInputHints(*form_->Edit1), Qt::ImhPreferNumbers);
}

TEST_F(DownloadDialog, InsertClosesTheDialog) {
    form_->Show();
    QApplication::processEvents();
    const size_t mark = Log().size();
    // Insert is tapped with no server started; it closes the dialog and still writes the closing
    // log line.
    QTest::keyClick(form_->Edit1, Qt::Key_Insert);
    EXPECT_FALSE(form_->Visible());
    EXPECT_NE(Log().substr(mark).find("Nacitani ukonceno."), std::string::npos);
}

}  // namespace
