// Amounts and quantities of the packaging rules are stored with two decimals; a difference
// smaller than this is the binary noise of adding them, not a difference.
#pragma once

inline constexpr double kSumCastek = 1e-6;
