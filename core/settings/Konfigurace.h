// The configuration record and its companion types: the own company and the company list,
// grid column layouts, the connection record and the printer control table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One company of the company list (and the own company).
struct TAdrInfo {
    int ID = 0;
    std::string Oznaceni;
    std::string Jmeno;
    std::string Jmeno2;
    std::string Ulice;
    std::string Obec;
    std::string PSC;
    std::string ICO;
    std::string DIC;
    std::string Telefon;
    std::string Provozovna;
    std::string Ucet;
    std::string PriponaOdeslaneVeskodky;  // extension of the company's transfer file

    bool operator==(const TAdrInfo&) const = default;
};
using TAddrInfoArr = std::vector<TAdrInfo>;

// The connection record. Heslo holds the password in the clear, in memory only: it is stored
// protected and must never be logged or shown.
struct TConnectInfo {
    std::string Firma;
    std::string IDRidice;
    std::string IPAdresa;
    std::string Port;
    std::string Uzivatel;
    std::string Heslo;
    std::string SouborNastaveni;  // base name of the settings file on the server

    bool operator==(const TConnectInfo&) const = default;
};

// The connection presets, in the order they are searched.
using TPrednastaveni = std::vector<TConnectInfo>;

// One grid column of a layout. Alignment: 0 left, 1 right, 2 centre.
struct TSloupce {
    std::string FieldName;
    std::string DisplayLabel;
    int Width = 0;
    std::string DisplayFormat;
    int Alignment = 0;
    bool ReadOnly = false;

    bool operator==(const TSloupce&) const = default;
};
using TSloupceArr = std::vector<TSloupce>;

// One printer feature: the sequences that switch it on and off.
struct TRidiciZnaky {
    int Kod = 0;
    std::string Zapnout;
    std::string Vypnout;

    bool operator==(const TRidiciZnaky&) const = default;
};

// A printer control table (stored from the settings; nothing sends it).
struct TRizeniTiskarny {
    static constexpr int PocetZnaku = 31;
    std::string Inicializace;
    std::array<TRidiciZnaky, PocetZnaku> Znaky{};

    bool operator==(const TRizeniTiskarny&) const = default;
};

// Every setting the subsystems read. A value-initialised record is the reset state
// (numbers 0, texts empty, switches off, lists empty); VychoziKonfigurace gives the values
// that hold before any settings file is read.
struct TKonfigurace {
    TAdrInfo VlastniFirma;
    bool NahlasitPrekroceniObalovehoKonta = false;
    bool PoNacteniSmazatVeskodku = false;
    int PocetKopiiDokladu = 0;
    int PocetKopiiVracenychObalu = 0;
    int PocetKopiiVeskodky = 0;
    TSloupceArr VraceneObalySloupce;
    TSloupceArr DokladySloupce;
    TSloupceArr ObalKontoSloupce;
    TAddrInfoArr Firmy;
    TConnectInfo Pripojeni;
    bool BTPrinter = false;
    std::string JmenoFontuTiskarny;
    bool PoOdeslaniUzavrit = false;
    bool KontrolovatCastkuObaluNaDokladu = false;
    bool ZakazatPrekroceniCastkyObaluNaDokladu = false;
    bool AutomatickeCislovaniNovychDokladu = false;
    bool VytvoritZastupceProgramu = false;
    int ZpusobTisku = 0;    // 0, 1 RAW, 2 BITMAP
    int KodovaniTisku = 0;  // 0, 1 LATIN2, 2 KAMENICKY, 3 WIN1250, 4 UTF8
    TRizeniTiskarny RizeniTiskarny;
    std::string JmenoTiskarny;
    std::string BTComPortTiskarny;
    bool PlatbyVeskodkyPodleIDFirmy = false;
    bool SouhrnVracenychObaluPodleIDFirmy = false;
    uint8_t FontCharSet = 0;
    bool ZobrazitSWKBD = false;
    bool KodovanyLogin = false;
    bool ZobrazitMenu = false;
    bool AutomatickyDoplnitObalyVDokladu = false;
    std::string OdsazeniZleva;  // blanks only: the left indent of printed lines
    std::string PoznamkaDoklad;
    std::string PoznamkaJinyDoklad;
    std::string PoznamkaUniverzalniPrijem;
    std::string PoznamkaVydajovePlatby;
    bool UzavritPredTiskemVsechnyDoklady = false;

    bool operator==(const TKonfigurace&) const = default;
};

// Base name of the settings file on the server and the own company's transfer-file extension
// before any file is read (and after every configuration download).
inline constexpr const char* VychoziSouborNastaveni = "PDA";
inline constexpr const char* VychoziPriponaVlastniFirmy = "XPR";

// What every configuration download puts back before the settings file is read again, and
// start-up before it is read at all: the company list empty, the four switches of the
// packaging amount, the numbering and the closing after sending on, SouborNastaveni "PDA"
// and the own company's extension "XPR". Every other field keeps its value.
void VratVychoziPredCtenimNastaveni(TKonfigurace& k);

// The record as start-up leaves it before the settings files are read: the reset state with
// the values above, the soft input panel and the closing before the summary print on, and the
// empty printer control table.
TKonfigurace VychoziKonfigurace();
