// Rounding of amounts and quantities to a multiple of a step, halves away from zero.
#pragma once

// The multiple of step nearest to value, halves away from zero; a step smaller than 1e-10 in
// size counts as 1. Values of -1e20 or less, and NaN, give 0.
double ZaokrouhliNaKrok(double value, double step);
