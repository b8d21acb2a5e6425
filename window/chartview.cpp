/*
 * Shows the experiment's solutions as a Qt chart of one of three kinds (results bars, stacked
 * shock contributions or Euler convergence), chosen with combo boxes, with a checkable list of
 * variables beside the chart. Rebuild is the single path that redraws: it refills the solution
 * chooser, clears the chart, calls one build method, which fills FData or FConvergence and the
 * parallel lists FLegendNames and FLegendNotes, then applies the look and fits labels. Table()
 * builds from the same FData or FConvergence, so the table and the chart agree. Convergence runs
 * are cached in FConvergenceRuns and keyed by the inputs of the solution they came from.
 * THatchedBars draws over the results bars that applyLook marks as exogenous.
 */
#include "chartview.h"

#include "celltext.h"
#include "chartcommon.h"
#include "experimentdoc.h"
#include "outputcommands.h"
#include "pagetables.h"
#include "printertextoutput.h"
#include "workarea.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <functional>

using namespace kv;

// The bars of exogenous values hatched, so that they are told apart by more
// than their pale colour: slanted lines in the colour of each bar's outline
// across it, drawn over the bars where Qt Charts lays them out (the bars of
// a set side by side in each category, barWidth() of it wide together).
class THatchedBars : public QGraphicsItem {
public:
    // One hatched bar: the index of its bar set, its category index, its value (the bar's height
    // in axis units) and the colour of its lines.
    struct TBar {
        int Set;
        int Category;
        double Value;
        QColor Colour;
    };

    // A child item of the chart, so it is drawn in the chart's scene. It repaints whenever the
    // plot area moves, because bar positions follow the plot area.
    explicit THatchedBars(QChart* chart) : QGraphicsItem(chart), FChart(chart) {
        // Above the series, below the legend.
        setZValue(4.5);
        // It takes no mouse buttons, so presses go to the bars beneath it.
        setAcceptedMouseButtons(Qt::NoButton);
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [this] { Relayout(); });
    }

    // Rebuild passes nullptr and an empty list to clear it before the chart's series are deleted,
    // so paint never reaches a removed series.
    void SetBars(QBarSeries* series, const std::vector<TBar>& bars) {
        FSeries = series;
        FBars = bars;
        Relayout();
    }
    const std::vector<TBar>& Bars() const { return FBars; }

    void Relayout() {
        // The bounding rectangle follows the plot area, so the scene is told before the repaint.
        prepareGeometryChange();
        update();
    }

    QRectF boundingRect() const override { return FChart->plotArea(); }

    // In axis units, category i is centred on x = i, and the sets' bars share barWidth side by
    // side. Example: width 0.5, 2 sets, set 1 in category 3 gives left 3 − 0.25 + 0.25 = 3.0 and
    // right 3.25; the value rectangle is then mapped to pixels and clipped to the plot.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        if (!FSeries || FSeries->count() == 0) {
            return;
        }
        const qreal count = FSeries->count();
        const qreal width = FSeries->barWidth();
        for (const TBar& bar : FBars) {
            const qreal left = bar.Category - width / 2 + bar.Set / count * width;
            const QPointF top = FChart->mapToPosition(QPointF(left, bar.Value), FSeries);
            const QPointF bottom = FChart->mapToPosition(QPointF(left + width / count, 0), FSeries);
            hatch(painter, QRectF(top, bottom).normalized().intersected(FChart->plotArea()),
                  bar.Colour);
        }
    }

private:
    // Lines rising to the right, each clipped to rect by hand (the SVG
    // drawing and the printout draw them as they are).
    static void hatch(QPainter* painter, const QRectF& rect, const QColor& colour) {
        // A bar less than a pixel wide or high gets no hatching.
        if (rect.width() < 1 || rect.height() < 1) {
            return;
        }
        painter->save();
        painter->setPen(QPen(colour, 1.5));
        constexpr qreal Spacing = 6;
        // The points of a line: x + y = c.
        for (qreal c = rect.left() + rect.top() + Spacing / 2; c < rect.right() + rect.bottom();
             c += Spacing) {
            const qreal x1 = std::max(rect.left(), c - rect.bottom());
            const qreal x2 = std::min(rect.right(), c - rect.top());
            if (x2 > x1) {
                painter->drawLine(QPointF(x1, c - x1), QPointF(x2, c - x2));
            }
        }
        painter->restore();
    }

    QChart* FChart;
    // The bar series being hatched; it is owned by the chart and is null when nothing is hatched.
    QBarSeries* FSeries = nullptr;
    std::vector<TBar> FBars;
};

// Builds the choosers, the variable list and the chart, lays them out and wires each change to
// Rebuild. The default variables are checked before the list's itemChanged is connected, so they
// are charted by the single Rebuild in SetChosenVariables.
TResultsChartView::TResultsChartView(TExperimentDoc& doc, QWidget* parent)
    : QWidget(parent), FDoc(doc) {
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ChartVariables"));
    FList->setAccessibleName(tr("Variables to chart"));
    FillVariableList(FList);
    FChart = new QChart;
    FChart->setAnimationOptions(QChart::NoAnimation);
    // Connected before the view exists, so each relayout of the plot refits the category labels,
    // the vertical title and the legend.
    connect(FChart, &QChart::plotAreaChanged, this, [this] {
        fitCategoryLabels();
        fitVariableTitle();
        scheduleLegendFit();
    });
    FView = new QChartView(FChart, this);
    FView->setObjectName(QStringLiteral("ResultsChart"));
    FView->setAccessibleName(tr("Chart"));
    FView->viewport()->setAccessibleName(FView->accessibleName());
    FView->setRenderHint(QPainter::Antialiasing);
    FHatched = new THatchedBars(FChart);
    // Each chooser named for what it chooses; its current text is its value.
    FKind = new QComboBox(this);
    FKind->setObjectName(QStringLiteral("ChartKind"));
    NameChooser(FKind, tr("What to chart"));
    FKind->addItems({tr("Results"), tr("Decomposition"), tr("Convergence")});
    FSolution = new QComboBox(this);
    FSolution->setObjectName(QStringLiteral("ChartSolution"));
    NameChooser(FSolution, tr("Solution to chart"));
    // The plotted numbers in a grid that a screen reader reads.
    FTableButton = new QPushButton(tr("Show as &table"), this);
    FTableButton->setObjectName(QStringLiteral("ChartTableButton"));
    FTableButton->setStatusTip(tr("Shows the numbers of the chart in a table"));
    connect(FTableButton, &QPushButton::clicked, this, [this] { showTable(); });
    // The convergence chart's variable, in a list of its own.
    FVariable = new QComboBox(this);
    FVariable->setObjectName(QStringLiteral("ConvergenceVariable"));
    NameChooser(FVariable, tr("Variable of the convergence chart"));
    FVariable->setStatusTip(tr("The variable whose Euler results the convergence chart draws"));
    // Item v−1 holds variable v as its data; ConvergenceVariable and SetConvergenceVariable rely
    // on this order.
    for (Variable v = 1; v <= NumVars; ++v) {
        FVariable->addItem(QString::fromStdString(VarName(v)), v);
        FVariable->setItemData(v - 1, QString::fromStdString(VarDesc(v)), Qt::ToolTipRole);
    }
    FVariable->hide();
    FVariableLabel = new QLabel(tr("Varia&ble:"), this);
    FVariableLabel->setBuddy(FVariable);
    FVariableLabel->hide();
    FVariablesButton = new QToolButton(this);
    FVariablesButton->setObjectName(QStringLiteral("VariablesButton"));
    FVariablesButton->setText(tr("&Variables"));
    FVariablesButton->setAccessibleName(tr("Variables"));
    FVariablesButton->setStatusTip(tr("Shows or hides the list of variables beside the chart"));
    FVariablesButton->setCheckable(true);
    FVariablesButton->setChecked(true);
    connect(FVariablesButton, &QToolButton::toggled, this,
            [this](bool shown) { FList->setVisible(shown); });
    // The choices above, the variables in a narrow list beside the chart,
    // which takes the rest of the width.
    auto* choices = new QHBoxLayout;
    choices->addWidget(FVariablesButton);
    // Each chooser behind a label with its access key, which a screen
    // reader reads with it.
    auto* kindLabel = new QLabel(tr("Sho&w:"), this);
    kindLabel->setBuddy(FKind);
    auto* solutionLabel = new QLabel(tr("Sol&ution:"), this);
    solutionLabel->setBuddy(FSolution);
    choices->addWidget(kindLabel);
    choices->addWidget(FKind);
    choices->addWidget(FTableButton);
    choices->addStretch();
    // The solution and the convergence chart's variable on a second row, so
    // that the choices leave the chart beside the grid narrow.
    auto* solutionChoices = new QHBoxLayout;
    solutionChoices->addWidget(solutionLabel);
    solutionChoices->addWidget(FSolution);
    solutionChoices->addWidget(FVariableLabel);
    solutionChoices->addWidget(FVariable);
    solutionChoices->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(FList, 0);
    body->addWidget(FView, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addLayout(solutionChoices);
    layout->addLayout(body, 1);
    fitListWidth();
    connect(FKind, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
    // fillSolutions clears and refills this combo inside Rebuild; without the guard, each refill
    // would start another Rebuild.
    connect(FSolution, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFillingSolutions) {
            Rebuild();
        }
    });
    // Only a user's pick emits activated. From then on buildConvergence keeps that variable
    // instead of choosing the most-moved one.
    connect(FVariable, &QComboBox::activated, this, [this] {
        FVariableChosen = true;
        Rebuild();
    });
    SetChosenVariables(DefaultChartVariables());
    connect(FList, &QListWidget::itemChanged, this, [this] { Rebuild(); });
    // Any change to the document's solutions redraws the chart.
    FDoc.OnChange(this, chSolutions, [this] { Rebuild(); });

    AddChartMenu(
        FView,
        [this] {
            // The print callback may be unset; the menu item then does nothing.
            if (PrintRequested) {
                PrintRequested();
            }
        },
        [this] { showTable(); });
}

kv::TPageTable TResultsChartView::Table() const {
    // The convergence table has its own layout. Bar tables are titled by kind, and the
    // decomposition title adds the solution, like "Decomposition: Sim 1".
    if (Kind() == ckConvergence) {
        return ConvergenceChartTable(FConvergence);
    }
    QString title = FKind->currentText();
    if (Kind() != ckResults && !FSolution->currentText().isEmpty()) {
        //: The title of the chart's table: "Decomposition: Sim 1".
        title = tr("%1: %2").arg(title, FSolution->currentText());
    }
    return BarChartTable(FData, title, Kind() == ckResults);
}

void TResultsChartView::showTable() {
    // A stale chart is rebuilt first, so the table lists current numbers.
    if (FStale) {
        Rebuild();
    }
    if (ShowTable) {
        ShowTable(Table());
    }
}

void TResultsChartView::SaveAs() {
    SaveChartAs(FView, this);
}

std::vector<Variable> TResultsChartView::ChosenVariables() const {
    return CheckedVariables(FList);
}

void TResultsChartView::SetChosenVariables(const std::vector<Variable>& vars) {
    CheckVariables(FList, vars);
    Rebuild();
}

void TResultsChartView::SetKind(TChartKind kind) {
    // The combo's item order (Results, Decomposition, Convergence) is the enum's order, so the
    // index converts directly.
    FKind->setCurrentIndex(int(kind));
}

TResultsChartView::TChartKind TResultsChartView::Kind() const {
    return TChartKind(FKind->currentIndex());
}

void TResultsChartView::SetSolution(int k) {
    // Solutions are numbered from 1 and combo rows from 0. An empty combo (index −1) reads as
    // solution 0, which the build methods reject.
    FSolution->setCurrentIndex(k - 1);
}

int TResultsChartView::Solution() const {
    return FSolution->currentIndex() + 1;
}

kv::Variable TResultsChartView::ConvergenceVariable() const {
    return FVariable->currentData().toInt();
}

void TResultsChartView::SetConvergenceVariable(kv::Variable v) {
    // Variables outside 1..NumVars are ignored. A valid one counts as the user's choice, like
    // picking it in the combo.
    if (v >= 1 && v <= NumVars) {
        FVariable->setCurrentIndex(v - 1);
        FVariableChosen = true;
        Rebuild();
    }
}

void TResultsChartView::SetVariableListFolded(bool folded) {
    // Folded means the toggle button is unchecked; its toggled signal hides the list.
    FVariablesButton->setChecked(!folded);
}

bool TResultsChartView::VariableListFolded() const {
    return !FVariablesButton->isChecked();
}

QStringList TResultsChartView::LegendLabels() const {
    // As the legend draws them: its own shortening included.
    QStringList labels;
    // Walks the legend's whole item tree, depth first, and collects the visible text of both kinds
    // of text item, so the result is the text actually drawn.
    std::function<void(const QGraphicsItem*)> collect = [&](const QGraphicsItem* item) {
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            text && text->isVisible()) {
            labels << text->toPlainText();
        } else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item);
                   simple && simple->isVisible()) {
            labels << simple->text();
        }
        for (const QGraphicsItem* child : item->childItems()) {
            collect(child);
        }
    };
    collect(FChart->legend());
    return labels;
}

void TResultsChartView::scheduleLegendFit() {
    // Once the view and the chart have their new sizes.
    if (!FLegendFitPending) {
        FLegendFitPending = true;
        QTimer::singleShot(0, this, [this] {
            FLegendFitPending = false;
            fitLegendLabels();
        });
    }
}

void TResultsChartView::fitLegendLabels() {
    const QList<QLegendMarker*> markers = FChart->legend()->markers();
    // The fit runs only when there is one marker per stored name; otherwise names and markers
    // could pair wrongly.
    if (markers.isEmpty() || markers.size() != FLegendNames.size()) {
        return;
    }
    const QFontMetrics metrics(FChart->legend()->font());
    const int count = int(markers.size());
    // Below the chart each entry takes its name's width, its marker and the
    // gaps beside it (about three lines' height), as Qt Charts lays them
    // out; the view's width is the one that is current while the chart is
    // laid out anew, the legend spans it less the chart's margins. Where the
    // names do not fit there, the legend stands at the right of the chart,
    // one entry a line, where the titles (8 characters from the window) show
    // whole.
    const int legendWidth = FView->width() - 4 * metrics.averageCharWidth();
    int needed = 0;
    int widest = 0;
    for (const QString& name : FLegendNames) {
        // Two alike are numbered (below).
        const int width =
            metrics.horizontalAdvance(name) +
            (FLegendNames.count(name) > 1 ? metrics.horizontalAdvance(QStringLiteral("9. ")) : 0);
        // Example: with a line height of 15, names of 60 and 80 pixels need 60 + 45 + 80 + 45 =
        // 230 pixels in one row below the chart.
        needed += width + 3 * metrics.height();
        widest = std::max(widest, width);
    }
    const Qt::Alignment side = needed <= legendWidth ? Qt::AlignBottom : Qt::AlignRight;
    if (FChart->legend()->alignment() != side) {
        FChart->legend()->setAlignment(side);
    }
    // A longer name (a title given to kvsolve) is shortened in the middle.
    const int room = side == Qt::AlignBottom ? legendWidth : 16 * metrics.averageCharWidth();
    QStringList labels;
    for (const QString& name : FLegendNames) {
        labels << metrics.elidedText(name, Qt::ElideMiddle, room);
    }
    // Two alike (equal titles, or shortened alike): numbered by their column.
    for (int i = 0; i < count; ++i) {
        // Equal labels, whether equal titles or names shortened alike, get their 1-based column
        // number, like "1. Sim" and "2. Sim", and are shortened again to leave room for it.
        if (labels.count(labels[i]) > 1 || FLegendNames.count(FLegendNames[i]) > 1) {
            const QString number = QStringLiteral("%1. ").arg(i + 1);
            labels[i] = number + metrics.elidedText(FLegendNames[i], Qt::ElideMiddle,
                                                    room - metrics.horizontalAdvance(number));
        }
    }
    for (int i = 0; i < count; ++i) {
        // A label is set only where it differs, so an unchanged legend does not start another
        // layout pass.
        if (markers[i]->label() != labels[i]) {
            markers[i]->setLabel(labels[i]);
        }
    }
}

void TResultsChartView::fillSolutions() {
    const TSolutionStore& S = FDoc.Experiment().Solutions;
    // Suppresses the combo's index signal while its items are replaced; the former row is kept and
    // clamped to the solutions that remain.
    FFillingSolutions = true;
    const int keep = FSolution->currentIndex();
    FSolution->clear();
    for (int k = 1; k <= S.Count; ++k) {
        FSolution->addItem(QString::fromStdString(S.Items(k).Soltitle));
    }
    FSolution->setCurrentIndex(std::clamp(keep, 0, S.Count - 1));
    FFillingSolutions = false;
}

void TResultsChartView::clearChart() {
    // removeAllSeries deletes the series. removeAxis only gives the axis back to the caller, so
    // each axis is deleted here.
    FChart->removeAllSeries();
    for (QAbstractAxis* axis : FChart->axes()) {
        FChart->removeAxis(axis);
        delete axis;
    }
}

void TResultsChartView::Rebuild() {
    FStale = false;
    fillSolutions();
    FSolution->setEnabled(Kind() != ckResults);
    FVariable->setVisible(Kind() == ckConvergence);
    FVariableLabel->setVisible(Kind() == ckConvergence);
    // Hatching is cleared before clearChart deletes the series, so THatchedBars never keeps a
    // pointer to a deleted series.
    FHatched->SetBars(nullptr, {});
    clearChart();
    // The data, the cached chart numbers and the legend lists are reset before building, so a
    // build that fails early leaves an empty chart and an empty table.
    FData = {};
    FConvergence = {};
    FLegendNames.clear();
    FLegendNotes.clear();
    switch (Kind()) {
    case ckDecomposition:
        buildDecomposition();
        break;
    case ckConvergence:
        buildConvergence();
        break;
    default:
        buildResults();
        break;
    }
    applyLook();
    fitCategoryLabels();
    fitVariableTitle();
    FView->setAccessibleDescription(
        tr("%1 chart; Show as table lists its numbers").arg(FKind->currentText()));
    // The legend's entries: shortened where there is no room for them, the
    // whole name and its note in a tooltip.
    const QList<QLegendMarker*> markers = FChart->legend()->markers();
    for (int i = 0; i < markers.size() && i < FLegendNotes.size(); ++i) {
        // The marker index is captured and checked again on hover, so a marker beyond the notes
        // shows no tooltip.
        connect(markers[i], &QLegendMarker::hovered, this, [this, i](bool on) {
            if (on && i < FLegendNotes.size()) {
                QToolTip::showText(QCursor::pos(), FLegendNotes[i], FView);
            } else {
                QToolTip::hideText();
            }
        });
    }
    // Fitted now as well as after the scheduled pass, so the first paint already has the right
    // legend.
    fitLegendLabels();
}

void TResultsChartView::fitVariableTitle() {
    // Only the convergence chart has a variable title, and only when it has Euler points.
    if (Kind() != ckConvergence || FConvergence.Euler.empty()) {
        return;
    }
    // The variable's name and description up the side where they fit, else
    // its name alone (the chart's title names it too), never shortened.
    for (QAbstractAxis* axis : FChart->axes(Qt::Vertical)) {
        const Variable v = ConvergenceVariable();
        const QString whole = VariableLabel(v);
        const QFontMetrics metrics(axis->titleFont());
        // The title runs up the vertical axis, so it must fit the plot's height with four average
        // characters to spare.
        const QString title = metrics.horizontalAdvance(whole) + 4 * metrics.averageCharWidth() <=
                                      FChart->plotArea().height()
                                  ? whole
                                  : QString::fromStdString(VarName(v));
        if (axis->titleText() != title) {
            axis->setTitleText(title);
        }
    }
}

void TResultsChartView::fitCategoryLabels() {
    for (QAbstractAxis* axis : FChart->axes(Qt::Horizontal)) {
        auto* categories = qobject_cast<QBarCategoryAxis*>(axis);
        if (!categories || categories->count() == 0) {
            continue;
        }
        const QFontMetrics metrics(categories->labelsFont());
        int widest = 0;
        for (const QString& label : categories->categories()) {
            widest = std::max(widest, metrics.horizontalAdvance(label));
        }
        // Qt Charts gives each upright name the plot's width shared by one
        // more than the categories, less its padding and the text's margins.
        const qreal each = FChart->plotArea().width() / (categories->count() + 1);
        const bool fits = each >= widest + 3 * metrics.averageCharWidth();
        const int angle = fits ? 0 : -90;
        if (categories->labelsAngle() != angle) {
            categories->setLabelsAngle(angle);
        }
        categories->setTruncateLabels(fits);
    }
}

void TResultsChartView::buildDecomposition() {
    const TSolutionStore& S = FDoc.Experiment().Solutions;
    const int k = Solution();
    // Solutions are numbered from 1. Without a valid solution the chart keeps only its title.
    if (k < 1 || k > S.Count) {
        FChart->setTitle(tr("Decomposition: no solution"));
        return;
    }
    const TSolution& sol = S.Items(k);
    FData = DecompositionChartData(sol, ChosenVariables());
    if (!sol.Decomposition) {
        FChart->setTitle(
            tr("Decomposition: not known for %1").arg(QString::fromStdString(sol.Soltitle)));
        return;
    }
    // In a stacked bar, positive and negative contributions pile up separately, so each category
    // spans from the sum of its negatives to the sum of its positives. Example: contributions 2,
    // −1 and 3 with total 4 span −1..5.
    auto* series = new QStackedBarSeries;
    double low = 0;
    double high = 0;
    std::vector<double> lows(FData.Categories.size(), 0.0);
    std::vector<double> highs(FData.Categories.size(), 0.0);
    for (const TChartSeries& s : FData.Series) {
        auto* set = new QBarSet(s.Label);
        for (size_t i = 0; i < s.Values.size(); ++i) {
            *set << s.Values[i];
            (s.Values[i] < 0 ? lows[i] : highs[i]) += s.Values[i];
        }
        series->append(set);
        FLegendNames << s.Label;
        FLegendNotes << s.Label;
    }
    for (size_t i = 0; i < lows.size(); ++i) {
        // The axis also covers each total, and low and high start at 0 so zero is always included.
        low = std::min({low, lows[i], FData.Totals[i]});
        high = std::max({high, highs[i], FData.Totals[i]});
    }
    FChart->addSeries(series);
    auto* total = new QScatterSeries;
    // applyLook finds this series by its object name and recolours it when the palette changes.
    total->setObjectName(QStringLiteral("Total"));
    total->setName(tr("Total (the result)"));
    FLegendNames << total->name();
    FLegendNotes << total->name();
    total->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    total->setMarkerSize(11);
    total->setColor(palette().color(QPalette::Text));
    for (size_t i = 0; i < FData.Totals.size(); ++i) {
        // The bar category axis puts category i at x = i, so each total square sits on its stack.
        total->append(double(i), FData.Totals[i]);
    }
    FChart->addSeries(total);
    connect(series, &QStackedBarSeries::hovered, this,
            [this](bool on, int index, QBarSet* set) { showBarTip(on, index, set); });
    connect(total, &QScatterSeries::hovered, this, [this](const QPointF& p, bool on) {
        if (on) {
            // The hovered point's x is rounded to its category; value() returns an empty name when
            // that category does not exist.
            const int i = int(std::lround(p.x()));
            //: A tooltip of the decomposition chart: "cpi total = -1.234".
            QToolTip::showText(
                QCursor::pos(),
                tr("%1 total = %2").arg(FData.Categories.value(i), ChartNumber(p.y())), FView);
        } else {
            QToolTip::hideText();
        }
    });
    const QList<QBarSet*> sets = series->barSets();
    for (int j = 0; j < sets.size(); ++j) {
        // Each set records its index in FData.Series, which is also its append order, so
        // showBarTip can find the series from the set it is given.
        sets[j]->setProperty("series", j);
    }
    auto* x = new QBarCategoryAxis;
    x->append(FData.Categories);
    // The legend names the squares (the total).
    x->setTitleText(tr("Contributions of each shock"));
    FChart->addAxis(x, Qt::AlignBottom);
    QValueAxis* y = valueAxis(low, high);
    y->setTitleText(tr("% change (delB: change)"));
    FChart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    total->attachAxis(x);
    total->attachAxis(y);
    // Bottom is where the legend starts; fitLegendLabels moves it to the right when the names do
    // not fit.
    FChart->legend()->setAlignment(Qt::AlignBottom);
    FChart->setTitle(tr("Decomposition of %1").arg(QString::fromStdString(sol.Soltitle)));
}

void TResultsChartView::buildConvergence() {
    const TSolutionStore& S = FDoc.Experiment().Solutions;
    const int k = Solution();
    if (k < 1 || k > S.Count) {
        FChart->setTitle(tr("Convergence: no solution"));
        return;
    }
    const TSolution& sol = S.Items(k);
    // Convergence is computed again only when the chosen solution's inputs differ from those of
    // the cached runs, or when there are no cached runs.
    if (FConvergenceOf != sol.Inputs || !FConvergenceRuns) {
        try {
            FConvergenceRuns = SolutionConvergence(sol, FDoc.Experiment().SolveOptions);
            FConvergenceOf = sol.Inputs;
        } catch (const std::exception& e) {
            // On failure the cache is dropped, the error is put in the title and the chart stays
            // empty; the next Rebuild tries again.
            FConvergenceRuns.reset();
            FChart->setTitle(
                tr("Convergence cannot be computed: %1").arg(QString::fromLocal8Bit(e.what())));
            return;
        }
    }
    if (!FVariableChosen) {
        // Until the user picks a variable, the chart shows the one whose Euler results moved most.
        FVariable->setCurrentIndex(MostMovedVariable(*FConvergenceRuns) - 1);
    }
    const Variable v = ConvergenceVariable();
    FConvergence = ConvergenceChartData(sol, *FConvergenceRuns, v);
    auto* euler = new QLineSeries;
    euler->setName(tr("Euler"));
    euler->setPointsVisible(true);
    // The value range starts at the solution's own value and widens over every plotted point.
    double low = FConvergence.Solution.Value;
    double high = low;
    for (const TConvergencePoint& p : FConvergence.Euler) {
        euler->append(p.InverseSteps, p.Value);
        low = std::min(low, p.Value);
        high = std::max(high, p.Value);
    }
    auto* extra = new QScatterSeries;
    extra->setName(tr("Extrapolated"));
    extra->setMarkerSize(10);
    for (const TConvergencePoint& p : FConvergence.Extrapolations) {
        extra->append(p.InverseSteps, p.Value);
        low = std::min(low, p.Value);
        high = std::max(high, p.Value);
    }
    auto* own = new QScatterSeries;
    own->setName(FConvergence.Solution.Label);
    own->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    own->setMarkerSize(15);
    // The square is hollow with a red outline, so the Euler or extrapolated point at the same x
    // shows through it.
    own->setColor(QColor(0, 0, 0, 0));
    own->setBorderColor(QColor(220, 40, 40));
    own->setPen(QPen(QColor(220, 40, 40), 3));
    own->append(FConvergence.Solution.InverseSteps, FConvergence.Solution.Value);
    // All three series are added, even when empty, and the legend names and notes follow the same
    // order as the markers.
    for (QXYSeries* s : {static_cast<QXYSeries*>(euler), static_cast<QXYSeries*>(extra),
                         static_cast<QXYSeries*>(own)}) {
        FChart->addSeries(s);
        FLegendNames << s->name();
        FLegendNotes << s->name();
        connect(s, &QXYSeries::hovered, this, [this](const QPointF& p, bool on) {
            if (on) {
                // A tooltip: "4 steps: -1.234", "extrapolated: -1.234".
                const QString text =
                    p.x() > 0
                        ? tr("%1 steps: %2").arg(std::lround(1 / p.x())).arg(ChartNumber(p.y()))
                        : tr("extrapolated: %1").arg(ChartNumber(p.y()));
                QToolTip::showText(QCursor::pos(), text, FView);
            } else {
                QToolTip::hideText();
            }
        });
    }
    // Ticks at 0, 0.2, ..., 1 with a margin either side for the end points.
    QValueAxis* x = NumberAxis(FixedAxisTicks(-0.05, 1.05, 0, 0.2, 1));
    x->setTitleText(tr("1/n (n = number of Euler steps)"));
    // A flat line at zero: an axis of -1 to 1, not of its rounding errors.
    const double pad =
        FConvergence.Unchanged ? 1.0 : std::max((high - low) * 0.1, std::abs(high) * 1e-6 + 1e-9);
    QValueAxis* y = NumberAxis(NiceAxisTicks(low - pad, high + pad));
    y->setTitleText(VariableLabel(v));
    FChart->addAxis(x, Qt::AlignBottom);
    FChart->addAxis(y, Qt::AlignLeft);
    // Every series, the hollow solution square included, is attached to both axes.
    for (QAbstractSeries* s : FChart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    FChart->legend()->setAlignment(Qt::AlignBottom);
    // The title is rich text: the line on a flat line at zero below it.
    QString title = tr("Convergence: %1").arg(FConvergence.Title).toHtmlEscaped();
    if (FConvergence.Unchanged) {
        //: Under the convergence chart's title, for a flat line at zero.
        title += QStringLiteral("<br>") + tr("%1: this variable does not change in this solution")
                                              .arg(QString::fromStdString(VarName(v)))
                                              .toHtmlEscaped();
    }
    FChart->setTitle(title);
}

QValueAxis* TResultsChartView::valueAxis(double low, double high) const {
    // Zero always on the axis, a little room beyond the longest bars.
    const double pad = (high - low) * 0.05;
    if (high - low > 0) {
        return NumberAxis(NiceAxisTicks(low < 0 ? low - pad : 0, high > 0 ? high + pad : 0));
    }
    return NumberAxis(NiceAxisTicks(-1, 1));
}

void TResultsChartView::showBarTip(bool on, int index, QBarSet* set) {
    if (!on) {
        QToolTip::hideText();
        return;
    }
    // The set's "series" property gives its index in FData.Series; a set or bar outside the data
    // shows nothing.
    const size_t k = size_t(set->property("series").toInt());
    if (k >= FData.Series.size() || index < 0 || size_t(index) >= FData.Series[k].Values.size()) {
        return;
    }
    const TChartSeries& s = FData.Series[k];
    // The whole name, also where the legend shortens it.
    const QString value = ChartNumber(s.Values[size_t(index)]);
    //: A bar's tooltip: the solution (or shock), then "cpi = -1.234".
    QString text = Kind() == ckResults && s.Exogenous[size_t(index)]
                       ? tr("%1\n%2 = %3 (exogenous)")
                       : QStringLiteral("%1\n%2 = %3");
    text = text.arg(s.Label, FData.Categories.value(index), value);
    QToolTip::showText(QCursor::pos(), text, FView);
}

void TResultsChartView::buildResults() {
    const TSolutionStore& S = FDoc.Experiment().Solutions;
    FData = ResultsChartData(S, ChosenVariables());
    auto* series = new QBarSeries;
    double low = 0;
    double high = 0;
    // One legend name (the title) and one note (from SolutionNote) per stored solution, in the
    // same order as the bar sets.
    for (int k = 1; k <= S.Count; ++k) {
        FLegendNames << QString::fromStdString(S.Items(k).Soltitle);
        FLegendNotes << SolutionNote(S.Items(k));
    }
    for (const TChartSeries& s : FData.Series) {
        auto* set = new QBarSet(s.Label);
        for (size_t i = 0; i < s.Values.size(); ++i) {
            *set << s.Values[i];
            // low and high start at 0, so the axis always includes zero.
            low = std::min(low, s.Values[i]);
            high = std::max(high, s.Values[i]);
        }
        series->append(set);
    }
    FChart->addSeries(series);
    // Exogenous values: the bar selected, drawn pale and hatched (markExogenous).
    const QList<QBarSet*> sets = series->barSets();
    for (int k = 0; k < sets.size(); ++k) {
        const TChartSeries& s = FData.Series[size_t(k)];
        for (size_t i = 0; i < s.Exogenous.size(); ++i) {
            // An exogenous value's bar is marked by selecting it; markExogenous then draws
            // selected bars pale and lists them for hatching.
            if (s.Exogenous[i]) {
                sets[k]->selectBar(int(i));
            }
        }
    }
    connect(series, &QBarSeries::hovered, this,
            [this](bool on, int index, QBarSet* set) { showBarTip(on, index, set); });
    for (int k = 0; k < sets.size(); ++k) {
        sets[k]->setProperty("series", k);
    }
    auto* x = new QBarCategoryAxis;
    x->append(FData.Categories);
    x->setTitleText(tr("Hatched bars: exogenous values"));
    QValueAxis* y = valueAxis(low, high);
    y->setTitleText(tr("% change (delB: change)"));
    FChart->addAxis(x, Qt::AlignBottom);
    FChart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    FChart->legend()->setAlignment(Qt::AlignBottom);
    FChart->setTitle(tr("Results"));
}

void TResultsChartView::applyLook() {
    // The screen font and the light or dark palette of the window.
    const QPalette pal = QApplication::palette(FView);
    // ApplyChartLook reports whether the palette is dark. The total squares and the hatching
    // depend on the colours it sets, so they are redone after it.
    const bool dark = ApplyChartLook(FChart, pal, font());
    for (QAbstractSeries* s : FChart->series()) {
        if (s->objectName() == QLatin1String("Total")) {
            static_cast<QScatterSeries*>(s)->setColor(pal.color(QPalette::Text));
        }
    }
    markExogenous(dark);
    // The axes' numbers are written by NumberAxis, as the grids write them.
    FChart->setLocalizeNumbers(false);
}

void TResultsChartView::markExogenous(bool dark) {
    // Only the results chart hatches, and only when its first series is a bar series.
    auto* series = Kind() == ckResults && !FChart->series().isEmpty()
                       ? qobject_cast<QBarSeries*>(FChart->series().constFirst())
                       : nullptr;
    if (!series) {
        return;
    }
    // Each set's bars outlined a little darker (in a dark palette lighter);
    // an exogenous value's bar pale in the set's colour and hatched in its
    // outline's.
    const QColor background = FChart->backgroundBrush().color();
    std::vector<THatchedBars::TBar> hatched;
    const QList<QBarSet*> sets = series->barSets();
    for (int k = 0; k < sets.size(); ++k) {
        QBarSet* set = sets[k];
        const QColor colour = set->color();
        // The outline is the set's colour, lighter by 30 % in a dark palette and darker by 30 %
        // otherwise, passed through ChartSeriesColour with the background.
        const QColor outline =
            ChartSeriesColour(dark ? colour.lighter(130) : colour.darker(130), background);
        QColor pale = colour;
        // The pale colour is the set's colour at an alpha of 70 out of 255.
        pale.setAlpha(70);
        set->setSelectedColor(pale);
        set->setPen(QPen(outline));
        // Each selected bar becomes a hatched bar with its set, category, value and outline
        // colour.
        for (int i : set->selectedBars()) {
            hatched.push_back({k, i, set->at(i), outline});
        }
    }
    FHatched->SetBars(series, hatched);
}

QList<QPair<int, int>> TResultsChartView::HatchedBars() const {
    // The hatched bars as (set, category) pairs, in hatching order.
    QList<QPair<int, int>> bars;
    for (const THatchedBars::TBar& bar : FHatched->Bars()) {
        bars.append({bar.Set, bar.Category});
    }
    return bars;
}

QColor TResultsChartView::HatchColour(int set) const {
    // The hatch colour of the set's first hatched bar, or an invalid QColor when the set has none.
    for (const THatchedBars::TBar& bar : FHatched->Bars()) {
        if (bar.Set == set) {
            return bar.Colour;
        }
    }
    return {};
}

void TResultsChartView::showEvent(QShowEvent* event) {
    // Before the view is shown, the list width is refitted and a stale chart is rebuilt.
    fitListWidth();
    if (FStale) {
        Rebuild();
    }
    QWidget::showEvent(event);
}

void TResultsChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The legend fit waits until the new size has reached the chart.
    scheduleLegendFit();
}

void TResultsChartView::changeEvent(QEvent* event) {
    // A palette or font change recolours the chart and resizes the list to the new font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyLook();
        fitListWidth();
    }
    QWidget::changeEvent(event);
}

void TResultsChartView::fitListWidth() {
    // The longest name beside its check box, with the margins, and the
    // scroll bar, in the list's font as it is shown.
    QStyleOptionViewItem option;
    option.initFrom(FList);
    const QFontMetrics metrics = FList->fontMetrics();
    int names = 0;
    for (Variable v = 1; v <= NumVars; ++v) {
        names = std::max(names, metrics.horizontalAdvance(QString::fromStdString(VarName(v))));
    }
    const QStyle* style = FList->style();
    // The fixed width is the longest variable name, the check box indicator, four focus margins,
    // two average characters, a scroll bar and both frames. The list therefore never shares the
    // width the chart takes.
    FList->setFixedWidth(names + style->pixelMetric(QStyle::PM_IndicatorWidth, &option, FList) +
                         4 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, FList) +
                         2 * metrics.averageCharWidth() +
                         style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, FList) +
                         2 * FList->frameWidth());
}

QSize TResultsChartView::ExportSize() const {
    // Export, copy, save and print each hand the chart view to the shared chart helpers.
    return ChartExportSize(FView);
}

QImage TResultsChartView::Image() const {
    return ChartImage(FView);
}

void TResultsChartView::CopyImage() const {
    CopyChartImage(FView);
}

bool TResultsChartView::SavePng(const QString& fileName) const {
    return SaveChartPng(FView, fileName);
}

bool TResultsChartView::SaveSvg(const QString& fileName) const {
    return SaveChartSvg(FView, fileName);
}

void TResultsChartView::Print(QPrinter& printer, const QString& header) const {
    PrintChart(FView, printer, header);
}
