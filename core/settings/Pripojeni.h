// The connection record's sources: the preset table (Prednastaveni.ini beside the program)
// and section Connect of Veskodky.ini. The data module's VytvorPrednastaveni, NajdiFirmu and
// NactiIni run these.
//
// Prednastaveni.ini holds one section per preset, searched in file order; section names only
// need to differ (for example [1], [2], ...):
//   Firma=company name the driver types      Uzivatel=user name of the login
//   IPAdresa=server address                  Heslo=password, "enc1:..." or plain text
//   Port=server port (missing or empty: 4567) SouborNastaveni=settings file base (missing: PDA)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings/Konfigurace.h"

inline constexpr const char* SouborIni = "Veskodky.ini";
inline constexpr const char* SouborPrednastaveni = "Prednastaveni.ini";
inline constexpr const char* VychoziPortPrednastaveni = "4567";

using TZapisDoLogu = std::function<void(const std::string&)>;

// The presets of the file at path, in file order, with empty IDRidice; a missing file gives
// none. A protected password that cannot be opened leaves that preset's password empty and
// is logged (without the password). Throws sysutils::Exception when the file cannot be read.
TPrednastaveni NactiPrednastaveni(const std::string& path, const TZapisDoLogu& zapisDoLogu);

// Position of the first preset whose Firma equals firma without regard to letter case, or -1.
int NajdiFirmu(const TPrednastaveni& prednastaveni, const std::string& firma);

// Fills pripojeni from the preset named by Connect/Firma and the non-empty Connect keys of
// the ini file at path; nothing is written. A protected Heslo that cannot be opened keeps the
// preset's password and is logged. Firma and IDRidice may be protected too (the service values
// of the field lock are stored so); one that cannot be opened is taken as stored and logged.
void NactiPripojeniZIni(const std::string& path, const TPrednastaveni& prednastaveni,
                        TConnectInfo& pripojeni, const TZapisDoLogu& zapisDoLogu);

// Stores every plain Heslo of the preset file at path in protected form; returns how many
// were changed. Throws sysutils::Exception.
int ChranHeslaPrednastaveni(const std::string& path);
