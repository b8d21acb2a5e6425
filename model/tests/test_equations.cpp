// Reading a result through the equations: the coefficients of a solution's
// equations must be the tableaus of the database it started from and the one
// it ended with, the terms must add up to the residual, and an equation
// solved for a variable must give the variable's value back.
#include "model_fixture.h"

#include "equations.h"
#include "equationsource.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

kv::Variable Var(const char* name) {
    return kv::FindVariable(name);
}

// A random sound experiment: a few data edits, a few exchanges and shocks.
// False when the edits left a negative flow.
bool RandomExperiment(kv::TExperiment& E, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    E.Reset();
    for (int e = 0; e < 3; ++e) {
        const int r = 1 + static_cast<int>(unit(rng) * 6);
        const int c = 1 + static_cast<int>(unit(rng) * 4);
        if (kv::EditMask(r, c)) {
            E.BaseData(r, c) *= 0.6 + 0.8 * unit(rng);
        }
    }
    if (kv::DeriveData(E.BaseData)) {
        return false;
    }
    E.RebuildTableau();
    for (int e = static_cast<int>(unit(rng) * 3); e > 0; --e) {
        kv::ExchangeVariables(E.Closure, 1 + static_cast<int>(unit(rng) * kv::NumEndo),
                              1 + static_cast<int>(unit(rng) * kv::NumExo));
    }
    for (int j = 1; j <= kv::NumExo; ++j) {
        if (unit(rng) < 0.6) {
            E.ShockVec(E.Closure.ExoList(j)) = std::round((unit(rng) * 40 - 20) * 100) / 100;
        }
    }
    return true;
}

double Largest(const kv::TEquationTerms& t, int set) {
    double m = 0;
    for (const kv::TEquationTerm& term : t.Terms) {
        m = std::max(m, std::abs(term.Term[static_cast<std::size_t>(set)]));
    }
    return m;
}

} // namespace

// For random experiments and every method: the initial and updated
// coefficients are the tableaus built here from the database the solution
// started from and the one the solve ended with; average is their mean; the
// residual is the sum of the terms, below rounding for Johansen with the
// initial coefficients; and each equation solved for each of its variables
// gives that variable's value back.
TEST_F(ModelTest, EquationsOfRandomSolutionsMatchTheTableausOfTheirDatabases) {
    std::mt19937 rng(24011);
    int solved = 0;
    for (int trial = 0; trial < 12; ++trial) {
        if (!RandomExperiment(E, rng)) {
            continue;
        }
        for (int method = 1; method <= 5; ++method) {
            kv::TExperiment run = E;
            const kv::SolveResult res = run.Solve(method);
            if (res.singular || res.negativeFlow) {
                continue;
            }
            ++solved;
            const kv::TSolution& sol = run.Solutions.Items(run.Solutions.Count);
            const kv::TEquationBasis b = kv::SolutionBasis(sol);
            ASSERT_TRUE(b.HasValues);
            auto initial = std::make_unique<kv::Tableau_Real>();
            auto updated = std::make_unique<kv::Tableau_Real>();
            kv::BuildTableau(E.BaseData, *initial);
            kv::BuildTableau(run.NewData, *updated);
            const std::string where =
                "trial " + std::to_string(trial) + ", method " + std::to_string(method);
            for (kv::Equation eq = 1; eq <= kv::NumEqs; ++eq) {
                const kv::TEquationTerms t = kv::EquationTerms(b, eq);
                kv::Variable_Bool listed{};
                std::array<double, 3> sum{};
                for (const kv::TEquationTerm& term : t.Terms) {
                    listed(term.Var) = true;
                    const double a = (*initial)(eq, term.Var);
                    const double u = (*updated)(eq, term.Var);
                    ASSERT_EQ(term.Coefficient[kv::csInitial], a) << where;
                    ASSERT_EQ(term.Coefficient[kv::csUpdated], u) << where;
                    ASSERT_NEAR(term.Coefficient[kv::csAverage], (a + u) / 2, 1e-15 * std::abs(a))
                        << where;
                    ASSERT_EQ(term.Value, run.ShockVec(term.Var)) << where;
                    for (int s = 0; s < 3; ++s) {
                        sum[static_cast<std::size_t>(s)] +=
                            term.Coefficient[static_cast<std::size_t>(s)] * term.Value;
                    }
                }
                for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
                    ASSERT_EQ(listed(v), (*initial)(eq, v) != 0 || (*updated)(eq, v) != 0)
                        << where << ", equation " << eq << ", " << kv::VarName(v);
                }
                for (int s = 0; s < 3; ++s) {
                    const double largest = Largest(t, s);
                    ASSERT_NEAR(t.Residual[static_cast<std::size_t>(s)],
                                sum[static_cast<std::size_t>(s)], 1e-12 * std::max(1.0, largest))
                        << where;
                }
                if (method == 1) {
                    EXPECT_LE(std::abs(t.Residual[kv::csInitial]), 1e-9 * Largest(t, kv::csInitial))
                        << where << ", equation " << eq;
                }
                for (const kv::TEquationTerm& own : t.Terms) {
                    for (int s = 0; s < 3; ++s) {
                        const auto set = static_cast<kv::TCoefficientSet>(s);
                        const kv::TSolvedEquation solvedFor = kv::SolveEquationFor(t, own.Var, set);
                        ASSERT_EQ(solvedFor.Solvable,
                                  own.Coefficient[static_cast<std::size_t>(s)] != 0);
                        if (!solvedFor.Solvable) {
                            continue;
                        }
                        ASSERT_EQ(solvedFor.Parts.size(), t.Terms.size() - 1);
                        double total = solvedFor.ResidualPart;
                        double scale = 1;
                        for (const kv::TSolvedPart& part : solvedFor.Parts) {
                            total += part.Part;
                            scale = std::max(scale, std::abs(part.Part));
                        }
                        ASSERT_NEAR(total, own.Value, 1e-9 * scale)
                            << where << ", equation " << eq << " for " << kv::VarName(own.Var);
                    }
                }
            }
        }
    }
    EXPECT_GE(solved, 20);
}

// The import-tax experiment: exports of good 1 appear in equations 5, 29
// and 35, the export demand equation first; solved for x(11)4 it says that
// exports rose because the foreign-currency price fell, at minus the
// elasticity 1 / r1 = 2 of the default database.
TEST_F(ModelTest, ExportsOfGood1AreExplainedByTheirExportDemand) {
    Shock("t2") = -10;
    ASSERT_TRUE(E.Solve(1).success);
    const kv::TEquationBasis b = kv::SolutionBasis(E.Solutions.Items(1));
    const kv::Variable x114 = Var("x(11)4");
    EXPECT_EQ(kv::EquationsOf(b, x114), (std::vector<kv::Equation>{5, 29, 35}));
    const std::vector<kv::TVariableEquation> view = kv::ExplainVariable(b, x114);
    ASSERT_EQ(view.size(), 3u);
    const kv::TSolvedEquation& eq5 = view[0].Solved[kv::csInitial];
    EXPECT_EQ(eq5.Eq, 5);
    EXPECT_DOUBLE_EQ(eq5.OwnCoefficient, 0.5);
    ASSERT_EQ(eq5.Parts.size(), 2u);
    EXPECT_EQ(eq5.Parts[0].Var, Var("p*(11)"));
    EXPECT_DOUBLE_EQ(eq5.Parts[0].Coefficient, -2.0);
    EXPECT_NEAR(eq5.Parts[0].Value, -3.8328, 5e-5);
    EXPECT_NEAR(eq5.Parts[0].Part, 7.6655, 5e-5);
    EXPECT_EQ(eq5.Parts[1].Var, Var("f(11)4")); // exogenous and unshocked
    EXPECT_EQ(eq5.Parts[1].Part, 0.0);
    EXPECT_NEAR(eq5.ResidualPart, 0.0, 1e-12);
    EXPECT_NEAR(eq5.Value, 7.6655, 5e-5);

    // The names of the equations; a variable whose title names no equation
    // keeps the tableau's order.
    EXPECT_EQ(kv::NamingEquation(Var("cR")), 39);
    EXPECT_EQ(kv::NamingEquation(Var("c")), 0);
    EXPECT_EQ(kv::EquationDocOf(5).Title, "Export demand for good 1");
    const std::vector<kv::Equation> ofC = kv::EquationsOf(b, Var("c"));
    EXPECT_TRUE(std::is_sorted(ofC.begin(), ofC.end()));
    EXPECT_EQ(ofC.front(), 1);
    EXPECT_EQ(ofC.back(), 39);
}

// Before any solve the coefficients stand alone: no values, the terms by the
// size of their coefficients, and every residual zero.
TEST_F(ModelTest, CoefficientsAloneAreOrderedBySize) {
    const kv::TEquationBasis b = kv::CoefficientBasis(E.Tableau);
    EXPECT_FALSE(b.HasValues);
    const kv::TEquationTerms t = kv::EquationTerms(b, 34);
    const std::vector<kv::TEquationTerm> sorted = kv::TermsBySize(t, kv::csUpdated);
    ASSERT_EQ(sorted.size(), 9u);
    EXPECT_EQ(sorted.front().Var, Var("m"));
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        EXPECT_GE(std::abs(sorted[i - 1].Coefficient[kv::csUpdated]),
                  std::abs(sorted[i].Coefficient[kv::csUpdated]));
    }
    EXPECT_EQ(t.Residual, (kv::TBySet{0, 0, 0}));
}

// A variable whose coefficient is zero in one set and not in the other
// cannot be solved for with that set; nothing is divided by zero.
TEST_F(ModelTest, AZeroOwnCoefficientIsNotSolvedFor) {
    kv::TEquationBasis b = kv::CoefficientBasis(E.Tableau);
    b.Values(Var("x(11)4")) = 7;
    b.Values(Var("p*(11)")) = -3;
    b.Initial(5, Var("x(11)4")) = 0;
    b.HasValues = true;
    const kv::TEquationTerms t = kv::EquationTerms(b, 5);
    const kv::TSolvedEquation initial = kv::SolveEquationFor(t, Var("x(11)4"), kv::csInitial);
    EXPECT_FALSE(initial.Solvable);
    EXPECT_TRUE(initial.Parts.empty());
    EXPECT_EQ(initial.ResidualPart, 0.0);
    const kv::TSolvedEquation average = kv::SolveEquationFor(t, Var("x(11)4"), kv::csAverage);
    EXPECT_TRUE(average.Solvable);
    EXPECT_DOUBLE_EQ(average.OwnCoefficient, 0.25);
    EXPECT_FALSE(kv::SolveEquationFor(t, Var("cR"), kv::csInitial).Solvable);
}

// The equations source built into the model describes the tableau the
// program builds, on random sound databases too.
TEST_F(ModelTest, BuiltInEquationsSourceDescribesTheTableau) {
    std::mt19937 rng(39);
    std::uniform_real_distribution<double> factor(0.5, 1.5);
    kv::Data_Real D;
    kv::DefaultData(D);
    EXPECT_TRUE(kv::CheckEquationSource(kv::ModelEquations(), D).empty());
    for (int trial = 0; trial < 10; ++trial) {
        kv::DefaultData(D);
        for (int r = 1; r <= kv::DataRows; ++r) {
            for (int c = 1; c <= kv::DataCols; ++c) {
                if (kv::EditMask(r, c)) {
                    D(r, c) *= factor(rng);
                }
            }
        }
        if (kv::DeriveData(D)) {
            continue;
        }
        const std::vector<std::string> faults = kv::CheckEquationSource(kv::ModelEquations(), D);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

// A stored solution that no longer solves from its inputs (a hand-edited
// file) keeps its values, but the database it ended with is not known: the
// updated coefficients are the initial ones, and say so.
TEST_F(ModelTest, ASolutionThatDoesNotSolveAgainHasNoUpdatedDatabase) {
    Swap("x(32)1", "phi"); // equation 32 without an endogenous variable
    kv::TSolution sol;
    sol.Method = 1;
    sol.Inputs = E.CurrentInputs();
    sol.SolValue(Var("x(11)4")) = 7;
    const kv::TEquationBasis b = kv::SolutionBasis(sol);
    EXPECT_TRUE(b.HasValues);
    EXPECT_FALSE(b.HasUpdated);
    EXPECT_EQ(b.Updated, b.Initial);
    EXPECT_EQ(b.Values(Var("x(11)4")), 7);
    kv::TExperiment solved;
    ASSERT_TRUE(solved.Solve(1).success);
    EXPECT_TRUE(kv::SolutionBasis(solved.Solutions.Items(1)).HasUpdated);
}
