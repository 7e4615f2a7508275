/*
 * Connects both summaries to the main menu links as functions that fill a fresh vector and return
 * its lines.
 */
#include "core/app/MainMenuLinks.h"
#include "printing/summaries/SouhrnyVeskodky.h"

void PripojSouhrny(MainMenuLinks& odkazy) {
    odkazy.SeznamVracenychObalu = [] {
        std::vector<std::string> radky;
        SeznamVracenychObalu(radky);
        return radky;
    };
    odkazy.VyberHotovosti = [] {
        std::vector<std::string> radky;
        VyberHotovosti(radky);
        return radky;
    };
}
