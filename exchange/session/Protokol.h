// The bytes of the server protocol: its constants, the three requests and the reading of the
// length reply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int VychoziPort = 4567;
inline constexpr int VelikostOdpovedi = 255;  // one read of a short reply or the length reply
inline constexpr int VelikostBloku = 8192;    // one read of a body piece
inline constexpr std::string_view ZadostOKodovanyLogin = "$$$LOGIN$$$";
inline constexpr std::string_view PrijatyKodPrihlaseni = "00";
inline constexpr std::string_view PotvrzeniServeru{"0\0", 2};  // acknowledgement
inline constexpr std::string_view OdmitnutaVyzva{"1\0", 2};    // digest challenge of a refusal

// "GETXMLFILE: Veskodka" + the note number as typed, + " /DELETE" when the server is to
// delete the note once sent.
std::string PozadavekVeskodky(const std::string& cisloVeskodky, bool smazatPoNacteni);

// "GETXMLFILE: " + the settings file's base name + ".XML".
std::string PozadavekNastaveni(const std::string& souborNastaveni);

// "SENDFILE: " TAB size TAB name TAB byte sum NUL.
std::string PozadavekOdeslani(uint64_t velikost, const std::string& jmenoSouboru,
                              const std::string& soucetBajtu);

// The count of a length reply: the decimal integer before the first NUL; 0 for a reply
// without NUL, without a number, or with anything else before the NUL.
int DelkaZOdpovedi(std::string_view odpoved);

// The port number of the port setting: its integer value, 4567 for an empty or non-numeric
// text, cut to its low 16 bits.
uint16_t PortServeru(const std::string& port);
