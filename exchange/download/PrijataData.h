// The received note as the download hands it to the import: its lines, split at CR LF, CR or
// LF, each ended with CR LF (the last one too), rewritten in the same buffer.
#pragma once

#include <string>

void UlozRadkySCRLF(std::string& text);
