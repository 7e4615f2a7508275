// The program's entry point.
#include "app/Program.h"
#include "platform/lcl/Application.h"

int main(int argc, char** argv) {
    const int kod = SpustProgram(argc, argv);
    // Ended in order at the system's request: the process ends by that signal, so that its
    // caller sees why (a shell script stops after Ctrl+C).
    lcl::Application.EndBySignal();
    return kod;
}
