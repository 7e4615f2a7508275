// The proposed number of a document made on the device.
#include "core/datamodule/DataModule1.h"
#include "documents/newdoc/CislaDokladu.h"
#include "documents/newdoc/PocitadloDokladu.h"

namespace {

// How far past a used proposal the next free number is looked for.
constexpr long long kNejvicePreskocenych = 1000;

}  // namespace

std::string CisloDokladuSPoradim(long long poradi) {
    dbf::TDbf& veskodka = DataModule1->DBVeskodka;
    std::string cislo;
    if (veskodka.Active() && !veskodka.IsEmpty()) cislo = veskodka.FieldByName("Cislo").AsString();
    if (cislo.size() > 4) cislo = cislo.substr(cislo.size() - 4);
    return cislo + DataModule1->DoplnZleva(std::to_string(poradi), '0', 3);
}

// The counter plus one, or, when a document already has that number (a save whose counter
// write was lost), the first number after it that no document has. A proposal that is no
// valid document number is returned as it is, and the save refuses it. The counter is not
// written.
std::string TDataModule1::CisloNovehoDokladu() {
    const long long prvni = static_cast<long long>(CtiPocitadloDokladu()) + 1;
    std::string navrh = CisloDokladuSPoradim(prvni);
    long long cislo = 0;
    for (long long poradi = prvni + 1; poradi <= prvni + kNejvicePreskocenych; ++poradi) {
        if (!CteniCislaDokladu(navrh, cislo) || !ExistujeCisloDokladu(cislo)) break;
        navrh = CisloDokladuSPoradim(poradi);
    }
    return navrh;
}
