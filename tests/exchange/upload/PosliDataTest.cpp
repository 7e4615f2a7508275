// "Start" of the upload dialog against a server on 127.0.0.1: what is sent, what an
// acknowledgement does, and every way a company's turn or the whole upload ends.
#include <gtest/gtest.h>

#include "core/app/StavVeskodky.h"
#include "core/tables/DefiniceTabulek.h"
#include "platform/lcl/menus/MainMenu.h"
#include "platform/net/Address.h"
#include "tests/exchange/upload/UploadServerFixture.h"

namespace upload_test {
namespace {

using namespace std::chrono_literals;
using lcl_test::ExpectedBox;

const TAdrInfo Firma1 = Firma(1, "XPR");
const TAdrInfo Firma2 = Firma(2, "B2");
const TAdrInfo BezDokladu3 = Firma(3, "C3");

class PosliDataTest : public UploadServerFixture {};

TEST_F(PosliDataTest, EachCompanyWithDocumentsIsSentAsWrittenAndMarksTheNoteSent) {
    for (bool uzavrit : {false, true}) {
        SCOPED_TRACE(uzavrit ? "PoOdeslaniUzavrit on" : "PoOdeslaniUzavrit off");
        Dm().Konfigurace.PoOdeslaniUzavrit = uzavrit;
        Dm().Konfigurace.KodovanyLogin = uzavrit;
        config_.uploadsDir = Server(uzavrit ? "uploads-on" : "uploads-off");
        UseServer();
        Firmy({Firma1, BezDokladu3, Firma2});
        const std::string soubor1 = TransferFile(Firma1);
        const std::string soubor2 = TransferFile(Firma2);
        NoveRadkyLogu();

        TapStart();

        ASSERT_TRUE(server_->WaitForSessions(2, 5s));
        const auto sessions = server_->Sessions();
        ASSERT_EQ(sessions.size(), 2u);  // the company without documents opens none
        EXPECT_EQ(sessions[0].request, Request("Vesk12.XPR", soubor1));
        EXPECT_EQ(sessions[1].request, Request("Vesk12.B2", soubor2));
        EXPECT_EQ(sessions[0].digest, uzavrit);
        EXPECT_EQ(ReadFile(config_.uploadsDir.string() + "/Vesk12.XPR"), soubor1);
        EXPECT_EQ(ReadFile(config_.uploadsDir.string() + "/Vesk12.B2"), soubor2);

        EXPECT_TRUE(Odeslano());
        EXPECT_EQ(Dm().DBDoklad.RecNo(), 1);
        EXPECT_EQ(Uzavreno(), std::vector<bool>(3, uzavrit));
        EXPECT_TRUE(PrenosoveSoubory().empty());
        EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
        EXPECT_EQ(Form().Label2->text().toStdString(), "Odeslání veskodky: Vesk12.B2");
        EXPECT_FALSE(Form().Button1->isEnabled());
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
        EXPECT_TRUE(NoveRadkyLogu().empty());
        EXPECT_TRUE(boxes.Shown().empty());

        server_->Stop();
        NeodeslanaVeskodka();
    }
}

TEST_F(PosliDataTest, AnEmptyCompanyListSendsNothingAndChangesNothingVisible) {
    UseServer();
    Firmy({});
    TapStart();
    EXPECT_TRUE(server_->Sessions().empty());
    EXPECT_FALSE(StavViditelny());
    EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
    EXPECT_TRUE(PrenosoveSoubory().empty());
    EXPECT_FALSE(Odeslano());
}

TEST_F(PosliDataTest, CompaniesWithoutDocumentsOpenNoConnection) {
    UseServer();
    Firmy({BezDokladu3, Firma(4, "D4")});
    TapStart();
    EXPECT_TRUE(server_->Sessions().empty());
    EXPECT_TRUE(StavViditelny());
    EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
    EXPECT_EQ(Form().JmenoSouboru, "Vesk12.D4");
    EXPECT_TRUE(PrenosoveSoubory().empty());
    EXPECT_FALSE(Odeslano());
}

// A "SENDFILE: " request answered with anything but "0" NUL, or not answered within the
// limit, fails the company as an unacknowledged file does; the next company is still sent.
TEST_F(PosliDataTest, ARefusedOrUnansweredRequestFailsTheCompany) {
    TSpojeni::VychoziLimity().Odpoved = 300ms;
    for (const std::string& odpoved : {Odmitnuti, std::string("0"), std::string(),
                                       Potvrzeni + "0"}) {
        SCOPED_TRACE(testing::PrintToString(odpoved));
        PeerScript odmitnuto;
        odmitnuto.request = odpoved;
        UsePeer({odmitnuto, PeerScript{}});
        Firmy({Firma1, Firma2});
        const std::string soubor2 = TransferFile(Firma2);
        NoveRadkyLogu();

        TapStart();

        const auto records = peer_->Records(2);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].file, "");  // nothing follows a refused request
        EXPECT_EQ(records[1].request, Request("Vesk12.B2", soubor2));
        EXPECT_EQ(records[1].file, soubor2);
        EXPECT_EQ(records[1].received, "ridic" "heslo" + Request("Vesk12.B2", soubor2) + soubor2);
        EXPECT_TRUE(Odeslano());
        EXPECT_TRUE(ZbyvaOdeslat(CtiStavVeskodky()));
        EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
        EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>{"Chyba pri odesilani veskodky."});
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(PrenosoveSoubory().empty());

        peer_.reset();
        NeodeslanaVeskodka();
    }
}

// A file answered with anything but "0" NUL, or not answered within the limit: the file is
// deleted, the note stays unsent, the next company is tried and the end label reports it.
TEST_F(PosliDataTest, AFileNotAcknowledgedLeavesTheNoteUnsent) {
    TSpojeni::VychoziLimity().Odpoved = 300ms;
    for (const std::string& odpoved : {Odmitnuti, std::string("0"), std::string(),
                                       std::string("00")}) {
        SCOPED_TRACE(testing::PrintToString(odpoved));
        PeerScript neprijato;
        neprijato.file = odpoved;
        PeerScript odmitnuto;
        odmitnuto.request = Odmitnuti;
        UsePeer({neprijato, odmitnuto});
        Firmy({Firma1, Firma2});
        const std::string soubor1 = TransferFile(Firma1);
        NoveRadkyLogu();

        TapStart();

        const auto records = peer_->Records(2);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].file, soubor1);
        EXPECT_FALSE(Odeslano());
        EXPECT_EQ(Uzavreno(), std::vector<bool>(3, false));
        EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>(2, "Chyba pri odesilani veskodky."));
        EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
        EXPECT_TRUE(PrenosoveSoubory().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        peer_.reset();
    }
}

struct VadnaFirma {
    const char* nazev;
    void (*chyba)(protocol_server::Faults&);
};

const VadnaFirma VadneFirmy[] = {
    {"refused request", [](protocol_server::Faults& f) { f.refuseSendFile = true; }},
    {"request not answered", [](protocol_server::Faults& f) { f.stallSendFile = true; }},
    {"file refused", [](protocol_server::Faults& f) { f.noFileAck = true; }},
    {"file not answered", [](protocol_server::Faults& f) { f.stallFileAck = true; }},
};

// One company's file fails at the server, the others are stored. The driver may start the upload
// again, and it sends only that company; once every company is stored, nothing is sent again.
TEST_F(PosliDataTest, AFailedCompanyIsSentByTheNextPassAndNoCompanyTwice) {
    TSpojeni::VychoziLimity().Odpoved = 300ms;
    const TAdrInfo firma4 = Firma(4, "D4");
    PridejDoklad({.IDFirmy = 4, .Poradi = 4, .CisloDokl = 401});
    struct Rozlozeni {
        std::vector<TAdrInfo> firmy;
        std::string vadny;  // the file of the company that fails
        std::vector<std::string> soubory;
    };
    const Rozlozeni rozlozeni[] = {
        {{Firma1, Firma2}, "Vesk12.XPR", {"Vesk12.B2", "Vesk12.XPR"}},
        {{Firma1, BezDokladu3, Firma2, firma4}, "Vesk12.B2",
         {"Vesk12.B2", "Vesk12.D4", "Vesk12.XPR"}},
    };
    int pruchod = 0;
    for (const Rozlozeni& r : rozlozeni) {
        for (const VadnaFirma& vadna : VadneFirmy) {
            SCOPED_TRACE(std::string(vadna.nazev) + ", " + r.vadny);
            NeodeslanaVeskodka();
            config_.uploadsDir = Server("uploads" + std::to_string(++pruchod));
            config_.faults = {};
            vadna.chyba(config_.faults);
            config_.faults.uploadFaultFiles = {r.vadny};
            UseServer();
            Firmy(r.firmy);
            const size_t pocet = r.soubory.size();
            NoveRadkyLogu();

            TapStart();

            ASSERT_TRUE(server_->WaitForSessions(pocet, 5s));
            std::vector<std::string> ulozene = r.soubory;
            std::erase(ulozene, r.vadny);
            EXPECT_EQ(Uploads(), ulozene);
            EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
            EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>{"Chyba pri odesilani veskodky."});
            EXPECT_TRUE(Odeslano());
            EXPECT_TRUE(ZbyvaOdeslat(CtiStavVeskodky()));

            server_->Config().faults = {};
            TapStart();

            ASSERT_TRUE(server_->WaitForSessions(pocet + 1, 5s));
            EXPECT_EQ(Pozadavky().back(), r.vadny);
            EXPECT_EQ(Uploads(), r.soubory);
            EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
            EXPECT_TRUE(NoveRadkyLogu().empty());
            EXPECT_FALSE(ZbyvaOdeslat(CtiStavVeskodky()));

            TapStart();

            EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
            server_->Stop();
            EXPECT_EQ(server_->Sessions().size(), pocet + 1);
            EXPECT_TRUE(PrenosoveSoubory().empty());
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
}

// A company recorded as sent for the note (the program ended before it saved the header row)
// is not sent again, and the note is marked as sent; a record of another note does not count.
TEST_F(PosliDataTest, ACompanyRecordedAsSentForThisNoteIsNotSentAgain) {
    Dm().Konfigurace.PoOdeslaniUzavrit = true;
    struct Pripad {
        std::string cislo{};  // of the note the record belongs to
        std::vector<std::string> odeslane{};
    };
    int pruchod = 0;
    for (const Pripad& p : {Pripad{"12", {}}, Pripad{"11", {"Vesk12.XPR"}}}) {
        SCOPED_TRACE(p.cislo);
        NeodeslanaVeskodka();
        TOdeslaneFirmy(Dm().AdresarProgramu, p.cislo).Pridej(Firma1);
        EXPECT_EQ(CtiStavVeskodky().Odeslano, p.cislo == "12");
        config_.uploadsDir = Server("uploads" + std::to_string(++pruchod));
        UseServer();
        Firmy({Firma1});

        TapStart();

        server_->Stop();
        EXPECT_EQ(Uploads(), p.odeslane);
        EXPECT_EQ(server_->Sessions().size(), p.odeslane.size());
        EXPECT_TRUE(Odeslano());
        EXPECT_EQ(Uzavreno(), std::vector<bool>(3, true));
        EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
        EXPECT_FALSE(ZbyvaOdeslat(CtiStavVeskodky()));
    }
}

TEST_F(PosliDataTest, AStoredUploadIsNotAcknowledgedWhenTheServerRefusesIt) {
    config_.faults.noFileAck = true;
    UseServer();
    Firmy({Firma1});
    TapStart();
    EXPECT_FALSE(Odeslano());
    EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
    EXPECT_TRUE(Uploads().empty());
}

struct KonecOdesilani {
    const char* nazev;
    std::string log;
    ExpectedBox box;
};

// A failed connection or a refused login ends the whole upload: the later companies are not
// tried (their file is never written) and there is no end label.
TEST_F(PosliDataTest, AFailedConnectionOrLoginEndsTheUpload) {
    for (const KonecOdesilani& pripad :
         {KonecOdesilani{"closed port", "Chyba pri pripojovani.",
                         {.Caption = "Odesílání dat", .Text = "Chyba při připojováni.",
                          .Flags = lcl::MB_OK | lcl::MB_ICONSTOP}},
          KonecOdesilani{"refused login", "Chybne jmeno nebo heslo.",
                         {.Caption = "Odesílání dat", .Text = "Chybné jméno, nebo heslo.",
                          .Flags = lcl::MB_OK | lcl::MB_ICONSTOP}}}) {
        SCOPED_TRACE(pripad.nazev);
        if (pripad.log == "Chyba pri pripojovani.") {
            UseClosedPort();
        } else {
            config_.faults.refuseLogin = true;
            UseServer();
        }
        Firmy({Firma1, Firma2});
        NoveRadkyLogu();
        boxes.Expect(pripad.box);

        TapStart();

        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>{pripad.log});
        EXPECT_EQ(Form().JmenoSouboru, "Vesk12.XPR");
        EXPECT_EQ(Stav(), "Zahájeno připojování k serveru.");
        EXPECT_TRUE(PrenosoveSoubory().empty());
        EXPECT_FALSE(Odeslano());
        EXPECT_FALSE(Form().Button1->isEnabled());
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
        if (server_) {
            EXPECT_TRUE(server_->WaitForSessions(1, 5s));
            EXPECT_EQ(server_->Sessions().size(), 1u);
        }
    }
}

// An error during a company's turn (here the header table has no Odeslano field when the
// acknowledgement comes) is reported, and the upload goes on with the next company.
TEST_F(PosliDataTest, AnErrorDuringACompanysTurnIsReportedAndTheNextCompanyIsTried) {
    std::vector<TStruktura> bezOdeslano;
    for (const TStruktura& pole : StrukturaDBVeskodka()) {
        if (pole.Jmeno != "Odeslano") bezOdeslano.push_back(pole);
    }
    Dm().DBVeskodka.Close();
    Dm().VytvorTabulku(HomeFile("DBVeskodka.dbf"), bezOdeslano);
    Dm().DBVeskodka.Open();
    Hlavicka(12, "Jan");
    UseServer();
    Firmy({Firma1, Firma2});
    NoveRadkyLogu();
    for (int i = 0; i < 2; ++i) {
        boxes.Expect({.Caption = "Odesílání dat", .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    }

    TapStart();

    ASSERT_EQ(boxes.Shown().size(), 2u);
    const std::string text = boxes.Shown()[0].Request.Text;
    EXPECT_TRUE(text.starts_with("Chyba: ")) << text;
    EXPECT_TRUE(text.find("Odeslano") != std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" při Při odesílání dat došlo k chybě.")) << text;
    const auto log = NoveRadkyLogu();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("Chyba TposliDataForm.Button1Click: ")) << log[0];
    EXPECT_TRUE(server_->WaitForSessions(2, 5s));
    EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
    EXPECT_TRUE(Form().Button1->isEnabled());
    EXPECT_TRUE(PrenosoveSoubory().empty());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

// An extension from the server's configuration that would leave the program directory or
// break the request ends the upload as a file that cannot be written: it reaches neither the
// disk nor the server.
TEST_F(PosliDataTest, AHostileExtensionEndsTheUploadBeforeItReachesTheServer) {
    std::filesystem::create_directory(HomeFile("Vesk12."));
    const std::string obet = Home() + "/../obet";
    core_test::WriteFile(obet, "puvodni");
    UseServer();
    Firmy({Firma1, Firma(2, "/../../obet"), Firma(2, "B\tC")});
    boxes.Expect({.Caption = "Odesílání dat",
                  .Text = "Chyba: Neplatná přípona souboru k odeslání u firmy 2. při Při "
                          "přípravě souboru došlo k chybě.",
                  .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});

    TapStart();

    ASSERT_TRUE(server_->WaitForSessions(1, 5s));
    EXPECT_EQ(server_->Sessions().size(), 1u);
    EXPECT_EQ(Uploads(), std::vector<std::string>{"Vesk12.XPR"});
    EXPECT_EQ(ReadFile(obet), "puvodni");
    EXPECT_EQ(PrenosoveSoubory(), std::vector<std::string>{"Vesk12."});
    EXPECT_EQ(Stav(), "Při přípravě souboru došlo k chybě.");
    EXPECT_TRUE(Odeslano());  // the first company's file was acknowledged
}

TEST_F(PosliDataTest, ZpetAndInsertCloseTheDialog) {
    Form().Show();
    Form().Label3->setText("Soubor připraven.");
    Form().Label3->setVisible(true);
    lcl::Screen.SetCursor(lcl::crHourGlass);
    NoveRadkyLogu();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    EXPECT_FALSE(Form().Visible());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    EXPECT_TRUE(Form().Label3->text().isEmpty());
    EXPECT_TRUE(Form().Label3->isHidden());
    EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>{"Odeslani ukonceno."});

    Form().Show();
    QApplication::processEvents();
    QTest::keyClick(Form().Button2, Qt::Key_Insert);
    EXPECT_FALSE(Form().Visible());
    EXPECT_EQ(NoveRadkyLogu(), std::vector<std::string>{"Odeslani ukonceno."});
}

}  // namespace
}  // namespace upload_test

namespace upload_test {
namespace {

// Restores the system's host-name lookup.
struct VlastniPrekladJmen {
    explicit VlastniPrekladJmen(net::HostLookup lookup) { net::SetHostLookup(std::move(lookup)); }
    ~VlastniPrekladJmen() { net::SetHostLookup({}); }
};

// A server name that cannot be looked up is an error of the company's turn: reported with its
// text, and the next company is tried; a name that can is connected to.
TEST_F(PosliDataTest, AServerNameThatCannotBeLookedUpIsReportedAndTheNextCompanyIsTried) {
    UseServer();
    int lookups = 0;
    VlastniPrekladJmen preklad([&](const std::string& name) -> std::optional<net::Ipv4Bytes> {
        ++lookups;
        if (name == "server" && lookups > 1) return net::Ipv4Bytes{127, 0, 0, 1};
        return std::nullopt;
    });
    Dm().Konfigurace.Pripojeni.IPAdresa = "server";
    Firmy({Firma1, Firma2});
    NoveRadkyLogu();
    boxes.Expect({.Caption = "Odesílání dat", .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});

    TapStart();

    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string text = boxes.Shown()[0].Request.Text;
    EXPECT_TRUE(text.starts_with("Chyba: ")) << text;
    EXPECT_TRUE(text.ends_with(" při Při odesílání dat došlo k chybě.")) << text;
    const auto log = NoveRadkyLogu();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Chyba TposliDataForm.Button1Click: ")) << log[0];
    ASSERT_TRUE(server_->WaitForSessions(1, 5s));
    EXPECT_EQ(Uploads(), std::vector<std::string>{"Vesk12.B2"});
    EXPECT_TRUE(Odeslano());
    EXPECT_EQ(Stav(), "Při odesílání dat došlo k chybě.");
    EXPECT_TRUE(PrenosoveSoubory().empty());
}

}  // namespace
}  // namespace upload_test

namespace upload_test {
namespace {

TEST_F(PosliDataTest, WithTheSoftKeyMenuStartAndZpetAreTheTwoKeys) {
    Dm().Konfigurace.ZobrazitMenu = true;
    delete PosliDataForm;
    PosliDataForm = new TPosliDataForm;
    ASSERT_NE(Form().HlavniMenu, nullptr);
    ASSERT_EQ(Form().HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(Form().HlavniMenu->Item(0)->text().toStdString(), "Start");
    EXPECT_EQ(Form().HlavniMenu->Item(1)->text().toStdString(), "Zpět");
    EXPECT_TRUE(Form().Button1->isHidden());
    EXPECT_TRUE(Form().Button2->isHidden());

    UseServer();
    Firmy({Firma1});
    Form().Show();
    Form().HlavniMenu->Item(0)->trigger();
    EXPECT_TRUE(Odeslano());
    Form().HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(Form().Visible());
}

}  // namespace
}  // namespace upload_test
