/*
 * Builds the request texts of the server protocol and reads the numbers from the length reply and
 * the port setting.
 */
#include "exchange/session/Protokol.h"

#include "platform/sysutils/SysUtils.h"

std::string PozadavekVeskodky(const std::string& cisloVeskodky, bool smazatPoNacteni) {
    std::string pozadavek = "GETXMLFILE: Veskodka" + cisloVeskodky;
    if (smazatPoNacteni) pozadavek += " /DELETE";
    return pozadavek;
}

std::string PozadavekNastaveni(const std::string& souborNastaveni) {
    return "GETXMLFILE: " + souborNastaveni + ".XML";
}

std::string PozadavekOdeslani(uint64_t velikost, const std::string& jmenoSouboru,
                              const std::string& soucetBajtu) {
    std::string pozadavek =
        "SENDFILE: \t" + std::to_string(velikost) + "\t" + jmenoSouboru + "\t" + soucetBajtu;
    // The upload request ends with an explicit NUL byte, which is sent along with the rest.
    pozadavek.push_back('\0');
    return pozadavek;
}

int DelkaZOdpovedi(std::string_view odpoved) {
    size_t nul = odpoved.find('\0');
    // A reply without any NUL yields 0 even when it starts with digits.
    if (nul == std::string_view::npos) return 0;
    return sysutils::StrToIntDef(odpoved.substr(0, nul), 0);
}

uint16_t PortServeru(const std::string& port) {
    // Only the low 16 bits are kept, so "70000" gives 70000 & 0xFFFF = 4464.
    return static_cast<uint16_t>(sysutils::StrToIntDef(port, VychoziPort) & 0xFFFF);
}
