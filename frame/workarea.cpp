/*
 * Builds and runs a modal message dialog from a text, a kind, a bit set of buttons and an optional
 * detail text, and renders the same dialog as plain text for the clipboard. ShowMessageDialog
 * either hands everything to the one process-wide hook or creates a TMessageForm, sizes it,
 * centres it with CenterOnOwner and runs it, returning the clicked button's result. The placement
 * helpers find an owner window, pick the screen that overlaps it most and clamp the centred form
 * into that screen's work area. MessageDialogAsText lists the buttons in the same order the form
 * lays them out, Explain included. TCommonDialogHelper runs an existing dialog over an owner
 * window and then puts back its own parent.
 */
#include "workarea.h"

#include "beep.h"
#include "helpcontext.h"
#include "helpselector.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

// The captions and buttons of the message dialog.
namespace {
// Gives tr() the context "MessageDialog", the same context the Buttons table marks with
// QT_TRANSLATE_NOOP, so runtime lookups of those captions find their translations.
class TMessageTexts {
    Q_DECLARE_TR_FUNCTIONS(MessageDialog)
};
} // namespace

namespace {

// A function-local static, so there is exactly one hook for the process, made on first use; an
// empty function means no hook, and ShowMessageDialog then builds the real dialog.
MessageDialogDetailHook& dialogHook() {
    static MessageDialogDetailHook hook;
    return hook;
}

// The caption is the untranslated source text, translated only when looked up; the name becomes
// the button's object name, which the form searches by; the result is what exec returns.
struct ButtonInfo {
    const char* caption;
    const char* name;
    int result;
};

// Indexed by bit position in MessageButtons, so this order is also the left-to-right order of the
// buttons and of the copied captions. Help's result is mrNone because its button opens a help
// topic instead of closing the dialog.
constexpr ButtonInfo Buttons[MessageButtonCount] = {
    {QT_TRANSLATE_NOOP("MessageDialog", "&Yes"), "Yes", mrYes},
    {QT_TRANSLATE_NOOP("MessageDialog", "&No"), "No", mrNo},
    {QT_TRANSLATE_NOOP("MessageDialog", "OK"), "OK", mrOK},
    {QT_TRANSLATE_NOOP("MessageDialog", "Cancel"), "Cancel", mrCancel},
    {QT_TRANSLATE_NOOP("MessageDialog", "&Abort"), "Abort", mrAbort},
    {QT_TRANSLATE_NOOP("MessageDialog", "&Retry"), "Retry", mrRetry},
    {QT_TRANSLATE_NOOP("MessageDialog", "&Ignore"), "Ignore", mrIgnore},
    {QT_TRANSLATE_NOOP("MessageDialog", "&All"), "All", mrAll},
    {QT_TRANSLATE_NOOP("MessageDialog", "N&o to All"), "NoToAll", mrNoToAll},
    {QT_TRANSLATE_NOOP("MessageDialog", "Yes to &All"), "YesToAll", mrYesToAll},
    {QT_TRANSLATE_NOOP("MessageDialog", "&Help"), "Help", mrNone},
    {QT_TRANSLATE_NOOP("MessageDialog", "&Close"), "Close", mrClose},
};
// Must match the index of the Help row in Buttons; the Explain button is placed just before that
// bit.
constexpr int HelpBit = 10;

// For example buttons = 5 (binary 101): bit 2 gives (5 >> 2) & 1 = 1, so true; bit 1 gives 0.
bool hasBit(MessageButtons buttons, int bit) {
    return (buttons >> bit) & 1U;
}

// Twenty-seven dashes and a CRLF, used to frame each section of the copied dialog text.
QString divider() {
    return QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
}

// The widest line of text in the font.
int naturalWidth(const QFontMetrics& fm, const QString& text) {
    // Splits only on '\n', so callers turn "\r\n" into '\n' first; an empty text measures 0.
    int natural = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        natural = std::max(natural, fm.horizontalAdvance(line));
    }
    return natural;
}

// The dialog itself: icon and text above one row of equally wide buttons, and
// with a detail text the detail area below them, shown by Explain.
class TMessageForm : public QDialog {
public:
    // The Explain button, when there is one, is created inside the button loop, so FDetailArea
    // already exists when the outer layout is assembled further down.
    TMessageForm(const QString& text, MessageKind kind, MessageButtons buttons, int helpContext,
                 const QString& detail, QWidget* parent)
        : QDialog(parent), FText(text), FDetail(detail), FButtons(buttons),
          FHelpContext(helpContext) {
        setWindowTitle(MessageKindCaption(kind));
        SetHelpContext(this, helpContext);
        // The screen font of the window the dialog belongs to.
        setFont(parent ? parent->window()->font() : QApplication::font("QMessageBox"));

        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        // Indexed by kind, so the kinds below mkCustom must stay in the order of this array;
        // mkCustom and later kinds get no icon.
        const QStyle::StandardPixmap icons[] = {
            QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
            QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
        if (kind < mkCustom) {
            auto* image = new QLabel(this);
            image->setObjectName(QStringLiteral("Image"));
            image->setPixmap(style()->standardIcon(icons[kind], nullptr, this).pixmap(32, 32));
            image->setFixedSize(32, 32);
            top->addWidget(image, 0, Qt::AlignTop);
        }
        auto* message = new QLabel(this);
        message->setObjectName(QStringLiteral("Message"));
        message->setTextFormat(Qt::PlainText);
        // Without the replacement the label would show stray carriage returns and naturalWidth
        // would measure lines that still end in '\r'.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        message->setText(shown);
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::NoTextInteraction);
        // Lines longer than half the screen wrap; shorter text keeps its width.
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // On a 1920-pixel screen wrapWidth is 960: a text whose longest line is 400 pixels gets a
        // fixed width of 402, while a 1200-pixel line is capped at 960 and wraps.
        const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;
        const QFontMetrics fm(message->font());
        message->setFixedWidth(std::min(naturalWidth(fm, shown) + 2, wrapWidth));
        // The detail area is at least as wide as the icon and the text.
        const int topWidth = (kind < mkCustom ? 32 + top->spacing() : 0) + message->width();
        top->addWidget(message, 1, Qt::AlignTop);
        if (!detail.isEmpty()) {
            // The detail makes the dialog wider: icon and text stay at the left.
            top->addStretch(1);
        }

        // The stretches on both sides centre the row of buttons.
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        std::vector<QPushButton*> made;
        for (int bit = 0; bit < MessageButtonCount; ++bit) {
            if (!hasBit(buttons, bit)) {
                continue;
            }
            // With a detail text, Explain goes directly before Help, the same position
            // MessageDialogAsText gives it.
            if (bit == HelpBit && !detail.isEmpty()) {
                made.push_back(makeExplainButton(topWidth, wrapWidth));
                row->addWidget(made.back());
            }
            // The object name is the button's table name, which findChild uses below to locate the
            // default button.
            auto* button = new QPushButton(MessageButtonCaption(bit), this);
            button->setObjectName(MessageButtonName(bit));
            made.push_back(button);
            row->addWidget(button);
            if (bit == HelpBit) {
                connect(button, &QPushButton::clicked, this,
                        [this] { HelpSelector::ShowTopic(FHelpContext); });
            } else {
                // Clicking ends exec with the button's table result.
                const int result = MessageButtonResult(bit);
                connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            }
        }
        // Without a Help button, Explain goes after every other button.
        if (!detail.isEmpty() && !hasBit(buttons, HelpBit)) {
            made.push_back(makeExplainButton(topWidth, wrapWidth));
            row->addWidget(made.back());
        }
        // Measure once the style has polished the buttons.
        ensurePolished();
        // 75 pixels is the smallest button width; every button, Explain included, gets the width
        // of the widest one.
        int widest = 75;
        for (QPushButton* button : made) {
            widest = std::max(widest, button->sizeHint().width());
        }
        for (QPushButton* button : made) {
            button->setFixedWidth(widest);
        }
        row->addStretch(1);

        auto* all = new QVBoxLayout(this);
        // With a fixed size constraint the dialog always takes its layout's size hint, so showing
        // or hiding the detail area resizes the dialog.
        all->setSizeConstraint(QLayout::SetFixedSize);
        // At least as wide as the caption, so that the desktop shows it whole.
        all->addStrut(CaptionWidth(windowTitle()));
        all->addLayout(top);
        all->addSpacing(8);
        all->addLayout(row);
        // Set only when makeExplainButton ran, that is, when the detail text is not empty.
        if (FDetailArea) {
            all->addWidget(FDetailArea);
        }

        // The default button also takes the focus, so Enter and Space act on it from the start.
        const int defaultBit = DefaultButtonBit(buttons);
        if (defaultBit >= 0) {
            auto* button = findChild<QPushButton*>(MessageButtonName(defaultBit));
            button->setDefault(true);
            button->setFocus();
        }
        // Read by reject and keyPressEvent to map Esc and the close box onto a button.
        FCancelBit = CancelButtonBit(buttons);
    }

    void reject() override {
        // Esc and the close box act as the cancel button; without one, the
        // close box still closes with the result of Cancel.
        done(FCancelBit >= 0 ? MessageButtonResult(FCancelBit) : mrCancel);
    }

protected:
    // With Yes and No shown, the cancel bit is No, so Esc reaches QDialog, calls reject and
    // returns mrNo; with only Yes there is no cancel bit and Esc is swallowed here. F1 is always
    // consumed, but opens help only for a positive context.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copyAsText();
            return;
        }
        if (event->key() == Qt::Key_Escape && FCancelBit < 0) {
            return;
        }
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            if (FHelpContext > 0) {
                HelpSelector::ShowTopic(FHelpContext);
            }
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The filter is installed on the detail area only; when text is selected there the event
    // passes on and the edit copies just the selection itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // In the detail area Ctrl+C copies what is selected there, and the
        // whole dialog when nothing is.
        if (watched == FDetailArea && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
            !FDetailArea->textCursor().hasSelection()) {
            copyAsText();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // The detail text goes into the copy only while the detail area is visible.
    void copyAsText() {
        Beep();
        QGuiApplication::clipboard()->setText(MessageDialogAsText(
            windowTitle(), FText, FButtons, FDetail, FDetailArea && FDetailArea->isVisible()));
    }

    // The Explain button and the hidden detail area it shows and hides; the
    // area is as wide as its longest line (at least minWidth, at most
    // wrapWidth unless minWidth is more) and shows up to a dozen lines,
    // scrolling beyond.
    QPushButton* makeExplainButton(int minWidth, int wrapWidth) {
        FDetailArea = new QPlainTextEdit(this);
        FDetailArea->setObjectName(QStringLiteral("Detail"));
        QString shown = FDetail;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FDetailArea->setPlainText(shown);
        FDetailArea->setReadOnly(true);
        FDetailArea->setAccessibleName(TMessageTexts::tr("Explanation"));
        FDetailArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        const QFontMetrics fm(FDetailArea->font());
        const int frame = 2 * FDetailArea->frameWidth() +
                          2 * static_cast<int>(FDetailArea->document()->documentMargin()) + 4;
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int width =
            std::max(minWidth, std::min(naturalWidth(fm, shown) + frame + scrollBar, wrapWidth));
        // The height of the wrapped text is measured at the width left for text, with 1 << 20 as a
        // tall enough bound that nothing is cut off.
        const int wrapped = fm.boundingRect(QRect(0, 0, width - frame - scrollBar, 1 << 20),
                                            Qt::TextWordWrap, shown)
                                .height();
        // The height is capped at twelve lines of text, plus the frame and one descent so the last
        // line is not clipped.
        FDetailArea->setFixedSize(width,
                                  std::min(wrapped, 12 * fm.lineSpacing()) + frame + fm.descent());
        // Routes the area's key presses through eventFilter so Ctrl+C can copy the whole dialog.
        FDetailArea->installEventFilter(this);
        FDetailArea->hide();

        auto* button = new QPushButton(TMessageTexts::tr(ExplainButtonCaption), this);
        button->setObjectName(QString::fromLatin1(ExplainButtonName));
        // Checkable, so each click flips the toggled state that shows or hides the area.
        button->setCheckable(true);
        connect(button, &QPushButton::toggled, this, [this](bool on) {
            FDetailArea->setVisible(on);
            if (on) {
                // A screen reader reads the explanation where the focus is.
                FDetailArea->setFocus(Qt::OtherFocusReason);
            }
            // Grown or shrunk, the dialog is centred on its owner again.
            layout()->activate();
            CenterOnOwner(this, parentWidget());
        });
        return button;
    }

    // Text and detail are kept as given, with "\r\n" line ends, for copyAsText.
    QString FText;
    QString FDetail;
    QPlainTextEdit* FDetailArea = nullptr;
    MessageButtons FButtons;
    int FHelpContext;
    // -1 means no button acts as cancel.
    int FCancelBit = -1;
};

} // namespace

// mkCustom, and any value the switch does not list, falls through to the application's display
// name.
QString MessageKindCaption(MessageKind kind) {
    switch (kind) {
    case mkWarning:
        return TMessageTexts::tr("Warning");
    case mkError:
        return TMessageTexts::tr("Error");
    case mkInformation:
        return TMessageTexts::tr("Information");
    case mkConfirmation:
        return TMessageTexts::tr("Confirm");
    case mkCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

QString MessageButtonCaption(int bit) {
    // A bit outside the table yields an empty caption; MessageButtonName and MessageButtonResult
    // likewise yield an empty name and 0.
    return bit >= 0 && bit < MessageButtonCount ? TMessageTexts::tr(Buttons[bit].caption)
                                                : QString();
}

QString MessageButtonName(int bit) {
    return bit >= 0 && bit < MessageButtonCount ? QString::fromLatin1(Buttons[bit].name)
                                                : QString();
}

int MessageButtonResult(int bit) {
    return bit >= 0 && bit < MessageButtonCount ? Buttons[bit].result : 0;
}

int DefaultButtonBit(MessageButtons buttons) {
    // Yes, No and Cancel together give bit 0 (Yes); with none of these three bits set there is no
    // default button and -1 is returned.
    for (int bit : {2, 0, 5}) { // OK, Yes, Retry
        if (hasBit(buttons, bit)) {
            return bit;
        }
    }
    return -1;
}

int CancelButtonBit(MessageButtons buttons) {
    // With only OK shown, OK is both default and cancel, so Esc returns mrOK.
    for (int bit : {3, 1, 2}) { // Cancel, No, OK
        if (hasBit(buttons, bit)) {
            return bit;
        }
    }
    return -1;
}

// Ampersands are stripped from the captions and each caption ends in three spaces. For caption
// "Error", text "Disk full" and only OK, the result is divider, "Error", divider, "Disk full",
// divider, "OK   ", divider, each line ending in CRLF.
QString MessageDialogAsText(const QString& caption, const QString& text, MessageButtons buttons,
                            const QString& detail, bool detailShown) {
    QString captions;
    const QString explain =
        TMessageTexts::tr(ExplainButtonCaption).remove(QLatin1Char('&')) + QStringLiteral("   ");
    for (int bit = 0; bit < MessageButtonCount; ++bit) {
        if (bit == HelpBit && !detail.isEmpty()) {
            captions += explain;
        }
        if (hasBit(buttons, bit)) {
            captions += MessageButtonCaption(bit).remove(QLatin1Char('&')) + QStringLiteral("   ");
        }
    }
    if (!detail.isEmpty() && !hasBit(buttons, HelpBit)) {
        captions += explain;
    }
    QString body = text + QStringLiteral("\r\n");
    if (detailShown && !detail.isEmpty()) {
        body += divider() + detail + QStringLiteral("\r\n");
    }
    return divider() + caption + QStringLiteral("\r\n") + divider() + body + divider() + captions +
           QStringLiteral("\r\n") + divider();
}

// Returns a new dialog that is neither positioned nor shown.
QDialog* CreateMessageDialog(const QString& text, MessageKind kind, MessageButtons buttons,
                             int helpContext, QWidget* parent, const QString& detail) {
    return new TMessageForm(text, kind, buttons, helpContext, detail, parent);
}

// A set hook answers in place of the dialog, and no widget is created. Otherwise adjustSize runs
// before CenterOnOwner so the frame size used for centring is final, and the unique_ptr deletes
// the dialog once exec returns.
int ShowMessageDialog(const QString& text, MessageKind kind, MessageButtons buttons,
                      int helpContext, QWidget* owner, const QString& detail) {
    if (dialogHook()) {
        return dialogHook()(text, kind, buttons, helpContext, detail);
    }
    QWidget* parent = FindOwnerWindow(owner, nullptr);
    std::unique_ptr<QDialog> dialog(
        CreateMessageDialog(text, kind, buttons, helpContext, parent, detail));
    dialog->ensurePolished();
    dialog->adjustSize();
    CenterOnOwner(dialog.get(), owner);
    return dialog->exec();
}

// Wraps a hook without the detail parameter so that both setters share the single slot; an empty
// hook clears that slot, and each call replaces whatever hook was set before.
void SetMessageDialogHook(MessageDialogHook hook) {
    if (!hook) {
        dialogHook() = {};
        return;
    }
    dialogHook() = [hook = std::move(hook)](const QString& text, MessageKind kind,
                                            MessageButtons buttons, int helpContext,
                                            const QString&) {
        return hook(text, kind, buttons, helpContext);
    };
}

void SetMessageDialogDetailHook(MessageDialogDetailHook hook) {
    dialogHook() = std::move(hook);
}

// Placement ------------------------------------------------------------------

int CaptionWidth(const QString& caption) {
    // An estimate of the width the title bar needs. With a 100-pixel caption, a 24-pixel bar and a
    // 7-pixel average character it is 100 + 96 + 14 = 210.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon and up to three buttons, each about as wide as the bar is high.
    const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                             metrics.height() + 6);
    return metrics.horizontalAdvance(caption) + 4 * bar + 2 * metrics.averageCharWidth();
}

// Owner (900, 0, 400×300), a 400×300 form and work area (0, 0, 1024×768): the centre x is 1100, so
// left is 900, whose right edge 1300 passes 1024, so left becomes 624. The right and bottom clamps
// run first, so a form larger than the work area ends up aligned to its left and top edges.
QPoint CenteredPosition(const QRect& owner, const QSize& form, const QRect& workArea) {
    const int x = owner.x() + owner.width() / 2;
    const int y = owner.y() + owner.height() / 2;
    int left = x - form.width() / 2;
    int top = y - form.height() / 2;
    // Work-area right and bottom edges are exclusive: left + width.
    if (left + form.width() > workArea.x() + workArea.width()) {
        left = workArea.x() + workArea.width() - form.width();
    }
    if (top + form.height() > workArea.y() + workArea.height()) {
        top = workArea.y() + workArea.height() - form.height();
    }
    if (left < workArea.x()) {
        left = workArea.x();
    }
    if (top < workArea.y()) {
        top = workArea.y();
    }
    return {left, top};
}

// Picks the screen with the largest overlap; strict comparison keeps the first of equal screens.
// Areas and distances use 64 bits to avoid overflow. An empty list returns -1.
int NearestScreenIndex(const QRect& window, const QList<QRect>& screens) {
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect common = window.intersected(screens[i]);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (best >= 0) {
        return best;
    }
    // No overlap: the monitor with the shortest distance to the window.
    qint64 bestDistance = -1;
    // Without overlap, the squared gap decides; QRect's right() and bottom() are inclusive, so a
    // window directly adjacent to a screen is at distance 1.
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& s = screens[i];
        const qint64 dx = std::max<qint64>(
            {0, qint64(s.left()) - window.right(), qint64(window.left()) - s.right()});
        const qint64 dy = std::max<qint64>(
            {0, qint64(s.top()) - window.bottom(), qint64(window.top()) - s.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The available geometry leaves out taskbars and docks; the fallbacks are the primary screen and
// then a fixed 640×480 area.
QRect WorkAreaNear(const QRect& window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> rects;
    for (const QScreen* screen : screens) {
        rects.append(screen->geometry());
    }
    const int index = NearestScreenIndex(window, rects);
    if (index >= 0) {
        return screens[index]->availableGeometry();
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        return primary->availableGeometry().isValid() ? primary->availableGeometry()
                                                      : primary->geometry();
    }
    return {0, 0, 640, 480};
}

// An explicit owner always wins, even when hidden, and is replaced by its top-level window.
// Otherwise the active window, then the active modal widget, then a visible main window, then any
// visible top-level; form is excluded so a dialog is never centred on itself.
QWidget* FindOwnerWindow(QWidget* owner, const QWidget* form) {
    auto usable = [form](QWidget* w) {
        return w && w != form && w->isVisible() ? w->window() : nullptr;
    };
    if (owner) {
        return owner->window();
    }
    for (QWidget* w : {QApplication::activeWindow(), QApplication::activeModalWidget()}) {
        if (QWidget* found = usable(w)) {
            return found;
        }
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (qobject_cast<QMainWindow*>(w) && usable(w)) {
            return w;
        }
    }
    for (QWidget* w : tops) {
        if (w->windowType() != Qt::Desktop && usable(w)) {
            return w;
        }
    }
    return nullptr;
}

void CenterOnOwner(QWidget* form, QWidget* owner) {
    if (!form) {
        return;
    }
    QWidget* target = FindOwnerWindow(owner, form);
    if (!target) {
        return;
    }
    const QRect ownerRect = target->frameGeometry();
    const QPoint position =
        CenteredPosition(ownerRect, form->frameGeometry().size(), WorkAreaNear(ownerRect));
    form->setAttribute(Qt::WA_Moved); // explicit placement: the toolkit keeps it
    // Moving only on a change avoids a needless move event.
    if (form->pos() != position) {
        form->move(position);
    }
}

// Common dialogs ---------------------------------------------------------------

TStartFileName StartFileName(const QString& fileName, const QString& initialFolder) {
    // "" gives just the initial folder; "a.txt" gives the initial folder with "a.txt";
    // "/home/u/a.txt" gives "/home/u" and "a.txt". A backslash also counts as a folder separator.
    if (fileName.isEmpty()) {
        return {initialFolder, QString()};
    }
    const QFileInfo info(fileName);
    const bool hasFolder =
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
    if (!hasFolder) {
        return {initialFolder, fileName};
    }
    return {info.path(), info.fileName()};
}

// Holds a reference only; the dialog must outlive the helper.
TCommonDialogHelper::TCommonDialogHelper(QDialog& dialog) : FDlgObj(dialog) {}

// The active window, else the first visible main window, else null.
QWidget* TCommonDialogHelper::DefaultOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

bool TCommonDialogHelper::Execute() {
    return Execute(DefaultOwner());
}

bool TCommonDialogHelper::Execute(QWidget* parentWnd) {
    // The start file is applied only to file dialogs, with the dialog's current folder as the
    // folder for a bare file name.
    auto* fileDialog = qobject_cast<QFileDialog*>(&FDlgObj);
    if (fileDialog && !FFileName.isEmpty()) {
        const TStartFileName start =
            StartFileName(FFileName, fileDialog->directory().absolutePath());
        fileDialog->setDirectory(start.Folder);
        if (!start.FileName.isEmpty()) {
            fileDialog->selectFile(start.FileName);
        }
    }
    // Show over the owner; the dialog's own parent comes back afterwards, also
    // when showing fails.
    struct Restore {
        // Runs when Execute returns, even on an exception. The QPointer turns to null if the
        // original parent is deleted during exec, so the dialog is not reparented onto a deleted
        // widget.
        QDialog& dlg;
        QPointer<QWidget> parent;
        Qt::WindowFlags flags;
        bool changed = false;
        ~Restore() {
            if (changed) {
                dlg.setParent(parent, flags);
            }
        }
    } restore{FDlgObj, FDlgObj.parentWidget(), FDlgObj.windowFlags()};
    // Qt::Dialog keeps the reparented dialog a separate window instead of a child widget of the
    // owner.
    if (parentWnd && parentWnd != restore.parent) {
        restore.changed = true;
        FDlgObj.setParent(parentWnd, restore.flags | Qt::Dialog);
    }
    // Any result other than Accepted, closing included, counts as false.
    return FDlgObj.exec() == QDialog::Accepted;
}
