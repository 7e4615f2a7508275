// Splitting a text into lines at CR LF, CR or LF, the way the printer drivers need it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A final line break adds no empty line; empty lines inside stay; an empty text has no lines.
std::vector<std::string> RozdelNaRadky(std::string_view text);
