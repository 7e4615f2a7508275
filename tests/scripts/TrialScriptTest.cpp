// scripts/trial.sh: the program, started on the trial directory, reaches the protocol server
// through its own connection settings and gets the sample configuration and note; the server
// ends with the program; what the driver changed in the directory stays.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/datamodule/DataModule1.h"
#include "exchange/session/Protokol.h"
#include "exchange/session/Spojeni.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// A listening socket on a port the system chose, to stand for a port another program holds.
class ObsazenyPort {
  public:
    // Binding port 0 on loopback makes the system choose a free port, and listening makes
    // connections to it succeed; getsockname reads back the chosen number. A failed step is
    // recorded as a non-fatal test failure.
    ObsazenyPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adresa{};
        adresa.sin_family = AF_INET;
        adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t delka = sizeof adresa;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&adresa), delka) != 0 ||
            ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&adresa), &delka) != 0) {
            ADD_FAILURE() << "cannot hold a port";
        }
        port_ = ntohs(adresa.sin_port);
    }
    // Closing the socket frees the port once the test is done with it.
    ~ObsazenyPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    uint16_t Port() const { return port_; }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// True only when something on loopback accepts a connection on the port; the socket is closed
// whatever the outcome.
bool PortPrijima(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresa.sin_port = htons(port);
    const bool spojeno = ::connect(fd, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa) == 0;
    ::close(fd);
    return spojeno;
}

class TrialScriptTest : public ::testing::Test {
  protected:
    // Each test gets a fresh temporary root, with the trial directory and its program directory
    // beneath it.
    void SetUp() override {
        koren_ = test_support::MakeTempDir("trial-script");
        trial_ = koren_ / "trial";
        program_ = trial_ / "program";
    }
    void TearDown() override {
        if (pid_ > 0) {
            WriteFileBytes((koren_ / "done").string(), "");
            ::waitpid(pid_, nullptr, 0);
        }
        // Pripojeni pointed DataModule1 at dm_; it is cleared before the fixture and dm_ go away.
        DataModule1 = nullptr;
        fs::remove_all(koren_);
    }

    // Starts the script with a stand-in program that waits for the test and ends with 7. The
    // stand-in writes its "ready" file aside and renames it, so the test never reads it half-made.
    void Spust(const std::string& port) {
        const std::string skript = VESKODKY_SOURCE_DIR "/scripts/trial.sh";
        const std::string program =
            "echo \"$VESKODKY_HOME\" > \"$0/ready.part\" && mv \"$0/ready.part\" \"$0/ready\"; "
            "while [ ! -e \"$0/done\" ]; do sleep 0.02; done; exit 7";
        fs::remove(koren_ / "ready");
        fs::remove(koren_ / "done");
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::setenv("VESKODKY_TRIAL", trial_.c_str(), 1);
            ::setenv("VESKODKY_BUILD", VESKODKY_BINARY_DIR, 1);
            ::setenv("VESKODKY_TRIAL_PORT", port.c_str(), 1);
            ::execlp("bash", "bash", skript.c_str(), "sh", "-c", program.c_str(),
                     koren_.c_str(), nullptr);
            ::_exit(127);
        }
        // Polls every 20 ms for up to 20 s. WNOHANG returns 0 while the script still runs, so an
        // early exit fails at once instead of waiting out the time.
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(koren_ / "ready")) {
            int stav = 0;
            ASSERT_EQ(::waitpid(pid_, &stav, WNOHANG), 0) << "the script ended early";
            ASSERT_LT(std::chrono::steady_clock::now(), konec) << "the program was not started";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The script must hand the program the trial's program directory as its home.
        EXPECT_EQ(ReadFileBytes((koren_ / "ready").string()), program_.string() + "\n");
    }

    // Ends the stand-in program; returns the script's exit code.
    int Ukonci() {
        WriteFileBytes((koren_ / "done").string(), "");
        int stav = 0;
        EXPECT_EQ(::waitpid(pid_, &stav, 0), pid_);
        pid_ = -1;
        return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    }

    // The program's own reading of the connection settings in the trial's program directory.
    TConnectInfo Pripojeni() {
        // The data module reads the trial's settings file from the program directory, the way the
        // program would on start.
        dm_.AdresarProgramu = program_.string() + "/";
        DataModule1 = &dm_;
        dm_.VytvorPrednastaveni();
        dm_.NactiIni();
        return dm_.Konfigurace.Pripojeni;
    }

    // One request over the program's own session: connect, log in, ask, read the body.
    static std::string Stahni(const TConnectInfo& pripojeni, const std::string& pozadavek) {
        TLimitySpojeni limity;
        // Five seconds each for connecting, a reply and idling bound how long a silent server can
        // stall the test.
        limity.Pripojeni = limity.Odpoved = limity.Necinnost = std::chrono::seconds(5);
        TSpojeni spojeni(limity);
        EXPECT_EQ(spojeni.Pripoj(pripojeni), TVysledekPripojeni::Pripojeno);
        EXPECT_TRUE(spojeni.Prihlas(false));
        spojeni.PosliText(pozadavek);
        // The reply is read as a length, then that many bytes of body.
        const int delka = spojeni.PrectiDelku();
        std::string data = spojeni.PrectiData(delka, {});
        spojeni.Ukonci();
        return data;
    }

    fs::path koren_, trial_, program_;
    pid_t pid_ = -1;
    TDataModule1 dm_;
};

struct PortCase {
    const char* name;
    bool taken;  // the asked-for port is held by another program
};

class TrialPortTest : public TrialScriptTest, public ::testing::WithParamInterface<PortCase> {};

// In the taken case the script is asked for a port that is already held, so the settings it writes
// must name another one.
TEST_P(TrialPortTest, TheProgramGetsTheSampleDataThroughItsOwnSettingsAndTheServerEndsWithIt) {
    ObsazenyPort obsazeny;
    const std::string pozadovany =
        GetParam().taken ? std::to_string(obsazeny.Port()) : std::string("0");
    ASSERT_NO_FATAL_FAILURE(Spust(pozadovany));

    const TConnectInfo pripojeni = Pripojeni();
    EXPECT_EQ(pripojeni.IPAdresa, "127.0.0.1");
    if (GetParam().taken) {
        EXPECT_NE(pripojeni.Port, pozadovany);
    }
    // The configuration request must return the sample file byte for byte, and note 1234 must
    // equal the copy in the server's files.
    EXPECT_EQ(Stahni(pripojeni, PozadavekNastaveni(pripojeni.SouborNastaveni)),
              ReadFileBytes(VESKODKY_SOURCE_DIR "/tools/notegen/Veskodky.cfg"));
    const std::string veskodka = Stahni(pripojeni, PozadavekVeskodky("1234", false));
    EXPECT_NE(veskodka.find(">1234</Cislo>"), std::string::npos);
    EXPECT_EQ(veskodka, ReadFileBytes((trial_ / "server/files/Veskodka1234.xml").string()));

    // The script also places both printer libraries and points their settings at print files.
    for (const char* knihovna : {"BTPrinterDLL.dll", "PrintCE.dll"}) {
        EXPECT_TRUE(fs::exists(program_ / knihovna)) << knihovna;
    }
    EXPECT_NE(ReadFileBytes((program_ / "BTPrinterDLL.ini").string()).find("File=tisk.prn"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes((program_ / "PrintCE.ini").string()).find("[COM1]\nFile=stitky.prn"),
              std::string::npos);

    // The port is read before the program ends; afterwards nothing may accept connections on it.
    const uint16_t port = static_cast<uint16_t>(std::stoi(pripojeni.Port));
    EXPECT_EQ(Ukonci(), 7);
    EXPECT_FALSE(PortPrijima(port)) << "the server outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Ports, TrialPortTest,
                         ::testing::Values(PortCase{"FreePort", false},
                                           PortCase{"TakenPort", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a first run, the driver's files are changed and the note file is deleted. The second run
// must serve the note again, but leave the settings, printer settings and table as the driver
// wrote them.
TEST_F(TrialScriptTest, ASecondRunKeepsWhatTheDriverChangedAndServesTheNoteAgain) {
    ASSERT_NO_FATAL_FAILURE(Spust("0"));
    EXPECT_EQ(Ukonci(), 7);
    fs::remove(trial_ / "server/files/Veskodka1234.xml");  // a note loaded with /DELETE

    const std::string ini = "[Connect]\nFirma=Zkouska\n[Doklady]\nCisloNovehoDokladu=12\n";
    const std::string tiskarna = "[Printer]\nFile=jinam.prn\n";
    const std::string tabulka = "tables of the run";
    WriteFileBytes((program_ / "Veskodky.ini").string(), ini);
    WriteFileBytes((program_ / "BTPrinterDLL.ini").string(), tiskarna);
    WriteFileBytes((program_ / "DBDoklad.dbf").string(), tabulka);

    ASSERT_NO_FATAL_FAILURE(Spust("0"));
    const TConnectInfo pripojeni = Pripojeni();
    // On failure the address is printed, to show which server was tried.
    EXPECT_NE(Stahni(pripojeni, PozadavekVeskodky("1234", false)).find(">1234</Cislo>"),
              std::string::npos)
        << pripojeni.IPAdresa << ":" << pripojeni.Port;
    EXPECT_EQ(Ukonci(), 7);
    EXPECT_EQ(ReadFileBytes((program_ / "Veskodky.ini").string()), ini);
    EXPECT_EQ(ReadFileBytes((program_ / "BTPrinterDLL.ini").string()), tiskarna);
    EXPECT_EQ(ReadFileBytes((program_ / "DBDoklad.dbf").string()), tabulka);
}

}  // namespace
