// The word at the front of a text, as the word wrap of the print texts splits it.
#pragma once

#include <string_view>

// The front of the text up to and including the first byte that is not a digit, an ASCII
// letter or a byte of 128 or more (its separator); the whole text when there is none. The
// first byte is always taken.
std::string_view DalsiSlovo(std::string_view text);
