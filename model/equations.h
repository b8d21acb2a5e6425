// Why a result changed, read from the equations: each term of an equation is
// a coefficient times the value of its variable in a solution, and the terms
// add up to the residual, what the linear equation misses. The coefficients
// come from one of three databases: the one the solution started from
// ("initial"), the one it ended with ("updated"), or the mean of the two
// coefficients ("average"). An equation solved for one of its variables
// splits that variable's value into the parts due to the other terms.
#pragma once

#include "database.h"
#include "tableau.h"
#include "variables.h"

#include <array>
#include <vector>

namespace kv {

struct TSolution;

enum TCoefficientSet : int { csInitial, csUpdated, csAverage };
inline constexpr int CoefficientSetCount = 3;
// One number for each coefficient set, indexed by TCoefficientSet.
using TBySet = std::array<double, CoefficientSetCount>;

// What the equations are read with: the tableaus of the initial and the
// updated database and the values of the variables.
struct TEquationBasis {
    Tableau_Real Initial;
    Tableau_Real Updated;
    Variable_Real Values;
    // False for coefficients alone, before any solution: the values are 0
    // and the updated database is the initial one.
    bool HasValues = false;
    // False when the updated database is not known (a solution that does not
    // solve again from its inputs): Updated is then the initial tableau.
    bool HasUpdated = false;

    double Coefficient(TCoefficientSet set, Equation eq, Variable v) const;
};

// The tableaus of the two databases (BuildTableau; a zero divisor raises the
// model's error) and the values.
TEquationBasis EquationBasis(const Data_Real& initial, const Data_Real& updated,
                             const Variable_Real& values);
// The coefficients of tableau M alone.
TEquationBasis CoefficientBasis(const Tableau_Real& M);
// A stored solution's: the database it was solved from (the default with its
// data edits), the database its method ended with (found by solving it again,
// which gives its results bit for bit; not known when that solve fails, as it
// may for a solution read from an edited file) and its results. The solve's
// floating-point and input-output errors propagate.
TEquationBasis SolutionBasis(const TSolution& sol);

struct TEquationTerm {
    Variable Var = 0;
    TBySet Coefficient{};
    double Value = 0; // the variable's value
    TBySet Term{};    // Coefficient times Value
};

struct TEquationTerms {
    Equation Eq = 0;
    // Every variable with a non-zero coefficient in the initial or the
    // updated tableau, in the tableau's column order.
    std::vector<TEquationTerm> Terms;
    TBySet Residual{}; // the sum of the terms
};

TEquationTerms EquationTerms(const TEquationBasis& b, Equation eq);

// The terms, the largest term in the set first; among equal terms (all of
// them zero without values) the largest coefficient, then column order.
std::vector<TEquationTerm> TermsBySize(const TEquationTerms& t, TCoefficientSet set);

// One of the other terms of an equation solved for a variable v:
// Coefficient = -(its coefficient) / (the coefficient of v).
struct TSolvedPart {
    Variable Var = 0;
    double Coefficient = 0;
    double Value = 0;
    double Part = 0; // Coefficient times Value
};

// v = sum of the parts + ResidualPart, where ResidualPart = residual / (the
// coefficient of v): for a solution that meets the linear equation exactly it
// is zero.
struct TSolvedEquation {
    Equation Eq = 0;
    Variable For = 0;
    TCoefficientSet Set = csInitial;
    double OwnCoefficient = 0;
    // False when v's coefficient is zero in this set: the equation does not
    // give v, and there are no parts.
    bool Solvable = false;
    std::vector<TSolvedPart> Parts; // the largest part first, as TermsBySize
    double ResidualPart = 0;
    double Value = 0; // v's value
};

TSolvedEquation SolveEquationFor(const TEquationTerms& t, Variable v, TCoefficientSet set);

// The equations in which v has a non-zero coefficient in either tableau: the
// one whose title names v first, then the others in order.
std::vector<Equation> EquationsOf(const TEquationBasis& b, Variable v);

// One equation of a variable: its terms and the equation solved for the
// variable with each coefficient set.
struct TVariableEquation {
    TEquationTerms Terms;
    std::array<TSolvedEquation, CoefficientSetCount> Solved;
};

// Every equation of v (EquationsOf), solved for v with each set.
std::vector<TVariableEquation> ExplainVariable(const TEquationBasis& b, Variable v);

} // namespace kv
