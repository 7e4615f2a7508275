// The text of a cash document (types 990 to 999); a universal packaging receipt (997) prints
// its packaging supplement alone.
#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/texts/MaskyCisel.h"
#include "printing/texts/TiskovyText.h"
#include "printing/texts/TypyHotovostnichDokladu.h"

namespace {

using tisk::kPrijemZaJinyDoklad;
using tisk::kUniverzalniPrijemObalu;
using tisk::kVydajovaPlatba;
constexpr int kSirkaPopisuZaplaceno = 12;  // "Zaplaceno  :": the line is the width

// Returns a reference into the configuration. Expenses (998) and receipts for another document
// (999) each have their own note; every other type gets the general note.
const std::string& PoznamkaTypu(const TKonfigurace& konfigurace, int typ) {
    if (typ == kVydajovaPlatba) return konfigurace.PoznamkaVydajovePlatby;
    if (typ == kPrijemZaJinyDoklad) return konfigurace.PoznamkaJinyDoklad;
    return konfigurace.PoznamkaDoklad;
}

}  // namespace

// The decimal separator is '.' for the whole call, including the packaging supplement of type 997,
// which replaces the cash text entirely.
void TDataModule1::HotovostniDoklad(std::vector<std::string>& radky) {
    const sysutils::DecimalSeparatorScope oddelovac('.');
    const int typ = DBDoklad.FieldByName("TypDokladu").AsInteger();
    if (typ == kUniverzalniPrijemObalu) {
        DodatekFaktury(radky);
        return;
    }
    tisk::TiskovyText text(radky, *this);
    text.Text("Doklad č.: " + DBDoklad.FieldByName("CisloDokl").AsString());
    text.Text("Var. sym.: " + DBDoklad.FieldByName("VarSymb").AsString());
    text.Text(typ == kVydajovaPlatba ? "Výdej hotovosti" : "Příjem hotovosti");
    text.Prazdny();
    text.Text("Text:");
    text.Zalomeny(DBDoklad.FieldByName("Poznamka2").AsString());
    // Only the part not already paid as ZaplSklad is printed: for example, 500 and 200 print
    // 300.00.
    const double zaplaceno =
        DBDoklad.FieldByName("Zaplaceno").AsFloat() - DBDoklad.FieldByName("ZaplSklad").AsFloat();
    text.Hodnota("Zaplaceno  :", tisk::CastkaOrezana(zaplaceno), kSirkaPopisuZaplaceno);
    text.Prazdny();
    const dbf::TField& datZaplace = DBDoklad.FieldByName("DatZaplace");
    text.Text("Datum vystavení: " + datZaplace.AsString());
    // The due date is the payment date itself; no days are added, unlike the invoice supplement,
    // which adds Splatnost.
    text.Text("Datum splatn.  : " + sysutils::DateToStr(datZaplace.AsDateTime()));
    const std::string& poznamka = PoznamkaTypu(Konfigurace, typ);
    if (!poznamka.empty()) {
        text.Prazdny();
        text.Zalomeny(poznamka);
    }
    text.Prazdny(2);
    text.Text("Podpis         :");
    text.Prazdny(3);
}
