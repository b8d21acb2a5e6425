// kvsolve --compare: every stored solution of an experiment file set against
// one of them, the base, as the Results page's difference view shows them.
#pragma once

#include "variables.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kvsolve {

// The "differences" of the solutions in S from the first one titled base:
// {"base": TITLE, "base_solution": its place (1..), "solutions": [{"title",
// "method", "points": {VARIABLE: value - base}, "percent": {VARIABLE: by how
// many per cent the level differs from the base's, null where the base's
// level is zero or below}}]} for each other solution in store order. None,
// with the reason in why, when no solution has that title.
std::optional<nlohmann::ordered_json> DifferencesJson(const kv::TSolutionStore& S,
                                                      const std::string& base, std::string& why);

} // namespace kvsolve
