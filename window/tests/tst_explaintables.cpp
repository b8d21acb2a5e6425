// The explanations of a solution on the Results page: the menu of a
// solution's column opens its contributions and its convergence, each a
// table in a window of its own that copies like a page, and the menu of a
// result the equations of its variable, which the Tableau page opens for an
// equation too.
#include "../../frame/tests/modalwatch.h"
#include "../../output/tests/savedtext.h"
#include "celltext.h"
#include "colmovedlg.h"
#include "decimalsep.h"
#include "equationsdialog.h"
#include "pagesfixture.h"
#include "tabledialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

namespace {

double number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().remove(QLatin1Char('#')).toDouble(&ok);
    return ok ? value : std::nan("");
}

struct TShownTable {
    kv::TPageTable Table;
    int HelpContext = 0;
};

} // namespace

class TestExplainTables : public QObject {
    Q_OBJECT

    // Right-clicks at point at of widget as the user does (through the
    // window, so that the click becomes a context-menu request) and chooses
    // the menu's action named action; false when the menu had no such
    // enabled action.
    static bool rightClickAndChoose(TPagesFixture& f, QWidget* widget, QPoint at,
                                    const QString& action) {
        bool chosen = false;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            for (QAction* item : menu->actions()) {
                if (item->objectName() == action && item->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
                    chosen = true;
                    return;
                }
            }
            menu->close();
        });
        QWindow* window = f.Form->windowHandle();
        QTest::mouseClick(window, Qt::RightButton, {}, widget->mapTo(f.Form.get(), at));
        if (!QTest::qWaitFor([&] { return chosen || !QApplication::activePopupWidget(); })) {
            return false;
        }
        return chosen;
    }

    // Right-clicks the heading of results column k and chooses the menu's
    // action; returns the table the action showed.
    static std::optional<TShownTable> chooseFromMenu(TPagesFixture& f, int k,
                                                     const QString& action) {
        std::optional<TShownTable> shown;
        f.Results()->ShowTable = [&shown](const kv::TPageTable& table, int help) {
            shown = TShownTable{table, help};
        };
        f.GoTo(piResults);
        TGrid* grid = f.Results()->ResultsTable();
        QHeaderView* header = grid->horizontalHeader();
        const int section = k - grid->GridModel()->FixedCols();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        if (!rightClickAndChoose(f, header->viewport(), at, action)) {
            return std::nullopt;
        }
        return shown;
    }

    // The grid row of the first term of variable name in the window.
    static int termRow(const TEquationsDialog& dialog, const char* name) {
        const kv::Variable v = kv::FindVariable(name);
        for (std::size_t i = 0; i < dialog.Rows().size(); ++i) {
            if (dialog.Rows()[i].Kind == kv::erTerm && dialog.Rows()[i].Var == v) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    // Clicks the variable of grid row r, the fixed column on the left.
    static void clickTerm(TEquationsDialog& dialog, int r) {
        QHeaderView* header = dialog.Grid()->verticalHeader();
        const int section = r - dialog.Grid()->GridModel()->FixedRows();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->width() / 2, header->sectionViewportPosition(section) +
                                                          header->sectionSize(section) / 2));
    }

    // t2 = -10 and a second shock.
    static kv::Variable shockTwo(TPagesFixture& f) {
        const kv::Variable t2 = kv::FindVariable("t2");
        kv::Variable other = 0;
        for (int r = 1; r <= kv::NumExo && !other; ++r) {
            if (f.E().Closure.ExoList(r) != t2) {
                other = f.E().Closure.ExoList(r);
            }
        }
        f.GoTo(piShocks);
        if (!f.EnterShock(f.ShockRow("t2"), "-10") ||
            !f.EnterShock(f.ShockRow(kv::VarName(other).c_str()), "5")) {
            return 0;
        }
        return other;
    }

private slots:
    // The menu key on a result opens the solution's menu over the cell; its
    // last command is the column dialog of a click on the heading.
    void columnDialogFromTheKeyboard() {
        TPagesFixture f;
        f.SolveWith(1, QStringLiteral("A"));
        f.SolveWith(1, QStringLiteral("B"));
        QVERIFY(f.GoTo(piResults));
        TGrid* grid = f.Results()->ResultsTable();
        grid->setFocus();
        grid->SetActiveCell(3, 1);
        int asked = 0;
        f.Results()->ColumnDialog = [&asked] {
            ++asked;
            return int(TColMoveDlg::crMoveRight);
        };
        QTimer::singleShot(50, [] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_M);
            }
        });
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(grid, &menuKey);
        QTRY_COMPARE(asked, 1);
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A"}));
    }

    // The contributions of the two shocks add up to each variable's result,
    // which is the Results page's, and each shocked variable's own row is
    // its shock alone.
    void contributionsAddUpToTheResults() {
        TPagesFixture f;
        const kv::Variable other = shockTwo(f);
        QVERIFY(other);
        f.SolveWith(5, QStringLiteral("Sim A"));
        QCOMPARE(f.E().Solutions.Count, 1);
        const auto shown = chooseFromMenu(f, 1, QStringLiteral("ContributionsAction"));
        QVERIFY(shown);
        QCOMPARE(shown->HelpContext, 208);
        const kv::TPageTable& t = shown->Table;
        QCOMPARE(t.PrintTitle, QStringLiteral("Contributions to Sim A"));
        QCOMPARE(t.Rows, kv::NumVars + 1);
        QCOMPARE(t.Cols, 4);
        const QStringList headings{t.CellRule(0, 1), t.CellRule(0, 2), t.CellRule(0, 3)};
        QVERIFY(headings.contains(QStringLiteral("t2")));
        QVERIFY(headings.contains(QString::fromStdString(kv::VarName(other))));
        QCOMPARE(headings[2], QStringLiteral("Total"));
        const kv::TSolution& sol = f.E().Solutions.Items(1);
        for (int r = 1; r <= kv::NumVars; ++r) {
            const double total = number(t.CellRule(r, 3));
            // Each part rounded to four decimals.
            QVERIFY2(std::abs(number(t.CellRule(r, 1)) + number(t.CellRule(r, 2)) - total) <=
                         1.5e-4,
                     qPrintable(t.CellRule(r, 0)));
            QVERIFY(std::abs(total - sol.SolValue(r)) <= 0.5e-4);
            QVERIFY(std::abs(number(f.ResultText(r, 1)) - total) <= 0.5e-3 + 0.5e-4);
        }
        const int t2Column = headings.indexOf(QStringLiteral("t2")) + 1;
        QCOMPARE(t.CellRule(kv::FindVariable("t2"), t2Column), QStringLiteral("-10.0000"));
        QCOMPARE(t.CellRule(kv::FindVariable("t2"), 3 - t2Column), QStringLiteral("0.0000"));
    }

    // Euler 1, 4 and 16 steps are the first three methods' results, and the
    // figures of the solution's own method are whole numbers of digits.
    void convergenceAgreesWithTheMethods() {
        TPagesFixture f;
        QVERIFY(shockTwo(f));
        f.SolveWith(1, QStringLiteral("J"));
        f.SolveWith(2, QStringLiteral("E4"));
        f.SolveWith(3, QStringLiteral("E16"));
        f.SolveWith(5, QStringLiteral("X"));
        QCOMPARE(f.E().Solutions.Count, 4);
        const auto shown = chooseFromMenu(f, 4, QStringLiteral("ConvergenceAction"));
        QVERIFY(shown);
        QCOMPARE(shown->HelpContext, 209);
        const kv::TPageTable& t = shown->Table;
        QCOMPARE(t.PrintTitle, QStringLiteral("Convergence of X (Euler 8-16-32 extrapolation)"));
        QCOMPARE(t.Cols, 11);
        QCOMPARE(t.CellRule(0, 1), QStringLiteral("Euler 1"));
        QCOMPARE(t.CellRule(0, 7), QStringLiteral("Euler 64"));
        QCOMPARE(t.CellRule(0, 10), QStringLiteral("Figures"));
        const kv::TSolutionStore& S = f.E().Solutions;
        for (int r = 1; r <= kv::NumVars; ++r) {
            // Columns 1, 3 and 5: 1, 4 and 16 steps.
            for (auto [column, k] : {std::pair{1, 1}, {3, 2}, {5, 3}}) {
                QVERIFY(std::abs(number(t.CellRule(r, column)) - S.Items(k).SolValue(r)) <= 0.6e-6);
            }
            QVERIFY(std::abs(number(t.CellRule(r, 9)) - S.Items(4).SolValue(r)) <= 0.6e-6);
            // A result of zero has no figures: "-".
            bool whole = false;
            const int figures = t.CellRule(r, 10).toInt(&whole);
            if (std::abs(S.Items(4).SolValue(r)) <= kv::NegligibleChange) {
                QCOMPARE(t.CellRule(r, 10), QStringLiteral("-"));
            } else {
                QVERIFY(whole && figures >= 0 && figures <= 15);
            }
        }
    }

    // The table's window copies the table it shows, and the window's own
    // Copy afterwards copies the current page again.
    void tableWindowCopiesItsTable() {
        TPagesFixture f;
        QVERIFY(shockTwo(f));
        f.SolveWith(4, QStringLiteral("Sim C"));
        const kv::TPageTable table = kv::DecompositionTable(f.E().Solutions.Items(1));
        QString expected;
        {
            kv::TSimTab T;
            QString msg;
            QVERIFY(kv::MakePageSimTab(T, table, msg));
            QVERIFY(kv::CopySimTabToString(T, expected, msg));
            expected.chop(1); // the closing NUL
        }
        TTableDialog dialog(table, 208, f.Form->OutputCommands(), f.Form->PageContext(),
                            f.Form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Contributions to Sim C"));
        QCOMPARE(dialog.Grid()->ColCount(), table.Cols);
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CopyButton")),
                          Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // F1 opens the table's topic, once.
        f.Topics.clear();
        QTest::keyClick(dialog.Grid(), Qt::Key_F1);
        QCOMPARE(f.Topics, QList<int>{208});
        dialog.close();
        f.GoTo(piData);
        f.Form->Copy1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")),
                 kv::DataRows + 1);
    }

    // t2 = -10, Johansen: the menu of the result of x(11)4 opens its
    // equations, export demand (equation 5) first; every term's value is the
    // Results page's, the parts add up to its result; Copy and Save write the
    // grid's cells; a click on a term's variable and Enter on a term's row
    // show that variable's equations, Alt+Left and Back return.
    void equationsOfAResultFollowAndGoBack() {
        TPagesFixture f;
        f.GoTo(piShocks);
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(1, QStringLiteral("Sim 1"));
        QCOMPARE(f.E().Solutions.Count, 1);
        std::optional<TEquationsRequest> asked;
        f.Results()->ShowEquations = [&asked](const TEquationsRequest& r) { asked = r; };
        QVERIFY(f.GoTo(piResults));
        TGrid* results = f.Results()->ResultsTable();
        const kv::Variable x114 = kv::FindVariable("x(11)4");
        results->scrollTo(results->GridModel()->IndexOf(x114, 1));
        const QRect cell = results->CellRect(x114, 1);
        QVERIFY(rightClickAndChoose(f, results->viewport(), cell.center(),
                                    QStringLiteral("EquationsAction")));
        QVERIFY(asked);
        QCOMPARE(asked->Var, x114);
        QCOMPARE(asked->Solution, 1);

        TEquationsDialog dialog(f.E().Solutions, f.E().Tableau, *asked, f.Form->OutputCommands(),
                                f.Form->PageContext(), f.Form.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Equations of x(11)4 in Sim 1 (initial "
                                                      "coefficients)"));
        QCOMPARE(dialog.Rows().front().Kind, kv::erHeading);
        QCOMPARE(dialog.Rows().front().Eq, 5);
        QVERIFY2(dialog.Summary()->text().startsWith(
                     "x(11)4 rose 7.666 % in Sim 1, mainly through p*(11) (-3.833 % "),
                 qPrintable(dialog.Summary()->text()));
        const TGridModel* cells = dialog.Grid()->GridModel();
        int terms = 0;
        for (int r = 1; r < cells->RowCount(); ++r) {
            const kv::TEquationsRow& row = dialog.Rows()[static_cast<std::size_t>(r - 1)];
            if (row.Kind == kv::erTerm) {
                ++terms;
                QCOMPARE(cells->CellText(r, 2), f.ResultText(row.Var, 1).remove(QLatin1Char('#')));
            } else if (row.Kind == kv::erSum) {
                QCOMPARE(cells->CellText(r, 3), f.ResultText(x114, 1));
            }
        }
        QVERIFY(terms >= 9); // 2 in equation 5, 5 in 29, 4 in 35

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CopyButton")),
                          Qt::LeftButton);
        QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        QList<QStringList> copied;
        for (const QString& line : lines) {
            copied << line.split(QLatin1Char('\t'));
        }
        QCOMPARE(copied, GridCells(*dialog.Grid()));
        const QString file = f.Dir.filePath(QStringLiteral("equations.csv"));
        WhenModalShown([file](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
            static_cast<QDialog*>(fd)->accept();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("SaveButton")),
                          Qt::LeftButton);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        QList<QStringList> fields;
        for (const QString& line : lines) {
            fields << kvtest::Fields(line, kv::CsvSeparator());
        }
        QCOMPARE(fields, GridCells(*dialog.Grid()));

        // Follow y(11)1 with a click on it, then p(11) with Enter on its row.
        QVERIFY(!dialog.BackButton()->isEnabled());
        const int y111 = termRow(dialog, "y(11)1");
        QVERIFY(y111 > 0);
        clickTerm(dialog, y111);
        QCOMPARE(dialog.Request().Var, kv::FindVariable("y(11)1"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Equations of y(11)1 in Sim 1 (initial "
                                                      "coefficients)"));
        QVERIFY(dialog.BackButton()->isEnabled());
        dialog.Grid()->setFocus();
        dialog.Grid()->SetActiveCell(termRow(dialog, "p(11)"), 2);
        QTest::keyClick(dialog.Grid(), Qt::Key_Return);
        QVERIFY(dialog.isVisible()); // Enter follows, it does not close
        QCOMPARE(dialog.Request().Var, kv::FindVariable("p(11)"));
        QTest::keyClick(dialog.Grid(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(dialog.Request().Var, kv::FindVariable("y(11)1"));
        QTest::mouseClick(dialog.BackButton(), Qt::LeftButton);
        QCOMPARE(dialog.Request().Var, x114);
        QCOMPARE(dialog.Grid()->ActiveRow(), y111); // where it was
        QVERIFY(!dialog.BackButton()->isEnabled());

        // The updated coefficients, chosen from the keyboard.
        dialog.CoefficientBox()->setFocus();
        QTest::keyClick(dialog.CoefficientBox(), Qt::Key_Down);
        QCOMPARE(dialog.CoefficientSet(), kv::csUpdated);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Equations of x(11)4 in Sim 1 (updated "
                                                      "coefficients)"));
        dialog.close();
    }

    // A click on an equation's number on the Tableau page shows the equation
    // with the coefficients alone before any solve, and with the values of
    // the solution stored last after one; the menu key offers it too.
    void tableauShowsAnEquation() {
        TPagesFixture f;
        std::optional<TEquationsRequest> asked;
        f.Tableau()->ShowEquations = [&asked](const TEquationsRequest& r) { asked = r; };
        QVERIFY(f.GoTo(piTableau));
        TGrid* tableau = f.Tableau()->TableauTable();
        QHeaderView* numbers = tableau->verticalHeader();
        const auto clickEquation = [&](int eq) {
            tableau->scrollTo(tableau->GridModel()->IndexOf(eq, 1));
            const int section = eq - tableau->GridModel()->FixedRows();
            QTest::mouseClick(
                numbers->viewport(), Qt::LeftButton, {},
                QPoint(numbers->width() / 2, numbers->sectionViewportPosition(section) +
                                                 numbers->sectionSize(section) / 2));
        };
        clickEquation(5);
        QVERIFY(asked);
        QCOMPARE(asked->Eq, 5);
        QCOMPARE(asked->Var, 0);
        QCOMPARE(asked->Solution, 0);
        {
            TEquationsDialog dialog(f.E().Solutions, f.E().Tableau, *asked,
                                    f.Form->OutputCommands(), f.Form->PageContext(), f.Form.get());
            QCOMPARE(dialog.windowTitle(),
                     QStringLiteral("Equation 5 (coefficients of the Tableau page)"));
            QVERIFY(!dialog.CoefficientBox()->isEnabled());
            const TGridModel* cells = dialog.Grid()->GridModel();
            QCOMPARE(cells->RowCount(), 5); // headings, equation 5, three terms
            for (int r = 2; r < cells->RowCount(); ++r) {
                const kv::Variable v = dialog.Rows()[static_cast<std::size_t>(r - 1)].Var;
                QCOMPARE(cells->CellText(r, 1), kv::FormatReal(f.E().Tableau(5, v), 0, 4));
                QCOMPARE(cells->CellText(r, 2), QStringLiteral(" "));
            }
        }

        f.GoTo(piShocks);
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(2, QStringLiteral("E4"));
        QVERIFY(f.GoTo(piTableau));
        asked.reset();
        clickEquation(29);
        QVERIFY(asked);
        QCOMPARE(asked->Solution, 1);
        TEquationsDialog dialog(f.E().Solutions, f.E().Tableau, *asked, f.Form->OutputCommands(),
                                f.Form->PageContext(), f.Form.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Equation 29 in E4 (initial coefficients)"));
        const TGridModel* cells = dialog.Grid()->GridModel();
        double sum = 0;
        for (int r = 2; r < cells->RowCount() - 1; ++r) {
            QCOMPARE(dialog.Rows()[static_cast<std::size_t>(r - 1)].Kind, kv::erTerm);
            sum += cells->CellText(r, 3).toDouble();
        }
        QCOMPARE(dialog.Rows().back().Kind, kv::erResidual);
        // Each product rounded to three decimals.
        QVERIFY(std::abs(sum - cells->CellText(cells->RowCount() - 1, 3).toDouble()) <= 4e-3);

        // The menu key on a cell of equation 5 offers the equation.
        asked.reset();
        tableau->setFocus();
        tableau->SetActiveCell(5, 14);
        bool chosen = false;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* item : menu->actions()) {
                if (item->objectName() == QStringLiteral("EquationAction")) {
                    QCOMPARE(item->text(),
                             QStringLiteral("E&quation 5: Export demand for good 1..."));
                    QTest::keyClick(menu, Qt::Key_Q);
                    chosen = true;
                }
            }
        });
        // What the platform makes of the menu key: a keyboard context-menu request.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(tableau, &menuKey);
        QVERIFY(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }));
        QVERIFY(asked);
        QCOMPARE(asked->Eq, 5);
    }
};

QTEST_MAIN(TestExplainTables)
#include "tst_explaintables.moc"
