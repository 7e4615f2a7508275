// The blocks of a run summary and the header that starts each of them.
#pragma once

#include <string>
#include <vector>

#include "core/settings/Konfigurace.h"
#include "printing/texts/TiskovyText.h"

// One block: headed with the company's address; when jenFirma is set, only the rows whose
// IDFirmy is the company's ID take part.
struct TBlokSouhrnu {
    const TAdrInfo* Firma = nullptr;
    bool JenFirma = false;

    bool BereRadek(int idFirmy) const { return !JenFirma || idFirmy == Firma->ID; }
};

// One block per company when podleFirmy is on, else one block for every row headed with the
// first company; none for an empty company list.
std::vector<TBlokSouhrnu> BlokySouhrnu(const TAddrInfoArr& firmy, bool podleFirmy);

// Title, the centred text, driver, date and time, and the company's address.
void ZahlaviBloku(tisk::TiskovyText& text, const std::string& titulek,
                  const std::string& vystredeny, const std::string& ridic, const TAdrInfo& firma);
