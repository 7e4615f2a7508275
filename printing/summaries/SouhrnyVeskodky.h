// The two run summaries of the delivery note that the main menu prints: the returned packaging
// and the cash collected per document, as one block or one block per company of the list.
#pragma once

#include <string>
#include <vector>

struct MainMenuLinks;

// Appends the returned-packaging summary. Leaves DBVraceneObaly unfiltered on its summary
// index and on its first row.
void SeznamVracenychObalu(std::vector<std::string>& radky);
// Appends the cash-collection summary. Leaves DBDoklad on the index "Poradi".
void VyberHotovosti(std::vector<std::string>& radky);

// Hands both summaries to the main menu.
void PripojSouhrny(MainMenuLinks& odkazy);
