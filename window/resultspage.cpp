#include "resultspage.h"

#include "chartdata.h"
#include "chartview.h"
#include "colmovedlg.h"
#include "experimentdoc.h"
#include "helpcontext.h"
#include "plainmessagebox.h"
#include "vkdebuginfo.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <exception>

namespace {
// The title panel's caption, as the results are.
const char* const ResultsCaption =
    QT_TRANSLATE_NOOP("TResultsPage", "Results - Click Column Headings to Move or Delete ");
} // namespace

// TResultsGridModel ------------------------------------------------------------

kv::TResultsView TResultsComparison::ViewOf(const kv::TSolutionStore& S) {
    if (!Base) {
        return {0, Kind};
    }
    // Where it was, else the first solution equal to it (a move, an undo).
    if (Column < 1 || Column > S.Count || !(S.Items(Column) == *Base)) {
        Column = 0;
        for (int k = 1; k <= S.Count && Column == 0; ++k) {
            if (S.Items(k) == *Base) {
                Column = k;
            }
        }
    }
    return {Column, Kind};
}

TResultsGridModel::TResultsGridModel(TExperimentDoc& doc, QObject* parent)
    : TResultsGridModel(doc, std::make_shared<TResultsComparison>(), parent) {}

TResultsGridModel::TResultsGridModel(TExperimentDoc& doc,
                                     std::shared_ptr<TResultsComparison> comparison,
                                     QObject* parent)
    : TPageTableModel(
          doc, kv::chSolutions,
          [comparison](const kv::TExperiment& E) {
              return kv::ResultsPageTable(E, comparison->ViewOf(E.Solutions));
          },
          parent),
      FComparison(std::move(comparison)) {}

// TResultsPage -----------------------------------------------------------------

TResultsPage::TResultsPage(const TPageContext& context, QWidget* parent)
    : TGridPage({piResults, QStringLiteral("ResultsPanel"), tr(ResultsCaption),
                 QStringLiteral("ResultsTable")},
                new TResultsGridModel(*context.Doc), context, parent) {
    Grid()->setStatusTip(tr("Exogenous values are preceded by the '#' symbol."));
    connect(Grid(), &TGrid::LockedCellClick, this, &TResultsPage::ResultsTableLockedCellClick);
    connect(Grid(), &TGrid::CellContextMenu, this, &TResultsPage::ResultsTableCellContextMenu);

    // The chart beside the grid, shown by the Chart button on the title panel.
    FChart = new TResultsChartView(*context.Doc, this);
    FChart->hide();
    SetHelpContext(FChart, ChartsHelpContext);
    FChart->ShowTable = [this](const kv::TPageTable& table) {
        if (ShowTable) {
            ShowTable(table, ChartsHelpContext);
        }
    };
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setChildrenCollapsible(false);
    delete layout()->replaceWidget(Grid(), FSplitter);
    FSplitter->addWidget(Grid());
    FSplitter->addWidget(FChart);
    FChartButton = new QToolButton(Panel());
    FChartButton->setObjectName(QStringLiteral("ChartButton"));
    //: The access key (Alt+A) differs from the menu bar's and from those of the
    //: comparison's buttons and the chart's controls.
    FChartButton->setText(tr("Ch&art"));
    FChartButton->setCheckable(true);
    FChartButton->setStatusTip(tr("Shows the results as a bar chart beside the grid."));
    // The comparison's controls: the kind of difference, and back to the
    // results as they are.
    const auto panelButton = [this](const QString& text, const char* name, const QString& tip) {
        auto* button = new QToolButton(Panel());
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setStatusTip(tip);
        button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        button->hide();
        return button;
    };
    //: The access keys of Points, Per cent and Show Values differ from the menu
    //: bar's, Chart's and those of the chart's controls.
    FPointsButton = panelButton(tr("Po&ints"), "PointsButton",
                                tr("Shows each result minus the base's (percentage points)"));
    FPercentButton =
        panelButton(tr("Per ce&nt"), "PercentButton",
                    tr("Shows by how many per cent each level differs from the base's level"));
    FShowValuesButton = panelButton(tr("Show Va&lues"), "ShowValuesButton",
                                    tr("Ends the comparison: the results as they are"));
    auto* kinds = new QButtonGroup(this);
    for (QToolButton* button : {FPointsButton, FPercentButton}) {
        button->setCheckable(true);
        kinds->addButton(button);
    }
    FPointsButton->setChecked(true);
    connect(FPointsButton, &QToolButton::clicked, this,
            [this] { SetDifferenceKind(kv::TDifferenceKind::Points); });
    connect(FPercentButton, &QToolButton::clicked, this,
            [this] { SetDifferenceKind(kv::TDifferenceKind::Percent); });
    connect(FShowValuesButton, &QToolButton::clicked, this, &TResultsPage::StopComparing);
    FCaptionAlignment = Panel()->alignment();
    auto* panelLayout = new QHBoxLayout(Panel());
    panelLayout->setContentsMargins(0, 0, 4, 0);
    panelLayout->addStretch();
    panelLayout->addWidget(FPointsButton);
    panelLayout->addWidget(FPercentButton);
    panelLayout->addWidget(FShowValuesButton);
    panelLayout->addSpacing(8);
    panelLayout->addWidget(FChartButton);
    // A deleted base ends the comparison (the model has shown the results
    // as they are already).
    Doc().OnChange(this, kv::chSolutions, [this] {
        TResultsComparison& comparison = resultsModel()->Comparison();
        if (comparison.Base && comparison.ViewOf(Doc().Experiment().Solutions).Base == 0) {
            comparison.Base.reset();
        }
        showComparison(); // the grid beside the chart fitted again too
    });
    // The grid keeps its width when the window grows or shrinks; the chart
    // takes the change.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    connect(FChartButton, &QToolButton::toggled, this, [this](bool on) {
        FChart->setVisible(on);
        if (on) {
            makeRoomForChart();
        } else {
            giveBackRoom();
        }
    });
}

void TResultsPage::PrepareGrid() {
    const TLayoutMetrics& m = Context().Metrics;
    // ResultsTCString: headings and solutions, right-aligned, long titles
    // wrapped; ResultsTCStringLeft: the variable names.
    FString = TCellStyle{};
    FString.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    FString.WordWrap = true;
    Context().ApplyScreenFont(FString.Font, m.BaseHeight);
    FStringLeft = FString;
    FStringLeft.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    FStringLeft.WordWrap = false;
    Model()->SetRoleStyle(kv::TCellRole::Title, &FString);
    Model()->SetRoleStyle(kv::TCellRole::Name, &FStringLeft);
    LayOutColumns();
}

void TResultsPage::LayOutColumns() {
    const TLayoutMetrics& m = Context().Metrics;
    Grid()->SetColWidth(0, VarColumnUnits * m.ColUnit);
    for (int k = 1; k < Model()->ColCount(); ++k) {
        Grid()->SetColWidth(k, SolutionColumnUnits * m.ColUnit);
    }
}

int TResultsPage::gridContentWidth() const {
    int width = 2 * Grid()->frameWidth() +
                Grid()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid()) + 2;
    for (int c = 0; c < Grid()->ColCount(); ++c) {
        width += Grid()->ColWidth(c);
    }
    return width;
}

void TResultsPage::makeRoomForChart() {
    // The window as wide as the work area, where it is not already.
    QWidget* w = window();
    const QScreen* screen = w->screen();
    const int splitterBefore = FSplitter->width();
    int grow = 0;
    if (screen && w->isWindow() && !w->isMaximized() && !w->isFullScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        const int sides = frame.width() - inner.width();
        const int width = area.width() - sides;
        if (width > inner.width()) {
            FGeometryBeforeChart = inner;
            grow = width - inner.width();
            w->setGeometry(area.left() + (inner.left() - frame.left()), inner.top(), width,
                           inner.height());
            FGrownGeometry = w->geometry();
        }
    }
    // The splitter's width once the window has grown (the desktop may
    // resize it at once or later).
    fitGridBesideChart(splitterBefore + grow);
}

void TResultsPage::fitGridBesideChart(int width) {
    Grid()->SetColWidthLimit(0, 0);
    const int total = width - FSplitter->handleWidth();
    const int chartNeeds = ChartMinimumChars * fontMetrics().averageCharWidth();
    // The grid as wide as its columns; the variable column only as wide as
    // the names where the chart would be too narrow (the descriptions show
    // in the cells' tooltips).
    int gridWidth = gridContentWidth();
    if (total - gridWidth < chartNeeds) {
        const QFontMetrics names(FStringLeft.Font);
        int widest = 0;
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            widest =
                std::max(widest, names.horizontalAdvance(QString::fromStdString(kv::VarName(v))));
        }
        Grid()->SetColWidthLimit(0, widest + 2 * FStringLeft.Margin + 2 + names.averageCharWidth());
        gridWidth = gridContentWidth();
    }
    gridWidth = std::min(gridWidth, total / 2 + total / 4);
    // The list of variables folds away where the chart is narrow even so.
    if (total - gridWidth < chartNeeds + FChart->VariableList()->width()) {
        FChart->SetVariableListFolded(true);
    }
    FSplitter->setSizes({gridWidth, std::max(0, total - gridWidth)});
}

void TResultsPage::giveBackRoom() {
    Grid()->SetColWidthLimit(0, 0);
    FChart->SetVariableListFolded(false);
    QWidget* w = window();
    if (FGrownGeometry.isValid() && w->geometry() == FGrownGeometry) {
        w->setGeometry(FGeometryBeforeChart);
    }
    FGrownGeometry = QRect();
}

TResultsGridModel* TResultsPage::resultsModel() const {
    return static_cast<TResultsGridModel*>(Model());
}

void TResultsPage::CompareWith(int k) {
    const kv::TSolution* sol = solutionOf(k);
    if (!sol) {
        return;
    }
    TResultsComparison& comparison = resultsModel()->Comparison();
    comparison.Base = *sol;
    comparison.Column = k;
    resultsModel()->ComparisonChanged();
    showComparison();
}

void TResultsPage::StopComparing() {
    resultsModel()->Comparison().Base.reset();
    resultsModel()->ComparisonChanged();
    showComparison();
}

void TResultsPage::SetDifferenceKind(kv::TDifferenceKind kind) {
    resultsModel()->Comparison().Kind = kind;
    resultsModel()->ComparisonChanged();
    showComparison();
}

int TResultsPage::ComparisonBase() const {
    return resultsModel()->Comparison().ViewOf(Doc().Experiment().Solutions).Base;
}

kv::TDifferenceKind TResultsPage::DifferenceKind() const {
    return resultsModel()->Comparison().Kind;
}

void TResultsPage::showComparison() {
    const int base = ComparisonBase();
    // Another solution or headings of another width: the grid beside the
    // chart as wide as its columns again, once they are laid out.
    if (FChartButton->isChecked()) {
        QTimer::singleShot(0, this, [this] {
            if (FChartButton->isChecked()) {
                fitGridBesideChart(FSplitter->width());
            }
        });
    }
    for (QToolButton* button : {FPointsButton, FPercentButton, FShowValuesButton}) {
        button->setVisible(base != 0);
    }
    const bool points = DifferenceKind() == kv::TDifferenceKind::Points;
    FPointsButton->setChecked(points);
    FPercentButton->setChecked(!points);
    // The comparison's title at the left, clear of its buttons at the right
    // (wider in a longer language).
    Panel()->setAlignment(base == 0 ? FCaptionAlignment : Qt::AlignLeft | Qt::AlignVCenter);
    if (base == 0) {
        Panel()->setText(tr(ResultsCaption));
        return;
    }
    //: The Results page's title while the solutions are compared with one of them.
    Panel()->setText(
        tr("Compared with %1 ").arg(QString::fromStdString(solutionOf(base)->Soltitle).trimmed()));
}

const kv::TSolution* TResultsPage::solutionOf(int k) const {
    const kv::TSolutionStore& S = Doc().Experiment().Solutions;
    return k >= 1 && k <= S.Count ? &S.Items(k) : nullptr;
}

void TResultsPage::ResultsTableCellContextMenu(int r, int k, const QPoint& globalPos) {
    const kv::TSolution* sol = solutionOf(k);
    if (!sol) {
        return;
    }
    const QString title = QString::fromStdString(sol->Soltitle).trimmed();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SolutionMenu"));
    QAction* equations = nullptr;
    if (r >= 1 && r <= kv::NumVars) {
        //: "Equations of x(11)4 in Sim 1...": why a result changed.
        equations = menu.addAction(
            tr("&Equations of %1 in %2...").arg(QString::fromStdString(kv::VarName(r)), title));
        equations->setObjectName(QStringLiteral("EquationsAction"));
        menu.addSeparator();
    }
    // The heading's menu (and every result's): the difference view.
    QAction* compare = nullptr;
    if (ComparisonBase() == k) {
        compare = menu.addAction(tr("Show the &Values (end the comparison)"));
        compare->setObjectName(QStringLiteral("StopComparingAction"));
    } else {
        compare = menu.addAction(tr("Compare &with this solution"));
        compare->setObjectName(QStringLiteral("CompareAction"));
        compare->setStatusTip(tr("Shows the other solutions' differences from %1").arg(title));
    }
    menu.addSeparator();
    QAction* contributions = menu.addAction(tr("&Contributions to %1...").arg(title));
    contributions->setObjectName(QStringLiteral("ContributionsAction"));
    contributions->setEnabled(sol->Decomposition != nullptr);
    QAction* convergence = menu.addAction(tr("C&onvergence of %1...").arg(title));
    convergence->setObjectName(QStringLiteral("ConvergenceAction"));
    // The column dialog of a click on the heading, also from the keyboard.
    menu.addSeparator();
    QAction* column = menu.addAction(tr("&Move or delete %1...").arg(title));
    column->setObjectName(QStringLiteral("ColumnAction"));
    QAction* chosen = menu.exec(globalPos);
    if (chosen && chosen == equations) {
        ShowEquationsOf(r, k);
    } else if (chosen == compare) {
        if (ComparisonBase() == k) {
            StopComparing();
        } else {
            CompareWith(k);
        }
    } else if (chosen == contributions) {
        ShowContributions(k);
    } else if (chosen == convergence) {
        ShowConvergence(k);
    } else if (chosen == column) {
        ResultsTableLockedCellClick(0, k);
    }
}

void TResultsPage::ShowEquationsOf(int r, int k) {
    if (!solutionOf(k) || r < 1 || r > kv::NumVars || !ShowEquations) {
        return;
    }
    ShowEquations({r, 0, k});
}

void TResultsPage::ShowContributions(int k) {
    const kv::TSolution* sol = solutionOf(k);
    if (!sol || !sol->Decomposition || !ShowTable) {
        return;
    }
    ShowTable(kv::DecompositionTable(*sol), DecompositionHelpContext);
}

void TResultsPage::ShowConvergence(int k) {
    const kv::TSolution* sol = solutionOf(k);
    if (!sol || !ShowTable) {
        return;
    }
    // The seven Euler runs take a few milliseconds: no busy state.
    kv::TPageTable table;
    try {
        table = kv::ConvergenceTable(
            *sol, kv::SolutionConvergence(*sol, Doc().Experiment().SolveOptions));
    } catch (...) {
        HandleAppException(this, std::current_exception());
        return;
    }
    ShowTable(table, AccuracyHelpContext);
}

int TResultsPage::runColumnDialog(int k) {
    if (ColumnDialog) {
        return ColumnDialog();
    }
    // Its caption names the column by its title; it says which method made
    // the solution, in the window's font.
    const kv::TSolution* sol = solutionOf(k);
    TColMoveDlg dialog(sol ? QString::fromStdString(sol->Soltitle) : Model()->CellText(0, k), this);
    dialog.setFont(window()->font());
    if (sol) {
        dialog.SetNote(kv::SolutionNote(*sol));
    }
    return dialog.exec();
}

void TResultsPage::ResultsTableLockedCellClick(int r, int k) {
    const int count = Doc().Experiment().Solutions.Count;
    if (r != 0 || k < 1 || k > count) {
        return;
    }
    switch (runColumnDialog(k)) {
    case TColMoveDlg::crMoveLeft:
        if (k > 1) {
            Doc().MoveSolutionLeft(k);
        }
        break;
    case TColMoveDlg::crMoveRight:
        if (k < count) {
            Doc().MoveSolutionRight(k);
        }
        break;
    case TColMoveDlg::crDelete:
        if (count == 1) {
            ShowPlainMessageBox(this, tr("You cannot delete the only solution."),
                                tr("SORRY - NO CAN DO !"));
            break;
        }
        Doc().DeleteSolution(k);
        break;
    default:
        break;
    }
}
