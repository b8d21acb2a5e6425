// The solution methods: Johansen, Euler with n steps and the two Richardson
// extrapolations, and the database update of one step.
#pragma once

#include "database.h"
#include "decompose.h"
#include "tableau.h"
#include "variables.h"
#include "vocabulary.h" // the methods: Methods, MethodRun, MethodCaption

#include <string>

namespace kv {

struct SolveResult {
    bool singular = false;
    bool negativeFlow = false;
    bool success = false;
};

// The consistency-check file of the program's solves: "TEM" in the current
// folder.
inline constexpr const char* DefaultCheckFile = "TEM";

// How a solve runs, apart from what it solves.
struct TSolveOptions {
    // The consistency-check file that every database update of the solve
    // rewrites with its report (see UpdateData); empty: no file is written.
    std::string CheckFile;
};

using SquareMatrix = Vec1<Vec1<double, NumEndo>, NumEndo>; // A(i)(j)
using EndoVector = Vec1<double, NumEndo>;
// Several right-hand sides of one system, row by row: B(i)[c] is row i of
// right-hand side c. A step uses column 0 for the whole step and column j for
// the part due to exogenous-list item j.
inline constexpr int StepRhsCount = NumExo + 1;
using RhsBlock = Vec1<std::array<double, StepRhsCount>, NumEndo>;
// The changes of one step split by exogenous-list item: Parts(j) is the part
// of the step due to the shock of ExoList(j).
using TStepParts = Vec1<Variable_Real, NumExo>;

// With a decomposition, the contribution of every exogenous variable to every
// result is computed along with the solve and written exactly when vec is;
// the results are the same, bit for bit, as without. A solve uses nothing but
// its arguments: solves run at the same time on several threads give the same
// results as one after the other.
SolveResult SolveModel(SolutionMethod method, const Data_Real& base, Data_Real& newData,
                       Variable_Real& vec, const TClosure& closure,
                       TDecomposition* decomposition = nullptr, const TSolveOptions& options = {});
// Any n >= 1; a smaller n raises Exception.
SolveResult EulerSolve(int n, const Data_Real& base, Data_Real& work, Variable_Real& vec,
                       const TClosure& closure, TDecomposition* decomposition = nullptr,
                       const TSolveOptions& options = {});
// The three-point extrapolation of Euler results with n, 2n and 4n steps,
// (8 V3 - 6 V2 + V1) / 3.
Variable_Real ExtrapolateResults(const Variable_Real& V1, const Variable_Real& V2,
                                 const Variable_Real& V3);
// The 39 by 39 matrix of a step: column EndoPos(v) of A is column v of M for
// every endogenous v.
void AssembleEndogenous(const Tableau_Real& M, const TClosure& closure, SquareMatrix& A);
// Returns true when the step's system is singular; S (and parts) are then
// unchanged. With parts, the step is also split by exogenous variable in the
// same elimination; the parts of each variable add up to its step change.
bool SolveLinearStep(const Tableau_Real& M, const TClosure& closure, Variable_Real& S,
                     TStepParts* parts = nullptr);
// Returns true when A is singular. A and b are working copies and are destroyed.
bool GaussJordanSolve(SquareMatrix& A, EndoVector& b, EndoVector& x);
// The same elimination for all right-hand sides of B at once; column c of X
// is the solution for column c of B, identical to a solve of that column alone.
bool GaussJordanSolve(SquareMatrix& A, RhsBlock& B, RhsBlock& X);
// The pivot test of the elimination alone: true exactly when GaussJordanSolve
// reports A singular. A is destroyed.
bool GaussJordanSingular(SquareMatrix& A);
// Applies one step's changes to D and rewrites the check file of the options
// with the report of the four consistency checks (empty when they all hold);
// true when the updated database has a negative flow. A check file that
// cannot be created or written raises EInOutError. Within one solve, a report
// that the file already holds is not written again.
bool UpdateData(Data_Real& D, const Variable_Real& S, const TSolveOptions& options = {});

} // namespace kv
