// The numbering of documents made on the device: the counter in Veskodky.ini [Doklady]
// AutomatickeCislovaniNovychDokladu of the program directory, and the number made from it.
#pragma once

#include <string>

// The counter as stored, 0 when missing. Errors of the file pass on.
int CtiPocitadloDokladu();
// Reads the counter and writes it back raised by one at once; a counter at the largest whole
// number stays there. Errors of the file pass on.
void ZvysPocitadloDokladu();
// The last four characters of the loaded note's number followed by poradi written with at
// least three digits.
std::string CisloDokladuSPoradim(long long poradi);
