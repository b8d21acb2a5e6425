/*
 * A table view that draws every cell itself through PaintCell: the delegate uses it for body
 * cells, the two header views for the fixed heading row and column, and the corner button for cell
 * (0, 0). Grid coordinates (r, c) count the fixed rows and columns, so model indexes pass through
 * GridRow/GridCol, and header sections add FixedRows or FixedCols. One TNumericEditor at a time is
 * recorded in FEditor. EndEdit stores its value only when the editor accepts it, and key, mouse
 * and cell-change paths call EndEdit first and stay where they are when it refuses. Column widths
 * grow to the widest text, are capped by per-column limits, and are refitted on model changes
 * except between BeginUpdate and EndUpdate.
 */
#include "grid.h"

#include "cellcolours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <qdrawutil.h>

// TGridDelegate ----------------------------------------------------------------

TGridDelegate::TGridDelegate(TGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

// Each body cell is filled and lettered by the grid's PaintCell. Dotted lines go on the right and
// bottom edges only, so neighbouring cells share one line. The outlines of the current cell are
// drawn last, on top of the text.
void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const TGridModel* model = FGrid->GridModel();
    if (!model) {
        return;
    }
    const int r = model->GridRow(index);
    const int c = model->GridCol(index);
    const QRect rect = option.rect;
    painter->save();
    FGrid->PaintCell(painter, rect, r, c, false);
    const TGridLineStyle& lines = FGrid->LineStyle();
    if (lines.Lines == TGridLines::Dotted) {
        painter->setPen(QPen(lines.LineColor, 1, Qt::DotLine));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (index == FGrid->currentIndex() && lines.Outline == TActiveOutline::None &&
        FGrid->hasFocus()) {
        // The keyboard's place in a grid that draws no outline of its active
        // cell: a frame in the palette's text colour while the grid has the
        // focus, which reads on every cell background.
        painter->setPen(QPen(FGrid->palette().color(QPalette::WindowText), 2, Qt::SolidLine));
        // Inset by a pixel so the two-pixel pen stays within this cell and is not painted over by
        // its neighbours.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    // The editor counts as the grid's focus, so the outline stays solid while a value is typed;
    // with the focus elsewhere it turns dashed.
    if (index == FGrid->currentIndex() && lines.Outline == TActiveOutline::SolidWhenFocused) {
        const bool focused = FGrid->hasFocus() || (FGrid->Editor() && FGrid->Editor()->hasFocus());
        // Black in a light palette; the palette's text colour in any other.
        painter->setPen(QPen(FGrid->palette().color(QPalette::WindowText), 1,
                             focused ? Qt::SolidLine : Qt::DashLine));
        // Shrunk by one on the right and bottom so a one-pixel pen's far edges land inside rect.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// Returning null opens no editor, for cells whose style is not editable or that the model refuses.
QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    TGridModel* model = FGrid->GridModel();
    const int r = model->GridRow(index);
    const int c = model->GridCol(index);
    const TCellStyle& style = model->StyleAt(r, c);
    if (!style.Editable || model->RefuseEdit(r, c)) {
        return nullptr;
    }
    auto* editor = new TNumericEditor(style.Range, parent);
    const QString name = model->CellName(r, c);
    // A cell without a name is still announced, as "Value".
    editor->setAccessibleName(name.isEmpty() ? tr("Value") : name);
    editor->setFont(style.Font);
    editor->setAlignment(style.Alignment);
    const TCellColours plain = FGrid->EditColours(false);
    const TCellColours error = FGrid->EditColours(true);
    // Both the plain and the error pairs are handed over, so the editor can switch between them
    // without asking the grid.
    editor->SetColours(plain.Background, plain.Text, error.Background, error.Text);
    // Recorded in FEditor so that EndEdit, the key filter and hideEvent can reach the open editor.
    FGrid->editorCreated(editor);
    return editor;
}

// Loads the model's current value; an editor of another kind is left as it is.
void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const TGridModel* model = FGrid->GridModel();
    if (auto* numeric = qobject_cast<TNumericEditor*>(editor)) {
        numeric->SetValue(model->CellValue(model->GridRow(index), model->GridCol(index)));
    }
}

// Stores only when the editor yields a number and the model's setData accepts it. Only then does
// DoneEdit go out through valueStored; otherwise the model keeps its old value.
void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    auto* numeric = qobject_cast<TNumericEditor*>(editor);
    double value = 0;
    if (numeric && numeric->Value(value) && model->setData(index, value, Qt::EditRole)) {
        FGrid->valueStored(index);
    }
}

void TGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    // The editor covers the cell exactly, including its lines.
    editor->setGeometry(option.rect);
}

bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
    // For a numeric editor the base filter never runs, so its own Tab and focus-out handling is
    // replaced by the cases below.
    auto* editor = qobject_cast<TNumericEditor*>(object);
    if (!editor) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Enter and Esc belong to the editor, not to the window's shortcuts.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Accepting the override makes the key arrive as a KeyPress on the editor, where the
            // switch below handles it.
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        // A focus change alone neither stores nor closes the edit.
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores the value and ends the edit; a refused value keeps it open.
        FGrid->EndEdit();
        return true;
    case Qt::Key_Escape: {
        const TGridModel* model = FGrid->GridModel();
        const QModelIndex index = FGrid->currentIndex();
        // Escape puts the model's value back in the editor but keeps the edit open.
        editor->RestoreValue(model->CellValue(model->GridRow(index), model->GridCol(index)));
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab stores the value and leaves the grid, as from any cell; a
        // refused value keeps the edit open.
        if (FGrid->EndEdit()) {
            // The grid loses the focus only after the value has been stored.
            FGrid->leaveByTab(key->key() == Qt::Key_Tab);
        }
        return true;
    default:
        return false;
    }
}

namespace {

// A help event over cell (r, c), shown in the part shown of widget over: the
// whole text as a tooltip when it is cut there, and the cell's note below it;
// no tooltip when the text fits and the cell has no note.
void showCutText(const TGrid* grid, QWidget* over, QEvent* event, int r, int c,
                 const QRect& shown) {
    // The tip starts as the whole text when it is cut, and the note follows after a blank line.
    // For example, with a fitting text and the note "n", the tip is just "n".
    auto* help = static_cast<QHelpEvent*>(event);
    const QString note = grid->GridModel()->CellNote(r, c);
    QString tip = grid->TextFits(r, c, shown) ? QString() : grid->GridModel()->CellText(r, c);
    if (!note.isEmpty()) {
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n\n")) + note;
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        // Ignoring the event tells Qt that no tip was shown here.
        event->ignore();
        return;
    }
    QToolTip::showText(help->globalPos(), tip, over, shown);
}

} // namespace

// TGridHeader ------------------------------------------------------------------

TGridHeader::TGridHeader(Qt::Orientation orientation, TGrid* grid)
    : QHeaderView(orientation, grid), FGrid(grid) {}

// The horizontal header is the heading row, so its sections are all in row 0. The vertical
// header's section i is row i + FixedRows; with one fixed row, section 0 is grid row 1.
int TGridHeader::cellRow(int logicalIndex) const {
    const TGridModel* model = FGrid->GridModel();
    return orientation() == Qt::Horizontal ? 0 : logicalIndex + (model ? model->FixedRows() : 0);
}

// The mirror of cellRow: vertical sections lie in column 0, and horizontal section i is column i +
// FixedCols.
int TGridHeader::cellCol(int logicalIndex) const {
    const TGridModel* model = FGrid->GridModel();
    return orientation() == Qt::Vertical ? 0 : logicalIndex + (model ? model->FixedCols() : 0);
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Empty section rects are skipped.
    if (!rect.isValid()) {
        return;
    }
    painter->save();
    // Headings are drawn by the grid as cells, with the raised frame that the heading flag adds.
    FGrid->PaintCell(painter, rect, cellRow(logicalIndex), cellCol(logicalIndex), true);
    painter->restore();
}

bool TGridHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ContextMenu && FGrid->GridModel()) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        const int logical = logicalIndexAt(menu->pos());
        if (logical >= 0) {
            emit FGrid->CellContextMenu(cellRow(logical), cellCol(logical), menu->globalPos());
        }
        // Consumed even off a section, so the base view shows no menu of its own.
        return true;
    }
    if (event->type() == QEvent::ToolTip && FGrid->GridModel()) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const int logical = logicalIndexAt(at);
        if (logical < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const int position = sectionViewportPosition(logical);
        // The section spans the header's whole thickness and is clipped to the viewport. In that
        // way the cut-text test judges only the part shown.
        const QRect section = orientation() == Qt::Horizontal
                                  ? QRect(position, 0, sectionSize(logical), height())
                                  : QRect(0, position, width(), sectionSize(logical));
        showCutText(FGrid, viewport(), event, cellRow(logical), cellCol(logical),
                    section.intersected(viewport()->rect()));
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// TGrid ------------------------------------------------------------------------

TGrid::TGrid(QWidget* parent) : QTableView(parent), FDelegate(new TGridDelegate(this)) {
    setItemDelegate(FDelegate);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    // No selection: the current index alone marks the active cell.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab and Shift+Tab leave the grid; the arrow keys move inside it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Scrolling moves by whole columns and rows: a column never slides half
    // under the fixed column, nor a row under the fixed row.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    // Fixed-size sections that may shrink to one pixel, with highlighting off so PaintCell alone
    // decides the colours. The headers stay hidden until SetFixed shows them.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setSectionsClickable(true);
        header->hide();
    }
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (FModel) {
            // A click on a heading reports grid coordinates; with one fixed column, section 2 is
            // cell (0, 3).
            emit LockedCellClick(0, section + FModel->FixedCols());
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (FModel) {
            emit LockedCellClick(section + FModel->FixedRows(), 0);
        }
    });
    // The first button child is taken as the table's corner button. It is filtered so that
    // eventFilter paints it and answers it as cell (0, 0).
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->installEventFilter(this);
    }
    FColours.Background = palette().color(QPalette::Button);
    FColours.ActiveBackground = FColours.Background;
    FColours.EditBackground = QColor(0, 255, 255);
    FColours.EditText = QColor(0, 128, 0);
    FColours.ErrorBackground = QColor(255, 0, 0);
    FColours.ErrorText = QColor(0, 0, 0);
    FLines.LineColor = palette().color(QPalette::Dark);
    // Applies the default options, so edit triggers and scroll bars are set before any model
    // arrives.
    SetOptions(FOptions);
    applyPalette();
}

void TGrid::SetGridModel(TGridModel* model) {
    if (FModel) {
        // Every connection from the old model to this grid is dropped, so its signals no longer
        // refit the columns.
        disconnect(FModel, nullptr, this, nullptr);
    }
    FModel = model;
    setModel(model);
    if (model) {
        // New texts may need wider columns.
        const auto fit = [this] { fitColumns(); };
        connect(model, &QAbstractItemModel::dataChanged, this, fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, fit);
        connect(model, &QAbstractItemModel::modelReset, this, fit);
        // A grid that has the focus keeps an active cell when its model
        // changes shape.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (hasFocus()) {
                keepActiveCell();
            }
        });
        connect(model, &QAbstractItemModel::columnsInserted, this, fit);
        connect(model, &QAbstractItemModel::columnsRemoved, this, fit);
    }
}

void TGrid::SetFixed(int rows, int cols) {
    if (FModel) {
        FModel->SetFixed(rows, cols);
    }
    // The horizontal header serves as the heading row and the vertical one as the heading column,
    // each shown only when there is one.
    horizontalHeader()->setVisible(rows > 0);
    verticalHeader()->setVisible(cols > 0);
}

int TGrid::RowCount() const {
    return FModel ? FModel->RowCount() : 0;
}
int TGrid::ColCount() const {
    return FModel ? FModel->ColCount() : 0;
}

void TGrid::SetDefaultRowHeight(int h) {
    verticalHeader()->setDefaultSectionSize(h);
    if (FModel && FModel->FixedRows() > 0) {
        // The heading row follows the default row height as well.
        horizontalHeader()->setFixedHeight(h);
    }
}

void TGrid::SetRowHeight(int r, int h) {
    if (FModel && FModel->IsHeadingRow(r)) {
        horizontalHeader()->setFixedHeight(h);
        return;
    }
    // A body row r is vertical section r - FixedRows; with one fixed row, row 3 is section 2.
    verticalHeader()->resizeSection(r - (FModel ? FModel->FixedRows() : 0), h);
}

int TGrid::RowHeight(int r) const {
    if (FModel && FModel->IsHeadingRow(r)) {
        return horizontalHeader()->height();
    }
    return verticalHeader()->sectionSize(r - (FModel ? FModel->FixedRows() : 0));
}

void TGrid::SetColWidth(int c, int w) {
    if (c < 0) {
        return;
    }
    // The list grows with zeros, and a zero means "not fitted" to fitColumns. A negative column
    // was turned away above.
    if (static_cast<int>(FColWidths.size()) <= c) {
        FColWidths.resize(static_cast<std::size_t>(c) + 1, 0);
    }
    FColWidths[static_cast<std::size_t>(c)] = w;
    int needed = w;
    // During an update the width is applied as given; EndUpdate's fitColumns widens it later. For
    // example, w 40 with texts 30 and 55 pixels wide gives 55, which is then capped by any limit.
    if (FModel && FUpdateDepth == 0) {
        for (int r = 0; r < FModel->RowCount(); ++r) {
            needed = std::max(needed, TextWidth(r, c));
        }
    }
    applyColWidth(c, needed);
}

void TGrid::SetColWidthLimit(int c, int limit) {
    if (c < 0) {
        return;
    }
    if (static_cast<int>(FColLimits.size()) <= c) {
        FColLimits.resize(static_cast<std::size_t>(c) + 1, 0);
    }
    // A limit of zero or less caps nothing.
    FColLimits[static_cast<std::size_t>(c)] = limit;
    fitColumns();
}

void TGrid::applyColWidth(int c, int w) {
    // The cap wins over the text width: needed 80 under a limit of 60 gives 60.
    if (c < static_cast<int>(FColLimits.size()) && FColLimits[static_cast<std::size_t>(c)] > 0) {
        w = std::min(w, FColLimits[static_cast<std::size_t>(c)]);
    }
    // The heading column is the vertical header itself, so its width is the header's.
    if (FModel && FModel->IsHeadingCol(c)) {
        if (verticalHeader()->width() != w) {
            verticalHeader()->setFixedWidth(w);
        }
        return;
    }
    const int section = c - (FModel ? FModel->FixedCols() : 0);
    // Resized only on a change, which spares a layout pass for every row of every refit.
    if (horizontalHeader()->sectionSize(section) != w) {
        horizontalHeader()->resizeSection(section, w);
    }
}

void TGrid::fitColumns() {
    if (!FModel || FUpdateDepth > 0) {
        return;
    }
    // Only columns given a positive width, and present in the model, are fitted; the others keep
    // whatever size they have.
    const int cols = std::min(static_cast<int>(FColWidths.size()), FModel->ColCount());
    for (int c = 0; c < cols; ++c) {
        if (const int w = FColWidths[static_cast<std::size_t>(c)]; w > 0) {
            int needed = w;
            for (int r = 0; r < FModel->RowCount(); ++r) {
                needed = std::max(needed, TextWidth(r, c));
            }
            applyColWidth(c, needed);
        }
    }
}

int TGrid::TextWidth(int r, int c) const {
    // A model that supplies no text needs no width.
    if (!FModel || !FModel->Supplying()) {
        return 0;
    }
    const TCellStyle& style = FModel->StyleAt(r, c);
    const QFontMetrics metrics(style.Font);
    // The margins on both sides and a pixel each for the lines around it.
    return metrics.horizontalAdvance(FModel->CellText(r, c)) + 2 * style.Margin + 2;
}

bool TGrid::TextFits(int r, int c, const QRect& shown) const {
    if (!FModel || !FModel->Supplying()) {
        // Nothing is drawn without supplied text, so nothing is cut.
        return true;
    }
    const TCellStyle& style = FModel->StyleAt(r, c);
    // The same insets as PaintCell, so the tooltip's judgement matches what is drawn.
    const QRect textRect = shown.adjusted(style.Margin, 1, -style.Margin, -1);
    const QString text = FModel->CellText(r, c);
    const QFontMetrics metrics(style.Font);
    if (!style.WordWrap) {
        return metrics.horizontalAdvance(text) <= textRect.width();
    }
    // A very tall frame lets the wrapped text take all the lines it needs. It fits only if both
    // the wrapped width and the wrapped height stay inside the cell.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, textRect.width(), 1 << 20), Qt::TextWordWrap, text);
    return needed.width() <= textRect.width() && needed.height() <= textRect.height();
}

int TGrid::ColWidth(int c) const {
    if (FModel && FModel->IsHeadingCol(c)) {
        return verticalHeader()->width();
    }
    return horizontalHeader()->sectionSize(c - (FModel ? FModel->FixedCols() : 0));
}

void TGrid::SetActiveCell(int r, int c) {
    if (!FModel) {
        return;
    }
    const QModelIndex index = FModel->IndexOf(r, c);
    // Moving to the cell already active, or to none, does nothing, and leaves an edit open.
    if (!index.isValid() || index == currentIndex()) {
        return;
    }
    // An open edit must store its value first; a refused value keeps the current cell.
    if (IsEditing() && !EndEdit()) {
        return;
    }
    setCurrentIndex(index);
}

int TGrid::ActiveRow() const {
    // -1 when there is no model or no current cell.
    return FModel && currentIndex().isValid() ? FModel->GridRow(currentIndex()) : -1;
}

int TGrid::ActiveCol() const {
    return FModel && currentIndex().isValid() ? FModel->GridCol(currentIndex()) : -1;
}

void TGrid::BeginUpdate() {
    // Nested calls are counted. Painting stops at the first one and resumes at the last EndUpdate,
    // and an unmatched EndUpdate is ignored.
    if (FUpdateDepth++ == 0) {
        setUpdatesEnabled(false);
    }
}

void TGrid::EndUpdate() {
    if (FUpdateDepth > 0 && --FUpdateDepth == 0) {
        setUpdatesEnabled(true);
        // Column fits skipped during the update are caught up here.
        fitColumns();
        viewport()->update();
    }
}

void TGrid::Redraw() {
    if (FModel) {
        FModel->Refresh();
    }
    viewport()->update();
}

void TGrid::SetOptions(const TGridOptions& options) {
    FOptions = options;
    EditTriggers triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    if (options.AlwaysEditing) {
        // With AlwaysEditing, moving to a cell opens its editor at once.
        triggers |= CurrentChanged;
    }
    setEditTriggers(triggers);
    setHorizontalScrollBarPolicy(options.HorizontalScrollBar);
    setVerticalScrollBarPolicy(options.VerticalScrollBar);
}

void TGrid::SetColours(const TGridColours& colours) {
    FColours = colours;
    applyPalette();
}

void TGrid::SetLineStyle(const TGridLineStyle& lines) {
    FLines = lines;
    viewport()->update();
}

QColor TGrid::gridBackground() const {
    // An invalid background falls back to the palette's button colour.
    return FColours.Background.isValid() ? FColours.Background : palette().color(QPalette::Button);
}

bool TGrid::isActive(int r, int c) const {
    return FModel && currentIndex().isValid() && FModel->IndexOf(r, c) == currentIndex();
}

TCellColours TGrid::CellColours(int r, int c) const {
    TCellColours colours;
    const QColor paletteText = palette().color(QPalette::WindowText);
    if (!FModel) {
        return {paletteText, gridBackground()};
    }
    const TCellStyle& style = FModel->StyleAt(r, c);
    // Precedence: the cell's own background, else the grid's. The active cell's background
    // overrides both when it is valid.
    QColor background = style.Background.isValid() ? style.Background : gridBackground();
    if (isActive(r, c) && FColours.ActiveBackground.isValid()) {
        background = FColours.ActiveBackground;
    }
    colours.Background = BackgroundFor(background, paletteText);
    QColor text = FModel->CellTextColor(r, c, style);
    // The text colour is chosen against the final background, and the palette's text colour is
    // used when the model gives none.
    colours.Text = ReadableOn(text.isValid() ? text : paletteText, colours.Background);
    return colours;
}

TCellColours TGrid::EditColours(bool error) const {
    const QColor paletteText = palette().color(QPalette::WindowText);
    TCellColours colours;
    colours.Background =
        BackgroundFor(error ? FColours.ErrorBackground : FColours.EditBackground, paletteText);
    colours.Text = ReadableOn(error ? FColours.ErrorText : FColours.EditText, colours.Background);
    return colours;
}

void TGrid::PaintCell(QPainter* painter, const QRect& rect, int r, int c, bool heading) const {
    if (!FModel) {
        return;
    }
    const TCellColours colours = CellColours(r, c);
    painter->fillRect(rect, colours.Background);
    if (heading) {
        // Solid lines with a raised look around a heading.
        qDrawShadePanel(painter, rect, palette(), false, 1);
    }
    // Without supplied text a cell is only its background and frame.
    if (!FModel->Supplying()) {
        return;
    }
    const TCellStyle& style = FModel->StyleAt(r, c);
    painter->setPen(colours.Text);
    painter->setFont(style.Font);
    const QRect textRect = rect.adjusted(style.Margin, 1, -style.Margin, -1);
    // The alignment comes from the style; word wrap is added only for cells that ask for it.
    const int flags = static_cast<int>(style.Alignment) | (style.WordWrap ? Qt::TextWordWrap : 0);
    painter->drawText(textRect, flags, FModel->CellText(r, c));
}

void TGrid::applyPalette() {
    QPalette p = palette();
    // The area past the last cell takes the grid's background.
    p.setColor(QPalette::Base, FColours.Background);
    p.setColor(QPalette::Window, FColours.Background);
    setPalette(p);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

bool TGrid::IsEditing() const {
    return !FEditor.isNull();
}

bool TGrid::HasTypedEdit() const {
    return FEditor && FEditor->isModified();
}

// With no editor open there is nothing to store, so ending succeeds.
bool TGrid::EndEdit() {
    if (!FEditor) {
        return true;
    }
    double value = 0;
    // A value the editor will not accept leaves it open, and the caller keeps its cell.
    if (!FEditor->AcceptValue(value)) {
        return false;
    }
    // Kept locally because closeEditor clears FEditor. commitData runs the delegate's
    // setModelData, which may emit DoneEdit.
    TNumericEditor* editor = FEditor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void TGrid::EditActiveCell() {
    if (currentIndex().isValid() && !IsEditing()) {
        edit(currentIndex());
    }
}

QRect TGrid::CellRect(int r, int c) const {
    if (!FModel) {
        return {};
    }
    if (FModel->IsHeadingRow(r)) {
        const int section = c - FModel->FixedCols();
        const QHeaderView* h = horizontalHeader();
        return {h->sectionViewportPosition(section), 0, h->sectionSize(section), h->height()};
    }
    if (FModel->IsHeadingCol(c)) {
        const int section = r - FModel->FixedRows();
        const QHeaderView* v = verticalHeader();
        return {0, v->sectionViewportPosition(section), v->width(), v->sectionSize(section)};
    }
    return visualRect(FModel->IndexOf(r, c));
}

void TGrid::leaveByTab(bool forward) {
    focusNextPrevChild(forward);
}

void TGrid::editorCreated(TNumericEditor* editor) {
    FEditor = editor;
}

void TGrid::valueStored(const QModelIndex& index) {
    if (FModel) {
        emit DoneEdit(FModel->GridRow(index), FModel->GridCol(index));
    }
}

void TGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Only the recorded editor clears FEditor; another editor closing leaves it set.
    if (editor == FEditor) {
        FEditor = nullptr;
    }
    QTableView::closeEditor(editor, hint);
}

void TGrid::keyPressEvent(QKeyEvent* event) {
    // A modifier pressed in the editor on its way to a shortcut (Ctrl of
    // Ctrl+C) leaves the edit alone.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        event->ignore();
        return;
    default:
        break;
    }
    // Moving to another cell first ends the edit; a refused value keeps the
    // cell (and the key) where they are.
    if (IsEditing() && !EndEdit()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TGrid::mousePressEvent(QMouseEvent* event) {
    // A click while a refused value is open is swallowed, so the edit keeps the focus and its
    // cell.
    if (IsEditing() && !EndEdit()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (IsEditing() && !EndEdit()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// Mouse menus are consumed in viewportEvent, so the menus that reach here are the keyboard's.
void TGrid::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard: the active cell's menu, over the cell.
    if (!FModel) {
        return;
    }
    const int r = ActiveRow();
    const int c = ActiveCol();
    const QModelIndex index = FModel->IndexOf(r, c);
    const QPoint at =
        index.isValid() ? viewport()->mapToGlobal(visualRect(index).center()) : event->globalPos();
    emit CellContextMenu(r, c, at);
}

bool TGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ContextMenu && FModel) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // Keyboard menus fall through to the base view, which hands them to contextMenuEvent.
        if (menu->reason() != QContextMenuEvent::Keyboard) {
            const QModelIndex index = indexAt(menu->pos());
            if (index.isValid()) {
                emit CellContextMenu(FModel->GridRow(index), FModel->GridCol(index),
                                     menu->globalPos());
            }
            // Consumed even over empty space, so no default menu appears.
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip && FModel) {
        const QModelIndex index = indexAt(static_cast<QHelpEvent*>(event)->pos());
        if (index.isValid()) {
            showCutText(this, viewport(), event, FModel->GridRow(index), FModel->GridCol(index),
                        visualRect(index).intersected(viewport()->rect()));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

void TGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // At the end of its range the table view lines the last column (row) up
    // with the far edge, which slides the first one shown half under the
    // fixed column (row). Here the first one shown starts at the edge, and
    // the last ones still fit: the range ends where they do.
    bool moved = false;
    for (auto [bar, header] : {std::pair{horizontalScrollBar(), horizontalHeader()},
                               std::pair{verticalScrollBar(), verticalHeader()}}) {
        if (bar->maximum() > 0 && bar->value() == bar->maximum()) {
            // Scrolling goes by whole items, so the bar's value is the visual index of the first
            // column (row) shown. Its section's start becomes the offset: with columns 50 wide and
            // value 3, the offset is 150.
            const int offset = header->sectionPosition(header->logicalIndex(bar->value()));
            if (header->offset() != offset) {
                header->setOffset(offset);
                moved = true;
            }
        }
    }
    if (moved) {
        // The editor follows its cell after the offset moves.
        updateEditorGeometries();
        viewport()->update();
    }
}

void TGrid::focusInEvent(QFocusEvent* event) {
    // Reached from the keyboard, the grid has an active cell for the arrows
    // to move from and a screen reader to read: the first cell past the
    // headings.
    QTableView::focusInEvent(event);
    // A mouse click sets its own cell, so only other reasons of focus add one.
    if (event->reason() != Qt::MouseFocusReason) {
        keepActiveCell();
    }
}

void TGrid::keepActiveCell() {
    // An existing current cell is kept. Index (0, 0) of the model is the first cell past the
    // headings, and an empty model gets none.
    if (FModel && !currentIndex().isValid() && FModel->rowCount() > 0 &&
        FModel->columnCount() > 0) {
        setCurrentIndex(FModel->index(0, 0));
    }
}

void TGrid::hideEvent(QHideEvent* event) {
    // Leaving the page closes an editor that was opened and not typed into;
    // there is nothing to store.
    if (!event->spontaneous() && FEditor && !FEditor->isModified()) {
        // Closed without commitData, so the model is not touched.
        closeEditor(FEditor, QAbstractItemDelegate::NoHint);
    }
    QTableView::hideEvent(event);
}

bool TGrid::eventFilter(QObject* object, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(object);
    // Only this grid's own corner button is handled, and only once there is a model.
    if (corner && corner->parent() == this && FModel) {
        if (event->type() == QEvent::Paint) {
            // The corner is cell (0, 0) when both headings are fixed.
            QPainter painter(corner);
            PaintCell(&painter, corner->rect(), 0, 0, true);
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            showCutText(this, corner, event, 0, 0, corner->rect());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // The corner counts as a heading, so its click is reported like the headers' and
            // consumed.
            emit LockedCellClick(0, 0);
            return true;
        }
    }
    return QTableView::eventFilter(object, event);
}
