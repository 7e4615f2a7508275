/*
 * Builds the summary blocks from the company list and writes the header that starts each block.
 */
#include "printing/summaries/BlokySouhrnu.h"

#include "platform/sysutils/SysUtils.h"

std::vector<TBlokSouhrnu> BlokySouhrnu(const TAddrInfoArr& firmy, bool podleFirmy) {
    std::vector<TBlokSouhrnu> bloky;
    if (firmy.empty()) return bloky;
    if (!podleFirmy) {
        bloky.push_back({&firmy.front(), false});
        return bloky;
    }
    // The blocks point into firmy, so the list must outlive them.
    for (const TAdrInfo& firma : firmy) bloky.push_back({&firma, true});
    return bloky;
}

void ZahlaviBloku(tisk::TiskovyText& text, const std::string& titulek,
                  const std::string& vystredeny, const std::string& ridic, const TAdrInfo& firma) {
    text.Text(titulek);
    // Centring uses (width − length) / 2 spaces. A width of 32 and a 12-byte text give 10 spaces;
    // a text wider than the line gets none.
    const long long mezery =
        (static_cast<long long>(text.Sirka()) - static_cast<long long>(vystredeny.size())) / 2;
    text.Text(std::string(mezery > 0 ? static_cast<size_t>(mezery) : 0, ' ') + vystredeny);
    text.Text("Řidič: " + ridic);
    text.Text(sysutils::DateTimeToStr(sysutils::Now()));
    text.Prazdny();
    text.Text("Pro firmu:");
    // Empty address lines are skipped.
    for (const std::string* radek : {&firma.Jmeno, &firma.Jmeno2, &firma.Ulice, &firma.Obec}) {
        if (!radek->empty()) text.Text(*radek);
    }
    text.Prazdny();
}
