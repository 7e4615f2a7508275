// The 48 rows of the letter table as UTF-8 letters with their plain letters, in row order.
#pragma once

#include <array>
#include <string>

struct RowLetter {
    const char* utf8;
    char plain;
};

inline constexpr std::array<RowLetter, 48> kRowLetters = {{
    {"Á", 'A'}, {"á", 'a'}, {"Ä", 'A'}, {"ä", 'a'}, {"Č", 'C'},      {"č", 'c'},    {"Ď", 'D'},
    {"ď", 'd'}, {"É", 'E'}, {"é", 'e'}, {"Ě", 'E'}, {"ě", 'e'},      {"Ë", 'E'},    {"ë", 'e'},
    {"Í", 'I'}, {"í", 'i'}, {"Ĺ", 'L'}, {"ĺ", 'l'}, {"Ľ", 'L'},      {"ľ", 'l'},    {"Ň", 'N'},
    {"ň", 'n'}, {"Ó", 'O'}, {"ó", 'o'}, {"Ö", 'O'}, {"ö", 'o'},      {"Ô", 'O'},    {"ô", 'o'},
    {"Ř", 'R'}, {"ř", 'r'}, {"Ŕ", 'R'}, {"ŕ", 'r'}, {"Š", 'S'},      {"š", 's'},    {"Ť", 'T'},
    {"ť", 't'}, {"Ú", 'U'}, {"ú", 'u'}, {"Ů", 'U'}, {"ů", 'u'},      {"Ü", 'U'},    {"ü", 'u'},
    {"Ý", 'Y'}, {"ý", 'y'}, {"Ž", 'Z'}, {"ž", 'z'}, {"\u00A0", ' '}, {"§", '\xDF'},
}};

inline constexpr int kLetterRows = 46;  // rows 47 and 48 are the no-break space and section sign
