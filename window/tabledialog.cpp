/*
 * Shows a kv::TPageTable in a grid through its own table model, styles the cells, and offers
 * Print, Save, Copy, Close and Help. Print, Save and Copy call the matching TOutputCommands method
 * inside WithTable, with this table passed to it. The window sizes itself to its columns within
 * the screen. SetTable can later swap in another table with the same grid and styles. The
 * destructor clears the style pointers the model holds before those members go.
 */
#include "tabledialog.h"

#include "gridpage.h"
#include "helpcontext.h"
#include "helpselector.h"
#include "outputcommands.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

TTableDialog::TTableDialog(const kv::TPageTable& table, int helpContext, TOutputCommands& output,
                           const TPageContext& context, QWidget* parent)
    : QDialog(parent), FOutput(output), FContext(context) {
    setObjectName(QStringLiteral("TableDialog"));
    setWindowTitle(table.PrintTitle);
    SetHelpContext(this, helpContext);

    FModel = new TPageTableModel(table, this);
    FGrid = new TGrid(this);
    FGrid->setObjectName(QStringLiteral("TableGrid"));
    FGrid->setAccessibleName(table.PrintTitle);
    SetHelpContext(FGrid, helpContext);
    FGrid->SetGridModel(FModel);

    const TLayoutMetrics& m = context.Metrics;
    TGridLineStyle lines = FGrid->LineStyle();
    lines.Lines = TGridLines::Dotted;
    lines.Outline = TActiveOutline::SolidWhenFocused;
    PrepareTableGrid(*FGrid, *FModel, context, lines, [&] {
        FNumber = TCellStyle{};
        context.ApplyScreenFont(FNumber.Font, m.BaseHeight);
        // Name cells copy the number style, so both use the same font and differ only in
        // alignment.
        FName = FNumber;
        FName.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        FModel->SetRoleStyle(kv::TCellRole::Number, &FNumber);
        FModel->SetRoleStyle(kv::TCellRole::Title, &FNumber);
        FModel->SetRoleStyle(kv::TCellRole::Name, &FName);
        FGrid->SetColWidth(0, NameColumnUnits * m.ColUnit);
        // Column 0 holds the names, and columns 1..Cols-1 hold numbers.
        for (int c = 1; c < table.Cols; ++c) {
            FGrid->SetColWidth(c, NumberColumnUnits * m.ColUnit);
        }
    });

    auto* buttons = new QDialogButtonBox(this);
    auto* print = addButton(tr("&Print..."), "PrintButton"); // untranslated: object name
    auto* save = addButton(tr("&Save..."), "SaveButton");    // untranslated: object name
    auto* copy = addButton(tr("&Copy"), "CopyButton");       // untranslated: object name
    auto* close = addButton(tr("Close"), "CloseButton");     // untranslated: object name
    auto* help = addButton(tr("Help"), "HelpButton");        // untranslated: object name
    buttons->addButton(print, QDialogButtonBox::ActionRole);
    buttons->addButton(save, QDialogButtonBox::ActionRole);
    buttons->addButton(copy, QDialogButtonBox::ActionRole);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    connect(print, &QPushButton::clicked, this,
            [this] { runOnTable(&TOutputCommands::File_PrintClick); });
    connect(save, &QPushButton::clicked, this,
            [this] { runOnTable(&TOutputCommands::Save1Click); });
    connect(copy, &QPushButton::clicked, this,
            [this] { runOnTable(&TOutputCommands::Copy1Click); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // helpContext is captured by value because the constructor's parameter is gone by the time
    // Help is clicked.
    connect(help, &QPushButton::clicked, this,
            [helpContext] { HelpSelector::ShowTopic(helpContext); });
    // Ctrl+C copies the table, as on the pages; F1 opens the topic through the
    // program's help contexts, like every window.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    // Ctrl+C clicks the Copy button, so it runs exactly the button's path.
    connect(copyKey, &QShortcut::activated, copy, &QPushButton::click);

    FLayout = new QVBoxLayout(this);
    FLayout->addWidget(FGrid, 1);
    FLayout->addWidget(buttons);

    // As wide as the table where the screen allows, and about as high as the
    // main window's pages.
    const QRect area = ScreenArea();
    // The width is capped at 90 % of the screen area and the height at 80 %. For example, with 20
    // rows of 20 pixels on a 1920×1080 area, the height is min(480, 864) = 480.
    resize(std::min(FittingWidth(), area.width() * 9 / 10),
           std::min(m.RowHeight * (table.Rows + 4), area.height() * 8 / 10));
    // Every button has autoDefault off, so Enter closes the window rather than printing.
    close->setDefault(true);
    FGrid->setFocus();
}

TTableDialog::~TTableDialog() {
    // The grid may still ask for its cells' styles while the window closes;
    // these styles go first.
    FModel->SetRoleStyle(kv::TCellRole::Number, nullptr);
    FModel->SetRoleStyle(kv::TCellRole::Title, nullptr);
    FModel->SetRoleStyle(kv::TCellRole::Name, nullptr);
}

int TTableDialog::FittingWidth() const {
    // Beside the columns: the grid's frame and vertical scroll bar and the
    // window's margins.
    const QMargins margins = FLayout->contentsMargins();
    // For example, margins of 9 and 9, a frame of 1 and a scroll bar of 16 give 9+9+2+16+4 = 40
    // before the columns are added.
    int width = margins.left() + margins.right() + 2 * FGrid->frameWidth() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FGrid) + 4;
    for (int c = 0; c < FGrid->ColCount(); ++c) {
        width += FGrid->ColWidth(c);
    }
    return width;
}

QRect TTableDialog::ScreenArea() const {
    // With no parent the primary screen is used, and with no screen at all a fixed 1024×768 area
    // is assumed.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TTableDialog::SetTable(const kv::TPageTable& table) {
    setWindowTitle(table.PrintTitle);
    FGrid->setAccessibleName(table.PrintTitle);
    FModel->SetTable(table);
    // The headings are reapplied because the model's table changed.
    ApplyFixedHeadings(*FGrid, *FModel);
}

void TTableDialog::runOnTable(void (TOutputCommands::*command)()) {
    // The lambda captures the output and the command, not this, and WithTable runs it with the
    // dialog's table.
    TOutputCommands& output = FOutput;
    output.WithTable(Table(), [&output, command] { (output.*command)(); });
}

QPushButton* TTableDialog::addButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Read out as its caption without the mnemonic and the dots.
    button->setAccessibleName(
        QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    button->setAutoDefault(false);
    return button;
}
