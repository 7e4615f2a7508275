// A field from a value element of the note, converted by the field's kind.
#include <algorithm>
#include <cmath>

#include "exchange/download/FormNactiVesk.h"
#include "exchange/download/PrijataData.h"
#include "platform/dbf/Field.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// The text without its blanks; in bez when it has any.
std::string_view BezMezer(std::string_view text, std::string& bez) {
    if (text.find(' ') == std::string_view::npos) return text;
    bez.clear();
    for (char c : text)
        if (c != ' ') bez += c;
    return bez;
}

// "." or the device's decimal separator; 0 when the text is no number.
double DesetinneCislo(std::string_view text) {
    double hodnota = 0;
    const bool precteno = sysutils::TryStrToFloat(text, hodnota, '.') ||
                          sysutils::TryStrToFloat(text, hodnota, sysutils::DecimalSeparator);
    return precteno && std::isfinite(hodnota) ? hodnota : 0.0;
}

// The value of the element's first child node when it is text (text that opens an element is
// mostly kept as the element's own value instead).
std::string_view TextUzlu(pugi::xml_node prvni) {
    const pugi::xml_node_type typ = prvni.type();
    if (typ == pugi::node_pcdata || typ == pugi::node_cdata) return prvni.value();
    return {};
}

bool MaZlomRadku(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

}  // namespace

void TFormNactiVesk::NastavPoleZUzlu(dbf::TField* pole, pugi::xml_node uzel) {
    if (pole == nullptr) return;
    std::string_view text = uzel.value();
    if (text.empty()) {
        const pugi::xml_node prvni = uzel.first_child();
        if (!prvni) return;
        text = TextUzlu(prvni);
    }
    std::string prevedeny;
    if (zlomyVHodnotach_ && MaZlomRadku(text)) {
        prevedeny = sysutils::CrLfBreaks(text);
        text = prevedeny;
    }
    std::string bez;
    switch (pole->DataType()) {
        case dbf::TFieldType::ftInteger: {
            int hodnota = 0;
            if (sysutils::SameText(text, "TRUE"))
                hodnota = 1;
            else if (!sysutils::SameText(text, "FALSE") &&
                     !sysutils::TryStrToInt(BezMezer(text, bez), hodnota))
                hodnota = 0;
            pole->SetAsInteger(hodnota);
            break;
        }
        case dbf::TFieldType::ftLargeint:
            pole->SetAsString(text);
            break;
        case dbf::TFieldType::ftFloat: {
            // Most received amounts are already written as the field stores them.
            const std::string_view cislo = BezMezer(text, bez);
            if (!pole->SetAsStoredNumberText(cislo)) pole->SetAsFloat(DesetinneCislo(cislo));
            break;
        }
        case dbf::TFieldType::ftDate: {
            if (text.find("00") != std::string_view::npos) break;
            sysutils::TDateTime datum = 0;
            if (!sysutils::TryStrToDate(BezMezer(text, bez), datum)) datum = 0;
            pole->SetAsDateTime(datum);
            break;
        }
        case dbf::TFieldType::ftBoolean:
            pole->SetAsBoolean(sysutils::SameText(text, "TRUE"));
            break;
        default:
            // The field keeps the whole characters that fit its width.
            pole->SetAsString(text);
            break;
    }
}
