/*
 * Rewrites a received text so every line break is CR LF and the text ends with one. The string
 * grows once and is then filled from the back. A text without any CR takes a faster path that
 * moves whole LF-ended lines with one memmove each. The note's text is also checked for character
 * references, and the result picks the pugixml parse options.
 */
#include "exchange/download/PrijataData.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace {

// Lines ended with LF alone, the common case: whole lines move with one copy each.
void RozsirLF(std::string& text, size_t pocetLF) {
    const size_t delka = text.size();
    // The caller guarantees a non-empty text, because UlozRadkySCRLF returns early on an empty
    // string.
    const bool konciZlomem = text[delka - 1] == '\n';
    // Each LF gains one CR, and a text that does not end with a break gets a CR LF added. For
    // example, "a\nb" gains 3 bytes and becomes "a\r\nb\r\n".
    const size_t navic = pocetLF + (konciZlomem ? 0 : 2);
    text.resize(delka + navic);
    char* data = text.data();
    size_t zapis = delka + navic;
    size_t konec = delka;  // end of the part not yet moved
    if (!konciZlomem) {
        data[--zapis] = '\n';
        data[--zapis] = '\r';
    }
    while (konec > 0) {
        // This searches backwards only within the part not yet moved, so the LF found ends the
        // previous line.
        const void* lf = ::memrchr(data, '\n', konec);
        const size_t zacatek =
            lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : 0;
        const size_t kus = konec - zacatek;
        zapis -= kus;
        std::memmove(data + zapis, data + zacatek, kus);
        // The first line has no break in front of it, so nothing is written before it.
        if (zacatek == 0) break;
        data[--zapis] = '\n';
        data[--zapis] = '\r';
        // The LF itself is skipped, because the CR LF just written replaces it.
        konec = zacatek - 1;
    }
}

}  // namespace

void UlozRadkySCRLF(std::string& text) {
    const size_t delka = text.size();
    if (delka == 0) return;
    // With no CR present, every break is a lone LF, so the count of LFs alone gives the growth.
    if (std::find(text.begin(), text.end(), '\r') == text.end()) {
        RozsirLF(text, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
        return;
    }
    size_t navic = 0;
    // A CR LF pair stays the same length, while a lone CR or a lone LF grows by one byte. For
    // example, "a\rb\r\n" needs 1 extra byte.
    for (size_t i = 0; i < delka; ++i) {
        if (text[i] == '\r') {
            if (i + 1 < delka && text[i + 1] == '\n')
                ++i;
            else
                ++navic;
        } else if (text[i] == '\n') {
            ++navic;
        }
    }
    // A text that already ends in a CR or an LF gets no added break; a trailing lone CR is still
    // widened by the loop below.
    const bool konciZlomem = text[delka - 1] == '\n' || text[delka - 1] == '\r';
    if (!konciZlomem) navic += 2;
    // When navic is 0, every break is already CR LF and the text ends with one, so the text stays
    // as it is.
    if (navic == 0) return;

    // Filled from the back: the write position never overtakes the read position.
    text.resize(delka + navic);
    size_t zapis = delka + navic;
    size_t cteni = delka;
    if (!konciZlomem) {
        text[--zapis] = '\n';
        text[--zapis] = '\r';
    }
    while (cteni > 0) {
        const char znak = text[--cteni];
        if (znak == '\n' || znak == '\r') {
            // Reading backwards, an LF with a CR before it is one break and is written once.
            if (znak == '\n' && cteni > 0 && text[cteni - 1] == '\r') --cteni;
            text[--zapis] = '\n';
            text[--zapis] = '\r';
        } else {
            text[--zapis] = znak;
        }
    }
}

bool ObsahujeOdkazNaZnak(std::string_view note) {
    return note.find("&#") != std::string_view::npos;
}

unsigned VolbyParseru(bool bezOdkazuNaZnak) {
    // Without parse_eol, pugixml leaves CR LF as written instead of turning it into LF.
    const unsigned volby = pugi::parse_default & ~pugi::parse_eol;
    return bezOdkazuNaZnak ? volby | pugi::parse_embed_pcdata : volby;
}
