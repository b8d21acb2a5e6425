// A table in a window of its own, for the explanations of a solution: the
// grid of the table with Print, Save and Copy through the main window's
// output commands, as on the pages, and Close and Help.
#pragma once

#include "page.h"
#include "pagetablemodel.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;
class TOutputCommands;

class TTableDialog : public QDialog {
    Q_OBJECT
public:
    // The window's caption is the table's print title.
    TTableDialog(const kv::TPageTable& table, int helpContext, TOutputCommands& output,
                 const TPageContext& context, QWidget* parent = nullptr);
    ~TTableDialog() override;

    TGrid* Grid() const { return FGrid; }
    const kv::TPageTable& Table() const { return FModel->Table(); }

    static constexpr int NameColumnUnits = 29;  // as the Results page's variable column
    static constexpr int NumberColumnUnits = 9; // at least; wider where a text needs it

protected:
    // Shows table instead (Print, Save and Copy write it from now on) under
    // its print title as the caption.
    void SetTable(const kv::TPageTable& table);
    TPageTableModel* Model() const { return FModel; }
    // The window's controls from top to bottom: the grid, then the buttons.
    // A derived window inserts its own above the grid.
    QVBoxLayout* ContentLayout() const { return FLayout; }
    const TPageContext& Context() const { return FContext; }
    // The main window's print, save and copy, which this window's use.
    TOutputCommands& Output() const { return FOutput; }
    // The width that shows every column whole, with the grid's frame and
    // scroll bar and the window's margins.
    int FittingWidth() const;
    // The part of the screen windows may take.
    QRect ScreenArea() const;

private:
    QPushButton* addButton(const QString& caption, const char* name);
    // Runs an output command of the main window on this window's table.
    void runOnTable(void (TOutputCommands::*command)());

    TOutputCommands& FOutput;
    const TPageContext& FContext;
    QVBoxLayout* FLayout;
    TPageTableModel* FModel;
    TGrid* FGrid;
    TCellStyle FNumber;
    TCellStyle FName;
};
