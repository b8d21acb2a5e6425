/*
 * Describes each page's table once, as a TPageTable: its size, a rule that gives each cell's text,
 * a print title, the fixed heading rows and columns, and optional rules for each cell's role and
 * note. The page tables capture the experiment by reference and read it on every call, so they
 * follow later changes to it. The explanation tables copy what they show into their lambdas, and
 * EquationsTable builds every cell text in advance into shared vectors. MakePageSimTab turns any
 * description into a TSimTab for print, save and copy, and PrintoutHeader gives the page line of a
 * printout.
 */
#include "pagetables.h"

#include "celltext.h"
#include "closurecheck.h"
#include "equationsource.h"
#include "equationtext.h"
#include "modeltext.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <memory>

// Print titles and the headings of the explanation tables.
namespace {
// Gives the tr() functions under the translation context "PageTables" for every title and heading
// below.
class TPageTexts {
    Q_DECLARE_TR_FUNCTIONS(PageTables)
};
} // namespace

namespace kv {

// The rules capture E by reference, so E must outlive the table. No FixedRows or FixedCols are
// set, so both stay 0.
TPageTable BaseDataPageTable(const TExperiment& E) {
    return {.Rows = DataRows + 1,
            .Cols = DataCols + 1,
            .CellRule = [&E](int r, int c) { return DataCellText(E.BaseData, r, c); },
            .PrintTitle = TPageTexts::tr("Base Data"),
            .RoleRule =
                [](int r, int c) {
                    // The bounds are tested first, so EditMask is only asked about cells of the
                    // data area; row 0 and column 0 are always Number.
                    const bool entered =
                        r >= 1 && r <= DataRows && c >= 1 && c <= DataCols && EditMask(r, c);
                    return entered ? TCellRole::Entry : TCellRole::Number;
                }};
}

TPageTable TableauPageTable(const TExperiment& E) {
    return {.Rows = NumEqs + 1,
            .Cols = NumVars + 1,
            .CellRule = [&E](int r, int c) { return TableauCellText(E.Tableau, r, c); },
            .PrintTitle = TPageTexts::tr("Coefficient Matrix"),
            .FixedRows = 1,
            .FixedCols = 1,
            .NoteRule =
                [](int r, int c) {
                    // Only the variable headings of row 0 (columns 1..NumVars) get a note: the
                    // variable's description, translated. Every other cell has an empty note.
                    return r == 0 && c >= 1 && c <= NumVars ? TranslatedWord(VarDesc(c))
                                                            : QString();
                }};
}

// No PrintTitle is set, so it stays empty. Column 1 below the heading is where shocks are typed
// (Entry); every other cell, the heading row included, is a Name.
TPageTable ShocksPageTable(const TExperiment& E) {
    return {.Rows = NumExo + 1,
            .Cols = 2,
            .CellRule = [&E](int r, int c) { return ShocksCellText(E.Closure, E.ShockVec, r, c); },
            .FixedRows = 1,
            .FixedCols = 1,
            .RoleRule =
                [](int r, int c) { return c == 1 && r >= 1 ? TCellRole::Entry : TCellRole::Name; }};
}

namespace {

QString TitleOf(const TSolution& sol) {
    return QString::fromStdString(sol.Soltitle);
}

// The Results page compared with the base solution of view (1..Count).
TPageTable ComparedResultsTable(const TExperiment& E, const TResultsView& view) {
    // The rule reads E.Solutions at each call, so a column or base beyond the current Count falls
    // back to ResultsCellText rather than indexing a missing solution. The caller guarantees that
    // base is within 1..Count when the table is built.
    const int base = view.Base;
    const TDifferenceKind kind = view.Kind;
    const bool points = kind == TDifferenceKind::Points;
    auto rule = [&E, base, kind, points](int r, int k) {
        const TSolutionStore& S = E.Solutions;
        if (r < 0 || r > NumVars || k < 1 || k > S.Count || base > S.Count) {
            return ResultsCellText(S, r, k);
        }
        const TSolution& sol = S.Items(k);
        const TSolution& from = S.Items(base);
        // Row 0 holds the headings: the base column is marked "(base)", and every other column
        // names both solutions in the form the difference kind calls for.
        if (r == 0) {
            if (k == base) {
                //: The heading of the solution the others are compared with.
                return TPageTexts::tr("%1 (base)").arg(TitleOf(sol));
            }
            //: A difference of two solutions' results: "Sim 2 - Sim 1".
            return points ? TPageTexts::tr("%1 - %2").arg(TitleOf(sol), TitleOf(from))
                          //: Per cent differences of two solutions' levels.
                          : TPageTexts::tr("%1 vs %2 (%)").arg(TitleOf(sol), TitleOf(from));
        }
        // The base column shows its own results unchanged, so the comparison has its reference
        // values in view.
        if (k == base) {
            return ResultsCellText(S, r, k);
        }
        // For example, with Points a result of 3.5 against a base of 2.25 would give 1.250 after
        // FormatReal with 3 decimals. A nullopt shows as "-".
        const std::optional<double> d =
            ResultDifference(r, sol.SolValue(r), from.SolValue(r), kind);
        QString text = d ? FormatReal(*d, 0, 3) : QStringLiteral("-");
        // A '#' in front marks a variable that is exogenous in this solution, for example
        // "#1.250".
        if (!sol.SolEndo(r)) {
            text.prepend(QLatin1Char('#'));
        }
        return text;
    };
    // Notes appear only on the solution headings of row 0. Each one is the solution's own note
    // followed, on a new line, by what its column shows.
    auto note = [&E, base, points](int r, int k) {
        const TSolutionStore& S = E.Solutions;
        if (r != 0 || k < 1 || k > S.Count || base > S.Count) {
            return QString();
        }
        const TSolution& sol = S.Items(k);
        const QString title = TitleOf(sol);
        const QString from = TitleOf(S.Items(base));
        const QString shown =
            k == base ? TPageTexts::tr("The base of the comparison: its results as they are; the "
                                       "other columns show their differences from them.")
            : points  ? TPageTexts::tr("Each result of %1 minus that of %2, in percentage points "
                                        "(delB in $US).")
                           .arg(title, from)
                     : TPageTexts::tr("By how many per cent each level in %1 differs from the "
                                      "level in %2 (delB: %1 minus %2, in $US).")
                           .arg(title, from);
        return SolutionNote(sol) + QLatin1Char('\n') + shown;
    };
    // The print title is fixed when the table is built, naming the base solution as it stood then.
    const QString from = TitleOf(E.Solutions.Items(base));
    return {
        .Rows = NumVars + 1,
        .Cols = E.Solutions.Count + 1,
        .CellRule = rule,
        .PrintTitle =
            points
                ? TPageTexts::tr("Simulation Results: differences from %1 (value - base)").arg(from)
                : TPageTexts::tr("Simulation Results: per cent differences from the levels "
                                 "of %1")
                      .arg(from),
        .FixedRows = 1,
        .FixedCols = 1,
        .RoleRule = [](int r,
                       int k) { return k == 0 && r > 0 ? TCellRole::Name : TCellRole::Title; },
        .NoteRule = note};
}

} // namespace

// The first line gives the title and the translated method caption, or says the method is unknown
// when IsMethod rejects it. A reliability line follows only when the closure check flags the
// solution.
QString SolutionNote(const TSolution& sol) {
    const QString title = TitleOf(sol);
    QString note = IsMethod(sol.Method)
                       //: A solution's heading: "Sim 1: solved by Euler 4-step".
                       ? TPageTexts::tr("%1: solved by %2")
                             .arg(title, TranslatedWord(MethodCaption(sol.Method)))
                       : TPageTexts::tr("%1: the method that solved it is not known").arg(title);
    // The closure is checked on the database the solution was solved from.
    try {
        // The experiment is rebuilt from the solution's stored inputs, so the check sees the
        // closure it was solved with, not the current one. Any std::exception from rebuilding or
        // checking is caught below and leaves the note with its first line only.
        const TExperiment e = ExperimentOf(sol.Inputs);
        const TClosureCheck check = CheckClosure(e.Tableau, e.Closure);
        if (check.Unreliable) {
            // As the message of the solve said it.
            note += QLatin1Char('\n') + TPageTexts::tr("The results are unreliable: %1.")
                                            .arg(Translated(UnreliableReasonText(check)));
        }
    } catch (const std::exception&) {
        // A note is no place for an error; the solution was solved, so its
        // database builds.
    }
    return note;
}

TPageTable ResultsPageTable(const TExperiment& E, const TResultsView& view) {
    // A Base of 0, or one outside 1..Count, gives the plain table; only a stored solution can be
    // the base.
    if (view.Base >= 1 && view.Base <= E.Solutions.Count) {
        return ComparedResultsTable(E, view);
    }
    // With no solutions the table has column 0 alone, so no column is kept fixed.
    return {.Rows = NumVars + 1,
            .Cols = E.Solutions.Count + 1,
            .CellRule = [&E](int r, int k) { return ResultsCellText(E.Solutions, r, k); },
            .PrintTitle = TPageTexts::tr("Simulation Results"),
            .FixedRows = 1,
            .FixedCols = E.Solutions.Count > 0 ? 1 : 0,
            .RoleRule = [](int r,
                           int k) { return k == 0 && r > 0 ? TCellRole::Name : TCellRole::Title; },
            .NoteRule =
                [&E](int r, int k) {
                    return r == 0 && k >= 1 && k <= E.Solutions.Count
                               ? SolutionNote(E.Solutions.Items(k))
                               : QString();
                }};
}

// Neither a role rule nor a fixed heading is set, so every cell is a Number and nothing stays in
// view.
TPageTable UpdatedDataPageTable(const TExperiment& E) {
    return {.Rows = DataRows + 1,
            .Cols = DataCols + 1,
            .CellRule = [&E](int r, int c) { return DataCellText(E.NewData, r, c); },
            .PrintTitle = TPageTexts::tr("Updated Data")};
}

namespace {

QString Name(Variable v) {
    return QString::fromStdString(VarName(v));
}

// The variable column of the explanation tables, as on the Results page.
QString VariableCell(int r) {
    // Row 0 is the column heading; every later row is its variable's label.
    return r == 0 ? VariableHeading() : VariableLabel(r);
}

// Names are only the variable labels below the heading; headings and figures are all Number
// (right-aligned).
TCellRole ExplanationRole(int r, int c) {
    return c == 0 && r > 0 ? TCellRole::Name : TCellRole::Number;
}

} // namespace

// The columns are the exogenous variables of ExoList with a nonzero shock, in list order; entries
// outside 1..NumVars are skipped. For example, three exogenous variables of which two are shocked
// give total = 3 and 4 columns: the variable, two contributions and "Total".
TPageTable DecompositionTable(const TSolution& sol) {
    std::vector<Variable> shocked;
    for (Variable j : sol.Inputs.ExoList) {
        if (j >= 1 && j <= NumVars && sol.Inputs.Shocks(j) != 0) {
            shocked.push_back(j);
        }
    }
    const int total = static_cast<int>(shocked.size()) + 1;
    // shocked, the decomposition and the solution values are captured by value, so the table keeps
    // showing them after the solution store changes.
    auto rule = [shocked, total, d = sol.Decomposition, result = sol.SolValue](int r, int c) {
        // Cells out of range read as a single space, never as an empty string.
        if (r < 0 || r > NumVars || c < 0 || c > total) {
            return QStringLiteral(" ");
        }
        if (c == 0) {
            return VariableCell(r);
        }
        if (r == 0) {
            return c == total ? TPageTexts::tr("Total")
                              : Name(shocked[static_cast<std::size_t>(c - 1)]);
        }
        // The Total column is the solution's own result, not a sum of the contribution columns
        // computed here.
        if (c == total) {
            return FormatReal(result(r), 0, 4);
        }
        // Without a decomposition the contribution cells are blank. Otherwise d is indexed by the
        // variable's row and the shocked variable of the column.
        return d ? FormatReal((*d)(r, shocked[static_cast<std::size_t>(c - 1)]), 0, 4)
                 : QStringLiteral(" ");
    };
    return {.Rows = NumVars + 1,
            .Cols = total + 1,
            .CellRule = rule,
            .PrintTitle =
                TPageTexts::tr("Contributions to %1").arg(QString::fromStdString(sol.Soltitle)),
            .FixedRows = 1,
            .FixedCols = 1,
            .RoleRule = ExplanationRole};
}

// Columns 1..ConvergenceRuns are the Euler runs; first248 holds the 2-4-8 extrapolation, the next
// column the 8-16-32 one, and figures is the last. For example, with ConvergenceRuns 7 the Euler
// runs are columns 1..7, 2-4-8 is 8, 8-16-32 is 9 and Figures is 10, which gives 11 columns.
TPageTable ConvergenceTable(const TSolution& sol, const TConvergence& conv) {
    constexpr int first248 = ConvergenceRuns + 1;
    constexpr int figures = ConvergenceRuns + 3;
    // The error estimate is computed once for the solution's method. A nullopt makes every Figures
    // cell "-".
    const std::optional<Variable_Real> error = EstimatedError(conv, sol.Method);
    auto rule = [conv, error, result = sol.SolValue](int r, int c) {
        if (r < 0 || r > NumVars || c < 0 || c > figures) {
            return QStringLiteral(" ");
        }
        if (c == 0) {
            return VariableCell(r);
        }
        if (r == 0) {
            if (c < first248) {
                return TPageTexts::tr("Euler %1").arg(ConvergenceSteps(c));
            }
            if (c == first248) {
                return QStringLiteral("2-4-8");
            }
            if (c == first248 + 1) {
                return QStringLiteral("8-16-32");
            }
            return TPageTexts::tr("Figures");
        }
        // run points at the stored optional of the column's run, or is null for the Figures
        // column. An empty optional means the run failed.
        const std::optional<Variable_Real>* run = c < first248        ? &conv.Euler(c)
                                                  : c == first248     ? &conv.Extrapolation248
                                                  : c == first248 + 1 ? &conv.Extrapolation81632
                                                                      : nullptr;
        if (run) {
            return *run ? FormatReal((**run)(r), 0, 6) : TPageTexts::tr("failed");
        }
        // A result that is zero has no figures to count.
        return error && std::fabs(result(r)) > NegligibleChange
                   ? QString::number(AccurateFigures(result(r), (*error)(r)))
                   : QStringLiteral("-");
    };
    // Only the Figures heading has a note; it names the solution's method.
    auto note = [method = sol.Method](int r, int c) {
        if (r != 0 || c != figures) {
            return QString();
        }
        //: The note on the "Figures" column of a solution's convergence table.
        return TPageTexts::tr("Figures: how many significant figures of the %1 result are "
                              "accurate, estimated from how far the Euler runs and the "
                              "extrapolations still move; \"-\" where the result is zero or "
                              "the figures cannot be estimated.")
            .arg(TranslatedWord(MethodCaption(method)));
    };
    return {.Rows = NumVars + 1,
            .Cols = figures + 1,
            .CellRule = rule,
            .PrintTitle = TPageTexts::tr("Convergence of %1 (%2)")
                              .arg(QString::fromStdString(sol.Soltitle),
                                   TranslatedWord(MethodCaption(sol.Method))),
            .FixedRows = 1,
            .FixedCols = 1,
            .RoleRule = ExplanationRole,
            .NoteRule = note};
}

// Any rule other than MonteCarlo is named Stroud's rule.
QString SensitivityRuleName(TSensitivityRule rule) {
    return rule == TSensitivityRule::MonteCarlo ? TPageTexts::tr("Monte Carlo")
                                                : TPageTexts::tr("Stroud's rule");
}

// result is captured by value, so the table outlives the analysis object.
TPageTable SensitivityTable(const TSensitivityResult& result) {
    auto rule = [result](int r, int c) {
        if (r < 0 || r > NumVars || c < 0 || c > SensitivityColumns) {
            return QStringLiteral(" ");
        }
        if (c == 0) {
            return VariableCell(r);
        }
        if (r == 0) {
            // The default branch is the scChebyshevHigh heading, the last column within the range
            // checked above.
            switch (c) {
            case scPoint:
                return TPageTexts::tr("Point");
            case scMean:
                return TPageTexts::tr("Mean");
            case scSD:
                return TPageTexts::tr("SD");
            case scNormalLow:
                return TPageTexts::tr("Normal 95% low");
            case scNormalHigh:
                return TPageTexts::tr("Normal 95% high");
            case scChebyshevLow:
                return TPageTexts::tr("Chebyshev 95% low");
            default:
                return TPageTexts::tr("Chebyshev 95% high");
            }
        }
        // The point result is shown even without statistics.
        if (c == scPoint) {
            return FormatReal(result.Point(r), 0, 4);
        }
        if (!result.HasStatistics()) {
            return QStringLiteral("-");
        }
        const double values[] = {result.Mean(r),         result.SD(r),
                                 result.NormalLow(r),    result.NormalHigh(r),
                                 result.ChebyshevLow(r), result.ChebyshevHigh(r)};
        // values follows the column order from scMean on, so c - scMean picks the entry: for
        // example, scNormalLow (4) minus scMean (2) gives index 2, which is NormalLow.
        return FormatReal(values[c - scMean], 0, 4);
    };
    // Positional initialisation in member order: Rows, Cols, CellRule, PrintTitle, FixedRows,
    // FixedCols, RoleRule; NoteRule stays empty. Each chained arg() fills the lowest remaining
    // placeholder, so %1, %2 and %3 are filled in turn.
    return {NumVars + 1,
            SensitivityColumns + 1,
            rule,
            TPageTexts::tr("sensitivity, %1: %2 solves, %3 failed")
                .arg(SensitivityRuleName(result.Rule))
                .arg(result.Solves)
                .arg(result.Failed),
            1,
            1,
            ExplanationRole};
}

namespace {

constexpr int EquationsColumns = 5;

} // namespace

// Every cell text is computed here, in advance, into shared vectors that the rule lambdas capture.
// The table therefore does not depend on view after it returns. cells and roles include grid row
// 0, whereas result.Rows starts at grid row 1.
TEquationsTable EquationsTable(const TEquationsView& view) {
    using TRowCells = std::array<QString, EquationsColumns>;
    auto cells = std::make_shared<std::vector<TRowCells>>();
    auto roles = std::make_shared<std::vector<TEquationsRowKind>>();
    TEquationsTable result;
    // Without values the Value and Product cells are blank; coefficients are always shown.
    const auto number = [&view](double value, int decimals) {
        return view.HasValues ? FormatReal(value, 0, decimals) : QStringLiteral(" ");
    };
    // Keeps the three vectors in step, one entry each per row. Missing trailing cells of a braced
    // list, and any empty text, become a single space.
    const auto add = [&](TEquationsRow row, TRowCells texts) {
        for (QString& text : texts) {
            if (text.isEmpty()) {
                text = QStringLiteral(" ");
            }
        }
        result.Rows.push_back(row);
        cells->push_back(std::move(texts));
        roles->push_back(row.Kind);
    };
    // The column-heading row gets no entry in result.Rows, which is why grid row r is Rows[r - 1].
    cells->push_back({TPageTexts::tr("Term"), TPageTexts::tr("Coefficient"),
                      TPageTexts::tr("Value"), TPageTexts::tr("Product"),
                      TPageTexts::tr("Coefficient in flows")});
    roles->push_back(erHeading);
    // Set indexes the per-set coefficient, term and residual arrays, and selects the entry of
    // e.Solved.
    const std::size_t set = static_cast<std::size_t>(view.Set);
    for (const TVariableEquation& e : view.Equations) {
        const Equation eq = e.Terms.Eq;
        //: The heading of an equation: its number and title.
        const QString heading = TPageTexts::tr("Equation %1: %2")
                                    .arg(eq)
                                    .arg(QString::fromStdString(EquationDocOf(eq).Title));
        add({erHeading, eq, 0}, {heading});
        // With no variable to solve for, the equation's terms are listed in the order TermsBySize
        // gives for the chosen set; a residual row follows only when values are shown.
        if (view.For == 0) {
            for (const TEquationTerm& term : TermsBySize(e.Terms, view.Set)) {
                add({erTerm, eq, term.Var},
                    {VariableLabel(term.Var), FormatReal(term.Coefficient[set], 0, 4),
                     number(term.Value, 3), number(term.Term[set], 3),
                     CoefficientFormulaText(eq, term.Var)});
            }
            if (view.HasValues) {
                add({erResidual, eq, 0},
                    {TPageTexts::tr("Residual"), {}, {}, number(e.Terms.Residual[set], 3), {}});
            }
            continue;
        }
        // When the variable's coefficient is zero for this set, a single note row replaces the
        // parts, the residual and the sum.
        const TSolvedEquation& solved = e.Solved[set];
        const QString name = QString::fromStdString(VarName(view.For));
        if (!solved.Solvable) {
            //: A variable whose coefficient in an equation is zero with the coefficients chosen.
            const QString note = TPageTexts::tr("%1 has the coefficient 0 here").arg(name);
            add({erNote, eq, view.For}, {note});
            continue;
        }
        for (const TSolvedPart& part : solved.Parts) {
            add({erTerm, eq, part.Var},
                {VariableLabel(part.Var), FormatReal(part.Coefficient, 0, 4), number(part.Value, 3),
                 number(part.Part, 3), SolvedCoefficientText(eq, part.Var, view.For)});
        }
        if (view.HasValues) {
            add({erResidual, eq, 0},
                {TPageTexts::tr("Residual"), {}, {}, number(solved.ResidualPart, 3), {}});
            //: The row that adds up the parts of the variable solved for.
            const QString sum = TPageTexts::tr("Sum: %1").arg(name);
            // The sum row names view.For as its Var, as the note row does, so the row is tied to
            // the variable solved for.
            add({erSum, eq, view.For}, {sum, {}, {}, number(solved.Value, 3), {}});
        }
    }
    // The count includes the column-heading row, and the rules below reject any row at or beyond
    // it.
    const int rows = static_cast<int>(cells->size());
    auto rule = [cells, rows](int r, int c) {
        if (r < 0 || r >= rows || c < 0 || c >= EquationsColumns) {
            return QStringLiteral(" ");
        }
        return (*cells)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    // Row 0 and rows out of range use the heading roles. In column 0, term names are links,
    // equation headings are sections, and residual, sum and note rows are names. The last column,
    // the formulas, is always a Name; the rest are Number.
    auto role = [roles, rows](int r, int c) {
        if (r <= 0 || r >= rows) {
            // The headings of the two columns of names and formulas on the left.
            return c == 0 || c == EquationsColumns - 1 ? TCellRole::Name : TCellRole::Title;
        }
        if (c == 0) {
            switch ((*roles)[static_cast<std::size_t>(r)]) {
            case erTerm:
                return TCellRole::Link;
            case erHeading:
                return TCellRole::Section;
            default:
                return TCellRole::Name;
            }
        }
        return c == EquationsColumns - 1 ? TCellRole::Name : TCellRole::Number;
    };
    // Positional initialisation: rows, 5 columns, rule, title, one fixed row and one fixed column,
    // the role rule, and no notes.
    result.Table = {rows, EquationsColumns, rule, view.Title, 1, 1, role, {}};
    return result;
}

// Only the size and the cell texts pass into the TSimTab. MakeSimTabFromRule sets its fixed row
// and column to 1 whatever FixedRows and FixedCols say, and roles and notes are not carried over.
bool MakePageSimTab(TSimTab& T, const TPageTable& page, QString& Msg) {
    return MakeSimTabFromRule(T, page.Rows, page.Cols, page.CellRule, Msg);
}

namespace {
// The locale's long time format without its time-zone part: Qt's long format
// appends the zone ("14:05:07 UTC"), which a printout header does not show.
QString LongTimeFormatWithoutZone(const QLocale& locale) {
    // Every 't' outside single quotes, which is Qt's time-zone letter, is dropped, and
    // simplified() then trims and collapses the spaces left behind. For example, "HH:mm:ss t"
    // becomes "HH:mm:ss".
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar ch : format) {
        // The quote is toggled before the test and kept in the output, so a 't' inside a quoted
        // literal survives.
        if (ch == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        if (!quoted && ch == QLatin1Char('t')) {
            continue;
        }
        result += ch;
    }
    return result.simplified();
}
} // namespace

QString PrintoutHeader(const QDateTime& now, const QLocale& locale) {
    QString when = locale.toString(now.date(), QLocale::ShortFormat);
    // QTime equality compares milliseconds, so only exactly 00:00:00.000 omits the time; a second
    // past midnight keeps it.
    if (now.time() != QTime(0, 0)) {
        when += QLatin1Char(' ') + locale.toString(now.time(), LongTimeFormatWithoutZone(locale));
    }
    return TPageTexts::tr("WinVELMAR Printout: %1").arg(when);
}

} // namespace kv
