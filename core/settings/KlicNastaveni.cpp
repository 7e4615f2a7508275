// NactiPolozku: the 44 setting keys of Veskodky.cfg and their value rules.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "core/settings/CteckaKonfigurace.h"
#include "platform/sysutils/SysUtils.h"

using sysutils::StrToIntDef;
using sysutils::UpperCase;

namespace {

// The left indent is a run of blanks in every printed line and the line width the length of
// its rules and padding; a larger one than this is taken as this many rather than filling
// memory.
constexpr int NejvetsiOdsazeni = 255;
constexpr int NejvetsiDelkaRadku = 255;

// Only the text TRUE counts, in any letter case; 1, yes or an empty text give false.
bool IsTrue(const std::string& text) {
    return UpperCase(text) == "TRUE";
}

}  // namespace

// Handles one child element of the settings file. Its name, in capitals, picks a rule from the
// table, and the rule gets the element and the value of its first child node. A name that is not
// in the table is ignored.
void TCteckaKonfigurace::NactiPolozku(pugi::xml_node element) {
    using Rule = std::function<void(TCteckaKonfigurace&, pugi::xml_node, const std::string&)>;
    // The text rule stores the value as given into a field of the own company.
    auto text = [](std::string TAdrInfo::*field) {
        return Rule([field](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
            r.konfigurace_.VlastniFirma.*field = v;
        });
    };
    // The setting rule stores the value into a text field of the record, upper-cased when capitals
    // is true.
    auto setting = [](std::string TKonfigurace::*field, bool capitals) {
        return Rule([field, capitals](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
            r.konfigurace_.*field = capitals ? UpperCase(v) : v;
        });
    };
    auto boolean = [](bool TKonfigurace::*field) {
        return Rule([field](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
            r.konfigurace_.*field = IsTrue(v);
        });
    };
    // StrToIntDef gives fallback for a text that is not a number, so POCETKOPIIDOKLADU=abc gives 1
    // copy; any number it parses is stored without a range check.
    auto integer = [](int TKonfigurace::*field, int fallback) {
        return Rule([field, fallback](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
            r.konfigurace_.*field = StrToIntDef(v, fallback);
        });
    };

    // Keys in capitals, as the element names are compared.
    static const std::unordered_map<std::string, Rule> rules = {
        {"JMENO", [](TCteckaKonfigurace& r, pugi::xml_node,
                     const std::string& v) { r.konfigurace_.VlastniFirma.Jmeno = UpperCase(v); }},
        {"JMENO2", text(&TAdrInfo::Jmeno2)},
        {"ULICE", text(&TAdrInfo::Ulice)},
        {"OBEC", text(&TAdrInfo::Obec)},
        {"PSC", text(&TAdrInfo::PSC)},
        {"ICO", text(&TAdrInfo::ICO)},
        {"DIC", text(&TAdrInfo::DIC)},
        {"TELEFON", text(&TAdrInfo::Telefon)},
        {"PROVOZOVNA", text(&TAdrInfo::Provozovna)},
        {"UCET", text(&TAdrInfo::Ucet)},
        {"PRIPONAODESLANEVESKODKY", text(&TAdrInfo::PriponaOdeslaneVeskodky)},
        {"NAHLASITPREKROCENIOBALOVEHOKONTA",
         boolean(&TKonfigurace::NahlasitPrekroceniObalovehoKonta)},
        {"PONACTENISMAZATVESKODKU", boolean(&TKonfigurace::PoNacteniSmazatVeskodku)},
        {"POODESLANIUZAVRIT", boolean(&TKonfigurace::PoOdeslaniUzavrit)},
        {"KONTROLOVATCASTKUOBALUNADOKLADU",
         boolean(&TKonfigurace::KontrolovatCastkuObaluNaDokladu)},
        {"ZAKAZATPREKROCENICASTKYOBALUNADOKLADU",
         boolean(&TKonfigurace::ZakazatPrekroceniCastkyObaluNaDokladu)},
        {"AUTOMATICKECISLOVANINOVYCHDOKLADU",
         boolean(&TKonfigurace::AutomatickeCislovaniNovychDokladu)},
        {"AUTOMATICKYDOPLNITOBALYVDOKLADU",
         boolean(&TKonfigurace::AutomatickyDoplnitObalyVDokladu)},
        {"UZAVRITPREDTISKEMVSECHNYDOKLADY",
         boolean(&TKonfigurace::UzavritPredTiskemVsechnyDoklady)},
        {"PLATBYVESKODKYPODLEIDFIRMY", boolean(&TKonfigurace::PlatbyVeskodkyPodleIDFirmy)},
        {"SOUHRNVRACENYCHOBALUPODLEIDFIRMY",
         boolean(&TKonfigurace::SouhrnVracenychObaluPodleIDFirmy)},
        {"BTPRINTER", boolean(&TKonfigurace::BTPrinter)},
        {"KODOVANYLOGIN", boolean(&TKonfigurace::KodovanyLogin)},
        {"ZOBRAZITSWKBD", boolean(&TKonfigurace::ZobrazitSWKBD)},
        {"ZOBRAZITMENU", boolean(&TKonfigurace::ZobrazitMenu)},
        {"VYTVORITZASTUPCEPROGRAMU", boolean(&TKonfigurace::VytvoritZastupceProgramu)},
        {"POCETKOPIIDOKLADU", integer(&TKonfigurace::PocetKopiiDokladu, 1)},
        {"POCETKOPIIVESKODKY", integer(&TKonfigurace::PocetKopiiVeskodky, 1)},
        {"POCETKOPIIVRACENYCHOBALU", integer(&TKonfigurace::PocetKopiiVracenychObalu, 1)},
        {"DELKARADKU",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // Non-numeric text gives 28, and only the upper end is limited: 300 gives 255, while
             // 40 is kept as 40.
             r.delkaRadku_ = std::min(StrToIntDef(v, 28), NejvetsiDelkaRadku);
         }},
        {"ODSAZENITISKUZLEVAZNAKU",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // Capped at 255 and floored at 0, so 3 gives three blanks, while -2 or non-numeric
             // text gives none.
             const int blanks = std::min(StrToIntDef(v, 0), NejvetsiOdsazeni);
             r.konfigurace_.OdsazeniZleva = std::string(blanks > 0 ? blanks : 0, ' ');
         }},
        {"FONTCHARSET",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // Only the low byte is kept, so 257 gives 1; non-numeric text also gives 1.
             r.konfigurace_.FontCharSet = static_cast<uint8_t>(StrToIntDef(v, 1) & 0xFF);
         }},
        {"ZPUSOBTISKU",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // Upper-cased here because ZpusobTiskuZTextu is given text already in capitals.
             r.konfigurace_.ZpusobTisku = ZpusobTiskuZTextu(UpperCase(v));
         }},
        {"JMENOTISKARNY", setting(&TKonfigurace::JmenoTiskarny, false)},
        {"BTCOMPORTTISKARNY", setting(&TKonfigurace::BTComPortTiskarny, false)},
        {"KODOVANITISKU",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             r.konfigurace_.KodovaniTisku = KodovaniZTextu(UpperCase(v));
         }},
        {"TYPTISKARNY",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // The record's table is passed by reference, together with the type name in capitals.
             RizeniTiskarnyZTextu(r.konfigurace_.RizeniTiskarny, UpperCase(v));
         }},
        {"JMENOFONTUTISKARNY", setting(&TKonfigurace::JmenoFontuTiskarny, true)},
        {"POZNAMKADOKLAD", setting(&TKonfigurace::PoznamkaDoklad, false)},
        {"POZNAMKAJINYDOKLAD", setting(&TKonfigurace::PoznamkaJinyDoklad, false)},
        {"POZNAMKAVYDAJOVEPLATBY", setting(&TKonfigurace::PoznamkaVydajovePlatby, false)},
        {"POZNAMKAUNIVERZALNIPRIJEM", setting(&TKonfigurace::PoznamkaUniverzalniPrijem, false)},
        {"ZAOKROUHLENIJEDNOTEK", [](TCteckaKonfigurace& r, pugi::xml_node e,
                                    const std::string&) { r.NactiZaokrouhleniJednotek(e); }},
        {"VYMAZATREGISTRY",
         [](TCteckaKonfigurace& r, pugi::xml_node, const std::string& v) {
             // The clean-up runs only for a true value, and only when a callback was given; an
             // empty std::function is skipped.
             if (IsTrue(v) && r.vymazRegistry_) r.vymazRegistry_();
         }},
    };

    // An element with no child node, such as <Ucet/>, is skipped, so an empty item keeps the
    // earlier value rather than clearing it.
    if (!element.first_child()) return;
    const auto rule = rules.find(UpperCase(element.name()));
    // The value is the first child's own value, which is the text for <Obec>Praha</Obec> but empty
    // when that child is an element; ZAOKROUHLENIJEDNOTEK ignores this value and reads the element
    // itself.
    if (rule != rules.end()) rule->second(*this, element, element.first_child().value());
}
