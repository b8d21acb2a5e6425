// The experiment object: its operations report what they changed, a solve
// stores the solution with the inputs that produced it, and a remembered
// state assigned back restores the experiment exactly.
#include "model_fixture.h"

#include <vector>

namespace {

class ExperimentTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The observer is set after ModelTest::SetUp, so only what the test body does reaches
        // changes, one entry per report, holding the mask of the parts that changed.
        E.SetObserver([this](unsigned parts) { changes.push_back(parts); });
    }
    std::vector<unsigned> changes;
};

// There are twelve calls but ten expected entries: the second SetMethod(2) and SetMethod(6) change
// nothing and report nothing, and E.Method stays 2.
TEST_F(ExperimentTest, OperationsReportTheirParts) {
    const kv::Variable t2 = kv::FindVariable("t2");
    // The cell edit reports only chBaseData; the tableau is reported apart, by the RebuildTableau
    // call that follows.
    EXPECT_FALSE(E.SetDataCell(1, 1, 12));
    E.RebuildTableau();
    E.Exchange(E.Closure.EndoPos(kv::FindVariable("cpi")), ExoPlace(kv::FindVariable("phi")));
    E.SetShock(t2, -10);
    E.SetTitle("A");
    E.SetMethod(2);
    E.SetMethod(2); // no change
    E.SetMethod(6); // not a method
    EXPECT_EQ(E.Method, 2);
    // A successful solve reports four parts in one mask: new data, the result vector in ShockVec,
    // the stored solution and the title, which moves on to the next Sim number.
    ASSERT_TRUE(E.Solve(1).success);
    E.Solve(1);
    // These need the two solutions stored by the solves above; moving and deleting each report
    // only chSolutions.
    E.MoveSolutionLeft(2);
    E.DeleteSolution(1);
    const std::vector<unsigned> expected{
        kv::chBaseData,
        kv::chTableau,
        kv::chClosure,
        kv::chShocks,
        kv::chTitle,
        kv::chMethod,
        kv::chNewData | kv::chShocks | kv::chSolutions | kv::chTitle,
        kv::chNewData | kv::chShocks | kv::chSolutions | kv::chTitle,
        kv::chSolutions,
        kv::chSolutions};
    EXPECT_EQ(changes, expected);
}

TEST_F(ExperimentTest, SolveStoresTitleMethodAndInputs) {
    E.SetDataCell(1, 1, 12);
    E.RebuildTableau();
    Swap("cpi", "phi");
    E.SetShock(kv::FindVariable("t2"), -10);
    ASSERT_TRUE(E.Solve(3).success);
    ASSERT_EQ(E.Solutions.Count, 1);
    // Items counts from 1.
    const kv::TSolution& sol = E.Solutions.Items(1);
    // With no title set, the first stored solution is "Sim 1" and the experiment's title moves on
    // to "Sim 2", as checked at the end.
    EXPECT_EQ(sol.Soltitle, "Sim 1");
    EXPECT_EQ(sol.Method, 3);
    EXPECT_EQ(sol.SolValue, E.ShockVec);
    EXPECT_EQ(sol.SolEndo, E.Closure.Endo);
    // Inputs keeps only the edited cell, as row, column and value, not the whole data table.
    EXPECT_EQ(sol.Inputs.DataEdits, (std::vector<kv::TDataEdit>{{1, 1, 12.0}}));
    EXPECT_EQ(sol.Inputs.ExoList, E.Closure.ExoList);
    // Every shock but t2 must be stored as exactly zero.
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        EXPECT_EQ(sol.Inputs.Shocks(v), v == kv::FindVariable("t2") ? -10.0 : 0.0) << v;
    }
    EXPECT_EQ(E.Title, "Sim 2");
}

TEST_F(ExperimentTest, FailedSolveStoresNothingAndKeepsTheTitle) {
    // This exchange makes the solve report singular, as the next check needs.
    Swap("x(32)1", "phi");
    E.SetTitle("X");
    EXPECT_TRUE(E.Solve(1).singular);
    EXPECT_EQ(E.Solutions.Count, 0);
    // Neither the list nor its simulation count moves, and the title set by hand is kept rather
    // than replaced by a Sim title.
    EXPECT_EQ(E.Solutions.SimCount, 0);
    EXPECT_EQ(E.Title, "X");
}

TEST_F(ExperimentTest, AssignedStateRestoresEveryPartAndItsTableau) {
    const kv::TExperimentState start = E.State();
    const kv::Tableau_Real startTableau = E.Tableau;
    E.SetDataCell(1, 1, 11);
    E.RebuildTableau();
    Swap("cpi", "phi");
    E.SetShock(kv::FindVariable("t2"), -10);
    E.SetMethod(5);
    ASSERT_TRUE(E.Solve(5).success);
    const kv::TExperimentState later = E.State();
    const kv::Tableau_Real laterTableau = E.Tableau;

    // With no mask every part goes back, and the tableau returns to its starting values as well.
    E.Assign(start);
    EXPECT_EQ(E.State(), start);
    EXPECT_EQ(E.Tableau, startTableau);
    // With the chBaseData mask only the data comes from later; the tableau is rebuilt to match it,
    // the closure stays at start, and one report covers data and tableau.
    E.Assign(later, kv::chBaseData);
    EXPECT_EQ(E.BaseData, later.BaseData);
    EXPECT_EQ(E.Tableau, laterTableau);
    EXPECT_EQ(E.Closure, start.Closure);
    EXPECT_EQ(changes.back(), kv::chBaseData | kv::chTableau);
}

TEST_F(ExperimentTest, StoredSolutionsAreSolvedAgainFromTheirInputs) {
    E.SetDataCell(1, 1, 11);
    E.RebuildTableau();
    Swap("cpi", "phi");
    E.SetShock(kv::FindVariable("t2"), -10);
    // Three solves leave three stored solutions, with methods 1, 5 and 2 in that order.
    for (int method : {1, 5, 2}) {
        ASSERT_TRUE(E.Solve(method).success);
    }
    for (int k = 1; k <= E.Solutions.Count; ++k) {
        const kv::TSolution& sol = E.Solutions.Items(k);
        // A fresh experiment built from the stored inputs alone, whose own first solution is
        // compared.
        kv::TExperiment again = kv::ExperimentOf(sol.Inputs);
        ASSERT_TRUE(again.Solve(sol.Method).success);
        EXPECT_EQ(again.ShockVec, sol.SolValue) << k; // bit for bit
        EXPECT_EQ(again.Solutions.Items(1).SolEndo, sol.SolEndo);
    }
}

TEST(DataEdits, OnlyEnteredCellsThatDifferFromTheDefault) {
    kv::TExperiment E;
    EXPECT_TRUE(kv::DataEditsFromDefault(E.BaseData).empty());
    E.SetDataCell(10, 1, 3);
    // A cell set to the value it already has by default gives no edit.
    E.SetDataCell(5, 2, 20); // the default value
    EXPECT_EQ(kv::DataEditsFromDefault(E.BaseData), (std::vector<kv::TDataEdit>{{10, 1, 3.0}}));
}

} // namespace
