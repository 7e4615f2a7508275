// The data module: the one shared object of the program. It owns the tables, the configuration
// record, the log and the program directory; every form reaches it through DataModule1.
// Its members are defined in the folder of the subsystem that owns each section.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/settings/Konfigurace.h"
#include "platform/lcl/Handle.h"

class TDataModule1 {
public:
    // Constructing sets every member to its initial value and does nothing else;
    // DataModuleCreate runs the start-up sequence and DataModuleDestroy the shut-down.
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // ---- Life cycle, log and run marker (core/datamodule) ----
    // Start-up sequence: program directory, log, first line, run marker, then in one protected
    // block defaults, settings and tables. An unusable program directory or log throws
    // sysutils::Exception; errors of the protected block are logged and shown, and the start
    // goes on.
    void DataModuleCreate();
    // Shut-down sequence: closes and checks the tables, writes the last line, closes the log.
    void DataModuleDestroy();
    // Opens AdresarProgramu + "Veskodky.Log" for appending, emptied first when it is larger
    // than 100000 bytes. Throws sysutils::Exception when it cannot be opened.
    void OtevriLog();
    // Appends "d.M.yyyy hh:nn:ss - text" (the date alone at midnight) to the log and flushes
    // it; opens the log first when it is not open. Throws sysutils::Exception when the line
    // cannot be written.
    void ZapisDoLogu(const std::string& text);
    // Writes the desktop shortcut once, when VytvoritZastupceProgramu is on; reports its own
    // errors.
    void VytvoritZastupce();
    // Deletes the value "TD" of HKEY_LOCAL_MACHINE\Software\Microsoft\Today when present.
    void VymazHodnotuToday();
    std::string SouborLogu() const;            // AdresarProgramu + "Veskodky.Log"
    std::string SouborZnackySpusteni() const;  // AdresarProgramu + "Spusteno.Dat"
    std::string SouborRegistru() const;        // AdresarProgramu + "Registry.ini"

    std::string AdresarProgramu;  // program directory with one trailing '/'
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> LogSoubor{nullptr, &std::fclose};
    TKonfigurace Konfigurace;
    int DelkaRadku = 28;
    double PuvodniVraceno = 0;
    bool VkladaniProgramem = false;
    int SirkaFormulare = 0;
    int VyskaFormulare = 0;
    lcl::HWND PosledniOkno = 0;  // the form shown last
    // Called with the step number after each step of the protected part of the start-up
    // (7 to 19); a test throws from it to fail that step.
    static std::function<void(int step)> PoKrokuSpusteni;

    // ---- Local tables (core/tables) ----

    // ---- Configuration record and presets (core/settings) ----

    // ---- Form services (core/forms) ----

    // ---- Server session helpers (exchange/session) ----
    // The address text for the socket layer: a dotted quad of four parts of 0 or more comes
    // back as written; any other text is a host name, looked up when preloz is on.
    static std::string PripravAdresu(const std::string& adresa, bool preloz);
    // The first IPv4 address of the host name as "%d.%d.%d.%d"; raises sysutils::Exception
    // when the name cannot be looked up.
    static std::string AdresaZeJmena(const std::string& jmeno);
    // The MD5 digest of the text's bytes as its 16 raw bytes.
    static std::string MD5Text(const std::string& text);

    // ---- Printer port (printing/drivers) ----
    // The label printer library's number of a port name ("IR", "COM1" to "COM12", "FILE",
    // "NET", compared upper-cased); 6 for any other name.
    int32_t PortTiskarny(const std::string& jmenoPortu) const;
};

// The program's data module; set by the program entry and by test fixtures.
extern TDataModule1* DataModule1;
