/*
 * Formats money, quantities and VAT rates with FormatFloat masks. The trimmed variants remove any
 * blanks the mask leaves at either end, for values that are not right-aligned.
 */
#include "printing/texts/MaskyCisel.h"

#include "platform/sysutils/SysUtils.h"

namespace tisk {

std::string Castka(double hodnota) {
    return sysutils::FormatFloat("### ##0.00", hodnota);
}
std::string Mnozstvi(double hodnota) {
    return sysutils::FormatFloat("### ##0.##", hodnota);
}
std::string Sazba(double hodnota) {
    return sysutils::FormatFloat("#0.##", hodnota);
}

std::string CastkaOrezana(double hodnota) {
    return sysutils::Trim(Castka(hodnota));
}
std::string MnozstviOrezane(double hodnota) {
    return sysutils::Trim(Mnozstvi(hodnota));
}

}  // namespace tisk
