// The digest login's answer: the challenge with the password and the user name inserted,
// hashed with MD5.
#pragma once

#include <string>

// Inserts text into target before the 1-based position: a position below 1 inserts at the
// start, one beyond the end appends, an empty text inserts nothing.
void VlozText(const std::string& text, std::string& cil, long pozice);

// The 16 raw MD5 bytes of the challenge with the password inserted at its length - 4 and then
// the user name at position 5.
std::string OdpovedNaVyzvu(const std::string& vyzva, const std::string& uzivatel,
                           const std::string& heslo);
