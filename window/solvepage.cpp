#include "solvepage.h"

#include "closureexplanation.h"
#include "experimentdoc.h"
#include "helpcontext.h"
#include "modeltext.h"
#include "numericeditor.h"
#include "vkdebuginfo.h"
#include "workarea.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <exception>

namespace {

// The access key of each method's caption: a figure of its steps ("Johansen
// (&1-step)", "Euler &4-step", "Euler 1&6-step", "Euler 2-4-&8
// extrapolation", "Euler 8-16-&32 extrapolation"), the same in every language
// and apart from every letter of the menu bar and the page's buttons.
constexpr std::array<QChar, kv::NumMethods> MethodAccessKeys{u'1', u'4', u'6', u'8', u'3'};

// The caption with an access key before the first key character it holds.
QString WithAccessKey(const QString& caption, QChar key) {
    QString marked = caption;
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype at = marked.indexOf(key);
    if (at >= 0) {
        marked.insert(at, QLatin1Char('&'));
    }
    return marked;
}

} // namespace

TSolvePage::TSolvePage(const TPageContext& context, unsigned short& solutionMethod,
                       const int& layoutWidth, const int& layoutGap, QWidget* parent)
    : TPage(piSolve, context, parent), FSolutionMethod(solutionMethod), FLayoutWidth(layoutWidth),
      FLayoutGap(layoutGap) {
    FPanel = MakeTitlePanel(QStringLiteral("SolveTitlePanel"),
                            tr("Choose a solution method and click 'Solve'."));

    auto* group = new QButtonGroup(this);
    for (const kv::TMethodFacts& method : kv::Methods) {
        const int k = method.Method;
        auto* radio =
            new QRadioButton(WithAccessKey(kv::TranslatedWord(method.Caption),
                                           MethodAccessKeys[static_cast<std::size_t>(k - 1)]),
                             this);
        radio->setObjectName(QStringLiteral("SolveRadio%1").arg(k));
        radio->setProperty("tag", k);
        SetHelpContext(radio, HelpContext());
        group->addButton(radio, k);
        FRadios[static_cast<std::size_t>(k - 1)] = radio;
    }
    SolveRadio(kv::DefaultMethod)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &TSolvePage::SolveRadio5Click);

    //: The access key (Alt+O) differs from the menu bar's, Sensitivity's and the
    //: methods' (their figures).
    FSolveButton = new QPushButton(tr("S&olve"), this);
    FSolveButton->setObjectName(QStringLiteral("SolveButton"));
    FSolveButton->setStatusTip(tr(" Click to start solution process"));
    SetHelpContext(FSolveButton, HelpContext());
    connect(FSolveButton, &QPushButton::clicked, this, &TSolvePage::SolveButtonClick);

    FSensitivityButton = new QPushButton(tr("Se&nsitivity..."), this);
    FSensitivityButton->setObjectName(QStringLiteral("SensitivityButton"));
    FSensitivityButton->setAccessibleName(tr("Sensitivity"));
    FSensitivityButton->setStatusTip(
        tr(" How sure is a result: solve the experiment over ranges of its shocks and data"));
    SetHelpContext(FSensitivityButton, SensitivityHelpContext);
    connect(FSensitivityButton, &QPushButton::clicked, this, [this] {
        if (!FSolving && SensitivityRequested) {
            commitTitle();
            SensitivityRequested();
        }
    });

    FNameLabel = new QLabel(tr("Experiment Title (%1 letters max.)").arg(kv::MaxTitleChars), this);
    FNameLabel->setObjectName(QStringLiteral("SolNameEditBoxLabel"));
    FNameBox = new QLineEdit(this);
    FNameBox->setObjectName(QStringLiteral("SolNameEditBox"));
    FNameBox->setAccessibleName(tr("Experiment Title"));
    FNameBox->setAccessibleDescription(tr("%1 letters at most").arg(kv::MaxTitleChars));
    FNameBox->setMaxLength(static_cast<int>(kv::MaxTitleChars));
    FNameBox->setStatusTip(tr(" Enter experiment title here"));
    SetHelpContext(FNameBox, HelpContext());
    new TWholeTextSelection(FNameBox);
    FNameBox->installEventFilter(this);
    // The box shows the experiment's title; what the student types becomes
    // the experiment's title when the box is left or a solve starts.
    connect(FNameBox, &QLineEdit::editingFinished, this, &TSolvePage::commitTitle);
    // A pasted text may hold control characters (tabs, line breaks), which no
    // experiment file takes in a title: each becomes a space.
    connect(FNameBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString title = text;
        for (QChar& ch : title) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
                ch = QLatin1Char(' ');
            }
        }
        if (title != text) {
            const int cursor = FNameBox->cursorPosition();
            FNameBox->setText(title);
            FNameBox->setCursorPosition(cursor);
            RefuseInput(
                FNameBox,
                tr("The experiment title takes no control characters; each became a space"));
        }
    });
    Doc().OnChange(this, kv::chTitle, [this] { showTitle(); });
    Doc().OnChange(this, kv::chMethod, [this] { showMethod(); });
}

void TSolvePage::showMethod() {
    const int method = Doc().Experiment().Method;
    FSolutionMethod = static_cast<unsigned short>(method);
    if (QRadioButton* radio = SolveRadio(method); radio && !radio->isChecked()) {
        radio->setChecked(true);
    }
}

void TSolvePage::showTitle() {
    const QString title = QString::fromStdString(Doc().Experiment().Title);
    if (FNameBox->text() != title) {
        FNameBox->setText(title);
    }
}

void TSolvePage::commitTitle() {
    Doc().SetTitle(FNameBox->text());
}

QRadioButton* TSolvePage::SolveRadio(int k) const {
    return kv::IsMethod(k) ? FRadios[static_cast<std::size_t>(k - 1)] : nullptr;
}

void TSolvePage::Prepare() {
    const TLayoutMetrics& m = Context().Metrics;
    // The window records its width when it is activated; before that, its
    // current width stands in.
    const int W = FLayoutWidth > 0 ? FLayoutWidth : window()->width();
    const int B = m.BaseHeight;

    // The experiment's method: 1 until another is chosen (or read from a file).
    showMethod();
    showTitle();
    SizeTitlePanel(FPanel);
    placeTitlePanel();

    for (int k = 1; k <= kv::NumMethods; ++k) {
        SolveRadio(k)->setGeometry(W / 5, B * (2 * k + 1), 3 * W / 5, 3 * B / 2);
    }
    FNameLabel->adjustSize();
    FNameLabel->move(W / 5, 16 * B);
    FNameBox->move(W / 5 + FNameLabel->width() + FLayoutGap, FNameLabel->y() - B / 4);
    FNameBox->resize(std::max(FNameBox->sizeHint().width(), 8 * B), FNameBox->sizeHint().height());

    const int h = 3 * B;
    QFont font = FSolveButton->font();
    Context().ApplyScreenFont(font, h / 2);
    FSolveButton->setFont(font);
    // As wide as its caption needs where that is wider (a longer language).
    FSolveButton->setGeometry(FNameBox->x(), FRadios[0]->y(),
                              std::max(2 * h, FSolveButton->sizeHint().width()), h);
    // Beside Solve, as high, in the page's own font (the window's gap is
    // known once it was first active).
    FSensitivityButton->setGeometry(
        FSolveButton->geometry().right() + 1 + std::max(FLayoutGap, B / 2), FRadios[0]->y(),
        std::max(FSensitivityButton->sizeHint().width(), 2 * h), h);

    // The window shrinks no further than these controls show whole (a radio
    // button as far as its caption reaches), with a margin of B.
    QRect used = FNameLabel->geometry()
                     .united(FNameBox->geometry())
                     .united(FSolveButton->geometry())
                     .united(FSensitivityButton->geometry());
    for (const QRadioButton* radio : FRadios) {
        used = used.united(QRect(radio->pos(), radio->sizeHint()));
    }
    setMinimumSize(used.right() + 1 + B, used.bottom() + 1 + B);
}

void TSolvePage::resizeEvent(QResizeEvent* event) {
    TPage::resizeEvent(event);
    placeTitlePanel();
}

void TSolvePage::placeTitlePanel() {
    FPanel->setGeometry(0, 0, width(), FPanel->height());
}

bool TSolvePage::eventFilter(QObject* object, QEvent* event) {
    // SolNameEditBoxKeyPress: Enter moves on to Solve without solving.
    if (object == FNameBox && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FSolveButton->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // A character beyond the title's length is refused, and the status
        // line says why.
        const QString typed = keyEvent->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                               !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (printable && FNameBox->text().size() - FNameBox->selectedText().size() + typed.size() >
                             FNameBox->maxLength()) {
            RefuseInput(
                FNameBox,
                tr("The experiment title takes at most %1 characters").arg(FNameBox->maxLength()));
            return true;
        }
    }
    return TPage::eventFilter(object, event);
}

void TSolvePage::keyPressEvent(QKeyEvent* event) {
    // The title box keeps its own Enter (on to Solve without solving).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && FSolveButton->isEnabled()) {
        FSolveButton->click();
        return;
    }
    TPage::keyPressEvent(event);
}

void TSolvePage::SolveRadio5Click(int tag) {
    if (kv::IsMethod(tag)) {
        FSolutionMethod = static_cast<unsigned short>(tag);
        // Kept with the experiment, in its file and its recovery copy.
        Doc().SetMethod(tag);
    }
}

void TSolvePage::SolveButtonClick() {
    if (FSolving) {
        return;
    }
    const QScopedValueRollback<bool> solving(FSolving, true);
    commitTitle();
    const QString title = FNameBox->text();
    if (Doc().Experiment().Solutions.Count >= kv::MaxSolutions) {
        ShowMessageDialog(tr("You must delete one or more solutions before making more.\r\n"
                             "Go to Results page and click at top of column to delete it."),
                          mkError, mbOK | mbHelp, 65595);
        return;
    }
    if (Waiting) {
        Waiting(true);
    }
    kv::SolveResult result;
    try {
        result = Doc().Solve(FSolutionMethod);
    } catch (...) {
        // The window leaves its busy state before the error is reported;
        // nothing is stored and the title stays.
        const std::exception_ptr error = std::current_exception();
        if (Waiting) {
            Waiting(false);
        }
        HandleAppException(this, error);
        return;
    }
    // Why a closure is singular, or whether a solved one is nearly so: the
    // check the Closure page shows, made while the window is still busy.
    const kv::TClosureCheck* check =
        result.singular || !result.negativeFlow ? Doc().ClosureCheck() : nullptr;
    if (Waiting) {
        Waiting(false);
    }
    if (result.singular) {
        // A closure that is sound on the initial database can still turn
        // singular in a later step of a multi-step method: then there is
        // nothing to explain.
        const QString detail = check && check->Singular
                                   ? ClosureExplanationText(*check, Doc().LastExchange())
                                   : QString();
        ShowMessageDialog(tr("Singular matrix"), mkError, mbOK | mbHelp, 302, nullptr, detail);
        return;
    }
    if (result.negativeFlow) {
        ShowMessageDialog(tr("Negative flow arose during computation"), mkError, mbOK | mbHelp,
                          303);
        return;
    }
    //: %1 the new solution's title, as the student typed it.
    const QString stored = tr("Computation Successful\r\nNew Solution stored as \"%1\"").arg(title);
    if (check && check->Unreliable) {
        // Why in a sentence; what the closure leaves nearly undetermined and
        // the exchanges that cure it on Explain, as the Closure page says it.
        //: %1 the message of a solve that succeeded, %2 why its results are unreliable.
        ShowMessageDialog(tr("%1\r\n\r\nThe results are unreliable: %2.")
                              .arg(stored, kv::Translated(kv::UnreliableReasonText(*check))),
                          mkInformation, mbOK | mbHelp, 302, nullptr,
                          ClosureExplanationText(*check, Doc().LastExchange()));
    } else {
        ShowMessageDialog(stored, mkInformation, mbOK, 0);
    }
    if (SolutionStored) {
        SolutionStored();
    }
}
