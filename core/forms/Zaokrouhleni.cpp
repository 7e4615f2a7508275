#include "core/forms/Zaokrouhleni.h"

#include <cmath>

double ZaokrouhliNaKrok(double value, double step) {
    if (std::fabs(step) < 1e-10) step = 1.0;
    double result;
    if (value > 0 && value < 1e20) {
        result = std::trunc(value / step + 0.5) * step;
    } else if (value > -1e20) {
        // Takes zero, the negative values and also every value of 1e20 or more.
        result = std::trunc(value / step - 0.5) * step;
    } else {
        return 0.0;
    }
    return result + 0.0;  // a zero result is +0, never -0
}
