// The data module: the one shared object of the program. It owns the tables, the configuration
// record, the log and the program directory; every form reaches it through DataModule1.
// Its members are defined in the folder of the subsystem that owns each section.
#pragma once

#include <cstdint>
#include <string>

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

    // ---- Form services (core/forms) ----

    // ---- Server session helpers (exchange/session) ----

    // ---- Printer port (printing/drivers) ----
    // The label printer library's number of a port name ("IR", "COM1" to "COM12", "FILE",
    // "NET", compared upper-cased); 6 for any other name.
    int32_t PortTiskarny(const std::string& jmenoPortu) const;
};

// The program's data module; set by the program entry and by test fixtures.
extern TDataModule1* DataModule1;
