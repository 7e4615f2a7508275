// The four constant printer control tables the setting TypTiskarny chooses from.
#pragma once

#include <string_view>

#include "core/settings/Konfigurace.h"

extern const TRizeniTiskarny RizeniTiskarnyPrazdne;     // every text empty
extern const TRizeniTiskarny RizeniTiskarnyEpson;       // ESC/P sequences
extern const TRizeniTiskarny RizeniTiskarnyHpDeskJet;   // PCL sequences
extern const TRizeniTiskarny RizeniTiskarnyHpLaserJet;  // equals the empty table

// The table for a printer type already in capitals: "EPSON", "HPDESKJ", "HPLASERJ", else the
// empty table.
const TRizeniTiskarny& RizeniTiskarnyProTyp(std::string_view typ);
