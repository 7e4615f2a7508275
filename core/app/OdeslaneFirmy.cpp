/*
 * Keeps the acknowledged companies as one ini value, read once by the constructor and rewritten
 * whole by each Pridej. Obsahuje and Pridej consult only the list in memory, so a later change to
 * the file by anything else is not seen.
 */
#include "core/app/OdeslaneFirmy.h"

#include <algorithm>

#include "core/settings/Pripojeni.h"
#include "platform/ini/IniFile.h"
#include "platform/sysutils/SysUtils.h"

namespace {

constexpr const char* Sekce = "Odeslano";
// Ends the ID and the extension of each company; an extension never holds it (the transfer
// file's name refuses it), and the value ends with it, so no blank of an extension is trimmed.
constexpr char Oddelovac = '/';

// Splits "ID/ext/" pairs: "12/abc/7/x/" gives (12,"abc") and (7,"x"). Text after the last '/', an
// unpaired last part and a pair whose ID is no integer are all dropped.
std::vector<std::pair<int, std::string>> Rozloz(const std::string& text) {
    std::vector<std::string> casti;
    size_t zacatek = 0;
    for (size_t konec; (konec = text.find(Oddelovac, zacatek)) != std::string::npos;
         zacatek = konec + 1) {
        casti.push_back(text.substr(zacatek, konec - zacatek));
    }
    std::vector<std::pair<int, std::string>> firmy;
    for (size_t i = 0; i + 1 < casti.size(); i += 2) {
        int id = 0;
        if (sysutils::TryStrToInt(casti[i], id)) firmy.emplace_back(id, casti[i + 1]);
    }
    return firmy;
}

}  // namespace

TOdeslaneFirmy::TOdeslaneFirmy(const std::string& adresarProgramu,
                               const std::string& cisloVeskodky)
    : soubor_(adresarProgramu + SouborIni), klic_("Veskodka" + cisloVeskodky) {
    firmy_ = Rozloz(TIniFile(soubor_).ReadString(Sekce, klic_));
}

bool TOdeslaneFirmy::Obsahuje(const TAdrInfo& firma) const {
    // A company matches only on both its ID and its extension, so a company whose extension
    // changed counts as not yet sent.
    return std::find(firmy_.begin(), firmy_.end(),
                     std::make_pair(firma.ID, firma.PriponaOdeslaneVeskodky)) != firmy_.end();
}

void TOdeslaneFirmy::Pridej(const TAdrInfo& firma) {
    if (Obsahuje(firma)) return;
    // The new list replaces firmy_ only after the write succeeds, so a failed write leaves the
    // object as it was.
    auto firmy = firmy_;
    firmy.emplace_back(firma.ID, firma.PriponaOdeslaneVeskodky);
    std::string text;
    for (const auto& [id, pripona] : firmy) {
        text += sysutils::IntToStr(id) + Oddelovac + pripona + Oddelovac;
    }
    TIniFile(soubor_).WriteString(Sekce, klic_, text);
    firmy_ = std::move(firmy);
}

void ZapomenOdeslaneFirmy(const std::string& adresarProgramu) {
    TIniFile(adresarProgramu + SouborIni).EraseSection(Sekce);
}
