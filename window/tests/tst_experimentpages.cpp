// The Tableau, Closure and Shocks pages in the main window: what they show,
// the exchange of variables between the lists and its effect on the Shocks
// grid, and the shocks the editor takes or refuses.
#include "../../frame/tests/modalwatch.h"
#include "celltext.h"
#include "chartview.h"
#include "colmovedlg.h"
#include "exercisepanel.h"
#include "experimentdoc.h"
#include "experimentfiles.h"
#include "pagesfixture.h"
#include "sensitivitydialog.h"
#include "tabledialog.h"
#include <functional>

#include <QAccessible>
#include <QDockWidget>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

namespace {

// The focusable objects without a name in the accessible tree under top, as
// a screen reader walks it (hidden ones left out): role, class and object name.
QStringList unnamedFocusable(QWidget* top) {
    // Each string collected here describes one focusable object whose trimmed Name is empty. The
    // callers append these strings to their own list and fail with the joined list, so an empty
    // result means the walk found nothing to report.
    QStringList unnamed;
    // The walker is a std::function rather than a plain lambda so that it can call itself for each
    // child. It captures unnamed by reference.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* face,
                                                               int depth) {
        // A missing or invalid interface ends that branch. So does an invisible one, which also
        // skips all of its children. The depth limit of 40 bounds the recursion however deep the
        // tree is.
        if (!face || !face->isValid() || face->state().invisible || depth > 40) {
            return;
        }
        // The Name is trimmed first, so a name made only of spaces is reported like an empty one.
        if (face->state().focusable && face->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* object = face->object();
            // Interfaces need not be backed by a QObject, so the object and its parent are checked
            // for null. Missing parts format as empty strings.
            QObject* parent = object ? object->parent() : nullptr;
            // The entry reads "role", then the numeric role, the class name and the object name,
            // then "in" with the parent's class and object name. This is enough to find the widget
            // in the failure message.
            unnamed << QStringLiteral("role %1 %2 %3 in %4")
                           .arg(int(face->role()))
                           .arg(object ? QString::fromLatin1(object->metaObject()->className())
                                       : QString(),
                                object ? object->objectName() : QString(),
                                parent ? QString::fromLatin1(parent->metaObject()->className()) +
                                             QLatin1Char(' ') + parent->objectName()
                                       : QString());
        }
        // Children are visited in index order, one level deeper each time. This is the order in
        // which a screen reader's tree walk meets them.
        for (int k = 0; k < face->childCount(); ++k) {
            walk(face->child(k), depth + 1);
        }
    };
    // The walk starts from the top widget's own interface at depth 0, so the top widget is checked
    // as well.
    walk(QAccessible::queryAccessibleInterface(top), 0);
    return unnamed;
}

const QString EditingComplete = QStringLiteral(" Editing complete? - click again to confirm ");

// Maps the list positions 0 to count-1 through variableOf and turns each variable number into its
// name with kv::VarName. The result is a list of names in display order that can be compared with
// QCOMPARE.
QStringList listNames(int count, const std::function<int(int)>& variableOf) {
    QStringList names;
    for (int k = 0; k < count; ++k) {
        names << QString::fromStdString(kv::VarName(variableOf(k)));
    }
    return names;
}

// The columns of row y of image that differ from background.
QList<int> inkColumns(const QImage& image, int y0, int y1, QRgb background) {
    // For each x, the rows from y0 up to y1-1 are scanned; y1 is exclusive. The column is recorded
    // at its first differing pixel and the scan then moves on, so each column appears once, in
    // ascending order. A band that matches the background everywhere gives an empty list.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = y0; y < y1; ++y) {
            if (image.pixel(x, y) != background) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

// Each test slot builds its own TPagesFixture, so no edit, exchange or solve carries over from one
// test to the next. The _data slots only fill QTest rows for the slot of the same name.
class TestExperimentPages : public QObject {
    Q_OBJECT

private slots:
    // --- Tableau ------------------------------------------------------------

    void tableauShowsTheCoefficients() {
        // Before the page is checked, the fixture has to reach the Tableau page, which builds the
        // grid.
        TPagesFixture f;
        QVERIFY(f.GoTo(piTableau));
        TTableauPage* page = f.Tableau();
        TGrid* grid = page->TableauTable();
        const TLayoutMetrics& m = f.Form->Metrics();
        QCOMPARE(page->TableauLabel()->text(), QString("Coefficient Matrix"));
        QCOMPARE(page->TableauLabel()->height(), m.PanelHeight);
        // One heading row plus one row per equation gives 40 rows, the last of them numbered "39".
        // One heading column plus one column per variable gives 53 columns.
        QCOMPARE(grid->RowCount(), 40);
        QCOMPARE(grid->ColCount(), 53);
        QCOMPARE(grid->GridModel()->FixedRows(), 1);
        QCOMPARE(grid->GridModel()->FixedCols(), 1);
        QCOMPARE(grid->statusTip(), QString("Use the scrollbars to move through the table"));
        TGridModel* model = grid->GridModel();
        QCOMPARE(model->CellText(0, 0), QString(" "));
        QCOMPARE(model->CellText(0, 1), QString("x(11)3"));
        QCOMPARE(model->CellText(39, 0), QString("39"));
        // This counts the zero coefficients. The check after the loop needs at least one of them,
        // so the blank-cell branch below is actually exercised.
        int blanks = 0;
        for (int r = 1; r <= kv::NumEqs; ++r) {
            for (int c = 1; c <= kv::NumVars; ++c) {
                // Each body cell must show exactly the text kv::TableauCellText builds from the
                // experiment's tableau.
                QCOMPARE(model->CellText(r, c), kv::TableauCellText(f.E().Tableau, r, c));
                blanks += f.E().Tableau(r, c) == 0.0 ? 1 : 0;
                if (f.E().Tableau(r, c) == 0.0) {
                    QCOMPARE(model->CellText(r, c), QString(" "));
                }
            }
        }
        QVERIFY(blanks > 0);
        // Widths and heights are spot-checked on the heading, the first body cell and the last
        // index.
        for (int c : {0, 1, 52}) {
            QCOMPARE(grid->ColWidth(c), 7 * m.ColUnit);
        }
        for (int r : {0, 1, 39}) {
            QCOMPARE(grid->RowHeight(r), m.RowHeight);
        }
        QCOMPARE(model->StyleAt(0, 5).Alignment, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model->StyleAt(7, 0).Alignment, Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(!model->IsEditable(5, 5));
        QCOMPARE(grid->LineStyle().Lines, TGridLines::Dotted);
        QCOMPARE(grid->LineStyle().Outline, TActiveOutline::None);
    }

    void tableauHeadingsStayInViewWhileScrolling() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piTableau));
        TGrid* grid = f.Tableau()->TableauTable();
        // Scrolling to the bottom-right cell (39, 52) has to move both scrollbars. This proves the
        // table overflows the viewport, so the header checks below are meaningful.
        grid->scrollTo(grid->GridModel()->IndexOf(39, 52));
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // The variable names and the equation numbers are still at the edges.
        QVERIFY(grid->horizontalHeader()->isVisible());
        QVERIFY(grid->verticalHeader()->isVisible());
        // After the scroll both headers still sit at the frame's inner edge, where they were
        // before, so they have not scrolled out of view.
        QCOMPARE(grid->verticalHeader()->x(), grid->frameWidth());
        QCOMPARE(grid->horizontalHeader()->y(), grid->frameWidth());
        // The heading cell of the last column has to end inside the viewport once the view is
        // scrolled fully right.
        const QRect last = grid->CellRect(0, 52);
        QVERIFY(last.right() <= grid->viewport()->width());
    }

    void tableauShowsNewCoefficientsOnlyAfterLeavingTheDataPage() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piTableau));
        TGridModel* model = f.Tableau()->TableauTable()->GridModel();
        // Takes a snapshot of every cell, headings included, row by row, so that any change
        // anywhere in the table is detected.
        auto texts = [model] {
            QStringList all;
            for (int r = 0; r <= kv::NumEqs; ++r) {
                for (int c = 0; c <= kv::NumVars; ++c) {
                    all << model->CellText(r, c);
                }
            }
            return all;
        };
        const QStringList before = texts();
        QVERIFY(f.GoTo(piData));
        // After a base-data value changes, the texts must still equal the snapshot while the Data
        // page is current. The tableau is only rebuilt once its page is entered again.
        QVERIFY(f.EnterValue(3, 1, "2"));
        QCOMPARE(texts(), before); // not rebuilt while on the Data page
        QVERIFY(f.GoTo(piTableau));
        // After returning to the page at least one cell differs. Cell (1,1) must match the
        // coefficient recomputed from the changed experiment.
        QVERIFY(texts() != before);
        QCOMPARE(model->CellText(1, 1), kv::TableauCellText(f.E().Tableau, 1, 1));
    }

    // --- Closure ------------------------------------------------------------

    void closureListsAtStart() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* page = f.Closure();
        // At the start there are 39 endogenous and 13 exogenous variables. The item text itself is
        // a single space, so the names are read through EndoListVariable and ExoListVariable
        // instead.
        QCOMPARE(page->EndoListBox()->count(), 39);
        QCOMPARE(page->ExoListBox()->count(), 13);
        QCOMPARE(page->EndoListBox()->item(0)->text(), QString(" "));
        const QStringList endo =
            listNames(kv::NumEndo, [page](int k) { return page->EndoListVariable(k); });
        QCOMPARE(endo.first(), QString("x(11)3"));
        // Strictly increasing variable numbers also mean that no variable appears twice in the
        // list.
        for (int k = 1; k < kv::NumEndo; ++k) { // increasing variable order
            QVERIFY(page->EndoListVariable(k) > page->EndoListVariable(k - 1));
        }
        // The exogenous list is compared in exact order, not as a set.
        QCOMPARE(listNames(kv::NumExo, [page](int k) { return page->ExoListVariable(k); }),
                 (QStringList{"p*(12)", "p*(22)", "t1", "t2", "k1", "k2", "f(31)", "v1", "x(21)4",
                              "cR", "f(11)4", "f(21)4", "phi"}));
        // Both lists start with row 0 current and selected, under single selection. The Exchange
        // button therefore has one variable from each side before the user clicks anything.
        for (QListWidget* list : {page->EndoListBox(), page->ExoListBox()}) {
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(list->item(0)->isSelected());
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        }
        QCOMPARE(page->ClosureEndoLabel()->text(), QString("Endogenous"));
        QCOMPARE(page->ClosureExoLabel()->text(), QString("Exogenous"));
        // remove('&') strips the mnemonic marker wherever it sits in the label.
        QCOMPARE(page->SwapButton()->text().remove('&'), QString(" Exchange"));
        QVERIFY(page->ClosureInstructions()->wordWrap());
        QVERIFY(page->ClosureInstructions()->text().startsWith("Change the closure by exchanging"));
    }

    void closureLayoutAndSplitter() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* page = f.Closure();
        const TLayoutMetrics& m = f.Form->Metrics();
        // Every size is derived from BaseHeight. With a BaseHeight of 20, the instructions panel
        // would be 60 pixels high and the Exchange button 100 pixels wide by 60 high.
        QCOMPARE(page->ItemHeight(), m.BaseHeight);
        QCOMPARE(page->pnlShocksInst()->height(), 3 * m.BaseHeight);
        QCOMPARE(page->SwapButton()->width(), 5 * m.BaseHeight);
        QCOMPARE(page->SwapButton()->height(), page->pnlShocksInst()->height());
        // QRect::right() is inclusive, so a right edge of width-1 puts the button flush against
        // the panel's right side.
        QCOMPARE(page->SwapButton()->geometry().right(), page->pnlShocksInst()->width() - 1);
        QCOMPARE(page->splShocks1()->handleWidth(), 5);
        // The endogenous pane starts at half the page width; a page 800 pixels wide gives 400.
        QCOMPARE(page->pnlShockEndo()->width(), page->width() / 2);
        QCOMPARE(page->EndoListBox()->visualItemRect(page->EndoListBox()->item(0)).height(),
                 m.BaseHeight);

        // The user may drag the splitter; a new page width halves again.
        page->splShocks1()->setSizes({page->width() / 3, page->width() - page->width() / 3 - 5});
        QCOMPARE(page->pnlShockEndo()->width(), page->width() / 3);
        f.Form->resize(f.Form->width() + 100, f.Form->height());
        // Resizing the form is meant to return the split to halves. QTRY_COMPARE keeps polling
        // while the layout settles through the event loop.
        QTRY_COMPARE(page->pnlShockEndo()->width(), page->width() / 2);
    }

    void closureItemsDrawnAtTheirOffsets() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piClosure));
        QListWidget* list = f.Closure()->ExoListBox();
        const int itemHeight = f.Closure()->ItemHeight();
        // The viewport is grabbed into an image so the delegate's painting can be checked pixel by
        // pixel.
        const QImage image = list->viewport()->grab().toImage();
        // Item 1 ("p*(22)"), not selected: name from 3 pixels, description
        // from 3 * ItemHeight (or after the widest name in a wide font),
        // nothing left of 3 pixels.
        const QRect item = list->visualItemRect(list->item(1));
        // The background is sampled just inside the top-right corner of item 1, where no text
        // reaches. It must be the Base colour, which also shows the item is not selected.
        const QRgb background = image.pixel(item.right() - 1, item.top() + 1);
        QCOMPARE(QColor(background), list->palette().color(QPalette::Base));
        // QRect::bottom() is inclusive, so bottom()+1 makes the scanned band cover the item's last
        // row.
        const QList<int> ink = inkColumns(image, item.top(), item.bottom() + 1, background);
        QVERIFY(!ink.isEmpty());
        // The 3 to 5 pixel window allows for the first glyph's side bearing.
        QVERIFY2(ink.first() >= 3 && ink.first() <= 5, qPrintable(QString::number(ink.first())));
        // DescriptionLeft is at least three item heights. With a 4-pixel font every name is
        // narrow, so it comes out exactly 3 * itemHeight, which shows the larger of the two values
        // is taken.
        const int descriptionLeft = TVarListDelegate::DescriptionLeft(list->font(), itemHeight);
        QVERIFY(descriptionLeft >= 3 * itemHeight);
        QFont narrow = list->font();
        narrow.setPixelSize(4);
        QCOMPARE(TVarListDelegate::DescriptionLeft(narrow, itemHeight), 3 * itemHeight);
        // Finds the first inked column at or after descriptionLeft. It must lie within 2 pixels of
        // that offset.
        int description = -1;
        for (int x : ink) {
            if (x >= descriptionLeft) {
                description = x;
                break;
            }
        }
        QVERIFY(description >= descriptionLeft && description <= descriptionLeft + 2);
        // The name ends before the description starts.
        QVERIFY(!ink.contains(descriptionLeft - 1));
        // The selected item 0 is filled with the selection colour.
        const QRect selected = list->visualItemRect(list->item(0));
        // Item 0 is selected from the start, so its empty right edge shows the Highlight colour.
        QCOMPARE(QColor(image.pixel(selected.right() - 1, selected.top() + 1)),
                 list->palette().color(QPalette::Highlight));
    }

    void exchangeMovesVariablesAndTheShocksGrid() {
        TPagesFixture f;
        // x(11)3 is endogenous here. Its stored value is zeroed so that, once it becomes
        // exogenous, its shock cell is expected to read "0.00".
        f.E().ShockVec(kv::FindVariable("x(11)3")) = 0.0;
        // The Shocks page is visited first so that its grid already exists. The test then checks
        // that the grid is rebuilt after the exchange.
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* page = f.Closure();
        page->EndoListBox()->setCurrentRow(0); // "x(11)3"
        page->ExoListBox()->setCurrentRow(12); // "phi"
        QTest::mouseClick(page->SwapButton(), Qt::LeftButton);

        // The exchanged variable takes the exogenous slot at the same position. phi is inserted
        // into the endogenous list at its place in variable order, row 32, and the current row
        // follows it. Neither list changes its count.
        QCOMPARE(kv::VarName(page->ExoListVariable(12)), std::string("x(11)3"));
        QCOMPARE(page->EndoListBox()->currentRow(), 32); // item 33 of 39
        QCOMPARE(kv::VarName(page->EndoListVariable(32)), std::string("phi"));
        QVERIFY(page->EndoListBox()->item(32)->isSelected());
        QCOMPARE(page->ExoListBox()->currentRow(), 12);
        QVERIFY(page->ExoListBox()->item(12)->isSelected());
        QCOMPARE(page->EndoListBox()->count(), 39);
        QCOMPARE(page->ExoListBox()->count(), 13);

        QVERIFY(f.GoTo(piShocks));
        TGridModel* shocks = f.Shocks()->ExoTable()->GridModel();
        // Row 13 of the grid shows exogenous position 13, the last one, because row 0 is the
        // heading. Its text is the name, two spaces, then the description.
        QVERIFY(shocks->CellText(13, 0).startsWith("x(11)3  "));
        QCOMPARE(shocks->CellText(13, 1), QString("0.00"));
    }

    void closureCheckFollowsExchangesAndUndo() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* page = f.Closure();
        QCOMPARE(page->ClosureCheckLabel()->text(), QString("This closure can be solved."));
        QVERIFY(!page->ExplainButton()->isEnabled());

        // Nothing fixes the price level once phi is endogenous against x(11)3.
        QVERIFY(f.Exchange("x(11)3", "phi"));
        // Exchanging x(11)3 and phi makes the closure matrix singular. The label says so and the
        // Explain button becomes enabled.
        QCOMPARE(page->ClosureCheckLabel()->text(),
                 QString("This closure cannot be solved: its matrix is singular."));
        QVERIFY(page->ExplainButton()->isEnabled());
        QTest::mouseClick(page->ExplainButton(), Qt::LeftButton);
        // The fixture records each message dialog; exactly one appears for the explanation.
        QCOMPARE(f.Dialogs.size(), 1);
        const QString text = f.Dialogs[0].Text;
        QCOMPARE(f.Dialogs[0].HelpContext, 302);
        QVERIFY2(text.startsWith("Nothing in this closure fixes the price level"),
                 qPrintable(text));
        // The exchange undoing the student's own comes first, and each listed
        // exchange does make the closure solvable.
        QVERIFY2(text.contains("solvable:\r\n- phi and x(11)3 (undoes your last exchange)\r\n"),
                 qPrintable(text));
        // The exchanges are grouped by the variables made exogenous.
        QVERIFY2(text.contains("\r\n- any of c, p(11)"), qPrintable(text));
        // Each suggested exchange is applied to a copy of the closure. Endogenous position k comes
        // from EndoPos. Exogenous position j comes from a scan of positions 1 to NumExo and stays
        // 0 if the variable is absent. SolveLinearStep must then return false for every cured
        // copy.
        for (const kv::TExchange& x : page->ClosureCheck().FixingExchanges) {
            kv::TClosure cured = f.E().Closure;
            int k = cured.EndoPos(x.Endogenous);
            int j = 0;
            for (int i = 1; i <= kv::NumExo; ++i) {
                j = cured.ExoList(i) == x.Exogenous ? i : j;
            }
            kv::ExchangeVariables(cured, k, j);
            // S is a zero-initialised vector that receives whatever the linear step computes. Only
            // the returned flag is checked.
            kv::Variable_Real S{};
            QVERIFY(!kv::SolveLinearStep(f.E().Tableau, cured, S));
        }

        // Undo with the keyboard: solvable again, nothing to explain.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.Form.get(),
                        Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.GoTo(piClosure));
        QCOMPARE(page->ClosureCheckLabel()->text(), QString("This closure can be solved."));
        QVERIFY(!page->ExplainButton()->isEnabled());
    }

    void exchangeWithoutASelectionDoesNothing() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* page = f.Closure();
        const kv::TClosure before = f.E().Closure;
        // With no exogenous item selected, the Exchange click must leave both the Endo flags and
        // the ExoList of the closure unchanged.
        page->ExoListBox()->clearSelection();
        QTest::mouseClick(page->SwapButton(), Qt::LeftButton);
        QVERIFY(f.E().Closure.Endo == before.Endo);
        QVERIFY(f.E().Closure.ExoList == before.ExoList);
    }

    void variableMadeExogenousAfterASolveShowsItsResult() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        // A -10 shock to t2 solved with method 1 leaves c's ShockVec entry at about -5.1785,
        // checked to within 1e-3.
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(1, "Sim 1");
        QCOMPARE(f.E().Solutions.Count, 1);
        const double c = f.E().ShockVec(kv::FindVariable("c"));
        QVERIFY(std::abs(c + 5.1785) < 1e-3);
        // Once c is exogenous in place of phi, it takes the last shock row, 13. The cell shows the
        // solved value at two decimals, -5.18, rather than zero.
        QVERIFY(f.Exchange("c", "phi"));
        QVERIFY(f.GoTo(piShocks));
        const int row = f.ShockRow("c");
        QCOMPARE(row, 13);
        QCOMPARE(f.Shocks()->ExoTable()->GridModel()->CellText(row, 1), kv::FormatReal(c, 0, 2));
        QCOMPARE(f.Shocks()->ExoTable()->GridModel()->CellText(row, 1), QString("-5.18"));
    }

    // --- Shocks -------------------------------------------------------------

    void shocksGridAtStart() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        TShocksPage* page = f.Shocks();
        TGrid* grid = page->ExoTable();
        TGridModel* model = grid->GridModel();
        const TLayoutMetrics& m = f.Form->Metrics();
        QCOMPARE(page->ExogPanel()->text(), QString("Click on exogenous value to change it."));
        QCOMPARE(page->ExogPanel()->height(), m.PanelHeight);
        // Fourteen rows are one heading row plus the 13 exogenous variables; the two columns are
        // the name and the shock.
        QCOMPARE(grid->RowCount(), 14);
        QCOMPARE(grid->ColCount(), 2);
        QCOMPARE(model->FixedRows(), 1);
        QCOMPARE(model->FixedCols(), 1);
        // ColumnFits checks each column against a width measured in ColUnit multiples: 36 units
        // for the names and 12 for the shocks.
        QVERIFY(TFormFixture::ColumnFits(grid, 0, 36 * m.ColUnit));
        QVERIFY(TFormFixture::ColumnFits(grid, 1, 12 * m.ColUnit));
        QCOMPARE(grid->RowHeight(5), m.RowHeight);
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(grid->LineStyle().Outline, TActiveOutline::SolidWhenFocused);
        QCOMPARE(model->CellText(0, 0), QString("Exogenous Variable "));
        QCOMPARE(model->CellText(0, 1), QString("Shock"));
        QCOMPARE(model->CellText(1, 0), QString("p*(12)  Price of imported good 1, $US"));
        QCOMPARE(model->CellText(1, 1), QString("0.00"));
        // The two styles: names and headings on aqua, the shocks editable.
        for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {13, 0}}) {
            QCOMPARE(model->StyleAt(r, c).Background, QColor(0, 255, 255));
            QCOMPARE(model->StyleAt(r, c).Alignment, Qt::AlignLeft | Qt::AlignVCenter);
            QVERIFY(!model->IsEditable(r, c));
        }
        // Every shock cell from row 1 to row 13 can be edited.
        for (int r = 1; r <= 13; ++r) {
            QVERIFY(model->IsEditable(r, 1));
        }
        // The shock style's range runs from -99 to 500. Entries outside it are refused, as the
        // shockEntries rows show.
        QCOMPARE(model->StyleAt(1, 1).Range.Min, -99.0);
        QCOMPARE(model->StyleAt(1, 1).Range.Max, 500.0);
    }

    // Each row gives the text typed, whether the editor accepts it, and t2's stored value
    // afterwards. A refused entry leaves t2 at its starting 0.0.
    void shockEntries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");
        QTest::newRow("-10") << "-10" << true << -10.0;
        QTest::newRow("-99 lowest") << "-99" << true << -99.0;
        QTest::newRow("500 highest") << "500" << true << 500.0;
        QTest::newRow("2 decimals") << "12.25" << true << 12.25;
        QTest::newRow("-100 refused") << "-100" << false << 0.0;
        QTest::newRow("500.01 refused") << "500.01" << false << 0.0;
        QTest::newRow("lone minus refused") << "-" << false << 0.0;
    }
    void shockEntries() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        const int row = f.ShockRow("t2");
        const int t2 = kv::FindVariable("t2");
        // EnterShock reports acceptance. An accepted value is shown as kv::FormatReal(stored, 0,
        // 2), the same form as "0.00" for zero, and leaving the page then succeeds.
        QCOMPARE(f.EnterShock(row, typed), accepted);
        QCOMPARE(f.E().ShockVec(t2), stored);
        TGrid* grid = f.Shocks()->ExoTable();
        if (accepted) {
            QCOMPARE(grid->GridModel()->CellText(row, 1), kv::FormatReal(stored, 0, 2));
            QVERIFY(f.GoTo(piSolve));
            return;
        }
        // Refused: error colours, still editing, and leaving is refused, the
        // status line saying what is allowed and how to get out, until the
        // value is corrected.
        const QString status =
            "  Values from -99 to 500, at most two decimals. Esc restores the stored value";
        // After a refusal the editor stays open and in its error state, and the status line gives
        // the allowed range and the Esc escape.
        QVERIFY(grid->IsEditing());
        QVERIFY(grid->Editor()->InError());
        QCOMPARE(f.Form->StatusText(), status);
        // Leaving is refused and the status text is unchanged; the beep count is 2 at this point.
        // A second attempt is refused too, and the stored value stays 0.0.
        QVERIFY(!f.GoTo(piSolve));
        QCOMPARE(f.Form->StatusText(), status);
        QCOMPARE(f.Beeps, 2);
        QVERIFY(!f.GoTo(piSolve));
        QCOMPARE(f.E().ShockVec(t2), 0.0);
        // Typing -99 into the still-open editor corrects it. The next GoTo ends the edit and
        // stores -99 but stays on the page, returning false. Only the one after that leaves.
        TNumericEditor* editor = f.TypeIntoGrid(grid, row, 1, "-99");
        QVERIFY(editor);
        QVERIFY(!f.GoTo(piSolve)); // ends the edit, storing -99, and stays once
        QCOMPARE(f.E().ShockVec(t2), -99.0);
        QVERIFY(f.GoTo(piSolve));
    }

    // A click on a shock and typing replace it; a refused keystroke names
    // the Shocks range.
    void clickAShockAndType() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        TGrid* grid = f.Shocks()->ExoTable();
        const int row = f.ShockRow("t2");
        // A click in the centre of the shock cell opens its editor; typing replaces the value, and
        // Return stores -5.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, 1).center());
        f.Type("-5");
        f.Press(Qt::Key_Return);
        QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), -5.0);
        // On the next row, typing "x" is refused. The editor keeps "0.00", there is exactly one
        // beep, since the earlier entry cost none, and the status line names the character and the
        // range.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->CellRect(row + 1, 1).center());
        f.Type("x");
        QCOMPARE(grid->Editor()->text(), QString("0.00"));
        QCOMPARE(f.Beeps, 1);
        QCOMPARE(f.Form->StatusText(),
                 QString("  \"x\" cannot be typed here. Values from -99 to 500, at most two "
                         "decimals"));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab change the page from every page, whatever
    // control of the page has the focus (an open editor included).
    void ctrlTabFromEveryPage_data() {
        // Each page gets two rows, forward and backward. The names array is indexed by page number
        // for readable row titles.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("backwards");
        const char* names[] = {"Welcome", "Data",  "Tableau", "Closure",
                               "Shocks",  "Solve", "Results", "Updated Data"};
        for (int p = 0; p < PageCount; ++p) {
            QTest::newRow(qPrintable(QString("%1, Ctrl+Tab").arg(names[p]))) << p << false;
            QTest::newRow(qPrintable(QString("%1, Ctrl+Shift+Tab").arg(names[p]))) << p << true;
        }
    }
    void ctrlTabFromEveryPage() {
        QFETCH(int, page);
        QFETCH(bool, backwards);
        TPagesFixture f;
        // Solving first gives the Results and Updated Data pages content. The dialogs from the
        // solve are then cleared, so the final check sees only those raised by the page change.
        f.SolveWith(1, "Sim 1"); // the Results and Updated Data pages are reachable
        f.Dialogs.clear();
        QVERIFY(f.GoTo(page));
        // The focus where a click puts it on the page.
        QWidget* target = nullptr;
        // On Data and Shocks the click opens a cell editor, in row 1 or row 2, and target stays
        // null. On the other pages a click at (10,10) in the page's main control places the focus.
        switch (page) {
        case piWelcome:
            target = f.Form->WelcomeMemo->viewport();
            break;
        case piData:
        case piShocks: {
            TGrid* grid = page == piData ? f.DataGrid() : f.Shocks()->ExoTable();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->CellRect(page == piData ? 1 : 2, 1).center());
            QVERIFY(grid->IsEditing());
            break;
        }
        case piTableau:
            target = f.Tableau()->findChild<TGrid*>()->viewport();
            break;
        case piClosure:
            target = f.Closure()->EndoListBox()->viewport();
            break;
        case piSolve:
            target = f.Solve()->SolNameEditBox();
            break;
        case piResults:
            target = f.Results()->ResultsTable()->viewport();
            break;
        case piUpdatedData:
            target = f.Form->tabUpdatedData->Grid()->viewport();
            break;
        }
        if (target) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
        }
        // Before the key is pressed, the focus must lie inside the current page.
        QVERIFY(f.Form->Page(page)->isAncestorOf(QApplication::focusWidget()));
        if (backwards) {
            f.Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            f.Press(Qt::Key_Tab, Qt::ControlModifier);
        }
        // Going backwards adds PageCount-1 instead of subtracting 1, which keeps the modulo
        // non-negative. From page 0 it gives PageCount-1, and from the last page forward it gives
        // 0.
        QCOMPARE(f.CurrentPage(), (page + (backwards ? PageCount - 1 : 1)) % PageCount);
        // An editor holding an unchanged value must not block the switch: no beep and no dialog.
        QCOMPARE(f.Beeps, 0);
        QVERIFY(f.Dialogs.isEmpty());
    }

    // Clicking a value opens its editor; without typing, the next tab click
    // leaves at once and the value stays as it was.
    void anEditorOpenedWithoutTypingHoldsNothing_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Data") << int(piData);
        QTest::newRow("Shocks") << int(piShocks);
    }
    void anEditorOpenedWithoutTypingHoldsNothing() {
        QFETCH(int, page);
        TPagesFixture f;
        QVERIFY(f.GoTo(page));
        TGrid* grid = page == piData ? f.DataGrid() : f.Shocks()->ExoTable();
        // The whole experiment is copied so the data cells and the shocks can be compared after
        // the editor closes.
        const kv::TExperiment before = f.E();
        // Clicking cell (3,1) opens its editor. Leaving for Solve then succeeds at once without a
        // beep, the editor is closed, and it stays closed on return. Neither the data nor the
        // shocks change.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 1).center());
        QVERIFY(grid->IsEditing());
        QVERIFY(f.GoTo(piSolve));
        QCOMPARE(f.Beeps, 0);
        QVERIFY(!grid->IsEditing());
        QVERIFY(f.GoTo(page));
        QVERIFY(!grid->IsEditing());
        QVERIFY(f.E().BaseData.Cells == before.BaseData.Cells);
        QVERIFY(f.E().ShockVec == before.ShockVec);
        // Typed and then restored with Esc counts as not typed either.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 1).center());
        f.Type("7");
        f.Press(Qt::Key_Escape);
        QVERIFY(f.GoTo(piSolve));
        QCOMPARE(f.Beeps, 0);
    }

    // -100 is refused on the Shocks page but accepted here, so each grid keeps its own range.
    void minusHundredAcceptedOnTheDataPage() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piData));
        QVERIFY(f.EnterValue(5, 1, "-100"));
        QCOMPARE(f.E().BaseData(5, 1), -100.0);
    }

    void shocksFollowAnExchangeMadeBeforeAnySolve() {
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        // Row 1 holds p*(12) before the exchange, so the 7.5 goes to that variable.
        QVERIFY(f.EnterShock(1, "7.5"));
        QCOMPARE(f.E().ShockVec(kv::FindVariable("p*(12)")), 7.5);
        // After z1 and p*(12) are exchanged, z1 takes row 1 and shows 0.00. p*(12) keeps its 7.5
        // in ShockVec even though it no longer has a shock row.
        QVERIFY(f.Exchange("z1", "p*(12)"));
        QVERIFY(f.GoTo(piShocks));
        TGridModel* model = f.Shocks()->ExoTable()->GridModel();
        QVERIFY(model->CellText(1, 0).startsWith("z1  "));
        QCOMPARE(model->CellText(1, 1), QString("0.00"));
        // The shock stays with its variable, which is now endogenous.
        QCOMPARE(f.E().ShockVec(kv::FindVariable("p*(12)")), 7.5);
    }

    // --- What a screen reader reads --------------------------------------

    // Every control that takes the focus on every page, the chart beside the
    // Results grid and an open cell editor included, has a name.
    void everyFocusableControlHasAName() {
        // The solve and the chart click make the Results page's chart visible, so it is checked
        // with the grid.
        TPagesFixture f;
        f.SolveWith(1, "Sim 1");
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        QStringList unnamed;
        // A widget is skipped if it is hidden within its window, has no Tab focus or lives in a
        // popup window. Any other widget needs a non-empty trimmed Name. The report gives the
        // widget's class and object name, then its parent's.
        auto check = [&unnamed](QWidget* w) {
            if (!w->isVisibleTo(w->window()) || !(w->focusPolicy() & Qt::TabFocus) ||
                w->window()->windowType() == Qt::Popup) {
                return;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            if (!face || face->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                               w->objectName() + QLatin1Char('/') +
                               QString::fromLatin1(w->parentWidget()->metaObject()->className()) +
                               w->parentWidget()->objectName();
            }
        };
        // Each page is made current first, so its children count as visible to their window.
        for (int page = 0; page < PageCount; ++page) {
            QVERIFY(f.GoTo(page));
            for (QWidget* w : f.Form->Page(page)->findChildren<QWidget*>()) {
                check(w);
            }
        }
        // Also checked are the form's widgets outside the notebook and the notebook's direct
        // children, which no page's findChildren covers.
        for (QWidget* w : f.Form->findChildren<QWidget*>()) {
            if (!f.Form->Notebook1->isAncestorOf(w) || w->parentWidget() == f.Form->Notebook1) {
                check(w);
            }
        }
        // Typing into cell (1,1) leaves its editor open, so the editor widget itself can be
        // checked.
        QVERIFY(f.GoTo(piData));
        QVERIFY(f.TypeInto(1, 1, "12"));
        check(f.DataGrid()->Editor());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // Every page, dialog and window the program opens, opened as the student
    // opens it, walked as a screen reader walks it: no focusable object
    // without a name. (The file dialogs are Qt's own.)
    void everyWindowNamesItsFocusableObjects_data() {
        // Each row's text selects one branch of the slot below.
        QTest::addColumn<QString>("what");
        for (const char* what :
             {"pages", "message dialog", "column dialog", "chart's table", "contributions",
              "convergence", "equations", "sensitivity dialog and window", "exercise dialog",
              "exercise panel", "help window", "about box"}) {
            QTest::newRow(what) << QString::fromLatin1(what);
        }
    }
    void everyWindowNamesItsFocusableObjects() {
        QFETCH(QString, what);
        TPagesFixture f;
        // The main window is activated, and the test waits for it, before any dialog or menu is
        // driven by keys.
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        QVERIFY(f.GoTo(piShocks));
        // A t2 shock solved with method 5 leaves one solution. The Results page's dialogs and
        // menus then have data to show.
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(5, "Sim 1");
        QCOMPARE(f.E().Solutions.Count, 1);
        QStringList unnamed;
        bool walked = false;
        // A modal window: walked when it shows, then closed.
        const auto walkModal = [&] {
            WhenModalShown([&](QWidget* modal) {
                unnamed << unnamedFocusable(modal);
                walked = true;
                modal->close();
            });
        };
        TGrid* results = f.Results()->ResultsTable();
        // The Results grid gets the focus with its active cell at row FindVariable("c"), column 1.
        // A 50 ms timer then picks the popup menu's action by object name and presses Return. The
        // timer is queued before the keyboard context-menu request, which is delivered with
        // sendEvent.
        const auto menuKeyOnResult = [&](const char* action) {
            QVERIFY(f.GoTo(piResults));
            results->setFocus();
            results->SetActiveCell(kv::FindVariable("c"), 1);
            QTimer::singleShot(50, [action] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction* item : menu->actions()) {
                    if (item->objectName() == QLatin1String(action)) {
                        menu->setActiveAction(item);
                        QTest::keyClick(menu, Qt::Key_Return);
                    }
                }
            });
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(results, &menuKey);
        };
        // For pages, the whole form is walked once per page and once more with the chart shown. No
        // modal window is involved, so walked is set directly.
        if (what == "pages") {
            for (int page = 0; page < PageCount; ++page) {
                QVERIFY(f.GoTo(page));
                unnamed << unnamedFocusable(f.Form.get());
            }
            QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
            unnamed << unnamedFocusable(f.Form.get());
            walked = true;
        } else if (what == "message dialog") {
            // The detail hook is reset to an empty function before a second solve, whose message
            // dialog is the one walked.
            SetMessageDialogDetailHook({});
            walkModal();
            f.SolveWith(1, "Sim 2");
        } else if (what == "column dialog") {
            walkModal();
            menuKeyOnResult("ColumnAction");
        } else if (what == "chart's table") {
            QVERIFY(f.GoTo(piResults));
            QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
            walkModal();
            // Alt+T, with the chart focused, opens the chart's table of numbers.
            f.Results()->ResultsChart()->setFocus();
            f.Press(Qt::Key_T, Qt::AltModifier);
        } else if (what == "contributions") {
            walkModal();
            menuKeyOnResult("ContributionsAction");
        } else if (what == "convergence") {
            walkModal();
            menuKeyOnResult("ConvergenceAction");
        } else if (what == "equations") {
            walkModal();
            menuKeyOnResult("EquationsAction");
        } else if (what == "sensitivity dialog and window") {
            QVERIFY(f.GoTo(piSolve));
            // The watchers are nested. The sensitivity dialog is walked, then Space on its Run
            // button starts the run, and a second watcher waits up to 60000 ms for the window that
            // follows. walked is set only after that window has been walked and closed.
            WhenModalShown([&](QWidget* dialog) {
                unnamed << unnamedFocusable(dialog);
                auto* sensitivity = qobject_cast<TSensitivityDialog*>(dialog);
                QVERIFY(sensitivity);
                QTest::keyClick(sensitivity->RunButton(), Qt::Key_Space);
                WhenModalShown(
                    [&](QWidget* window) {
                        unnamed << unnamedFocusable(window);
                        walked = true;
                        window->close();
                    },
                    60000);
            });
            QTest::keyClick(f.Solve()->SensitivityButton(), Qt::Key_Space);
        } else if (what == "exercise dialog") {
            walkModal();
            f.Form->EditExercise1->trigger();
        } else if (what == "exercise panel") {
            // A one-question exercise, a sign question about c, replaces the document state. That
            // shows the exercise dock, which is walked in place with no modal.
            kv::TExercise x;
            x.Title = "T";
            x.Questions = {{"q1", "Up?", kv::TQuestionKind::Sign, kv::FindVariable("c"), 0}};
            kv::TExperimentState state = f.E().State();
            state.Exercise = x;
            f.Form->Doc().Replace(state);
            QVERIFY(f.Form->ExerciseDock->isVisible());
            unnamed << unnamedFocusable(f.Form->ExerciseDock);
            walked = true;
        } else if (what == "help window") {
            // Every tab of the help window is made current in turn and walked, so the controls of
            // each tab are seen while visible. All help windows are closed afterwards.
            HelpSelector::SetTopicHook({});
            f.Form->Contents1->trigger();
            QWidget* help = HelpSelector::HelpWindow();
            QVERIFY(help && help->isVisible());
            auto* tabs = help->findChild<QTabWidget*>(QStringLiteral("HelpTabs"));
            QVERIFY(tabs);
            for (int k = 0; k < tabs->count(); ++k) {
                tabs->setCurrentIndex(k);
                unnamed << unnamedFocusable(help);
            }
            HelpSelector::CloseAll();
            walked = true;
        } else if (what == "about box") {
            walkModal();
            f.Form->About1->trigger();
        }
        // The modal branches set walked from their callbacks, so the test polls for up to 60
        // seconds. It then fails with the joined list if anything unnamed was found.
        QTRY_VERIFY_WITH_TIMEOUT(walked, 60000);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // What a screen reader reads for the cells of the grids and the items of
    // the closure lists: the texts the page shows, with their headings.
    void cellsAndItemsReadWithTheirHeadings() {
        TPagesFixture f;
        f.SolveWith(1, "Sim 1");
        // SetUpPage builds pages 1 to PageCount-1 without visiting them, so every view below has
        // its content.
        for (int page = 1; page < PageCount; ++page) {
            f.Form->SetUpPage(page);
        }
        struct TCase {
            QWidget* View;
            int Row; // the view's own row and column, headings not counted
            int Col;
            QString Name;
            QString Description;
        };
        const QString editable = QStringLiteral("editable");
        // Data cells read their row heading, column heading and value. Editable cells are
        // described as "editable", while totals and headings have no description. A Shocks cell
        // reads its value only.
        const std::vector<TCase> cases = {
            {f.DataGrid(), 1, 1, "Domestic 1, Ind. 1, 10.00", editable},
            {f.DataGrid(), 4, 2, "Imported 2, Ind. 2, 2.00", editable},
            {f.DataGrid(), 10, 4, "Export elasticity of good 1, 2.00", editable},
            {f.DataGrid(), 7, 1, "Totals, Ind. 1, 61.00", QString()},
            {f.DataGrid(), 1, 0, "Domestic 1", QString()},
            {f.Form->tabUpdatedData->Grid(), 1, 1, "Domestic 1, Ind. 1, 10.00", QString()},
            {f.Shocks()->ExoTable(), 0, 0, "0.00", editable},
            {f.Closure()->EndoListBox(), 0, 0, "x(11)3, H'hold demand, dom. good 1", QString()},
        };
        for (const TCase& c : cases) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(c.View);
            QVERIFY(view && view->tableInterface());
            QAccessibleInterface* cell = view->tableInterface()->cellAt(c.Row, c.Col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), c.Name);
            QCOMPARE(cell->text(QAccessible::Description), c.Description);
        }
        // After an exchange the items read the variables they now show.
        QVERIFY(f.Exchange("x(11)3", "t2"));
        QAccessibleInterface* endo =
            QAccessible::queryAccessibleInterface(f.Closure()->EndoListBox());
        QStringList names;
        for (int k = 0; k < kv::NumEndo; ++k) {
            names
                << endo->tableInterface()->cellAt(k, 0)->text(QAccessible::Name).section(',', 0, 0);
        }
        QCOMPARE(names,
                 listNames(kv::NumEndo, [&f](int k) { return f.Closure()->EndoListVariable(k); }));
        QVERIFY(names.contains("t2"));
        // The cell editor says which cell it edits.
        QVERIFY(f.GoTo(piShocks));
        // The open editor's Name joins the trimmed row heading and column heading with ", ".
        TNumericEditor* editor = TPagesFixture::TypeIntoGrid(f.Shocks()->ExoTable(), 1, 1, "5");
        QVERIFY(editor);
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 f.Shocks()->ExoTable()->GridModel()->CellText(1, 0).trimmed() + ", " +
                     f.Shocks()->ExoTable()->GridModel()->CellText(0, 1).trimmed());
    }

    // --- The keyboard alone ------------------------------------------------

    // Tab and Shift+Tab leave every grid, also from an open editor (the value
    // typed is stored); the arrow keys move inside it.
    void tabLeavesEveryGrid_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("editing");
        // Each of the five grid pages gets a Tab row and a Shift+Tab row. Two more rows start with
        // an open editor.
        for (int page : {piData, piTableau, piShocks, piResults, piUpdatedData}) {
            const QString name = QString::number(page);
            QTest::newRow(qPrintable(name + " Tab")) << page << false << false;
            QTest::newRow(qPrintable(name + " Shift+Tab")) << page << true << false;
        }
        QTest::newRow("Data, Tab from the editor") << int(piData) << false << true;
        QTest::newRow("Shocks, Shift+Tab from the editor") << int(piShocks) << true << true;
    }
    void tabLeavesEveryGrid() {
        QFETCH(int, page);
        QFETCH(bool, backwards);
        QFETCH(bool, editing);
        TPagesFixture f;
        f.SolveWith(1, "Sim 1");
        QVERIFY(f.GoTo(page));
        TGrid* grid = f.Form->Page(page)->findChild<TGrid*>();
        QVERIFY(grid);
        grid->setFocus();
        // The active cell is the second row below the headings in the first body column, one
        // column further right on Data.
        const int r = grid->GridModel()->FixedRows() + 1;
        const int c = grid->GridModel()->FixedCols() + (page == piData ? 1 : 0);
        grid->SetActiveCell(r, c);
        // With editing set, typing 7 leaves the editor open. Otherwise, any editor that
        // SetActiveCell opened is ended and the focus returns to the grid.
        if (editing) {
            QVERIFY(TPagesFixture::TypeIntoGrid(grid, r, grid->ActiveCol(), "7"));
        } else if (grid->IsEditing()) {
            grid->EndEdit();
            grid->setFocus();
        }
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == grid);
        // Without an editor, Down has to move exactly one row and keep the focus in the grid.
        if (!editing) {
            f.Press(Qt::Key_Down);
            QCOMPARE(grid->ActiveRow(), r + 1);
            QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == grid);
        }
        f.Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The key must move the focus out of the grid and close any editor. A typed 7 is stored
        // and shown as "7.00".
        QVERIFY2(focus != grid && !grid->isAncestorOf(focus),
                 qPrintable(QString::fromLatin1(focus->metaObject()->className())));
        QVERIFY(!grid->IsEditing());
        if (editing) {
            QCOMPARE(grid->GridModel()->CellText(r, c).trimmed(), QStringLiteral("7.00"));
        }
    }

    // A whole lesson with the keyboard alone, no mouse event on the way: a
    // data cell typed, Ctrl+PgDn through the pages (also from a grid),
    // type-ahead in the closure lists, Enter to exchange, a shock typed in
    // place, Enter on method 5 to solve, the chart and its table (Alt+T), the
    // contributions and the column dialog by the menu key, a column deleted,
    // and the experiment saved by Experiment > Save As.
    void lessonWithTheKeyboardAlone() {
        TPagesFixture f;
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        // Counts mouse presses, releases and double clicks anywhere in the application. Returning
        // false lets every event through. The count must be zero at the end.
        struct TMouseCount : QObject {
            int Events = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                const QEvent::Type t = event->type();
                Events += t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                                  t == QEvent::MouseButtonDblClick
                              ? 1
                              : 0;
                return false;
            }
        } mouse;
        qApp->installEventFilter(&mouse);
        // Presses Tab until the target or one of its children has the focus, at most 40 times. It
        // returns whether the target was reached.
        const auto tabTo = [&f](QWidget* target) {
            for (int i = 0; i < 40 && QApplication::focusWidget() != target &&
                            !target->isAncestorOf(QApplication::focusWidget());
                 ++i) {
                f.Press(Qt::Key_Tab);
            }
            return QApplication::focusWidget() == target ||
                   target->isAncestorOf(QApplication::focusWidget());
        };
        // What the window manager does when a dialog closes (the offscreen
        // platform does not).
        const auto backToTheWindow = [&f] {
            f.Form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        };
        // The menu key, as the platform delivers it: a keyboard context-menu
        // request; then the menu's access key.
        const auto menuKey = [](QWidget* widget, Qt::Key access) {
            bool chosen = false;
            QTimer::singleShot(50, [&chosen, access] {
                QWidget* menu = QApplication::activePopupWidget();
                QVERIFY(menu);
                chosen = true;
                QTest::keyClick(menu, access);
            });
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(widget, &request);
            QVERIFY(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }));
        };
        f.Form->WelcomeMemo->setFocus();
        f.Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.CurrentPage(), int(piData));
        TGrid* data = f.DataGrid();
        QVERIFY(tabTo(data));
        // At most 12 arrow presses per axis bring the active cell to (1,1) from wherever Tab left
        // it.
        for (int i = 0; i < 12 && data->ActiveRow() != 1; ++i) {
            f.Press(data->ActiveRow() > 1 ? Qt::Key_Up : Qt::Key_Down);
        }
        for (int i = 0; i < 12 && data->ActiveCol() != 1; ++i) {
            f.Press(data->ActiveCol() > 1 ? Qt::Key_Left : Qt::Key_Right);
        }
        QCOMPARE(data->ActiveRow(), 1);
        QCOMPARE(data->ActiveCol(), 1);
        f.Type("12");
        f.Press(Qt::Key_Return);
        QCOMPARE(data->GridModel()->CellText(1, 1).trimmed(), QStringLiteral("12.00"));
        for (int page : {piTableau, piClosure}) {
            f.Press(Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(f.CurrentPage(), page);
        }
        QVERIFY(tabTo(f.Closure()->EndoListBox()));
        // Type-ahead with "C" makes c the current endogenous item, and "cR" finds cR in the
        // exogenous list.
        f.Type("C"); // the case as typed first, then any case
        QCOMPARE(f.Closure()->EndoListVariable(f.Closure()->EndoListBox()->currentRow()),
                 kv::FindVariable("c"));
        QVERIFY(tabTo(f.Closure()->ExoListBox()));
        f.Type("cR");
        QCOMPARE(f.Closure()->ExoListVariable(f.Closure()->ExoListBox()->currentRow()),
                 kv::FindVariable("cR"));
        // Return in the exogenous list exchanges the current pair, so cR becomes endogenous and c
        // exogenous.
        f.Press(Qt::Key_Return);
        QVERIFY(f.E().Closure.Endo(kv::FindVariable("cR")));
        QVERIFY(!f.E().Closure.Endo(kv::FindVariable("c")));

        f.Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.CurrentPage(), int(piShocks));
        TGrid* shocks = f.Shocks()->ExoTable();
        QVERIFY(tabTo(shocks));
        // Down moves one shock row at a time until the active row's exogenous variable is t2. The
        // grid row r shows ExoList(r).
        while (f.E().Closure.ExoList(shocks->ActiveRow()) != kv::FindVariable("t2")) {
            const int row = shocks->ActiveRow();
            f.Press(Qt::Key_Down);
            QVERIFY(shocks->ActiveRow() == row + 1);
        }
        f.Type("-10");
        f.Press(Qt::Key_Return);
        QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), -10.0);
        // From the grid, Ctrl+PgDn changes the page as well.
        f.Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.CurrentPage(), int(piSolve));
        QVERIFY(tabTo(f.Solve()->SolveRadio(1)));
        // Four Down presses move the choice from method 1 to method 5.
        for (int k = 2; k <= 5; ++k) {
            f.Press(Qt::Key_Down);
        }
        QVERIFY(f.Solve()->SolveRadio(5)->isChecked());
        // Return solves with method 5. One solution is stored, one dialog reports success and the
        // Results page becomes current.
        f.Press(Qt::Key_Return);
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(int(f.E().Solutions.Items(1).Method), 5);
        QCOMPARE(f.Dialogs.size(), 1);
        QVERIFY(f.Dialogs[0].Text.startsWith(QStringLiteral("Computation Successful")));
        // The solution is shown on the Results page; back for a second one,
        // a column to delete.
        QCOMPARE(f.CurrentPage(), int(piResults));
        // Going back and solving again adds a second solution, giving a column to delete later.
        f.Press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.CurrentPage(), int(piSolve));
        QVERIFY(tabTo(f.Solve()->SolveRadio(5)));
        f.Press(Qt::Key_Return);
        QCOMPARE(f.E().Solutions.Count, 2);

        // The chart and the table of its numbers; the contributions.
        QCOMPARE(f.CurrentPage(), int(piResults));
        QVERIFY(tabTo(f.Results()->ChartButton()));
        f.Press(Qt::Key_Space);
        QVERIFY(f.Results()->ResultsChart()->isVisible());
        QStringList tables;
        // Each table dialog is recorded by its two top-left heading texts joined with "|", then
        // closed with Esc.
        const auto closeTable = [&tables] {
            WhenModalShown([&tables](QWidget* modal) {
                auto* table = qobject_cast<TTableDialog*>(modal);
                QVERIFY(table);
                tables << table->Grid()->GridModel()->CellText(0, 0).trimmed() + QLatin1Char('|') +
                              table->Grid()->GridModel()->CellText(0, 1).trimmed();
                QTest::keyClick(table, Qt::Key_Escape);
            });
        };
        closeTable();
        // Alt+T opens the chart's table; the menu key with C on the results grid opens the
        // contributions table, making two tables.
        f.Press(Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(tables.size(), 1);
        TGrid* results = f.Results()->ResultsTable();
        backToTheWindow();
        QVERIFY(tabTo(results));
        f.Press(Qt::Key_Down);
        closeTable();
        menuKey(results, Qt::Key_C);
        QTRY_COMPARE(tables.size(), 2);
        backToTheWindow();

        // The column dialog on the first solution: Tab to Delete, Space.
        while (results->ActiveCol() > 1) {
            f.Press(Qt::Key_Left);
        }
        bool deleted = false;
        WhenModalShown([&deleted](QWidget* modal) {
            QVERIFY(qobject_cast<TColMoveDlg*>(modal));
            for (int i = 0; i < 8 && QApplication::focusWidget()->objectName() != "DeletetBtn";
                 ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DeletetBtn"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            deleted = true;
        });
        menuKey(results, Qt::Key_M);
        QTRY_VERIFY(deleted);
        QCOMPARE(f.E().Solutions.Count, 1);
        backToTheWindow();

        // Experiment > Save As by its access keys; the file dialog is Qt's
        // own, and gives the name here.
        const QString path = f.Dir.filePath(QStringLiteral("keyboard.kvx"));
        bool typed = false;
        // ChooseFile is replaced so no file dialog appears. It returns the temporary path, and
        // typed becomes true only for a save request.
        f.Form->Files().ChooseFile = [&](bool save, const QString&) {
            typed = save;
            return path;
        };
        // Alt+E opens the Experiment menu and A picks Save As. The file must then exist and the
        // document must no longer be modified.
        f.Press(Qt::Key_E, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
        QTRY_VERIFY(typed);
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(!f.Form->Doc().IsModified());
        // The filter is removed before the counts are checked. No mouse event may have occurred,
        // there must be two tables, and only the two solve dialogs may have appeared.
        qApp->removeEventFilter(&mouse);
        QCOMPARE(mouse.Events, 0);
        QCOMPARE(tables.size(), 2);
        QCOMPARE(f.Dialogs.size(), 2);
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestExperimentPages)
#include "tst_experimentpages.moc"
