// Sensitivity... on the Solve page, as the user works it: the dialog with its
// defaults (the shocked variables chosen, each value -+ 50 %), checking an
// input and typing a range, Run, the window with its table (the point
// result is the experiment solved as it stands), chart and Copy; the settings
// stored as one undoable step and offered again; a refused range; a long run
// cancelled from its progress dialog; a closure that cannot be solved.
#include "../../frame/tests/modalwatch.h"
#include "celltext.h"
#include "experimentdoc.h"
#include "helpcontext.h"
#include "pagesfixture.h"
#include "sensitivitydialog.h"
#include "sensitivitywindow.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>

namespace {

// What the test saw of the sensitivity window before closing it.
struct TSeen {
    bool Shown = false;
    QList<QStringList> Cells;
    QString Summary;
    QString Title;
    std::vector<kv::TErrorBar> Bars;
    std::vector<kv::TErrorBar> ChebyshevBars;
    QString IntervalName; // as a screen reader says the interval box
    QString Copied;
    kv::TSensitivityResult Result;
};

} // namespace

class TestSensitivity : public QObject {
    Q_OBJECT

    // Shocks t2 = -10 and k1 = 5 on the Shocks page, then goes to Solve.
    static void shockTwo(TPagesFixture& f) {
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        QVERIFY(f.EnterShock(f.ShockRow("k1"), "5"));
        QVERIFY(f.GoTo(piSolve));
    }

    static int rowOf(TSensitivityDialog& d, kv::Variable v, int r = 0, int c = 0) {
        kv::TVaryingInput in;
        in.Var = v;
        in.Row = r;
        in.Col = c;
        return d.RowOf(in);
    }

    // Types text into cell (row, column) of the inputs table and presses Enter.
    static void typeInto(TPagesFixture& f, TSensitivityDialog& d, int row, int column,
                         const QString& text) {
        QTableWidget* table = d.InputTable();
        table->setFocus();
        table->setCurrentCell(row, column);
        f.Type(text);
        f.Press(Qt::Key_Return);
    }

    // Records the sensitivity window when it shows, copies its table and
    // closes it with clicks.
    static void watchWindow(TSeen& seen) {
        WhenModalShown([&seen](QWidget* modal) {
            auto* window = qobject_cast<TSensitivityWindow*>(modal);
            if (!window) {
                return;
            }
            seen.Shown = true;
            seen.Cells = GridCells(*window->Grid());
            seen.Summary = window->Summary()->text();
            seen.Title = window->windowTitle();
            seen.Result = window->Result();
            TSensitivityChart* chart = window->ErrorBarChart();
            seen.Bars = chart->Bars();
            QTest::keyClick(chart->IntervalBox(), Qt::Key_Down);
            seen.ChebyshevBars = chart->Bars();
            seen.IntervalName = QAccessible::queryAccessibleInterface(chart->IntervalBox())
                                    ->text(QAccessible::Name);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CopyButton")),
                              Qt::LeftButton);
            seen.Copied = QGuiApplication::clipboard()->text();
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CloseButton")),
                              Qt::LeftButton);
        });
    }

private slots:
    void stroudRunFromTheSolvePage() {
        TPagesFixture f;
        shockTwo(f);
        const QString tem = f.Dir.filePath(QStringLiteral("TEM"));
        QFile::remove(tem);
        TSeen seen;
        bool defaultsRight = false;
        WhenModalShown([&](QWidget* modal) {
            auto* d = qobject_cast<TSensitivityDialog*>(modal);
            QVERIFY(d);
            // Keys go to the dialog, the active window.
            QApplication::setActiveWindow(d);
            QTableWidget* table = d->InputTable();
            const int t2 = rowOf(*d, kv::FindVariable("t2"));
            const int k1 = rowOf(*d, kv::FindVariable("k1"));
            const int elasticity = rowOf(*d, 0, 10, 4);
            const int phi = rowOf(*d, kv::FindVariable("phi"));
            // The shocked variables are chosen, each its value -+ 50 %.
            defaultsRight =
                table->item(t2, 0)->checkState() == Qt::Checked &&
                table->item(k1, 0)->checkState() == Qt::Checked &&
                table->item(phi, 0)->checkState() == Qt::Unchecked &&
                table->item(t2, TSensitivityDialog::colLow)->text() == QStringLiteral("-15") &&
                table->item(t2, TSensitivityDialog::colHigh)->text() == QStringLiteral("-5") &&
                table->item(elasticity, TSensitivityDialog::colLow)->text() ==
                    QStringLiteral("1") &&
                table->item(elasticity, TSensitivityDialog::colHigh)->text() == QStringLiteral("3");
            // Space checks the elasticity; a range typed for k1 replaces its own.
            table->setFocus();
            table->setCurrentCell(elasticity, 0);
            QTest::keyClick(table, Qt::Key_Space);
            typeInto(f, *d, k1, TSensitivityDialog::colLow, QStringLiteral("4"));
            typeInto(f, *d, k1, TSensitivityDialog::colHigh, QStringLiteral("6"));
            QTest::keyClick(d->MethodBox(), Qt::Key_Home);
            watchWindow(seen);
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
        });
        QTest::mouseClick(f.Solve()->SensitivityButton(), Qt::LeftButton);
        QVERIFY(defaultsRight);
        QVERIFY(seen.Shown);

        // Three inputs, Stroud's rule: six solves; Johansen at the centre.
        QVERIFY2(seen.Summary.startsWith(QStringLiteral("Stroud's rule over 3 inputs varying "
                                                        "independently (uniform distribution), "
                                                        "Johansen (1-step): 6 solves, 0 failed.")),
                 qPrintable(seen.Summary));
        // The window's title begins as a title does; the printout keeps its own.
        QCOMPARE(seen.Title, QStringLiteral("Sensitivity, Stroud's rule: 6 solves, 0 failed"));
        kv::TExperiment centre = f.E();
        QVERIFY(centre.Solve(1).success);
        QCOMPARE(seen.Cells.size(), kv::NumVars + 1);
        QCOMPARE(seen.Cells[0].size(), kv::SensitivityColumns + 1);
        QCOMPARE(seen.Cells[0][kv::scChebyshevHigh], QStringLiteral("Chebyshev 95% high"));
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            QCOMPARE(seen.Cells[v][kv::scPoint], kv::FormatReal(centre.ShockVec(v), 0, 4));
        }
        // The varying shock t2 has the mean and standard deviation of its
        // range, -10 and 5/sqrt(3).
        const kv::Variable t2 = kv::FindVariable("t2");
        QCOMPARE(seen.Cells[t2][kv::scMean], QStringLiteral("-10.0000"));
        QCOMPARE(seen.Cells[t2][kv::scSD], kv::FormatReal(5 / std::sqrt(3.0), 0, 4));
        // The chart: the default variables, their boxes and whiskers.
        QCOMPARE(seen.Bars.size(), kv::DefaultChartVariables().size());
        const kv::Variable c = kv::FindVariable("c");
        QCOMPARE(seen.Bars[0].Category, QStringLiteral("c"));
        QCOMPARE(seen.Bars[0].High, seen.Result.NormalHigh(c));
        QCOMPARE(seen.ChebyshevBars[0].High, seen.Result.ChebyshevHigh(c));
        QCOMPARE(seen.IntervalName, QStringLiteral("Whiskers"));
        QVERIFY(seen.Copied.contains(QStringLiteral("Chebyshev 95% high")));
        QVERIFY(seen.Copied.contains(seen.Cells[c][kv::scSD]));
        // The solve at the centre is an ordinary one: it writes the check file.
        QVERIFY(QFile::exists(tem));

        // The settings are part of the experiment, one step of the undo history.
        const kv::TExperiment& e = f.E();
        QVERIFY(e.Sensitivity);
        QCOMPARE(e.Sensitivity->Inputs.size(), std::size_t(3));
        QCOMPARE(e.Sensitivity->Method, 1);
        QCOMPARE(e.Solutions.Count, 0);
        QCOMPARE(f.Form->Doc().UndoStack()->undoText(),
                 QStringLiteral("settings of the sensitivity analysis"));

        // Opened again, the dialog starts from them.
        bool reopened = false;
        WhenModalShown([&](QWidget* modal) {
            auto* d = qobject_cast<TSensitivityDialog*>(modal);
            QVERIFY(d);
            // Keys go to the dialog, the active window.
            QApplication::setActiveWindow(d);
            QTableWidget* table = d->InputTable();
            const int k1 = rowOf(*d, kv::FindVariable("k1"));
            reopened = table->item(rowOf(*d, 0, 10, 4), 0)->checkState() == Qt::Checked &&
                       table->item(k1, TSensitivityDialog::colLow)->text() == QStringLiteral("4") &&
                       d->MethodBox()->currentIndex() == 0;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(f.Solve()->SensitivityButton(), Qt::LeftButton);
        QVERIFY(reopened);

        // Undo takes the settings back.
        f.GoTo(piShocks);
        f.Form->Undo1->trigger();
        QVERIFY(!f.E().Sensitivity);
        QCOMPARE(f.CurrentPage(), int(piSolve));
    }

    void faultsAreSaidAndNothingIsStored() {
        TPagesFixture f;
        shockTwo(f);
        const int undoSteps = f.Form->Doc().UndoStack()->count();
        QStringList said;
        WhenModalShown([&](QWidget* modal) {
            auto* d = qobject_cast<TSensitivityDialog*>(modal);
            QVERIFY(d);
            // Keys go to the dialog, the active window.
            QApplication::setActiveWindow(d);
            const int t2 = rowOf(*d, kv::FindVariable("t2"));
            typeInto(f, *d, t2, TSensitivityDialog::colHigh, QStringLiteral("-15"));
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
            typeInto(f, *d, t2, TSensitivityDialog::colHigh, QStringLiteral("600"));
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
            typeInto(f, *d, t2, TSensitivityDialog::colHigh, QStringLiteral("x"));
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
            for (int r = 0; r < d->InputTable()->rowCount(); ++r) {
                d->InputTable()->item(r, 0)->setCheckState(Qt::Unchecked);
            }
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
            for (const TShownDialog& shown : f.Dialogs) {
                said << shown.Text;
            }
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(f.Solve()->SensitivityButton(), Qt::LeftButton);
        QCOMPARE(said, QStringList({"The low value of t2 must be below its high value.",
                                    "The values of t2 lie from -99 to 500.",
                                    "The high value of t2 is not a number.",
                                    "Check at least one input that varies."}));
        QCOMPARE(f.Dialogs.first().HelpContext, SensitivityHelpContext);
        QVERIFY(!f.E().Sensitivity);
        QCOMPARE(f.Form->Doc().UndoStack()->count(), undoSteps);

        // A closure that cannot be solved says so at the centre, as Solve does.
        f.Dialogs.clear();
        QVERIFY(f.Exchange("x(32)1", "phi"));
        QVERIFY(f.GoTo(piSolve));
        TSeen seen;
        WhenModalShown([&](QWidget* modal) {
            auto* d = qobject_cast<TSensitivityDialog*>(modal);
            QVERIFY(d);
            // Keys go to the dialog, the active window.
            QApplication::setActiveWindow(d);
            watchWindow(seen);
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
        });
        QTest::mouseClick(f.Solve()->SensitivityButton(), Qt::LeftButton);
        QVERIFY(!seen.Shown);
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text, QStringLiteral("Singular matrix"));
        QCOMPARE(f.Dialogs[0].HelpContext, 302);
    }

    void cancelStopsALongRun() {
        TPagesFixture f;
        shockTwo(f);
        TSeen seen;
        bool progressShown = false;
        QElapsedTimer clock;
        qint64 cancelledAfter = -1;
        WhenModalShown([&](QWidget* modal) {
            auto* d = qobject_cast<TSensitivityDialog*>(modal);
            QVERIFY(d);
            // Keys go to the dialog, the active window.
            QApplication::setActiveWindow(d);
            QTest::mouseClick(d->MonteCarloButton(), Qt::LeftButton, {},
                              QPoint(4, d->MonteCarloButton()->height() / 2));
            d->DrawsBox()->setFocus();
            d->DrawsBox()->selectAll();
            f.Type(QStringLiteral("100000"));
            QTest::keyClick(d->MethodBox(), Qt::Key_End);
            // The run's progress dialog: Cancel as soon as it shows.
            WhenModalShown([&](QWidget* progress) {
                auto* p = qobject_cast<QProgressDialog*>(progress);
                if (!p) {
                    return;
                }
                progressShown = true;
                watchWindow(seen);
                clock.start();
                QTest::mouseClick(p->findChild<QPushButton*>(), Qt::LeftButton);
                cancelledAfter = clock.elapsed();
            });
            QTest::mouseClick(d->RunButton(), Qt::LeftButton);
        });
        QTest::mouseClick(f.Solve()->SensitivityButton(), Qt::LeftButton);
        QVERIFY(progressShown);
        QVERIFY(cancelledAfter >= 0);
        QVERIFY(!seen.Shown);
        QCOMPARE(f.Form->StatusBar->text().trimmed(),
                 QStringLiteral("Sensitivity analysis cancelled"));
        // What was asked for is kept, though nothing was shown.
        QVERIFY(f.E().Sensitivity);
        QCOMPARE(f.E().Sensitivity->Draws, 100000);
        QCOMPARE(f.E().Sensitivity->Rule, kv::TSensitivityRule::MonteCarlo);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestSensitivity)
#include "tst_sensitivity.moc"
