// The number masks of the print texts, written with the current decimal separator.
#pragma once

#include <string>

namespace tisk {

std::string Castka(double hodnota);    // money, "### ##0.00"
std::string Mnozstvi(double hodnota);  // quantity, "### ##0.##"
std::string Sazba(double hodnota);     // VAT rate, "#0.##"

// The same, without the characters of code 32 or below at both ends.
std::string CastkaOrezana(double hodnota);
std::string MnozstviOrezane(double hodnota);

}  // namespace tisk
