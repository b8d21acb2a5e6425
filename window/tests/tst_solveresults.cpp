// The Solve and Results pages in the main window: the solve flow with its
// messages and refusals, errors raised while solving, the results columns and
// the column dialog's moves and deletions, and the t2 = -10 experiment run
// through the window by all five methods.
#include "../../frame/tests/modalwatch.h"
#include "celltext.h"
#include "chartview.h"
#include "colmovedlg.h"
#include "pagesfixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

namespace {

// The refusal expected when a seventh solve is tried; the lines are joined by "\r\n", as in every
// message text the fixture records.
const QString TooMany =
    QStringLiteral("You must delete one or more solutions before making more.\r\n"
                   "Go to Results page and click at top of column to delete it.");

// Builds the information text expected after a stored solve, e.g. successText("Sim 1") ends with
// New Solution stored as "Sim 1", in quotes; the unreliable-closure test also uses it as the start
// of a longer message.
QString successText(const QString& title) {
    return QStringLiteral("Computation Successful\r\nNew Solution stored as \"") + title +
           QStringLiteral("\"");
}

// Keeps pictures of a widget when WINVELMAR_SHOT_DIR names a folder.
void keepPicture(QWidget* widget, const QString& name) {
    // An unset variable gives an empty string, so pictures are written only when a folder is named
    // and the test outcome never depends on them.
    const QString dir = qEnvironmentVariable("WINVELMAR_SHOT_DIR");
    if (!dir.isEmpty()) {
        // The widget is rendered into a pixmap and saved as the name plus ".png", e.g. "shocks"
        // becomes shocks.png in that folder; the result of save is not checked.
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
}

} // namespace

// Each slot builds its own TPagesFixture, so no window, experiment or recorded dialog carries over
// from one test to the next.
class TestSolveResults : public QObject {
    Q_OBJECT

private slots:
    // --- Solve page ---------------------------------------------------------

    void solvePageLayout() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piSolve));
        TSolvePage* page = f.Solve();
        // W falls back to the window's width when LayoutWidth is not positive; the expected
        // geometry below is scaled from W and the base height B.
        const int W = f.Form->LayoutWidth > 0 ? f.Form->LayoutWidth : f.Form->width();
        const int B = f.Form->Metrics().BaseHeight;
        QCOMPARE(page->SolveTitlePanel()->text(),
                 QString("Choose a solution method and click 'Solve'."));
        QCOMPARE(page->SolveTitlePanel()->height(), f.Form->Metrics().PanelHeight);
        // Captions are indexed k - 1 because the radios are numbered 1 to 5, the same numbers as
        // SolutionMethod.
        const char* captions[] = {"Johansen (1-step)", "Euler 4-step", "Euler 16-step",
                                  "Euler 2-4-8 extrapolation", "Euler 8-16-32 extrapolation"};
        for (int k = 1; k <= 5; ++k) {
            QRadioButton* radio = page->SolveRadio(k);
            QCOMPARE(radio->objectName(), QString("SolveRadio%1").arg(k));
            // Removing '&' drops the access-key marker, so only the visible caption is compared.
            QCOMPARE(radio->text().remove('&'), QString(captions[k - 1]));
            // The "tag" property carries the method number that a click stores in SolutionMethod.
            QCOMPARE(radio->property("tag").toInt(), k);
            // Radio k sits at y = B * (2k + 1): 3B for k = 1 up to 11B for k = 5, each 1.5B high,
            // leaving a gap of 0.5B; all span the middle three fifths of the width.
            QCOMPARE(radio->geometry(), QRect(W / 5, B * (2 * k + 1), 3 * W / 5, 3 * B / 2));
            // Only the first radio starts checked, matching SolutionMethod 1 checked just after.
            QCOMPARE(radio->isChecked(), k == 1);
        }
        QCOMPARE(f.Form->SolutionMethod, 1);
        QLabel* label = page->SolNameEditBoxLabel();
        QCOMPARE(label->text(), QString("Experiment Title (8 letters max.)"));
        // The title label is at 16B, below the fifth radio, which ends at 11B + 1.5B = 12.5B.
        QCOMPARE(label->pos(), QPoint(W / 5, 16 * B));
        QLineEdit* box = page->SolNameEditBox();
        QCOMPARE(box->text(), QString("Sim 1"));
        QCOMPARE(box->maxLength(), 8);
        // The box follows the label after LayoutGap and starts a quarter of B above the label's
        // top.
        QCOMPARE(box->pos(), QPoint(W / 5 + label->width() + f.Form->LayoutGap, 16 * B - B / 4));
        QCOMPARE(page->SolveButton()->text().remove('&'), QString("Solve"));
        // The Solve button is aligned with the title box's left edge and starts at 3B, the height
        // of the first radio, 6B wide and 3B tall.
        QCOMPARE(page->SolveButton()->geometry(), QRect(box->x(), 3 * B, 6 * B, 3 * B));
        // The leading space is part of the expected status tip.
        QCOMPARE(page->SolveButton()->statusTip(), QString(" Click to start solution process"));
    }

    void radioButtonsSetTheMethod() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piSolve));
        // The order 3, 5, 2, 4, 1 makes every click move to a different method and ends back at
        // the default.
        for (int k : {3, 5, 2, 4, 1}) {
            QRadioButton* radio = f.Solve()->SolveRadio(k);
            // The click lands near the left edge at half height, on the radio's indicator side.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
            QVERIFY(radio->isChecked());
            QCOMPARE(f.Form->SolutionMethod, k);
        }
    }

    void titleBoxTakesEightCharactersAndEnterMovesOn() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piSolve));
        QLineEdit* box = f.Solve()->SolNameEditBox();
        // A click selects the proposed title, so that typing replaces it.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QString("Sim 1"));
        // The cursor stands after the selection, at 5, the length of "Sim 1".
        QCOMPARE(box->cursorPosition(), 5);
        // Nine letters against a maximum length of 8: the ninth is dropped.
        f.Type("ABCDEFGHI");
        QCOMPARE(box->text(), QString("ABCDEFGH"));
        // The ninth character beeps and the status line says why.
        QCOMPARE(f.Beeps, 1);
        QCOMPARE(f.Form->StatusText(),
                 QString("  The experiment title takes at most 8 characters"));
        // Tab away and back selects it again.
        f.Press(Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // BacktabFocusReason imitates coming back with Shift+Tab, which must select the whole
        // title again.
        box->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(box->selectedText(), QString("ABCDEFGH"));
        QTest::keyClick(box, Qt::Key_Return);
        // QTRY_VERIFY waits for the focus move, which may come after the key event; Return only
        // moves on, as the zero solution count and empty dialog list show.
        QTRY_VERIFY(f.Solve()->SolveButton()->hasFocus());
        QCOMPARE(f.E().Solutions.Count, 0);
        QVERIFY(f.Dialogs.isEmpty());
        QCOMPARE(box->text(), QString("ABCDEFGH"));
        // A pasted tab or line break, which no experiment file takes in a
        // title, becomes a space.
        box->setFocus();
        box->selectAll();
        QGuiApplication::clipboard()->setText(QString("a\tb\nc"));
        // Ctrl+V pastes "a\tb\nc" over the selection; both control characters become spaces.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QString("a b c"));
        // Beeps accumulate over the test: one for the ninth letter, one for the paste.
        QCOMPARE(f.Beeps, 2);
        QCOMPARE(
            f.Form->StatusText(),
            QString("  The experiment title takes no control characters; each became a space"));
    }

    void firstSolveWithZeroShocks() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piSolve));
        // With no shocks entered the solve still succeeds and stores a solution.
        QTest::mouseClick(f.Solve()->SolveButton(), Qt::LeftButton);
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text, successText("Sim 1"));
        QCOMPARE(f.Dialogs[0].Kind, mkInformation);
        // A plain success has only OK, help context 0 and no detail text.
        QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbOK));
        QCOMPARE(f.Dialogs[0].HelpContext, 0);
        QCOMPARE(f.Dialogs[0].Detail, QString());
        QCOMPARE(f.E().Solutions.Count, 1);
        // After success the page switches to Results and the busy state is over: the window is
        // enabled and no override cursor remains.
        QCOMPARE(f.CurrentPage(), int(piResults));
        QVERIFY(f.Form->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // The proposed title counts on, "Sim 1" giving "Sim 2".
        QCOMPARE(f.Solve()->SolNameEditBox()->text(), QString("Sim 2"));

        TGrid* grid = f.Results()->ResultsTable();
        // One heading row plus the variables: with zero shocks every result reads 0.000, 39 plain
        // and 13 exogenous with '#', 52 rows below the heading, 53 in all.
        QCOMPARE(grid->RowCount(), 53);
        QCOMPARE(grid->ColCount(), 2);
        QCOMPARE(grid->GridModel()->FixedRows(), 1);
        QCOMPARE(grid->GridModel()->FixedCols(), 1);
        QCOMPARE(f.ResultText(0, 0), QString("Variable "));
        QCOMPARE(f.ResultText(0, 1), QString("Sim 1"));
        int plain = 0;
        int hashed = 0;
        for (int r = 1; r <= kv::NumVars; ++r) {
            const QString text = f.ResultText(r, 1);
            plain += text == "0.000" ? 1 : 0;
            hashed += text == "#0.000" ? 1 : 0;
        }
        QCOMPARE(plain, 39);
        QCOMPARE(hashed, 13);
        const TLayoutMetrics& m = f.Form->Metrics();
        // ColumnFits checks widths in ColUnit: 29 units for the variable names, 9 for a solution
        // column.
        QVERIFY(TFormFixture::ColumnFits(grid, 0, 29 * m.ColUnit));
        QVERIFY(TFormFixture::ColumnFits(grid, 1, 9 * m.ColUnit));
        QCOMPARE(grid->RowHeight(0), m.RowHeight);
        QCOMPARE(grid->RowHeight(52), m.RowHeight);
        TGridModel* model = grid->GridModel();
        // Variable names are left-aligned without wrapping; the headings and the numbers are
        // right-aligned and wrap.
        QCOMPARE(model->StyleAt(5, 0).Alignment, Qt::AlignLeft | Qt::AlignVCenter);
        QVERIFY(!model->StyleAt(5, 0).WordWrap);
        for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {5, 1}}) {
            QCOMPARE(model->StyleAt(r, c).Alignment, Qt::AlignRight | Qt::AlignVCenter);
            QVERIFY(model->StyleAt(r, c).WordWrap);
        }
        QCOMPARE(grid->statusTip(), QString("Exogenous values are preceded by the '#' symbol."));
        QCOMPARE(f.Results()->ResultsPanel()->text(),
                 QString("Results - Click Column Headings to Move or Delete "));
    }

    void aClickWhileSolvingIsIgnored() {
        // The busy state lets pending events through once: a second click on
        // Solve (a double click) arrives while the first solve runs.
        TPagesFixture f;
        QVERIFY(f.GoTo(piSolve));
        TSolvePage* page = f.Solve();
        // The page's own Waiting is kept so the replacement still shows and ends the busy state.
        const auto waiting = page->Waiting;
        int nested = 0;
        page->Waiting = [&](bool on) {
            waiting(on);
            // The nested click is made only on the first call with on true; nested counts those
            // calls, so it would reach 2 if the nested click had entered the busy state too.
            if (on && nested++ == 0) {
                page->SolveButtonClick();
            }
        };
        QTest::mouseClick(page->SolveButton(), Qt::LeftButton);
        // nested is 1, so the click made while solving never started a second solve.
        QCOMPARE(nested, 1);
        QCOMPARE(f.E().Solutions.Count, 1);
        // Only the first click's solution is stored.
        QCOMPARE(f.ResultTitles(), QStringList{"Sim 1"});
        QVERIFY(f.Form->isEnabled());
        // The next click solves again.
        f.SolveWith(1, "Again");
        QCOMPARE(f.E().Solutions.Count, 2);
    }

    void seventhSolveRefused() {
        TPagesFixture f;
        // Six solves fill the store of solutions.
        for (int i = 1; i <= 6; ++i) {
            f.SolveWith(1, QString("S%1").arg(i));
        }
        QCOMPARE(f.E().Solutions.Count, 6);
        // TEM must exist after the six solves; removing it lets the check below show that the
        // refused solve computed nothing.
        QVERIFY(QFile::remove(f.Dir.filePath("TEM")));
        f.Dialogs.clear();
        f.SolveWith(1, "S7");
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text, TooMany);
        QCOMPARE(f.Dialogs[0].Kind, mkError);
        QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbOK | mbHelp));
        // The help context is compared as it stands.
        QCOMPARE(f.Dialogs[0].HelpContext, 65595);
        QCOMPARE(f.E().Solutions.Count, 6);
        QVERIFY(!QFile::exists(f.Dir.filePath("TEM"))); // nothing computed
        QCOMPARE(f.CurrentPage(), int(piSolve));
        // Seven columns: the variable column and the six stored solutions.
        QCOMPARE(f.Results()->ResultsTable()->ColCount(), 7);
        // The refused title stays in the box.
        QCOMPARE(f.Solve()->SolNameEditBox()->text(), QString("S7"));
    }

    // Each row gives the experiment, the expected message and its help context.
    void failedSolvesStoreNothing_data() {
        QTest::addColumn<QString>("experiment");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("helpContext");
        QTest::newRow("singular") << "singular"
                                  << "Singular matrix" << 302;
        QTest::newRow("negative flow") << "negative"
                                       << "Negative flow arose during computation" << 303;
    }
    void failedSolvesStoreNothing() {
        QFETCH(QString, experiment);
        QFETCH(QString, message);
        QFETCH(int, helpContext);
        TPagesFixture f;
        // A first good solve leaves a column that the failure must not disturb.
        f.SolveWith(1, "First");
        if (experiment == "singular") {
            // Equation 32 is left without an endogenous variable.
            QVERIFY(f.Exchange("x(32)1", "phi"));
        } else {
            QVERIFY(f.GoTo(piShocks));
            // A t2 shock of 500 makes a flow negative during the solve.
            QVERIFY(f.EnterShock(f.ShockRow("t2"), "500"));
        }
        // Clearing the list leaves only the failure message to count.
        f.Dialogs.clear();
        f.SolveWith(1, "Second");
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text, message);
        QCOMPARE(f.Dialogs[0].Kind, mkError);
        QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbOK | mbHelp));
        QCOMPARE(f.Dialogs[0].HelpContext, helpContext);
        // Only a singular closure has something to explain.
        QCOMPARE(f.Dialogs[0].Detail.isEmpty(), experiment != "singular");
        // Nothing is stored on failure: one solution, the old title list, the new title kept in
        // the box, the page still Solve and the busy state ended.
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(f.ResultTitles(), QStringList{"First"});
        QCOMPARE(f.Solve()->SolNameEditBox()->text(), QString("Second"));
        QCOMPARE(f.CurrentPage(), int(piSolve));
        QVERIFY(f.Form->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The singular-matrix message explains the closure as the Closure page
    // does, the exchange that undoes the student's own first. Undone and made
    // again with Redo, that exchange is no longer the student's last.
    void singularSolveExplainsTheClosure() {
        TPagesFixture f;
        // Exchanging x(11)3 with phi leaves the closure singular; the detail then offers undoing
        // exactly this exchange.
        QVERIFY(f.Exchange("x(11)3", "phi"));
        f.Dialogs.clear();
        f.SolveWith(1, "Sim 1");
        QCOMPARE(f.Dialogs.size(), 1);
        const TShownDialog shown = f.Dialogs[0];
        QCOMPARE(shown.Text, QString("Singular matrix"));
        QCOMPARE(shown.Kind, mkError);
        QCOMPARE(shown.Buttons, MessageButtons(mbOK | mbHelp));
        QCOMPARE(shown.HelpContext, 302);
        QVERIFY2(shown.Detail.startsWith("Nothing in this closure fixes the price level"),
                 qPrintable(shown.Detail));
        QVERIFY2(
            shown.Detail.contains("solvable:\r\n- phi and x(11)3 (undoes your last exchange)\r\n"),
            qPrintable(shown.Detail));
        // The detail is the very text of the Closure page's explanation.
        QCOMPARE(shown.Detail, f.Closure()->ExplanationText());

        // Ctrl+Z undoes the exchange and Ctrl+Y redoes it; phi being endogenous again shows the
        // redo took effect.
        f.Press(Qt::Key_Z, Qt::ControlModifier);
        f.Press(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.E().Closure.Endo(kv::FindVariable("phi")));
        f.Dialogs.clear();
        f.SolveWith(1, "Sim 1");
        QCOMPARE(f.Dialogs.size(), 1);
        // The closure is still singular, but the redone exchange no longer counts as the student's
        // last, so the hint about undoing it is gone.
        QVERIFY(f.Dialogs[0].Detail.startsWith("Nothing in this closure fixes the price level"));
        QVERIFY2(!f.Dialogs[0].Detail.contains("undoes your last exchange"),
                 qPrintable(f.Dialogs[0].Detail));
    }

    // A closure that the solve gets through but that is as good as singular
    // (no export demand elasticity for good 2, and the price of good 1 set
    // free against its exports): the solution is stored, and the message says
    // its results are unreliable and why, with the topic of singular matrices
    // and the Closure page's explanation behind Explain.
    void unreliableSolveSaysSo() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piData));
        // These two data edits and the exchange below give the nearly dependent closure, as the
        // Closure page's label confirms.
        QVERIFY(f.EnterValue(3, 3, "500"));
        QVERIFY(f.EnterValue(11, 4, "0"));
        QVERIFY(f.Exchange("p(11)", "x(21)4"));
        QCOMPARE(f.Closure()->ClosureCheckLabel()->text(),
                 QString("This closure can be solved, but its results are unreliable."));
        f.Dialogs.clear();
        f.SolveWith(1, "Shaky");
        QCOMPARE(f.Dialogs.size(), 1);
        const TShownDialog shown = f.Dialogs[0];
        // The condition estimate varies, so only the start and end of the text are checked;
        // successText holds one "\r\n" and lead adds two, so a count of 3 means nothing follows
        // the one warning sentence.
        const QString lead = successText("Shaky") +
                             "\r\n\r\nThe results are unreliable: its equations are nearly "
                             "dependent (condition estimate ";
        // One sentence in the message; the rest is the Closure page's explanation.
        QVERIFY2(shown.Text.startsWith(lead) && shown.Text.endsWith(").") &&
                     shown.Text.count("\r\n") == 3,
                 qPrintable(shown.Text));
        // The kind stays Information because the solution is stored; Help is added to reach the
        // singular-matrix topic.
        QCOMPARE(shown.Kind, mkInformation);
        QCOMPARE(shown.Buttons, MessageButtons(mbOK | mbHelp));
        QCOMPARE(shown.HelpContext, 302);
        QCOMPARE(shown.Detail, f.Closure()->ExplanationText());
        QVERIFY2(
            shown.Detail.startsWith("This closure can be solved, but its results are "
                                    "unreliable: its equations are nearly dependent") &&
                shown.Detail.contains("\r\n\r\nExchanges that make the closure reliable:\r\n- "),
            qPrintable(shown.Detail));
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(f.ResultTitles(), QStringList{"Shaky"});
        // The heading of the solution says so too, whole text or cut.
        QVERIFY(f.GoTo(piResults));
        QHeaderView* header = f.Results()->ResultsTable()->horizontalHeader();
        // Grid column 1 less the one fixed column gives header section 0, the heading of the first
        // solution.
        const int section = 1 - f.Results()->ResultsTable()->GridModel()->FixedCols();
        // Hovering 4 pixels inside the heading at half height brings up its tooltip.
        QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(section) + 4,
                                                    header->height() / 2));
        // QTRY waits for the tooltip to show; the warning follows a line break after the title.
        QTRY_VERIFY2(QToolTip::text().contains(
                         "\nThe results are unreliable: its equations are nearly dependent"),
                     qPrintable(QToolTip::text()));
    }

    void errorsWhileSolvingEndTheBusyState_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("errorClass");
        // A shock of -100 cannot be typed, but a variable made exogenous after
        // a solve brings its last result, which may be -100 or less.
        QTest::newRow("shock of -100") << "shock"
                                       << "EInvalidOp";
        QTest::newRow("zero divisor") << "divisor"
                                      << "EZeroDivide";
        QTest::newRow("TEM not writable") << "tem"
                                          << "EInOutError";
    }
    void errorsWhileSolvingEndTheBusyState() {
        QFETCH(QString, cause);
        QFETCH(QString, errorClass);
        TPagesFixture f;
        // A first solve is stored so that the column count after the error can be checked.
        f.SolveWith(1, "First");
        QVERIFY(f.GoTo(piSolve));
        if (cause == "shock") {
            // Written straight into the experiment, since the Shocks page would not take -100.
            f.E().ShockVec(kv::FindVariable("t2")) = -100;
        } else if (cause == "divisor") {
            f.E().BaseData(2, 1) = -5; // the good-2 inputs of industry 1 cancel out
            // DeriveData recomputes the data that follows from the changed base cell.
            kv::DeriveData(f.E().BaseData);
        } else {
            // A check file in a missing folder cannot be written.
            f.E().SolveOptions.CheckFile = f.Dir.filePath("missing/TEM").toStdString();
        }
        // A copy of the shocks, compared after the failure to show the solve left them as they
        // were.
        const kv::Variable_Real shocks = f.E().ShockVec;
        f.Dialogs.clear();
        // Method 2, Euler 4-step.
        f.SolveWith(2, "Second");
        // Exactly one error is recorded and no message dialog, while the busy state still ends:
        // window enabled, no override cursor, no WORKING in the status line.
        QCOMPARE(f.Errors.size(), 1);
        QVERIFY2(f.Errors[0].contains(errorClass), qPrintable(f.Errors[0]));
        QVERIFY(f.Dialogs.isEmpty());
        QVERIFY(f.Form->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!f.Form->StatusText().contains("WORKING"));
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(f.Results()->ResultsTable()->ColCount(), 2);
        QCOMPARE(f.Solve()->SolNameEditBox()->text(), QString("Second"));
        QVERIFY(f.E().ShockVec == shocks);
        QCOMPARE(f.CurrentPage(), int(piSolve));
    }

    // --- Results page -------------------------------------------------------

    void movesAndDeletesOfColumns() {
        TPagesFixture f;
        for (const char* title : {"A", "B", "C"}) {
            f.SolveWith(1, title);
        }
        QCOMPARE(f.ResultTitles(), (QStringList{"A", "B", "C"}));
        QList<int> answers;
        int opened = 0;
        // The dialog is replaced by a stub that counts its openings and returns the answer queued
        // by click.
        f.Results()->ColumnDialog = [&] {
            ++opened;
            return answers.takeFirst();
        };
        // click queues one answer and clicks the heading of solution column k, row 0.
        auto click = [&](int k, int answer) {
            answers = {answer};
            f.Results()->ResultsTableLockedCellClick(0, k);
        };
        // Column 1, A, moves right: B, A, C.
        click(1, TColMoveDlg::crMoveRight);
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A", "C"}));
        // Column 3, C, moves left: B, C, A.
        click(3, TColMoveDlg::crMoveLeft);
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "C", "A"}));
        // No move past either end, and Cancel changes nothing.
        click(1, TColMoveDlg::crMoveLeft);
        click(3, TColMoveDlg::crMoveRight);
        click(2, TColMoveDlg::crCancel);
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "C", "A"}));
        // Column 2, now C, is deleted: B, A.
        click(2, TColMoveDlg::crDelete);
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A"}));
        // Three columns: the variable column and two solutions.
        QCOMPARE(f.Results()->ResultsTable()->ColCount(), 3);
        QCOMPARE(f.E().Solutions.Count, 2);
        // Six clicks, six openings: the dialog opens even for moves that change nothing.
        QCOMPARE(opened, 6);
        // No plain message box was shown for any of these answers.
        QVERIFY(f.PlainBoxes.isEmpty());
        // Three solves were made, so the proposed title is Sim 4 despite the deletion.
        QCOMPARE(f.Solve()->SolNameEditBox()->text(), QString("Sim 4"));
        f.SolveWith(1, f.Solve()->SolNameEditBox()->text());
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A", "Sim 4"}));
    }

    void theOnlySolutionCannotBeDeleted() {
        TPagesFixture f;
        f.SolveWith(1, "Only");
        f.Results()->ColumnDialog = [] { return int(TColMoveDlg::crDelete); };
        // Deleting the last solution is refused with a plain message box.
        f.Results()->ResultsTableLockedCellClick(0, 1);
        QCOMPARE(f.PlainBoxes.size(), 1);
        QCOMPARE(f.PlainBoxes[0].Text, QString("You cannot delete the only solution."));
        QCOMPARE(f.PlainBoxes[0].Caption, QString("SORRY - NO CAN DO !"));
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(f.ResultTitles(), QStringList{"Only"});
        // The one recorded dialog is the success message of the solve.
        QVERIFY(f.Dialogs.size() == 1); // the success message only
    }

    void headingClicksOpenTheRealDialog() {
        TPagesFixture f;
        f.SolveWith(1, "A");
        f.SolveWith(1, "B");
        TGrid* grid = f.Results()->ResultsTable();
        QHeaderView* header = grid->horizontalHeader();
        // A real click on the heading of "A", answered with Move Right.
        WhenModalShown([](QWidget* modal) {
            auto* dialog = qobject_cast<TColMoveDlg*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Column: A"));
            // The dialog is wide enough to show its whole caption.
            QVERIFY(dialog->width() >= CaptionWidth(dialog->windowTitle()));
            QTest::mouseClick(dialog->RightBtn(), Qt::LeftButton);
        });
        // The middle of header section 0, the heading of A.
        const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A"}));
        // Esc leaves things as they are.
        WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(f.ResultTitles(), (QStringList{"B", "A"}));
        // No modal window is left open after Escape.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void clicksThatOpenNoDialog_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("heading of the variable column") << "corner";
        QTest::newRow("variable name below the headings") << "name";
        QTest::newRow("a result") << "result";
    }
    void clicksThatOpenNoDialog() {
        QFETCH(QString, where);
        TPagesFixture f;
        f.SolveWith(1, "A");
        f.SolveWith(1, "B");
        int opened = 0;
        // The stub would delete a column, so any opening would also change the titles checked
        // below.
        f.Results()->ColumnDialog = [&opened] {
            ++opened;
            return int(TColMoveDlg::crDelete);
        };
        TGrid* grid = f.Results()->ResultsTable();
        if (where == "corner") {
            // The first button child of the grid is taken as the corner button above the variable
            // column.
            auto* corner = grid->findChild<QAbstractButton*>();
            QVERIFY(corner);
            QTest::mouseClick(corner, Qt::LeftButton);
        } else if (where == "name") {
            QHeaderView* names = grid->verticalHeader();
            // The middle of the name at row 4 in the vertical header.
            const int y = names->sectionViewportPosition(4) + names->sectionSize(4) / 2;
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, QPoint(5, y));
        } else {
            // The centre of a result cell, row 3 of the first solution.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
        }
        QCOMPARE(opened, 0);
        QCOMPARE(f.ResultTitles(), (QStringList{"A", "B"}));
        // A click on a solution's heading does open it.
        f.Results()->ResultsTableLockedCellClick(0, 2);
        QCOMPARE(opened, 1);
    }

    void hashOnlyWhereTheVariableWasExogenous() {
        TPagesFixture f;
        f.SolveWith(1, "Default");
        // Exchanging cpi with phi makes phi endogenous and cpi exogenous for the second solve.
        QVERIFY(f.Exchange("cpi", "phi"));
        f.SolveWith(1, "Swapped");
        const int phi = kv::FindVariable("phi");
        const int cpi = kv::FindVariable("cpi");
        // Each column marks exogeneity as it was at its own solve.
        QVERIFY(f.ResultText(phi, 1).startsWith("#"));
        QVERIFY(!f.ResultText(phi, 2).startsWith("#"));
        QVERIFY(!f.ResultText(cpi, 1).startsWith("#"));
        QVERIFY(f.ResultText(cpi, 2).startsWith("#"));
        // Every other variable keeps the same marking in both columns.
        for (int r = 1; r <= kv::NumVars; ++r) {
            if (r != phi && r != cpi) {
                QCOMPARE(f.ResultText(r, 1).startsWith("#"), f.ResultText(r, 2).startsWith("#"));
            }
        }
    }

    // --- The whole experiment through the window ----------------------------

    void t2ExperimentByEveryMethod() {
        TPagesFixture f;
        const int t2 = kv::FindVariable("t2");
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        keepPicture(f.Form.get(), "shocks");

        // The same experiment solved directly by the model core.
        const kv::Data_Real base = f.E().BaseData;
        const kv::TClosure closure = f.E().Closure;
        // Value-initialised: all shocks zero but t2.
        kv::Variable_Real shocks{};
        shocks(t2) = -10;
        std::vector<kv::Variable_Real> expected;
        kv::Data_Real lastData{};
        for (int method = 1; method <= 5; ++method) {
            // vec goes in as the shocks and comes back with the results; newData receives the
            // updated database.
            kv::Variable_Real vec = shocks;
            kv::Data_Real newData = base;
            const kv::SolveResult r = kv::SolveModel(method, base, newData, vec, closure);
            QVERIFY(r.success && !r.singular && !r.negativeFlow);
            expected.push_back(vec);
            // After the loop lastData holds method 5's database, the last solved in the window.
            lastData = newData;
        }

        for (int method = 1; method <= 5; ++method) {
            // Each solve starts from the shocks as typed.
            QVERIFY(f.GoTo(piShocks));
            // The shock cell still reads -10.00 before each solve, so solving does not overwrite
            // typed shocks.
            QCOMPARE(f.Shocks()->ExoTable()->GridModel()->CellText(f.ShockRow("t2"), 1),
                     QString("-10.00"));
            f.SolveWith(method, QString("M%1").arg(method));
            QCOMPARE(f.CurrentPage(), int(piResults));
            if (method == 1) {
                keepPicture(f.Form.get(), "results-1");
            }
        }
        keepPicture(f.Form.get(), "results-5");
        QCOMPARE(f.ResultTitles(), (QStringList{"M1", "M2", "M3", "M4", "M5"}));
        for (int k = 1; k <= 5; ++k) {
            for (int v = 1; v <= kv::NumVars; ++v) {
                const QString text = f.ResultText(v, k);
                const bool exo = !closure.Endo(v);
                // Each cell is '#' for an exogenous variable, then the core's result with three
                // decimals.
                QCOMPARE(text,
                         (exo ? QString("#") : QString()) +
                             kv::FormatReal(expected[static_cast<std::size_t>(k - 1)](v), 0, 3));
            }
        }
        // Johansen against the known figures.
        const std::pair<const char*, double> known[] = {
            {"p(22)", -10.0}, {"p(11)", -3.8328}, {"c", -5.1785}, {"x(11)4", 7.6655},
            {"z1", 4.4415},   {"delB", 0.4109},   {"t2", -10.0}};
        // The tolerance of 0.0006 covers rounding to three decimals; '#' is removed for exogenous
        // ones such as p(22) and t2.
        for (const auto& [name, value] : known) {
            const QString text = f.ResultText(kv::FindVariable(name), 1).remove('#');
            QVERIFY2(std::abs(text.toDouble() - value) < 0.0006, name);
        }
        // The Updated Data page shows the database of the last solution.
        QVERIFY(f.GoTo(piUpdatedData));
        keepPicture(f.Form.get(), "updated-data");
        TGridModel* updated = f.Form->tabUpdatedData->Grid()->GridModel();
        // Both loops start at 0 to cover the heading row and column.
        for (int r = 0; r <= kv::DataRows; ++r) {
            for (int c = 0; c <= kv::DataCols; ++c) {
                QCOMPARE(updated->CellText(r, c), kv::DataCellText(lastData, r, c));
            }
        }
        QVERIFY(f.GoTo(piTableau));
        keepPicture(f.Form.get(), "tableau");
        QVERIFY(f.GoTo(piClosure));
        keepPicture(f.Form.get(), "closure");
        QVERIFY(f.GoTo(piSolve));
        keepPicture(f.Form.get(), "solve");
    }

    // --- Access keys ----------------------------------------------------------

    // Alt and a caption's underlined character does what a click does: the
    // exchange of the selected variables, the explanation of a closure that
    // cannot be solved, each method, the solve and the chart. The key goes to
    // whatever has the focus, the lists and the title box included.
    void accessKeysActOnThePages_data() {
        // Each row: the page, a preparation, the key pressed with Alt and the state entries
        // expected to change.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("changes");
        // row adds one data row with its name.
        const auto row = [](const char* name, int page, const char* before, Qt::Key key,
                            const QStringList& changes) {
            QTest::newRow(name) << page << QString::fromLatin1(before) << int(key) << changes;
        };
        row("Alt+G exchanges", piClosure, "", Qt::Key_G, {"first exogenous x(11)3"});
        row("Alt+L explains", piClosure, "singular", Qt::Key_L,
            {"message: Nothing in this closure fixes the"});
        row("Alt+1 Johansen", piSolve, "method 3", Qt::Key_1, {"method 1"});
        row("Alt+4 Euler 4-step", piSolve, "", Qt::Key_4, {"method 2"});
        row("Alt+6 Euler 16-step", piSolve, "", Qt::Key_6, {"method 3"});
        row("Alt+8 Euler 2-4-8", piSolve, "", Qt::Key_8, {"method 4"});
        row("Alt+3 Euler 8-16-32", piSolve, "", Qt::Key_3, {"method 5"});
        row("Alt+O solves", piSolve, "", Qt::Key_O,
            {"solutions 1", "message: Computation Successful"});
        row("Alt+A shows the chart", piResults, "solved", Qt::Key_A, {"chart shown"});
        row("Alt+A hides the chart", piResults, "chart", Qt::Key_A, {"no chart"});
    }
    void accessKeysActOnThePages() {
        QFETCH(int, page);
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QStringList, changes);
        TPagesFixture f;
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        if (before == "singular") {
            QVERIFY(f.Exchange("x(11)3", "phi"));
        } else if (before == "method 3") {
            QVERIFY(f.GoTo(piSolve));
            QRadioButton* radio = f.Solve()->SolveRadio(3);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
        } else if (before == "solved" || before == "chart") {
            f.SolveWith(1, "Sim 1");
            QVERIFY(f.GoTo(piResults));
            if (before == "chart") {
                QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
            }
        }
        QVERIFY(f.GoTo(page));
        // The focus is put on a list, the title box or the grid, to show the key works from there.
        QWidget* focus = page == piClosure ? static_cast<QWidget*>(f.Closure()->EndoListBox())
                         : page == piSolve ? static_cast<QWidget*>(f.Solve()->SolNameEditBox())
                                           : static_cast<QWidget*>(f.Results()->ResultsTable());
        focus->setFocus();
        // The state as five strings; the message entry is the last dialog's first line cut to its
        // first six words, e.g. "Computation Successful", or "none".
        const auto state = [&f] {
            const QString message = f.Dialogs.isEmpty()
                                        ? QStringLiteral("none")
                                        : f.Dialogs.last()
                                              .Text.section(QStringLiteral("\r\n"), 0, 0)
                                              .section(' ', 0, 5);
            return QStringList{"first exogenous " +
                                   QString::fromStdString(kv::VarName(f.E().Closure.ExoList(1))),
                               QString("method %1").arg(f.Form->SolutionMethod),
                               QString("solutions %1").arg(f.E().Solutions.Count),
                               f.Results()->ResultsChart()->isHidden() ? "no chart" : "chart shown",
                               "message: " + message};
        };
        // Snapshot before the key.
        const QStringList was = state();
        f.Press(Qt::Key(key), Qt::AltModifier);
        const auto changed = [&] {
            QStringList now = state();
            // Entries that were already present are dropped, leaving only what changed, in order.
            now.removeIf([&was](const QString& s) { return was.contains(s); });
            return now;
        };
        // A button's access key clicks it after showing it pressed a moment.
        QTRY_COMPARE(changed(), changes);
    }

    // No two controls that show together claim one access key, the menu
    // bar's included: on the Closure and Solve pages, and on the Results page
    // with the chart and the comparison's buttons shown.
    void accessKeysDoNotClash() {
        TPagesFixture f;
        // Two solves, so that the comparison's buttons can be shown.
        f.SolveWith(1, "Sim 1");
        f.SolveWith(2, "Sim 2");
        for (int page : {piClosure, piSolve}) {
            QVERIFY(f.GoTo(page));
            QVERIFY2(f.AccessKeyClashes().isEmpty(), qPrintable(f.AccessKeyClashes().join("; ")));
        }
        QVERIFY(f.GoTo(piResults));
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        // Comparing with solution 1 shows the Points button and the other comparison buttons.
        f.Results()->CompareWith(1);
        QVERIFY(f.Results()->PointsButton()->isVisible());
        QVERIFY2(f.AccessKeyClashes().isEmpty(), qPrintable(f.AccessKeyClashes().join("; ")));
    }
};

// QTEST_MAIN creates the application and runs every private slot.
QTEST_MAIN(TestSolveResults)
#include "tst_solveresults.moc"
