// How sure a result is: systematic sensitivity analysis. Some inputs of an
// experiment (shocks of exogenous variables, entered database cells) are not
// known exactly; each lies between a low and a high value. The experiment is
// solved at a few well-chosen points of those ranges (Stroud's degree-3 rule,
// 2N points for N inputs) or at many random ones (Monte Carlo), and every
// result gets a mean, a standard deviation and two intervals.
//
// Each point is one ordinary solve (SolveModel) without a check file. Points
// are independent: they may be solved at the same time on several threads,
// each point's results are kept by its index and the statistics are summed in
// the order of the points, so the numbers are the same, bit for bit, whatever
// the number of threads. The random numbers come from std::mt19937_64, whose
// sequence the standard fixes, turned into uniform and triangular values by
// this file's own arithmetic: a seed gives the same numbers everywhere.
#pragma once

#include "database.h"
#include "solve.h"
#include "variables.h"
#include "vocabulary.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

enum class TDistribution { Uniform, Triangular }; // triangular: symmetric about the middle
enum class TSensitivityRule { Stroud, MonteCarlo };

// An input that varies, between Low and High: the shock of an exogenous
// variable (Var) or an entered database cell (Row, Col; Var is 0).
struct TVaryingInput {
    Variable Var = 0;
    int Row = 0;
    int Col = 0;
    double Low = 0;
    double High = 0;

    bool IsShock() const { return Var != 0; }
    bool operator==(const TVaryingInput&) const = default;
};

// The values an input may take: those the Shocks page and the Data page take.
inline constexpr double MinShockValue = ShockRange.Min;
inline constexpr double MaxShockValue = ShockRange.Max;
inline constexpr double MinCellValue = DataCellRange.Min;
inline constexpr double MaxCellValue = DataCellRange.Max;
// A range around a point value x reaches this share of |x| either side unless
// chosen otherwise.
inline constexpr double DefaultRangeShare = 0.5;
inline constexpr int MinDraws = 1;
inline constexpr int MaxDraws = 100000;
inline constexpr int DefaultDraws = 1000;
inline constexpr std::int64_t MaxSeed = 2147483647;
inline constexpr std::int64_t DefaultSeed = 1;
// The intervals professional tools report: mean -+ 1.96 standard deviations
// (95 % for a normally distributed result) and mean -+ 4.47 (95 % whatever
// the distribution, by Chebyshev's inequality).
inline constexpr double NormalFactor = 1.96;
inline constexpr double ChebyshevFactor = 4.47;

struct TSensitivitySettings {
    std::vector<TVaryingInput> Inputs;
    TDistribution Distribution = TDistribution::Uniform;
    bool Together = false; // one draw moves all inputs (perfectly correlated)
    TSensitivityRule Rule = TSensitivityRule::Stroud;
    int Draws = DefaultDraws;        // Monte Carlo
    std::int64_t Seed = DefaultSeed; // Monte Carlo, 0 to MaxSeed
    SolutionMethod Method = 1;       // 1..5

    bool operator==(const TSensitivitySettings&) const = default;
};

// The limits of an input's values.
double MinValue(const TVaryingInput& input);
double MaxValue(const TVaryingInput& input);
// The input's value in the experiment as it stands (its point value).
double PointValue(const TVaryingInput& input, const Data_Real& base, const Variable_Real& shocks);
// The input with its default range: the point value -+ DefaultRangeShare of
// its size, kept within the input's limits.
TVaryingInput WithDefaultRange(TVaryingInput input, const Data_Real& base,
                               const Variable_Real& shocks);

// What is wrong with settings for a closure; Input is the index (from 0) of
// the input concerned.
enum class TSettingsFault {
    None,
    NoInputs,     // nothing varies
    NotExogenous, // a shock of a variable that is endogenous in the closure
    NotEntered,   // a database cell that is not an entered cell
    Twice,        // an input given twice
    EmptyRange,   // Low is not below High
    OutOfLimits,  // Low or High outside the input's limits
    Draws,        // Monte Carlo draws outside MinDraws..MaxDraws
    Seed,         // outside 0..MaxSeed
    Method,       // outside 1..5
};
struct TSettingsCheck {
    TSettingsFault Fault = TSettingsFault::None;
    int Input = -1;
};
TSettingsCheck CheckSensitivitySettings(const TSensitivitySettings& settings,
                                        const TClosure& closure);

// Stroud's degree-3 rule for n variables of mean 0 and variance 1: 2n
// points of n coordinates, each of weight 1/(2n), that give the mean and
// variance of every polynomial of degree up to 3 in independent, symmetric
// variables exactly.
std::vector<std::vector<double>> StroudPoints(int n);

// The standardised value (from -1 to 1) of a uniform number u in [0, 1)
// under the distribution: uniform, or symmetric triangular by its inverse
// distribution function.
double StandardisedDraw(TDistribution distribution, double u);

// Why a point was not solved.
enum class TPointFailure : std::uint8_t {
    None,
    NegativeData,  // its database has a negative flow
    UndefinedData, // its database leaves coefficients undefined
    Singular,      // a step's system was singular
    NegativeFlow,  // an update produced a negative flow
    Error,         // a floating-point error (a shock of -100 or less, a zero divisor)
};
inline constexpr int PointFailureKinds = 6;

// What the analysis found: each variable's mean and standard deviation over
// the points that solved (failed points are left out of every statistic).
struct TSensitivityResult {
    TSensitivityRule Rule = TSensitivityRule::Stroud;
    int Inputs = 0;
    int Solves = 0; // points solved, failed ones included
    int Failed = 0;
    std::array<int, PointFailureKinds> FailedBy{}; // by TPointFailure
    Variable_Real Point{};                         // the results of the experiment as it stands
    Variable_Real Mean{};
    Variable_Real SD{};

    // Whether any point solved; without one there are no statistics.
    bool HasStatistics() const { return Solves > Failed; }
    double NormalLow(Variable v) const { return Mean(v) - NormalFactor * SD(v); }
    double NormalHigh(Variable v) const { return Mean(v) + NormalFactor * SD(v); }
    double ChebyshevLow(Variable v) const { return Mean(v) - ChebyshevFactor * SD(v); }
    double ChebyshevHigh(Variable v) const { return Mean(v) + ChebyshevFactor * SD(v); }
};

// One analysis of an experiment (its database, closure and shocks as they
// stand: the centre) under settings that CheckSensitivitySettings accepts.
class TSensitivityAnalysis {
public:
    TSensitivityAnalysis(const Data_Real& base, const TClosure& closure,
                         const Variable_Real& shocks, TSensitivitySettings settings);

    const TSensitivitySettings& Settings() const { return FSettings; }
    int PointCount() const { return FPoints; }
    // The inputs' values at point i (0 to PointCount() - 1), in the order of
    // the settings' inputs.
    std::vector<double> PointValues(int i) const;

    // Solves the experiment as it stands with the settings' method and the
    // options (the window's check file): the point result. Errors of the
    // model propagate.
    SolveResult SolveCentre(const TSolveOptions& options = {});

    // Solves point i without a check file. Distinct points may be solved at
    // the same time on different threads; nothing escapes.
    void SolvePoint(int i);
    TPointFailure Failure(int i) const { return FFailure[static_cast<std::size_t>(i)]; }
    const Variable_Real& Results(int i) const { return FResults[static_cast<std::size_t>(i)]; }

    // The statistics once every point is solved, summed in the points' order.
    TSensitivityResult Result() const;

private:
    Data_Real FBase;
    TClosure FClosure;
    Variable_Real FShocks;
    TSensitivitySettings FSettings;
    int FPoints = 0;
    std::vector<double> FValues; // FPoints rows of one value per input
    std::vector<TPointFailure> FFailure;
    std::vector<Variable_Real> FResults;
    Variable_Real FPoint{};
};

// Solves every point of the analysis on `threads` threads (1 or more); each
// solved point is counted in `done`. Stops early, returning false, once
// cancel holds true.
bool RunSensitivity(TSensitivityAnalysis& analysis, int threads,
                    const std::atomic<bool>* cancel = nullptr, std::atomic<int>* done = nullptr);

} // namespace kv
