// The program directory: where the program keeps all its files.
#pragma once

#include <string>

// The directory VESKODKY_HOME names, else the directory of the program file; with one
// trailing '/'.
std::string UrciAdresarProgramu();

// Why the directory cannot serve as the program directory (missing, not a directory, not
// writable), in the program's words; empty when it can.
std::string ZavadaAdresareProgramu(const std::string& adresar);
