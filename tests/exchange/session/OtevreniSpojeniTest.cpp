// Opening a session for each of the three flows: every failure gets the default cursor, the
// flow's log line and then its stop box, owned by the flow's form, in that flow's words.
#include "exchange/session/OtevreniSpojeni.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "exchange/session/Spojeni.h"
#include "platform/lcl/Forms.h"
#include "platform/lcl/Screen.h"
#include "platform/net/Address.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/support/NoFreeDescriptor.h"
#include "tools/protocol_server/ProtocolServer.h"

namespace {

using namespace std::chrono_literals;

// Each test calls Start and then runs a protocol server on a free port with one account.
// pripojeni_ points at that server with the right credentials, and each case changes only the
// field it needs to break.
class OtevreniSpojeniTest : public core_test::ProgramFixture {
  protected:
    OtevreniSpojeniTest() {
        Start();
        protocol_server::ServerConfig config;
        // Port 0 lets the system choose a free port; the tests read the chosen one back through
        // Port().
        config.port = 0;
        config.filesDir = Home() + "/../files";
        config.uploadsDir = Home() + "/../uploads";
        config.users = {{"ridic", "heslo"}};
        config.ioTimeout = 10s;
        server_ = std::make_unique<protocol_server::ProtocolServer>(config);
        std::string error;
        EXPECT_TRUE(server_->Start(error)) << error;
        pripojeni_.IPAdresa = "127.0.0.1";
        pripojeni_.Port = std::to_string(server_->Port());
        pripojeni_.Uzivatel = "ridic";
        pripojeni_.Heslo = "heslo";
    }
    // Clears any lookup hook a case left, puts the default cursor back and stops the server, so a
    // failing case cannot leave them to the next test.
    ~OtevreniSpojeniTest() override {
        net::SetHostLookup({});
        lcl::Screen.SetCursor(lcl::crDefault);
        server_->Stop();
    }

    // What the log had gained when the box came, and what it gained in all.
    struct Vysledek {
        TOtevreniSpojeni otevreni;
        std::string logPriBoxu;
        std::string log;
        // This starts at crHourGlass, the cursor Otevri sets. If no box comes, it keeps that value
        // and the default-cursor check fails.
        lcl::TCursor kurzorPriBoxu = lcl::crHourGlass;
    };

    // Opens a session on pripojeni_ for the given flow, with form_ as the box owner. At the moment
    // a box is requested, it records the log gained since the call and the current cursor.
    // predBoxem runs first inside the box handler.
    Vysledek Otevri(TTokSpojeni tok, const std::function<void()>& predBoxem = {}) {
        const size_t pred = Log().size();
        Vysledek v{};
        lcl::MessageBoxHandler responder;
        // The wrapper passes each box on to the handler it replaced, which SetMessageBoxHandler
        // returns. responder is captured by reference, so it already holds that handler by the
        // time any box comes.
        responder = lcl::SetMessageBoxHandler([&](const lcl::MessageBoxRequest& box) {
            if (predBoxem) predBoxem();
            v.logPriBoxu = Log().substr(pred);
            v.kurzorPriBoxu = lcl::Screen.Cursor();
            return responder(box);
        });
        // The hourglass stands for the flow's wait. A failure must restore the default cursor
        // before its box, and a success leaves the cursor as it is.
        lcl::Screen.SetCursor(lcl::crHourGlass);
        TSpojeni spojeni;
        v.otevreni = OtevriSpojeni(spojeni, pripojeni_, tok, &form_);
        // Ukonci is called whatever the result, so no session stays open into the next case.
        spojeni.Ukonci();
        // Puts back the handler that was in place before Otevri, so later boxes go straight to it.
        lcl::SetMessageBoxHandler(responder);
        v.log = Log().substr(pred);
        return v;
    }

    std::unique_ptr<protocol_server::ProtocolServer> server_;
    TConnectInfo pripojeni_;
    lcl::TForm form_;
};

// One row of the table below: the flow, the failure to bring about, and the box text, log text and
// box title that failure must give.
struct Pripad {
    const char* name;
    TTokSpojeni tok;
    TOtevreniSpojeni selhani;
    const char* text;
    const char* log;
    const char* titulek;
};

// The three flows' words for each failure, as the driver and the maintainers read them.
const Pripad Pripady[] = {
    {"note, socket", TTokSpojeni::Veskodka, TOtevreniSpojeni::SocketNevytvoren,
     "Chyba vytváření socketu.", "Chyba vytvareni socketu.", "Načítání dat"},
    {"note, connect", TTokSpojeni::Veskodka, TOtevreniSpojeni::PripojeniSelhalo,
     "Chyba při připojováni.", "Chyba pri pripojovavani.", "Načítání dat"},
    {"note, login", TTokSpojeni::Veskodka, TOtevreniSpojeni::PrihlaseniOdmitnuto,
     "Chybné jméno, nebo heslo.", "Chybne jmeno nebo heslo.", "Načítání dat"},
    {"upload, socket", TTokSpojeni::Odeslani, TOtevreniSpojeni::SocketNevytvoren,
     "Chyba vytváření socketu.", "Chyba vytvareni socketu.", "Odeslání dat"},
    {"upload, connect", TTokSpojeni::Odeslani, TOtevreniSpojeni::PripojeniSelhalo,
     "Chyba při připojováni.", "Chyba pri pripojovani.", "Odesílání dat"},
    {"upload, login", TTokSpojeni::Odeslani, TOtevreniSpojeni::PrihlaseniOdmitnuto,
     "Chybné jméno, nebo heslo.", "Chybne jmeno nebo heslo.", "Odesílání dat"},
    {"settings, socket", TTokSpojeni::Nastaveni, TOtevreniSpojeni::SocketNevytvoren,
     "Chyba vytváření socketu.", "Chyba vytvareni socketu.", "Načítání dat"},
    {"settings, connect", TTokSpojeni::Nastaveni, TOtevreniSpojeni::PripojeniSelhalo,
     "Chyba při připojováni.", "Chyba pri pripojovani.", "Načítání dat"},
    {"settings, login", TTokSpojeni::Nastaveni, TOtevreniSpojeni::PrihlaseniOdmitnuto,
     "Chybné jméno, nebo heslo.", "Chybne jmeno nebo heslo.", "Načítání nastavení"},
};

TEST_F(OtevreniSpojeniTest, EachFailureIsLoggedThenShownInTheFlowsWords) {
    // A port with no listener: a server is started on a free port and stopped at once, and its
    // port number is kept for the connect case.
    const uint16_t closedPort = [] {
        protocol_server::ServerConfig config;
        config.port = 0;
        protocol_server::ProtocolServer closed(config);
        std::string error;
        EXPECT_TRUE(closed.Start(error)) << error;
        const uint16_t port = closed.Port();
        closed.Stop();
        return port;
    }();
    // Each case restores the address, port and password first, since the case before may have
    // changed them.
    for (const Pripad& p : Pripady) {
        SCOPED_TRACE(p.name);
        pripojeni_.IPAdresa = "127.0.0.1";
        pripojeni_.Port = std::to_string(server_->Port());
        pripojeni_.Heslo = "heslo";
        // The lookup stub creates this and the box handler destroys it. The descriptor shortage
        // therefore spans only the socket request, not the box or the rest of the case.
        std::optional<test_support::NoFreeDescriptor> full;
        switch (p.selhani) {
            case TOtevreniSpojeni::SocketNevytvoren:
                // The case never reaches the server, and no thread of it may start or end while
                // the process has no free descriptor: a sanitizer's check of the thread needs one.
                server_->Stop();
                // The socket is the first descriptor asked for after the host lookup.
                pripojeni_.IPAdresa = "server.test";
                net::SetHostLookup([&](const std::string&) -> std::optional<net::Ipv4Bytes> {
                    full.emplace();
                    return net::Ipv4Bytes{127, 0, 0, 1};
                });
                break;
            case TOtevreniSpojeni::PripojeniSelhalo:
                pripojeni_.Port = std::to_string(closedPort);
                break;
            default:
                // The default covers the refused login: the server knows ridic only with heslo.
                pripojeni_.Heslo = "spatne";
                break;
        }
        // The expected box is queued before opening, and Pending() later shows whether it came.
        boxes.Expect({p.titulek, p.text, lcl::MB_OK | lcl::MB_ICONSTOP});
        const Vysledek v = Otevri(p.tok, [&] { full.reset(); });
        // The hook is cleared at once, so it cannot fire again in a later case of this loop.
        net::SetHostLookup({});
        // The socket case stopped the server, so it is started again here. The next case reads the
        // new port through Port().
        if (p.selhani == TOtevreniSpojeni::SocketNevytvoren) {
            std::string error;
            ASSERT_TRUE(server_->Start(error)) << error;
        }

        EXPECT_EQ(v.otevreni, p.selhani);
        EXPECT_EQ(boxes.Pending(), 0u);
        ASSERT_FALSE(boxes.Shown().empty());
        // The box must be owned by the form passed to OtevriSpojeni.
        EXPECT_EQ(boxes.Shown().back().Request.Owner, &form_);
        // The flow's log line must already be in the log when the box comes, so the log is written
        // before the box.
        EXPECT_NE(v.logPriBoxu.find(std::string(" - ") + p.log + "\r\n"), std::string::npos)
            << v.logPriBoxu;
        // The cursor is checked twice: once as it was when the box was requested, and once after
        // the box has closed.
        EXPECT_EQ(v.kurzorPriBoxu, lcl::crDefault);
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    }
}

// For each flow, an accepted login gives Otevreno with no log line and no box, and the hourglass
// set by Otevri stays.
TEST_F(OtevreniSpojeniTest, AnAcceptedLoginOpensTheSessionWithoutABoxOrALogLine) {
    for (TTokSpojeni tok : {TTokSpojeni::Veskodka, TTokSpojeni::Odeslani, TTokSpojeni::Nastaveni}) {
        const Vysledek v = Otevri(tok);
        EXPECT_EQ(v.otevreni, TOtevreniSpojeni::Otevreno);
        EXPECT_EQ(v.log, "");
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crHourGlass);  // the flow goes on with its wait
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
