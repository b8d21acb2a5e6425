/*
 * Implements the shared parts of a page: the context's font and grid-option helpers, the page's
 * identity taken from its page-table row, preparation that runs once, and a title panel above a
 * grid. A page makes the panel with MakeTitlePanel, sizes it with SizeTitlePanel and stacks it
 * over its grid with StackTitleAndGrid.
 */
#include "page.h"

#include "helpcontext.h"
#include "screenfont.h"

#include <QLabel>
#include <QVBoxLayout>

void TPageContext::ApplyScreenFont(QFont& font, int cellHeight) const {
    ::ApplyScreenFont(font, static_cast<quint16>(cellHeight), ScreenFontName);
}

TGridOptions TPageContext::DataGridOptions(Qt::ScrollBarPolicy scrollBars) const {
    // With no Data grid in the context, default options take its place; only the scroll-bar
    // policies are changed in either case.
    TGridOptions options = BaseDataTable ? BaseDataTable->Options() : TGridOptions{};
    options.HorizontalScrollBar = scrollBars;
    options.VerticalScrollBar = scrollBars;
    return options;
}

TPage::TPage(TPageIndex page, const TPageContext& context, QWidget* parent)
    : QWidget(parent), FPage(page), FContext(context) {
    setObjectName(QString::fromLatin1(PageRule(page).ObjectName));
    SetHelpContext(this, HelpContext());
}

void TPage::SetUp() {
    if (FPrepared) {
        return;
    }
    // The flag is set only after Prepare returns, so Prepared() is false while the page is still
    // building.
    Prepare();
    FPrepared = true;
}

QLabel* TPage::MakeTitlePanel(const QString& objectName, const QString& caption) {
    auto* panel = new QLabel(caption, this);
    panel->setObjectName(objectName);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

void TPage::SizeTitlePanel(QLabel* panel) const {
    panel->setFixedHeight(FContext.Metrics.PanelHeight);
    QFont font = panel->font();
    FContext.ApplyScreenFont(font, FContext.Metrics.PanelFontHeight);
    panel->setFont(font);
}

void TPage::StackTitleAndGrid(QWidget* panel, QWidget* grid) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    // A stretch factor of 1 gives the grid all the height that the fixed-height panel leaves.
    layout->addWidget(grid, 1);
}
