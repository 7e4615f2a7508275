// The program entry: the single-instance rule, the data module, the main menu and the other
// forms in their order, the message loop, and the end of the program.
#pragma once

#include <functional>

#include "core/app/MainMenuLinks.h"

// The forms of the later subsystems as the program entry creates and frees them.
struct OstatniFormulare {
    // Creates the twelve forms after the main menu, in their order, all hidden.
    std::function<void()> Vytvor;
    // The screens the main menu opens, once they exist.
    std::function<MainMenuLinks()> Odkazy;
    // Frees them again.
    std::function<void()> Zrus;
};

// Name of the token that only one running instance holds.
inline constexpr const char* kJmenoInstance = "VarevizoDID";

// True when this process now holds the single-instance token (free or abandoned); the token
// is kept until the process ends.
bool JedinaInstance();

// Runs the program; returns the exit code. A second start hands over to the running program
// (message 0x401 to the window titled "Veskodky") and ends at once with 0; an unusable
// program directory ends the program with a message and 1. SIGTERM and SIGINT end it as
// "Konec" does, without the question (lcl::TApplication::RequestEnd).
int HlavniProgram(int argc, char** argv, const OstatniFormulare& formulare);
