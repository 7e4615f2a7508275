/*
 * Splits text into lines at CR, LF or CR LF, and joins lines back into one text with CR LF after
 * each line.
 */
#include "printing/drivers/TextoveRadky.h"

std::vector<std::string> RozdelNaRadky(std::string_view text) {
    std::vector<std::string> radky;
    size_t zacatek = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        radky.emplace_back(text.substr(zacatek, i - zacatek));
        // CR LF counts as one break, so "a\r\n\r\nb" splits into "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        zacatek = ++i;
    }
    if (zacatek < text.size()) radky.emplace_back(text.substr(zacatek));
    return radky;
}

std::string TextRadku(const std::vector<std::string>& radky) {
    std::string text;
    for (const std::string& radek : radky) text += radek + "\r\n";
    return text;
}

std::vector<std::string> TiskoveRadky(const std::vector<std::string>& radky) {
    return RozdelNaRadky(TextRadku(radky));
}
