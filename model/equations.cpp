/*
 * Reads the model's linear equations term by term against a basis made of two tableaus and one set
 * of variable values. The basis comes from two databases (EquationBasis), from a stored solution
 * solved again from its inputs (SolutionBasis), or from one tableau alone (CoefficientBasis).
 * EquationTerms expands an equation into one term per variable under each coefficient set.
 * SolveEquationFor rearranges those terms to give one variable, and ExplainVariable applies both
 * to every equation in which that variable appears.
 */
#include "equations.h"

#include "equationsource.h"
#include "experiment.h"
#include "solve.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kv {

// csAverage, and any value outside the three sets, falls through to the mean of the initial and
// updated coefficients.
double TEquationBasis::Coefficient(TCoefficientSet set, Equation eq, Variable v) const {
    switch (set) {
    case csInitial:
        return Initial(eq, v);
    case csUpdated:
        return Updated(eq, v);
    case csAverage:
        break;
    }
    return (Initial(eq, v) + Updated(eq, v)) / 2;
}

TEquationBasis EquationBasis(const Data_Real& initial, const Data_Real& updated,
                             const Variable_Real& values) {
    TEquationBasis b;
    BuildTableau(initial, b.Initial);
    BuildTableau(updated, b.Updated);
    b.Values = values;
    b.HasValues = true;
    b.HasUpdated = true;
    return b;
}

TEquationBasis CoefficientBasis(const Tableau_Real& M) {
    TEquationBasis b;
    b.Initial = M;
    b.Updated = M;
    return b;
}

// The solve uses the stored method to find the updated database. If it reports a singular system
// or a negative flow, both tableaus come from the base data and HasUpdated is cleared. In either
// case the values are the stored results, not those of the new solve.
TEquationBasis SolutionBasis(const TSolution& sol) {
    const TExperiment e = ExperimentOf(sol.Inputs);
    auto updated = std::make_unique<Data_Real>();
    Variable_Real values = e.ShockVec;
    const SolveResult solved = SolveModel(sol.Method, e.BaseData, *updated, values, e.Closure);
    if (solved.singular || solved.negativeFlow) {
        TEquationBasis b = EquationBasis(e.BaseData, e.BaseData, sol.SolValue);
        b.HasUpdated = false;
        return b;
    }
    return EquationBasis(e.BaseData, *updated, sol.SolValue);
}

TEquationTerms EquationTerms(const TEquationBasis& b, Equation eq) {
    TEquationTerms t;
    t.Eq = eq;
    for (Variable v = 1; v <= NumVars; ++v) {
        // A variable is skipped only when both tableaus give it 0, so a variable with a zero
        // coefficient in just one set still has a term.
        if (b.Initial(eq, v) == 0 && b.Updated(eq, v) == 0) {
            continue;
        }
        TEquationTerm term;
        term.Var = v;
        term.Value = b.Values(v);
        for (int s = 0; s < CoefficientSetCount; ++s) {
            const auto set = static_cast<TCoefficientSet>(s);
            term.Coefficient[s] = b.Coefficient(set, eq, v);
            term.Term[s] = term.Coefficient[s] * term.Value;
            if (term.Term[s] == 0) {
                term.Term[s] = 0; // no "-0" for a zero value times a negative coefficient
            }
            // The residual sums the terms in column order, after any -0 has been replaced.
            t.Residual[s] += term.Term[s];
        }
        t.Terms.push_back(term);
    }
    return t;
}

namespace {

// Larger |primary| first, then larger |secondary|; stable, so that equal
// ones keep column order.
template <class T, class Primary, class Secondary>
void SortBySize(std::vector<T>& items, Primary primary, Secondary secondary) {
    // When both keys have equal magnitudes the comparator puts neither first, so stable_sort keeps
    // the input order.
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        const double pa = std::abs(primary(a));
        const double pb = std::abs(primary(b));
        if (pa != pb) {
            return pa > pb;
        }
        return std::abs(secondary(a)) > std::abs(secondary(b));
    });
}

} // namespace

std::vector<TEquationTerm> TermsBySize(const TEquationTerms& t, TCoefficientSet set) {
    std::vector<TEquationTerm> terms = t.Terms;
    SortBySize(
        terms, [set](const TEquationTerm& x) { return x.Term[set]; },
        [set](const TEquationTerm& x) { return x.Coefficient[set]; });
    return terms;
}

TSolvedEquation SolveEquationFor(const TEquationTerms& t, Variable v, TCoefficientSet set) {
    TSolvedEquation s;
    s.Eq = t.Eq;
    s.For = v;
    s.Set = set;
    const auto own = std::find_if(t.Terms.begin(), t.Terms.end(),
                                  [v](const TEquationTerm& term) { return term.Var == v; });
    // When v has no term, Solvable stays false and Value stays 0.
    if (own == t.Terms.end()) {
        return s;
    }
    s.Value = own->Value;
    s.OwnCoefficient = own->Coefficient[set];
    s.Solvable = s.OwnCoefficient != 0;
    if (!s.Solvable) {
        return s;
    }
    for (const TEquationTerm& term : t.Terms) {
        if (term.Var == v) {
            continue;
        }
        TSolvedPart part;
        part.Var = term.Var;
        // Each other term moves to the other side and is divided by v's coefficient. For 2x + 4y -
        // z with residual r, solving for x gives the parts -2y and 0.5z and a ResidualPart of r /
        // 2.
        part.Coefficient = -term.Coefficient[set] / s.OwnCoefficient;
        part.Value = term.Value;
        part.Part = part.Coefficient * part.Value;
        s.Parts.push_back(part);
    }
    SortBySize(
        s.Parts, [](const TSolvedPart& p) { return p.Part; },
        [](const TSolvedPart& p) { return p.Coefficient; });
    s.ResidualPart = t.Residual[set] / s.OwnCoefficient;
    return s;
}

std::vector<Equation> EquationsOf(const TEquationBasis& b, Variable v) {
    std::vector<Equation> equations;
    const Equation naming = NamingEquation(v);
    const auto appears = [&](Equation eq) {
        return b.Initial(eq, v) != 0 || b.Updated(eq, v) != 0;
    };
    // A naming equation of 0 means no equation names v. The loop skips the naming equation so that
    // it is not listed twice.
    if (naming != 0 && appears(naming)) {
        equations.push_back(naming);
    }
    for (Equation eq = 1; eq <= NumEqs; ++eq) {
        if (eq != naming && appears(eq)) {
            equations.push_back(eq);
        }
    }
    return equations;
}

std::vector<TVariableEquation> ExplainVariable(const TEquationBasis& b, Variable v) {
    std::vector<TVariableEquation> view;
    for (const Equation eq : EquationsOf(b, v)) {
        TVariableEquation e;
        e.Terms = EquationTerms(b, eq);
        for (int s = 0; s < CoefficientSetCount; ++s) {
            e.Solved[static_cast<std::size_t>(s)] =
                SolveEquationFor(e.Terms, v, static_cast<TCoefficientSet>(s));
        }
        view.push_back(std::move(e));
    }
    return view;
}

} // namespace kv
