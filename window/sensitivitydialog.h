// "Sensitivity...": how sure a result is. The dialog chooses the inputs that
// vary (the shocks of the exogenous variables and the entered database
// cells, each with its low and high value, by default its value -+ 50 %),
// their distribution, whether they vary independently or together, the rule
// (Stroud's, or Monte Carlo with its draws and seed) and the method. The run
// then solves the experiment at the rule's points on Qt's thread pool behind
// a progress dialog with Cancel, and shows what it found in the sensitivity
// window.
#pragma once

#include "experiment.h"
#include "sensitivity.h"

#include <QDialog>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <vector>

class QComboBox;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TExperimentDoc;
class TOutputCommands;
struct TPageContext;

class TSensitivityDialog : public QDialog {
    Q_OBJECT
public:
    // The choices start from state's settings (the inputs among them that
    // can still vary), else from the defaults with the shocked exogenous
    // variables chosen and method.
    TSensitivityDialog(const kv::TExperimentState& state, int method, QWidget* parent = nullptr);

    // The table's columns.
    enum TColumn { colInput, colValue, colLow, colHigh };
    // The input of table row r (0-based): shocks in the closure's order, then
    // the entered cells.
    const kv::TVaryingInput& RowInput(int r) const { return FRows[static_cast<std::size_t>(r)]; }
    int RowOf(const kv::TVaryingInput& input) const;
    // The settings as chosen now; only valid after the dialog was accepted.
    kv::TSensitivitySettings Settings() const { return FSettings; }

    QTableWidget* InputTable() const { return FTable; }
    QComboBox* DistributionBox() const { return FDistribution; }
    QRadioButton* IndependentButton() const { return FIndependent; }
    QRadioButton* TogetherButton() const { return FTogether; }
    QRadioButton* StroudButton() const { return FStroud; }
    QRadioButton* MonteCarloButton() const { return FMonteCarlo; }
    QSpinBox* DrawsBox() const { return FDraws; }
    QSpinBox* SeedBox() const { return FSeed; }
    QComboBox* MethodBox() const { return FMethod; }
    QPushButton* RunButton() const { return FRun; }

    // Run: the settings are checked; a fault is said and the dialog stays.
    void accept() override;

private:
    void addRow(const kv::TVaryingInput& input, const QString& name, bool chosen);
    void updateRuleControls();
    // The settings the table and controls hold; false with the row and the
    // message of the first fault.
    bool readSettings(kv::TSensitivitySettings& settings, int& row, QString& fault) const;

    kv::TExperimentState FState;
    std::vector<kv::TVaryingInput> FRows;
    kv::TSensitivitySettings FSettings;
    QTableWidget* FTable;
    QComboBox* FDistribution;
    QRadioButton* FIndependent;
    QRadioButton* FTogether;
    QRadioButton* FStroud;
    QRadioButton* FMonteCarlo;
    QSpinBox* FDraws;
    QSpinBox* FSeed;
    QComboBox* FMethod;
    QPushButton* FRun;
};

// Solves the analysis's points on a thread pool of its own (the window's
// drawing uses Qt's global pool, which must stay free) while a progress
// dialog with Cancel shows how far it got; the window's events go on
// meanwhile.
class TSensitivityRun : public QObject {
    Q_OBJECT
public:
    TSensitivityRun(kv::TSensitivityAnalysis& analysis, QWidget* parent);
    ~TSensitivityRun() override;

    // Runs to the end or to Cancel; true when every point was solved.
    bool Exec();
    QProgressDialog* Progress() const { return FProgress; }
    // How long a run goes before its progress is shown (milliseconds).
    static constexpr int ShowProgressAfterMs = 300;

signals:
    // The points are being solved (the progress dialog exists).
    void Started();

private:
    kv::TSensitivityAnalysis& FAnalysis;
    QThreadPool FPool;
    QProgressDialog* FProgress;
    std::vector<int> FPoints;
};

// The whole of Sensitivity...: the dialog, its settings stored in the
// experiment (one undoable step), the point result solved as an ordinary
// solve (with the experiment's check file), the run, and the sensitivity
// window.
void ShowSensitivityAnalysis(TExperimentDoc& doc, int method, TOutputCommands& output,
                             const TPageContext& context, QWidget* parent);
