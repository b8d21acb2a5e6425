// The Results page's chart view: grouped bars of the chosen variables for
// every stored solution, the variables picked from a list beside the chart.
#pragma once

#include "chartdata.h"

#include <QWidget>

#include <functional>

class QBarSet;
class QChart;
class QComboBox;
class QLabel;
class QToolButton;
class QValueAxis;
class QChartView;
class QListWidget;
class QPainter;
class QPushButton;
class QPrinter;
class TExperimentDoc;
class THatchedBars;

class TResultsChartView : public QWidget {
    Q_OBJECT
public:
    explicit TResultsChartView(TExperimentDoc& doc, QWidget* parent = nullptr);

    // The variables checked in the list, in list order.
    std::vector<kv::Variable> ChosenVariables() const;
    void SetChosenVariables(const std::vector<kv::Variable>& vars);

    enum TChartKind { ckResults, ckDecomposition, ckConvergence };
    void SetKind(TChartKind kind);
    TChartKind Kind() const;
    // The solution (1..Count) the decomposition and convergence charts show.
    void SetSolution(int k);
    int Solution() const;
    // The convergence chart's variable, chosen in its own list; until the
    // student chooses one, the variable whose Euler results moved most in
    // the solution shown.
    kv::Variable ConvergenceVariable() const;
    void SetConvergenceVariable(kv::Variable v);
    QComboBox* ConvergenceVariableBox() const { return FVariable; }

    // The list of variables beside the chart folds away (and back) with its
    // button, where the chart needs the room.
    void SetVariableListFolded(bool folded);
    bool VariableListFolded() const;
    QToolButton* VariablesButton() const { return FVariablesButton; }
    // The legend's texts as shown: each solution's (or shock's) name, whole
    // where there is room, else shortened in the middle; never two alike.
    QStringList LegendLabels() const;

    // The data the bars show now (results, decomposition).
    const kv::TBarChartData& Data() const { return FData; }
    const kv::TConvergenceChartData& ConvergenceData() const { return FConvergence; }
    QChart* Chart() const { return FChart; }
    QChartView* ChartView() const { return FView; }
    QListWidget* VariableList() const { return FList; }
    // The bars drawn hatched: the results chart's exogenous values, as
    // (bar set, category); and the colour of a set's hatching.
    QList<QPair<int, int>> HatchedBars() const;
    QColor HatchColour(int set) const;

    // Rebuilds the bars from the store (when visible; else on showing).
    void Rebuild();

    // The chart at its export size: at least 960 by 560 pixels.
    QSize ExportSize() const;
    QImage Image() const;
    void CopyImage() const;
    bool SavePng(const QString& fileName) const;
    bool SaveSvg(const QString& fileName) const;
    // One page: the header line, then the chart fitted to the rest.
    void Print(QPrinter& printer, const QString& header) const;

    // The numbers the chart plots now, as a table titled after the chart.
    kv::TPageTable Table() const;
    // Shows Table() in a window of its own ("Show as table"); the Results
    // page sets it, tests replace it.
    std::function<void(const kv::TPageTable& table)> ShowTable;
    QPushButton* TableButton() const { return FTableButton; }

    // The context menu's Print; the window sends it through its printer.
    std::function<void()> PrintRequested;
    // Asks for a file name and saves as PNG or SVG by its extension.
    void SaveAs();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook();
    // The results chart's exogenous values: their bars pale and hatched.
    void markExogenous(bool dark);
    // The variables' names under the bars: upright where each fits the width
    // of its category, else turned on end so that none is cut or overlaps.
    void fitCategoryLabels();
    // The convergence chart's variable up the side: whole where it fits.
    void fitVariableTitle();
    // The variable list as narrow as its names allow.
    void fitListWidth();
    // The legend's labels shortened to the room each has, and told apart.
    void fitLegendLabels();
    // fitLegendLabels once the sizes have settled (after a resize).
    void scheduleLegendFit();
    void fillSolutions();
    void clearChart();
    void buildResults();
    void buildDecomposition();
    void buildConvergence();
    QValueAxis* valueAxis(double low, double high) const;
    void showBarTip(bool on, int index, QBarSet* set);
    void showTable();

    TExperimentDoc& FDoc;
    QListWidget* FList;
    QChart* FChart;
    QChartView* FView;
    QComboBox* FKind;
    QComboBox* FSolution;
    QPushButton* FTableButton;
    QComboBox* FVariable;
    QLabel* FVariableLabel;
    THatchedBars* FHatched;
    QToolButton* FVariablesButton;
    // The whole names of the legend's entries, and their notes (tooltips).
    QStringList FLegendNames;
    QStringList FLegendNotes;
    bool FVariableChosen = false; // by the student
    bool FLegendFitPending = false;
    bool FFillingSolutions = false;
    kv::TBarChartData FData;
    kv::TConvergenceChartData FConvergence;
    // The convergence runs of the last solution asked for, kept for the
    // next variable.
    std::optional<kv::TConvergence> FConvergenceRuns;
    kv::TSolutionInputs FConvergenceOf;
    bool FStale = true;
};
