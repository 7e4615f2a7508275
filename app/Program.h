// The whole program: installs the rules and dialogs of the subsystems, creates every form in
// its order, hands the main menu the screens it opens and runs the message loop.
#pragma once

#include "core/app/MainMenuLinks.h"

// Returns the program's exit code.
int SpustProgram(int argc, char** argv);

// The steps of SpustProgram, for tests that build the program's screens themselves: the rules
// and dialogs of the subsystems (before the data module is created), the forms after the main
// menu in their order, the main menu's links to them, and the forms freed again.
void InstalujSluzby();
void VytvorFormulare();
MainMenuLinks OdkazyHlavnihoMenu();
void ZrusFormulare();
