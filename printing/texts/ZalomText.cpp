// Word wrap of the print texts, counted in bytes: every line starts with the left indent and
// holds at most DelkaRadku bytes after it; a longer word is cut into pieces without indent.
#include "printing/texts/ZalomText.h"

#include "core/datamodule/DataModule1.h"

namespace {

constexpr const char* kKonecRadku = "\r\n";

bool JeZnakSlova(unsigned char znak) {
    return (znak >= '0' && znak <= '9') || (znak >= 'A' && znak <= 'Z') ||
           (znak >= 'a' && znak <= 'z') || znak >= 128;
}

std::string BezKoncuRadku(const std::string& text) {
    std::string vysledek;
    vysledek.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        vysledek += text[i];
    }
    return vysledek;
}

}  // namespace

std::string_view DalsiSlovo(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!JeZnakSlova(static_cast<unsigned char>(text[i]))) return text.substr(0, i + 1);
    }
    return text;
}

std::string TDataModule1::ZalomText(const std::string& text) {
    const std::string& odsazeni = Konfigurace.OdsazeniZleva;
    const std::string zbytek = BezKoncuRadku(text);
    // A width below 1 sets no limit: the whole text stays on one line.
    if (DelkaRadku < 1) return odsazeni + zbytek;
    const size_t sirka = static_cast<size_t>(DelkaRadku);

    std::string vysledek;
    std::string radek;
    auto ukonciRadek = [&] {
        if (!vysledek.empty()) vysledek += kKonecRadku;
        vysledek += odsazeni;
        vysledek += radek;
    };
    std::string_view s = zbytek;
    while (!s.empty()) {
        const std::string_view slovo = DalsiSlovo(s);
        if (slovo.size() > sirka) {
            if (!radek.empty()) ukonciRadek();
            if (!vysledek.empty()) vysledek += kKonecRadku;
            for (size_t i = 0; i < slovo.size(); ++i) {
                vysledek += slovo[i];
                if ((i + 1) % sirka == 0) vysledek += kKonecRadku;
            }
            radek.clear();
        } else if (radek.size() + slovo.size() > sirka) {
            ukonciRadek();
            radek.assign(slovo);
        } else {
            radek += slovo;
        }
        s.remove_prefix(slovo.size());
    }
    ukonciRadek();
    return vysledek;
}
