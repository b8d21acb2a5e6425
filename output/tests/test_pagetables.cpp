// The page tables that print, save and copy use, on the model state: their
// shapes, the saved and copied text of each page, and the printout header.
#include "pagetables.h"

#include "celltext.h"
#include "equationtext.h"

#include "model.h"
#include "modelstate.h"
#include "savedtext.h"
#include "simtab_fixtures.h"
#include "txtfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using kvtest::ScopedForceDecimalPoint;
using kvtest::ScopedLocale;
using kvtest::Str;

namespace {

// Each test starts from FreshModel's default experiment and runs under the C locale held by the
// locale member. A test that installs another ScopedLocale in its body overrides it there.
class PageTables : public kvtest::FreshModel {
protected:
    // The page saved as Save does, read back as lines of fields.
    std::vector<QStringList> Saved(const TPageTable& page) {
        // Writes the page's sim table through SaveSimTabAsCSV to page.csv in the fixture's folder,
        // so a later call overwrites it. The file must end in CR LF, so the piece after the last
        // break is empty and is dropped. Each remaining line must end in the separator before it
        // is split. Failures are EXPECTs, so the rows read are still returned.
        TSimTab T;
        QString msg;
        EXPECT_TRUE(MakePageSimTab(T, page, msg)) << Str(msg);
        const QString path = dir.filePath(QStringLiteral("page.csv"));
        EXPECT_TRUE(SaveSimTabAsCSV(T, path, msg)) << Str(msg);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.last().isEmpty());
        lines.removeLast();
        std::vector<QStringList> rows;
        for (const QString& line : lines) {
            EXPECT_TRUE(line.endsWith(CsvSeparator())) << Str(line);
            rows.push_back(kvtest::Fields(line, CsvSeparator()));
        }
        return rows;
    }

    // Solves with method 1 into NewData and records the result under the title with the current
    // shocks and endogenous set. Each call adds one solution, and so one column to the Results
    // page.
    void Solve(const char* title) {
        SolveModel(1, E.BaseData, E.NewData, E.ShockVec, E.Closure);
        AddSolution(E.Solutions, title, E.ShockVec, E.Closure.Endo);
    }

    ScopedLocale locale{QLocale(QLocale::C)};
};

// Before any Solve the Results page has only its label column; after two solves it has three.
TEST_F(PageTables, ShapesAndTitlesFollowTheModel) {
    EXPECT_EQ(BaseDataPageTable(E).Rows, 12);
    EXPECT_EQ(BaseDataPageTable(E).Cols, 7);
    EXPECT_EQ(Str(BaseDataPageTable(E).PrintTitle), "Base Data");
    EXPECT_EQ(TableauPageTable(E).Rows, 40);
    EXPECT_EQ(TableauPageTable(E).Cols, 53);
    EXPECT_EQ(Str(TableauPageTable(E).PrintTitle), "Coefficient Matrix");
    EXPECT_EQ(ResultsPageTable(E).Cols, 1);
    Solve("A");
    Solve("B");
    EXPECT_EQ(ResultsPageTable(E).Rows, 53);
    EXPECT_EQ(ResultsPageTable(E).Cols, 3);
    EXPECT_EQ(Str(ResultsPageTable(E).PrintTitle), "Simulation Results");
    EXPECT_EQ(Str(UpdatedDataPageTable(E).PrintTitle), "Updated Data");
}

// The heading row's corner and the empty cells of row 10 come back as a single space, not as empty
// fields. The totals row adds up: 61 + 44 + 62 + 20 − 6 = 181.
TEST_F(PageTables, SavedDataPageHoldsTheBaseDatabase) {
    const auto rows = Saved(BaseDataPageTable(E));
    ASSERT_EQ(rows.size(), 12u);
    for (const QStringList& row : rows) {
        EXPECT_EQ(row.size(), 7);
    }
    EXPECT_EQ(rows[0].join(QLatin1Char('|')),
              QStringLiteral(" |Ind. 1|Ind. 2|Households|Exports|(Duty)|Row totals"));
    EXPECT_EQ(rows[7].join(QLatin1Char('|')),
              QStringLiteral("Totals|61.00|44.00|62.00|20.00|-6.00|181.00"));
    EXPECT_EQ(rows[10].join(QLatin1Char('|')), QStringLiteral("Export|0.00| |Export|2.00| | "));
}

// Row 0 carries variable names as column headings, t2 in field 43; coefficients are saved with
// three decimals.
TEST_F(PageTables, SavedTableauPageHas40LinesOf53Fields) {
    const auto rows = Saved(TableauPageTable(E));
    ASSERT_EQ(rows.size(), 40u);
    for (const QStringList& row : rows) {
        EXPECT_EQ(row.size(), 53);
    }
    EXPECT_EQ(Str(rows[0][43]), "t2");
    EXPECT_EQ(Str(rows[1][6]), "0.330");
}

// Column A marks each exogenous value with '#', so the marked rows must number NumExo. Row 43 is
// t2, showing its shock of −10 with the mark.
TEST_F(PageTables, SavedResultsPageWithThreeSolutions) {
    E.ShockVec(FindVariable("t2")) = -10;
    Solve("A");
    Solve("B");
    Solve("C");
    const auto rows = Saved(ResultsPageTable(E));
    ASSERT_EQ(rows.size(), 53u);
    EXPECT_EQ(rows[0].join(QLatin1Char('|')), QStringLiteral("Variable |A|B|C"));
    int marked = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 4);
        marked += rows[r][1].startsWith(QLatin1Char('#')) ? 1 : 0;
    }
    EXPECT_EQ(marked, NumExo);
    // Labels hold commas and are quoted whole.
    EXPECT_EQ(Str(rows[1][0]), "x(11)3  H'hold demand, dom. good 1");
    EXPECT_EQ(Str(rows[43][1]), "#-10.000");
}

// Under the German locale with the forced point off, the numbers must still carry points. Cell
// (1,1) must differ from the base value 10.00 once the t2 shock is solved.
TEST_F(PageTables, SavedUpdatedDataUsesTheSemicolonUnderACommaLocale) {
    ScopedLocale german{QLocale(QLocale::German)};
    ScopedForceDecimalPoint force{false};
    E.ShockVec(FindVariable("t2")) = -10;
    Solve("A");
    const auto rows = Saved(UpdatedDataPageTable(E));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_NE(rows[1][1], QStringLiteral("10.00")) << "the updated database, not the base one";
    EXPECT_TRUE(rows[1][1].contains(QLatin1Char('.'))) << "numbers keep the point";
}

// The copied text ends in a NUL character, chopped before splitting. That leaves 12 CR LF lines of
// six tabs each, seven cells a line, the page's 12 by 7 shape.
TEST_F(PageTables, CopiedDataPageIs12LinesOf7Cells) {
    TSimTab T;
    QString S, msg;
    ASSERT_TRUE(MakePageSimTab(T, BaseDataPageTable(E), msg));
    ASSERT_TRUE(CopySimTabToString(T, S, msg));
    ASSERT_TRUE(S.endsWith(QChar(0)));
    S.chop(1);
    QStringList lines = S.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    ASSERT_EQ(lines.size(), 12);
    for (const QString& line : lines) {
        EXPECT_EQ(line.count(QChar(9)), 6);
    }
}

// Equation rows begin with their number, so each line starting with 39 closes one block. More than
// one such line shows the columns were split into groups, and no printed line may exceed 80
// characters.
TEST_F(PageTables, NarrowTableauPrintoutRepeatsLabelsInEveryGroup) {
    TSimTab T;
    QString msg;
    ASSERT_TRUE(MakePageSimTab(T, TableauPageTable(E), msg));
    TStringTextOutput out;
    ASSERT_TRUE(WriteSimTabAsText(T, out, 60, 80, QStringLiteral("H"), QStringLiteral("T"), msg))
        << Str(msg);
    const QStringList lines = out.Text().split(QStringLiteral("\r\n"));
    // The 39 equations fit one band, so every column group is one block, and
    // equation 39 closes each of them.
    int blocks = 0;
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QStringLiteral("39 "))) {
            ++blocks;
        }
    }
    EXPECT_GT(blocks, 1) << "53 columns cannot fit 80 characters";
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 80) << Str(line);
    }
}

// The equations of x(11)4 after t2 = -10 (Johansen), solved for it: the
// export demand equation first, its largest part the foreign-currency price
// times -1 / r1, the parts and the residual adding up to the result as the
// Results page shows it; saved, every row has the five cells of the grid.
TEST_F(PageTables, EquationsOfExportsSolvedForThem) {
    E.ShockVec(FindVariable("t2")) = -10;
    Solve("A");
    const Variable x114 = FindVariable("x(11)4");
    // Pairs the base and updated databases with the values of solution 1, the one just added by
    // Solve.
    const TEquationBasis b = EquationBasis(E.BaseData, E.NewData, E.Solutions.Items(1).SolValue);
    TEquationsView view{QStringLiteral("Equations of x(11)4 in A"), x114, csInitial, true,
                        ExplainVariable(b, x114)};
    const TEquationsTable t = EquationsTable(view);
    EXPECT_EQ(Str(t.Table.PrintTitle), "Equations of x(11)4 in A");
    // One fixed heading row above one table row per entry of t.Rows.
    ASSERT_EQ(t.Table.Rows, static_cast<int>(t.Rows.size()) + 1);
    EXPECT_EQ(t.Table.FixedRows, 1);
    // Joins the cell texts of row r with '|' so a whole row is compared at once.
    const auto cells = [&](int r) {
        QStringList row;
        for (int c = 0; c < t.Table.Cols; ++c) {
            row << t.Table.CellRule(r, c);
        }
        return Str(row.join(QLatin1Char('|')));
    };
    EXPECT_EQ(cells(0), "Term|Coefficient|Value|Product|Coefficient in flows");
    EXPECT_EQ(cells(1), "Equation 5: Export demand for good 1| | | | ");
    // Value times coefficient: −3.833 × −2.0000 = 7.666. With the other term's 0.000 and the
    // residual 0.000, this makes the sum row.
    EXPECT_EQ(cells(2), "p*(11)  Price of domestic good 1, $US|-2.0000|-3.833|7.666|-1 / r1");
    EXPECT_EQ(cells(3), "f(11)4  Shift in foreign demand, good 1|2.0000|0.000|0.000|1 / r1");
    EXPECT_EQ(cells(4), "Residual| | |0.000| ");
    // The sum must equal the Results page text for the same variable and solution.
    EXPECT_EQ(cells(5), "Sum: x(11)4| | |" + Str(ResultsCellText(E.Solutions, x114, 1)) + "| ");
    EXPECT_EQ(t.Rows[1].Kind, erTerm);
    EXPECT_EQ(t.Rows[1].Var, FindVariable("p*(11)"));
    EXPECT_EQ(t.Table.RoleAt(2, 0), TCellRole::Link);
    EXPECT_EQ(t.Table.RoleAt(1, 0), TCellRole::Section);
    EXPECT_EQ(t.Table.RoleAt(5, 0), TCellRole::Name);
    EXPECT_EQ(t.Table.RoleAt(2, 4), TCellRole::Name);
    EXPECT_EQ(t.Table.RoleAt(2, 3), TCellRole::Number);
    int headings = 0;
    for (const TEquationsRow& row : t.Rows) {
        headings += row.Kind == erHeading ? 1 : 0;
    }
    EXPECT_EQ(headings, 3); // equations 5, 29 and 35
    const auto rows = Saved(t.Table);
    ASSERT_EQ(rows.size(), t.Rows.size() + 1);
    for (const QStringList& row : rows) {
        EXPECT_EQ(row.size(), 5);
    }

    // Coefficients alone: the numbers of the solution are blank.
    view.HasValues = false;
    const TEquationsTable alone = EquationsTable(view);
    // Without values, the value column holds a single space and only heading and term rows remain;
    // the residual and sum rows are gone.
    EXPECT_EQ(Str(alone.Table.CellRule(2, 2)), " ");
    for (const TEquationsRow& row : alone.Rows) {
        EXPECT_TRUE(row.Kind == erHeading || row.Kind == erTerm);
    }
}

// The formulas on one line: flows by their symbols, divisions in products
// enclosed, and an equation solved for each kind of coefficient its variable
// has (1, -1, a quantity, a signed fraction).
TEST(EquationText, FormulasInFlows) {
    // Sub tags are dropped and known entities become their characters; an unknown entity is kept
    // as written.
    const auto v = [](const char* name) { return FindVariable(name); };
    EXPECT_EQ(Str(PlainSymbol("V<sub>(11)1</sub>")), "V(11)1");
    EXPECT_EQ(Str(PlainSymbol("&eta;<sub>1</sub> &amp; &#956; &unknown;")),
              "\u03b71 & \u03bc &unknown;");
    EXPECT_EQ(Str(CoefficientFormulaText(29, v("x(11)4"))), "-V(11)4 / R1");
    EXPECT_EQ(Str(CoefficientFormulaText(34, v("x(12)1"))), "-(M1 / MT)\u00b7(V(12)1 / u1)");
    EXPECT_EQ(Str(CoefficientFormulaText(5, v("c"))), "");
    const struct {
        Equation Eq;
        const char* Part;
        const char* For;
        const char* Expected;
    } solved[] = {
        {5, "p*(11)", "x(11)4", "-1 / r1"},
        {5, "f(11)4", "x(11)4", "1 / r1"},
        {1, "p(11)", "x(11)3", "-(1 + S11 - sd1)"},
        {39, "c", "cR", "1"},
        {29, "x(11)3", "x(11)4", "-(V(11)3 / R1) / (V(11)4 / R1)"},
        {29, "y(11)1", "x(11)4", "g1 / (V(11)4 / R1)"},
        {34, "x(12)1", "m", "(M1 / MT)\u00b7(V(12)1 / u1)"},
    };
    // Each case solves equation Eq for For and checks the coefficient Part gets; the case is
    // printed on failure.
    for (const auto& c : solved) {
        EXPECT_EQ(Str(SolvedCoefficientText(c.Eq, v(c.Part), v(c.For))), c.Expected)
            << c.Eq << " " << c.Part << " for " << c.For;
    }
    EXPECT_EQ(Str(SolvedEquationText(5, v("x(11)4"))), "x(11)4 = (-p*(11) + f(11)4) / r1");
    EXPECT_EQ(Str(SolvedEquationText(36, v("delB"))),
              "delB = -(MT / 100)\u00b7m + (ET / 100)\u00b7e");
    EXPECT_EQ(Str(LinearEquationText(39)), "cR + cpi - c = 0");
    // Equation 5 uses one quantity, r1, whose formula text includes the value used when η1 is 0.
    const auto quantities = QuantitiesOf(5);
    ASSERT_EQ(quantities.size(), 1u);
    EXPECT_EQ(quantities[0]->Name, "r1");
    EXPECT_EQ(Str(FormulaText(ParseFormula(quantities[0]->Formula))),
              "1 / \u03b71 (1000 when \u03b71 is 0)");
}

// Exactly midnight leaves the time out of the header; one millisecond later the time is kept, so
// the two headers differ.
TEST(PrintoutHeader, ShortDateAndLongTimeLeavingOutMidnight) {
    const QLocale c = QLocale::c();
    const QDate day(2024, 3, 9);
    EXPECT_EQ(PrintoutHeader(QDateTime(day, QTime(14, 5, 7)), c),
              QStringLiteral("WinVELMAR Printout: ") + c.toString(day, QLocale::ShortFormat) +
                  QStringLiteral(" 14:05:07"));
    // The long time format, without the time zone that Qt's long format adds.
    EXPECT_EQ(PrintoutHeader(QDateTime(day, QTime(14, 5, 7)), QLocale(QStringLiteral("en_US"))),
              QStringLiteral("WinVELMAR Printout: 3/9/24 2:05:07 PM"));
    // The German locale gives dots between day, month and two-digit year, and a 24-hour time.
    EXPECT_EQ(PrintoutHeader(QDateTime(day, QTime(14, 5, 7)), QLocale(QStringLiteral("de_DE"))),
              QStringLiteral("WinVELMAR Printout: 09.03.24 14:05:07"));
    EXPECT_EQ(PrintoutHeader(QDateTime(day, QTime(0, 0)), c),
              QStringLiteral("WinVELMAR Printout: ") + c.toString(day, QLocale::ShortFormat));
    EXPECT_NE(PrintoutHeader(QDateTime(day, QTime(0, 0, 0, 1)), c),
              PrintoutHeader(QDateTime(day, QTime(0, 0)), c));
}

} // namespace
