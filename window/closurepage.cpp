/*
 * Shows the closure as two lists, endogenous beside exogenous, and lets the student pick one
 * variable from each list and exchange them with the Exchange button or the Enter key. The lists'
 * items carry only a blank text, and TVarListDelegate paints each row's name and description
 * straight from the document's current closure. The delegates hold a reference to the page's
 * FItemHeight, so the row height that Prepare sets reaches both lists at once. Document change
 * notices rename the items for screen readers, repaint both lists, select the exchanged pair and
 * refresh the line saying whether the closure can be solved. Prepare fills the lists; until it
 * runs they have no items.
 */
#include "closurepage.h"

#include "closureexplanation.h"
#include "experimentdoc.h"
#include "focusstyle.h"
#include "helpcontext.h"
#include "modeltext.h"
#include "workarea.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <vector>

// TVarListDelegate -------------------------------------------------------------

TVarListDelegate::TVarListDelegate(std::function<int(int)> variableOf, const int& itemHeight,
                                   QObject* parent)
    : QStyledItemDelegate(parent), FVariableOf(std::move(variableOf)), FItemHeight(itemHeight) {}

// Draws the name 3 px in from the left, then the description in a column that DescriptionLeft
// computes and that is cached until the font or the shared item height changes.
void TVarListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int v = FVariableOf(index.row());
    // Rows outside the closure's range get 0 from the row-to-variable function and are left
    // unpainted.
    if (v < 1 || v > kv::NumVars) {
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    // Items span the list's width, so the item's left is the list's left edge.
    const int left = rect.left();
    painter->save();
    // The clip keeps a long description from spilling onto the neighbouring rows.
    painter->setClipRect(rect);
    painter->fillRect(rect, palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // QRect::right() is left + width - 1, so the + 1 gives the width from left + 3 to the row's
    // right edge inclusive.
    painter->drawText(QRect(left + 3, rect.top(), rect.right() - left - 3 + 1, rect.height()),
                      flags, QString::fromStdString(kv::VarName(v)));
    // DescriptionLeft measures every variable name, so its result is cached and measured again
    // only when the font or the shared height differs from the last measure.
    if (FMeasuredHeight != FItemHeight || FMeasuredFont != option.font) {
        FMeasuredFont = option.font;
        FMeasuredHeight = FItemHeight;
        FDescriptionLeft = DescriptionLeft(option.font, FItemHeight);
    }
    const int descLeft = left + FDescriptionLeft;
    painter->drawText(
        QRect(descLeft, rect.top(), std::max(0, rect.right() - descLeft + 1), rect.height()), flags,
        kv::TranslatedWord(kv::VarDesc(v)));
    DrawFocusFrame(painter, option, rect,
                   palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter->restore();
}

// The column starts at least three item heights in, or further right: past the widest name plus
// the 3 px inset and a gap of a third of the item height (at least 2). With itemHeight 16 and a
// widest name of 70 px, the result is max(48, 3 + 70 + 5) = 78.
int TVarListDelegate::DescriptionLeft(const QFont& font, int itemHeight) {
    // With a wide screen font the names would run into the descriptions.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int v = 1; v <= kv::NumVars; ++v) {
        widest =
            std::max(widest, metrics.horizontalAdvance(QString::fromStdString(kv::VarName(v))));
    }
    return std::max(3 * itemHeight, 3 + widest + std::max(2, itemHeight / 3));
}

// Every row has the page's current FItemHeight and the view's width. The index is ignored because
// the lists use uniform item sizes.
QSize TVarListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), FItemHeight};
}

// TClosurePage -----------------------------------------------------------------

TClosurePage::TClosurePage(const TPageContext& context, QWidget* parent)
    : TPage(piClosure, context, parent) {
    // The instructions and the Exchange button across the bottom.
    FInstPanel = new QWidget(this);
    FInstPanel->setObjectName(QStringLiteral("pnlShocksInst"));
    FInstructions = new QLabel(tr("Change the closure by exchanging variables between endogenous "
                                  "and exogenous lists. Select a variable from each list and "
                                  "click 'Exchange'."),
                               FInstPanel);
    FInstructions->setObjectName(QStringLiteral("ClosureInstructions"));
    FInstructions->setWordWrap(true);
    //: The access key (Alt+G) differs from the menu bar's and from Explain's.
    FSwapButton = new QPushButton(tr(" Exchan&ge"), FInstPanel);
    FSwapButton->setObjectName(QStringLiteral("SwapButton"));
    FSwapButton->setAccessibleName(tr("Exchange"));
    FSwapButton->setStatusTip(
        tr(" Exchanges selected variables between endogenous and exogenous lists"));
    SetHelpContext(FSwapButton, HelpContext());
    auto* instLayout = new QHBoxLayout(FInstPanel);
    instLayout->setContentsMargins(0, 0, 0, 0);
    instLayout->setSpacing(0);
    instLayout->addWidget(FInstructions, 1);
    instLayout->addWidget(FSwapButton);
    connect(FSwapButton, &QPushButton::clicked, this, &TClosurePage::ExchangeClick);

    // The two lists, side by side with a splitter between them.
    auto makeSide = [this](const char* panelName, const char* labelName, const QString& caption,
                           const char* listName, const QString& hint, QLabel*& label,
                           QListWidget*& list) {
        // The panel is created without a parent; the splitter takes ownership of it when it is
        // added below.
        auto* panel = new QWidget;
        panel->setObjectName(QString::fromLatin1(panelName));
        label = new QLabel(caption, panel);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        list = new QListWidget(panel);
        list->setObjectName(QString::fromLatin1(listName));
        list->setStatusTip(hint);
        // The list is announced by its caption, and its description is the hint without the hint's
        // leading space.
        list->setAccessibleName(label->text());
        list->setAccessibleDescription(list->statusTip().trimmed());
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        // No horizontal scroll bar is needed, because the delegate clips each row's text to the
        // row.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SetHelpContext(list, HelpContext());
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(label);
        layout->addWidget(list, 1);
        return panel;
    };
    FEndoPanel = makeSide("pnlShockEndo", "ClosureEndoLabel", tr("Endogenous"), "EndoListBox",
                          tr("Click to choose endogenous variable to become exogenous"), FEndoLabel,
                          FEndoList);
    FExoPanel = makeSide("pnlShocksExo", "ClosureExoLabel", tr("Exogenous"), "ExoListBox",
                         tr("Click to choose exogenous variable to become endogenous"), FExoLabel,
                         FExoList);
    // The delegate takes FItemHeight by reference, so the height that Prepare sets later applies
    // without replacing the delegate. Its parent, the list, owns it.
    FEndoList->setItemDelegate(new TVarListDelegate([this](int k) { return EndoListVariable(k); },
                                                    FItemHeight, FEndoList));
    // The filters route typed characters to typeAhead, because the items' own blank texts would
    // defeat the list's built-in search.
    FEndoList->installEventFilter(this);
    FExoList->installEventFilter(this);
    FExoList->setItemDelegate(
        new TVarListDelegate([this](int k) { return ExoListVariable(k); }, FItemHeight, FExoList));
    // The lists draw the closure as it is now; after an exchange, its undo
    // or its redo both lists select the two variables exchanged.
    FShownClosure = Doc().Experiment().Closure;
    // The rows paint from the closure itself, so a change only needs new accessible names, a
    // repaint and the new selection.
    Doc().OnChange(this, kv::chClosure, [this] {
        nameItems();
        FEndoList->viewport()->update();
        FExoList->viewport()->update();
        selectExchanged();
    });

    // Whether the closure can be solved, above the instructions.
    FCheckPanel = new QWidget(this);
    FCheckPanel->setObjectName(QStringLiteral("pnlClosureCheck"));
    FCheckLabel = new QLabel(FCheckPanel);
    FCheckLabel->setObjectName(QStringLiteral("ClosureCheckLabel"));
    //: The access key (Alt+L) differs from the menu bar's and from Exchange's.
    FExplainButton = new QPushButton(tr("Exp&lain..."), FCheckPanel);
    FExplainButton->setObjectName(QStringLiteral("ExplainButton"));
    FExplainButton->setStatusTip(
        tr(" Says what the closure leaves undetermined and which exchanges cure it"));
    SetHelpContext(FExplainButton, 302);
    auto* checkLayout = new QHBoxLayout(FCheckPanel);
    checkLayout->setContentsMargins(3, 0, 0, 0);
    checkLayout->setSpacing(6);
    checkLayout->addWidget(FCheckLabel, 1);
    checkLayout->addWidget(FExplainButton);
    connect(FExplainButton, &QPushButton::clicked, this, &TClosurePage::ExplainClick);
    // The check is refreshed when the tableau changes as well as when the closure does.
    Doc().OnChange(this, kv::chClosure | kv::chTableau, [this] { checkClosure(); });

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("splShocks1"));
    FSplitter->setHandleWidth(5);
    FSplitter->setChildrenCollapsible(false);
    FSplitter->addWidget(FEndoPanel);
    FSplitter->addWidget(FExoPanel);
    // Space the splitter hands out on its own goes to the exogenous side; tabClosureResize sets
    // both halves explicitly.
    FSplitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FSplitter, 1);
    layout->addWidget(FCheckPanel);
    layout->addWidget(FInstPanel);
    // Sets the check line for the closure as it stands at construction.
    checkClosure();
}

// Singular is tested before Unreliable, so a closure flagged both ways gets the singular text.
// Explain is enabled only when the check exists and reports a problem.
void TClosurePage::checkClosure() {
    const kv::TClosureCheck* check = Doc().ClosureCheck();
    if (!check) {
        FCheckLabel->setText(tr("The closure could not be checked."));
    } else if (check->Singular) {
        FCheckLabel->setText(tr("This closure cannot be solved: its matrix is singular."));
    } else if (check->Unreliable) {
        FCheckLabel->setText(tr("This closure can be solved, but its results are unreliable."));
    } else {
        FCheckLabel->setText(tr("This closure can be solved."));
    }
    FExplainButton->setEnabled(check && (check->Singular || check->Unreliable));
}

// With no check available, this returns a static default-constructed one, so callers can read its
// fields without testing for null.
const kv::TClosureCheck& TClosurePage::ClosureCheck() const {
    static const kv::TClosureCheck unchecked;
    const kv::TClosureCheck* check = Doc().ClosureCheck();
    return check ? *check : unchecked;
}

QString TClosurePage::ExplanationText() const {
    return ClosureExplanationText(ClosureCheck(), Doc().LastExchange());
}

void TClosurePage::ExplainClick() {
    if (ClosureCheck().Explanation.empty()) {
        return;
    }
    ShowMessageDialog(ExplanationText(), mkInformation, mbOK | mbHelp, 302, this);
}

// Variables whose side differs from the shown closure fall into nowEndo (they became endogenous)
// or nowExo (they became exogenous). Exchanging phi (endogenous) with x (exogenous) gives nowEndo
// = {x} and nowExo = {phi}.
void TClosurePage::selectExchanged() {
    const kv::TClosure& now = Doc().Experiment().Closure;
    std::vector<kv::Variable> nowEndo;
    std::vector<kv::Variable> nowExo;
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        if (now.Endo(v) != FShownClosure.Endo(v)) {
            (now.Endo(v) ? nowEndo : nowExo).push_back(v);
        }
    }
    // This is updated before the early returns, so the next comparison starts from this closure
    // even when nothing is selected.
    FShownClosure = now;
    // One pair exchanged (not another experiment); a list without its items
    // is not prepared yet and selects its first item then.
    if (nowEndo.size() != 1 || nowExo.size() != 1 || FEndoList->count() != kv::NumEndo ||
        FExoList->count() != kv::NumExo) {
        return;
    }
    // EndoPos is 1-based and rows are 0-based; a result of 0 gives -1 and is rejected below.
    const int endoRow = now.EndoPos(nowEndo.front()) - 1;
    int exoRow = -1;
    for (int j = 1; j <= kv::NumExo; ++j) {
        if (now.ExoList(j) == nowExo.front()) {
            exoRow = j - 1;
        }
    }
    if (endoRow < 0 || exoRow < 0) {
        return;
    }
    FEndoList->setCurrentRow(endoRow);
    FEndoList->scrollToItem(FEndoList->item(endoRow));
    FExoList->setCurrentRow(exoRow);
    FExoList->scrollToItem(FExoList->item(exoRow));
}

// Row k shows the variable at place k + 1 in the closure's endogenous order; rows out of range map
// to 0, meaning no variable.
int TClosurePage::EndoListVariable(int k) const {
    return k >= 0 && k < kv::NumEndo ? Doc().Experiment().Closure.EndoVar(k + 1) : 0;
}

int TClosurePage::ExoListVariable(int k) const {
    return k >= 0 && k < kv::NumExo ? Doc().Experiment().Closure.ExoList(k + 1) : 0;
}

// Each item's accessible text is "name, description", or empty for a row with no variable.
void TClosurePage::nameItems() {
    // The items are painted, and their own text is a blank: a screen reader
    // reads each variable's name and description from here.
    const auto name = [](QListWidget* list, const std::function<int(int)>& variableOf) {
        for (int k = 0; k < list->count(); ++k) {
            const int v = variableOf(k);
            list->item(k)->setData(Qt::AccessibleTextRole,
                                   v < 1 ? QString()
                                         : QString::fromStdString(kv::VarName(v)) +
                                               QStringLiteral(", ") +
                                               kv::TranslatedWord(kv::VarDesc(v)));
        }
    };
    name(FEndoList, [this](int k) { return EndoListVariable(k); });
    name(FExoList, [this](int k) { return ExoListVariable(k); });
}

// The shared height and the fonts are set before the rows are added, so the delegates size and
// measure with the final values.
void TClosurePage::Prepare() {
    const TLayoutMetrics& m = Context().Metrics;
    // The Shocks page's title panel is sized with its own page.
    FItemHeight = m.BaseHeight;
    for (QListWidget* list : {FEndoList, FExoList}) {
        QFont font = list->font();
        Context().ApplyScreenFont(font, FItemHeight);
        list->setFont(font);
    }
    // Each item's own text is a single space and never shows.
    FEndoList->setUpdatesEnabled(false);
    FExoList->setUpdatesEnabled(false);
    for (int k = 0; k < kv::NumEndo; ++k) {
        FEndoList->addItem(QStringLiteral(" "));
    }
    for (int k = 0; k < kv::NumExo; ++k) {
        FExoList->addItem(QStringLiteral(" "));
    }
    nameItems();
    FEndoList->setUpdatesEnabled(true);
    FExoList->setUpdatesEnabled(true);
    for (QListWidget* list : {FEndoList, FExoList}) {
        // Each list starts with its first row current, so Exchange has a selection in both lists
        // from the start.
        list->setCurrentRow(0);
        list->scrollToTop();
    }

    tabClosureResize();
    for (QLabel* label : {FEndoLabel, FExoLabel}) {
        label->setFixedHeight(m.PanelHeight);
        QFont font = label->font();
        Context().ApplyScreenFont(font, m.PanelFontHeight);
        label->setFont(font);
    }
    FInstPanel->setFixedHeight(3 * m.BaseHeight);
    QFont buttonFont = FSwapButton->font();
    Context().ApplyScreenFont(buttonFont, m.BaseHeight);
    FSwapButton->setFont(buttonFont);
    // As wide as its caption needs where that is wider (a longer language).
    FSwapButton->setFixedSize(std::max(5 * m.BaseHeight, FSwapButton->sizeHint().width()),
                              3 * m.BaseHeight);
    QFont checkFont = FCheckLabel->font();
    Context().ApplyScreenFont(checkFont, m.BaseHeight);
    FCheckLabel->setFont(checkFont);
    FExplainButton->setFont(checkFont);
    // Activating the layouts applies the new fixed sizes now instead of at the next layout pass.
    FInstPanel->layout()->activate();
    layout()->activate();
}

void TClosurePage::resizeEvent(QResizeEvent* event) {
    TPage::resizeEvent(event);
    // Every resize of the page re-splits it into halves, so a splitter drag lasts only until the
    // next page resize.
    tabClosureResize();
}

void TClosurePage::keyPressEvent(QKeyEvent* event) {
    // Enter or Return without modifiers performs Exchange from anywhere on the page; with any
    // modifier, the key goes on to TPage.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        FSwapButton->click();
        return;
    }
    TPage::keyPressEvent(event);
}

bool TClosurePage::eventFilter(QObject* object, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(object);
    if ((list == FEndoList || list == FExoList) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only printable characters other than a space, typed without Ctrl, Alt or Meta, are taken
        // over; returning true keeps them from the list's own handling.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            typeAhead(list, text);
            return true;
        }
    }
    return TPage::eventFilter(object, event);
}

// Keys typed in the same list within the application's keyboard input interval extend the prefix;
// a pause or a switch of list starts a new one. Typing "p" then "1" quickly searches for "p1".
void TClosurePage::typeAhead(QListWidget* list, const QString& typed) {
    if (list != FTypedList || !FTypedTime.isValid() ||
        FTypedTime.hasExpired(QApplication::keyboardInputInterval())) {
        FTyped.clear();
    }
    FTypedList = list;
    FTypedTime.start();
    FTyped += typed;
    const bool endo = list == FEndoList;
    // A case-sensitive match is preferred; "P" lands on a name starting with a capital P before
    // one starting with "p". With no match, the selection stays and the prefix is kept.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int k = 0; k < list->count(); ++k) {
            const int v = endo ? EndoListVariable(k) : ExoListVariable(k);
            if (v >= 1 && QString::fromStdString(kv::VarName(v)).startsWith(FTyped, cs)) {
                list->setCurrentRow(k);
                list->scrollToItem(list->item(k));
                return;
            }
        }
    }
}

void TClosurePage::tabClosureResize() {
    // The endogenous half takes half the page; the splitter and the
    // exogenous half the rest.
    const int half = width() / 2;
    FSplitter->setSizes({half, std::max(0, width() - half - FSplitter->handleWidth())});
}

void TClosurePage::ExchangeClick() {
    const QList<QListWidgetItem*> endo = FEndoList->selectedItems();
    const QList<QListWidgetItem*> exo = FExoList->selectedItems();
    // An exchange needs a selection in both lists, and nothing happens when RefuseLocked reports
    // the closure locked.
    if (endo.isEmpty() || exo.isEmpty() || Doc().RefuseLocked(kv::chClosure)) {
        return;
    }
    // Rows are 0-based; Exchange takes 1-based places in the endogenous and exogenous lists.
    const int k = FEndoList->row(endo.first()) + 1;
    const int j = FExoList->row(exo.first()) + 1;
    // Exchange returns the newly endogenous variable's 1-based place in the recounted endogenous
    // list.
    const int position = Doc().Exchange(k, j);
    // The newly endogenous variable is selected where the recount put it; the
    // exogenous selection stays on place j, now the variable that left.
    FEndoList->setCurrentRow(position - 1);
    FEndoList->scrollToItem(FEndoList->item(position - 1));
    FExoList->setCurrentRow(j - 1);
}
