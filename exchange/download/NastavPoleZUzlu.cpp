// A field from a value element of the note, converted by the field's kind.
#include <algorithm>
#include <cmath>

#include "exchange/download/FormNactiVesk.h"
#include "platform/dbf/Field.h"
#include "platform/sysutils/SysUtils.h"

namespace {

std::string BezMezer(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// "." or the device's decimal separator; 0 when the text is no number.
double DesetinneCislo(const std::string& text) {
    double hodnota = 0;
    bool precteno;
    {
        sysutils::DecimalSeparatorScope tecka('.');
        precteno = sysutils::TryStrToFloat(text, hodnota);
    }
    if (!precteno) precteno = sysutils::TryStrToFloat(text, hodnota);
    return precteno && std::isfinite(hodnota) ? hodnota : 0.0;
}

std::string_view TextUzlu(pugi::xml_node uzel) {
    const pugi::xml_node prvni = uzel.first_child();
    if (prvni.type() == pugi::node_pcdata || prvni.type() == pugi::node_cdata) return prvni.value();
    return {};
}

}  // namespace

std::string TFormNactiVesk::OrizniNeuplneUTF8(const std::string& text) {
    const size_t n = text.size();
    if (n >= 2 && static_cast<unsigned char>(text[n - 1]) >= 0x80 &&
        static_cast<unsigned char>(text[n - 2]) < 0x80)
        return text.substr(0, n - 1);
    return text;
}

void TFormNactiVesk::NastavPoleZUzlu(dbf::TField* pole, pugi::xml_node uzel) {
    if (pole == nullptr || !uzel.first_child()) return;
    const std::string_view text = TextUzlu(uzel);
    switch (pole->DataType()) {
        case dbf::TFieldType::ftInteger: {
            const std::string velkymi = sysutils::UpperCase(text);
            int hodnota = 0;
            if (velkymi == "TRUE")
                hodnota = 1;
            else if (velkymi != "FALSE" && !sysutils::TryStrToInt(BezMezer(text), hodnota))
                hodnota = 0;
            pole->SetAsInteger(hodnota);
            break;
        }
        case dbf::TFieldType::ftLargeint:
            pole->SetAsString(std::string(text));
            break;
        case dbf::TFieldType::ftFloat:
            pole->SetAsFloat(DesetinneCislo(BezMezer(text)));
            break;
        case dbf::TFieldType::ftDate: {
            if (text.find("00") != std::string_view::npos) break;
            sysutils::TDateTime datum = 0;
            if (!sysutils::TryStrToDate(BezMezer(text), datum)) datum = 0;
            pole->SetAsDateTime(datum);
            break;
        }
        case dbf::TFieldType::ftBoolean:
            pole->SetAsBoolean(sysutils::UpperCase(text) == "TRUE");
            break;
        default: {
            // What the field keeps (its width in bytes, trailing blanks dropped), without a
            // lead byte cut off from its sequence.
            std::string_view ulozeno = text.substr(0, static_cast<size_t>(pole->Size()));
            while (!ulozeno.empty() && (ulozeno.back() == ' ' || ulozeno.back() == '\0'))
                ulozeno.remove_suffix(1);
            pole->SetAsString(OrizniNeuplneUTF8(std::string(ulozeno)));
            break;
        }
    }
}
