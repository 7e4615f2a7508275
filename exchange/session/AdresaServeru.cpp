// Address preparation of the data module: dotted quads pass as written, host names are
// looked up.
#include <cstdio>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/net/Address.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// Exactly three "." and four parts of 0 or more (a part that is no number counts as -1).
bool JeCtvericeCisel(const std::string& adresa) {
    std::vector<std::string> casti;
    size_t zacatek = 0;
    for (;;) {
        size_t tecka = adresa.find('.', zacatek);
        casti.push_back(adresa.substr(zacatek, tecka - zacatek));
        if (tecka == std::string::npos) break;
        zacatek = tecka + 1;
    }
    if (casti.size() != 4) return false;
    for (const std::string& cast : casti) {
        if (sysutils::StrToIntDef(cast, -1) < 0) return false;
    }
    return true;
}

}  // namespace

std::string TDataModule1::PripravAdresu(const std::string& adresa, bool preloz) {
    // Our text-to-address conversion reads the parts in written order: the text stays.
    if (JeCtvericeCisel(adresa) || !preloz) return adresa;
    return PripravAdresu(AdresaZeJmena(adresa), false);
}

std::string TDataModule1::AdresaZeJmena(const std::string& jmeno) {
    auto bajty = net::GetHostByName(jmeno);
    if (!bajty) throw sysutils::Exception("Nelze zjistit adresu serveru " + jmeno + ".");
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", (*bajty)[0], (*bajty)[1], (*bajty)[2],
                  (*bajty)[3]);
    return text;
}
