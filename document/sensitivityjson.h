// The "sensitivity" part of an experiment file: how the sensitivity analysis
// is set up (the inputs that vary with their ranges, the distribution, the
// rule, the draws and seed, the method), written as JSON and read back
// strictly (every field checked), for the experiment file's reader and
// writer.
#pragma once

#include "sensitivity.h"
#include "text.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kv {

// A refused sensitivity part: where in the file, and why.
struct TSensitivityProblem {
    std::string Place;
    TText Reason; // marked KV_TEXT_NOOP (model/text.h)
};

nlohmann::ordered_json SensitivityToJson(const TSensitivitySettings& settings);

// Reads the part found at place ("sensitivity"); a field that is not what it
// should be throws TSensitivityProblem. Whether a shock's variable is
// exogenous is the closure's business at the time of the analysis, not the
// file's.
TSensitivitySettings SensitivityFromJson(const nlohmann::json& value, const std::string& place);

// The names in the file and on kvsolve's command line: "uniform",
// "triangular"; "stroud", "montecarlo".
const char* DistributionName(TDistribution distribution);
const char* RuleName(TSensitivityRule rule);

} // namespace kv
