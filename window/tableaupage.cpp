/*
 * Shows the coefficient matrix in a read-only grid and turns clicks on equation numbers, or picks
 * from a cell's context menu, into requests for the equations window. Each request carries the
 * current count of solutions, so the window can show the latest solution's values. Number cells
 * are right-aligned, and every column gets the same width.
 */
#include "tableaupage.h"

#include "equationsource.h"
#include "experimentdoc.h"

#include <QHeaderView>
#include <QMenu>

TTableauPage::TTableauPage(const TPageContext& context, QWidget* parent)
    : TGridPage({piTableau, QStringLiteral("TableauLabel"), tr("Coefficient Matrix"),
                 QStringLiteral("TableauTable")},
                new TPageTableModel(*context.Doc, kv::chTableau, kv::TableauPageTable), context,
                parent) {
    Grid()->setStatusTip(tr("Use the scrollbars to move through the table"));
    Grid()->verticalHeader()->setStatusTip(
        tr("Click an equation's number to see the equation with its terms"));
    connect(Grid(), &TGrid::LockedCellClick, this, &TTableauPage::TableauTableLockedCellClick);
    connect(Grid(), &TGrid::CellContextMenu, this, &TTableauPage::TableauTableCellContextMenu);
}

void TTableauPage::TableauTableLockedCellClick(int r, int c) {
    // Column 0 holds the equation numbers and row 0 is the heading, so only rows 1..NumEqs name an
    // equation.
    if (c == 0 && r >= 1 && r <= kv::NumEqs) {
        ShowEquation(r);
    }
}

void TTableauPage::TableauTableCellContextMenu(int r, int c, const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("TableauMenu"));
    QAction* equation = nullptr;
    QAction* variable = nullptr;
    // An item is added only for a row or column in range. A right-click on the top-left heading
    // cell therefore adds nothing.
    if (r >= 1 && r <= kv::NumEqs) {
        //: "Equation 5: Export demand for good 1..."
        equation = menu.addAction(
            tr("E&quation %1: %2...")
                .arg(QString::number(r), QString::fromStdString(kv::EquationDocOf(r).Title)));
        equation->setObjectName(QStringLiteral("EquationAction"));
    }
    if (c >= 1 && c <= kv::NumVars) {
        variable =
            menu.addAction(tr("&Equations of %1...").arg(QString::fromStdString(kv::VarName(c))));
        variable->setObjectName(QStringLiteral("VariableEquationsAction"));
    }
    // With no item added there is nothing to offer, so no empty menu appears.
    if (menu.isEmpty()) {
        return;
    }
    QAction* chosen = menu.exec(globalPos);
    // A dismissed menu returns null, and the null check keeps it from matching an action pointer
    // that was never set.
    if (chosen && chosen == equation) {
        ShowEquation(r);
    } else if (chosen && chosen == variable) {
        ShowVariableEquations(c);
    }
}

void TTableauPage::ShowEquation(kv::Equation eq) {
    // Without a handler set by the owner, the click does nothing.
    if (ShowEquations) {
        // The variable field is 0 here, while ShowVariableEquations passes 0 for the equation
        // instead.
        ShowEquations({0, eq, Doc().Experiment().Solutions.Count});
    }
}

void TTableauPage::ShowVariableEquations(kv::Variable v) {
    if (ShowEquations) {
        ShowEquations({v, 0, Doc().Experiment().Solutions.Count});
    }
}

void TTableauPage::PrepareGrid() {
    const TLayoutMetrics& m = Context().Metrics;
    FRight = TCellStyle{};
    FRight.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    Context().ApplyScreenFont(FRight.Font, m.BaseHeight);
    Model()->SetRoleStyle(kv::TCellRole::Number, &FRight);
    // The heading column is included, so all columns are equally wide.
    for (int c = 0; c < Model()->ColCount(); ++c) {
        Grid()->SetColWidth(c, ColumnUnits * m.ColUnit);
    }
}
