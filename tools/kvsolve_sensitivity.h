// kvsolve's sensitivity analysis: --vary NAME=LOW:HIGH (a shock) and
// --vary-data R,C=LOW:HIGH (an entered database cell), repeatable, with
// --distribution, --together, --rule, --draws and --seed. The experiment is
// solved at the points of the rule (on every processor) and the JSON gets
// "sensitivity": the rule, the solves, the failed solves and each variable's
// mean, standard deviation and two 95 % intervals. Without --vary or
// --vary-data nothing changes.
#pragma once

#include "experiment.h"
#include "sensitivity.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace kvsolve {

struct TSensitivityArgs {
    std::vector<std::string> Vary;     // NAME=LOW:HIGH
    std::vector<std::string> VaryData; // R,C=LOW:HIGH
    std::string Distribution = "uniform";
    bool Together = false;
    std::string Rule = "stroud";
    std::string Draws; // as typed; empty: the default
    std::string Seed;  // as typed; empty: the default
};

void AddSensitivityOptions(CLI::App& app, TSensitivityArgs& args);

// Whether an input varies (--vary or --vary-data).
bool Varies(const TSensitivityArgs& args);

// What is wrong with the options apart from the experiment (the numbers, an
// option without --vary, a format other than json, --mark): the usage error's
// message, or empty.
std::string SensitivityUsageError(const CLI::App& app, const TSensitivityArgs& args,
                                  const std::string& format, bool marking);

// The settings for experiment E (its closure, database and shocks as given)
// and the method; false with the usage error's message in why (a variable
// that is not exogenous, a range that is empty or out of limits).
bool SensitivitySettingsOf(const TSensitivityArgs& args, const kv::TExperimentState& E, int method,
                           kv::TSensitivitySettings& settings, std::string& why);

// Runs the analysis of the experiment (its database, closure and the shocks
// given) on every processor and returns "sensitivity"; failed points are
// also said on err.
nlohmann::ordered_json SensitivityJson(const kv::Data_Real& base, const kv::TClosure& closure,
                                       const kv::Variable_Real& shocks,
                                       const kv::TSensitivitySettings& settings, std::ostream& err);

} // namespace kvsolve
