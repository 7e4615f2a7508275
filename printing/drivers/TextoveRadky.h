// The lines of a print text as the printers take them: joined into one text, every line
// followed by CR LF, and split again at CR LF, CR or LF, so that a line holding line breaks of
// its own becomes several lines and its empty lines stay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A final line break adds no empty line; empty lines inside stay; an empty text has no lines.
std::vector<std::string> RozdelNaRadky(std::string_view text);
// The lines as one text, every line followed by CR LF.
std::string TextRadku(const std::vector<std::string>& radky);
// The lines as the printers print them: RozdelNaRadky of TextRadku.
std::vector<std::string> TiskoveRadky(const std::vector<std::string>& radky);
