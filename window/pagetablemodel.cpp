/*
 * Serves a page table's description as a grid model. A model built over a document takes the
 * description at construction and again whenever one of the given change bits fires; one built
 * from a table keeps it until SetTable. StyleAt picks a style by the cell's role and falls back to
 * the base style.
 */
#include "pagetablemodel.h"

#include "experimentdoc.h"

TPageTableModel::TPageTableModel(TExperimentDoc& doc, unsigned parts, TDescribe describe,
                                 QObject* parent)
    : TGridModel(parent), FDoc(&doc), FDescribe(std::move(describe)),
      FTable(FDescribe(doc.Experiment())) {
    doc.OnChange(this, parts, [this] { this->describe(); });
}

TPageTableModel::TPageTableModel(kv::TPageTable table, QObject* parent)
    : TGridModel(parent), FTable(std::move(table)) {}

void TPageTableModel::SetTable(kv::TPageTable table) {
    beginResetModel();
    FTable = std::move(table);
    endResetModel();
}

void TPageTableModel::SetRoleStyle(kv::TCellRole role, const TCellStyle* style) {
    FRoleStyles[static_cast<std::size_t>(role)] = style;
}

const TCellStyle& TPageTableModel::StyleAt(int r, int c) const {
    // FRoleStyles starts all null, so a role never given a style through SetRoleStyle falls back
    // to the base style.
    if (const TCellStyle* style = FRoleStyles[static_cast<std::size_t>(FTable.RoleAt(r, c))]) {
        return *style;
    }
    return TGridModel::StyleAt(r, c);
}

void TPageTableModel::describe() {
    kv::TPageTable table = FDescribe(FDoc->Experiment());
    // Compared before table is moved into FTable below, after which the old size is gone.
    const bool reshaped = table.Rows != FTable.Rows || table.Cols != FTable.Cols ||
                          table.FixedRows != FTable.FixedRows ||
                          table.FixedCols != FTable.FixedCols;
    // The view is told of a new size while the model changes to it: the
    // size first, then the rest of the description.
    if (table.Cols > FTable.Cols) {
        InsertGridColumns(FTable.Cols, table.Cols - FTable.Cols, [&] { FTable.Cols = table.Cols; });
    } else if (table.Cols < FTable.Cols) {
        RemoveGridColumns(table.Cols, FTable.Cols - table.Cols, [&] { FTable.Cols = table.Cols; });
    }
    // A new row count resets the whole model; with equal rows the cells are replaced and Refresh
    // redraws them.
    if (table.Rows != FTable.Rows) {
        beginResetModel();
        FTable = std::move(table);
        endResetModel();
    } else {
        FTable = std::move(table);
    }
    Refresh();
    if (reshaped) {
        emit Reshaped();
    }
}
