// The download of Veskodky.cfg by the connection-settings dialog: what is saved, what each
// failure reports, and the clean-up after every attempt.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <csignal>
#include <functional>

#include "platform/net/SocketError.h"
#include "tests/exchange/settings/DialogFixture.h"
#include "tests/support/NoFreeDescriptor.h"

namespace exchange_test {
namespace {

using Clock = std::chrono::steady_clock;
using protocol_server::BodyFault;
using protocol_server::LengthFault;

// This file must survive every failed download, and its company "Stara" shows whether it was read
// again.
const std::string OldSettings = "<Nastaveni><Firmy><Firma><ID>3</ID><Oznaceni>Stara</Oznaceni>"
                                "</Firma></Firmy></Nastaveni>\r\n";

class StazeniNastaveniTest : public DialogFixture {
  protected:
    // (Re)starts the server with config as set and points the preset "Firma" at it; the
    // dialog is shown with that company, ready to start.
    void Prepare() {
        // Prepare restarts the server from config as it stands, so faults set before the call take
        // effect.
        if (server) server->Stop();
        StartServer();
        // Only the one preset "Firma" remains, pointing at the port of the server just started.
        DataModule1->Prednastaveni.clear();
        AddPreset("Firma", "PDA");
        ShowDialog();
        Fill("Firma", "1");
        // A successful earlier case leaves Button1 disabled, so each case enables it again.
        Dialog().Button1->setEnabled(true);
        // Cleared so that each case counts only its own re-creation of the grid forms.
        recreated.clear();
    }
    void WriteOldSettings() { core_test::WriteFile(HomeFile("Veskodky.cfg"), OldSettings); }
    bool HasCompany(const std::string& oznaceni) const {
        for (const TAdrInfo& f : DataModule1->Konfigurace.Firmy)
            if (f.Oznaceni == oznaceni) return true;
        return false;
    }

  public:
    // A case's arrangement runs before Prepare (server and files) and after it (presets).
    bool ArrangeBefore = false;
    using DialogFixture::config;
    using DialogFixture::Serve;

  protected:
    // Whether the line was logged since MarkLog.
    void MarkLog() { logStart_ = Log().size(); }
    // Only log text written after the last MarkLog is searched.
    std::string NewLog() const { return Log().substr(logStart_); }
    bool Logged(const std::string& line) const {
        // Log lines are matched whole, between " - " and CRLF.
        return NewLog().find(" - " + line + "\r\n") != std::string::npos;
    }
    size_t logStart_ = 0;
};

// A successful download must turn off Button1, hide and reset the progress bar, and re-create the
// grid forms exactly once.
TEST_F(StazeniNastaveniTest, SavesTheFileWithoutByteOrderMarkWithCrLfLinesAndEveryByteReceived) {
    const struct {
        const char* name;
        std::string served;
        std::optional<std::string> lengthReply;
        std::string saved;
    } cases[] = {
        {"mark and LF", "\xEF\xBB\xBF<a>\n<b/>\n</a>", {}, "<a>\r\n<b/>\r\n</a>\r\n"},
        {"CR", "<a>\r<b/>\r</a>\r", {}, "<a>\r\n<b/>\r\n</a>\r\n"},
        {"CR LF", "<a>\r\n\r\n</a>\r\n", {}, "<a>\r\n\r\n</a>\r\n"},
        {"more than announced", "<a>\n<b/>\n</a>\n", std::string("5\0", 2),
         "<a>\r\n<b/>\r\n</a>\r\n"},
    };
    // The dialog stays the same across cases; Prepare only restarts the server and refills the
    // fields.
    for (const auto& c : cases) {
        // "5" NUL announces 5 bytes, yet every byte received is still saved.
        config.faults.lengthReply = c.lengthReply;
        Serve("PDA.XML", c.served);
        Prepare();
        ClickStart();
        // The byte order mark is dropped, and every LF, lone CR or CRLF is saved as CRLF.
        EXPECT_EQ(Cfg(), c.saved) << c.name;
        EXPECT_EQ(Status(), NactenoText) << c.name;
        EXPECT_FALSE(Dialog().Button1->isEnabled()) << c.name;  // until opened again
        EXPECT_FALSE(Dialog().ProgressBar1->isVisible()) << c.name;
        EXPECT_EQ(Dialog().ProgressBar1->value(), 0) << c.name;
        EXPECT_EQ(recreated.size(), 1u) << c.name;
    }
}

TEST_F(StazeniNastaveniTest, ABodyCutShortLeavesTheOldFileAndReadsItAgain) {
    // 4000 spaces after the settings make the cut at half the body land partway through the file.
    const std::string served = SettingsFile("Nova", "Celkem") + std::string(4000, ' ');
    const struct {
        const char* name;
        BodyFault body;
        std::optional<std::string> lengthReply;
        std::string status;  // how Label6 begins
    } cases[] = {
        {"closed early", BodyFault::CloseAtHalf, {}, "Načteno: "},
        {"stalled", BodyFault::StallAtHalf, {}, "Načteno: "},
        {"announced more", BodyFault::None, std::string("100000\0", 7), "Načteno: "},
        {"reset", BodyFault::ResetAtHalf, {}, std::to_string(served.size() / 2) + "/"},
    };
    for (const auto& c : cases) {
        WriteOldSettings();
        config.faults.body = c.body;
        config.faults.lengthReply = c.lengthReply;
        Serve("PDA.XML", served);
        Prepare();
        MarkLog();
        // Emptying the companies first means "Stara" can only come back from reading the old file
        // again.
        DataModule1->Konfigurace.Firmy.clear();
        const auto start = Clock::now();
        ClickStart();
        const auto took = Clock::now() - start;

        EXPECT_EQ(Cfg(), OldSettings) << c.name;
        EXPECT_TRUE(HasCompany("Stara")) << c.name;
        EXPECT_FALSE(HasCompany("Nova")) << c.name;
        EXPECT_TRUE(Logged("Nastaveni nebylo nacteno cele.")) << c.name;
        EXPECT_TRUE(Status().starts_with(c.status)) << c.name << ": " << Status();
        EXPECT_TRUE(Dialog().Button1->isEnabled()) << c.name;
        EXPECT_FALSE(Dialog().ProgressBar1->isVisible()) << c.name;
        EXPECT_EQ(recreated.size(), 1u) << c.name;
        EXPECT_LT(took, std::chrono::seconds(4)) << c.name;  // the short idle limit ended it
    }
}

TEST_F(StazeniNastaveniTest, ResetShowsTheSocketErrorWithTheCounts) {
    const std::string served = SettingsFile("Nova", "Celkem") + std::string(4000, ' ');
    config.faults.body = BodyFault::ResetAtHalf;
    Serve("PDA.XML", served);
    Prepare();
    ClickStart();
    // The status shows the bytes received, a slash and the total, then the socket error code of a
    // connection reset.
    EXPECT_EQ(Status(), std::to_string(served.size() / 2) + "/" + std::to_string(served.size()) +
                            " Socket error: " + std::to_string(net::WSAECONNRESET));
}

// A port on 127.0.0.1 that nothing listens on.
uint16_t ClosedPort() {
    // Binding to port 0 lets the system choose a free loopback port; closing the socket leaves
    // nothing listening there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

using test_support::NoFreeDescriptor;

TEST_F(StazeniNastaveniTest, EachFailureIsReportedInItsWordsAndTheCleanUpStillRuns) {
    // Failures before or during the session show a stop icon, while errors while processing the
    // file show an exclamation.
    const unsigned stop = lcl::MB_OK | lcl::MB_ICONSTOP;
    const unsigned exclamation = lcl::MB_OK | lcl::MB_ICONEXCLAMATION;
    const struct {
        const char* name;
        std::function<void(StazeniNastaveniTest&)> arrange;
        std::optional<lcl_test::ExpectedBox> box;
        std::string logLine;
        std::optional<std::string> status;
        bool button1;
        bool noDescriptor = false;
    } cases[] = {
        {"socket not created",
         [](StazeniNastaveniTest& t) {
             // A host name in place of the address sends the connection through the lookup hook
             // that fills the descriptor table. Setting it after Prepare matters, because
             // AddPreset there rewrites the preset.
             if (!t.ArrangeBefore) DataModule1->Prednastaveni[0].IPAdresa = "plny.test";
         },
         lcl_test::ExpectedBox{"Načítání dat", "Chyba vytváření socketu.", stop},
         "Chyba vytvareni socketu.", "Zahájeno připojování k serveru.", false, true},
        {"connection fails",
         [](StazeniNastaveniTest& t) {
             // Also set after Prepare, so that AddPreset does not overwrite it with the server's
             // port.
             if (!t.ArrangeBefore)
                 DataModule1->Prednastaveni[0].Port = std::to_string(ClosedPort());
         },
         lcl_test::ExpectedBox{"Načítání dat", "Chyba při připojováni.", stop},
         "Chyba pri pripojovani.", "Zahájeno připojování k serveru.", true},
        {"login refused", [](StazeniNastaveniTest& t) { t.config.faults.refuseLogin = true; },
         lcl_test::ExpectedBox{"Načítání nastavení", "Chybné jméno, nebo heslo.", stop},
         "Chybne jmeno nebo heslo.", "Zahájeno připojování k serveru.", true},
        {"no such file", [](StazeniNastaveniTest&) {}, {},
         "Nacteno 0 bytu. (Soubor nenalezen)", "Načteno 0 bytů. (Soubor nenalezen)", true},
        {"no length reply",
         [](StazeniNastaveniTest& t) {
             // Served file and fault are set before Prepare, which starts the server with config.
             t.Serve("PDA.XML", OldSettings);
             t.config.faults.length = LengthFault::Silent;
         },
         {}, "Nacteno 0 bytu. (Soubor nenalezen)", "Načteno 0 bytů. (Soubor nenalezen)", true},
        {"binary garbage",
         [](StazeniNastaveniTest& t) {
             std::string garbage;
             // Multiples of 37 taken modulo 256 give bytes such as 0, 37, 74, and for i = 7 it
             // wraps to 259 % 256 = 3.
             for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37) % 256);
             t.Serve("PDA.XML", garbage);
         },
         lcl_test::ExpectedBox{"Načtení dat", {}, exclamation},
         "Chyba TNactiNastavForm.SpustNacitani: ", "Při načítání nastavení došlo k chybě.", true},
        {"huge file",
         [](StazeniNastaveniTest& t) {
             t.Serve("PDA.XML", OldSettings);
             // The announced 900000000 bytes are rejected as too large before anything is saved.
             t.config.faults.lengthReply = std::string("900000000\0", 10);
         },
         lcl_test::ExpectedBox{"Načtení dat",
                               "Chyba: Nastavení ze serveru je příliš velké (900000000 bajtů), "
                               "nebylo uloženo. při Při načítání nastavení došlo k chybě.",
                               exclamation},
         "Chyba TNactiNastavForm.SpustNacitani: Nastaveni ze serveru je prilis velke "
         "(900000000 bajtu), nebylo ulozeno.",
         "Při načítání nastavení došlo k chybě.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOldSettings();
        MarkLog();
        // No served file remains from an earlier case, so "no such file" finds none.
        std::filesystem::remove(config.filesDir / "PDA.XML");
        config.faults = {};
        // Each arrangement runs twice; ArrangeBefore tells it whether Prepare has yet to run.
        ArrangeBefore = true;
        if (c.arrange) c.arrange(*this);
        Prepare();
        ArrangeBefore = false;
        if (c.arrange) c.arrange(*this);
        // The expected box is queued, and its being consumed is checked after the click.
        if (c.box) boxes.Expect(*c.box);
        if (c.noDescriptor) {
            // The socket is the first descriptor the session asks for after the lookup; the
            // limit ends before the box, so that the clean-up can open its files.
            std::optional<NoFreeDescriptor> full;
            // The descriptor table fills up only when the lookup is asked, so the file and server
            // work before it is unaffected.
            net::SetHostLookup([&](const std::string&) -> std::optional<net::Ipv4Bytes> {
                full.emplace();
                return net::Ipv4Bytes{127, 0, 0, 1};
            });
            lcl::MessageBoxHandler responder;
            // The handler wraps the previous one: it frees the descriptors when the box appears,
            // then answers through the earlier responder.
            responder = lcl::SetMessageBoxHandler([&](const lcl::MessageBoxRequest& box) {
                full.reset();
                return responder(box);
            });
            ClickStart();
            // Restoring the earlier handler and the default lookup keeps these hooks out of the
            // following cases.
            lcl::SetMessageBoxHandler(responder);
            net::SetHostLookup({});
        } else {
            ClickStart();
        }
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_NE(NewLog().find(" - " + c.logLine), std::string::npos) << NewLog();
        if (c.status) {
            EXPECT_EQ(Status(), *c.status);
        }
        EXPECT_EQ(Dialog().Button1->isEnabled(), c.button1);
        // Whatever failed, the old file is unchanged and read again, the grid forms are re-created
        // once, the cursor is back to default and the status label is visible.
        EXPECT_EQ(Cfg(), OldSettings);
        EXPECT_TRUE(HasCompany("Stara"));
        EXPECT_EQ(recreated.size(), 1u);
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
        EXPECT_TRUE(Dialog().Label6->isVisible());
    }
}

}  // namespace
}  // namespace exchange_test
