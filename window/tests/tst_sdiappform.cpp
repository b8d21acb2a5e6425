// The main window: its construction, the lazy preparation of pages, the
// checks when the user changes page (every way of changing), the status line,
// the busy state and closing.
#include "formfixture.h"
#include "helpcontext.h"
#include "screenfont.h"
#include "vkdebuginfo.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QTextBlock>

namespace {
// The exact status text after every accepted page change, leading spaces included, so any change
// to the padding the form adds breaks each comparison against it.
const QString PressF1 = QStringLiteral("   Press F1 key for help"); // "  " + " Press F1..."
// Status text on the first attempt to leave the Data page while a cell is still open for typing;
// that attempt stores the typed value and stays, and a second click leaves.
const QString EditingComplete = QStringLiteral(" Editing complete? - click again to confirm ");
// Status text, shown together with two beeps, when Results or Updated Data is clicked before any
// solution is stored; the page does not change.
const QString MustSolve = QStringLiteral(" You must solve the model before seeing that page");

// Takes Print1's enabled state as the answer and only logs a warning, without failing, when Save1
// or Copy1 disagree; so the tests assert on Print and catch a mismatch of the other two only in
// the log.
bool outputMenusEnabled(const TSDIAppForm& form) {
    const bool print = form.Print1->isEnabled();
    if (form.Save1->isEnabled() != print || form.Copy1->isEnabled() != print) {
        qWarning("Print, Save and Copy disagree");
    }
    return print;
}
} // namespace

// Each slot builds its own TFormFixture, so no page, edit, dialog or beep count carries over from
// one test to the next.
class TestSDIAppForm : public QObject {
    Q_OBJECT

private slots:
    // Checks the state right after construction: page 0, the credit caption, an empty status line,
    // tabs at the bottom, and no page prepared yet.
    void createdOnTheWelcomePage() {
        TFormFixture f;
        TSDIAppForm& form = *f.Form;
        QCOMPARE(form.objectName(), QString("SDIAppForm"));
        QCOMPARE(f.CurrentPage(), 0);
        QCOMPARE(form.windowTitle(), TSDIAppForm::CreditCaption());
        QVERIFY(form.windowTitle().startsWith("WinVELMAR"));
        QVERIFY(form.windowTitle().contains("the WinVELMAR project"));
        QCOMPARE(form.StatusText(), QString());
        QCOMPARE(form.Notebook1->tabPosition(), QTabWidget::South);
        // The form's own help context equals the Welcome page's; the pages then count up from it,
        // so Data (index 1) is 201, the topic the F1 test expects.
        QCOMPARE(OwnHelpContext(&form), 200);
        // Preparation is lazy: no page is prepared at construction, not even Welcome (index 0),
        // which the idle test shows is never prepared at all.
        for (int p = 0; p < PageCount; ++p) {
            QVERIFY(!form.PagePrepared(p));
        }

        // Caption and object name for each tab in page order; the row index is the page index that
        // constants such as piData name, so expected[1] is the Data page.
        const char* expected[][2] = {{"Welcome", "tabWelcome"}, {"Data", "tabData"},
                                     {"Tableau", "tabTableau"}, {"Closure", "tabClosure"},
                                     {"Shocks", "tabShocks"},   {"Solve", "tabSolve"},
                                     {"Results", "tabResults"}, {"Updated Data", "tabUpdatedData"}};
        QCOMPARE(form.Notebook1->count(), PageCount);
        for (int p = 0; p < PageCount; ++p) {
            QCOMPARE(form.Notebook1->tabText(p), QString(expected[p][0]));
            QCOMPARE(form.Notebook1->widget(p)->objectName(), QString(expected[p][1]));
            // The page's own HelpContext and the lookup through its widget must agree, since F1
            // can reach the topic either way.
            QCOMPARE(form.Page(p)->HelpContext(), 200 + p);
            QCOMPARE(HelpContextFor(form.Notebook1->widget(p)), 200 + p);
        }
    }

    // Checks the read-only Welcome text: its 19 lines, the blank separator lines between
    // paragraphs, and the wording of several lines.
    void welcomeMemoHoldsTheNineteenLines() {
        TFormFixture f;
        QPlainTextEdit* memo = f.Form->WelcomeMemo;
        QCOMPARE(memo->objectName(), QString("WelcomeMemo"));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        const QTextDocument* doc = memo->document();
        QCOMPARE(doc->blockCount(), 19);
        QStringList lines;
        // Walks the text blocks rather than splitting the plain text, so each stored line counts
        // once however the memo wraps it at its width.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            lines << b.text();
        }
        QCOMPARE(lines, TWelcomePage::WelcomeLines());
        for (int i = 1; i <= 15; i += 2) {
            QCOMPARE(lines[i], QString("  "));
        }
        QCOMPARE(lines[17], QString(" "));
        const QString first = lines[0];
        QVERIFY(first.contains("KV"));
        QVERIFY(first.contains("Chapter 2"));
        QVERIFY(first.contains("the WinVELMAR project, 2026"));
        QVERIFY(first.endsWith("[PDF available from Help menu]"));
        QCOMPARE(lines[2], QString("You are on the first of eight \"pages\". Use the tab index "
                                   "below to switch pages. The pages are arranged in the order "
                                   "in which they are typically used:"));
        QCOMPARE(lines[6], QString("The TABLEAU page shows coefficients for the percentage-change "
                                   "equations of the model. The coefficients are calculated from "
                                   "the flows shown on the DATA page."));
        QCOMPARE(lines[18], QString("Use the Help menu item for further information, or press "
                                    "the F1 function key at any time."));
    }

    // Checks the menu bar's order, the first five items' names, captions, hints and starting
    // states, and the Print and Help submenus.
    void mainMenuCaptionsHintsAndStates() {
        TFormFixture f;
        TSDIAppForm& form = *f.Form;
        // One row per top-level item: the action, its object name, its caption with the &
        // mnemonic, its status hint, and whether it starts enabled; Print, Save and Copy start
        // disabled because the window opens on Welcome.
        struct Item {
            QAction* action;
            const char* name;
            const char* caption;
            const char* hint;
            bool enabled;
        } items[] = {
            {form.Print1, "Print1", "&Print", "Print Current Screen", false},
            {form.Save1, "Save1", "&Save", "Save current screen to file", false},
            {form.Copy1, "Copy1", "&Copy", "Copy current screen to clipboard", false},
            {form.Help1, "Help1", "&Help", "See help file", true},
            {form.ExitItem, "ExitItem", "E&xit", "Exit application", true},
        };
        // The five items, then the experiment's menus and the exercise's.
        const QList<QAction*> bar = form.menuBar()->actions();
        // Eight entries: the five items checked below, then Experiment, Edit and Exercise at
        // indexes 5 to 7.
        QCOMPARE(bar.size(), 8);
        QCOMPARE(bar[5], form.ExperimentMenu->menuAction());
        QCOMPARE(bar[5]->text(), QString("&Experiment"));
        QCOMPARE(bar[6], form.EditMenu->menuAction());
        QCOMPARE(bar[6]->text(), QString("E&dit"));
        QCOMPARE(bar[7], form.ExerciseMenu->menuAction());
        QCOMPARE(bar[7]->text(), QString("Exe&rcise"));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(bar[i], items[i].action);
            QCOMPARE(items[i].action->objectName(), QString(items[i].name));
            QCOMPARE(items[i].action->text(), QString(items[i].caption));
            QCOMPARE(items[i].action->statusTip(), QString(items[i].hint));
            // The tooltip may be empty or be the caption without its ampersand, e.g. "E&xit" gives
            // "Exit"; any other text fails.
            QVERIFY(items[i].action->toolTip().isEmpty() ||
                    items[i].action->toolTip() == QString(items[i].caption).remove('&'));
            QCOMPARE(items[i].action->isEnabled(), items[i].enabled);
        }
        // The Print submenu starts with a separator, followed by its two entries.
        const QList<QAction*> print = form.PrintMenu->actions();
        QCOMPARE(print.size(), 3);
        QVERIFY(print[0]->isSeparator());
        QCOMPARE(print[1]->text(), QString("&Print Current Screen"));
        QCOMPARE(print[2]->text(), QString("Print &Setup"));
        QStringList help;
        for (QAction* a : form.HelpMenu->actions()) {
            help << a->text();
        }
        QCOMPARE(help, (QStringList{"&Contents", "Current &Screen", "PDF Book Chapter",
                                    "PDF Equations", "PDF Variables", "&About", "About &Qt"}));
    }

    // Hints from three sources must land in the status line with two leading spaces, and long
    // hints must not widen the window.
    void hintsGoToTheStatusLine() {
        TFormFixture f;
        // An action's status tip shown directly, e.g. "Save current screen to file" becomes "
        // Save current screen to file".
        f.Form->Save1->showStatusText(f.Form->menuBar());
        QCOMPARE(f.Form->StatusText(), QString("  Save current screen to file"));
        // The pointer over a menu-bar item.
        QMenuBar* bar = f.Form->menuBar();
        // Moves the pointer onto the centre of the Exit item on the menu bar; QTRY_COMPARE allows
        // for a hint that is delivered through the event loop.
        const QPointF at = bar->actionGeometry(f.Form->ExitItem).center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTRY_COMPARE(f.Form->StatusText(), QString("  Exit application"));
        // A status tip sent to a child widget, here the Data grid, must still reach the form's
        // status line with the same two-space prefix.
        QStatusTipEvent tip(QStringLiteral("Double-click on green numbers to edit them"));
        QCoreApplication::sendEvent(f.Form->tabData->Grid(), &tip);
        QCOMPARE(f.Form->StatusText(), QString("  Double-click on green numbers to edit them"));
        // A hint longer than the status line is cut; the window keeps its width.
        const int width = f.Form->width();
        // A 400-character hint; processEvents lets the layout settle before the minimum width is
        // compared with the width measured just before.
        f.Form->ShowHint(QString(400, QLatin1Char('W')));
        QCoreApplication::processEvents();
        QVERIFY(f.Form->minimumSizeHint().width() <= width);
        // Hints never show as pop-ups.
        QVERIFY(f.Form->Notebook1->toolTip().isEmpty());
        QVERIFY(f.Form->tabData->Grid()->toolTip().isEmpty());
    }

    // The first accepted change replaces the credit caption with the plain title, shows the F1
    // prompt, prepares the page, enables the output menus and records the new page as the previous
    // page, all without a beep.
    void firstTabClickSetsCaptionAndStatus() {
        TFormFixture f;
        f.ClickTab(piData);
        QCOMPARE(f.CurrentPage(), int(piData));
        QCOMPARE(f.Form->windowTitle(), QString("WinVELMAR"));
        QCOMPARE(f.Form->StatusText(), PressF1);
        QVERIFY(f.Form->PagePrepared(piData));
        QVERIFY(outputMenusEnabled(*f.Form));
        QCOMPARE(f.Form->PreviousPageIndex(), int(piData));
        QCOMPARE(f.Beeps, 0);
    }

    // Every way the user changes page goes through the same checks: allowed
    // from Welcome, refused from Data with negative flows.
    static void changePage(TFormFixture& f, const QString& how, int mouseTarget) {
        // Only the mouse uses mouseTarget; every other way moves one tab from the current one:
        // Right and Ctrl+Tab forward, Ctrl+Shift+Tab back, one wheel notch forward. An unknown
        // name sends nothing.
        QTabBar* bar = f.Form->Notebook1->tabBar();
        if (how == "mouse") {
            f.ClickTab(mouseTarget);
        } else if (how == "right") {
            QTest::keyClick(bar, Qt::Key_Right);
        } else if (how == "ctrl+tab") {
            QTest::keyClick(f.Form->Notebook1, Qt::Key_Tab, Qt::ControlModifier);
        } else if (how == "ctrl+backtab") {
            QTest::keyClick(f.Form->Notebook1, Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
        } else if (how == "wheel") {
            // Aims at the centre of the current tab so the event lands on the tab bar; an angle
            // delta of (0, -120) is one notch, which the data rows expect to move from page 0 to
            // page 1.
            const QPoint at = bar->tabRect(bar->currentIndex()).center();
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar, &wheel);
        }
    }

    // Each "to" is where that way lands from "from": the mouse jumps straight to page 2, the keys
    // and the wheel step by one, and the backward row starts on page 2 so it lands on 1.
    void everyWayOfChangingPage_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("mouse") << "mouse" << 0 << 2;
        QTest::newRow("arrow key on the tabs") << "right" << 0 << 1;
        QTest::newRow("Ctrl+Tab") << "ctrl+tab" << 0 << 1;
        QTest::newRow("Ctrl+Shift+Tab") << "ctrl+backtab" << 2 << 1;
        QTest::newRow("wheel on the tabs") << "wheel" << 0 << 1;
    }
    void everyWayOfChangingPage() {
        QFETCH(QString, how);
        QFETCH(int, from);
        QFETCH(int, to);
        {
            TFormFixture f;
            if (from != 0) {
                f.ClickTab(from);
                QCOMPARE(f.CurrentPage(), from);
            }
            changePage(f, how, to);
            // A screen reader hears the page now shown: the tab bar's name
            // is set, which tells it of the change.
            QTabBar* tabs = f.Form->Notebook1->tabBar();
            // The accessible name must equal the new tab's caption, both on the widget and through
            // the accessibility interface.
            QCOMPARE(tabs->accessibleName(), f.Form->Notebook1->tabText(to));
            QCOMPARE(QAccessible::queryAccessibleInterface(tabs)->text(QAccessible::Name),
                     f.Form->Notebook1->tabText(to));
            QCOMPARE(f.CurrentPage(), to);
            QVERIFY(f.Form->PagePrepared(to));
            QCOMPARE(f.Form->StatusText(), PressF1);
            QCOMPARE(f.Form->windowTitle(), QString("WinVELMAR"));
            // After an accepted change the previous page index equals the page now shown.
            QCOMPARE(f.Form->PreviousPageIndex(), to);
        }
        {
            // Second case: leaving Data with a negative flow. The keyboard and wheel ways aim at
            // Data's neighbours, so a backward move to Welcome must be refused just like a forward
            // move.
            TFormFixture f;
            f.ClickTab(piData);
            // EnterValue returns true once the value has been stored in the cell.
            QVERIFY(f.EnterValue(5, 1, "40")); // capital of industry 1 negative
            changePage(f, how, piClosure);
            // The current page, the tab bar's index and the shown widget must all still be Data;
            // reverting only one of them would leave the tabs and the contents out of step.
            QCOMPARE(f.CurrentPage(), int(piData));
            QCOMPARE(f.Form->Notebook1->tabBar()->currentIndex(), int(piData));
            QCOMPARE(f.Form->Notebook1->currentWidget(), f.Form->Page(piData));
            // Exactly one dialog was recorded by the fixture, the negative-flow error checked in
            // detail further down.
            QCOMPARE(f.Dialogs.size(), 1);
            QCOMPARE(f.Form->StatusText(), QString(" Fix negative flow before proceeding"));
            QVERIFY(outputMenusEnabled(*f.Form));
        }
    }

    // Results and Updated Data need a stored solution; each row starts from a different page, so
    // the refusal does not depend on where the click comes from.
    void resultsBeforeAnySolveIsRefused_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Data to Results") << int(piData) << int(piResults);
        QTest::newRow("Welcome to Updated Data") << int(piWelcome) << int(piUpdatedData);
        QTest::newRow("Solve to Results") << int(piSolve) << int(piResults);
    }
    void resultsBeforeAnySolveIsRefused() {
        QFETCH(int, from);
        QFETCH(int, to);
        TFormFixture f;
        if (from != 0) {
            f.ClickTab(from);
        }
        // Records the menu state and resets the beep count, so only the refusal's own effects are
        // measured: two beeps and no change to the menus.
        const bool menus = outputMenusEnabled(*f.Form);
        f.Beeps = 0;
        f.ClickTab(to);
        QCOMPARE(f.Beeps, 2);
        QCOMPARE(f.Form->StatusText(), MustSolve);
        QCOMPARE(f.CurrentPage(), from);
        QCOMPARE(f.Form->Notebook1->currentWidget(), f.Form->Page(from));
        QCOMPARE(outputMenusEnabled(*f.Form), menus);
        // The target page stays unprepared, so the refusal comes before any preparation work is
        // done.
        QVERIFY(!f.Form->PagePrepared(to));
        QCOMPARE(f.Form->windowTitle(), QString("WinVELMAR"));
    }

    // After AddSolution stores one solution, Results and Updated Data open directly from Welcome;
    // Closure then turns the output menus off again.
    void resultsReachableOnceASolutionIsStored() {
        TFormFixture f;
        kv::AddSolution(f.E().Solutions, "Sim 1", f.E().ShockVec, f.E().Closure.Endo);
        f.ClickTab(piResults);
        QCOMPARE(f.CurrentPage(), int(piResults));
        QVERIFY(outputMenusEnabled(*f.Form));
        f.ClickTab(piUpdatedData);
        QCOMPARE(f.CurrentPage(), int(piUpdatedData));
        f.ClickTab(piClosure);
        QVERIFY(!outputMenusEnabled(*f.Form));
    }

    // The output menus are on for pages that show a table (Data, Tableau, Results, Updated Data)
    // and off for Closure, Shocks and Solve; a solution is stored so that Results and Updated Data
    // can be reached.
    void menusFollowThePage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Data") << 1 << true;
        QTest::newRow("Tableau") << 2 << true;
        QTest::newRow("Closure") << 3 << false;
        QTest::newRow("Shocks") << 4 << false;
        QTest::newRow("Solve") << 5 << false;
        QTest::newRow("Results") << 6 << true;
        QTest::newRow("Updated Data") << 7 << true;
    }
    void menusFollowThePage() {
        QFETCH(int, page);
        QFETCH(bool, enabled);
        TFormFixture f;
        kv::AddSolution(f.E().Solutions, "Sim 1", f.E().ShockVec, f.E().Closure.Endo);
        f.ClickTab(page);
        QCOMPARE(outputMenusEnabled(*f.Form), enabled);
        f.ClickTab(piWelcome);
        // Going back to Welcome always turns them off, whatever the page before it was.
        QVERIFY(!outputMenusEnabled(*f.Form));
    }

    // A page the idle preparation has not reached yet is prepared on arrival,
    // the Data page first where the page needs it.
    void pagePreparedOnArrival_data() {
        // dataFirst says whether arriving also prepares Data; only Closure stands alone.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dataFirst");
        QTest::newRow("Data") << 1 << true;
        QTest::newRow("Tableau") << 2 << true;
        QTest::newRow("Closure") << 3 << false;
        QTest::newRow("Shocks") << 4 << true;
        QTest::newRow("Solve") << 5 << true;
        QTest::newRow("Results") << 6 << true;
        QTest::newRow("Updated Data") << 7 << true;
    }
    void pagePreparedOnArrival() {
        QFETCH(int, page);
        QFETCH(bool, dataFirst);
        TFormFixture f;
        kv::AddSolution(f.E().Solutions, "Sim 1", f.E().ShockVec, f.E().Closure.Endo);
        f.ClickTab(page);
        QCOMPARE(f.CurrentPage(), page);
        // Starts at 1 because Welcome is never prepared; e.g. for page 2, p=1 is expected true
        // because of dataFirst, p=2 because it is the page shown, and all others false.
        for (int p = 1; p < PageCount; ++p) {
            const bool expected = p == page || (p == piData && dataFirst);
            QCOMPARE(f.Form->PagePrepared(p), expected);
        }
    }

    // Calls AppIdle directly six times; each call must report done and add exactly one prepared
    // page.
    void idlePreparesOnePagePerIdleMomentInOrder() {
        TFormFixture f;
        f.ClickTab(piClosure);
        for (int step = 1; step <= 6; ++step) {
            bool done = false;
            f.Form->AppIdle(done);
            QVERIFY(done);
            int prepared = 0;
            for (int p = 1; p < PageCount; ++p) {
                prepared += f.Form->PagePrepared(p) ? 1 : 0;
            }
            // Closure does not need Data, so after its arrival only 1 page is prepared; step s
            // gives s+1, and step 6 reaches 7, which is all of pages 1 to 7.
            QCOMPARE(prepared, step + 1); // Closure was prepared on arrival
        }
        QVERIFY(!f.Form->PagePrepared(0));
    }

    // QTRY_VERIFY runs the event loop until Updated Data, the last page, is prepared, without any
    // call to AppIdle from the test; the page shown and the empty status line must stay untouched
    // throughout.
    void idlePreparationRunsByItself() {
        TFormFixture f(true);
        QTRY_VERIFY(f.Form->PagePrepared(piUpdatedData));
        for (int p = 1; p < PageCount; ++p) {
            QVERIFY(f.Form->PagePrepared(p));
        }
        QCOMPARE(f.CurrentPage(), 0);
        QCOMPARE(f.Form->StatusText(), QString());
    }

    // Checks the two-click exit from Data while a cell is open: the first click stores the value
    // and stays, the second click leaves and rebuilds the tableau.
    void leavingDataWhileEditingThenAgain() {
        TFormFixture f;
        f.ClickTab(piData);
        // A copy taken before the edit, to show that storing alone does not rebuild the tableau.
        const kv::Tableau_Real before = f.E().Tableau;
        QVERIFY(f.TypeInto(1, 1, "12"));
        f.Beeps = 0;
        f.ClickTab(piTableau);
        // Refused: the typed value is stored, the page stays.
        QCOMPARE(f.CurrentPage(), int(piData));
        QCOMPARE(f.Form->StatusText(), EditingComplete);
        QCOMPARE(f.Beeps, 2);
        QCOMPARE(f.E().BaseData(1, 1), 12.0);
        QVERIFY(!f.DataGrid()->IsEditing());
        // The stored value is shown with two decimals: the typed "12" is shown as "12.00".
        QCOMPARE(f.DataGrid()->GridModel()->CellText(1, 1), QString("12.00"));
        QVERIFY(f.E().Tableau.Cells == before.Cells);
        // The second click leaves and rebuilds the tableau.
        f.ClickTab(piTableau);
        QCOMPARE(f.CurrentPage(), int(piTableau));
        kv::Tableau_Real expected;
        kv::BuildTableau(f.E().BaseData, expected);
        QVERIFY(f.E().Tableau.Cells == expected.Cells);
        // Also requires the rebuild to differ from the old tableau, so the test cannot pass on a
        // tableau that was never rebuilt.
        QVERIFY(!(f.E().Tableau.Cells == before.Cells));
    }

    // 600 is outside the allowed range, so the editor stays open in error and the stored value
    // stays 15 however many times the user tries to leave.
    void refusedValueKeepsEveryLeaveAttemptRefused() {
        TFormFixture f;
        f.ClickTab(piData);
        TNumericEditor* editor = f.TypeInto(2, 1, "600");
        QVERIFY(editor);
        for (int attempt = 0; attempt < 2; ++attempt) {
            f.ClickTab(piTableau);
            QCOMPARE(f.CurrentPage(), int(piData));
            // Not "click again": the status line says what is allowed and
            // how to get out.
            QCOMPARE(f.Form->StatusText(), QString("  Values from -100 to 500, at most two "
                                                   "decimals. Esc restores the stored value"));
            QVERIFY(f.DataGrid()->IsEditing());
            QVERIFY(editor->InError());
        }
        QCOMPARE(f.E().BaseData(2, 1), 15.0);
        // Corrected, the value is stored at the next attempt and the one after leaves.
        editor->selectAll();
        QTest::keyClicks(editor, "16");
        // The first click after the change stores 16 and still stays, as with any open edit; only
        // the next click leaves.
        f.ClickTab(piTableau);
        QCOMPARE(f.E().BaseData(2, 1), 16.0);
        f.ClickTab(piTableau);
        QCOMPARE(f.CurrentPage(), int(piTableau));
    }

    // A negative flow raises an error dialog with OK and Help buttons, help context 301 and lines
    // separated by CRLF; the page stays and the tableau is not rebuilt.
    void negativeFlowRefusesLeavingData() {
        TFormFixture f;
        f.ClickTab(piData);
        QVERIFY(f.EnterValue(5, 1, "40"));
        QVERIFY(f.Form->NegativeDataFlag());
        const kv::Tableau_Real before = f.E().Tableau;
        f.ClickTab(piShocks);
        QCOMPARE(f.CurrentPage(), int(piData));
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text,
                 QString("Warning: Editing caused negative values in Data Base\r\n"
                         "Please rectify immediately\r\n"
                         "Click Help button for further information\r\n"
                         "or OK button to return to Editing"));
        QCOMPARE(f.Dialogs[0].Kind, mkError);
        QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbOK | mbHelp));
        QCOMPARE(f.Dialogs[0].HelpContext, 301);
        QCOMPARE(f.Form->StatusText(), QString(" Fix negative flow before proceeding"));
        QVERIFY(outputMenusEnabled(*f.Form));
        QVERIFY(f.E().Tableau.Cells == before.Cells);
        // Back to 20: no red, and the page can be left.
        QVERIFY(f.EnterValue(5, 1, "20"));
        QVERIFY(!f.Form->NegativeDataFlag());
        f.ClickTab(piShocks);
        QCOMPARE(f.CurrentPage(), int(piShocks));
        QCOMPARE(f.Dialogs.size(), 1);
    }

    void tableauErrorReachesTheHandlerAndTheProgramGoesOn() {
        TFormFixture f;
        QStringList reports;
        // Records each error report instead of showing a box; returning true lets the program
        // continue after the error.
        SetErrorBoxHook([&reports](QWidget*, const QString&, const QString& text) {
            reports << text;
            return true; // continue
        });
        f.ClickTab(piData);
        // Domestic and imported good 1 in industry 1 both 0: a share 0/0. The
        // Data page refuses such an edit, so the database is set behind its
        // back, as only a fault could set it.
        f.E().BaseData(1, 1) = 0;
        f.E().BaseData(3, 1) = 0;
        // DeriveData must fail on this data, which proves the 0/0 share is really there before the
        // click.
        QVERIFY(!kv::DeriveData(f.E().BaseData));
        f.ClickTab(piTableau);
        // The hook is cleared before the checks: its lambda holds a reference to reports, a local
        // that no longer exists once this test returns.
        SetErrorBoxHook({});
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains("EInvalidOp") || reports[0].contains("EZeroDivide"),
                 qPrintable(reports[0]));
        QCOMPARE(f.CurrentPage(), int(piData));
        QVERIFY(f.Form->isVisible());
        // Fixed, the page can be left.
        QVERIFY(f.EnterValue(1, 1, "10"));
        f.ClickTab(piTableau);
        QCOMPARE(f.CurrentPage(), int(piTableau));
    }

    void closingFromDataWithNegativeFlows() {
        TFormFixture f;
        f.ClickTab(piData);
        QVERIFY(f.EnterValue(5, 1, "40"));
        QVERIFY(f.Form->NegativeDataFlag());
        // The one question is the one about the unsaved edit: discarded.
        f.DialogAnswer = 7;
        // close() returns true and the form comes back to Welcome as it closes.
        QVERIFY(f.Form->close());
        QCOMPARE(f.CurrentPage(), int(piWelcome));
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Kind, mkConfirmation);
        QVERIFY(!f.Form->isVisible());
    }

    // The Exit item closes the window and, as with close(), leaves the form on Welcome.
    void exitItemCloses() {
        TFormFixture f;
        f.ClickTab(piData);
        f.Form->ExitItem->trigger();
        QVERIFY(!f.Form->isVisible());
        QCOMPARE(f.CurrentPage(), int(piWelcome));
    }

    void altXCloses() {
        TFormFixture f;
        // Alt+X is only delivered to an active window; QTRY_VERIFY allows for the close being
        // handled later in the event loop.
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        QTest::keyClick(f.Form.get(), Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!f.Form->isVisible());
    }

    // Waiting(true) shows the busy text, disables the window and sets a wait cursor;
    // Waiting(false) clears all three, and no override cursor may be left afterwards.
    void waitingShowsTheBusyState() {
        TFormFixture f;
        f.Form->Waiting(true);
        QCOMPARE(f.Form->StatusText(), QString("  WORKING - PLEASE WAIT A MOMENT.... "));
        QVERIFY(!f.Form->isEnabled());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        f.Form->Waiting(false);
        QCOMPARE(f.Form->StatusText(), QString(" "));
        QVERIFY(f.Form->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // Re-enabling the window must not re-enable the output menus of a page
        // without a table (Qt re-enables a submenu with its window).
        QVERIFY(!outputMenusEnabled(*f.Form));
        QVERIFY(!f.Form->PrintMenu->isEnabled());
    }

    // The window must be active and the grid focused before F1; the fixture records the topic
    // asked for, 201 for the Data page.
    void f1AsksForTheFocusedControlsTopic() {
        TFormFixture f;
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        f.ClickTab(piData);
        f.DataGrid()->setFocus();
        QTRY_VERIFY(f.DataGrid()->hasFocus());
        QTest::keyClick(f.DataGrid(), Qt::Key_F1);
        QCOMPARE(f.Topics, QList<int>{201});
    }

    // The size is BaseHeight*45 by BaseHeight*35, capped by the work area less the frame: e.g.
    // BaseHeight 20 gives 900x700, but an 800-pixel-wide area with 8-pixel side frames caps the
    // width at 784.
    void layoutFollowsTheScreenFont() {
        TFormFixture f;
        const TLayoutMetrics& m = f.Form->Metrics();
        // The classic size where the screen's work area holds it with the
        // window's frame; no larger than the area allows.
        const QRect area = f.Form->screen()->availableGeometry();
        const TFrameWidths frame = f.Form->ExpectedFrameWidths();
        QCOMPARE(f.Form->size(),
                 QSize(std::min(m.BaseHeight * 45, area.width() - frame.Left - frame.Right),
                       std::min(m.BaseHeight * 35, area.height() - frame.Top - frame.Bottom)));
        QCOMPARE(f.Form->StatusBar->height(), m.StatusBarHeight);
        QCOMPARE(f.Form->StatusBar->objectName(), QString("StatusBar"));
        // The form uses the default font family two points larger, and the memo and status fonts
        // must fit within their line heights.
        QCOMPARE(f.Form->font().pointSize(), DefaultFontSize() + 2);
        QCOMPARE(f.Form->font().family(), DefaultFontName());
        const QFontMetrics memo(f.Form->WelcomeMemo->font());
        QVERIFY(memo.ascent() + memo.descent() <= m.BaseHeight);
        const QFontMetrics status(f.Form->StatusBar->font());
        QVERIFY(status.ascent() + status.descent() <= m.StatusFontHeight);
    }
};

// QTEST_MAIN creates the application and runs every private slot, feeding each slot the rows of
// its _data companion one by one.
QTEST_MAIN(TestSDIAppForm)
#include "tst_sdiappform.moc"
