/*
 * Exposes the page's grid, whose coordinates include the heading row and column, as a Qt table
 * model whose indexes leave the fixed headings out; the fixed row and column reach the view
 * through headerData instead. Both data and headerData turn their index or section back into grid
 * coordinates and answer through cellData, which looks up the cell's style first. A style comes
 * from a single-cell override, else the column's default, else a plain style. SetFixed resets the
 * model because every index shifts by the fixed counts.
 */
#include "gridmodel.h"

double TGridModel::CellValue(int, int) const {
    return 0.0;
}

bool TGridModel::SetCellValue(int, int, double) {
    return false;
}

QColor TGridModel::CellTextColor(int, int, const TCellStyle& style) const {
    return style.TextColor;
}

void TGridModel::SetFixed(int rows, int cols) {
    // Any positive count becomes 1, so SetFixed(3, 0) gives one fixed row and no fixed column; the
    // reset is needed because every model index moves by this offset.
    beginResetModel();
    FFixedRows = rows > 0 ? 1 : 0;
    FFixedCols = cols > 0 ? 1 : 0;
    endResetModel();
}

void TGridModel::SetColumnStyle(int c, const TCellStyle* style) {
    if (c < 0) {
        return;
    }
    // The vector grows with null entries, so columns left between keep no style of their own and
    // StyleAt falls through to the plain style for them.
    if (static_cast<int>(FColumnStyles.size()) <= c) {
        FColumnStyles.resize(static_cast<std::size_t>(c) + 1, nullptr);
    }
    FColumnStyles[static_cast<std::size_t>(c)] = style;
}

void TGridModel::SetCellStyle(int r, int c, const TCellStyle* style) {
    // A null style removes the override, so the column's default shows again.
    if (style) {
        FCellStyles[{r, c}] = style;
    } else {
        FCellStyles.erase({r, c});
    }
}

// A single-cell override comes before the column default, which comes before FPlain; the reference
// returned points at a style the page owns, or at the model's own plain style.
const TCellStyle& TGridModel::StyleAt(int r, int c) const {
    if (auto it = FCellStyles.find({r, c}); it != FCellStyles.end()) {
        return *it->second;
    }
    if (c >= 0 && c < static_cast<int>(FColumnStyles.size()) &&
        FColumnStyles[static_cast<std::size_t>(c)]) {
        return *FColumnStyles[static_cast<std::size_t>(c)];
    }
    return FPlain;
}

void TGridModel::Refresh() {
    const int rows = rowCount();
    const int cols = columnCount();
    // dataChanged covers only the model area; the fixed headings are refreshed through the two
    // headerDataChanged signals below.
    if (rows > 0 && cols > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    }
    if (cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }
    if (rows > 0) {
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
}

void TGridModel::InsertGridColumns(int first, int count, const std::function<void()>& change) {
    // first is a grid column; with a fixed column, inserting at grid column 3 inserts model column
    // 2. change() runs between begin and end so that ColCount() already gives the new count when
    // endInsertColumns is reached.
    const int at = first - FFixedCols;
    beginInsertColumns(QModelIndex(), at, at + count - 1);
    change();
    endInsertColumns();
}

void TGridModel::RemoveGridColumns(int first, int count, const std::function<void()>& change) {
    const int at = first - FFixedCols;
    beginRemoveColumns(QModelIndex(), at, at + count - 1);
    change();
    endRemoveColumns();
}

QModelIndex TGridModel::IndexOf(int r, int c) const {
    // For a fixed heading cell the row or column becomes -1, and index() then gives an invalid
    // index.
    return index(r - FFixedRows, c - FFixedCols);
}

QString TGridModel::CellName(int r, int c) const {
    // With fixed row and column and no headings given, cell (2, 3) is named by the texts of (2, 0)
    // and (0, 3), joined by a comma; blank heading texts are dropped.
    if (QString headings = CellHeadings(r, c); !headings.isEmpty()) {
        return headings;
    }
    QStringList parts;
    if (FFixedCols > 0 && c > 0) {
        parts << CellText(r, 0).trimmed();
    }
    if (FFixedRows > 0 && r > 0) {
        parts << CellText(0, c).trimmed();
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

int TGridModel::rowCount(const QModelIndex& parent) const {
    // The max keeps the count at 0 when the table has fewer rows than fixed ones, e.g. no rows
    // with a fixed row.
    return parent.isValid() ? 0 : std::max(0, RowCount() - FFixedRows);
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, ColCount() - FFixedCols);
}

QVariant TGridModel::cellData(int r, int c, int role) const {
    const TCellStyle& style = StyleAt(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return Supplying() ? QVariant(CellText(r, c)) : QVariant();
    case Qt::EditRole:
        // Only editable cells give an edit value, and none while the model is not supplying.
        return style.Editable && Supplying() ? QVariant(CellValue(r, c)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(static_cast<int>(style.Alignment));
    case Qt::FontRole:
        return style.Font;
    case Qt::ForegroundRole: {
        const QColor color = CellTextColor(r, c, style);
        // An invalid colour gives an empty value, so the view falls back to its palette.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole:
        return style.Background.isValid() ? QVariant(style.Background) : QVariant();
    case Qt::AccessibleTextRole: {
        // A screen reader reads the cell with its headings, where the
        // grid's fixed headings do not give them.
        if (!Supplying()) {
            return {};
        }
        const QString text = CellText(r, c).trimmed();
        const QString headings = CellHeadings(r, c);
        if (headings.isEmpty()) {
            return text.isEmpty() ? QVariant(tr("blank")) : QVariant(text);
        }
        return text.isEmpty() ? headings : headings + QStringLiteral(", ") + text;
    }
    case Qt::AccessibleDescriptionRole: {
        // The note a tooltip shows (a heading's method), and whether the cell
        // is editable: said, not only shown in colour.
        QStringList said;
        if (const QString note = CellNote(r, c); !note.isEmpty()) {
            said << note;
        }
        if (style.Editable) {
            said << tr("editable");
        }
        return said.isEmpty() ? QVariant() : QVariant(said.join(QStringLiteral(", ")));
    }
    default:
        return {};
    }
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    return cellData(GridRow(index), GridCol(index), role);
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && FFixedRows > 0) {
        // Horizontal section 0 is grid column 1 when column 0 is fixed; an orientation without a
        // fixed heading gives nothing.
        return cellData(0, section + FFixedCols, role);
    }
    if (orientation == Qt::Vertical && FFixedCols > 0) {
        return cellData(section + FFixedRows, 0, role);
    }
    return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every valid cell is selectable; only the style's Editable adds editing.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsEditable(GridRow(index), GridCol(index))) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const int r = GridRow(index);
    const int c = GridCol(index);
    bool ok = false;
    // A value that is not a number, a cell that is not editable, or a SetCellValue that stores
    // nothing all leave the model unchanged and emit no dataChanged.
    const double v = value.toDouble(&ok);
    if (!ok || !IsEditable(r, c) || !SetCellValue(r, c, v)) {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}
