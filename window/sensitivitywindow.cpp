/*
 * Shows a sensitivity result as a window with a summary sentence on top, the result's table, and a
 * chart below it, split vertically. TSensitivityChart pairs a checkable variable list with a
 * whisker choice. Any change of the checks, of the whisker choice or of the tick count set on
 * resize rebuilds the chart from kv::SensitivityChartData: one box per chosen variable plus a
 * square for its point result. TSensitivityWindow builds on TTableDialog with
 * kv::SensitivityTable(result), widens the number columns to their headings, and moves the grid
 * into a splitter with the chart. Its chart's print request goes to the output commands.
 */
#include "sensitivitywindow.h"

#include "celltext.h"
#include "chartcommon.h"
#include "helpcontext.h"
#include "modeltext.h"
#include "outputcommands.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScatterSeries>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using kv::Variable;

// The chart ----------------------------------------------------------------

TSensitivityChart::TSensitivityChart(const kv::TSensitivityResult& result, QWidget* parent)
    : QWidget(parent), FResult(result) {
    // The checked items of this list are the variables that get a bar; ChosenVariables reads them
    // back in list order.
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("SensitivityVariables"));
    FList->setAccessibleName(tr("Variables in the chart"));
    FillVariableList(FList);
    FList->setCurrentRow(0);
    const QFontMetrics metrics = FList->fontMetrics();
    // Fixed width: a sample label's advance plus the scroll bar and both frames, so the chart
    // takes all remaining width.
    FList->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("x(11)4 xxxxxxx")) +
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * FList->frameWidth());

    // Item 0 is the normal interval and item 1 Chebyshev; SetNormalInterval and NormalInterval
    // depend on this order.
    FInterval = new QComboBox(this);
    FInterval->setObjectName(QStringLiteral("IntervalBox"));
    NameChooser(FInterval, tr("Whiskers"));
    FInterval->addItem(tr("Normal 95% interval (mean ± 1.96 SD)"));
    FInterval->addItem(tr("Chebyshev 95% interval (mean ± 4.47 SD)"));
    auto* intervalLabel = new QLabel(tr("&Whiskers:"), this);
    intervalLabel->setBuddy(FInterval);

    FChart = new QChart;
    FChart->setAnimationOptions(QChart::NoAnimation);
    FView = new QChartView(FChart, this);
    FView->setObjectName(QStringLiteral("SensitivityChart"));
    FView->setAccessibleName(tr("Sensitivity chart"));
    FView->viewport()->setAccessibleName(FView->accessibleName());
    FView->setRenderHint(QPainter::Antialiasing);
    FView->setFocusPolicy(Qt::StrongFocus);
    FView->setMinimumSize(320, 240);
    // The chart menu's print entry does nothing until an owner sets PrintRequested, as the
    // window's constructor does.
    AddChartMenu(FView, [this] {
        if (PrintRequested) {
            PrintRequested();
        }
    });

    auto* choices = new QHBoxLayout;
    choices->addWidget(intervalLabel);
    choices->addWidget(FInterval);
    choices->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(FList, 0);
    body->addWidget(FView, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addLayout(body, 1);

    // Checked before the itemChanged connection exists, so the initial checks do not start a
    // rebuild per item; SetChosenVariables rebuilds once itself.
    SetChosenVariables(kv::DefaultChartVariables());
    connect(FList, &QListWidget::itemChanged, this, [this] { rebuild(); });
    connect(FInterval, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
}

std::vector<Variable> TSensitivityChart::ChosenVariables() const {
    return CheckedVariables(FList);
}

void TSensitivityChart::SetChosenVariables(const std::vector<Variable>& vars) {
    CheckVariables(FList, vars);
    rebuild();
}

void TSensitivityChart::SetNormalInterval(bool normal) {
    FInterval->setCurrentIndex(normal ? 0 : 1);
}

bool TSensitivityChart::NormalInterval() const {
    return FInterval->currentIndex() == 0;
}

void TSensitivityChart::rebuild() {
    // removeAllSeries deletes the series, but removeAxis hands each axis back to the caller, hence
    // the delete.
    FChart->removeAllSeries();
    for (QAbstractAxis* axis : FChart->axes()) {
        FChart->removeAxis(axis);
        delete axis;
    }
    // Kept in FBars because the hover tooltip looks the bars up again by category.
    FBars = kv::SensitivityChartData(FResult, ChosenVariables(), NormalInterval());
    // With no statistics the chart keeps only a title, which also serves as the view's accessible
    // description.
    if (!FResult.HasStatistics()) {
        FChart->setTitle(tr("No point of the analysis could be solved"));
        FView->setAccessibleDescription(FChart->title());
        applyLook();
        return;
    }
    auto* boxes = new QBoxPlotSeries;
    boxes->setName(tr("Mean ± SD (box) and 95% interval (whiskers)"));
    auto* points = new QScatterSeries;
    points->setName(tr("Point result"));
    points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    points->setMarkerSize(9);
    QStringList categories;
    QStringList described;
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < FBars.size(); ++i) {
        const kv::TErrorBar& b = FBars[i];
        // The box spans mean − SD to mean + SD, the middle line is the mean and the whiskers reach
        // Low and High; mean 2 and SD 0.5 give a box from 1.5 to 2.5.
        boxes->append(new QBoxSet(b.Low, b.Mean - b.SD, b.Mean, b.Mean + b.SD, b.High, b.Category));
        // The x value is the bar's index, so each square sits over its own category.
        points->append(double(i), b.Point);
        categories << b.Category;
        // low and high start at 0, so the axis always includes zero; bars between 1 and 3 give 0
        // to 3, padded to −0.15 to 3.15.
        low = std::min({low, b.Low, b.Point});
        high = std::max({high, b.High, b.Point});
        described << tr("%1: mean %2, SD %3, interval %4 to %5, point result %6")
                         .arg(b.Category, kv::ChartNumber(b.Mean), kv::ChartNumber(b.SD),
                              kv::ChartNumber(b.Low), kv::ChartNumber(b.High),
                              kv::ChartNumber(b.Point));
    }
    FChart->addSeries(boxes);
    FChart->addSeries(points);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    const double pad = (high - low) * 0.05;
    QCategoryAxis* y = NumberAxis(kv::NiceAxisTicks(low - pad, high + pad, FIntervals));
    y->setTitleText(tr("% change (delB: change)"));
    FChart->addAxis(x, Qt::AlignBottom);
    FChart->addAxis(y, Qt::AlignLeft);
    // Both series share both axes so the squares line up with the boxes.
    for (QAbstractSeries* s : FChart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    connect(boxes, &QBoxPlotSeries::hovered, this, [this](bool on, QBoxSet* set) {
        // Leaving a box, or a hover without a set, hides the tooltip.
        if (!on || !set) {
            QToolTip::hideText();
            return;
        }
        for (const kv::TErrorBar& b : FBars) {
            if (b.Category == set->label()) {
                QToolTip::showText(QCursor::pos(),
                                   tr("%1: mean %2, SD %3\n95% interval %4 to %5\npoint result %6")
                                       .arg(b.Category, kv::ChartNumber(b.Mean),
                                            kv::ChartNumber(b.SD), kv::ChartNumber(b.Low),
                                            kv::ChartNumber(b.High), kv::ChartNumber(b.Point)),
                                   FView);
            }
        }
    });
    FChart->legend()->setAlignment(Qt::AlignBottom);
    FChart->setTitle(NormalInterval() ? tr("Sensitivity: mean, SD and normal 95% interval")
                                      : tr("Sensitivity: mean, SD and Chebyshev 95% interval"));
    // Screen readers get every bar's numbers in one description, or a note that no variable is
    // checked.
    FView->setAccessibleDescription(FBars.empty() ? tr("No variable chosen")
                                                  : described.join(QStringLiteral("; ")));
    applyLook();
}

void TSensitivityChart::applyLook() {
    // The screen font and the light or dark palette of the window; the box
    // is drawn with an outline and the point result as a square, so that
    // colour is never the only difference.
    const QPalette pal = QApplication::palette(FView);
    // ApplyChartLook's result chooses the darker or lighter fills below.
    const bool dark = ApplyChartLook(FChart, pal, font());
    for (QAbstractSeries* s : FChart->series()) {
        if (auto* boxes = qobject_cast<QBoxPlotSeries*>(s)) {
            boxes->setPen(QPen(pal.color(QPalette::Text), 2));
            boxes->setBrush(dark ? QColor(40, 90, 150) : QColor(150, 190, 235));
        } else if (auto* points = qobject_cast<QScatterSeries*>(s)) {
            points->setColor(dark ? QColor(255, 170, 60) : QColor(200, 60, 20));
            points->setBorderColor(pal.color(QPalette::Text));
        }
    }
    FChart->setLocalizeNumbers(false);
}

void TSensitivityChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // About three lines of text between ticks, from two steps to five.
    const int intervals = std::clamp(FView->height() / (3 * fontMetrics().height()), 2, 5);
    if (intervals != FIntervals) {
        FIntervals = intervals;
        rebuild();
    }
}

void TSensitivityChart::changeEvent(QEvent* event) {
    // Palette and font changes only recolour; the data and axes stay.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyLook();
    }
    QWidget::changeEvent(event);
}

// The window ---------------------------------------------------------------

QString TSensitivityWindow::SolvesText(int solves) {
    // The singular is its own string; other counts use tr's %n plural forms.
    return solves == 1 ? tr("1 solve") : tr("%n solves", nullptr, solves);
}

QString TSensitivityWindow::SummaryText(const kv::TSensitivityResult& result,
                                        const kv::TSensitivitySettings& settings) {
    // Only Monte Carlo names its draws and seed; other rules use their plain name.
    const QString rule =
        settings.Rule == kv::TSensitivityRule::MonteCarlo
            ? tr("Monte Carlo with %1 draws (seed %2)").arg(settings.Draws).arg(settings.Seed)
            : kv::SensitivityRuleName(settings.Rule);
    const QString distribution = settings.Distribution == kv::TDistribution::Triangular
                                     ? tr("triangular distribution")
                                     : tr("uniform distribution");
    const QString varying = settings.Together ? tr("together") : tr("independently");
    const QString inputs = result.Inputs == 1
                               ? tr("1 input varying %1").arg(varying)
                               : tr("%n inputs varying %1", nullptr, result.Inputs).arg(varying);
    // The second arg call fills %6 with the failure count after the five strings.
    QString text =
        tr("%1 over %2 (%3), %4: %5, %6 failed.")
            .arg(rule, inputs, distribution, kv::TranslatedWord(kv::MethodCaption(settings.Method)),
                 SolvesText(result.Solves))
            .arg(result.Failed);
    // A sentence, also where the rule's name is written in lower case
    // ("regla de Stroud").
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    if (result.Failed > 0) {
        // Indexed by failure kind; kind 0 has no text and the loop starts at 1. QT_TR_NOOP only
        // marks the strings, which tr translates where they are used.
        const char* const kinds[kv::PointFailureKinds] = {
            nullptr,
            QT_TR_NOOP("negative flow in the database"),
            QT_TR_NOOP("undefined coefficients"),
            QT_TR_NOOP("singular matrix"),
            QT_TR_NOOP("negative flow during computation"),
            QT_TR_NOOP("floating-point error")};
        QStringList why;
        for (int k = 1; k < kv::PointFailureKinds; ++k) {
            // Only kinds with at least one failed solve are listed, as "singular matrix: 3".
            if (const int n = result.FailedBy[static_cast<std::size_t>(k)]; n > 0) {
                why << tr("%1: %2").arg(tr(kinds[k])).arg(n);
            }
        }
        text += QLatin1Char(' ') + tr("The statistics leave the failed solves out (%1).")
                                       .arg(why.join(QStringLiteral(", ")));
    }
    return text;
}

TSensitivityWindow::TSensitivityWindow(const kv::TSensitivityResult& result,
                                       const kv::TSensitivitySettings& settings,
                                       TOutputCommands& output, const TPageContext& context,
                                       QWidget* parent)
    : TTableDialog(kv::SensitivityTable(result), SensitivityHelpContext, output, context, parent),
      FResult(result) {
    setObjectName(QStringLiteral("SensitivityWindow"));
    // The print title ("sensitivity, ...") stays the table's; the window's
    // title begins as a title does.
    setWindowTitle(tr("Sensitivity, %1: %2, %3 failed")
                       .arg(kv::SensitivityRuleName(result.Rule), SolvesText(result.Solves))
                       .arg(result.Failed));
    Grid()->setAccessibleName(tr("Sensitivity of the results"));
    Grid()->setAccessibleDescription(
        tr("Each variable's point result, mean, standard deviation and 95% intervals"));

    // Plain text and selectable, so the summary can be copied but is never read as markup.
    FSummary = new QLabel(SummaryText(result, settings), this);
    FSummary->setObjectName(QStringLiteral("SensitivitySummary"));
    FSummary->setWordWrap(true);
    FSummary->setTextFormat(Qt::PlainText);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FSummary->setAccessibleName(tr("What the analysis did"));

    FChart = new TSensitivityChart(result, this);
    // Printing goes through the output commands, which supply the printer and header.
    FChart->PrintRequested = [this] {
        Output().PrintPicture([this](QPrinter& printer, const QString& header) {
            PrintChart(FChart->ChartView(), printer, header);
        });
    };

    // The number columns as wide as their headings need, in the grid's font.
    QFont font = Grid()->font();
    // The widths are measured in the font the grid shows on screen, not its unscaled font.
    Context().ApplyScreenFont(font, Context().Metrics.BaseHeight);
    const QFontMetrics headings(font);
    // Row 0 holds the headings of columns 1 to SensitivityColumns; a column only ever widens here.
    for (int c = 1; c <= kv::SensitivityColumns; ++c) {
        const int need =
            headings.horizontalAdvance(Model()->CellText(0, c)) + 2 * headings.averageCharWidth();
        Grid()->SetColWidth(c, std::max(Grid()->ColWidth(c), need));
    }

    // The table above, the chart below, both as wide as the window.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("SensitivitySplitter"));
    splitter->setChildrenCollapsible(false);
    // The grid leaves the content layout for the splitter; the summary then takes slot 0 and the
    // splitter slot 1 with all the stretch.
    ContentLayout()->removeWidget(Grid());
    splitter->addWidget(Grid());
    splitter->addWidget(FChart);
    ContentLayout()->insertWidget(0, FSummary);
    ContentLayout()->insertWidget(1, splitter, 1);

    const QRect area = ScreenArea();
    // With a 1920-pixel area and a fitting width of 800, width is min(max(800, 1152), 1728) =
    // 1152; height is 85% of the area.
    resize(std::min(std::max(FittingWidth(), area.width() * 6 / 10), area.width() * 9 / 10),
           area.height() * 85 / 100);
    // Sizes come from the window height just set: 45% for the table and 55% for the chart.
    splitter->setSizes({height() * 45 / 100, height() * 55 / 100});
    Grid()->setFocus();
}
