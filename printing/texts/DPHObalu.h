// The VAT of returned packaging by rate, as the invoice supplement sums it up.
#pragma once

#include <vector>

// One packaging VAT rate: the running total (VAT included) and the tax it contains.
struct TDPHObaly {
    double Procento = 0;
    double Dan = 0;
    double Celkem = 0;
};
using TDPHObalyArr = std::vector<TDPHObaly>;

// Adds cena x vraceno to the entry of the rate (rates closer than 0.0001 share one, which
// takes the later rate; a new rate gets a new entry at the end) and recomputes its tax from
// the whole total: the base is the total less VAT rounded to 0.01.
void PrictiDPHObalu(TDPHObalyArr& sazby, double procDPH, double cenaKAR, double vraceno);
// The first entry whose rate is closer than 0.01 to procento, or -1.
int NajdiSazbu(const TDPHObalyArr& sazby, double procento);
