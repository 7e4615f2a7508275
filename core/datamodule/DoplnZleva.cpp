// Padding on the left, counted in characters of the UTF-8 text.
#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

std::string TDataModule1::DoplnZleva(const std::string& text, char znak, int32_t sirka) {
    const size_t delka = sysutils::Utf8Length(text);
    if (sirka <= 0 || delka >= static_cast<size_t>(sirka)) return text;
    std::string vysledek(static_cast<size_t>(sirka) - delka, znak);
    vysledek += text;
    return vysledek;
}
