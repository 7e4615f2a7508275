/*
 * Builds print lines into a vector the caller owns. Text, value and rule lines start with the
 * configured indent and are padded through the data module's DoplnZleva to the line width. The
 * indent and width are copied at construction, so later configuration changes do not reach an
 * existing object. Wrapped text comes from ZalomText joined with CR LF, and PridejText splits it
 * into separate lines.
 */
#include "printing/texts/TiskovyText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/datamodule/DataModule1.h"

namespace tisk {

// Example: "a\r\nb\r\n" gives "a", "b" and an empty last line. A text without CR LF gives one
// line.
void PridejText(std::vector<std::string>& radky, const std::string& text) {
    size_t zacatek = 0;
    for (size_t konec; (konec = text.find("\r\n", zacatek)) != std::string::npos;
         zacatek = konec + 2) {
        radky.push_back(text.substr(zacatek, konec - zacatek));
    }
    radky.push_back(text.substr(zacatek));
}

TiskovyText::TiskovyText(std::vector<std::string>& radky, TDataModule1& modul)
    : radky_(radky),
      modul_(modul),
      odsazeni_(modul.Konfigurace.OdsazeniZleva),
      sirka_(modul.DelkaRadku) {}

void TiskovyText::Text(const std::string& text) {
    radky_.push_back(odsazeni_ + text);
}

void TiskovyText::Prazdny(int pocet) {
    for (int i = 0; i < pocet; ++i) radky_.emplace_back();
}

void TiskovyText::Vpravo(const std::string& text) {
    radky_.push_back(odsazeni_ + modul_.DoplnZleva(text, ' ', sirka_));
}

void TiskovyText::Hodnota(const std::string& popis, const std::string& hodnota, long long k) {
    radky_.push_back(odsazeni_ + popis + modul_.DoplnZleva(hodnota, ' ', SirkaBez(k)));
}

int TiskovyText::SirkaBez(long long k) const {
    const long long sirka = static_cast<long long>(sirka_) - k;
    return static_cast<int>(std::clamp<long long>(sirka, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void TiskovyText::Cara(char znak) {
    radky_.push_back(odsazeni_ + modul_.DoplnZleva(std::string(1, znak), znak, sirka_));
}

void TiskovyText::Zalomeny(const std::string& text) {
    PridejText(radky_, modul_.ZalomText(text));
}

void TiskovyText::TextSeZlomem(const std::string& text) {
    PridejText(radky_, odsazeni_ + text);
}

}  // namespace tisk
