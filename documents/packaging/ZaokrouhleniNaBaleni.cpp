// Rounding of returned quantities to the pack size of their unit.
#include <algorithm>
#include <cmath>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// 2^63: the first quotient a 64-bit integer no longer holds.
constexpr double kMezInt64 = 9223372036854775808.0;

}  // namespace

int TDataModule1::Znamenko(double hodnota) {
    return hodnota < 0 ? -1 : 1;
}

double TDataModule1::KrokJednotky(const std::string& jednotka) const {
    if (JednotkyZaokrouhleni.IndexOfName(jednotka) < 0) return 0;
    // The settings reader takes "." as well as the device's separator; so does the rounding.
    std::string text = JednotkyZaokrouhleni.Values(jednotka);
    std::replace(text.begin(), text.end(), '.', sysutils::DecimalSeparator);
    double krok = 0;
    if (!sysutils::TryStrToFloat(text, krok)) return 0;
    return krok;
}

double TDataModule1::ZaokrouhliNaBaleni(double mnozstvi, const std::string& jednotka) {
    const double krok = KrokJednotky(jednotka);
    if (krok == 0) return mnozstvi;
    const double podil = std::fabs(mnozstvi / krok) + 0.5;
    if (!(podil < kMezInt64)) {
        throw sysutils::Exception("Množství " + sysutils::FloatToStr(mnozstvi) +
                                  " nelze zaokrouhlit na balení " + sysutils::FloatToStr(krok) +
                                  ".");
    }
    const int64_t baleni = static_cast<int64_t>(podil);
    return Znamenko(mnozstvi) * krok * static_cast<double>(baleni) + 0.0;  // never -0
}
