// The driver's day on one machine: the real program, started from an empty program directory,
// is driven through its windows against the protocol server on 127.0.0.1, with the stand-in
// printer library writing to a file. After each run the test reads what the driver and the
// office see: the tables, Veskodky.ini, the log, the printer output and the uploaded files.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbf/Dbf.h"
#include "platform/ini/IniFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/notegen/NoteGenerator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Radek = std::map<std::string, std::string>;

const std::string kFirma = "Zkouska";

// A child process with its own environment; killed when still running at the end.
class Proces {
  public:
    Proces(const std::vector<std::string>& argumenty, const std::vector<std::string>& prostredi,
           const std::string& vystup) {
        std::vector<char*> argv;
        for (const std::string& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The variables given replace the inherited ones of the same name.
        std::vector<std::string> env = prostredi;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string zdedena = *e;
            const std::string jmeno = zdedena.substr(0, zdedena.find('=') + 1);
            bool dana = false;
            for (const std::string& d : prostredi) dana = dana || d.rfind(jmeno, 0) == 0;
            if (!dana) env.push_back(zdedena);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t akce;
        posix_spawn_file_actions_init(&akce);
        posix_spawn_file_actions_addopen(&akce, 1, vystup.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&akce, 1, 2);
        if (posix_spawn(&pid_, argv[0], &akce, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&akce);
    }
    ~Proces() {
        if (pid_ > 0 && !skoncil_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Bezi() const { return pid_ > 0 && !skoncil_; }
    void Posli(int signal) {
        if (Bezi()) ::kill(pid_, signal);
    }
    // Asks the process to end (SIGTERM), so that it can clean up; the destructor kills it when
    // it has not ended within the limit.
    void Ukonci(std::chrono::seconds limit) {
        if (!Bezi()) return;
        ::kill(pid_, SIGTERM);
        Cekej(limit);
    }
    // The wait status, or nullopt after the limit (the process is then killed).
    std::optional<int> Cekej(std::chrono::seconds limit) {
        const auto konec = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < konec) {
            int stav = 0;
            if (::waitpid(pid_, &stav, WNOHANG) == pid_) {
                skoncil_ = true;
                return stav;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
    bool skoncil_ = false;
};

// Every row of a table file, field name (in capitals) to text.
std::vector<Radek> Radky(const std::string& adresar, const std::string& tabulka) {
    dbf::TDbf t;
    t.SetFilePath(adresar);
    t.SetTableName(tabulka + ".dbf");
    t.Open();
    std::vector<Radek> radky;
    for (t.First(); !t.Eof(); t.Next()) {
        Radek r;
        for (int i = 0; i < t.FieldCount(); ++i) {
            dbf::TField& pole = t.Fields(i);
            std::string jmeno = pole.FieldName();
            for (char& c : jmeno)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            r[jmeno] = pole.AsString();
        }
        radky.push_back(std::move(r));
    }
    t.Close();
    return radky;
}

// A port no one listens on now, for a server that must be told its port.
int VolnyPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t delka = sizeof adresa;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&adresa), delka) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresa), &delka) == 0) {
        port = ntohs(adresa.sin_port);
    }
    ::close(fd);
    return port;
}

bool PortPrijima(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresa.sin_port = htons(static_cast<uint16_t>(port));
    const bool spojeno = ::connect(fd, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa) == 0;
    ::close(fd);
    return spojeno;
}

// Waits until nothing takes connections on the port any more; false when something still does
// after the limit.
bool PortSeZavre(int port, std::chrono::seconds limit) {
    const auto konec = std::chrono::steady_clock::now() + limit;
    while (PortPrijima(port)) {
        if (std::chrono::steady_clock::now() > konec) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The commands of the README's road by hand: the indented lines after the words that open it.
std::string RucniCestaZReadme() {
    const std::string readme =
        test_support::ReadFileBytes(std::string(VESKODKY_SOURCE_DIR) + "/README.md");
    const size_t uvod = readme.find("The same road by hand");
    if (uvod == std::string::npos) return "";
    const size_t blok = readme.find("\n    ", uvod);
    if (blok == std::string::npos) return "";
    std::istringstream radky(readme.substr(blok + 1));
    std::string prikazy;
    for (std::string radek; std::getline(radky, radek) && radek.rfind("    ", 0) == 0;) {
        prikazy += radek.substr(4) + "\n";
    }
    return prikazy;
}

void NahradVse(std::string& text, const std::string& co, const std::string& cim) {
    for (size_t i = text.find(co); i != std::string::npos; i = text.find(co, i + cim.size())) {
        text.replace(i, co.size(), cim);
    }
}

double Cislo(const Radek& r, const std::string& pole) {
    auto it = r.find(pole);
    return it == r.end() || it->second.empty() ? 0.0 : std::stod(it->second);
}

// A virtual X display for the whole suite: on it the program shows its message boxes for real
// (a headless platform would dismiss them).
class VirtualniDisplej : public test_support::VirtualDisplay {
  public:
    explicit VirtualniDisplej(const std::string& obrazovka = "480x640")
        : VirtualDisplay(obrazovka, false) {}
    bool Pripraven() const { return Ready(); }
    std::string Jmeno() const { return Name(); }
};

class RoadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { displej_ = new VirtualniDisplej; }
    static void TearDownTestSuite() {
        delete displej_;
        displej_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(displej_->Pripraven()) << "Xvfb did not start"; }
    static inline VirtualniDisplej* displej_ = nullptr;

    RoadTest() {
        for (const std::string& d : {Program(), Soubory(), Uploady(), Koren() + "/run",
                                     Koren() + "/home/.config"}) {
            fs::create_directories(d);
        }
        fs::permissions(Koren() + "/run", fs::perms::owner_all);
        for (const char* knihovna : {"BTPrinterDLL.dll", "PrintCE.dll"}) {
            fs::copy_file(std::string(VESKODKY_PROGRAM_DIR) + "/" + knihovna,
                          Program() + knihovna);
        }
        test_support::WriteFileBytes(Program() + "BTPrinterDLL.ini", "[Printer]\nFile=bt.prn\n");
        test_support::WriteFileBytes(Soubory() + "PDA.XML",
                                     test_support::ReadFileBytes(std::string(VESKODKY_SOURCE_DIR) +
                                                                 "/tools/notegen/Veskodky.cfg"));
        SpustServer();
    }
    ~RoadTest() override { server_.reset(); }

    // The configuration the server sends turns the on-screen keyboard on.
    void SKlavesnici() {
        std::string cfg = test_support::ReadFileBytes(Soubory() + "PDA.XML");
        NahradVse(cfg, "<ZobrazitSWKBD>FALSE</ZobrazitSWKBD>",
                  "<ZobrazitSWKBD>TRUE</ZobrazitSWKBD>");
        test_support::WriteFileBytes(Soubory() + "PDA.XML", cfg);
    }

    // The environment of a run with the on-screen keyboard. Qt's keyboard leaves memory of its
    // own unfreed at the end (the X11 plugin's records of the taps, the points its touch areas
    // keep, its input-method plugin's), so a sanitizer build counts no leaks in such a run; its
    // other checks stay.
    static std::vector<std::string> ProstrediKlavesnice(std::vector<std::string> navic = {}) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        navic.push_back("QT_IM_MODULE=qtvirtualkeyboard");
        navic.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                        ":detect_leaks=0");
        return navic;
    }

    std::string Koren() const { return koren_.path().toStdString(); }
    std::string Program() const { return Koren() + "/program/"; }
    std::string Soubory() const { return Koren() + "/files/"; }
    std::string Uploady() const { return Koren() + "/uploads/"; }
    std::string Log() const { return test_support::ReadFileBytes(Program() + "Veskodky.Log"); }

    void SpustServer(const std::vector<std::string>& chyby = {}) {
        server_.reset();
        std::vector<std::string> args = {E2E_SERVER, "--port", "0", "--files", Soubory(),
                                         "--uploads", Uploady(), "--user", "ridic:heslo"};
        for (const std::string& chyba : chyby) {
            args.push_back("--fault");
            args.push_back(chyba);
        }
        const std::string vystup = Koren() + "/server.out";
        server_ = std::make_unique<Proces>(args, std::vector<std::string>{}, vystup);
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        while ((text = test_support::ReadFileBytes(vystup)).find('\n') == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), konec) << "server did not start";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const size_t dvojtecka = text.rfind(':', text.find('\n'));
        port_ = std::stoi(text.substr(dvojtecka + 1));
        test_support::WriteFileBytes(Program() + "Prednastaveni.ini",
                                     "[1]\nFirma=" + kFirma + "\nIPAdresa=127.0.0.1\nPort=" +
                                         std::to_string(port_) + "\nUzivatel=ridic\nHeslo=heslo\n");
    }

    void ServirujVeskodku(int cislo, notegen::NoteKind druh = notegen::NoteKind::Small) {
        test_support::WriteFileBytes(Soubory() + "Veskodka" + std::to_string(cislo) + ".xml",
                                     notegen::GenerateNote(druh, 7, cislo));
    }

    // Runs a scenario of the driver; its output is kept for the failure message.
    int Jed(const std::string& scenar, int veskodka, const std::vector<std::string>& navic = {}) {
        std::vector<std::string> env = {
            "VESKODKY_HOME=" + Program().substr(0, Program().size() - 1),
            "E2E_UPLOADS=" + Uploady(),
            "E2E_FIRMA=" + kFirma,
            "E2E_VESKODKA=" + std::to_string(veskodka),
            "XDG_RUNTIME_DIR=" + Koren() + "/run",
            "XDG_CONFIG_HOME=" + Koren() + "/home/.config",
            "HOME=" + Koren() + "/home",
            "QT_QPA_PLATFORM=xcb",
            "DISPLAY=" + displej_->Jmeno(),
            "LANG=cs_CZ.UTF-8"};
        env.insert(env.begin(), navic.begin(), navic.end());  // the first of a name counts
        const std::string vystup = Koren() + "/" + scenar + ".out";
        Proces driver({E2E_DRIVER, scenar}, env, vystup);
        std::optional<int> stav = driver.Cekej(std::chrono::seconds(120));
        vystup_ = test_support::ReadFileBytes(vystup);
        if (!stav) return -1;
        if (WIFSIGNALED(*stav)) return 128 + WTERMSIG(*stav);
        return WEXITSTATUS(*stav);
    }

    std::string vystup_;

  private:
    QTemporaryDir koren_;
    std::unique_ptr<Proces> server_;
    int port_ = 0;
};

// What an orderly end leaves in a program directory: no run marker, the closing lines of the
// log after its last start with no table repaired, and the seven tables readable.
void OverRadnyKonec(const std::string& adresar) {
    EXPECT_FALSE(fs::exists(adresar + "Spusteno.Dat")) << "the run marker stays";
    const std::string log = test_support::ReadFileBytes(adresar + "Veskodky.Log");
    const size_t start = log.rfind(" - Spusteni programu verze: 1.16.\r\n");
    ASSERT_NE(start, std::string::npos) << log;
    const std::string beh = log.substr(start);
    ASSERT_NE(beh.find(" - Kontrola souboru pri ukonceni programu.\r\n"), std::string::npos) << beh;
    EXPECT_TRUE(beh.ends_with(" - Ukonceni programu\r\n")) << beh;
    const std::string konec = beh.substr(beh.find("Kontrola souboru pri ukonceni programu."));
    EXPECT_EQ(beh.find(" nesouhlasi"), std::string::npos) << "a table was repaired: " << beh;
    for (const char* tabulka : {"DBVeskodka", "DBObalKonto", "DBAdresy", "DBDoklad", "DBDoklDPH",
                                "DBObaly", "DBVraceneObaly"}) {
        EXPECT_NE(konec.find("Hlavicka souboru " + adresar + tabulka +
                             ".dbf a jeho velikost souhlasi. Soubor je OK."),
                  std::string::npos)
            << tabulka << " not checked whole at the end: " << konec;
        EXPECT_NO_THROW(Radky(adresar, tabulka)) << tabulka;
    }
}

std::vector<Radek> Vyber(const std::vector<Radek>& radky,
                         const std::function<bool(const Radek&)>& podminka) {
    std::vector<Radek> vybrane;
    for (const Radek& r : radky) {
        if (podminka(r)) vybrane.push_back(r);
    }
    return vybrane;
}

TEST_F(RoadTest, ADriversDayFromAnEmptyDirectoryAndASecondNoteOverTheSentOne) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("cesta1", 1234), 0) << vystup_;

    // The note and what the driver did on it.
    std::vector<Radek> veskodka = Radky(Program(), "DBVeskodka");
    ASSERT_EQ(veskodka.size(), 1u);
    EXPECT_EQ(veskodka[0]["CISLO"], "1234");
    EXPECT_EQ(veskodka[0]["ODESLANO"], "True") << "marked as sent after the acknowledgement";
    std::vector<Radek> doklady = Radky(Program(), "DBDoklad");
    // The document the driver worked on is the one paid today and printed.
    std::vector<Radek> zaplacene = Vyber(doklady, [](const Radek& r) {
        return !r.at("DATZAPLACE").empty() && r.at("TYPDOKLADU") != "998";
    });
    ASSERT_EQ(zaplacene.size(), 1u);
    EXPECT_GT(std::abs(Cislo(zaplacene[0], "ZAOBALY")), 0.001)
        << "the returned packaging is booked";
    EXPECT_NEAR(Cislo(zaplacene[0], "ZAPLACENO"),
                Cislo(zaplacene[0], "ZAPLSKLAD") + Cislo(zaplacene[0], "CELKEM") -
                    Cislo(zaplacene[0], "ZAOBALY") + Cislo(zaplacene[0], "ZAOKRNEW"), 0.005)
        << "paid what was due after the packaging";
    EXPECT_GT(Cislo(zaplacene[0], "DATTISKU"), 1.0) << "the print date was stored";
    std::vector<Radek> vydaje = Vyber(doklady, [](const Radek& r) {
        return r.at("TYPDOKLADU") == "998";
    });
    ASSERT_EQ(vydaje.size(), 1u);
    EXPECT_EQ(vydaje[0]["POZNAMKA2"], "Nafta");
    EXPECT_NEAR(Cislo(vydaje[0], "ZAPLACENO"), 150, 0.001);
    std::vector<Radek> vracene = Vyber(Radky(Program(), "DBVraceneObaly"), [](const Radek& r) {
        return std::abs(Cislo(r, "VRACENO")) > 0.001;
    });
    EXPECT_EQ(vracene.size(), 1u) << "one returned quantity was posted";
    for (const Radek& d : doklady) EXPECT_EQ(d.at("UZAVREN"), "True") << "closed after the upload";

    // Settings, log, printer and server.
    TIniFile ini(Program() + "Veskodky.ini");
    EXPECT_EQ(ini.ReadString("Connect", "Firma", ""), kFirma);
    EXPECT_EQ(ini.ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu", -1), 1);
    const std::string log = Log();
    for (const char* radek : {"Spusteni programu verze: 1.16.", "Nacitani veskodky 1234 z QENu.",
                              "Tisk ukoncen."}) {
        EXPECT_NE(log.find(radek), std::string::npos) << radek;
    }
    EXPECT_FALSE(fs::exists(Program() + "Spusteno.Dat")) << "a proper end removes the marker";
    const std::string tisk = test_support::ReadFileBytes(Program() + "bt.prn");
    EXPECT_NE(tisk.find(zaplacene[0]["CISLODOKL"]), std::string::npos) << "the receipt was printed";
    std::vector<std::string> prijate;
    for (const auto& s : fs::directory_iterator(Uploady())) prijate.push_back(s.path().filename());
    EXPECT_FALSE(prijate.empty());
    for (const std::string& jmeno : prijate) {
        const std::string obsah = test_support::ReadFileBytes(Uploady() + jmeno);
        EXPECT_NE(obsah.find("1234"), std::string::npos) << jmeno;
    }

    // The next day: a new note over the sent one.
    ServirujVeskodku(1235);
    ASSERT_EQ(Jed("cesta2", 1235), 0) << vystup_;
    veskodka = Radky(Program(), "DBVeskodka");
    ASSERT_EQ(veskodka.size(), 1u);
    EXPECT_EQ(veskodka[0]["CISLO"], "1235");
    EXPECT_EQ(veskodka[0]["ODESLANO"], "True");
    EXPECT_EQ(TIniFile(Program() + "Veskodky.ini")
                  .ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu", -1), 0)
        << "the counter starts again with the new note";
}

// The README's road by hand, run as it stands (on a free port in place of 4567) from a copy of
// the scripts beside the built tools, with cmake and the package query stood in for and the
// program being the scripted driver: the directory its commands make lets the driver load the
// configuration and the note, and the server ends with its last command.
TEST_F(RoadTest, TheReadmesRoadByHandLoadsTheConfigurationAndTheNote) {
    std::string prikazy = RucniCestaZReadme();
    ASSERT_NE(prikazy.find("bash scripts/run.sh build/zkouska/program"), std::string::npos)
        << "the road starts the program on its own directory:\n" << prikazy;
    const int port = VolnyPort();
    ASSERT_GT(port, 0);
    NahradVse(prikazy, "4567", std::to_string(port));

    const std::string koren = Koren() + "/readme";
    const std::string bin = koren + "/build/bin/";
    const std::string nahrady = Koren() + "/nahrady/";
    fs::create_directories(bin);
    fs::create_directories(nahrady);
    fs::copy(std::string(VESKODKY_SOURCE_DIR) + "/scripts", koren + "/scripts");
    fs::create_directory_symlink(std::string(VESKODKY_SOURCE_DIR) + "/tools", koren + "/tools");
    for (const std::string& nastroj :
         {std::string(E2E_SERVER), std::string(E2E_NOTEGEN), std::string(E2E_NASTAVENI),
          std::string(VESKODKY_PROGRAM_DIR) + "/BTPrinterDLL.dll",
          std::string(VESKODKY_PROGRAM_DIR) + "/PrintCE.dll"}) {
        fs::create_symlink(nastroj, bin + fs::path(nastroj).filename().string());
    }
    auto skript = [](const std::string& cesta, const std::string& obsah) {
        test_support::WriteFileBytes(cesta, "#!/bin/sh\n" + obsah);
        fs::permissions(cesta, fs::perms::owner_all);
    };
    skript(bin + "Veskodky", std::string("exec ") + E2E_DRIVER + " rucni-cesta \"$@\"\n");
    skript(nahrady + "cmake", "exit 0\n");
    skript(nahrady + "dpkg-query", "printf 'install ok installed'\n");
    test_support::WriteFileBytes(Koren() + "/readme.sh", "cd " + koren + "\n" + prikazy);

    const std::string program = koren + "/build/zkouska/program/";
    const std::string vystup = Koren() + "/readme.out";
    Proces cesta({"/bin/bash", "-e", Koren() + "/readme.sh"},
                 {"PATH=" + nahrady + ":" + std::getenv("PATH"),
                  "E2E_UPLOADS=" + koren + "/build/zkouska/uploads",
                  "E2E_FIRMA=" + kFirma,
                  "E2E_VESKODKA=1234",
                  "XDG_RUNTIME_DIR=" + Koren() + "/run",
                  "XDG_CONFIG_HOME=" + Koren() + "/home/.config",
                  "HOME=" + Koren() + "/home",
                  "QT_QPA_PLATFORM=xcb",
                  "DISPLAY=" + displej_->Jmeno(),
                  "LANG=cs_CZ.UTF-8"},
                 vystup);
    const std::optional<int> stav = cesta.Cekej(std::chrono::seconds(120));
    const std::string text = test_support::ReadFileBytes(vystup);
    ASSERT_TRUE(stav.has_value()) << text;
    ASSERT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 0) << text;

    const std::vector<Radek> veskodka = Radky(program, "DBVeskodka");
    ASSERT_EQ(veskodka.size(), 1u);
    EXPECT_EQ(veskodka[0].at("CISLO"), "1234");
    EXPECT_EQ(test_support::ReadFileBytes(program + "Veskodky.cfg").substr(0, 5), "<?xml");
    EXPECT_EQ(TIniFile(program + "Veskodky.ini").ReadString("Connect", "Firma", ""), kFirma);
    EXPECT_EQ(
        TIniFile(program + "Prednastaveni.ini").ReadString("1", "Heslo", "").rfind("enc1:", 0), 0u)
        << "the preset's password is stored protected";
    // The road's last command asks the server to end; it closes its port once it has ended.
    EXPECT_TRUE(PortSeZavre(port, std::chrono::seconds(10))) << "the server outlived the road";
}

// With the on-screen keyboard on, a quantity is typed into the returned-packaging grid by
// taps on the keyboard alone; then the driver ends the program, which exits with status 0 (the
// keyboard's window, once tapped, must not abort the exit).
TEST_F(RoadTest, ReturnedPackagingTypedOnTheOnScreenKeyboard) {
    ServirujVeskodku(1234);
    SKlavesnici();
    ASSERT_EQ(Jed("klavesnice-obaly", 1234, ProstrediKlavesnice()), 0)
        << vystup_;
    const std::vector<Radek> vracene =
        Vyber(Radky(Program(), "DBVraceneObaly"),
              [](const Radek& r) { return std::abs(Cislo(r, "VRACENO")) > 0.001; });
    ASSERT_EQ(vracene.size(), 1u);
    EXPECT_NEAR(Cislo(vracene[0], "VRACENO"), 15, 0.001);
    EXPECT_FALSE(fs::exists(Program() + "Spusteno.Dat")) << "a proper end removes the marker";
}

// On a 240x320 screen the on-screen keyboard leaves the cash receipt's and the new document's
// fields and buttons within reach of a tap; the program then ends with status 0.
TEST_F(RoadTest, FieldsAndButtonsStayAboveTheOnScreenKeyboardOnASmallScreen) {
    VirtualniDisplej maly("240x320");
    ASSERT_TRUE(maly.Pripraven());
    ServirujVeskodku(1234);
    SKlavesnici();
    ASSERT_EQ(Jed("klavesnice-mala-obrazovka", 1234,
                  ProstrediKlavesnice({"DISPLAY=" + maly.Jmeno()})),
              0) << vystup_;
    const std::vector<Radek> vydaje = Vyber(Radky(Program(), "DBDoklad"), [](const Radek& r) {
        return r.at("TYPDOKLADU") == "998";
    });
    ASSERT_EQ(vydaje.size(), 1u);
    EXPECT_NEAR(Cislo(vydaje[0], "ZAPLACENO"), 150.5, 0.001) << "the amount typed on the keyboard";
}

// The regional settings a decimal amount is typed under, and the separator they write.
struct Jazyk {
    const char* lang;
    const char* oddelovac;
};

class DecimalKeyTest : public RoadTest, public ::testing::WithParamInterface<Jazyk> {};

// On a 240x320 screen, the on-screen keyboard's decimal key (and its "," key) enters the
// locale's separator in the returned-packaging grid, the cash receipt and the new document:
// each amount is stored as typed, never refused and never run together into another number.
TEST_P(DecimalKeyTest, ThePadsDecimalKeyEntersAmountsAsTyped) {
    VirtualniDisplej maly("240x320");
    ASSERT_TRUE(maly.Pripraven());
    ServirujVeskodku(1234);
    SKlavesnici();
    // Pieces are not rounded to whole ones here, so that the quantity is stored as typed.
    std::string cfg = test_support::ReadFileBytes(Soubory() + "PDA.XML");
    ASSERT_NE(cfg.find("<KS>1</KS>"), std::string::npos);
    NahradVse(cfg, "<KS>1</KS>", "");
    test_support::WriteFileBytes(Soubory() + "PDA.XML", cfg);
    ASSERT_EQ(Jed("klavesnice-desetinna", 1234,
                  ProstrediKlavesnice({"DISPLAY=" + maly.Jmeno(),
                                       std::string("LANG=") + GetParam().lang,
                                       std::string("E2E_ODDELOVAC=") + GetParam().oddelovac})),
              0) << vystup_;
    const std::vector<Radek> vracene =
        Vyber(Radky(Program(), "DBVraceneObaly"),
              [](const Radek& r) { return std::abs(Cislo(r, "VRACENO")) > 0.001; });
    ASSERT_EQ(vracene.size(), 1u);
    EXPECT_NEAR(Cislo(vracene[0], "VRACENO"), 1.3, 0.0001) << "the quantity typed";
    const std::vector<Radek> zaplacene = Vyber(Radky(Program(), "DBDoklad"), [](const Radek& r) {
        return r.at("TYPDOKLADU") != "998" && !r.at("DATZAPLACE").empty();
    });
    ASSERT_EQ(zaplacene.size(), 1u);
    EXPECT_NEAR(Cislo(zaplacene[0], "ZAPLACENO") - Cislo(zaplacene[0], "ZAPLSKLAD"), 5000.5, 0.0001)
        << "the cash received";
    const std::vector<Radek> vydaje = Vyber(Radky(Program(), "DBDoklad"), [](const Radek& r) {
        return r.at("TYPDOKLADU") == "998";
    });
    ASSERT_EQ(vydaje.size(), 1u);
    EXPECT_NEAR(Cislo(vydaje[0], "ZAPLACENO"), 1250.5, 0.0001) << "the cash paid out";
}

INSTANTIATE_TEST_SUITE_P(Locales, DecimalKeyTest,
                         ::testing::Values(Jazyk{"cs_CZ.UTF-8", ","}, Jazyk{"C", "."}),
                         [](const ::testing::TestParamInfo<Jazyk>& info) {
                             return std::string(info.param.oddelovac[0] == ',' ? "Czech" : "C");
                         });

// Typed by taps alone on a 240x320 screen, from the first start's connection dialog to the
// returned-packaging grid, the on-screen keyboard leaves no selection handle on the screen; the
// program then ends with status 0.
TEST_F(RoadTest, TheOnScreenKeyboardLeavesNoSelectionHandlesBehind) {
    VirtualniDisplej maly("240x320");
    ASSERT_TRUE(maly.Pripraven());
    ServirujVeskodku(1234);
    SKlavesnici();
    ASSERT_EQ(Jed("klavesnice-bez-vyberu", 1234, ProstrediKlavesnice({"DISPLAY=" + maly.Jmeno()})),
              0) << vystup_;
    // Typed in small letters; the keyboard may capitalise the first.
    const QString firma = QString::fromStdString(
        TIniFile(Program() + "Veskodky.ini").ReadString("Connect", "Firma", ""));
    EXPECT_EQ(firma.compare(QString::fromStdString(kFirma), Qt::CaseInsensitive), 0)
        << firma.toStdString();
    const std::vector<Radek> vracene =
        Vyber(Radky(Program(), "DBVraceneObaly"),
              [](const Radek& r) { return std::abs(Cislo(r, "VRACENO")) > 0.001; });
    ASSERT_EQ(vracene.size(), 1u);
    EXPECT_NEAR(Cislo(vracene[0], "VRACENO"), 2, 0.001);
}

TEST_F(RoadTest, APaymentPostedBeforeAHardStopIsKeptAndTheRestartSaysSo) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("zabij-po-platbe", 1234), 128 + SIGKILL) << vystup_;
    EXPECT_TRUE(fs::exists(Program() + "Spusteno.Dat"));
    ASSERT_EQ(Jed("po-zabiti", 1234), 0) << vystup_;
    std::vector<Radek> zaplacene = Vyber(Radky(Program(), "DBDoklad"), [](const Radek& r) {
        return !r.at("DATZAPLACE").empty();
    });
    ASSERT_EQ(zaplacene.size(), 1u) << "the payment survived the stop";
    EXPECT_GT(Cislo(zaplacene[0], "ZAPLACENO"), 0.01);
    EXPECT_FALSE(fs::exists(Program() + "Spusteno.Dat"));
}

// The stop comes on the program's own thread at a point of its work: while the new note is
// being made, the old one stays exactly as it was; once the import has ended, the new one is
// there whole.
TEST_F(RoadTest, AHardStopDuringTheImportLeavesTheOldNoteOrTheNewOneWhole) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("nastav-a-nacti", 1234), 0) << vystup_;
    const std::vector<Radek> stare = Radky(Program(), "DBDoklad");
    ServirujVeskodku(4321, notegen::NoteKind::Large);
    const size_t noveDoklady = notegen::ShapeOf(notegen::NoteKind::Large).documents;

    ASSERT_EQ(Jed("zabij-pri-importu", 4321, {"E2E_ZABIT_KDYZ=pripravena"}), 128 + SIGKILL)
        << vystup_;
    ASSERT_EQ(Jed("po-zabiti", 4321), 0) << vystup_;
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("CISLO"), "1234");
    EXPECT_EQ(Radky(Program(), "DBDoklad"), stare) << "the old note stays exactly as it was";
    EXPECT_FALSE(fs::exists(Program() + "NovaVeskodka")) << "the half-made note is dropped";

    ASSERT_EQ(Jed("zabij-pri-importu", 4321, {"E2E_ZABIT_KDYZ=nactena"}), 128 + SIGKILL)
        << vystup_;
    ASSERT_EQ(Jed("po-zabiti", 4321), 0) << vystup_;
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("CISLO"), "4321");
    EXPECT_EQ(Radky(Program(), "DBDoklad").size(), noveDoklady) << "the new note is there whole";
}

TEST_F(RoadTest, AHardStopDuringTheUploadLosesNothingAndTheNextUploadGoesThrough) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("zabij-po-platbe", 1234), 128 + SIGKILL) << vystup_;
    SpustServer({"stall-file-ack"});
    ASSERT_EQ(Jed("zabij-pri-odesilani", 1234, {"E2E_ZABIT_PO_MS=500"}), 128 + SIGKILL) << vystup_;
    EXPECT_NE(test_support::ReadFileBytes(Koren() + "/server.out").find("left unanswered"),
              std::string::npos) << "the stop came while the program waited for the answer";
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("ODESLANO"), "False");
    EXPECT_EQ(Vyber(Radky(Program(), "DBDoklad"), [](const Radek& r) {
                  return !r.at("DATZAPLACE").empty();
              }).size(), 1u) << "the payment is still there";
    SpustServer();
    ASSERT_EQ(Jed("po-zabiti", 1234), 0) << vystup_;
    ASSERT_EQ(Jed("odesli", 1234), 0) << vystup_;
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("ODESLANO"), "True");
}

// The system's request to end (a power-off's SIGTERM, Ctrl+C's SIGINT) ends the built program
// as "Konec" does, without its question, idle or while a window waits for the driver; the
// process then ends by the signal, so that a shell sees why.
TEST_F(RoadTest, TheSystemsRequestToEndEndsTheProgramAsKonecDoes) {
    const struct {
        const char* co;
        int signal;
        bool displej;   // on the virtual display, where boxes wait for the driver
        bool znacka;    // the last run left its marker: the start shows its box
        bool firma;     // without a company the connection dialog waits modally
        const char* poRadku;  // the signal comes once the log has this line
    } pripady[] = {
        {"idle, offscreen, SIGTERM", SIGTERM, false, false, true,
         "Kontrola souboru pri spusteni programu."},
        {"idle, offscreen, SIGINT", SIGINT, false, false, true,
         "Kontrola souboru pri spusteni programu."},
        {"the box about the last run, SIGTERM", SIGTERM, true, true, true,
         "Spusteni programu verze: 1.16."},
        {"the connection dialog of a first start, SIGINT", SIGINT, true, false, false,
         "Kontrola souboru pri spusteni programu."},
    };
    int cislo = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        const std::string adresar = Koren() + "/signal" + std::to_string(++cislo) + "/";
        fs::create_directories(adresar);
        if (p.firma) test_support::WriteFileBytes(adresar + "Veskodky.ini", "[Connect]\nFirma=X\n");
        if (p.znacka) test_support::WriteFileBytes(adresar + "Spusteno.Dat", "");
        const std::string vystup = adresar + "program.out";
        Proces program({E2E_PROGRAM},
                       {"VESKODKY_HOME=" + adresar, "XDG_RUNTIME_DIR=" + Koren() + "/run",
                        "XDG_CONFIG_HOME=" + Koren() + "/home/.config", "HOME=" + Koren() + "/home",
                        std::string("QT_QPA_PLATFORM=") + (p.displej ? "xcb" : "offscreen"),
                        "DISPLAY=" + displej_->Jmeno(), "LANG=cs_CZ.UTF-8"},
                       vystup);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (test_support::ReadFileBytes(adresar + "Veskodky.Log").find(p.poRadku) ==
                   std::string::npos &&
               program.Bezi() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(program.Bezi()) << test_support::ReadFileBytes(vystup);
        program.Posli(p.signal);
        const std::optional<int> stav = program.Cekej(std::chrono::seconds(60));
        ASSERT_TRUE(stav.has_value()) << "the program did not end: "
                                      << test_support::ReadFileBytes(vystup);
        EXPECT_TRUE(WIFSIGNALED(*stav) && WTERMSIG(*stav) == p.signal)
            << "status " << *stav << ": " << test_support::ReadFileBytes(vystup);
        OverRadnyKonec(adresar);
    }
}

// The request while a window of the program waits for the driver: the window is dismissed
// through its own close, no other opens, and the program ends in order.
TEST_F(RoadTest, TheSystemsRequestToEndWhileAWindowWaitsClosesItAndEndsInOrder) {
    ASSERT_EQ(Jed("ukonci-v-okne", 1234, {"E2E_OKNO=Načtení nastavení"}), 0) << vystup_;
    EXPECT_NE(Log().find(" - Nacitani ukonceno.\r\n"), std::string::npos)
        << "the dialog closed through its handlers";
    OverRadnyKonec(Program());
    test_support::WriteFileBytes(Program() + "Spusteno.Dat", "");
    ASSERT_EQ(Jed("ukonci-v-okne", 1234, {"E2E_OKNO=Spouštění programu"}), 0) << vystup_;
    OverRadnyKonec(Program());
}

// The request while a new note is being imported: the import goes on to its end, as after the
// main menu's close, and the program then ends in order with the new note whole.
TEST_F(RoadTest, TheSystemsRequestToEndDuringTheImportEndsWhenTheNoteIsWhole) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("nastav-a-nacti", 1234), 0) << vystup_;
    ServirujVeskodku(4321, notegen::NoteKind::Large);
    ASSERT_EQ(Jed("ukonci-pri-importu", 4321), 0) << vystup_;
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("CISLO"), "4321");
    EXPECT_EQ(Radky(Program(), "DBDoklad").size(),
              notegen::ShapeOf(notegen::NoteKind::Large).documents);
    EXPECT_EQ(TIniFile(Program() + "Veskodky.ini")
                  .ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu", -1), 0);
    EXPECT_FALSE(fs::exists(Program() + "NovaVeskodka"));
    OverRadnyKonec(Program());
}

// The request while the results are being sent: the upload goes on to its end, the note is
// marked as sent and no transfer file is left.
TEST_F(RoadTest, TheSystemsRequestToEndDuringTheUploadEndsWhenTheNoteIsSent) {
    ServirujVeskodku(1234);
    ASSERT_EQ(Jed("nastav-a-nacti", 1234), 0) << vystup_;
    ASSERT_EQ(Jed("ukonci-pri-odesilani", 1234), 0) << vystup_;
    EXPECT_EQ(Radky(Program(), "DBVeskodka").at(0).at("ODESLANO"), "True");
    size_t prijate = 0;
    for (const auto& s : fs::directory_iterator(Uploady())) {
        ++prijate;
        EXPECT_NE(test_support::ReadFileBytes(s.path()).find("1234"), std::string::npos);
    }
    EXPECT_GT(prijate, 0u);
    for (const auto& s : fs::directory_iterator(Program())) {
        EXPECT_NE(s.path().filename().string().rfind("Vesk1234.", 0), 0u) << s.path();
    }
    OverRadnyKonec(Program());
}

}  // namespace
