// The load error text of the printer libraries.
#pragma once

#include <string>

// "Nenalezena DLL knihovna " + path + ", nebo její součást."
inline std::string ChybaNacteniKnihovny(const std::string& cesta) {
    return "Nenalezena DLL knihovna " + cesta + ", nebo její součást.";
}
