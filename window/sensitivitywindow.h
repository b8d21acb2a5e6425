// What a sensitivity analysis found, in a table window like the
// contributions table: each variable's point result, mean, standard deviation
// and both 95 % intervals (Print, Save, Copy, Help), and beside it a chart of
// the chosen variables with error bars: a box of mean ± SD around the mean,
// whiskers to the ends of the interval, and the point result as a marker
// (Copy, Save and Print on its right-click menu, as for the Results page's
// chart).
#pragma once

#include "chartdata.h"
#include "sensitivity.h"
#include "tabledialog.h"

#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;

class TSensitivityChart : public QWidget {
    Q_OBJECT
public:
    explicit TSensitivityChart(const kv::TSensitivityResult& result, QWidget* parent = nullptr);

    // The variables checked in the list, in list order.
    std::vector<kv::Variable> ChosenVariables() const;
    void SetChosenVariables(const std::vector<kv::Variable>& vars);
    // Whiskers to the normal 95 % interval (else the Chebyshev one).
    void SetNormalInterval(bool normal);
    bool NormalInterval() const;

    // The bars drawn now.
    const std::vector<kv::TErrorBar>& Bars() const { return FBars; }
    QChart* Chart() const { return FChart; }
    QChartView* ChartView() const { return FView; }
    QListWidget* VariableList() const { return FList; }
    QComboBox* IntervalBox() const { return FInterval; }

    // The right-click menu's Print; the window prints through its printer.
    std::function<void()> PrintRequested;

protected:
    void changeEvent(QEvent* event) override;
    // A short chart gets fewer ticks, so that no number is cut short.
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void applyLook();

    kv::TSensitivityResult FResult;
    QListWidget* FList;
    QComboBox* FInterval;
    QChart* FChart;
    QChartView* FView;
    std::vector<kv::TErrorBar> FBars;
    int FIntervals = 5; // the value axis's steps
};

class TSensitivityWindow : public TTableDialog {
    Q_OBJECT
public:
    TSensitivityWindow(const kv::TSensitivityResult& result,
                       const kv::TSensitivitySettings& settings, TOutputCommands& output,
                       const TPageContext& context, QWidget* parent = nullptr);

    const kv::TSensitivityResult& Result() const { return FResult; }
    QLabel* Summary() const { return FSummary; }
    TSensitivityChart* ErrorBarChart() const { return FChart; }

    // "6 solves", "1 solve".
    static QString SolvesText(int solves);
    // What was done and found, in a sentence or two: the rule, the inputs,
    // the distribution, the method, the solves and the failed ones.
    static QString SummaryText(const kv::TSensitivityResult& result,
                               const kv::TSensitivitySettings& settings);

private:
    kv::TSensitivityResult FResult;
    QLabel* FSummary;
    TSensitivityChart* FChart;
};
