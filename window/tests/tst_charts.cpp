// The Results page's chart: its bars against the grid's numbers as the store
// changes, its axes' numbers written as the grid writes numbers in every
// locale, and the chart saved as SVG and printed to PDF.
#include "../../output/tests/pdftext.h"
#include "cellcolours.h"
#include "celltext.h"
#include "chartview.h"
#include "colmovedlg.h"
#include "experimentdoc.h"
#include "outputcommands.h"
#include "pagesfixture.h"
#include "pagetables.h"
#include "sensitivity.h"
#include "sensitivitywindow.h"

#include <QAccessible>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>

#include <QtTest>
#include <cmath>

namespace {

// Solves t2 = -10 with each method given, titled M1, M2, ...
void SolveT2(TPagesFixture& f, const QList<int>& methods) {
    QVERIFY(f.GoTo(piShocks));
    QVERIFY(f.EnterShock(f.ShockRow("t2"), QStringLiteral("-10")));
    for (int m : methods) {
        f.SolveWith(m, QStringLiteral("M%1").arg(m));
    }
    QVERIFY(f.GoTo(piResults));
}

TResultsChartView* ShowChart(TPagesFixture& f) {
    QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
    return f.Results()->ResultsChart();
}

// The bars as the chart holds them: per set its label and per bar the text
// of the grid's cell ('#' for a selected, exogenous bar).
QStringList BarTexts(const TResultsChartView* chart) {
    QStringList texts;
    const auto series = chart->Chart()->series();
    if (series.size() != 1) {
        return {QStringLiteral("series: %1").arg(series.size())};
    }
    for (const QBarSet* set : static_cast<QBarSeries*>(series[0])->barSets()) {
        QStringList row{set->label()};
        const QList<int> selected = set->selectedBars();
        for (int i = 0; i < set->count(); ++i) {
            row << (selected.contains(i) ? QStringLiteral("#") : QString()) +
                       kv::ChartNumber(set->at(i));
        }
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// The same from the grid, for the chart's variables.
QStringList GridTexts(const TPagesFixture& f, const std::vector<kv::Variable>& vars) {
    QStringList texts;
    for (const QString& title : f.ResultTitles()) {
        const int k = int(texts.size()) + 1;
        QStringList row{title};
        for (kv::Variable v : vars) {
            row << f.ResultText(v, k);
        }
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// Right-clicks the heading of results column k and chooses the item named
// action from its menu.
void ChooseFromHeadingMenu(TPagesFixture& f, int k, const QString& action) {
    TGrid* grid = f.Results()->ResultsTable();
    QHeaderView* header = grid->horizontalHeader();
    const int section = k - grid->GridModel()->FixedCols();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    bool chosen = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* item : menu->actions()) {
            if (item->objectName() == action) {
                menu->setActiveAction(item);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
            }
        }
        if (!chosen) {
            menu->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &click);
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
    QVERIFY2(chosen, qPrintable(action));
}

// A dark desktop palette: light text on dark grey.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 238);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        p.setColor(role, window);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, text);
    }
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    return p;
}

// The access key of a caption ('&' before it), lower case; none for "&&".
QChar AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&')) {
                return caption[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// A number of the grid, without the '#' of an exogenous value.
double GridNumber(const QString& text) {
    bool ok = false;
    const double value = QString(text).remove(QLatin1Char('#')).toDouble(&ok);
    return ok ? value : std::nan("");
}

} // namespace

class TestCharts : public QObject {
    Q_OBJECT
private slots:
    void chartShowsTheGridsNumbersAndFollowsTheStore() {
        TPagesFixture f;
        SolveT2(f, {1, 2, 5});
        TResultsChartView* chart = ShowChart(f);
        QVERIFY(chart->isVisible());
        const auto vars = chart->ChosenVariables();
        QCOMPARE(int(vars.size()), 10);
        QCOMPARE(chart->Data().Categories.join(QLatin1Char(' ')),
                 QStringLiteral("c z1 z2 phi l m e delB cpi cR"));
        QCOMPARE(BarTexts(chart), GridTexts(f, vars));

        // A variable picked in the list: t2, exogenous in every solution.
        const kv::Variable t2 = kv::FindVariable("t2");
        QListWidget* list = chart->VariableList();
        QListWidgetItem* item = list->item(t2 - 1);
        QCOMPARE(item->text(), QStringLiteral("t2"));
        QCOMPARE(item->toolTip(), QString::fromStdString(kv::VarDesc(t2)));
        const QRect box = list->visualItemRect(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).topLeft() + QPoint(8, box.height() / 2));
        QCOMPARE(item->checkState(), Qt::Checked);
        QCOMPARE(int(chart->ChosenVariables().size()), 11);
        QVERIFY(BarTexts(chart).join(' ').contains(QStringLiteral("#-10.000")));
        QCOMPARE(BarTexts(chart), GridTexts(f, chart->ChosenVariables()));

        // Moved, deleted, and the deletion undone.
        f.ClickHeading(1, TColMoveDlg::crMoveRight);
        QCOMPARE(f.ResultTitles(), (QStringList{"M2", "M1", "M5"}));
        QCOMPARE(BarTexts(chart), GridTexts(f, chart->ChosenVariables()));
        // The grid beside the chart scrolled to its last column.
        QScrollBar* scroll = f.Results()->ResultsTable()->horizontalScrollBar();
        scroll->setValue(scroll->maximum());
        f.ClickHeading(3, TColMoveDlg::crDelete);
        QCOMPARE(BarTexts(chart).size(), 2);
        QCOMPARE(BarTexts(chart), GridTexts(f, chart->ChosenVariables()));
        f.Form->Doc().UndoStack()->undo();
        QCOMPARE(BarTexts(chart).size(), 3);
        QCOMPARE(BarTexts(chart), GridTexts(f, chart->ChosenVariables()));
        f.SolveWith(3, QStringLiteral("M3"));
        QVERIFY(f.GoTo(piResults));
        QCOMPARE(BarTexts(chart), GridTexts(f, chart->ChosenVariables()));

        // F1 on the chart view asks for its own topic.
        QWidget* kindBox = chart->findChild<QComboBox*>(QStringLiteral("ChartKind"));
        kindBox->setFocus();
        QTest::keyClick(kindBox, Qt::Key_F1);
        QCOMPARE(f.Topics.value(f.Topics.size() - 1), TResultsPage::ChartsHelpContext);

        // Hidden again by the button; the grid stays.
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        QVERIFY(!chart->isVisible());
        QVERIFY(f.Results()->ResultsTable()->isVisible());
    }

    // The decomposition's stacks add up to the grid's results; the
    // convergence runs meet the stored Euler 4-step and 2-4-8 solutions.
    void decompositionAndConvergenceMeetTheGrid() {
        TPagesFixture f;
        SolveT2(f, {2, 4});
        TResultsChartView* chart = ShowChart(f);
        QComboBox* kind = chart->findChild<QComboBox*>(QStringLiteral("ChartKind"));
        QComboBox* solution = chart->findChild<QComboBox*>(QStringLiteral("ChartSolution"));
        QVERIFY(kind && solution);
        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(chart->Kind(), TResultsChartView::ckDecomposition);
        QCOMPARE(solution->count(), 2);
        const auto vars = chart->ChosenVariables();
        for (int k : {1, 2}) {
            chart->SetSolution(k);
            const kv::TBarChartData& data = chart->Data();
            QVERIFY(!data.Series.empty());
            QVERIFY(data.Series[0].Label.startsWith(QStringLiteral("t2 = ")));
            for (size_t i = 0; i < vars.size(); ++i) {
                double sum = 0;
                for (const kv::TChartSeries& s : data.Series) {
                    sum += s.Values[i];
                }
                const QString result = f.ResultText(vars[i], k).remove(QLatin1Char('#'));
                QCOMPARE(kv::ChartNumber(sum), result);
                QCOMPARE(kv::ChartNumber(data.Totals[i]), result);
            }
        }

        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(chart->Kind(), TResultsChartView::ckConvergence);
        const kv::Variable cpi = kv::FindVariable("cpi");
        chart->SetSolution(1);
        // First the variable whose Euler results spread most over the runs.
        QComboBox* variable = chart->ConvergenceVariableBox();
        QVERIFY(variable->isVisible());
        const kv::TConvergence runs =
            kv::SolutionConvergence(f.E().Solutions.Items(1), f.E().SolveOptions);
        kv::Variable widest = 1;
        double widestRange = -1;
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            std::vector<double> values;
            for (int k = 1; k <= kv::ConvergenceRuns; ++k) {
                values.push_back((*runs.Euler(k))(v));
            }
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            if (*high - *low > widestRange) {
                widestRange = *high - *low;
                widest = v;
            }
        }
        QCOMPARE(chart->ConvergenceVariable(), widest);
        QVERIFY(!chart->ConvergenceData().Unchanged);
        // An exogenous variable not shocked: a flat line at zero, said.
        const kv::Variable t1 = kv::FindVariable("t1");
        variable->setFocus();
        QTest::keyClick(variable, Qt::Key_Home);
        QTest::keyClicks(variable, "t1");
        QCOMPARE(chart->ConvergenceVariable(), t1);
        QVERIFY(chart->ConvergenceData().Unchanged);
        QVERIFY2(
            chart->Chart()->title().contains("t1: this variable does not change in this solution"),
            qPrintable(chart->Chart()->title()));
        chart->SetConvergenceVariable(cpi);
        const kv::TConvergenceChartData& conv = chart->ConvergenceData();
        QCOMPARE(int(conv.Euler.size()), 7);
        QCOMPARE(conv.Euler[2].InverseSteps, 0.25);
        QCOMPARE(kv::ChartNumber(conv.Euler[2].Value), f.ResultText(cpi, 1));
        QCOMPARE(conv.Solution.InverseSteps, 0.25);
        QCOMPARE(int(conv.Extrapolations.size()), 2);
        QCOMPARE(kv::ChartNumber(conv.Extrapolations[0].Value), f.ResultText(cpi, 2));
        chart->SetSolution(2);
        QCOMPARE(chart->ConvergenceData().Solution.InverseSteps, 0.0);
        QCOMPARE(kv::ChartNumber(chart->ConvergenceData().Solution.Value), f.ResultText(cpi, 2));
    }

    // "Show as table", from the keyboard: the table holds exactly the
    // texts the grid shows for the chart's variables ('#' on the exogenous
    // values the chart draws pale), under the solutions' titles; the
    // decomposition's totals are the results.
    void chartShownAsATable() {
        TPagesFixture f;
        SolveT2(f, {1, 5});
        TResultsChartView* chart = ShowChart(f);
        QList<kv::TPageTable> shown;
        QList<int> topics;
        f.Results()->ShowTable = [&](const kv::TPageTable& table, int helpContext) {
            shown << table;
            topics << helpContext;
        };
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        chart->VariableList()->setFocus();
        QTest::keyClick(chart->VariableList(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(topics.value(0), int(TResultsPage::ChartsHelpContext));
        auto vars = chart->ChosenVariables();
        QVERIFY(std::find(vars.begin(), vars.end(), kv::FindVariable("phi")) != vars.end());
        const kv::TPageTable& table = shown[0];
        QCOMPARE(table.Rows, int(vars.size()) + 1);
        QCOMPARE(table.Cols, 3);
        QCOMPARE(table.CellRule(0, 1), QStringLiteral("M1"));
        QCOMPARE(table.CellRule(0, 2), QStringLiteral("M5"));
        for (int k : {1, 2}) {
            for (size_t i = 0; i < vars.size(); ++i) {
                QCOMPARE(table.CellRule(int(i) + 1, 0),
                         QString::fromStdString(kv::VarName(vars[i])));
                QCOMPARE(table.CellRule(int(i) + 1, k), f.ResultText(vars[i], k));
            }
        }
        QVERIFY(!QAccessible::queryAccessibleInterface(chart->ChartView())
                     ->text(QAccessible::Description)
                     .isEmpty());

        // The choosers are reached by their access keys: Alt+W, then the
        // arrow key, shows the decomposition.
        QTest::keyClick(chart->VariableList(), Qt::Key_W, Qt::AltModifier);
        QComboBox* kind = chart->findChild<QComboBox*>(QStringLiteral("ChartKind"));
        QTRY_VERIFY(kind->hasFocus());
        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(chart->Kind(), TResultsChartView::ckDecomposition);
        QTest::keyClick(kind, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(chart->findChild<QComboBox*>(QStringLiteral("ChartSolution"))->hasFocus());

        // The decomposition: a column per shock and the total.
        chart->SetSolution(2);
        chart->TableButton()->setFocus();
        QTest::keyClick(chart->TableButton(), Qt::Key_Space);
        QTRY_COMPARE(shown.size(), 2);
        const kv::TPageTable& parts = shown[1];
        QCOMPARE(parts.CellRule(0, parts.Cols - 1), QStringLiteral("Total"));
        for (size_t i = 0; i < vars.size(); ++i) {
            QCOMPARE(parts.CellRule(int(i) + 1, parts.Cols - 1),
                     f.ResultText(vars[i], 2).remove(QLatin1Char('#')));
        }

        // The convergence: a row per run, the stored solution last.
        chart->SetKind(TResultsChartView::ckConvergence);
        QTest::keyClick(chart->TableButton(), Qt::Key_Space);
        QTRY_COMPARE(shown.size(), 3);
        const kv::TPageTable& runs = shown[2];
        QCOMPARE(runs.Rows, 1 + 7 + 2 + 1);
        QCOMPARE(runs.CellRule(1, 0), QStringLiteral("Euler 1"));
        QCOMPARE(runs.CellRule(1, 1), QStringLiteral("1.000"));
        QCOMPARE(runs.CellRule(runs.Rows - 1, 0), QStringLiteral("M5"));
        const kv::Variable v = chart->ConvergenceVariable();
        QCOMPARE(runs.CellRule(runs.Rows - 1, 2), f.ResultText(v, 2).remove(QLatin1Char('#')));
    }

    // Every bar, outline, hatching, line and mark of the three charts and
    // the sensitivity's error bars at least 3:1 against the plot's
    // background, in a light and a dark palette, with six solutions (one
    // more than the chart theme's colours) and two shocks.
    void barsAndLinesStandOutFromThePlot_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void barsAndLinesStandOutFromThePlot() {
        QFETCH(bool, dark);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("k1"), QStringLiteral("5")));
        SolveT2(f, {1, 2, 3, 4, 5});
        f.SolveWith(1, QStringLiteral("M6"));
        QVERIFY(f.GoTo(piResults));
        TResultsChartView* chart = ShowChart(f);
        auto vars = chart->ChosenVariables();
        vars.push_back(kv::FindVariable("t2"));
        chart->SetChosenVariables(vars);
        struct TPair {
            QString Where;
            QColor Colour;
        };
        QList<TPair> pairs;
        const auto series = [&](const QString& kind) {
            for (QAbstractSeries* s : chart->Chart()->series()) {
                if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
                    for (int k = 0; k < bars->count(); ++k) {
                        QBarSet* set = bars->barSets()[k];
                        const QString name = kind + QLatin1Char(' ') + set->label();
                        pairs.append({name, set->color()});
                        pairs.append({name + QStringLiteral(" outline"), set->pen().color()});
                        if (!set->selectedBars().isEmpty()) {
                            pairs.append(
                                {name + QStringLiteral(" hatching"), chart->HatchColour(k)});
                        }
                    }
                } else if (auto* marks = qobject_cast<QScatterSeries*>(s)) {
                    // A hollow mark by its outline.
                    pairs.append(
                        {kind + QLatin1Char(' ') + marks->name(),
                         marks->color().alpha() == 0 ? marks->borderColor() : marks->color()});
                } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
                    pairs.append({kind + QLatin1Char(' ') + line->name(), line->color()});
                }
            }
        };
        series(QStringLiteral("results"));
        QCOMPARE(chart->Data().Series.size(), size_t(6));
        // t2 (and any other exogenous variable) in every solution.
        QVERIFY(chart->HatchedBars().size() >= 6);
        chart->SetKind(TResultsChartView::ckDecomposition);
        QCOMPARE(chart->Data().Series.size(), size_t(2));
        series(QStringLiteral("decomposition"));
        chart->SetKind(TResultsChartView::ckConvergence);
        series(QStringLiteral("convergence"));
        QCOMPARE(pairs.size(), 6 * 3 + 2 * 2 + 1 + 3);
        const QColor background = chart->Chart()->backgroundBrush().color();
        QCOMPARE(background, QApplication::palette().color(QPalette::Base));

        // The error bars: the box's outline and whiskers, the point result.
        const kv::TExperiment& e = f.E();
        kv::TSensitivitySettings settings;
        settings.Inputs = {kv::WithDefaultRange(kv::TVaryingInput{kv::FindVariable("t2")},
                                                e.BaseData, e.ShockVec)};
        kv::TSensitivityAnalysis analysis(e.BaseData, e.Closure, e.ShockVec, settings);
        analysis.SolveCentre();
        QVERIFY(kv::RunSensitivity(analysis, 1));
        TSensitivityChart errors(analysis.Result());
        QCOMPARE(errors.Chart()->backgroundBrush().color(), background);
        for (QAbstractSeries* s : errors.Chart()->series()) {
            if (auto* boxes = qobject_cast<QBoxPlotSeries*>(s)) {
                pairs.append({QStringLiteral("sensitivity boxes"), boxes->pen().color()});
            } else if (auto* points = qobject_cast<QScatterSeries*>(s)) {
                pairs.append({QStringLiteral("sensitivity points"), points->color()});
            }
        }
        QCOMPARE(pairs.size(), 6 * 3 + 2 * 2 + 1 + 3 + 2);
        for (const TPair& pair : pairs) {
            const double ratio = ContrastRatio(pair.Colour, background);
            QVERIFY2(ratio >= 3.0,
                     qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                    .arg(pair.Where, pair.Colour.name(), background.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
        QApplication::setPalette(saved);
    }

    // The bars of exogenous values are hatched, the others not: exactly the
    // values the grid marks '#', drawn over the bars Qt Charts lays out.
    void exogenousBarsAreHatched() {
        TPagesFixture f;
        SolveT2(f, {1, 5});
        TResultsChartView* chart = ShowChart(f);
        // Few variables: wide bars.
        chart->SetChosenVariables(
            {kv::FindVariable("c"), kv::FindVariable("t2"), kv::FindVariable("cpi")});
        const auto vars = chart->ChosenVariables();
        QList<QPair<int, int>> marked;
        for (int k = 1; k <= 2; ++k) {
            for (size_t i = 0; i < vars.size(); ++i) {
                if (f.ResultText(vars[i], k).startsWith(QLatin1Char('#'))) {
                    marked.append({k - 1, int(i)});
                }
            }
        }
        QVERIFY(marked.size() >= 2);
        QList<QPair<int, int>> hatched = chart->HatchedBars();
        std::sort(hatched.begin(), hatched.end());
        QCOMPARE(hatched, marked);
        const auto* axis = qobject_cast<QBarCategoryAxis*>(chart->Chart()->axes(Qt::Horizontal)[0]);
        QCOMPARE(axis->titleText(), QStringLiteral("Hatched bars: exogenous values"));

        // In the picture: each bar Qt draws, found by its fill, inside its
        // outline.
        QTest::qWait(50);
        const QImage picture = chart->ChartView()->grab().toImage();
        const QBarSeries* series = static_cast<QBarSeries*>(chart->Chart()->series()[0]);
        int pale = 0;
        int solid = 0;
        for (QGraphicsItem* item : chart->Chart()->scene()->items()) {
            auto* bar = dynamic_cast<QGraphicsRectItem*>(item);
            if (!bar || !bar->isVisible()) {
                continue;
            }
            const QRect rect = chart->ChartView()
                                   ->mapFromScene(bar->mapRectToScene(bar->rect()))
                                   .boundingRect()
                                   .adjusted(3, 3, -3, -3);
            for (int k = 0; k < series->count(); ++k) {
                QBarSet* set = series->barSets()[k];
                const bool exogenous = bar->brush().color().rgba() == set->selectedColor().rgba();
                if ((!exogenous && bar->brush().color().rgba() != set->color().rgba()) ||
                    rect.width() < 6 || rect.height() < 6) {
                    continue;
                }
                int lines = 0;
                for (int y = rect.top(); y <= rect.bottom(); ++y) {
                    for (int x = rect.left(); x <= rect.right(); ++x) {
                        const QColor c = picture.pixelColor(x, y);
                        const QColor hatch = chart->HatchColour(k);
                        lines += std::max({std::abs(c.red() - hatch.red()),
                                           std::abs(c.green() - hatch.green()),
                                           std::abs(c.blue() - hatch.blue())}) <= 24;
                    }
                }
                if (exogenous) {
                    ++pale;
                    QVERIFY2(lines > rect.width(), qPrintable(set->label()));
                } else {
                    ++solid;
                    QCOMPARE(picture.pixelColor(rect.center()).rgb(), set->color().rgb());
                    QCOMPARE(lines, 0);
                }
            }
        }
        QVERIFY(pale >= 2);
        QVERIFY(solid >= 2);
    }

    // Each chooser is named for what it chooses (its current text is its
    // value) and reached by the access key of its label; the chart's keys
    // are its own on the Results page and in the menu bar.
    void choosersNamedAndReachedByTheirKeys() {
        TPagesFixture f;
        SolveT2(f, {1, 5});
        TResultsChartView* chart = ShowChart(f);
        chart->SetKind(TResultsChartView::ckConvergence);
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        struct TChooser {
            const char* Object;
            QString Name;
            Qt::Key Key;
        };
        const QList<TChooser> choosers{
            {"ChartKind", QStringLiteral("What to chart"), Qt::Key_W},
            {"ChartSolution", QStringLiteral("Solution to chart"), Qt::Key_U},
            {"ConvergenceVariable", QStringLiteral("Variable of the convergence chart"),
             Qt::Key_B}};
        for (const TChooser& c : choosers) {
            auto* box = chart->findChild<QComboBox*>(QLatin1String(c.Object));
            QVERIFY(box && box->isVisible());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(iface->role(), QAccessible::ComboBox);
            QCOMPARE(iface->text(QAccessible::Name), c.Name);
            QVERIFY(!box->currentText().isEmpty());
            QCOMPARE(iface->text(QAccessible::Value), box->currentText());
            QCOMPARE(iface->childCount(), 1);
            QCOMPARE(iface->child(0)->object(), box->view());
            QCOMPARE(iface->child(0)->text(QAccessible::Name), c.Name);
            chart->VariableList()->setFocus();
            QTest::keyClick(chart->VariableList(), c.Key, Qt::AltModifier);
            QTRY_VERIFY2(box->hasFocus(), c.Object);
        }
        // The list of variables folds away by its key and comes back.
        QTest::keyClick(chart->VariableList(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(chart->VariableListFolded());
        QTest::keyClick(chart->ChartView(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(!chart->VariableListFolded());

        // The keys of the chart against those of the page and the menu bar.
        const auto captionOf = [](const QWidget* w) {
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
                return button->text();
            }
            const auto* label = qobject_cast<const QLabel*>(w);
            return label && label->buddy() ? label->text() : QString();
        };
        QString chartKeys;
        for (const QWidget* w : chart->findChildren<QWidget*>()) {
            const QChar key = AccessKey(captionOf(w));
            if (!key.isNull()) {
                QVERIFY2(!chartKeys.contains(key), qPrintable(captionOf(w)));
                chartKeys += key;
            }
        }
        QCOMPARE(chartKeys.size(), 5);
        QStringList others;
        for (const QWidget* w : f.Results()->findChildren<QWidget*>()) {
            if (!chart->isAncestorOf(w) && w->isVisible()) {
                others << captionOf(w);
            }
        }
        for (const QAction* menu : f.Form->menuBar()->actions()) {
            others << menu->text();
        }
        for (const QString& caption : others) {
            const QChar key = AccessKey(caption);
            QVERIFY2(key.isNull() || !chartKeys.contains(key), qPrintable(caption));
        }
    }

    // The names under the bars are never cut: upright where each fits its
    // category, turned on end where the chart is narrow; and every name of
    // the variable list shows whole.
    void namesUnderTheBarsAreNeverCut() {
        TPagesFixture f;
        SolveT2(f, {1});
        TResultsChartView* chart = ShowChart(f);
        auto labelsAngle = [chart](int width) {
            chart->resize(width, 500);
            QCoreApplication::processEvents();
            const auto axes = chart->Chart()->axes(Qt::Horizontal);
            auto* x = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes[0]);
            return x && x->truncateLabels() == (x->labelsAngle() == 0) ? x->labelsAngle() : 1;
        };
        QTRY_COMPARE(labelsAngle(320), -90);
        QTRY_COMPARE(labelsAngle(1600), 0);
        // Each name whole under its bars, as Qt Charts draws it, at any width.
        for (int width : {600, 700, 800, 900, 1000, 1600}) {
            labelsAngle(width);
            QTest::qWait(20);
            QStringList shown;
            for (QGraphicsItem* item : chart->Chart()->scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text && text->isVisible()) {
                    shown << text->toPlainText();
                }
            }
            for (const QString& name : chart->Data().Categories) {
                QVERIFY2(
                    shown.contains(name),
                    qPrintable(
                        QStringLiteral("%1 at %2: %3").arg(name).arg(width).arg(shown.join(' '))));
            }
        }
        // The convergence chart's variable up the side: name and description
        // where they fit, else the name; neither shortened.
        chart->SetKind(TResultsChartView::ckConvergence);
        chart->SetConvergenceVariable(kv::FindVariable("x(22)1"));
        for (const QSize size : {QSize(700, 500), QSize(700, 900)}) {
            chart->resize(size);
            QTest::qWait(20);
            QStringList shortened;
            for (QGraphicsItem* item : chart->Chart()->scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text && text->isVisible() &&
                    text->toPlainText().endsWith(QStringLiteral("..."))) {
                    shortened << text->toPlainText();
                }
            }
            for (const QString& label : chart->LegendLabels()) {
                if (label.contains(QChar(0x2026))) {
                    shortened << label;
                }
            }
            QVERIFY2(shortened.isEmpty(), qPrintable(shortened.join(' ')));
            const QString title = chart->Chart()->axes(Qt::Vertical)[0]->titleText();
            QCOMPARE(title, size.height() < 600 ? QStringLiteral("x(22)1")
                                                : kv::VariableLabel(kv::FindVariable("x(22)1")));
        }
        QListWidget* list = chart->VariableList();
        const QFontMetrics metrics = list->fontMetrics();
        for (int row = 0; row < list->count(); ++row) {
            QVERIFY(metrics.horizontalAdvance(list->item(row)->text()) <
                    list->viewport()->width() - metrics.height());
        }
    }

    // Round steps of 1, 2 or 5 times a power of ten over the range, each
    // labelled with the decimals its step needs.
    void axisTicks_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("from zero") << 0.0 << 12.5 << QStringList{"0", "5", "10", "15"};
        QTest::newRow("around zero")
            << -3.2 << 0.8 << QStringList{"-4", "-3", "-2", "-1", "0", "1"};
        QTest::newRow("a narrow range")
            << 12.3451 << 12.3462 << QStringList{"12.3450", "12.3455", "12.3460", "12.3465"};
        QTest::newRow("tenths") << -0.05 << 0.12
                                << QStringList{"-0.05", "0.00", "0.05", "0.10", "0.15"};
    }
    void axisTicks() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, labels);
        const kv::TAxisTicks ticks = kv::NiceAxisTicks(low, high);
        QCOMPARE(ticks.Labels, labels);
        QVERIFY(ticks.Min <= low && ticks.Max >= high);
        QCOMPARE(ticks.Values.front(), ticks.Min);
        QCOMPARE(ticks.Values.back(), ticks.Max);
    }

    // German writes 5,0 and Arabic its own digits; the chart's axes write
    // numbers as the grid does, with a point and Western digits.
    void axisNumbersFollowTheGridsRuleInEveryLocale() {
        TPagesFixture f;
        SolveT2(f, {2});
        const QLocale before;
        for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::Arabic, QLocale::Egypt)}) {
            QLocale::setDefault(locale);
            TResultsChartView* chart = ShowChart(f);
            for (auto kind : {TResultsChartView::ckResults, TResultsChartView::ckConvergence}) {
                chart->SetKind(kind);
                chart->Rebuild();
                int axes = 0;
                for (QAbstractAxis* axis : chart->Chart()->axes()) {
                    auto* numbers = qobject_cast<QCategoryAxis*>(axis);
                    if (!numbers) {
                        continue;
                    }
                    ++axes;
                    QVERIFY(numbers->count() >= 2);
                    for (const QString& label : numbers->categoriesLabels()) {
                        const double value = numbers->endValue(label);
                        QVERIFY2(
                            QRegularExpression("^-?[0-9]+(\\.[0-9]+)?$").match(label).hasMatch(),
                            qPrintable(label));
                        QCOMPARE(label,
                                 kv::FormatReal(value, 0, int(label.section('.', 1).size())));
                    }
                }
                QCOMPARE(axes, kind == TResultsChartView::ckResults ? 1 : 2);
            }
            QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        }
        QLocale::setDefault(before);
    }

    void savedSvgAndPrintedPdfHoldTheLabels() {
        TPagesFixture f;
        SolveT2(f, {1, 4});
        TResultsChartView* chart = ShowChart(f);
        chart->resize(900, 500);

        const QString svg = f.Dir.filePath(QStringLiteral("chart.svg"));
        QVERIFY(chart->SaveSvg(svg));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QStringLiteral("text")) {
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        for (const char* label : {"M1", "M4", "cpi", "delB", "z2"}) {
            QVERIFY2(texts.contains(QString::fromLatin1(label)), qPrintable(texts.join('|')));
        }

        const QDateTime now(QDate(2026, 3, 4), QTime(10, 20));
        TOutputEnvironment env;
        const QString pdf = f.Dir.filePath(QStringLiteral("chart.pdf"));
        QPrinter* printer = nullptr;
        // The file named in the print dialog.
        env.RunDialog = [&printer, pdf](QDialog&, const QString&) {
            printer->setOutputFileName(pdf);
            return true;
        };
        env.PrinterInstalled = [] { return true; };
        env.Now = [now] { return now; };
        TOutputCommands commands(env);
        printer = &commands.Printer();
        commands.Printer().setOutputFormat(QPrinter::PdfFormat);
        commands.PrintPicture(
            [chart](QPrinter& printer, const QString& header) { chart->Print(printer, header); });
        const kvtest::PdfText text = kvtest::ReadPdfText(pdf);
        QVERIFY2(text.Ok, qPrintable(text.Error));
        QCOMPARE(text.Pages.size(), 1);
        QVERIFY(text.Pages[0].contains(kv::PrintoutHeader(now).trimmed()));
        QVERIFY(text.Pages[0].contains(QStringLiteral("M4")));
    }

    // Compare with this solution, from a heading's menu: the other columns
    // show their differences from the base, as subtracted here from the
    // stored results; Per cent likewise; what is printed says so; Show
    // Values and the base's deletion end it.
    void comparisonShowsDifferencesFromTheBase() {
        TPagesFixture f;
        SolveT2(f, {1, 2, 5});
        const QStringList titles = f.ResultTitles();
        QStringList before;
        for (int r = 0; r <= kv::NumVars; ++r) {
            before << f.ResultText(r, 1) + '|' + f.ResultText(r, 2) + '|' + f.ResultText(r, 3);
        }
        // The heading names the method that made the solution.
        const QAbstractItemModel* model = f.Results()->ResultsTable()->model();
        const int fixed = f.Results()->ResultsTable()->GridModel()->FixedCols();
        QVERIFY2(
            model->headerData(3 - fixed, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                .toString()
                .startsWith("M5: solved by Euler 8-16-32 extrapolation"),
            qPrintable(model->headerData(3 - fixed, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                           .toString()));

        ChooseFromHeadingMenu(f, 2, QStringLiteral("CompareAction"));
        QCOMPARE(f.Results()->ComparisonBase(), 2);
        QCOMPARE(f.ResultTitles(), (QStringList{"M1 - M2", "M2 (base)", "M5 - M2"}));
        QVERIFY(f.Results()->PointsButton()->isVisible());
        const kv::TSolutionStore& S = f.E().Solutions;
        const kv::Variable delB = kv::FindVariable("delB");
        for (kv::Variable r = 1; r <= kv::NumVars; ++r) {
            const double base = S.Items(2).SolValue(r);
            QCOMPARE(f.ResultText(r, 2), before[r].section('|', 1, 1));
            for (int k : {1, 3}) {
                QVERIFY2(std::abs(GridNumber(f.ResultText(r, k)) -
                                  (S.Items(k).SolValue(r) - base)) <= 0.5e-3 + 1e-9,
                         qPrintable(f.ResultText(r, k)));
            }
            // The differences add up: (M5 - M2) - (M1 - M2) is M5 - M1.
            QVERIFY(std::abs(GridNumber(f.ResultText(r, 3)) - GridNumber(f.ResultText(r, 1)) -
                             (GridNumber(before[r].section('|', 2, 2)) -
                              GridNumber(before[r].section('|', 0, 0)))) <= 2e-3);
        }
        const std::optional<kv::TPageTable> points = f.Form->CurrentPageTable();
        QVERIFY(points);
        QCOMPARE(points->PrintTitle,
                 QStringLiteral("Simulation Results: differences from M2 (value - base)"));

        QTest::mouseClick(f.Results()->PercentButton(), Qt::LeftButton);
        QCOMPARE(f.Results()->DifferenceKind(), kv::TDifferenceKind::Percent);
        QCOMPARE(f.ResultText(0, 3), QStringLiteral("M5 vs M2 (%)"));
        for (kv::Variable r = 1; r <= kv::NumVars; ++r) {
            const double base = S.Items(2).SolValue(r);
            const double value = S.Items(3).SolValue(r);
            const double expected = r == delB ? value - base : 100 * (value - base) / (100 + base);
            QVERIFY2(std::abs(GridNumber(f.ResultText(r, 3)) - expected) <= 0.5e-3 + 1e-9,
                     qPrintable(f.ResultText(r, 3)));
        }
        QVERIFY(f.Form->CurrentPageTable()->PrintTitle.contains("per cent differences"));
        // The same table is copied: the clipboard holds the headings shown.
        f.Form->Copy1->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().contains("M5 vs M2 (%)"));

        QTest::mouseClick(f.Results()->ShowValuesButton(), Qt::LeftButton);
        QCOMPARE(f.Results()->ComparisonBase(), 0);
        QCOMPARE(f.ResultTitles(), titles);
        QVERIFY(!f.Results()->PointsButton()->isVisible());

        // A deleted base ends the comparison; its undo does not bring it back.
        ChooseFromHeadingMenu(f, 1, QStringLiteral("CompareAction"));
        QCOMPARE(f.ResultText(0, 1), QStringLiteral("M1 (base)"));
        f.ClickHeading(1, TColMoveDlg::crDelete);
        QCOMPARE(f.Results()->ComparisonBase(), 0);
        QCOMPARE(f.ResultTitles(), (QStringList{"M2", "M5"}));
    }

    // With the chart shown the student still sees the variables' names and
    // the numbers of at least three solutions, whole, and a legend whose
    // entries are all told apart (the titles alike but for their end).
    void chartLeavesTheGridsNamesAndNumbersInView() {
        TPagesFixture f;
        if (f.Form->screen()->availableGeometry().width() < 1280) {
            QSKIP("checked on the screens of window/CMakeLists.txt: 1366 x 768, and 1920 x 1080 "
                  "at 1.5 scale");
        }
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), QStringLiteral("-10")));
        for (int m : {1, 2}) {
            f.SolveWith(m, QStringLiteral("Experim%1").arg(m));
        }
        QVERIFY(f.GoTo(piResults));
        TResultsChartView* chart = ShowChart(f);
        // Two more solved while the chart shows: the grid makes room for them.
        for (int m : {3, 4}) {
            f.SolveWith(m, QStringLiteral("Experim%1").arg(m));
        }
        QVERIFY(f.GoTo(piResults));
        QVERIFY(chart->isVisible());
        QTest::qWait(50);
        TGrid* grid = f.Results()->ResultsTable();
        for (kv::Variable r = 1; r <= kv::NumVars; ++r) {
            // The names: the vertical header shows each name whole.
            const QFontMetrics names(grid->verticalHeader()->font());
            QVERIFY2(grid->verticalHeader()->width() >=
                         names.horizontalAdvance(QString::fromStdString(kv::VarName(r))),
                     kv::VarName(r).c_str());
        }
        const auto threeInView = [grid] {
            const QRect view = grid->viewport()->rect();
            for (int k = 1; k <= 3; ++k) {
                for (int r : {0, 1}) {
                    const QRect cell = grid->CellRect(r, k);
                    if (!(r == 0 ? grid->horizontalHeader()->viewport()->rect() : view)
                             .contains(cell) ||
                        !grid->TextFits(r, k, cell)) {
                        return false;
                    }
                }
            }
            return true;
        };
        QVERIFY(threeInView());
        // Compared with the first: the wider headings stay in view too.
        ChooseFromHeadingMenu(f, 1, QStringLiteral("CompareAction"));
        QCOMPARE(f.ResultText(0, 2), QStringLiteral("Experim2 - Experim1"));
        QTRY_VERIFY(threeInView());
        // The chart keeps room for its bars.
        QVERIFY(chart->width() >=
                TResultsPage::ChartMinimumChars * chart->fontMetrics().averageCharWidth() / 2);
        QVERIFY(f.Form->frameGeometry().width() <= f.Form->screen()->availableGeometry().width());
        // The legend as drawn: an entry for each solution, each telling its
        // title, none two alike, none shortened by the legend itself.
        const auto legendTellsThemApart = [chart] {
            const QStringList legend = chart->LegendLabels();
            bool apart =
                legend.size() == 4 && QSet<QString>(legend.begin(), legend.end()).size() == 4;
            for (const QString& label : legend) {
                apart = apart && label.startsWith('E') && !label.contains("...");
            }
            return apart;
        };
        QTRY_VERIFY2(legendTellsThemApart(), qPrintable(chart->LegendLabels().join('|')));
        // The values again: the grid narrower, the chart wider.
        QTest::mouseClick(f.Results()->ShowValuesButton(), Qt::LeftButton);
        QTRY_VERIFY(threeInView());
        QTRY_VERIFY2(legendTellsThemApart(), qPrintable(chart->LegendLabels().join('|')));
        // Closed again: the window's size comes back.
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        QVERIFY(!chart->isVisible());
        QVERIFY(!chart->VariableListFolded());
    }
};

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
