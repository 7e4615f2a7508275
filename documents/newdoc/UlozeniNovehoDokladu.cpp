/*
 * Checks and saves a new document in a fixed order: required fields, number format, whether the
 * number is already used, then the record itself. The counter is raised only after Post succeeds,
 * and only then, for the packaging receipt, is a zero row added per packaging type, so a refused
 * entry changes neither. An amount the Zaplaceno field refuses comes back as ChybnaCastka; any
 * other error while writing cancels the record and passes on.
 */
#include "documents/newdoc/UlozeniNovehoDokladu.h"

#include <exception>

#include "core/datamodule/DataModule1.h"
#include "documents/newdoc/CislaDokladu.h"
#include "documents/newdoc/PocitadloDokladu.h"
#include "documents/packaging/OstatniObaly.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// Marks a failed amount conversion, so UlozNovyDoklad can tell it apart from the other field
// errors.
struct ChybnaCastka {};

// VkladaniProgramem for the duration of a program fill, cleared however it ends.
class VkladaniProgramem {
  public:
    explicit VkladaniProgramem(TDataModule1& dm) : dm_(dm) { dm_.VkladaniProgramem = true; }
    ~VkladaniProgramem() { dm_.VkladaniProgramem = false; }
    VkladaniProgramem(const VkladaniProgramem&) = delete;
    VkladaniProgramem& operator=(const VkladaniProgramem&) = delete;

  private:
    TDataModule1& dm_;
};

int IdFirmy(const TDataModule1& dm, int vybrana) {
    const auto& firmy = dm.Konfigurace.Firmy;
    // An index outside the list, such as -1 from an empty company list, gives ID -1.
    return vybrana >= 0 && vybrana < static_cast<int>(firmy.size())
               ? firmy[static_cast<size_t>(vybrana)].ID
               : -1;
}

void ZapisNovyDoklad(TDataModule1& dm, const ZadaniNovehoDokladu& zadani, long long cislo) {
    dbf::TDbf& doklad = dm.DBDoklad;
    const sysutils::TDateTime dnes = sysutils::Date();
    int rok = 0, mesic = 0, den = 0;
    sysutils::DecodeDate(dnes, rok, mesic, den);
    // The order number is counted before Append, from the records already there.
    const int poradi = doklad.RecordCount() + 1;
    doklad.Append();
    // A value the fields refuse discards the whole new record.
    try {
        doklad.FieldByName("CisloDokl").SetAsLargeInt(cislo);
        doklad.FieldByName("Poznamka2").SetAsString(zadani.Poznamka);
        try {
            doklad.FieldByName("Zaplaceno").SetAsString(zadani.Castka);
        } catch (const std::exception&) {
            throw ChybnaCastka{};
        }
        doklad.FieldByName("VarSymb").SetAsString(zadani.VarSymb);
        doklad.FieldByName("IDADRESY").SetAsInteger(-1);
        doklad.FieldByName("IDFirmy").SetAsInteger(IdFirmy(dm, zadani.Firma));
        doklad.FieldByName("Prijem").SetAsInteger(0);
        doklad.FieldByName("DatZaplace").SetAsDateTime(dnes);
        doklad.FieldByName("Rok").SetAsInteger(rok);
        doklad.FieldByName("Sklad").SetAsInteger(1);
        doklad.FieldByName("Poradi").SetAsInteger(poradi);
        doklad.FieldByName("TypDokladu").SetAsInteger(zadani.Typ);
        if (zadani.Typ == kBaliciPrijem) doklad.FieldByName("DatOdeslan").SetAsDateTime(dnes);
        // The delivery place is read back from Poznamka2 after that field is set, so both hold the
        // same text.
        doklad.FieldByName("ODBERMISTO").SetAsString(doklad.FieldByName("Poznamka2").AsString());
        doklad.Post();
    } catch (...) {
        doklad.Cancel();
        throw;
    }
}

// One returned-packaging row at 0 per packaging type for the new (current) document.
void DoplnObaly(TDataModule1& dm) {
    dbf::TDbf& obaly = dm.DBObaly;
    obaly.First();
    // The guard is made after First and lives through the whole loop, so VkladaniProgramem is set
    // for every PridejRadekObalu call and is cleared even when one of them throws.
    VkladaniProgramem vkladani(dm);
    for (; !obaly.Eof(); obaly.Next()) PridejRadekObalu(dm);
}

}  // namespace

std::optional<VadaNovehoDokladu> UlozNovyDoklad(TDataModule1& dm,
                                                const ZadaniNovehoDokladu& zadani) {
    const bool bezCastky = zadani.Typ == kBaliciPrijem;
    const std::string cisloText = sysutils::Trim(zadani.Cislo);
    // The amount may be empty only for the packaging receipt 997.
    if (cisloText.empty() || sysutils::Trim(zadani.Poznamka).empty() ||
        (!bezCastky && sysutils::Trim(zadani.Castka).empty())) {
        return VadaNovehoDokladu::Nevyplneno;
    }
    long long cislo = 0;
    if (!CteniCislaDokladu(cisloText, cislo)) return VadaNovehoDokladu::ChybneCislo;
    if (ExistujeCisloDokladu(cislo)) return VadaNovehoDokladu::ExistujiciCislo;
    try {
        ZapisNovyDoklad(dm, zadani, cislo);
    } catch (const ChybnaCastka&) {
        return VadaNovehoDokladu::ChybnaCastka;
    }
    // The counter is raised whether the number was typed or proposed; an exception here or in
    // DoplnObaly comes after the record is already posted.
    ZvysPocitadloDokladu();
    if (bezCastky) DoplnObaly(dm);
    return std::nullopt;
}
