// Comparing stored solutions: a variable's result in one solution set against
// its result in a base solution, as a difference of the two percentage
// changes or as the per cent by which the two levels differ.
#pragma once

#include "variables.h"

#include <cstdint>
#include <optional>

namespace kv {

enum class TDifferenceKind : std::uint8_t {
    // value - base: percentage points (delB, a change in money units, in
    // those units).
    Points,
    // The per cent by which the variable's level in the solution differs from
    // its level in the base: 100 (value - base) / (100 + base). delB, which
    // is no percentage change, as Points.
    Percent,
};

// The difference of value from base for variable v; none where a per cent of
// the base's level means nothing (the base's level is zero or below, base <=
// -100) and where the difference is beyond the numbers a double holds.
std::optional<double> ResultDifference(Variable v, double value, double base, TDifferenceKind kind);

} // namespace kv
