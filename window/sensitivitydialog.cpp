/*
 * Lets the user pick which inputs of the experiment vary and over what range, then solves the
 * experiment at many points and shows the spread of results. TSensitivityDialog lists the
 * closure's shocks and the editable data cells, pre-checks them from stored settings, and turns
 * the table and controls into a kv::TSensitivitySettings only once every checked row passes its
 * checks. ShowSensitivityAnalysis ties the steps together in a fixed order: dialog, store the
 * settings in the document, solve the centre point, then hand the analysis to TSensitivityRun.
 * TSensitivityRun solves all the points on its own thread pool behind a cancellable progress
 * dialog, and TSensitivityWindow shows the result.
 */
#include "sensitivitydialog.h"

#include "celltext.h"
#include "divisors.h"
#include "experimentdoc.h"
#include "helpcontext.h"
#include "helpselector.h"
#include "modeltext.h"
#include "numericeditor.h"
#include "sensitivitywindow.h"
#include "vkdebuginfo.h"
#include "workarea.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <exception>
#include <memory>
#include <numeric>

namespace {

// A number as the table shows and reads it: a point as decimal separator
// whatever the locale, as many figures as it needs.
QString NumberText(double x) {
    // A negative zero compares equal to 0, so it becomes 0.0 and never shows as "-0". With 12
    // significant figures, 1.0/3 shows as "0.333333333333".
    return QString::number(x == 0 ? 0.0 : x, 'g', 12);
}

// Reads only the C locale, so "1.5" is read and "1,5" fails whatever the user's locale. Text that
// parses to infinity or NaN is rejected as well.
bool ReadNumber(const QString& text, double& x) {
    bool ok = false;
    x = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(x);
}

// The input's short name in messages: "t2", "D(10,4)".
QString ShortName(const kv::TVaryingInput& in) {
    // A shock is named by its variable; a data cell by its row and column, for example row 10,
    // column 4 gives "D(10,4)".
    return in.IsShock() ? QString::fromStdString(kv::VarName(in.Var))
                        : QStringLiteral("D(%1,%2)").arg(in.Row).arg(in.Col);
}

// Compares only which input is meant, not its Low and High. A stored input with another range
// therefore still matches its candidate row.
bool SameInput(const kv::TVaryingInput& a, const kv::TVaryingInput& b) {
    return a.Var == b.Var && a.Row == b.Row && a.Col == b.Col;
}

} // namespace

// The dialog ---------------------------------------------------------------

TSensitivityDialog::TSensitivityDialog(const kv::TExperimentState& state, int method,
                                       QWidget* parent)
    : QDialog(parent), FState(state) {
    // The object names given here and below are fixed strings, so the widgets can be looked up by
    // name.
    setObjectName(QStringLiteral("SensitivityDialog"));
    setWindowTitle(tr("Sensitivity Analysis"));
    SetHelpContext(this, SensitivityHelpContext);

    auto* intro = new QLabel(tr("How sure is a result? Check the inputs that are not known "
                                "exactly and type the low and high values each may take; the "
                                "experiment is solved at points between them."),
                             this);
    intro->setWordWrap(true);

    FTable = new QTableWidget(0, 4, this);
    FTable->setObjectName(QStringLiteral("SensitivityInputs"));
    FTable->setAccessibleName(tr("Inputs that vary"));
    FTable->setAccessibleDescription(tr("Check an input to let it vary, and type its low and "
                                        "high values"));
    FTable->setHorizontalHeaderLabels({tr("Input"), tr("Value"), tr("Low"), tr("High")});
    FTable->verticalHeader()->hide();
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    FTable->setTabKeyNavigation(false);
    auto* inputsLabel = new QLabel(tr("&Inputs that vary:"), this);
    inputsLabel->setBuddy(FTable);

    // The shocks in the closure's order, then the entered cells.
    const kv::TSensitivitySettings* stored = state.Sensitivity ? &*state.Sensitivity : nullptr;
    std::vector<kv::TVaryingInput> candidates;
    for (const kv::Variable v : state.Closure.ExoList) {
        kv::TVaryingInput in;
        in.Var = v;
        candidates.push_back(in);
    }
    for (int r = 1; r <= kv::DataRows; ++r) {
        for (int c = 1; c <= kv::DataCols; ++c) {
            if (kv::EditMask(r, c)) {
                kv::TVaryingInput in;
                in.Row = r;
                in.Col = c;
                candidates.push_back(in);
            }
        }
    }
    // Each candidate is a copy that first gets its default range. When settings are stored, a
    // matching stored input replaces it whole, range included, and is the only thing that checks
    // the row; the last match wins if there are several. With no stored settings, only shocks with
    // a nonzero value in the shock vector start checked.
    for (kv::TVaryingInput in : candidates) {
        bool chosen = false;
        in = kv::WithDefaultRange(in, state.BaseData, state.ShockVec);
        if (stored) {
            for (const kv::TVaryingInput& s : stored->Inputs) {
                if (SameInput(s, in)) {
                    in = s;
                    chosen = true;
                }
            }
        } else {
            chosen = in.IsShock() && state.ShockVec(in.Var) != 0;
        }
        const QString name =
            in.IsShock() ? kv::VariableLabel(in.Var)
                         : tr("%1  %2").arg(ShortName(in),
                                            kv::Translated(kv::DataCellNameText(in.Row, in.Col)));
        addRow(in, name, chosen);
    }
    // The stretch mode is set only after the widths are measured, so tableWidth adds up the
    // natural width of every column, with Low and High widened to at least the width of
    // "-000.0000".
    FTable->resizeColumnsToContents();
    // Wide enough for the table's columns, with room for a longer number.
    int tableWidth = 2 * FTable->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const int c : {colLow, colHigh}) {
        FTable->setColumnWidth(
            c, std::max(FTable->columnWidth(c),
                        FTable->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000"))));
    }
    for (int c = 0; c < FTable->columnCount(); ++c) {
        tableWidth += FTable->columnWidth(c);
    }
    FTable->horizontalHeader()->setSectionResizeMode(colInput, QHeaderView::Stretch);
    FTable->setCurrentCell(0, colInput);
    // Typing a range chooses its input.
    connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == colLow || item->column() == colHigh) {
            FTable->item(item->row(), colInput)->setCheckState(Qt::Checked);
        }
    });

    // The passed method counts only when nothing is stored; stored settings replace every field,
    // their Method included.
    kv::TSensitivitySettings settings;
    settings.Method = method;
    if (stored) {
        settings = *stored;
    }

    FDistribution = new QComboBox(this);
    FDistribution->setObjectName(QStringLiteral("DistributionBox"));
    FDistribution->setAccessibleName(tr("Distribution"));
    FDistribution->addItem(tr("Uniform"));
    FDistribution->addItem(tr("Triangular (symmetric)"));
    // Index 0 is Uniform and index 1 is Triangular, the same order readSettings uses to read the
    // choice back.
    FDistribution->setCurrentIndex(settings.Distribution == kv::TDistribution::Triangular ? 1 : 0);
    auto* distributionLabel = new QLabel(tr("&Distribution:"), this);
    distributionLabel->setBuddy(FDistribution);
    FIndependent = new QRadioButton(tr("I&ndependently"), this);
    FIndependent->setObjectName(QStringLiteral("IndependentButton"));
    FTogether = new QRadioButton(tr("All &together (one draw moves all)"), this);
    FTogether->setObjectName(QStringLiteral("TogetherButton"));
    (settings.Together ? FTogether : FIndependent)->setChecked(true);
    // All four radio buttons share the dialog as parent. Without the two button groups they would
    // exclude one another as a single set, instead of forming two separate choices.
    auto* together = new QButtonGroup(this);
    together->addButton(FIndependent);
    together->addButton(FTogether);

    FStroud = new QRadioButton(tr("&Stroud's rule (2 solves per input)"), this);
    FStroud->setObjectName(QStringLiteral("StroudButton"));
    FMonteCarlo = new QRadioButton(tr("&Monte Carlo"), this);
    FMonteCarlo->setObjectName(QStringLiteral("MonteCarloButton"));
    (settings.Rule == kv::TSensitivityRule::MonteCarlo ? FMonteCarlo : FStroud)->setChecked(true);
    auto* rule = new QButtonGroup(this);
    rule->addButton(FStroud);
    rule->addButton(FMonteCarlo);
    FDraws = new QSpinBox(this);
    FDraws->setObjectName(QStringLiteral("DrawsBox"));
    FDraws->setAccessibleName(tr("Draws"));
    // The C locale keeps digit-group separators out of the draws and seed boxes.
    FDraws->setLocale(QLocale::c());
    FDraws->setRange(kv::MinDraws, kv::MaxDraws);
    FDraws->setValue(settings.Draws);
    auto* drawsLabel = new QLabel(tr("Dra&ws:"), this);
    drawsLabel->setBuddy(FDraws);
    FSeed = new QSpinBox(this);
    FSeed->setObjectName(QStringLiteral("SeedBox"));
    FSeed->setAccessibleName(tr("Seed"));
    FSeed->setLocale(QLocale::c());
    FSeed->setRange(0, static_cast<int>(kv::MaxSeed));
    FSeed->setValue(static_cast<int>(settings.Seed));
    auto* seedLabel = new QLabel(tr("S&eed:"), this);
    seedLabel->setBuddy(FSeed);
    // Draws and seed matter only for Monte Carlo, so they are enabled only while it is checked.
    connect(FMonteCarlo, &QRadioButton::toggled, this, [this] { updateRuleControls(); });

    FMethod = new QComboBox(this);
    FMethod->setObjectName(QStringLiteral("MethodBox"));
    FMethod->setAccessibleName(tr("Method"));
    // Each item's data is the method id, which readSettings returns.
    for (const kv::TMethodFacts& m : kv::Methods) {
        FMethod->addItem(kv::TranslatedWord(m.Caption), m.Method);
    }
    // The position chosen is MethodRun minus one. This relies on MethodRun counting from 1 in the
    // order of kv::Methods.
    FMethod->setCurrentIndex(kv::MethodRun(settings.Method) - 1);
    auto* methodLabel = new QLabel(tr("Meth&od:"), this);
    methodLabel->setBuddy(FMethod);

    auto* choices = new QGridLayout;
    choices->addWidget(distributionLabel, 0, 0);
    choices->addWidget(FDistribution, 0, 1);
    choices->addWidget(FIndependent, 0, 2);
    choices->addWidget(FTogether, 0, 3, 1, 3);
    choices->addWidget(FStroud, 1, 1);
    choices->addWidget(FMonteCarlo, 1, 2);
    choices->addWidget(drawsLabel, 1, 3);
    choices->addWidget(FDraws, 1, 4);
    choices->addWidget(seedLabel, 1, 5);
    choices->addWidget(FSeed, 1, 6);
    auto* ruleLabel = new QLabel(tr("Rule:"), this);
    choices->addWidget(ruleLabel, 1, 0);
    choices->addWidget(methodLabel, 2, 0);
    choices->addWidget(FMethod, 2, 1, 1, 2);
    // The empty column 7 takes the spare width, so the controls stay packed to the left.
    choices->setColumnStretch(7, 1);

    auto* buttons = new QDialogButtonBox(this);
    FRun = buttons->addButton(tr("&Run"), QDialogButtonBox::AcceptRole);
    FRun->setObjectName(QStringLiteral("RunButton"));
    FRun->setAccessibleName(tr("Run"));
    FRun->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAccessibleName(tr("Cancel"));
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAccessibleName(tr("Help"));
    // Run goes to the overridden accept, which validates first and keeps the dialog open when a
    // check fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &TSensitivityDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { HelpSelector::ShowTopic(SensitivityHelpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(inputsLabel);
    layout->addWidget(FTable, 1);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    // Called once here so the draws and seed boxes start in the state the stored rule implies.
    updateRuleControls();

    // High enough for a dozen rows,
    // within the screen.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(std::max(sizeHint().width(), tableWidth), area.width() * 9 / 10),
           std::min(sizeHint().height() + 12 * FTable->verticalHeader()->defaultSectionSize(),
                    area.height() * 9 / 10));
    FTable->setFocus();
}

// FRows grows together with the table, so FRows[r] is always the input of row r. readSettings and
// RowOf rely on that.
void TSensitivityDialog::addRow(const kv::TVaryingInput& input, const QString& name, bool chosen) {
    const int r = FTable->rowCount();
    FTable->insertRow(r);
    FRows.push_back(input);
    auto* item = new QTableWidgetItem(name);
    // The name cell can be checked but not edited. The value cell below lacks ItemIsEditable and
    // is read-only; Low and High keep the default flags, so they can be edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    FTable->setItem(r, colInput, item);
    auto* value =
        new QTableWidgetItem(NumberText(kv::PointValue(input, FState.BaseData, FState.ShockVec)));
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->setItem(r, colValue, value);
    for (const auto& [column, x] : {std::pair{colLow, input.Low}, std::pair{colHigh, input.High}}) {
        auto* cell = new QTableWidgetItem(NumberText(x));
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FTable->setItem(r, column, cell);
    }
}

// Finds an input by identity only, by a linear search; returns -1 when no row holds it.
int TSensitivityDialog::RowOf(const kv::TVaryingInput& input) const {
    for (std::size_t r = 0; r < FRows.size(); ++r) {
        if (SameInput(FRows[r], input)) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

void TSensitivityDialog::updateRuleControls() {
    const bool random = FMonteCarlo->isChecked();
    FDraws->setEnabled(random);
    FSeed->setEnabled(random);
}

bool TSensitivityDialog::readSettings(kv::TSensitivitySettings& settings, int& row,
                                      QString& fault) const {
    // Starts from default settings, so nothing stale survives a failed earlier read.
    settings = {};
    for (int r = 0; r < FTable->rowCount(); ++r) {
        if (FTable->item(r, colInput)->checkState() != Qt::Checked) {
            continue;
        }
        kv::TVaryingInput in = FRows[static_cast<std::size_t>(r)];
        // Row is set before each check, so on failure it points at the offending row.
        row = r;
        if (!ReadNumber(FTable->item(r, colLow)->text(), in.Low)) {
            fault = tr("The low value of %1 is not a number.").arg(ShortName(in));
            return false;
        }
        if (!ReadNumber(FTable->item(r, colHigh)->text(), in.High)) {
            fault = tr("The high value of %1 is not a number.").arg(ShortName(in));
            return false;
        }
        // Bounds come from the input itself, checked before the order test. The fault names the
        // allowed interval.
        if (in.Low < kv::MinValue(in) || in.High > kv::MaxValue(in)) {
            fault =
                tr("The values of %1 lie from %2 to %3.")
                    .arg(ShortName(in), NumberText(kv::MinValue(in)), NumberText(kv::MaxValue(in)));
            return false;
        }
        // Equal values fail as well: a low of 5 with a high of 5 is refused.
        if (!(in.Low < in.High)) {
            fault = tr("The low value of %1 must be below its high value.").arg(ShortName(in));
            return false;
        }
        settings.Inputs.push_back(in);
    }
    // Reached only when every checked row passed; an empty choice reports row 0.
    row = 0;
    if (settings.Inputs.empty()) {
        fault = tr("Check at least one input that varies.");
        return false;
    }
    settings.Distribution = FDistribution->currentIndex() == 1 ? kv::TDistribution::Triangular
                                                               : kv::TDistribution::Uniform;
    settings.Together = FTogether->isChecked();
    settings.Rule =
        FMonteCarlo->isChecked() ? kv::TSensitivityRule::MonteCarlo : kv::TSensitivityRule::Stroud;
    settings.Draws = FDraws->value();
    settings.Seed = FSeed->value();
    // The method id from the combo item's data, not its position.
    settings.Method = FMethod->currentData().toInt();
    return true;
}

void TSensitivityDialog::accept() {
    kv::TSensitivitySettings settings;
    int row = 0;
    QString fault;
    // On failure the faulty row is selected, the message shown, and the dialog stays open.
    // FSettings changes only when every check passes.
    if (!readSettings(settings, row, fault)) {
        FTable->setCurrentCell(row, colInput);
        ShowMessageDialog(fault, mkError, mbOK | mbHelp, SensitivityHelpContext, this);
        FTable->setFocus();
        return;
    }
    FSettings = settings;
    QDialog::accept();
}

// The run ------------------------------------------------------------------

TSensitivityRun::TSensitivityRun(kv::TSensitivityAnalysis& analysis, QWidget* parent)
    : QObject(parent), FAnalysis(analysis),
      FPoints(static_cast<std::size_t>(analysis.PointCount())) {
    // The point indices 0 to PointCount-1, which QtConcurrent::map hands out one per call.
    std::iota(FPoints.begin(), FPoints.end(), 0);
    FProgress =
        new QProgressDialog(tr("Solving the experiment at %1 points...").arg(FPoints.size()),
                            tr("Cancel"), 0, static_cast<int>(FPoints.size()), parent);
    FProgress->setObjectName(QStringLiteral("SensitivityProgress"));
    FProgress->setWindowTitle(tr("Sensitivity Analysis"));
    FProgress->setAccessibleName(tr("Progress of the sensitivity analysis"));
    // Window-modal blocks its parent window while the points are solved. The dialog appears only
    // if the run lasts longer than ShowProgressAfterMs.
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setMinimumDuration(ShowProgressAfterMs);
    // Without auto close and auto reset, reaching the maximum neither hides nor resets the dialog;
    // Exec does both itself once the work ends.
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FPool.setObjectName(QStringLiteral("SensitivityPool"));
}

TSensitivityRun::~TSensitivityRun() {
    // The dialog's parent is the caller's widget, so it is deleted here, with the run, rather than
    // with that widget.
    delete FProgress;
}

// Returns true when all points were solved and false when the user cancelled. Each SolvePoint call
// may run on another pool thread at the same time as others, each with a distinct index.
bool TSensitivityRun::Exec() {
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::progressValueChanged, FProgress,
            &QProgressDialog::setValue);
    connect(FProgress, &QProgressDialog::canceled, &watcher, &QFutureWatcher<void>::cancel);
    // finished ends the local event loop, which keeps the window responsive and delivers the
    // progress and cancel signals.
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    kv::TSensitivityAnalysis* analysis = &FAnalysis;
    watcher.setFuture(
        QtConcurrent::map(&FPool, FPoints, [analysis](int i) { analysis->SolvePoint(i); }));
    FProgress->setValue(0);
    emit Started();
    // The loop is entered only while work remains, so a run already over does not wait for a
    // finished signal.
    if (!watcher.isFinished()) {
        loop.exec();
    }
    // After a cancel, points already running still complete. Waiting here means no thread touches
    // the analysis after Exec returns.
    watcher.waitForFinished();
    // Gone for good: a reset also stops the timer that would show it later.
    FProgress->reset();
    FProgress->hide();
    return !watcher.isCanceled();
}

// The whole ----------------------------------------------------------------

void ShowSensitivityAnalysis(TExperimentDoc& doc, int method, TOutputCommands& output,
                             const TPageContext& context, QWidget* parent) {
    // The dialog starts from the experiment's current state, including any stored sensitivity
    // settings.
    TSensitivityDialog dialog(doc.Experiment().State(), method, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const kv::TSensitivitySettings settings = dialog.Settings();
    // Stored before solving, so the choices are kept even when the centre fails or the run is
    // cancelled.
    doc.SetSensitivity(settings);
    const kv::TExperiment& e = doc.Experiment();
    auto analysis =
        std::make_unique<kv::TSensitivityAnalysis>(e.BaseData, e.Closure, e.ShockVec, settings);
    kv::SolveResult centre;
    try {
        // The centre point is solved on this thread before any others. Any exception it throws is
        // reported and ends the analysis.
        centre = analysis->SolveCentre(e.SolveOptions);
    } catch (...) {
        HandleAppException(parent, std::current_exception());
        return;
    }
    // A singular or negative-flow centre stops the analysis before the many points are solved,
    // each with its own help topic.
    if (centre.singular) {
        ShowMessageDialog(TSensitivityDialog::tr("Singular matrix"), mkError, mbOK | mbHelp, 302,
                          parent);
        return;
    }
    if (centre.negativeFlow) {
        ShowMessageDialog(TSensitivityDialog::tr("Negative flow arose during computation"), mkError,
                          mbOK | mbHelp, 303, parent);
        return;
    }
    TSensitivityRun run(*analysis, parent);
    // A cancelled run shows only a status message; the partial results are not shown.
    if (!run.Exec()) {
        ShowStatusMessage(parent, TSensitivityDialog::tr(" Sensitivity analysis cancelled"));
        return;
    }
    // The window is shown modally, so the analysis it reads stays alive until the window closes.
    TSensitivityWindow window(analysis->Result(), settings, output, context, parent);
    window.exec();
}
