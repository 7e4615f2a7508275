// The proposed number of a document made on the device.
#include "core/datamodule/DataModule1.h"
#include "documents/newdoc/PocitadloDokladu.h"
#include "platform/sysutils/SysUtils.h"

std::string CisloDokladuSPoradim(int poradi) {
    dbf::TDbf& veskodka = DataModule1->DBVeskodka;
    std::string cislo;
    if (veskodka.Active() && !veskodka.IsEmpty()) cislo = veskodka.FieldByName("Cislo").AsString();
    if (cislo.size() > 4) cislo = cislo.substr(cislo.size() - 4);
    return cislo + DataModule1->DoplnZleva(sysutils::IntToStr(poradi), '0', 3);
}

std::string TDataModule1::CisloNovehoDokladu() {
    return CisloDokladuSPoradim(CtiPocitadloDokladu() + 1);
}
