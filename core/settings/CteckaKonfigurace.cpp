/*
 * Reads the XML settings file into the konfigurace, delkaRadku and jednotky targets that the
 * constructor binds by reference. NactiKonfiguraci reads the file, strips a UTF-8 byte order mark,
 * parses it with pugixml and hands the first node to Apply. Apply reads the column and company
 * blocks, then sends each child either to NactiNastaveniRidice, when its name is the current
 * driver ID, or to NactiPolozku. The three targets are copied before Apply and put back if it
 * throws.
 */
#include "core/settings/CteckaKonfigurace.h"

#include <algorithm>
#include <iterator>

#include "core/settings/RizeniTiskarny.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/xml/XmlErrorText.h"

using sysutils::StrToIntDef;
using sysutils::UpperCase;

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

std::string ParserMessage(const pugi::xml_parse_result& result, std::string_view data) {
    const size_t offset =
        std::min(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), data.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (data[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return xml::XmlErrorText(result.status) + " na řádku " + std::to_string(line) +
           ", ve sloupci " + std::to_string(column);
}

// The value of an element: the text of its first child node.
std::string ValueOf(pugi::xml_node element) {
    return element.first_child().value();
}

bool HasValue(pugi::xml_node element) {
    // True for any first child, so an empty element is skipped, while one whose first child is an
    // element gets the empty text of ValueOf.
    return static_cast<bool>(element.first_child());
}

int ChildCount(pugi::xml_node element) {
    const auto children = element.children();
    // Counts child nodes of every type; the column and company arrays are sized by it.
    return static_cast<int>(std::distance(children.begin(), children.end()));
}

bool IsTrue(const std::string& text) {
    // Any case of "true" counts; every other text is false.
    return UpperCase(text) == "TRUE";
}

}  // namespace

TCteckaKonfigurace::TCteckaKonfigurace(TKonfigurace& konfigurace, int& delkaRadku,
                                       TNameValueList& jednotkyZaokrouhleni,
                                       std::function<void()> vymazRegistry)
    : konfigurace_(konfigurace),
      delkaRadku_(delkaRadku),
      jednotky_(jednotkyZaokrouhleni),
      vymazRegistry_(std::move(vymazRegistry)) {}

void TCteckaKonfigurace::NactiKonfiguraci(const std::string& path) {
    std::string data;
    // When ReadWholeFile reports failure, nothing is changed and no error is raised.
    if (!sysutils::ReadWholeFile(path, data, NejvetsiSouborKonfigurace)) return;
    if (data.starts_with(Bom)) {
        // Only a file that starts with the mark is rewritten: the rest passes through CrLfLines
        // and is saved atomically before parsing.
        data = sysutils::CrLfLines(std::string_view(data).substr(Bom.size()));
        sysutils::WriteFileAtomically(path, data);
    }

    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) throw sysutils::Exception(ParserMessage(result, data));

    // Nothing is half-applied: an error while applying puts every target back.
    const TKonfigurace savedKonfigurace = konfigurace_;
    const int savedDelkaRadku = delkaRadku_;
    const TNameValueList savedJednotky = jednotky_;
    try {
        Apply(document.first_child());
    } catch (...) {
        konfigurace_ = savedKonfigurace;
        delkaRadku_ = savedDelkaRadku;
        jednotky_ = savedJednotky;
        throw;
    }
}

void TCteckaKonfigurace::Apply(pugi::xml_node root) {
    // Column and company blocks at the root are read before the loop, so a driver block met in the
    // loop can replace the column layouts.
    NactiSloupce(root.child("DokladySloupce"), konfigurace_.DokladySloupce);
    NactiSloupce(root.child("ObalKontoSloupce"), konfigurace_.ObalKontoSloupce);
    NactiSloupce(root.child("VraceneObalySloupce"), konfigurace_.VraceneObalySloupce);
    NactiFirmy(root.child("Firmy"), konfigurace_.Firmy);

    // Read once: a driver element cannot change which element is the driver's.
    const std::string ridic = UpperCase(konfigurace_.Pripojeni.IDRidice);
    // The driver element's name is matched in any case; an empty IDRidice sends every child to
    // NactiPolozku.
    for (pugi::xml_node child : root.children()) {
        if (!ridic.empty() && child.type() == pugi::node_element &&
            UpperCase(child.name()) == ridic)
            NactiNastaveniRidice(child);
        else
            NactiPolozku(child);
    }

    TAddrInfoArr& firmy = konfigurace_.Firmy;
    const int vlastniId = konfigurace_.VlastniFirma.ID;
    // VlastniFirma is appended only when no listed company shares its ID.
    if (std::none_of(firmy.begin(), firmy.end(),
                     [&](const TAdrInfo& f) { return f.ID == vlastniId; }))
        firmy.push_back(konfigurace_.VlastniFirma);
}

void TCteckaKonfigurace::NactiSloupce(pugi::xml_node element, TSloupceArr& sloupce) {
    if (!element) return;
    // The resize drops surplus entries, but kept ones are not cleared, so a field missing from the
    // file keeps its earlier value at that index; a missing element leaves the array as it was.
    sloupce.resize(static_cast<size_t>(ChildCount(element)));
    int index = 0;
    for (pugi::xml_node column : element.children()) NactiSloupec(index++, column, sloupce);
}

void TCteckaKonfigurace::NactiSloupec(int index, pugi::xml_node element, TSloupceArr& sloupce) {
    TSloupce& sloupec = sloupce.at(static_cast<size_t>(index));
    for (pugi::xml_node child : element.children()) {
        if (!HasValue(child)) continue;
        const std::string name = UpperCase(child.name());
        const std::string value = ValueOf(child);
        // Tags match in any case, and unknown ones are ignored; a non-numeric Width becomes 40 and
        // a non-numeric Alignment 0.
        if (name == "FIELDNAME")
            sloupec.FieldName = value;
        else if (name == "DISPLAYLABEL")
            sloupec.DisplayLabel = value;
        else if (name == "DISPLAYFORMAT")
            sloupec.DisplayFormat = value;
        else if (name == "WIDTH")
            sloupec.Width = StrToIntDef(value, 40);
        else if (name == "ALIGNMENT")
            sloupec.Alignment = StrToIntDef(value, 0);
        else if (name == "READONLY")
            sloupec.ReadOnly = IsTrue(value);
    }
}

void TCteckaKonfigurace::NactiFirmy(pugi::xml_node element, TAddrInfoArr& firmy) {
    if (!element) return;
    firmy.resize(static_cast<size_t>(ChildCount(element)));
    int index = 0;
    for (pugi::xml_node company : element.children()) NactiFirmu(index++, company, firmy);
}

void TCteckaKonfigurace::NactiFirmu(int index, pugi::xml_node element, TAddrInfoArr& firmy) {
    TAdrInfo& firma = firmy.at(static_cast<size_t>(index));
    // Unlike a column, each company starts empty, so absent fields are blank; a non-numeric ID
    // falls back to the company's position.
    firma = TAdrInfo{};
    for (pugi::xml_node child : element.children()) {
        if (!HasValue(child)) continue;
        const std::string name = UpperCase(child.name());
        const std::string value = ValueOf(child);
        if (name == "ID")
            firma.ID = StrToIntDef(value, index);
        else if (name == "OZNACENI")
            firma.Oznaceni = value;
        else if (name == "JMENO")
            firma.Jmeno = value;
        else if (name == "JMENO2")
            firma.Jmeno2 = value;
        else if (name == "ICO")
            firma.ICO = value;
        else if (name == "DIC")
            firma.DIC = value;
        else if (name == "ULICE")
            firma.Ulice = value;
        else if (name == "OBEC")
            firma.Obec = value;
        else if (name == "PSC")
            firma.PSC = value;
        else if (name == "UCET")
            firma.Ucet = value;
        else if (name == "PROVOZOVNA")
            firma.Provozovna = value;
        else if (name == "TELEFON")
            firma.Telefon = value;
        else if (name == "PRIPONAODESLANEVESKODKY")
            firma.PriponaOdeslaneVeskodky = value;
    }
}

void TCteckaKonfigurace::NactiZaokrouhleniJednotek(pugi::xml_node element) {
    // The list is cleared first, so only the units of this element remain.
    jednotky_.Clear();
    for (pugi::xml_node unit : element.children()) {
        if (!HasValue(unit)) continue;
        const std::string value = ValueOf(unit);
        // "." is read as well as the device's own decimal separator.
        std::string number = value;
        // Example: with a decimal comma, "0.5" is tried as "0,5" and gives 0.5, and the text "0.5"
        // as written is stored under the upper-cased element name.
        std::replace(number.begin(), number.end(), '.', sysutils::DecimalSeparator);
        double step = 0;
        if (!sysutils::TryStrToFloat(number, step)) step = 0;
        // Zero, negative and unparsable steps are dropped.
        if (step > 0) jednotky_.SetValue(UpperCase(unit.name()), value);
    }
}

void TCteckaKonfigurace::NactiNastaveniRidice(pugi::xml_node element) {
    NactiSloupce(element.child("DokladySloupce"), konfigurace_.DokladySloupce);
    NactiSloupce(element.child("ObalKontoSloupce"), konfigurace_.ObalKontoSloupce);
    NactiSloupce(element.child("VraceneObalySloupce"), konfigurace_.VraceneObalySloupce);
    // Every child of the driver block, the column blocks included, also goes through NactiPolozku.
    for (pugi::xml_node child : element.children()) NactiPolozku(child);
}

// Matching here and in KodovaniZTextu is exact and case-sensitive; any other text gives 0.
int TCteckaKonfigurace::ZpusobTiskuZTextu(const std::string& text) {
    if (text == "RAW") return 1;
    if (text == "BITMAP") return 2;
    return 0;
}

int TCteckaKonfigurace::KodovaniZTextu(const std::string& text) {
    if (text == "LATIN2") return 1;
    if (text == "KAMENICKY") return 2;
    if (text == "WIN1250") return 3;
    if (text == "UTF8") return 4;
    return 0;
}

void TCteckaKonfigurace::RizeniTiskarnyZTextu(TRizeniTiskarny& rizeni, const std::string& text) {
    rizeni = RizeniTiskarnyPrazdne;
    rizeni = RizeniTiskarnyProTyp(text);
}
