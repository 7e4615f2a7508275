// The receipt text of a document: the cash-document text for types 990 to 999, else the
// invoice text (supplement and payment receipt).
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "core/tables/PorovnaniCastek.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/texts/MaskyCisel.h"
#include "printing/texts/TiskovyText.h"

// Types 990 to 999 inclusive go to the cash text, and 997 goes on from there to the packaging
// supplement. Every other type goes to the invoice receipt.
void TDataModule1::TextDokladu(std::vector<std::string>& radky) {
    const int typ = DBDoklad.FieldByName("TypDokladu").AsInteger();
    if (typ >= 990 && typ <= 999) {
        HotovostniDoklad(radky);
    } else {
        StvrzenkaFaktury(radky);
    }
}

namespace {

// The payment receipt's labels are 13 characters, the values W - 12: one more than the width.
constexpr int kSirkaPopisuStvrzenky = 12;

// Empty address fields are left out, so the address has no blank lines.
void PridejNeprazdny(tisk::TiskovyText& text, const std::string& hodnota) {
    if (!hodnota.empty()) text.Text(hodnota);
}

}  // namespace

// The supplement comes first when Prevysuje holds for the size of ZaObaly against 0.01. The
// receipt follows only when Prevysuje holds for the size of Zaplaceno, so the text may hold both
// parts, either one or nothing. Both parts print under the '.' separator set here.
void TDataModule1::StvrzenkaFaktury(std::vector<std::string>& radky) {
    const sysutils::DecimalSeparatorScope oddelovac('.');
    if (Prevysuje(std::fabs(DBDoklad.FieldByName("ZaObaly").AsFloat()), 0.01)) {
        DodatekFaktury(radky);
    }
    const double zaplaceno = DBDoklad.FieldByName("Zaplaceno").AsFloat();
    if (!Prevysuje(std::fabs(zaplaceno), 0.01)) return;

    const double celkem = DBDoklad.FieldByName("Celkem").AsFloat();
    const double zaObaly = DBDoklad.FieldByName("ZaObaly").AsFloat();
    const double zaplSklad = DBDoklad.FieldByName("ZaplSklad").AsFloat();
    const double zaokrNew = DBDoklad.FieldByName("ZaokrNew").AsFloat();
    const TAdrInfo& firma = Konfigurace.VlastniFirma;

    tisk::TiskovyText text(radky, *this);
    auto hodnota = [&](const char* popis, double castka) {
        text.Hodnota(popis, tisk::CastkaOrezana(castka), kSirkaPopisuStvrzenky);
    };
    text.Text("Stvrzenka o zapl. faktury");
    text.Vpravo(DBDoklad.FieldByName("CisloDokl").AsString());
    text.Prazdny();
    PridejNeprazdny(text, firma.Jmeno);
    PridejNeprazdny(text, firma.Jmeno2);
    PridejNeprazdny(text, firma.Ulice);
    // PSC and Obec share one line when either is present. When one of them is empty, the line
    // starts or ends with the blank.
    if (!firma.PSC.empty() || !firma.Obec.empty()) text.Text(firma.PSC + " " + firma.Obec);
    PridejNeprazdny(text, firma.ICO);
    PridejNeprazdny(text, firma.DIC);
    PridejNeprazdny(text, firma.Telefon);
    PridejNeprazdny(text, firma.Provozovna);
    PridejNeprazdny(text, firma.Ucet);
    text.Prazdny();
    hodnota("Fakturováno :", celkem);
    hodnota("Za obaly    :", Dosahuje(std::fabs(zaObaly), 0.01) ? -zaObaly : zaObaly);
    hodnota("Zapl. dříve :", zaplSklad);
    if (Prevysuje(std::fabs(zaokrNew), 0.0099)) hodnota("Zaokrouhlení:", zaokrNew);
    // This is the amount paid on this receipt: for example, Zaplaceno 800 and ZaplSklad 300 print
    // 500.00.
    hodnota("Zaplaceno   :", zaplaceno - zaplSklad);
    text.Prazdny();
    text.Text("Převzal     :");
    text.Prazdny();
    text.Text("Podpis      :");
    text.Prazdny(5);
}
