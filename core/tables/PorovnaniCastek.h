// Amounts and quantities compared with the limits of the rules. They are stored with two
// decimals, and a sum or difference of them carries binary noise (100 - 99.991 is
// 0.009000000000000341); compared at a millionth, a value that lies on a limit stays on it
// whatever the amounts around it, and a value a millionth or more past it is past it.
#pragma once

// -1, 0 or 1 as a is below, equal to or above b, taken at a millionth.
int PorovnejCastky(double a, double b);

// a > b, taken at a millionth.
inline bool Prevysuje(double a, double b) { return PorovnejCastky(a, b) > 0; }
// a >= b, taken at a millionth.
inline bool Dosahuje(double a, double b) { return PorovnejCastky(a, b) >= 0; }
