#include "comparison.h"

#include <cmath>

namespace kv {

std::optional<double> ResultDifference(Variable v, double value, double base,
                                       TDifferenceKind kind) {
    if (kind == TDifferenceKind::Points || v == DelB) {
        const double difference = value - base;
        return std::isfinite(difference) ? std::optional(difference) : std::nullopt;
    }
    const double level = 100.0 + base;
    if (!(level > 0.0)) {
        return std::nullopt;
    }
    const double percent = 100.0 * (value - base) / level;
    if (!std::isfinite(percent)) {
        return std::nullopt; // a level next to zero: no per cent that a grid can show
    }
    return percent;
}

} // namespace kv
