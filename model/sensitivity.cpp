/*
 * Builds, solves and summarises the points of a sensitivity analysis. The constructor fills
 * FValues, one value per input per point, each being the input's centre plus its half-width times
 * a standardised value in [-1, 1]. The standardised values come from Stroud's points scaled by the
 * distribution's standard deviation, or from a seeded mt19937_64. SolvePoint writes one point's
 * failure and results into slots of that index only, and RunSensitivity hands indices to threads
 * from an atomic counter. Result then sums the slots in index order. CheckSensitivitySettings
 * validates settings before an analysis is built from them.
 */
#include "sensitivity.h"

#include "divisors.h"
#include "errors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <thread>
#include <utility>

namespace kv {

namespace {

// The standard deviation of a standardised value (from -1 to 1): 1/sqrt(3)
// for the uniform distribution, 1/sqrt(6) for the symmetric triangular one.
double StandardisedSD(TDistribution distribution) {
    // Stroud coordinates have variance 1, so scaling by this SD gives values whose variance
    // matches the chosen distribution on [-1, 1].
    return distribution == TDistribution::Triangular ? 1 / std::sqrt(6.0) : 1 / std::sqrt(3.0);
}

double Centre(const TVaryingInput& input) {
    return (input.Low + input.High) / 2;
}

double HalfWidth(const TVaryingInput& input) {
    return (input.High - input.Low) / 2;
}

// A uniform number in [0, 1) from the top 53 bits of the generator's next
// number: the same on every system.
double UniformDraw(std::mt19937_64& engine) {
    // Shifting right by 11 keeps 53 bits, and multiplying by 2^-53 maps them onto [0, 1 - 2^-53].
    // The conversion is explicit because the standard leaves std::uniform_real_distribution's
    // algorithm open.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

} // namespace

double MinValue(const TVaryingInput& input) {
    return input.IsShock() ? MinShockValue : MinCellValue;
}

double MaxValue(const TVaryingInput& input) {
    return input.IsShock() ? MaxShockValue : MaxCellValue;
}

double PointValue(const TVaryingInput& input, const Data_Real& base, const Variable_Real& shocks) {
    return input.IsShock() ? shocks(input.Var) : base(input.Row, input.Col);
}

TVaryingInput WithDefaultRange(TVaryingInput input, const Data_Real& base,
                               const Variable_Real& shocks) {
    const double x = PointValue(input, base, shocks);
    // A point value of 10 gives reach 5 and the range [5, 15], each end clamped to the limits. A
    // point value of 0 gives Low equal to High, which CheckSensitivitySettings rejects as
    // EmptyRange.
    const double reach = DefaultRangeShare * std::fabs(x);
    input.Low = std::clamp(x - reach, MinValue(input), MaxValue(input));
    input.High = std::clamp(x + reach, MinValue(input), MaxValue(input));
    return input;
}

TSettingsCheck CheckSensitivitySettings(const TSensitivitySettings& settings,
                                        const TClosure& closure) {
    // Each check returns the first fault found, with the index of the offending input where there
    // is one.
    if (settings.Inputs.empty()) {
        return {TSettingsFault::NoInputs, -1};
    }
    std::set<std::pair<int, int>> cells;
    std::set<Variable> shocks;
    for (std::size_t k = 0; k < settings.Inputs.size(); ++k) {
        const TVaryingInput& in = settings.Inputs[k];
        const int at = static_cast<int>(k);
        if (in.IsShock()) {
            // Var is range-checked before closure.Endo is read, so Endo is never indexed out of
            // range.
            if (in.Var < 1 || in.Var > NumVars || closure.Endo(in.Var)) {
                return {TSettingsFault::NotExogenous, at};
            }
            if (!shocks.insert(in.Var).second) {
                return {TSettingsFault::Twice, at};
            }
        } else {
            // Row and Col are bounded before EditMask is read.
            if (in.Row < 1 || in.Row > DataRows || in.Col < 1 || in.Col > DataCols ||
                !EditMask(in.Row, in.Col)) {
                return {TSettingsFault::NotEntered, at};
            }
            if (!cells.insert({in.Row, in.Col}).second) {
                return {TSettingsFault::Twice, at};
            }
        }
        // The negated comparisons make a NaN Low or High fail here instead of passing.
        if (!(in.Low >= MinValue(in) && in.High <= MaxValue(in))) {
            return {TSettingsFault::OutOfLimits, at};
        }
        if (!(in.Low < in.High)) {
            return {TSettingsFault::EmptyRange, at};
        }
    }
    // Draws matter only for Monte Carlo, while the seed and method are checked for either rule.
    if (settings.Rule == TSensitivityRule::MonteCarlo &&
        (settings.Draws < MinDraws || settings.Draws > MaxDraws)) {
        return {TSettingsFault::Draws, -1};
    }
    if (settings.Seed < 0 || settings.Seed > MaxSeed) {
        return {TSettingsFault::Seed, -1};
    }
    if (!IsMethod(settings.Method)) {
        return {TSettingsFault::Method, -1};
    }
    return {};
}

std::vector<std::vector<double>> StroudPoints(int n) {
    // Point j (1..2n): coordinates 2r-1 and 2r are sqrt(2) cos and sin of
    // (2r-1) j pi / n for r = 1..n/2; an odd n adds (-1)^j as the last.
    std::vector<std::vector<double>> points;
    // For n = 2, the angle is j·pi/2, giving (0, √2), (−√2, 0), (0, −√2) and (√2, 0). For n = 1
    // only the last coordinate is set: −1, then 1.
    for (int j = 1; j <= 2 * n; ++j) {
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int r = 1; 2 * r <= n; ++r) {
            const double angle = (2 * r - 1) * j * std::numbers::pi / n;
            x[static_cast<std::size_t>(2 * r - 2)] = std::numbers::sqrt2 * std::cos(angle);
            x[static_cast<std::size_t>(2 * r - 1)] = std::numbers::sqrt2 * std::sin(angle);
        }
        if (n % 2 == 1) {
            x[static_cast<std::size_t>(n - 1)] = j % 2 == 0 ? 1.0 : -1.0;
        }
        points.push_back(std::move(x));
    }
    return points;
}

double StandardisedDraw(TDistribution distribution, double u) {
    if (distribution == TDistribution::Uniform) {
        // A u in [0, 1) maps to [−1, 1).
        return 2 * u - 1;
    }
    // The inverse of the distribution function of the triangle from -1 to 1
    // with its peak at 0.
    return u < 0.5 ? std::sqrt(2 * u) - 1 : 1 - std::sqrt(2 * (1 - u));
}

TSensitivityAnalysis::TSensitivityAnalysis(const Data_Real& base, const TClosure& closure,
                                           const Variable_Real& shocks,
                                           TSensitivitySettings settings)
    : FBase(base), FClosure(closure), FShocks(shocks), FSettings(std::move(settings)) {
    const std::vector<TVaryingInput>& inputs = FSettings.Inputs;
    const std::size_t n = inputs.size();
    // How many independent standardised values a point has.
    const int dimensions = FSettings.Together ? 1 : static_cast<int>(n);
    const auto value = [&](std::size_t k, double x) {
        return Centre(inputs[k]) + HalfWidth(inputs[k]) * x;
    };
    if (FSettings.Rule == TSensitivityRule::Stroud) {
        const double sd = StandardisedSD(FSettings.Distribution);
        for (const std::vector<double>& x : StroudPoints(dimensions)) {
            for (std::size_t k = 0; k < n; ++k) {
                // An input with Low 4 and High 8 under the uniform distribution, Together, at x =
                // −1 gives 6 − 2/√3 ≈ 4.85.
                FValues.push_back(value(k, sd * x[FSettings.Together ? 0 : k]));
            }
        }
    } else {
        // The seed was checked to lie in 0..MaxSeed, so the cast is never given a negative value.
        std::mt19937_64 engine(static_cast<std::uint64_t>(FSettings.Seed));
        FValues.reserve(static_cast<std::size_t>(FSettings.Draws) * n);
        for (int draw = 0; draw < FSettings.Draws; ++draw) {
            double shared = 0;
            if (FSettings.Together) {
                // Together uses one draw per point. Otherwise there is one draw per input in input
                // order, so reordering the inputs changes which numbers each input gets.
                shared = StandardisedDraw(FSettings.Distribution, UniformDraw(engine));
            }
            for (std::size_t k = 0; k < n; ++k) {
                const double x = FSettings.Together ? shared
                                                    : StandardisedDraw(FSettings.Distribution,
                                                                       UniformDraw(engine));
                FValues.push_back(value(k, x));
            }
        }
    }
    // FPoints is 2·dimensions for Stroud and Draws for Monte Carlo. The n == 0 guard avoids a
    // division by zero.
    FPoints = n == 0 ? 0 : static_cast<int>(FValues.size() / n);
    // Presizing the slots lets threads write distinct elements without resizing the vectors.
    FFailure.assign(static_cast<std::size_t>(FPoints), TPointFailure::None);
    FResults.assign(static_cast<std::size_t>(FPoints), Variable_Real{});
}

std::vector<double> TSensitivityAnalysis::PointValues(int i) const {
    const std::size_t n = FSettings.Inputs.size();
    const auto first =
        FValues.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * n);
    return {first, first + static_cast<std::ptrdiff_t>(n)};
}

SolveResult TSensitivityAnalysis::SolveCentre(const TSolveOptions& options) {
    auto work = std::make_unique<Data_Real>();
    Variable_Real vec = FShocks;
    const SolveResult result =
        SolveModel(FSettings.Method, FBase, *work, vec, FClosure, nullptr, options);
    if (result.success && !result.singular && !result.negativeFlow) {
        // FPoint changes only on a full success, so otherwise it keeps its earlier value.
        FPoint = vec;
    }
    return result;
}

void TSensitivityAnalysis::SolvePoint(int i) {
    const auto at = static_cast<std::size_t>(i);
    const std::size_t n = FSettings.Inputs.size();
    // Each call works on local copies, so concurrent points only read shared members and write
    // their own slot.
    Data_Real base = FBase;
    Variable_Real vec = FShocks;
    bool dataVaries = false;
    for (std::size_t k = 0; k < n; ++k) {
        const TVaryingInput& in = FSettings.Inputs[k];
        const double x = FValues[at * n + k];
        if (in.IsShock()) {
            vec(in.Var) = x;
        } else {
            base(in.Row, in.Col) = x;
            dataVaries = true;
        }
    }
    TPointFailure failure = TPointFailure::None;
    try {
        // Points that vary only shocks skip deriving and checking the database. DeriveData's true
        // return means a negative flow.
        if (dataVaries && DeriveData(base)) {
            failure = TPointFailure::NegativeData;
        } else if (dataVaries && !UndefinedCoefficients(base).empty()) {
            failure = TPointFailure::UndefinedData;
        } else {
            Data_Real work;
            const SolveResult result =
                SolveModel(FSettings.Method, base, work, vec, FClosure, nullptr, {});
            failure = result.singular       ? TPointFailure::Singular
                      : result.negativeFlow ? TPointFailure::NegativeFlow
                                            : TPointFailure::None;
        }
    } catch (...) {
        // Everything is caught because an exception leaving a std::thread's function would call
        // std::terminate.
        failure = TPointFailure::Error;
    }
    FFailure[at] = failure;
    // Failed points store a zero vector.
    FResults[at] = failure == TPointFailure::None ? vec : Variable_Real{};
}

TSensitivityResult TSensitivityAnalysis::Result() const {
    TSensitivityResult r;
    r.Rule = FSettings.Rule;
    r.Inputs = static_cast<int>(FSettings.Inputs.size());
    r.Solves = FPoints;
    r.Point = FPoint;
    int solved = 0;
    for (int i = 0; i < FPoints; ++i) {
        const TPointFailure failure = Failure(i);
        if (failure != TPointFailure::None) {
            ++r.Failed;
            // FailedBy is indexed by the enum's value; None never reaches this line.
            ++r.FailedBy[static_cast<std::size_t>(failure)];
            continue;
        }
        ++solved;
        for (Variable v = 1; v <= NumVars; ++v) {
            r.Mean(v) += Results(i)(v);
        }
    }
    // With no solved point, Mean and SD stay zero.
    if (solved == 0) {
        return r;
    }
    for (Variable v = 1; v <= NumVars; ++v) {
        r.Mean(v) /= solved;
    }
    // The mean is taken first and the squared deviations from it are summed in a second pass.
    for (int i = 0; i < FPoints; ++i) {
        if (Failure(i) != TPointFailure::None) {
            continue;
        }
        for (Variable v = 1; v <= NumVars; ++v) {
            const double d = Results(i)(v) - r.Mean(v);
            r.SD(v) += d * d;
        }
    }
    // The quadrature's points have equal weights; random draws give the
    // sample's standard deviation.
    const int divisor = FSettings.Rule == TSensitivityRule::Stroud ? solved : solved - 1;
    for (Variable v = 1; v <= NumVars; ++v) {
        r.SD(v) = divisor > 0 ? std::sqrt(r.SD(v) / divisor) : 0.0;
    }
    return r;
}

bool RunSensitivity(TSensitivityAnalysis& analysis, int threads, const std::atomic<bool>* cancel,
                    std::atomic<int>* done) {
    // Each index is taken exactly once across all threads through fetch_add.
    std::atomic<int> next{0};
    std::atomic<int> solved{0};
    const int count = analysis.PointCount();
    const auto work = [&] {
        for (;;) {
            // Cancellation is checked before an index is taken, so a point already begun still
            // finishes.
            if (cancel && cancel->load()) {
                return;
            }
            const int i = next.fetch_add(1);
            if (i >= count) {
                return;
            }
            analysis.SolvePoint(i);
            solved.fetch_add(1);
            if (done) {
                done->fetch_add(1);
            }
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread also works, so threads = 4 and count = 10 start 3 helpers, while threads
    // ≤ 1 or count ≤ 1 start none.
    for (int t = 1; t < std::min(threads, count); ++t) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // Failed solves count as solved here; false means cancellation skipped some points.
    return solved.load() == count;
}

} // namespace kv
