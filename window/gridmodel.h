// The data of a grid of the main window's pages (grid.h): the cell texts, the
// values of editable cells and the cell styles, addressed (row, column) from 0
// with row 0 and column 0 holding the headings.
#pragma once

#include "numericeditor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// How a cell is drawn, and whether it opens the numeric editor.
struct TCellStyle {
    Qt::Alignment Alignment = Qt::AlignRight | Qt::AlignVCenter;
    int Margin =
        1;      // pixels between the text and the cell's left and right edges (1 above and below)
    QFont Font; // set with ApplyScreenFont by the page
    QColor TextColor;  // invalid: the window-text colour
    QColor Background; // invalid: the grid's background
    bool WordWrap = false;
    bool Editable = false;
    TNumericRange Range; // the editor's range, for editable cells
};

// The grid's data: a page derives one model per kind of grid and supplies the
// cell texts and, for editable cells, the values.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Grid coordinates, headings included.
    virtual int RowCount() const = 0;
    virtual int ColCount() const = 0;
    virtual QString CellText(int r, int c) const = 0;
    // The value an editable cell edits.
    virtual double CellValue(int r, int c) const;
    // Stores an accepted value; false when the cell takes no value.
    virtual bool SetCellValue(int r, int c, double value);
    // The text colour of a cell: the style's, unless the page overrides it.
    virtual QColor CellTextColor(int r, int c, const TCellStyle& style) const;
    // A note shown in the cell's tooltip (below its text where that is cut);
    // empty for none.
    virtual QString CellNote(int, int) const { return {}; }
    // The headings a screen reader says before a cell's text, "Domestic 1,
    // Ind. 1"; empty where the grid's fixed headings say it already.
    virtual QString CellHeadings(int, int) const { return {}; }
    // What a screen reader calls cell (r, c) and its editor: the headings
    // above, else the texts of its fixed row and column headings.
    QString CellName(int r, int c) const;
    // While false the grid shows nothing (the page is being built).
    virtual bool Supplying() const { return true; }
    // An editable cell that may not be edited now: the model says why (the
    // window shows it) and returns true, and no editor opens.
    virtual bool RefuseEdit(int, int) { return false; }

    // Row 0 and column 0 as fixed headings (0 or 1 each).
    void SetFixed(int rows, int cols);
    int FixedRows() const { return FFixedRows; }
    int FixedCols() const { return FFixedCols; }
    // Whether row r or column c is a fixed heading.
    bool IsHeadingRow(int r) const { return FFixedRows > 0 && r == 0; }
    bool IsHeadingCol(int c) const { return FFixedCols > 0 && c == 0; }

    // Cell styles: a column's default, and overrides of single cells. The
    // styles belong to the page and must outlive the model.
    void SetColumnStyle(int c, const TCellStyle* style);
    void SetCellStyle(int r, int c, const TCellStyle* style);
    virtual const TCellStyle& StyleAt(int r, int c) const;
    bool IsEditable(int r, int c) const { return StyleAt(r, c).Editable; }

    // Every cell may have changed: redraw all of them.
    void Refresh();
    // The column count changes: change() alters what ColCount() returns.
    void InsertGridColumns(int first, int count, const std::function<void()>& change);
    void RemoveGridColumns(int first, int count, const std::function<void()>& change);

    // Between model indexes and grid coordinates.
    QModelIndex IndexOf(int r, int c) const;
    int GridRow(const QModelIndex& index) const { return index.row() + FFixedRows; }
    int GridCol(const QModelIndex& index) const { return index.column() + FFixedCols; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant cellData(int r, int c, int role) const;

    int FFixedRows = 0;
    int FFixedCols = 0;
    std::vector<const TCellStyle*> FColumnStyles;
    std::map<std::pair<int, int>, const TCellStyle*> FCellStyles;
    TCellStyle FPlain;
};
