/*
 * Builds the texts that document screens show, and reads the customer's address through a
 * temporary DBAdresy filter. CtiAdresuDokladu saves the filter text and its on/off state, lets
 * VyberAdresuDokladu narrow DBAdresy to the document's IDADRESY, runs the reader, and restores the
 * saved state on both the normal and the exception path.
 */
#include "documents/menu/TextyDokladu.h"

#include "core/app/StavVeskodky.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/Zaokrouhleni.h"
#include "core/tables/CastkyDokladu.h"
#include "platform/sysutils/SysUtils.h"

std::string SpojPole(dbf::TDbf& tabulka, std::initializer_list<const char*> pole) {
    std::string text;
    bool prvni = true;
    for (const char* jmeno : pole) {
        if (!prvni) text += ", ";
        text += tabulka.FieldByName(jmeno).AsString();
        prvni = false;
    }
    return text;
}

std::string TextZbyvaZaplatit(dbf::TDbf& doklad) {
    return sysutils::FloatToStr(ZaokrouhliNaKrok(ZbyvaZaplatit(doklad), 1.0)) + " Kč";
}

void VyberAdresuDokladu() {
    const int idAdresy = DataModule1->DBDoklad.FieldByName("IDADRESY").AsInteger();
    // A negative IDADRESY leaves DBAdresy as it was, so the reader in CtiAdresuDokladu then sees
    // the screen's own filter.
    if (idAdresy < 0) return;
    DataModule1->DBAdresy.SetFilter("ID = " + sysutils::IntToStr(idAdresy));
    DataModule1->DBAdresy.SetFiltered(true);
}

namespace {

void VratFiltr(dbf::TDbf& tabulka, const std::string& filtr, bool filtrovano) {
    // Nothing changes when the state already matches; otherwise filtering is switched off before
    // the text changes, so the restored text takes effect only when filtering is switched back on.
    if (tabulka.Filter() == filtr && tabulka.Filtered() == filtrovano) return;
    tabulka.SetFiltered(false);
    tabulka.SetFilter(filtr);
    tabulka.SetFiltered(filtrovano);
}

}  // namespace

std::string CtiAdresuDokladu(const std::function<std::string()>& cti) {
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    const std::string filtr = adresy.Filter();
    const bool filtrovano = adresy.Filtered();
    std::string text;
    try {
        VyberAdresuDokladu();
        text = cti();
    } catch (...) {
        VratFiltr(adresy, filtr, filtrovano);
        throw;
    }
    VratFiltr(adresy, filtr, filtrovano);
    return text;
}

bool OtevrenProZmenyObalu() {
    if (DataModule1->DBDoklad.FieldByName("Uzavren").AsBoolean()) return false;
    return !(DataModule1->Konfigurace.PoOdeslaniUzavrit && CtiStavVeskodky().Odeslano);
}
