// The received note's line breaks as the import stores them: every line break (CR LF, CR or
// LF) becomes CR LF.
#pragma once

#include <string>
#include <string_view>

// The whole received text as lines, each ended with CR LF (the last one too), rewritten in the
// same buffer.
void UlozRadkySCRLF(std::string& text);

// True when the note holds a character reference ("&#..."), which may stand for a line break
// that is no received line break and so must stay as it is.
bool ObsahujeOdkazNaZnak(std::string_view note);
