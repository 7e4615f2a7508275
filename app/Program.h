// The whole program: installs the rules and dialogs of the subsystems, creates every form in
// its order, hands the main menu the screens it opens and runs the message loop.
#pragma once

// Returns the program's exit code.
int SpustProgram(int argc, char** argv);
