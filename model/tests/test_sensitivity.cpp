// The sensitivity analysis against independent computations: with Johansen
// and only shocks varying the model is linear in them, so the mean must be
// the point result and the standard deviation follows from each shock's
// effect (its contribution divided by the shock) and its range; Monte Carlo
// must come close to the same; a seed reproduces its numbers bit for bit on
// any number of threads; failed points are counted and left out.
#include "model_fixture.h"

#include "sensitivity.h"

#include <cmath>
#include <memory>
#include <numeric>

namespace {

using kv::TDistribution;
using kv::TSensitivityRule;

// All 13 exogenous variables of the default closure with shocks that are not
// zero, of both signs.
const std::vector<std::pair<const char*, double>> AllShocks = {
    {"p*(12)", 3},  {"p*(22)", -2}, {"t1", 4},   {"t2", -10},   {"k1", 2},
    {"k2", -3},     {"f(31)", 1.5}, {"v1", 2.5}, {"x(21)4", 6}, {"cR", -1},
    {"f(11)4", -4}, {"f(21)4", 5},  {"phi", 7}};

class SensitivityTest : public ModelTest {
protected:
    // Shocks the experiment with the first n of AllShocks and lets each vary
    // over its default range (the shock -+ 50 %).
    kv::TSensitivitySettings VaryShocks(std::size_t n) {
        kv::TSensitivitySettings settings;
        for (std::size_t k = 0; k < n; ++k) {
            Shock(AllShocks[k].first) = AllShocks[k].second;
        }
        for (std::size_t k = 0; k < n; ++k) {
            kv::TVaryingInput in;
            in.Var = kv::FindVariable(AllShocks[k].first);
            settings.Inputs.push_back(kv::WithDefaultRange(in, E.BaseData, E.ShockVec));
        }
        return settings;
    }

    kv::TSensitivityResult Analyse(const kv::TSensitivitySettings& settings, int threads = 2) {
        EXPECT_EQ(kv::CheckSensitivitySettings(settings, E.Closure).Fault,
                  kv::TSettingsFault::None);
        kv::TSensitivityAnalysis analysis(E.BaseData, E.Closure, E.ShockVec, settings);
        EXPECT_TRUE(analysis.SolveCentre().success);
        EXPECT_TRUE(kv::RunSensitivity(analysis, threads));
        return analysis.Result();
    }

    // The analytic statistics of the linear model: the point result (from an
    // ordinary solve) and the standard deviation from the contributions.
    struct TExpected {
        kv::Variable_Real Mean;
        kv::Variable_Real SD;
    };
    TExpected Linear(const kv::TSensitivitySettings& settings) {
        kv::TExperiment solved = E;
        EXPECT_TRUE(solved.Solve(1).success);
        const kv::TDecomposition& d = *solved.Solutions.Items(1).Decomposition;
        // The variance of a standardised value: w^2/3 uniform, w^2/6 triangular.
        const double divisor = settings.Distribution == TDistribution::Uniform ? 3 : 6;
        TExpected x;
        x.Mean = solved.ShockVec;
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            double squares = 0;
            double together = 0;
            for (const kv::TVaryingInput& in : settings.Inputs) {
                const double slope = d(v, in.Var) / E.ShockVec(in.Var); // dr/ds
                const double w = (in.High - in.Low) / 2;
                squares += slope * w * slope * w;
                together += slope * w;
            }
            x.SD(v) = settings.Together ? std::fabs(together) / std::sqrt(divisor)
                                        : std::sqrt(squares / divisor);
        }
        return x;
    }
};

struct TLinearCase {
    const char* Name;
    std::size_t Shocks;
    TDistribution Distribution;
    bool Together;
};

class StroudLinear : public SensitivityTest, public ::testing::WithParamInterface<TLinearCase> {};

TEST_P(StroudLinear, MeanIsThePointResultAndSDIsAnalytic) {
    const TLinearCase& c = GetParam();
    kv::TSensitivitySettings settings = VaryShocks(c.Shocks);
    settings.Distribution = c.Distribution;
    settings.Together = c.Together;
    const kv::TSensitivityResult r = Analyse(settings);
    const TExpected x = Linear(settings);
    EXPECT_EQ(r.Solves, c.Together ? 2 : 2 * static_cast<int>(c.Shocks));
    EXPECT_EQ(r.Failed, 0);
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        EXPECT_NEAR(r.Point(v), x.Mean(v), 1e-9) << kv::VarName(v);
        EXPECT_NEAR(r.Mean(v), x.Mean(v), 1e-9) << kv::VarName(v);
        EXPECT_NEAR(r.SD(v), x.SD(v), 1e-9) << kv::VarName(v);
        EXPECT_NEAR(r.NormalHigh(v), x.Mean(v) + 1.96 * x.SD(v), 1e-9) << kv::VarName(v);
        EXPECT_NEAR(r.ChebyshevLow(v), x.Mean(v) - 4.47 * x.SD(v), 1e-9) << kv::VarName(v);
    }
    // The shocks that vary are not constant: the test has something to check.
    EXPECT_GT(r.SD(kv::var::c_), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Sensitivity, StroudLinear,
    ::testing::Values(TLinearCase{"AllUniform", 13, TDistribution::Uniform, false},
                      TLinearCase{"AllTriangular", 13, TDistribution::Triangular, false},
                      TLinearCase{"FourUniform", 4, TDistribution::Uniform, false},
                      TLinearCase{"OneTriangular", 1, TDistribution::Triangular, false},
                      TLinearCase{"AllTogetherUniform", 13, TDistribution::Uniform, true},
                      TLinearCase{"FiveTogetherTriangular", 5, TDistribution::Triangular, true}),
    [](const auto& info) { return std::string(info.param.Name); });

class MonteCarloLinear : public StroudLinear {};

TEST_P(MonteCarloLinear, TwentyThousandDrawsComeWithinTwoPerCent) {
    const TLinearCase& c = GetParam();
    kv::TSensitivitySettings settings = VaryShocks(c.Shocks);
    settings.Distribution = c.Distribution;
    settings.Together = c.Together;
    settings.Rule = TSensitivityRule::MonteCarlo;
    settings.Draws = 20000;
    settings.Seed = 20240611;
    const kv::TSensitivityResult r = Analyse(settings);
    const TExpected x = Linear(settings);
    EXPECT_EQ(r.Solves, 20000);
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        const double scale = std::max(std::fabs(x.Mean(v)), x.SD(v));
        EXPECT_NEAR(r.Mean(v), x.Mean(v), 0.02 * scale + 1e-9) << kv::VarName(v);
        EXPECT_NEAR(r.SD(v), x.SD(v), 0.02 * x.SD(v) + 1e-9) << kv::VarName(v);
        // Within four standard errors of the analytic mean.
        EXPECT_NEAR(r.Mean(v), x.Mean(v), 4 * x.SD(v) / std::sqrt(20000.0) + 1e-9)
            << kv::VarName(v);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sensitivity, MonteCarloLinear,
    ::testing::Values(TLinearCase{"AllUniform", 13, TDistribution::Uniform, false},
                      TLinearCase{"AllTriangular", 13, TDistribution::Triangular, false},
                      TLinearCase{"AllTogetherTriangular", 13, TDistribution::Triangular, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Stroud's points give the first three moments of independent standardised
// variables exactly: means 0, covariances the identity, third moments 0.
TEST(Sensitivity, StroudPointsMatchTheMomentsUpToDegreeThree) {
    for (int n = 1; n <= 8; ++n) {
        const auto points = kv::StroudPoints(n);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * n));
        const double weight = 1.0 / (2 * n);
        for (int a = 0; a < n; ++a) {
            double first = 0;
            for (const auto& x : points) {
                first += weight * x[a];
            }
            EXPECT_NEAR(first, 0, 1e-14) << n;
            for (int b = 0; b < n; ++b) {
                double second = 0;
                for (const auto& x : points) {
                    second += weight * x[a] * x[b];
                }
                EXPECT_NEAR(second, a == b ? 1 : 0, 1e-14) << n << ' ' << a << ' ' << b;
                for (int c = 0; c < n; ++c) {
                    double third = 0;
                    for (const auto& x : points) {
                        third += weight * x[a] * x[b] * x[c];
                    }
                    EXPECT_NEAR(third, 0, 1e-14) << n << ' ' << a << ' ' << b << ' ' << c;
                }
            }
        }
    }
}

// A seed gives the same draws and the same statistics, bit for bit, on one
// thread or several; another seed gives other numbers.
TEST_F(SensitivityTest, TheSameSeedReproducesBitForBitOnAnyNumberOfThreads) {
    kv::TSensitivitySettings settings = VaryShocks(6);
    kv::TVaryingInput elasticity;
    elasticity.Row = 10;
    elasticity.Col = 4;
    settings.Inputs.push_back(kv::WithDefaultRange(elasticity, E.BaseData, E.ShockVec));
    settings.Rule = TSensitivityRule::MonteCarlo;
    settings.Distribution = TDistribution::Triangular;
    settings.Draws = 600;
    settings.Seed = 42;
    settings.Method = 2;
    const kv::TSensitivityResult one = Analyse(settings, 1);
    const kv::TSensitivityResult four = Analyse(settings, 4);
    EXPECT_TRUE(one.Mean == four.Mean);
    EXPECT_TRUE(one.SD == four.SD);
    kv::TSensitivityAnalysis a(E.BaseData, E.Closure, E.ShockVec, settings);
    kv::TSensitivityAnalysis b(E.BaseData, E.Closure, E.ShockVec, settings);
    for (int i = 0; i < a.PointCount(); i += 97) {
        EXPECT_TRUE(a.PointValues(i) == b.PointValues(i));
        for (std::size_t k = 0; k < settings.Inputs.size(); ++k) {
            EXPECT_GE(a.PointValues(i)[k], settings.Inputs[k].Low);
            EXPECT_LE(a.PointValues(i)[k], settings.Inputs[k].High);
        }
    }
    settings.Seed = 43;
    const kv::TSensitivityResult other = Analyse(settings, 4);
    EXPECT_NE(other.Mean(kv::var::c_), one.Mean(kv::var::c_));
}

// A range that makes some points fail: the exports of good 1, 36 - D(1,3),
// turn negative above 36, so those points fail, are counted and are left out.
TEST_F(SensitivityTest, FailedPointsAreCountedAndLeftOut) {
    Shock("t2") = -10;
    kv::TSensitivitySettings settings;
    kv::TVaryingInput purchases;
    purchases.Row = 1;
    purchases.Col = 3;
    purchases.Low = 10;
    purchases.High = 40;
    settings.Inputs = {purchases};
    settings.Rule = TSensitivityRule::MonteCarlo;
    settings.Draws = 400;
    kv::TSensitivityAnalysis analysis(E.BaseData, E.Closure, E.ShockVec, settings);
    ASSERT_TRUE(kv::RunSensitivity(analysis, 3));
    const kv::TSensitivityResult r = analysis.Result();

    int above = 0;
    double sum = 0;
    for (int i = 0; i < analysis.PointCount(); ++i) {
        if (analysis.PointValues(i)[0] > 36) {
            ++above;
            EXPECT_EQ(analysis.Failure(i), kv::TPointFailure::NegativeData);
            continue;
        }
        kv::TExperiment point = E;
        point.SetDataCell(1, 3, analysis.PointValues(i)[0]);
        point.RebuildTableau();
        ASSERT_TRUE(point.Solve(1).success);
        sum += point.ShockVec(kv::var::x11_4);
    }
    EXPECT_GT(above, 20);
    EXPECT_EQ(r.Solves, 400);
    EXPECT_EQ(r.Failed, above);
    EXPECT_EQ(r.FailedBy[static_cast<std::size_t>(kv::TPointFailure::NegativeData)], above);
    EXPECT_NEAR(r.Mean(kv::var::x11_4), sum / (400 - above), 1e-9);

    // Every point failing leaves no statistics, and no number that is not one.
    settings.Inputs[0].Low = 37;
    settings.Rule = TSensitivityRule::Stroud;
    kv::TSensitivityAnalysis none(E.BaseData, E.Closure, E.ShockVec, settings);
    ASSERT_TRUE(kv::RunSensitivity(none, 2));
    const kv::TSensitivityResult n = none.Result();
    EXPECT_FALSE(n.HasStatistics());
    EXPECT_EQ(n.Failed, 2);
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        EXPECT_TRUE(std::isfinite(n.Mean(v)) && std::isfinite(n.SD(v)));
    }
}

// Cancelling stops the run before every point is solved.
TEST_F(SensitivityTest, ACancelledRunSaysSo) {
    kv::TSensitivitySettings settings = VaryShocks(3);
    settings.Rule = TSensitivityRule::MonteCarlo;
    settings.Draws = 50;
    kv::TSensitivityAnalysis analysis(E.BaseData, E.Closure, E.ShockVec, settings);
    const std::atomic<bool> cancel{true};
    std::atomic<int> done{0};
    EXPECT_FALSE(kv::RunSensitivity(analysis, 2, &cancel, &done));
    EXPECT_EQ(done.load(), 0);
}

struct TFaultCase {
    const char* Name;
    std::function<void(kv::TSensitivitySettings&)> Spoil;
    kv::TSettingsFault Fault;
    int Input;
};

class SettingsFaults : public SensitivityTest, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(SettingsFaults, AreFoundWithTheInputConcerned) {
    kv::TSensitivitySettings settings = VaryShocks(2);
    ASSERT_EQ(kv::CheckSensitivitySettings(settings, E.Closure).Fault, kv::TSettingsFault::None);
    GetParam().Spoil(settings);
    const kv::TSettingsCheck check = kv::CheckSensitivitySettings(settings, E.Closure);
    EXPECT_EQ(check.Fault, GetParam().Fault);
    EXPECT_EQ(check.Input, GetParam().Input);
}

INSTANTIATE_TEST_SUITE_P(
    Sensitivity, SettingsFaults,
    ::testing::Values(
        TFaultCase{"NoInputs", [](auto& s) { s.Inputs.clear(); }, kv::TSettingsFault::NoInputs, -1},
        TFaultCase{"Endogenous", [](auto& s) { s.Inputs[1].Var = kv::var::c_; },
                   kv::TSettingsFault::NotExogenous, 1},
        TFaultCase{"DerivedCell",
                   [](auto& s) {
                       s.Inputs[0] = {0, 7, 1, 50, 60};
                   },
                   kv::TSettingsFault::NotEntered, 0},
        TFaultCase{"Twice", [](auto& s) { s.Inputs.push_back(s.Inputs[0]); },
                   kv::TSettingsFault::Twice, 2},
        TFaultCase{"EmptyRange", [](auto& s) { s.Inputs[1].High = s.Inputs[1].Low; },
                   kv::TSettingsFault::EmptyRange, 1},
        TFaultCase{"BelowLimit", [](auto& s) { s.Inputs[0].Low = -100; },
                   kv::TSettingsFault::OutOfLimits, 0},
        TFaultCase{"Draws",
                   [](auto& s) {
                       s.Rule = TSensitivityRule::MonteCarlo;
                       s.Draws = kv::MaxDraws + 1;
                   },
                   kv::TSettingsFault::Draws, -1},
        TFaultCase{"Method", [](auto& s) { s.Method = 6; }, kv::TSettingsFault::Method, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
