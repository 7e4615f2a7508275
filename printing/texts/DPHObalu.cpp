/*
 * Sums the value of returned packaging for each VAT rate and finds the entry for a rate. Each
 * addition recomputes the tax from the whole running total, so the tax is not a sum of rounded
 * per-row taxes.
 */
#include "printing/texts/DPHObalu.h"

#include <cmath>

#include "core/forms/Zaokrouhleni.h"

void PrictiDPHObalu(TDPHObalyArr& sazby, double procDPH, double cenaKAR, double vraceno) {
    TDPHObaly* sazba = nullptr;
    for (TDPHObaly& polozka : sazby) {
        if (std::fabs(polozka.Procento - procDPH) < 0.0001) {
            sazba = &polozka;
            break;
        }
    }
    if (sazba == nullptr) sazba = &sazby.emplace_back();
    sazba->Procento = procDPH;
    sazba->Celkem += cenaKAR * vraceno;
    // Example: a total of 121 at 21 % gives a base of 100.00 and a tax of 21.00.
    sazba->Dan =
        sazba->Celkem - ZaokrouhliNaKrok(sazba->Celkem * 100 / (100 + sazba->Procento), 0.01);
}

int NajdiSazbu(const TDPHObalyArr& sazby, double procento) {
    for (size_t i = 0; i < sazby.size(); ++i) {
        if (std::fabs(sazby[i].Procento - procento) < 0.01) return static_cast<int>(i);
    }
    return -1;
}
