/*
 * Turns the sensitivity options into solver settings and the finished analysis into JSON, in an
 * order the caller must follow. AddSensitivityOptions binds the options to a TSensitivityArgs and
 * keeps --draws and --seed as typed text. SensitivityUsageError then judges the options by
 * themselves and against the format and --mark. SensitivitySettingsOf resolves names and cells
 * against the experiment's closure, refuses duplicates and bad ranges, and builds a
 * kv::TSensitivitySettings. SensitivityJson runs that analysis on as many threads as the hardware
 * reports and shapes the result. The two checking steps report a failure as a message string, not
 * an exception.
 */
#include "kvsolve_sensitivity.h"

#include "experimentfile.h"
#include "sensitivityjson.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

namespace kvsolve {

namespace {

// Appended to an option's name, as in "--rule: only with --vary or --vary-data".
const char* const NeedsVary = ": only with --vary or --vary-data";

// Wraps user text in single quotes after kv::PrintableText, so every message shows input the same
// way, e.g. 'zz'.
std::string Quoted(std::string_view s) {
    return "'" + kv::PrintableText(s) + "'";
}

// std::to_chars without a format writes the shortest text that reads back to the same double, so
// 0.1 prints as 0.1 and -100 as -100; 32 bytes hold any such text, and "?" only covers a failed
// conversion.
std::string NumberText(double value) {
    char buf[32];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}

// A number as --shock and --data read it; false when it is none.
bool ReadNumber(std::string_view text, double& value) {
    // std::from_chars takes no leading plus, so it is dropped here: "+2.5" reads as 2.5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // The default general format accepts forms such as 1e3, inf and nan, and reports
    // result_out_of_range for a value beyond double, such as 1e999.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and the value must be finite: "2x" stops early and "inf" or
    // "nan" fail isfinite, so each gives false, as does an empty text.
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() &&
           std::isfinite(value);
}

// A whole number of decimal digits (an optional sign first) from lo to hi.
bool ReadWhole(std::string_view text, long long lo, long long hi, long long& value) {
    // As in ReadNumber, a plus is dropped first, so "+5" reads as 5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // Only digits and a minus in first place pass, which refuses blanks, fractions like "1.5",
    // exponents like "1e10" and hexadecimal "0x10" before from_chars sees them.
    const bool digits = !text.empty() &&
                        text.find_first_not_of("-0123456789") == std::string::npos &&
                        text.find('-', 1) == std::string::npos;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond long long fails with result_out_of_range; one that fits but lies outside lo
    // to hi, such as 0 with lo 1, fails the bounds.
    return digits && ec == std::errc() && ptr == text.data() + text.size() && value >= lo &&
           value <= hi;
}

// Splits "A<sep>B"; false when sep is missing.
bool Split(const std::string& text, char sep, std::string& a, std::string& b) {
    // Splits at the first separator, so "a=b=c" gives "a" and "b=c"; a later separator stays in
    // the second part, where the reader of that part refuses it.
    const auto pos = text.find(sep);
    if (pos == std::string::npos) {
        return false;
    }
    a = text.substr(0, pos);
    b = text.substr(pos + 1);
    return true;
}

// LOW:HIGH of an argument into the input; false with why.
bool ReadRange(const std::string& range, const std::string& what, kv::TVaryingInput& in,
               std::string& why) {
    std::string low;
    std::string high;
    // Both halves must read as numbers: "1:2:3" splits into "1" and "2:3", and the second fails
    // ReadNumber, which writes straight into in.Low and in.High.
    if (!Split(range, ':', low, high) || !ReadNumber(low, in.Low) || !ReadNumber(high, in.High)) {
        why = what + ": expects a range LOW:HIGH of two numbers, got " + Quoted(range);
        return false;
    }
    // The limits depend on which input this is, so the caller must set in.Var, or in.Row and
    // in.Col, before calling; each end is checked on its own and the first one outside is named.
    for (const double x : {in.Low, in.High}) {
        if (x < kv::MinValue(in) || x > kv::MaxValue(in)) {
            why = what + ": value out of range: " + NumberText(x) + " (allowed " +
                  NumberText(kv::MinValue(in)) + " to " + NumberText(kv::MaxValue(in)) + ")";
            return false;
        }
    }
    // Equal ends leave nothing to vary, so "5:5" is refused, and so is a reversed range like
    // "5:1".
    if (!(in.Low < in.High)) {
        why = what + ": the low value must be below the high value";
        return false;
    }
    return true;
}

} // namespace

// Draws and Seed bind to strings, not numbers, so the text as typed stays available for
// SensitivityUsageError to check and quote; IsMember refuses other words for --distribution and
// --rule while the arguments are parsed.
void AddSensitivityOptions(CLI::App& app, TSensitivityArgs& args) {
    app.add_option("--vary", args.Vary,
                   "NAME=LOW:HIGH - json: let the shock of an exogenous variable vary from LOW "
                   "to HIGH and add each result's mean, standard deviation and 95 % intervals "
                   "(\"sensitivity\"; repeatable)");
    app.add_option("--vary-data", args.VaryData,
                   "R,C=LOW:HIGH - json: let an entered cell of the initial database vary from "
                   "LOW to HIGH (repeatable)");
    app.add_option("--distribution", args.Distribution,
                   "uniform or triangular (symmetric): how the inputs that vary are distributed "
                   "over their ranges (default uniform)")
        ->check(CLI::IsMember({"uniform", "triangular"}));
    app.add_flag("--together", args.Together,
                 "The inputs vary together (perfectly correlated: one draw moves all) instead of "
                 "independently");
    app.add_option("--rule", args.Rule,
                   "stroud (Stroud's degree-3 rule: 2N solves for N inputs, 2 together; the "
                   "default) or montecarlo (--draws random points)")
        ->check(CLI::IsMember({"stroud", "montecarlo"}));
    app.add_option("--draws", args.Draws, "N - the Monte Carlo draws, 1 to 100000 (default 1000)")
        ->type_name("INT");
    app.add_option("--seed", args.Seed,
                   "S - the Monte Carlo seed, 0 to 2147483647 (default 1): the same seed gives "
                   "the same numbers")
        ->type_name("INT");
}

bool Varies(const TSensitivityArgs& args) {
    return !args.Vary.empty() || !args.VaryData.empty();
}

std::string SensitivityUsageError(const CLI::App& app, const TSensitivityArgs& args,
                                  const std::string& format, bool marking) {
    // The first option given, in this list's order, decides the message, and for it --mark is
    // judged before the lack of --vary and that before the format: "--rule montecarlo --mark" is
    // reported as a --mark conflict.
    const char* const options[] = {"--vary", "--vary-data", "--distribution", "--together",
                                   "--rule", "--draws",     "--seed"};
    for (const char* option : options) {
        if (app.count(option) == 0) {
            continue;
        }
        if (marking) {
            return std::string("--mark: ") + option +
                   " does not go with --mark (each file is marked with its own experiment and "
                   "method)";
        }
        // --vary and --vary-data make Varies true themselves, so this message can only be for the
        // five options after them.
        if (!Varies(args)) {
            return option + std::string(NeedsVary);
        }
        if (format != "json") {
            return option + std::string(": only with --format json");
        }
    }
    long long value = 0;
    // Draws and a seed belong to the montecarlo rule only; each given number is then read within
    // its own limits, the draws from kv::MinDraws to kv::MaxDraws and the seed from 0 to
    // kv::MaxSeed, and the value read is discarded since only its validity matters here.
    for (const auto& [option, text, lo, hi] :
         {std::tuple{"--draws", &args.Draws, static_cast<long long>(kv::MinDraws),
                     static_cast<long long>(kv::MaxDraws)},
          std::tuple{"--seed", &args.Seed, 0LL, static_cast<long long>(kv::MaxSeed)}}) {
        if (app.count(option) == 0) {
            continue;
        }
        if (args.Rule != "montecarlo") {
            return option + std::string(": only with --rule montecarlo");
        }
        if (!ReadWhole(*text, lo, hi, value)) {
            return option + std::string(" ") + Quoted(*text) + ": a whole number from " +
                   std::to_string(lo) + " to " + std::to_string(hi) + " is expected";
        }
    }
    // An empty string means no usage error.
    return {};
}

bool SensitivitySettingsOf(const TSensitivityArgs& args, const kv::TExperimentState& E, int method,
                           kv::TSensitivitySettings& settings, std::string& why) {
    kv::TSensitivitySettings s;
    // Remembers each input already given with the argument that gave it, so a repeat can name the
    // earlier one. A shock is keyed by its negated variable number and a cell by its row and
    // column; rows start at 1, so for variable numbers above zero the two kinds of key never meet.
    std::map<std::pair<int, int>, std::string> given; // (-variable, 0) or (row, column)
    for (const std::string& arg : args.Vary) {
        const std::string what = "--vary " + Quoted(arg);
        std::string name;
        std::string range;
        kv::TVaryingInput in;
        if (!Split(arg, '=', name, range)) {
            why = what + ": expects NAME=LOW:HIGH";
            return false;
        }
        in.Var = kv::FindVariable(name);
        // FindVariable gives 0 for a name it does not know.
        if (in.Var == 0) {
            why = what + ": unknown variable " + Quoted(name);
            return false;
        }
        // The experiment's own closure decides, so only a variable exogenous in E.Closure can
        // vary.
        if (E.Closure.Endo(in.Var)) {
            why = what + ": " + Quoted(name) + " is not exogenous";
            return false;
        }
        // The duplicate is caught before the range is read: "t2=1:2" then "t2=3:4" refuses the
        // second and names "t2=1:2".
        if (const auto [it, first] = given.emplace(std::pair{-in.Var, 0}, arg); !first) {
            why = what + ": " + Quoted(name) + " varies twice (also --vary " + Quoted(it->second) +
                  ")";
            return false;
        }
        // in.Var is set by now, as ReadRange needs it for the variable's limits.
        if (!ReadRange(range, what, in, why)) {
            return false;
        }
        s.Inputs.push_back(in);
    }
    for (const std::string& arg : args.VaryData) {
        const std::string what = "--vary-data " + Quoted(arg);
        std::string cell;
        std::string range;
        std::string row;
        std::string col;
        long long r = 0;
        long long c = 0;
        kv::TVaryingInput in;
        // The text is split at '=' first and the cell at ',', so "2,3=0:5" gives row "2", column
        // "3" and range "0:5".
        if (!Split(arg, '=', cell, range) || !Split(cell, ',', row, col)) {
            why = what + ": expects R,C=LOW:HIGH";
            return false;
        }
        // Row and column must be whole numbers inside the table before EditMask is asked, which
        // also makes the casts to int exact; a cell inside the table that EditMask refuses gets
        // the same message.
        if (!ReadWhole(row, 1, kv::DataRows, r) || !ReadWhole(col, 1, kv::DataCols, c) ||
            !kv::EditMask(static_cast<int>(r), static_cast<int>(c))) {
            why = what + ": cell " + kv::PrintableText(cell) +
                  " is not an entered cell of the database";
            return false;
        }
        in.Row = static_cast<int>(r);
        in.Col = static_cast<int>(c);
        // Keys are the numbers read, not the text, so "1,1=0:2" and "+1,1=3:4" are the same cell
        // and the second is refused.
        if (const auto [it, first] = given.emplace(std::pair{in.Row, in.Col}, arg); !first) {
            why = what + ": cell " + kv::PrintableText(cell) + " varies twice (also --vary-data " +
                  Quoted(it->second) + ")";
            return false;
        }
        if (!ReadRange(range, what, in, why)) {
            return false;
        }
        s.Inputs.push_back(in);
    }
    // Any text other than "triangular" or "montecarlo" selects the default choice.
    s.Distribution = args.Distribution == "triangular" ? kv::TDistribution::Triangular
                                                       : kv::TDistribution::Uniform;
    s.Together = args.Together;
    s.Rule =
        args.Rule == "montecarlo" ? kv::TSensitivityRule::MonteCarlo : kv::TSensitivityRule::Stroud;
    long long value = 0;
    // Draws or a seed that are absent or do not read keep the defaults of
    // kv::TSensitivitySettings; SensitivityUsageError is the step that reports bad text.
    if (!args.Draws.empty() && ReadWhole(args.Draws, kv::MinDraws, kv::MaxDraws, value)) {
        s.Draws = static_cast<int>(value);
    }
    if (!args.Seed.empty() && ReadWhole(args.Seed, 0, kv::MaxSeed, value)) {
        s.Seed = value;
    }
    s.Method = kv::MethodRun(method);
    // settings is written only on success; on failure it keeps what it held and why has the
    // message.
    settings = std::move(s);
    return true;
}

nlohmann::ordered_json SensitivityJson(const kv::Data_Real& base, const kv::TClosure& closure,
                                       const kv::Variable_Real& shocks,
                                       const kv::TSensitivitySettings& settings,
                                       std::ostream& err) {
    // The analysis is built on the heap and RunSensitivity runs it with the given thread count
    // before Result is asked for.
    auto analysis = std::make_unique<kv::TSensitivityAnalysis>(base, closure, shocks, settings);
    // hardware_concurrency returns 0 when the count is unknown, and then one thread is used.
    const unsigned processors = std::thread::hardware_concurrency();
    kv::RunSensitivity(*analysis, processors > 0 ? static_cast<int>(processors) : 1);
    const kv::TSensitivityResult r = analysis->Result();
    // Failed points do not stop the analysis: the JSON is still built, and one warning line splits
    // the failures by kind through FailedBy, indexed by TPointFailure.
    if (r.Failed > 0) {
        err << "kvsolve: Warning: the sensitivity analysis could not solve " << r.Failed << " of "
            << r.Solves << " points (negative flow in the database "
            << r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::NegativeData)]
            << ", undefined coefficients "
            << r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::UndefinedData)]
            << ", singular matrix "
            << r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::Singular)]
            << ", negative flow during computation "
            << r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::NegativeFlow)]
            << ", floating-point error "
            << r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::Error)]
            << "); its statistics leave them out\n";
    }
    // An object from the start; the loop inserts names in variable order 1 to NumVars, which
    // ordered_json keeps, one entry each.
    nlohmann::ordered_json variables = nlohmann::ordered_json::object();
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        // Without a point solved there is nothing to say: null, never a number
        // that is not one.
        const auto number = [&r](double x) {
            return r.HasStatistics() ? nlohmann::ordered_json(x) : nlohmann::ordered_json();
        };
        variables[kv::VarName(v)] = {
            {"mean", number(r.Mean(v))},
            {"sd", number(r.SD(v))},
            {"normal95", {number(r.NormalLow(v)), number(r.NormalHigh(v))}},
            {"chebyshev95", {number(r.ChebyshevLow(v)), number(r.ChebyshevHigh(v))}}};
    }
    // The keys come out in this order: rule name, solve count, failure count, then the variables.
    return {{"rule", kv::RuleName(r.Rule)},
            {"solves", r.Solves},
            {"failed", r.Failed},
            {"variables", variables}};
}

} // namespace kvsolve
