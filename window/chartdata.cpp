/*
 * Turns stored solutions into plain chart data with no widget attached: bar series of results or
 * of shock contributions, convergence points of the Euler runs, sensitivity error bars and
 * value-axis ticks. Callers pick variables, often from DefaultChartVariables, and build a
 * TBarChartData or TConvergenceChartData from them. BarChartTable or ConvergenceChartTable then
 * turns the same data into a page table whose cells come from a rule lambda, so the chart and its
 * table show the same numbers. Every number is written through ChartNumber. MostMovedVariable and
 * SolutionConvergence supply the runs and the starting variable of the convergence chart.
 */
#include "chartdata.h"

#include "celltext.h"
#include "experiment.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// A variable's name as a QString; it serves as both category name and series label.
QString Name(Variable v) {
    return QString::fromStdString(VarName(v));
}

} // namespace

std::vector<Variable> DefaultChartVariables() {
    std::vector<Variable> vars;
    // The names are looked up one by one and kept in this order; a name that FindVariable does not
    // resolve is skipped, so the list can be shorter than ten.
    for (const char* name : {"c", "cR", "cpi", "l", "m", "e", "delB", "phi", "z1", "z2"}) {
        if (const Variable v = FindVariable(name)) {
            vars.push_back(v);
        }
    }
    return vars;
}

std::vector<TErrorBar> SensitivityChartData(const TSensitivityResult& r,
                                            const std::vector<Variable>& vars, bool normal) {
    std::vector<TErrorBar> bars;
    // Without statistics the result is an empty list, not bars of zeros.
    if (!r.HasStatistics()) {
        return bars;
    }
    for (const Variable v : vars) {
        // The low and high ends of a bar always come from the same family of interval: both normal
        // or both Chebyshev.
        bars.push_back({Name(v), r.Point(v), r.Mean(v), r.SD(v),
                        normal ? r.NormalLow(v) : r.ChebyshevLow(v),
                        normal ? r.NormalHigh(v) : r.ChebyshevHigh(v)});
    }
    return bars;
}

QString ChartNumber(double value) {
    // Each chart number passes through here, so tooltips, tables and totals write a value the same
    // way.
    return FormatReal(value, 0, 3);
}

TAxisTicks NiceAxisTicks(double low, double high, int intervals) {
    // The negated test also catches NaN. An empty or inverted range is widened by a tenth of |low|
    // on each side, at least 1: 50..50 becomes 45..55 and 0..0 becomes -1..1.
    if (!(high > low)) {
        const double half = std::max(std::abs(low) * 0.1, 1.0);
        low -= half;
        high += half;
    }
    // At least one interval, so the division below never divides by zero.
    intervals = std::max(intervals, 1);
    // The step: 1, 2 or 5 times 10^e, the smallest of them giving no more
    // than `intervals` steps over the range.
    const double rough = (high - low) / intervals;
    // The decade just below the rough step. Example: 0..7.3 with 5 intervals gives rough 1.46 and
    // power 1; 1 is too small, so the step is 2. If rough is above 5·power, the step falls back to
    // 10·power.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const int m : {1, 2, 5}) {
        // The tiny tolerance lets a rough step that equals m·power except for rounding still
        // choose m.
        if (m * power >= rough * (1 - 1e-12)) {
            step = m * power;
            break;
        }
    }
    // One decimal per decade below 1. Step 2 gives 0 decimals, step 0.1 gives 1 and step 0.05
    // gives 2; the 1e-9 keeps log10(0.1) from rounding to the decade below.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // The range is widened outward to whole multiples of the step; the epsilons keep an exact
    // multiple from adding an extra step. Example: 0..7.3 with step 2 gives multiples 0..4, so the
    // axis is 0..8 with ticks 0, 2, 4, 6 and 8.
    const double first = std::floor(low / step + 1e-9);
    const double last = std::ceil(high / step - 1e-9);
    TAxisTicks ticks;
    ticks.Min = first * step;
    ticks.Max = last * step;
    // Each value is computed as k·step rather than by adding steps, so rounding errors do not
    // build up along the axis.
    for (double k = first; k <= last; ++k) {
        const double value = k * step;
        ticks.Values.push_back(value);
        ticks.Labels << FormatReal(value, 0, decimals);
    }
    return ticks;
}

TAxisTicks FixedAxisTicks(double min, double max, double first, double step, int decimals) {
    TAxisTicks ticks;
    ticks.Min = min;
    ticks.Max = max;
    // The tolerance keeps a last tick that rounding puts just above max. Example: -0.05..1.05 from
    // 0 in steps of 0.2 gives ticks 0 to 1.0; 1.2 exceeds 1.05 and ends the loop. Min and Max need
    // not be ticks.
    for (int k = 0; first + k * step <= max + step * 1e-9; ++k) {
        const double value = first + k * step;
        ticks.Values.push_back(value);
        ticks.Labels << FormatReal(value, 0, decimals);
    }
    return ticks;
}

// One series per stored solution, in store order, and one value per chosen variable in each
// series. The exogenous flag is the negation of SolEndo.
TBarChartData ResultsChartData(const TSolutionStore& S, const std::vector<Variable>& vars) {
    TBarChartData data;
    for (Variable v : vars) {
        data.Categories << Name(v);
    }
    // The solution store is indexed from 1 to Count.
    for (int k = 1; k <= S.Count; ++k) {
        const TSolution& sol = S.Items(k);
        TChartSeries series;
        series.Label = QString::fromStdString(sol.Soltitle);
        for (Variable v : vars) {
            series.Values.push_back(sol.SolValue(v));
            series.Exogenous.push_back(!sol.SolEndo(v));
        }
        data.Series.push_back(std::move(series));
    }
    return data;
}

TBarChartData DecompositionChartData(const TSolution& sol, const std::vector<Variable>& vars) {
    TBarChartData data;
    // Without a decomposition the data is completely empty, with no categories either;
    // buildDecomposition titles the chart for this case.
    if (!sol.Decomposition) {
        return data;
    }
    const TDecomposition& d = *sol.Decomposition;
    for (Variable v : vars) {
        data.Categories << Name(v);
        // Each category's total is kept beside the contributions, so the chart can mark the result
        // the stacks add up to.
        data.Totals.push_back(DecompositionTotal(d, v));
    }
    for (Variable j : sol.Inputs.ExoList) {
        // Exogenous entries outside 1..NumVars and unshocked variables get no series, since they
        // contribute nothing. A label reads like "name = shock".
        if (j < 1 || j > NumVars || sol.Inputs.Shocks(j) == 0) {
            continue;
        }
        TChartSeries series;
        series.Label = Name(j) + QStringLiteral(" = ") + ChartNumber(sol.Inputs.Shocks(j));
        for (Variable v : vars) {
            // The contribution of shock j to variable v, one value per category, in the same order
            // as Categories.
            series.Values.push_back(d(v, j));
            series.Exogenous.push_back(!sol.SolEndo(v));
        }
        data.Series.push_back(std::move(series));
    }
    return data;
}

TConvergenceChartData ConvergenceChartData(const TSolution& sol, const TConvergence& conv,
                                           Variable v) {
    TConvergenceChartData data;
    data.Title = QString::fromStdString(sol.Soltitle) + QStringLiteral(": ") + Name(v);
    // A run that did not produce results (an empty optional) is left out. Each point sits at x =
    // 1/n, with n the step count of run k.
    for (int k = 1; k <= ConvergenceRuns; ++k) {
        if (const auto& run = conv.Euler(k)) {
            const int n = ConvergenceSteps(k);
            data.Euler.push_back(
                {1.0 / n, (*run)(v), QCoreApplication::translate("ChartData", "Euler %1").arg(n)});
        }
    }
    // Extrapolated values sit at x = 0, the limit of infinitely many steps.
    if (conv.Extrapolation248) {
        data.Extrapolations.push_back(
            {0.0, (*conv.Extrapolation248)(v),
             QCoreApplication::translate("ChartData", "Extrapolation 2-4-8")});
    }
    if (conv.Extrapolation81632) {
        data.Extrapolations.push_back(
            {0.0, (*conv.Extrapolation81632)(v),
             QCoreApplication::translate("ChartData", "Extrapolation 8-16-32")});
    }
    const int method = sol.Method;
    double x = 0;
    // Methods 1, 2 and 3 place the solution at the x of runs 1, 3 and 5; for method 2, x is
    // 1/ConvergenceSteps(3). Any other method puts it at x = 0.
    if (method >= 1 && method <= 3) {
        x = 1.0 / ConvergenceSteps(method == 1 ? 1 : method == 2 ? 3 : 5);
    }
    data.Solution = {x, sol.SolValue(v), QString::fromStdString(sol.Soltitle)};
    const auto zero = [](const TConvergencePoint& p) {
        return std::fabs(p.Value) <= NegligibleChange;
    };
    // Unchanged needs every point within NegligibleChange of zero. An empty Euler or extrapolation
    // list passes its all_of test.
    data.Unchanged = zero(data.Solution) &&
                     std::all_of(data.Euler.begin(), data.Euler.end(), zero) &&
                     std::all_of(data.Extrapolations.begin(), data.Extrapolations.end(), zero);
    return data;
}

TPageTable BarChartTable(const TBarChartData& data, const QString& title, bool markExogenous) {
    // One header row plus a row per variable; a column for the names, one per series, and a Total
    // column only when Totals has values.
    const int rows = static_cast<int>(data.Categories.size()) + 1;
    const int series = static_cast<int>(data.Series.size());
    const int cols = series + 1 + (data.Totals.empty() ? 0 : 1);
    // The rule captures data by value, so the table stays valid after the chart data is rebuilt.
    // Cells outside the table read as a single space.
    auto rule = [data, series, rows, cols, markExogenous](int r, int c) {
        if (r < 0 || r >= rows || c < 0 || c >= cols) {
            return QStringLiteral(" ");
        }
        if (r == 0) {
            return c == 0        ? QCoreApplication::translate("kv::ChartTable", "Variable")
                   : c <= series ? data.Series[static_cast<std::size_t>(c - 1)].Label
                                 : QCoreApplication::translate("kv::ChartTable", "Total");
        }
        const auto k = static_cast<std::size_t>(r - 1);
        if (c == 0) {
            return data.Categories[static_cast<qsizetype>(k)];
        }
        if (c > series) {
            return ChartNumber(data.Totals[k]);
        }
        const TChartSeries& s = data.Series[static_cast<std::size_t>(c - 1)];
        // A series shorter than the categories leaves its missing cells blank.
        if (k >= s.Values.size()) {
            return QStringLiteral(" ");
        }
        // The '#' mark appears only when markExogenous is asked for and the series flags that
        // value.
        const bool exogenous = markExogenous && k < s.Exogenous.size() && s.Exogenous[k];
        return (exogenous ? QStringLiteral("#") : QString()) + ChartNumber(s.Values[k]);
    };
    // Column 0 below the header holds names; every other cell, headers included, has the Number
    // role.
    return {rows, cols, rule, title, 1, 1, [](int r, int c) {
                return r > 0 && c == 0 ? TCellRole::Name : TCellRole::Number;
            }};
}

TPageTable ConvergenceChartTable(const TConvergenceChartData& data) {
    // The rows go Euler runs first, then extrapolations, and always end with the solution itself.
    std::vector<TConvergencePoint> points = data.Euler;
    points.insert(points.end(), data.Extrapolations.begin(), data.Extrapolations.end());
    points.push_back(data.Solution);
    const int rows = static_cast<int>(points.size()) + 1;
    auto rule = [points, rows](int r, int c) {
        if (r < 0 || r >= rows || c < 0 || c > 2) {
            return QStringLiteral(" ");
        }
        if (r == 0) {
            return c == 0   ? QCoreApplication::translate("kv::ChartTable", "Run")
                   : c == 1 ? QCoreApplication::translate("kv::ChartTable", "1/steps")
                            : QCoreApplication::translate("kv::ChartTable", "Value");
        }
        const TConvergencePoint& p = points[static_cast<std::size_t>(r - 1)];
        return c == 0 ? p.Label : ChartNumber(c == 1 ? p.InverseSteps : p.Value);
    };
    return {rows, 3, rule, data.Title, 1, 1, [](int r, int c) {
                return r > 0 && c == 0 ? TCellRole::Name : TCellRole::Number;
            }};
}

Variable MostMovedVariable(const TConvergence& conv) {
    // Starts from variable 1 with a range of 0. A range must be strictly wider to replace it, so
    // the first of equal ranges wins, and 1 is kept when nothing moved.
    Variable most = 1;
    double widest = 0;
    for (Variable v = 1; v <= NumVars; ++v) {
        std::optional<double> low;
        std::optional<double> high;
        for (int k = 1; k <= ConvergenceRuns; ++k) {
            if (const auto& run = conv.Euler(k)) {
                // value_or seeds the minimum and maximum with the first value a run gives.
                low = std::min(low.value_or((*run)(v)), (*run)(v));
                high = std::max(high.value_or((*run)(v)), (*run)(v));
            }
        }
        // low is set only when some run solved, and then high is set too.
        if (low && *high - *low > widest) {
            widest = *high - *low;
            most = v;
        }
    }
    return most;
}

TConvergence SolutionConvergence(const TSolution& sol, const TSolveOptions& options) {
    // The experiment is rebuilt from the solution's inputs. Anything ComputeConvergence throws
    // reaches the caller; buildConvergence catches std::exception.
    const TExperiment e = ExperimentOf(sol.Inputs);
    return ComputeConvergence(e.BaseData, e.ShockVec, e.Closure, options);
}

} // namespace kv
