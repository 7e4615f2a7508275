// The data module: the one shared object of the program. It owns the tables, the configuration
// record, the log and the program directory; every form reaches it through DataModule1.
// Its members are defined in the folder of the subsystem that owns each section.
#pragma once

#include <string>

#include "core/settings/Konfigurace.h"
#include "core/settings/NameValueList.h"
#include "core/settings/Pripojeni.h"

class TDataModule1 {
public:
    // Constructing sets every member to its initial value and does nothing else;
    // DataModuleCreate runs the start-up sequence and DataModuleDestroy the shut-down.
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // ---- Life cycle, log and run marker (core/datamodule) ----

    // ---- Local tables (core/tables) ----

    // ---- Configuration record and presets (core/settings) ----
    // Reads AdresarProgramu + "Veskodky.cfg" over Konfigurace, DelkaRadku and
    // JednotkyZaokrouhleni (a missing file changes nothing); raises sysutils::Exception with
    // the parser's message for a file that cannot be read, and then changes nothing.
    void NactiKonfiguraci();
    // Fills Konfigurace.Pripojeni from the preset named in Veskodky.ini [Connect] and the
    // non-empty keys there. Nothing is written.
    void NactiIni();
    // Loads Prednastaveni from AdresarProgramu + "Prednastaveni.ini" (none without the file).
    void VytvorPrednastaveni();
    // Position in Prednastaveni of the first preset named firma (letter case aside), or -1.
    int NajdiFirmu(const std::string& firma) const;

    TKonfigurace Konfigurace;              // every setting; VychoziKonfigurace() before the files
    TPrednastaveni Prednastaveni;          // the connection presets
    TNameValueList JednotkyZaokrouhleni;   // unit (in capitals) = rounding step, as text

    // ---- Form services (core/forms) ----

    // ---- Server session helpers (exchange/session) ----

    // ---- Printer port (printing/drivers) ----
};

// The program's data module; set by the program entry and by test fixtures.
extern TDataModule1* DataModule1;
