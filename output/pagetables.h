// The tables of the pages, each described once: its size, cell rule, print
// title, the headings a grid keeps in view and what each cell is. A
// description is read from an experiment at the moment of use (the rules refer
// to the experiment, which must outlive the table). The pages' grids show
// these tables; the window's print, save and copy and kvsolve's tables are
// built from the same descriptions, so the screen and every output agree.
// Also the page header of a printout.
#pragma once

#include "comparison.h"
#include "convergence.h"
#include "equations.h"
#include "experiment.h"
#include "sensitivity.h"
#include "simtab.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

namespace kv {

// What a cell holds, for the grid to choose how to draw it: a number or a
// heading (right-aligned), a name (left-aligned), a title that may take two
// lines, a value the student types in place, a name the student can follow to
// another table, or the heading of a section of rows.
enum class TCellRole : std::uint8_t { Number, Name, Title, Entry, Link, Section };
inline constexpr int CellRoleCount = 6;
using TCellRoleRule = std::function<TCellRole(int row, int col)>;
using TCellNoteRule = std::function<QString(int row, int col)>;

struct TPageTable {
    int Rows = 0; // row 0 and column 0 included
    int Cols = 0;
    TCellRule CellRule{};
    // The title of a printout; empty for a table that is not printed, saved
    // or copied.
    QString PrintTitle{};
    // The heading rows and columns a grid keeps in view (0 or 1 each).
    int FixedRows = 0;
    int FixedCols = 0;
    // Empty: every cell is a Number.
    TCellRoleRule RoleRule{};

    // What a cell means where its text does not say it all (a heading's
    // tooltip and accessible description); empty: no notes.
    TCellNoteRule NoteRule{};

    TCellRole RoleAt(int row, int col) const {
        return RoleRule ? RoleRule(row, col) : TCellRole::Number;
    }
    QString NoteAt(int row, int col) const { return NoteRule ? NoteRule(row, col) : QString(); }
};

// 12 x 7, DataCellText on BaseData, "Base Data"; no fixed headings, the
// entered cells (EditMask) are entries.
TPageTable BaseDataPageTable(const TExperiment& E);
// 40 x 53, TableauCellText, "Coefficient Matrix"; row 0 and column 0 fixed;
// a variable's heading has its description as its note.
TPageTable TableauPageTable(const TExperiment& E);
// 14 x 2, the exogenous variables and their shocks, not printed; row 0 and
// column 0 fixed, the names and headings names, the shocks entries.
TPageTable ShocksPageTable(const TExperiment& E);
// How the Results page shows the stored solutions: as they are, or compared
// with a base solution.
struct TResultsView {
    int Base = 0; // the base solution (1..Count); 0 (or no such solution): no comparison
    TDifferenceKind Kind = TDifferenceKind::Points;
};

// 53 x (1 + stored solutions), ResultsCellText, "Simulation Results"; row 0
// fixed, column 0 too once there is a solution; the variables names, the
// headings and results titles; each solution's heading has SolutionNote as
// its note. Compared with a base solution, the base's column is as it is
// (its heading "<title> (base)") and every other column shows each result's
// ResultDifference from the base's, "-" where there is none, "#" before the
// variables exogenous in its solution; the headings ("Sim 2 - Sim 1", "Sim 2
// vs Sim 1 (%)"), their notes and the print title say what is shown.
TPageTable ResultsPageTable(const TExperiment& E, const TResultsView& view = {});

// What the heading of a stored solution says of it: its title and the method
// that made it, and, where its closure makes its results unreliable, why.
QString SolutionNote(const TSolution& sol);
// 12 x 7, DataCellText on NewData, "Updated Data"; no fixed headings.
TPageTable UpdatedDataPageTable(const TExperiment& E);

// The explanations of a stored solution, in tables of their own that the
// Results page opens; each keeps what it shows, so that it outlives changes
// of the experiment.
// 53 x (2 + shocked exogenous variables): each variable's result split into
// the contributions of the shocked exogenous variables of sol, in their list
// order, and the result as "Total"; "Contributions to <title>". Rows 0 and
// column 0 fixed. sol must have its decomposition.
TPageTable DecompositionTable(const TSolution& sol);
// 53 x 11: each variable's Euler results with 1, 2, 4, ..., 64 steps, the
// 2-4-8 and 8-16-32 extrapolations and the number of accurate figures of the
// solution's own method (EstimatedError), "Figures" (its heading's note says
// what they are); "Convergence of <title> (<method>)". A run that failed
// shows "failed"; figures that cannot be estimated, and those of a result
// that is zero, "-".
TPageTable ConvergenceTable(const TSolution& sol, const TConvergence& conv);
// 53 x 8: what a sensitivity analysis found for each variable: its point
// result (the experiment solved as it stands), mean, standard deviation and
// the two 95 % intervals, normal (mean -+ 1.96 SD) and Chebyshev (mean -+ 4.47
// SD), low and high; "sensitivity, <rule>: <n> solves, <f> failed". Row 0 and
// column 0 fixed. Without a point solved the statistics show "-".
TPageTable SensitivityTable(const TSensitivityResult& result);
// The columns of SensitivityTable after the variable.
enum TSensitivityColumn {
    scPoint = 1,
    scMean,
    scSD,
    scNormalLow,
    scNormalHigh,
    scChebyshevLow,
    scChebyshevHigh,
    SensitivityColumns = scChebyshevHigh
};
// "Stroud's rule" or "Monte Carlo".
QString SensitivityRuleName(TSensitivityRule rule);

// What an equations window shows, as the window gathered it from the model:
// every equation of a variable solved for it, or one equation as it stands.
struct TEquationsView {
    QString Title;    // the print title
    Variable For = 0; // the variable solved for; 0: Equations holds one equation
    TCoefficientSet Set = csInitial;
    bool HasValues = false; // false: coefficients alone
    std::vector<TVariableEquation> Equations;
};

// What a row of the equations table is: an equation's heading, one of its
// terms (Var), its residual, the sum of the parts of the variable solved for
// (Var), or a note that Var cannot be solved for with these coefficients.
enum TEquationsRowKind { erHeading, erTerm, erResidual, erSum, erNote };
struct TEquationsRow {
    TEquationsRowKind Kind = erHeading;
    Equation Eq = 0;
    Variable Var = 0;
};

struct TEquationsTable {
    TPageTable Table;
    std::vector<TEquationsRow> Rows; // grid row r is Rows[r - 1]
};

// The equations of a view, five columns: the term, its coefficient, the
// value of its variable, their product and the coefficient's formula in
// flows. Each equation starts with its heading ("Equation 5: Export demand
// for good 1"); its terms follow, the largest first (solved for a variable:
// the parts of the variable, each coefficient -a(j) / a(v)); with values a
// residual row, and solved for a variable the sum of the parts. Row 0 and
// column 0 fixed; term names are links, equation headings sections, the
// names and formulas (and their column headings) names.
TEquationsTable EquationsTable(const TEquationsView& view);

// The page's table as MakeSimTabFromRule builds it.
bool MakePageSimTab(TSimTab& T, const TPageTable& page, QString& Msg);

// "WinVELMAR Printout: " and the date and time in the locale's short date and
// long time formats; the time is left out at exactly midnight.
QString PrintoutHeader(const QDateTime& now, const QLocale& locale = QLocale());

} // namespace kv
