// The Results page: every stored solution as one column beside the variable
// names, and the moving and deleting of a solution through the column dialog
// opened by a click on its heading.
#pragma once

#include "equationsdialog.h"
#include "gridpage.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QSplitter;
class QToolButton;
class TResultsChartView;
class TExperimentDoc;

// The solution the Results page compares the others with, and how: found
// again in the store wherever it moved; gone with it when it is deleted.
struct TResultsComparison {
    std::optional<kv::TSolution> Base;
    int Column = 0; // where the base was last found
    kv::TDifferenceKind Kind = kv::TDifferenceKind::Points;

    // The page's view of S: the base's column now, 0 when there is none.
    kv::TResultsView ViewOf(const kv::TSolutionStore& S);
};

// The Results page's table, as it is or compared with a base solution.
class TResultsGridModel : public TPageTableModel {
    Q_OBJECT
public:
    explicit TResultsGridModel(TExperimentDoc& doc, QObject* parent = nullptr);

    TResultsComparison& Comparison() const { return *FComparison; }
    // Shows the table anew after a change of the comparison.
    void ComparisonChanged() { describe(); }

private:
    TResultsGridModel(TExperimentDoc& doc, std::shared_ptr<TResultsComparison> comparison,
                      QObject* parent);

    std::shared_ptr<TResultsComparison> FComparison;
};

class TResultsPage : public TGridPage {
    Q_OBJECT
public:
    explicit TResultsPage(const TPageContext& context, QWidget* parent = nullptr);

    QLabel* ResultsPanel() const { return Panel(); }
    TGrid* ResultsTable() const { return Grid(); }
    const TCellStyle& ResultsTCString() const { return FString; }
    const TCellStyle& ResultsTCStringLeft() const { return FStringLeft; }

    // The chart view beside the grid and the button that shows it.
    TResultsChartView* ResultsChart() const { return FChart; }
    QToolButton* ChartButton() const { return FChartButton; }
    static constexpr int ChartsHelpContext = 231;

    // A click on a fixed cell: the heading of a solution opens the column
    // dialog and acts on its answer.
    void ResultsTableLockedCellClick(int r, int k);

    // The difference view: every other solution's results as their
    // differences from solution k's (1..Count), of the kind chosen on the
    // title panel; off again with StopComparing (or when the base goes).
    void CompareWith(int k);
    void StopComparing();
    void SetDifferenceKind(kv::TDifferenceKind kind);
    // The base's column, 0 while the results show as they are.
    int ComparisonBase() const;
    kv::TDifferenceKind DifferenceKind() const;
    // The title panel's controls of the comparison, shown while it is on.
    QToolButton* PointsButton() const { return FPointsButton; }
    QToolButton* PercentButton() const { return FPercentButton; }
    QToolButton* ShowValuesButton() const { return FShowValuesButton; }

    // Runs the column dialog and returns its result; tests replace it.
    std::function<int()> ColumnDialog;

    // The context menu of solution k's column: on a result, the equations of
    // its variable; the solution's contributions and its convergence, each a
    // table in a window of its own.
    void ResultsTableCellContextMenu(int r, int k, const QPoint& globalPos);
    // The menu's command on variable r's result in solution k.
    void ShowEquationsOf(int r, int k);
    // Opens the equations window; the main window sets it, tests replace it.
    std::function<void(const TEquationsRequest& request)> ShowEquations;
    // The menu's two commands for solution k (1..Count).
    void ShowContributions(int k);
    void ShowConvergence(int k);
    // Shows an explanation table with its help topic; the main window opens
    // it with its output commands, tests replace it.
    std::function<void(const kv::TPageTable& table, int helpContext)> ShowTable;

    static constexpr int VarColumnUnits = 29;
    static constexpr int SolutionColumnUnits = 9;
    // The chart's plot needs at least this many average characters' width.
    static constexpr int ChartMinimumChars = 60;

protected:
    void PrepareGrid() override; // SetUpResultsPage
    void LayOutColumns() override;

private:
    int runColumnDialog(int k);
    // The title panel and its buttons as the comparison is now.
    void showComparison();
    // Room for the chart beside the grid: the window as wide as the screen's
    // work area, the grid as wide as its columns (the variable column cut to
    // the names where the chart would be too narrow), the list of variables
    // folded where still needed; given back when the chart closes.
    void makeRoomForChart();
    void giveBackRoom();
    // The splitter's share for the grid, the splitter width pixels wide:
    // as wide as its columns, the variable column cut to the names where
    // the chart would be too narrow, the list of variables folded where
    // still needed.
    void fitGridBesideChart(int width);
    // The width of the grid's columns with its frame and scroll bar.
    int gridContentWidth() const;
    TResultsGridModel* resultsModel() const;
    // The solution of column k, null for any other column.
    const kv::TSolution* solutionOf(int k) const;

    TCellStyle FString;     // ResultsTCString
    TCellStyle FStringLeft; // ResultsTCStringLeft
    QSplitter* FSplitter;
    TResultsChartView* FChart;
    QToolButton* FChartButton;
    Qt::Alignment FCaptionAlignment; // the title's, while the results show as they are
    QToolButton* FPointsButton;
    QToolButton* FPercentButton;
    QToolButton* FShowValuesButton;
    QRect FGeometryBeforeChart; // the window's before the chart grew it
    QRect FGrownGeometry;       // the window's as the chart grew it
};
