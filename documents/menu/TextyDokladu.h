// What the document screens show of the current document: address lines, the remaining amount,
// the customer's address selected in DBAdresy, and whether its packaging may still change.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace dbf {
class TDbf;
}

// The values of the fields of the current record joined with ", "; an empty value keeps its
// separators.
std::string SpojPole(dbf::TDbf& tabulka, std::initializer_list<const char*> pole);
// The remaining amount rounded to whole crowns, in the general number format, + " Kč".
std::string TextZbyvaZaplatit(dbf::TDbf& doklad);
// When the current document has a customer (IDADRESY 0 or more), DBAdresy is filtered to it.
void VyberAdresuDokladu();
// Reads with DBAdresy on the current document's customer, then puts the filter of DBAdresy back
// as it was (a refresh shows the customer but leaves the selection to the screens that own it).
std::string CtiAdresuDokladu(const std::function<std::string()>& cti);
// Not closed, and not sent while PoOdeslaniUzavrit is on.
bool OtevrenProZmenyObalu();
