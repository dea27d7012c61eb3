#pragma once

namespace spans {

// The three report lines, one per measured phase, in the order they are
// printed. Each has one conversion, the phase's seconds: "%lf" gives six
// decimals, and a clock set back during the phase a negative figure.
inline constexpr char kInputLine[] = "Potrebno za ulaz: %lfs\n";
inline constexpr char kBackwardScanLine[] = "Neoptimizovano vrijeme: %lfs\n";
inline constexpr char kStackPassLine[] = "Optimizovano vrijeme: %lfs\n";

}  // namespace spans
