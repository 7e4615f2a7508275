// Conversion of UTF-8 text to CP852 for the printers: the 38 Czech and Slovak letters of the
// lead bytes 0xC3, 0xC4 and 0xC5 become their CP852 byte, everything else passes as the
// printers expect it.
#pragma once

#include <string>
#include <string_view>

// Walks the bytes: a byte other than 0xC3, 0xC4, 0xC5 is copied; such a lead byte takes the
// next byte with it and the pair becomes the letter's CP852 byte, or the second byte alone
// when the pair is none of the 38 letters; a lead byte at the very end is dropped.
std::string Utf8NaLatin2(std::string_view text);
