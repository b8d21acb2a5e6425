/*
 * Maps each row of the shocks table to an exogenous variable through the closure's ExoList, and
 * reads and writes that variable's shock in the document. The page wraps the model in a grid,
 * gives name cells and shock cells their styles, and sets the two column widths. Every edit first
 * passes the document's lock check for shocks, and only then is the shock stored.
 */
#include "shockspage.h"

#include "experimentdoc.h"

// TShocksGridModel -------------------------------------------------------------

TShocksGridModel::TShocksGridModel(TExperimentDoc& doc, QObject* parent)
    : TPageTableModel(doc, kv::chClosure | kv::chShocks, kv::ShocksPageTable, parent) {}

// Row 0 is the heading. Rows 1..NumExo map through ExoList, and any other row gives 0, which the
// other methods read as no variable.
int TShocksGridModel::VariableOfRow(int r) const {
    return r >= 1 && r <= kv::NumExo ? Doc().Experiment().Closure.ExoList(r) : 0;
}

// Only column 1 holds a shock, so the name column and the heading row read as 0.0.
double TShocksGridModel::CellValue(int r, int c) const {
    const int v = VariableOfRow(r);
    return c == 1 && v != 0 ? Doc().Experiment().ShockVec(v) : 0.0;
}

// The checks short-circuit, so the lock is consulted only for a real shock cell. A refused edit
// returns false and leaves ShockVec unchanged.
bool TShocksGridModel::SetCellValue(int r, int c, double value) {
    const int v = VariableOfRow(r);
    if (c != 1 || v == 0 || Doc().RefuseLocked(kv::chShocks)) {
        return false;
    }
    Doc().SetShock(v, value);
    return true;
}

// Asks only the lock, whatever the row and column.
bool TShocksGridModel::RefuseEdit(int, int) {
    return Doc().RefuseLocked(kv::chShocks);
}

// TShocksPage ------------------------------------------------------------------

TShocksPage::TShocksPage(const TPageContext& context, QWidget* parent)
    : TGridPage({piShocks, QStringLiteral("ExogPanel"),
                 tr("Click on exogenous value to change it."), QStringLiteral("ExoTable")},
                new TShocksGridModel(*context.Doc), context, parent) {}

TGridLineStyle TShocksPage::GridLines() const {
    TGridLineStyle lines = TGridPage::GridLines();
    lines.Outline = TActiveOutline::SolidWhenFocused;
    return lines;
}

void TShocksPage::PrepareGrid() {
    const TLayoutMetrics& m = Context().Metrics;
    // ExogVarTCString: the variables and the headings, on aqua.
    FVarString = TCellStyle{};
    FVarString.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    FVarString.Background = QColor(0, 255, 255);
    Context().ApplyScreenFont(FVarString.Font, m.BaseHeight);
    // ShockField: the shock, edited in place with 2 decimals in the range of a
    // shock.
    FShockField = TCellStyle{};
    FShockField.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    FShockField.Background = palette().color(QPalette::Button);
    FShockField.Editable = true;
    // Limits come from ShockRange, with 2 decimals.
    FShockField.Range = TNumericRange{kv::ShockRange.Min, kv::ShockRange.Max, 2, 7};
    Context().ApplyScreenFont(FShockField.Font, m.BaseHeight);
    // The model keeps the addresses of these styles, which is why they are members of the page and
    // not locals.
    Model()->SetRoleStyle(kv::TCellRole::Name, &FVarString);
    Model()->SetRoleStyle(kv::TCellRole::Entry, &FShockField);
    // For example, 36 units for the names and 12 for the shock, each multiplied by ColUnit.
    Grid()->SetColWidth(0, VarColumnUnits * m.ColUnit);
    Grid()->SetColWidth(1, ShockColumnUnits * m.ColUnit);
}
