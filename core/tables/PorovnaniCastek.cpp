#include "core/tables/PorovnaniCastek.h"

#include <cmath>

int PorovnejCastky(double a, double b) {
    // Amounts up to the fields' 999999999.99 keep their difference within a tenth of the step.
    const double rozdil = std::round((a - b) * 1e6);
    return rozdil > 0 ? 1 : rozdil < 0 ? -1 : 0;
}
