// The grids of the main window's pages: a table view over one model per kind
// of grid. Cells are addressed (row, column) from 0, row 0 and column 0
// holding the headings; the texts come from the page's cell-text rule. A grid
// may keep row 0 and column 0 fixed (in view while the rest scrolls), draws
// its cells in named cell styles, never highlights its active cell, and edits
// numeric cells in place with TNumericEditor. It scrolls by whole rows and
// columns, keeps every column as wide as its widest text, shows a text that
// is cut in the view as a tooltip, and draws every text readable on its
// background in the palette of the desktop.
#pragma once

#include "gridmodel.h"
#include "numericeditor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// The grid's colours and lines.
enum class TGridLines { None, Dotted };
enum class TActiveOutline { None, SolidWhenFocused };

struct TGridColours {
    QColor Background;       // cells and the empty area beyond them
    QColor ActiveBackground; // the active cell (not highlighted)
    QColor EditBackground;   // a cell being edited
    QColor EditText;
    QColor ErrorBackground; // the editor showing a refused value
    QColor ErrorText;
};

struct TGridLineStyle {
    TGridLines Lines = TGridLines::None;
    QColor LineColor;
    TActiveOutline Outline = TActiveOutline::None;
};

struct TGridOptions {
    bool AlwaysEditing = true; // an editable cell opens its editor when it becomes active
    Qt::ScrollBarPolicy HorizontalScrollBar = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy VerticalScrollBar = Qt::ScrollBarAsNeeded;
};

// The colours a cell's text and background are drawn in.
struct TCellColours {
    QColor Text;
    QColor Background;
};

class TGrid;

// A fixed heading row or column: its cells drawn as the grid draws them, on
// a raised panel.
class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    TGridHeader(Qt::Orientation orientation, TGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    // The grid cell of a section.
    int cellRow(int logicalIndex) const;
    int cellCol(int logicalIndex) const;

    TGrid* FGrid;
};

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridDelegate(TGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TGrid* FGrid;
};

class TGrid : public QTableView {
    Q_OBJECT
public:
    explicit TGrid(QWidget* parent = nullptr);

    void SetGridModel(TGridModel* model);
    TGridModel* GridModel() const { return FModel; }

    // Fixed heading row and column (0 or 1 each), shown as raised headings
    // that stay in view.
    void SetFixed(int rows, int cols);

    int RowCount() const;
    int ColCount() const;
    void SetDefaultRowHeight(int h);
    void SetRowHeight(int r, int h);
    int RowHeight(int r) const;
    // Column c at least w pixels wide, and wider where a text of the column
    // needs it; kept so while the texts change.
    void SetColWidth(int c, int w);
    int ColWidth(int c) const;
    // Column c at most limit pixels wide (0: no limit), also where its texts
    // would need more: they are cut, and their tooltips show them whole.
    void SetColWidthLimit(int c, int limit);
    // The width cell (r, c) needs to show its whole text on one line.
    int TextWidth(int r, int c) const;
    // Whether the text of cell (r, c) shows whole in the part shown of it.
    bool TextFits(int r, int c, const QRect& shown) const;

    // The active cell. An open edit ends first; while its value is refused
    // the active cell stays.
    void SetActiveCell(int r, int c);
    int ActiveRow() const;
    int ActiveCol() const;

    // Suspends and resumes drawing while the grid is configured.
    void BeginUpdate();
    void EndUpdate();
    // Redraws every cell from the model.
    void Redraw();

    void SetOptions(const TGridOptions& options);
    const TGridOptions& Options() const { return FOptions; }
    void SetColours(const TGridColours& colours);
    const TGridColours& Colours() const { return FColours; }
    void SetLineStyle(const TGridLineStyle& lines);
    const TGridLineStyle& LineStyle() const { return FLines; }

    // The colours cell (r, c) is drawn in now (the active cell included), and
    // those of the editor, plain or showing a refused value: the styles'
    // colours, a fixed background given way where the palette's text would
    // not read on it, and every text at least MinTextContrast against its
    // background.
    TCellColours CellColours(int r, int c) const;
    TCellColours EditColours(bool error) const;

    // Draws cell (r, c) into rect: its background and its text; a heading
    // on a raised panel.
    void PaintCell(QPainter* painter, const QRect& rect, int r, int c, bool heading) const;

    // Editing.
    bool IsEditing() const;
    // An editor is open and the user has typed into it since it opened (or
    // since Esc restored the stored value).
    bool HasTypedEdit() const;
    TNumericEditor* Editor() const { return FEditor; }
    // Ends the edit keeping the typed value: an accepted value is stored (and
    // DoneEdit follows); a refused one shows the error colours and the cell
    // stays in editing. True when no edit is left open.
    bool EndEdit();
    // Opens the editor of the active cell when it is editable.
    void EditActiveCell();

    // The rectangle of cell (r, c) in the viewport's coordinates (fixed cells
    // in their heading's coordinates).
    QRect CellRect(int r, int c) const;

signals:
    // An edit ended with its value stored in the model.
    void DoneEdit(int r, int c);
    // A click on a fixed cell.
    void LockedCellClick(int r, int c);
    // The context menu asked for over cell (r, c) (the active cell when asked
    // from the keyboard), to be shown at globalPos.
    void CellContextMenu(int r, int c, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The first cell past the headings becomes active where none is.
    void keepActiveCell();
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* object, QEvent* event) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TGridDelegate;
    void editorCreated(TNumericEditor* editor);
    // Moves the focus to the next (previous) control after the grid.
    void leaveByTab(bool forward);
    void valueStored(const QModelIndex& index);
    void applyPalette();
    void applyColWidth(int c, int w);
    // Every column at the width it asks for and its texts need.
    void fitColumns();
    QColor gridBackground() const;
    bool isActive(int r, int c) const;

    TGridModel* FModel = nullptr;
    TGridDelegate* FDelegate;
    QPointer<TNumericEditor> FEditor;
    TGridOptions FOptions;
    TGridColours FColours;
    TGridLineStyle FLines;
    int FUpdateDepth = 0;
    std::vector<int> FColWidths; // the widths asked for; 0: none
    std::vector<int> FColLimits; // the widths not to exceed; 0: none
};
