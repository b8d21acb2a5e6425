// The numbers behind the charts, built from the experiment's stored solutions
// without any widget: the results bars, the shock decomposition and the
// convergence of the Euler solutions.
#pragma once

#include "convergence.h"
#include "pagetables.h"
#include "sensitivity.h"
#include "variables.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kv {

// One coloured set of bars: a value per category.
struct TChartSeries {
    QString Label;
    std::vector<double> Values;
    std::vector<bool> Exogenous; // per value: the variable was exogenous
};

struct TBarChartData {
    QStringList Categories; // the variables' names
    std::vector<TChartSeries> Series;
    std::vector<double> Totals; // per category; empty for the results chart
};

// c, cR, cpi, l, m, e, delB, phi and the two activity levels.
std::vector<Variable> DefaultChartVariables();

// A series per stored solution (its title), a category per variable.
TBarChartData ResultsChartData(const TSolutionStore& S, const std::vector<Variable>& vars);

// A series per shocked exogenous variable of the solution, its contributions
// to each variable; Totals holds the results. Empty without a decomposition.
TBarChartData DecompositionChartData(const TSolution& sol, const std::vector<Variable>& vars);

struct TConvergencePoint {
    double InverseSteps; // 1/n
    double Value;
    QString Label;
};

struct TConvergenceChartData {
    QString Title;
    // Every run, extrapolation and the solution's own value are zero: the
    // variable does not change in this solution.
    bool Unchanged = false;
    std::vector<TConvergencePoint> Euler;          // 1, 2, 4, ..., 64 steps
    std::vector<TConvergencePoint> Extrapolations; // at 1/n = 0
    TConvergencePoint Solution;                    // the stored solution's value
};

// The convergence runs of variable v for a solution; conv as from
// ComputeConvergence of the solution's experiment.
TConvergenceChartData ConvergenceChartData(const TSolution& sol, const TConvergence& conv,
                                           Variable v);
// The variable whose Euler results moved most from run to run: the largest
// range (highest less lowest) of its results over the runs that solved, the
// first of equal ones; variable 1 when none moved.
Variable MostMovedVariable(const TConvergence& conv);

// Reruns the experiment that produced sol, with the options of the solves.
TConvergence SolutionConvergence(const TSolution& sol, const TSolveOptions& options);

// One variable of the sensitivity chart: its mean with a box of -+ one
// standard deviation, whiskers to the ends of a 95 % interval, and the point
// result.
struct TErrorBar {
    QString Category; // the variable's name
    double Point = 0;
    double Mean = 0;
    double SD = 0;
    double Low = 0; // the interval
    double High = 0;
};

// The error bars of the variables with the normal (else the Chebyshev)
// interval; none without statistics.
std::vector<TErrorBar> SensitivityChartData(const TSensitivityResult& r,
                                            const std::vector<Variable>& vars, bool normal);
// The numbers a chart plots, as a table that a screen reader reads and that
// Print, Save and Copy write, titled title: a row per variable and a column
// per series (and the total, where the chart marks one), each value as the
// chart's tooltip writes it; with markExogenous an exogenous value (a pale
// bar) preceded by '#', as the Results grid writes it.
TPageTable BarChartTable(const TBarChartData& data, const QString& title, bool markExogenous);
// A row per point of the convergence chart: its label, 1/n and the value.
TPageTable ConvergenceChartTable(const TConvergenceChartData& data);

// A chart's value in the program's number format.
QString ChartNumber(double value);

// The ticks of a chart's value axis, labelled as the grids write numbers (a
// point as decimal separator and Western digits, whatever the locale).
struct TAxisTicks {
    double Min = 0; // the axis' range
    double Max = 0;
    std::vector<double> Values; // from Min to Max
    QStringList Labels;         // one per value
};

// An axis over at least low..high with about `intervals` steps of 1, 2 or 5
// times a power of ten, from a multiple of the step to a multiple of it; each
// label has the decimals its step needs.
TAxisTicks NiceAxisTicks(double low, double high, int intervals = 5);

// An axis from min to max with ticks at first, first + step, ... up to max,
// labelled with `decimals` decimals.
TAxisTicks FixedAxisTicks(double min, double max, double first, double step, int decimals);

} // namespace kv
