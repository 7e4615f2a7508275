#include "exchange/download/PrijataData.h"

void UlozRadkySCRLF(std::string& text) {
    const size_t delka = text.size();
    if (delka == 0) return;
    size_t navic = 0;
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
    const bool konciZlomem = text[delka - 1] == '\n' || text[delka - 1] == '\r';
    if (!konciZlomem) navic += 2;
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
            if (znak == '\n' && cteni > 0 && text[cteni - 1] == '\r') --cteni;
            text[--zapis] = '\n';
            text[--zapis] = '\r';
        } else {
            text[--zapis] = znak;
        }
    }
}
