/*
 * Builds a page of a title panel over a grid showing one page table, the page owning the table's
 * model. Prepare sizes the panel, then builds the grid once through PrepareTableGrid, which calls
 * the page's PrepareGrid inside the grid's update. Later changes of the table's shape arrive
 * through Reshaped and reapply the fixed headings, the row height and the page's column layout.
 */
#include "gridpage.h"

#include "helpcontext.h"

#include <QLabel>
#include <QLayout>

TGridPage::TGridPage(const TGridPageNames& names, TPageTableModel* model,
                     const TPageContext& context, QWidget* parent)
    : TPage(names.Page, context, parent), FModel(model) {
    // With the page as parent, the model is deleted with the page.
    FModel->setParent(this);
    FPanel = MakeTitlePanel(names.Panel, names.Caption);
    FGrid = new TGrid(this);
    FGrid->setObjectName(names.Grid);
    // A screen reader names the grid after the page's heading.
    FGrid->setAccessibleName(names.Caption.trimmed());
    SetHelpContext(FGrid, HelpContext());
    FGrid->SetGridModel(FModel);
    connect(FModel, &TPageTableModel::Reshaped, this, &TGridPage::reshaped);
    StackTitleAndGrid(FPanel, FGrid);
}

bool TGridPage::IsEditing() const {
    // An open editor the user has not typed into does not count as editing.
    return FGrid->HasTypedEdit();
}

bool TGridPage::EndEdit() {
    return FGrid->EndEdit();
}

std::optional<kv::TPageTable> TGridPage::OutputTable() const {
    // A table without a print title gives no output table.
    if (FModel->Table().PrintTitle.isEmpty()) {
        return std::nullopt;
    }
    return FModel->Table();
}

TGridLineStyle TGridPage::GridLines() const {
    TGridLineStyle lines = FGrid->LineStyle();
    lines.Lines = TGridLines::Dotted;
    lines.Outline = TActiveOutline::None;
    return lines;
}

void ApplyFixedHeadings(TGrid& grid, const TPageTableModel& model) {
    const kv::TPageTable& table = model.Table();
    // SetFixed is called only on a real change, so an unchanged table does not disturb the grid.
    if (model.FixedRows() != table.FixedRows || model.FixedCols() != table.FixedCols) {
        grid.SetFixed(table.FixedRows, table.FixedCols);
    }
}

void PrepareTableGrid(TGrid& grid, TPageTableModel& model, const TPageContext& context,
                      const TGridLineStyle& lines, const std::function<void()>& prepare) {
    grid.BeginUpdate();
    grid.SetOptions(context.DataGridOptions(Qt::ScrollBarAsNeeded));
    ApplyFixedHeadings(grid, model);
    grid.SetDefaultRowHeight(context.Metrics.RowHeight);
    prepare();
    // The colours of the base Data grid, when there is one, are applied after prepare.
    if (const TGrid* base = context.BaseDataTable) {
        grid.SetColours(base->Colours());
    }
    grid.SetLineStyle(lines);
    grid.EndUpdate();
    grid.Redraw();
}

void TGridPage::Prepare() {
    SizeTitlePanel(FPanel);
    PrepareTableGrid(*FGrid, *FModel, Context(), GridLines(), [this] { PrepareGrid(); });
    // The title panel's new height takes effect now, not at the next event.
    layout()->activate();
}

void TGridPage::reshaped() {
    // A shape change before Prepare is ignored.
    if (!Prepared()) {
        return; // Prepare lays the grid out as the table is then
    }
    FGrid->BeginUpdate();
    ApplyFixedHeadings(*FGrid, *FModel);
    FGrid->SetDefaultRowHeight(Context().Metrics.RowHeight);
    LayOutColumns();
    FGrid->EndUpdate();
    FGrid->Redraw();
}
