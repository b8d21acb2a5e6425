// The grid infrastructure with fixed headings, as the Tableau, Shocks and
// Results pages use it: headings that stay in view, clicks on them, cell
// styles, lines and the numeric editor with another range.
#include "cellcolours.h"
#include "grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// 40 rows by 30 columns; row 0 and column 0 are headings; column 2 edits
// values from -99 to 500.
class TTestModel : public TGridModel {
public:
    // Column 0 gets the left-aligned style with the (0, 255, 255) background, and column 2 gets
    // the editable style with the range -99 to 500. Cell (0, 2) then takes the plain style, so the
    // heading of column 2 stays read-only, which editorRangeComesFromTheCellStyle checks. Values
    // starts at zero, so column 2 first reads "0.00".
    TTestModel() {
        FEdit.Editable = true;
        FEdit.Range = TNumericRange{-99, 500, 2, 7};
        FLeft.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        FLeft.Background = QColor(0, 255, 255);
        SetColumnStyle(0, &FLeft);
        SetColumnStyle(2, &FEdit);
        SetCellStyle(0, 2, &FPlain);
        Values.fill(0.0);
    }
    int RowCount() const override { return 40; }
    int ColCount() const override { return Cols; }
    // The checks run from the most specific case down: the corner, then row 0 as "C<c>", column 0
    // as "R<r>", column 2 as its value with two decimals, and any other cell as "r,c". For example
    // (0, 1) gives "C1", (5, 0) gives "R5" and (3, 4) gives "3,4".
    QString CellText(int r, int c) const override {
        if (r == 0 && c == 0) {
            return QStringLiteral("Corner");
        }
        if (r == 0) {
            return QStringLiteral("C%1").arg(c);
        }
        if (c == 0) {
            return QStringLiteral("R%1").arg(r);
        }
        if (c == 2) {
            return QString::number(Values[static_cast<std::size_t>(r)], 'f', 2);
        }
        return QStringLiteral("%1,%2").arg(r).arg(c);
    }
    // The column is ignored, so every column of row r reads Values[r], the entry SetCellValue
    // writes.
    double CellValue(int r, int) const override { return Values[static_cast<std::size_t>(r)]; }
    // Stores any value and reports success; out-of-range input is stopped by the editor, as the
    // editing tests show.
    bool SetCellValue(int r, int, double v) override {
        Values[static_cast<std::size_t>(r)] = v;
        return true;
    }
    // Public so the tests can read a row's stored value directly; indexed by grid row, heading row
    // 0 included.
    std::array<double, 40> Values{};
    // Changed inside the insert and remove callbacks of columnsComeAndGo, so ColCount matches the
    // grid afterwards.
    int Cols = 30;

private:
    TCellStyle FEdit, FLeft, FPlain;
};

} // namespace

// Each test gets a fresh model and grid from init, so an active cell or open editor never carries
// over to the next test.
class TestGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TGrid> grid;
    std::unique_ptr<TTestModel> model;

private slots:
    // With column 0 at 120 and the rest at 60 the grid is 120 + 29 × 60 = 1860 wide and 40 × 20 =
    // 800 high, far larger than the 400 by 300 window, so both scroll bars appear. Geometry checks
    // need the exposed window, hence the wait.
    void init() {
        model = std::make_unique<TTestModel>();
        grid = std::make_unique<TGrid>();
        grid->SetGridModel(model.get());
        grid->SetFixed(1, 1);
        TGridOptions options;
        options.HorizontalScrollBar = Qt::ScrollBarAsNeeded;
        options.VerticalScrollBar = Qt::ScrollBarAsNeeded;
        grid->SetOptions(options);
        grid->SetLineStyle({TGridLines::Dotted, QColor(128, 128, 128), TActiveOutline::None});
        grid->SetDefaultRowHeight(20);
        for (int c = 0; c < model->ColCount(); ++c) {
            grid->SetColWidth(c, c == 0 ? 120 : 60);
        }
        grid->resize(400, 300);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    // The grid goes first because SetGridModel was given a raw pointer to the model.
    void cleanup() {
        grid.reset();
        model.reset();
    }

    // With one fixed row and column, the item model counts 39 rows and 29 columns and its sections
    // are shifted by one. Horizontal section 0 is grid column 1 ("C1") and vertical section 4 is
    // grid row 5 ("R5"), while IndexOf takes grid coordinates.
    void fixedHeadingsHoldRowZeroAndColumnZero() {
        QVERIFY(grid->horizontalHeader()->isVisible());
        QVERIFY(grid->verticalHeader()->isVisible());
        QCOMPARE(model->rowCount(), 39);
        QCOMPARE(model->columnCount(), 29);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("C1"));
        QCOMPARE(model->headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), QString("R5"));
        QCOMPARE(model->data(model->IndexOf(3, 4), Qt::DisplayRole).toString(), QString("3,4"));
        QCOMPARE(grid->ColWidth(0), 120);
        QCOMPARE(grid->ColWidth(5), 60);
        QCOMPARE(grid->RowHeight(0), 20);
        QCOMPARE(grid->RowHeight(7), 20);
        // Column 0 keeps its own style in the heading.
        QCOMPARE(model->headerData(4, Qt::Vertical, Qt::BackgroundRole).value<QColor>(),
                 QColor(0, 255, 255));
    }

    // After both bars reach their ends, grid cell (1, 1) lies left of the viewport, while the
    // heading cells (0, 5) and (5, 0) stay on the top and left edges.
    void headingsStayInViewWhileScrolling() {
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        QCOMPARE(grid->horizontalHeader()->geometry().top(), 0);
        QCOMPARE(grid->verticalHeader()->geometry().left(), 0);
        // The first data column has scrolled out of view; the headings have not.
        QVERIFY(grid->CellRect(1, 1).right() < 0);
        QCOMPARE(grid->CellRect(0, 5).top(), 0);
        QCOMPARE(grid->CellRect(5, 0).left(), 0);
    }

    // Horizontal section 2 is grid column 3 and vertical section 3 is grid row 4; the +5 offsets
    // put each click inside its section. The signal reports grid (row, column).
    void clicksOnFixedCellsAreReported() {
        QSignalSpy spy(grid.get(), &TGrid::LockedCellClick);
        QHeaderView* top = grid->horizontalHeader();
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                          QPoint(top->sectionViewportPosition(2) + 5, 5));
        QHeaderView* left = grid->verticalHeader();
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                          QPoint(5, left->sectionViewportPosition(3) + 5));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0], (QList<QVariant>{0, 3}));
        QCOMPARE(spy[1], (QList<QVariant>{4, 0}));
    }

    // -100 is one below the minimum of -99, so the editor stays in error, the model keeps 0 and no
    // DoneEdit is sent. -99 itself is stored, DoneEdit reports (3, 2) and the edit ends.
    void editorRangeComesFromTheCellStyle() {
        QSignalSpy done(grid.get(), &TGrid::DoneEdit);
        grid->SetActiveCell(3, 2);
        TNumericEditor* editor = grid->Editor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("0.00"));
        editor->selectAll();
        QTest::keyClicks(editor, "-100");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->InError());
        QCOMPARE(model->Values[3], 0.0);
        QCOMPARE(done.size(), 0);
        editor->selectAll();
        QTest::keyClicks(editor, "-99");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(model->Values[3], -99.0);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QList<QVariant>{3, 2}));
        QVERIFY(!grid->IsEditing());
        // A read-only cell, and the heading of the editable column, open nothing.
        grid->SetActiveCell(3, 3);
        QVERIFY(!grid->IsEditing());
        QVERIFY(!model->IsEditable(0, 2));
    }

    // 501 is one above the maximum of 500, so the move to row 6 is refused and row 4 stays active.
    // With a valid 7 the same move stores 7 first and then goes to row 6.
    void programmaticMoveEndsTheEditFirst() {
        grid->SetActiveCell(4, 2);
        TNumericEditor* editor = grid->Editor();
        editor->selectAll();
        QTest::keyClicks(editor, "501");
        grid->SetActiveCell(6, 2);
        QCOMPARE(grid->ActiveRow(), 4);
        QVERIFY(editor->InError());
        editor->selectAll();
        QTest::keyClicks(editor, "7");
        grid->SetActiveCell(6, 2);
        QCOMPARE(grid->ActiveRow(), 6);
        QCOMPARE(model->Values[4], 7.0);
    }

    // 31 grid columns give 30 item-model columns once the heading column is left out. The new
    // column takes its own width without changing column 29.
    void columnsComeAndGo() {
        model->InsertGridColumns(30, 1, [this] { model->Cols = 31; });
        QCOMPARE(model->columnCount(), 30);
        grid->SetColWidth(30, 77);
        QCOMPARE(grid->ColWidth(30), 77);
        QCOMPARE(grid->ColWidth(29), 60);
        model->RemoveGridColumns(30, 1, [this] { model->Cols = 30; });
        QCOMPARE(model->columnCount(), 29);
    }

    // Samples two pixels inside the cell's top-left corner, clear of the dotted grid lines.
    void paintsWithoutHighlight() {
        // The active cell is drawn in the grid's colours, not the highlight.
        grid->SetActiveCell(5, 4);
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->CellRect(5, 4);
        const QColor inside = image.pixelColor(cell.left() + 2, cell.top() + 2);
        QCOMPARE(inside, grid->Colours().Background);
    }

    // While the grid has the focus its active cell is framed in the
    // palette's text colour, a non-editable cell too; without the focus it
    // is not.
    void focusFramesTheActiveCell() {
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        grid->SetActiveCell(5, 4);
        const QRect cell = grid->CellRect(5, 4);
        const QColor text = grid->palette().color(QPalette::WindowText);
        // Samples one pixel below the middle of the cell's top edge, where the frame lies.
        const auto frame = [&] {
            return grid->viewport()->grab().toImage().pixelColor(cell.center().x(), cell.top() + 1);
        };
        grid->clearFocus();
        QVERIFY(frame() != text);
        // Focus only counts in the active window, so the window is activated and the focus check
        // polls.
        grid->activateWindow();
        grid->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(frame(), text);
        // The frame colour must differ from the cell background by a contrast ratio of at least 3.
        QVERIFY(ContrastRatio(text, grid->CellColours(5, 4).Background) >= 3.0);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
