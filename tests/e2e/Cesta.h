// The scenarios of the end-to-end road, each a script that works the program's windows from
// the script thread. A scenario that ends with the program's own close returns; one that stops
// the program hard kills its own process at the point it names.
#pragma once

#include <string>

#include "tests/e2e/Ovladac.h"

namespace e2e {

// What the parent test hands a scenario through the environment.
struct Prostredi {
    std::string adresar;    // the program directory, with a trailing '/'
    std::string uploady;    // the directory the server stores uploads in, with '/'
    std::string firma;      // the company of the connection preset
    std::string cisloVeskodky;
};

Prostredi ProstrediZPromennych();

// Runs the named scenario; throws KrokSelhal or std::exception on a failed step.
void SpustScenar(const std::string& jmeno, Ovladac& o, const Prostredi& p);

}  // namespace e2e
