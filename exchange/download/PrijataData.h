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

// The parser's options for a received note: line breaks as they stand, no DTD; the text that
// opens an element is kept as the element's value unless the note holds character references
// (which can make such a text empty, and then it must stay a node of its own).
unsigned VolbyParseru(bool bezOdkazuNaZnak);
