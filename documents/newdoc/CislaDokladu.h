// Document numbers as the new-document form takes them: the text of a number, and whether a
// document of the loaded note already has it.
#pragma once

#include <string>

// The largest CisloDokl: the field holds ten digits.
inline constexpr long long kNejvyssiCisloDokladu = 9999999999;

// The whole number of a text of digits only; false for any other text or one above
// kNejvyssiCisloDokladu.
bool CteniCislaDokladu(const std::string& text, long long& cislo);

// True when a document of any type and year has the number. Reads DBDoklad's file through
// the spare table DbX.
bool ExistujeCisloDokladu(long long cislo);
