// The Tableau page: the 39 by 52 coefficient matrix (TableauPageTable),
// read-only, with the variable names across the top and the equation numbers
// down the left. A click on an equation's number shows the equation in a
// window of its own, with the values of the latest solution; the context menu
// of a cell (the menu key on the current cell) offers its equation and the
// equations of its variable.
#pragma once

#include "equationsdialog.h"
#include "gridpage.h"

#include <functional>

class TTableauPage : public TGridPage {
    Q_OBJECT
public:
    explicit TTableauPage(const TPageContext& context, QWidget* parent = nullptr);

    QLabel* TableauLabel() const { return Panel(); }
    TGrid* TableauTable() const { return Grid(); }
    const TCellStyle& TableauTableRight() const { return FRight; }

    static constexpr int ColumnUnits = 7; // every column, in ColUnit

    // A click on a fixed cell: an equation's number shows the equation.
    void TableauTableLockedCellClick(int r, int c);
    void TableauTableCellContextMenu(int r, int c, const QPoint& globalPos);
    // Equation eq, or the equations of variable v, with the values of the
    // solution stored last (the coefficients alone before any).
    void ShowEquation(kv::Equation eq);
    void ShowVariableEquations(kv::Variable v);
    // Opens the equations window; the main window sets it, tests replace it.
    std::function<void(const TEquationsRequest& request)> ShowEquations;

protected:
    void PrepareGrid() override; // SetUpTableauPage

private:
    TCellStyle FRight;
};
