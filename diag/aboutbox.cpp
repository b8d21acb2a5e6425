/*
 * Builds and runs the program's About dialog: labels for title, version, credits, licence,
 * language, the executable's path and a suite line, with OK, Help and Diagnostics buttons. Left
 * clicks on the title, the author line and the icon reach the dialog's event filter. They start a
 * colour walk of the title, open the author's web page, or shake the icon with a sound. Each
 * animation is a chain of single-shot timer steps whose counter is -1 while idle. Three
 * function-local hooks can replace the diagnostics window, the URL opener and today's date.
 * ShowAboutBox gathers the suite line under a wait cursor, then runs the dialog modally.
 */
#include "aboutbox.h"

#include "clipboard.h"
#include "diagfacts.h"
#include "diagform.h"
#include "diagreport.h"
#include "helpselector.h"
#include "language.h"
#include "qtclipboardport.h"
#include "screenfont.h"
#include "sounds.h"
#include "suite.h"
#include "vkdebuginfo.h"
#include "workarea.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <string_view>
#include <utility>

// A fixed-size frame that shows one child displaced to the right by an
// offset, so that an animation can move the child without a layout putting
// it back.
class TOffsetBox : public QWidget {
public:
    // The frame takes the child over. Slack is the room kept on each side, so the hint is the
    // child's width plus twice the slack; the offset starts at 0.
    TOffsetBox(QWidget* child, int slack, QWidget* parent)
        : QWidget(parent), FChild(child), FSlack(slack) {
        child->setParent(this);
    }
    int Offset() const { return FOffset; }
    // Offsets may be negative (the shake uses -2), and the child is placed again at once.
    void SetOffset(int offset) {
        FOffset = offset;
        place();
    }
    // Example: the 32-pixel icon with slack 2 asks for 36; the title's frame asks for its label's
    // width plus 96.
    QSize sizeHint() const override {
        const QSize hint = FChild->sizeHint();
        return {hint.width() + 2 * FSlack, hint.height()};
    }
    // The same as sizeHint, so a layout never shrinks the frame below the room the slack keeps for
    // moving.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        const QSize hint = FChild->sizeHint();
        // The child spans the frame except the slack on either side; a label
        // with centred text stays centred in the frame.
        const int width = std::max(hint.width(), this->width() - 2 * FSlack);
        // Worked example for the title: slack 48 and frame width W give a child width of W-96. At
        // the largest offset, 48, the child's left edge is at 96 and its right edge exactly at W,
        // so the walk never clips the label.
        FChild->setGeometry(FSlack + FOffset, 0, width, height());
    }

    QWidget* FChild;
    int FSlack;
    int FOffset = 0;
};

namespace {

// The licence line of --version, marked for translation here (a translation
// keeps the licence's identifier).
constexpr const char* LicenceLine = QT_TRANSLATE_NOOP(
    "TxrAboutBox", "Licence: GNU GPL version 3 or later (GPL-3.0-or-later), without any warranty");
// Compilation fails if the text marked for translation and the build's WINVELMAR_LICENCE differ.
static_assert(std::string_view(LicenceLine) == WINVELMAR_LICENCE,
              "the licence line differs from the build's");

// One step per entry of Label1Colours, which has 16; 16 x 3 gives the title frame's slack of 48.
constexpr int ColourSteps = 16;
constexpr int ColourMove = 3; // pixels to the right per step
// Each shake is two steps, so a shake run lasts 60 timer steps.
constexpr int Shakes = 30;
constexpr int ShakeMove = 2;

// The hooks are function-local statics built on first use and empty by default, so the real
// window, browser and clock are used unless a setter fills them.
TxrAboutBox::DiagnosticsHook& diagnosticsHook() {
    static TxrAboutBox::DiagnosticsHook hook;
    return hook;
}

TxrAboutBox::UrlOpener& urlOpener() {
    static TxrAboutBox::UrlOpener opener;
    return opener;
}

TxrAboutBox::DateSource& dateSource() {
    static TxrAboutBox::DateSource source;
    return source;
}

// Drives the sound choice of the icon shake; a set date source wins over the system date.
QDate today() {
    if (const auto& source = dateSource()) {
        return source();
    }
    return QDate::currentDate();
}

// The suite line as a label shows it: one line per part.
QString labelText(const QString& text) {
    QString shown = text;
    // Only the label text is converted; AboutText keeps FSuiteLine with its CRLF pairs.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

// Plain text keeps a path or suite line from being read as rich text; vertical centring is added
// to whatever horizontal alignment is given.
QLabel* label(const QString& name, const QString& text, QWidget* parent,
              Qt::Alignment alignment = Qt::AlignHCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Only OK is made the default, so Enter does not go to whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

// Restores the normal cursor when a wait ends, also by an error.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TxrAboutBox::TxrAboutBox(const QIcon& icon, const QString& appName, double version, int helpContext,
                         const QString& suiteLine, QWidget* parent)
    : QDialog(parent), FAppName(appName), FVersion(version), FHelpContext(helpContext),
      FSuiteLine(suiteLine) {
    setObjectName(QStringLiteral("xrAboutBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr(" About %1").arg(appName));
    QFont font;
    SetDefaultFont(font);
    setFont(font);

    // Created without a parent; the offset frame below adopts it. The filter sends its clicks to
    // eventFilter.
    ProgramIcon = new QLabel;
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFixedSize(32, 32);
    ProgramIcon->setPixmap(icon.pixmap(32, 32));
    ProgramIcon->installEventFilter(this);
    FIconBox = new TOffsetBox(ProgramIcon, ShakeMove, this);

    Label1 = label(QStringLiteral("Label1"), appName, nullptr);
    QFont big = font;
    big.setBold(true);
    big.setPixelSize(31);
    Label1->setFont(big);
    Label1->installEventFilter(this);
    // Room for the label's walk to the right when it is clicked.
    FLabel1Box = new TOffsetBox(Label1, ColourSteps * ColourMove, this);

    ProductName = label(QStringLiteral("ProductName"), ProductVersionText(version, true), this);
    CreditLabel1 = label(QStringLiteral("CreditLabel1"), tr("Written and maintained by"), this);
    Label2 = label(QStringLiteral("Label2"), tr("The WinVELMAR project"), this);
    CreditLabel3 = label(QStringLiteral("CreditLabel3"),
                         tr("Teaching software for applied economic modelling"), this);
    LicenceLabel = label(QStringLiteral("LicenceLabel"), tr(LicenceLine), this);
    LanguageLabel =
        label(QStringLiteral("LanguageLabel"), tr("Language: %1").arg(ProgramLanguageName()), this);
    // The author's line is drawn as a link.
    QFont link = font;
    link.setUnderline(true);
    // A font is sized either in pixels or in points. Either way it grows by 10 % and rounds: a
    // 9-point font becomes 10 points.
    if (link.pixelSize() > 0) {
        link.setPixelSize(int(std::nearbyint(1.1 * font.pixelSize())));
    } else {
        link.setPointSizeF(std::nearbyint(1.1 * font.pointSizeF()));
    }
    Label2->setFont(link);
    QPalette navy = Label2->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Label2->setPalette(navy);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setToolTip(AuthorWebPage().toString());
    Label2->installEventFilter(this);

    // The path as it is: in lower case it could name a file that does not
    // exist where file names tell capitals from small letters.
    Label4 =
        label(QStringLiteral("Label4"),
              tr("File: %1").arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())),
              this, Qt::AlignLeft);
    Label5 = label(QStringLiteral("Label5"), labelText(FSuiteLine), this, Qt::AlignLeft);
    SuiteNote = label(QStringLiteral("SuiteNote"), QString(), this, Qt::AlignLeft);
    SuiteNote->setWordWrap(true);
    SuiteNote->hide();

    OKButton = button(QStringLiteral("OKButton"), tr("&OK"), this);
    OKButton->setDefault(true);
    HelpBtn = button(QStringLiteral("HelpBtn"), tr("&Help"), this);
    // Help is offered only for a positive help context.
    HelpBtn->setVisible(helpContext > 0);
    DiagBtn = button(QStringLiteral("DiagBtn"), tr("&Diagnostics"), this);
    connect(OKButton, &QPushButton::clicked, this, &TxrAboutBox::OKButtonClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TxrAboutBox::HelpBtnClick);
    connect(DiagBtn, &QPushButton::clicked, this, &TxrAboutBox::DiagBtnClick);

    auto* top = new QHBoxLayout;
    top->addWidget(FIconBox, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(FLabel1Box);
    titles->addWidget(ProductName);
    // A font sized in points has no pixel size (-1), hence the 12-pixel fallback.
    titles->addSpacing(font.pixelSize() > 0 ? font.pixelSize() : 12);
    titles->addWidget(CreditLabel1);
    titles->addWidget(Label2);
    titles->addWidget(CreditLabel3);
    titles->addWidget(LicenceLabel);
    titles->addWidget(LanguageLabel);
    top->addLayout(titles, 1);
    // Balances the icon so that the titles are centred in the box.
    top->addSpacing(32 + 2 * ShakeMove);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(DiagBtn);
    buttons->addStretch(1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addSpacing(8);
    main->addWidget(Label4);
    main->addWidget(Label5);
    main->addWidget(SuiteNote);
    main->addSpacing(8);
    main->addLayout(buttons);
    // The dialog takes its layout's size, so showing SuiteNote makes the box taller.
    main->setSizeConstraint(QLayout::SetFixedSize);

    FColourTimer = new QTimer(this);
    // Single-shot timers: each step restarts its own timer, so a run ends at the first step that
    // does not.
    FColourTimer->setSingleShot(true);
    FColourTimer->setInterval(FColourMs);
    connect(FColourTimer, &QTimer::timeout, this, &TxrAboutBox::colourStep);
    FShakeTimer = new QTimer(this);
    FShakeTimer->setSingleShot(true);
    FShakeTimer->setInterval(FShakeMs);
    connect(FShakeTimer, &QTimer::timeout, this, &TxrAboutBox::shakeStep);

    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &TxrAboutBox::CopyToClipboard);
}

// Closing the box in the middle of a bee shake would otherwise leave the sound looping.
TxrAboutBox::~TxrAboutBox() {
    if (FBeeLooping) {
        PlaySoundResource(QStringLiteral("BEE"), TSoundAction::saStop);
    }
}

void TxrAboutBox::SetSuiteNote(const QString& note) {
    SuiteNote->setText(note);
    // An empty note hides the label.
    SuiteNote->setVisible(!note.isEmpty());
    // As wide as the lines above it, not as its own text would have it.
    SuiteNote->setMaximumWidth(std::max({Label4->sizeHint().width(), Label5->sizeHint().width(),
                                         40 * SuiteNote->fontMetrics().averageCharWidth()}));
}

// The licence and language lines are left out; parts are joined by CRLF.
QString TxrAboutBox::AboutText() const {
    return QStringList{Label1->text(), ProductName->text(),  CreditLabel1->text(),
                       Label2->text(), CreditLabel3->text(), Label4->text(),
                       FSuiteLine}
        .join(QStringLiteral("\r\n"));
}

void TxrAboutBox::OKButtonClick() {
    // exec, and so ShowAboutBox, returns 1.
    done(1);
}

void TxrAboutBox::HelpBtnClick() {
    HelpSelector::ShowTopic(FHelpContext);
}

void TxrAboutBox::DiagBtnClick() {
    QFont bold = DiagBtn->font();
    bold.setBold(true);
    DiagBtn->setText(tr("Please wait"));
    DiagBtn->setFont(bold);
    // Repainted now because the report is built before control goes back to the event loop.
    // Restore puts the caption and font back on every exit: hook return, exception or closed form.
    DiagBtn->repaint();
    struct Restore {
        QPushButton* Btn;
        ~Restore() {
            QFont normal = Btn->font();
            normal.setBold(false);
            Btn->setFont(normal);
            Btn->setText(TxrAboutBox::tr("&Diagnostics"));
        }
    } restore{DiagBtn};
    QString report;
    {
        // The wait cursor covers only building the report, not the time the report form is open.
        TWaitCursor wait;
        report = DiagReportText(FAppName, FVersion);
    }
    // A set hook receives the report in place of the modal form.
    if (const auto& hook = diagnosticsHook()) {
        hook(report);
        return;
    }
    TxrDiagForm form(report, this);
    form.exec();
}

void TxrAboutBox::Label1Click() {
    // A click during a running walk is ignored rather than restarting it.
    if (FColourStep >= 0) {
        return; // the steps already run
    }
    FColourStep = 0;
    colourStep();
}

void TxrAboutBox::colourStep() {
    // Each step shows the next colour, waits and moves the label a little to
    // the right; after the last one the label returns to its place.
    const QList<QColor> colours = Label1Colours();
    // Trace: the click runs step 0, which shows colour 0 without moving. Steps 1 to 15 each move 3
    // pixels and show their colour, reaching offset 45. Step 16 moves to 48, finds no colour left,
    // resets the counter to -1 and the offset to 0.
    if (FColourStep > 0) {
        FLabel1Box->SetOffset(FLabel1Box->Offset() + ColourMove);
    }
    if (FColourStep >= colours.size()) {
        FColourStep = -1;
        FLabel1Box->SetOffset(0);
        return;
    }
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, colours[FColourStep]);
    Label1->setPalette(p);
    // Painted at once, not at the next paint event, so every colour is seen.
    Label1->repaint();
    ++FColourStep;
    FColourTimer->start();
}

void TxrAboutBox::Label2Click() {
    const QUrl url = AuthorWebPage();
    // Without an opener hook the desktop opens the page, and a failure is reported in an error
    // message box.
    if (const auto& opener = urlOpener()) {
        opener(url);
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        ShowMessageDialog(tr("Could not launch %1").arg(url.toString()), mkError, mbOK, 0, this);
    }
}

void TxrAboutBox::ProgramIconClick() {
    if (FShakeStep >= 0) {
        return;
    }
    FShakeStep = 0;
    // On Sundays, Tuesdays, Thursdays and Saturdays the bee sound loops for the whole shake and is
    // stopped at its end. On other days a single pop plays when the shake finishes.
    if (ShakeLoopsBee(today())) {
        FBeeLooping = true;
        PlaySoundResource(QStringLiteral("BEE"), TSoundAction::saLoop);
    }
    shakeStep();
}

void TxrAboutBox::shakeStep() {
    // Even steps move the icon 2 pixels left, odd steps back; each waits.
    if (FShakeStep >= 2 * Shakes) {
        FShakeStep = -1;
        FIconBox->SetOffset(0);
        if (FBeeLooping) {
            FBeeLooping = false;
            PlaySoundResource(QStringLiteral("BEE"), TSoundAction::saStop);
        } else {
            PlaySoundResource(QStringLiteral("POP"), TSoundAction::saPlay);
        }
        return;
    }
    FIconBox->SetOffset(FShakeStep % 2 == 0 ? -ShakeMove : 0);
    ProgramIcon->repaint();
    ++FShakeStep;
    FShakeTimer->start();
}

void TxrAboutBox::CopyToClipboard() {
    kv::QtClipboardPort clipboard;
    // The text goes through the Qt clipboard port to SafeSetClipboardText.
    kv::SafeSetClipboardText(clipboard, AboutText());
}

QList<QColor> TxrAboutBox::Label1Colours() {
    return {QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0x80, 0x80, 0x00),
            QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0x00, 0xFF), QColor(0xFF, 0x00, 0x00),
            QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x00, 0xFF, 0xFF),
            QColor(0x80, 0x00, 0x80), QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF),
            QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0),
            QColor(0x00, 0x00, 0x00)};
}

bool TxrAboutBox::ShakeLoopsBee(const QDate& day) {
    switch (day.dayOfWeek()) {
    case Qt::Sunday:
    case Qt::Tuesday:
    case Qt::Thursday:
    case Qt::Saturday:
        return true;
    default:
        return false;
    }
}

void TxrAboutBox::SetAnimationIntervals(int colourStepMs, int shakeStepMs) {
    FColourMs = colourStepMs;
    FShakeMs = shakeStepMs;
    // The intervals are set on the timers too; a running animation uses them from its next step.
    FColourTimer->setInterval(FColourMs);
    FShakeTimer->setInterval(FShakeMs);
}

bool TxrAboutBox::Animating() const {
    return FColourStep >= 0 || FShakeStep >= 0;
}

int TxrAboutBox::Label1Offset() const {
    return FLabel1Box->Offset();
}

int TxrAboutBox::ProgramIconOffset() const {
    return FIconBox->Offset();
}

QUrl TxrAboutBox::AuthorWebPage() {
    return QUrl(QStringLiteral("https://winvelmar.example.org/"));
}

void TxrAboutBox::SetDiagnosticsHook(DiagnosticsHook hook) {
    diagnosticsHook() = std::move(hook);
}

void TxrAboutBox::SetUrlOpener(UrlOpener opener) {
    urlOpener() = std::move(opener);
}

void TxrAboutBox::SetDateSource(DateSource source) {
    dateSource() = std::move(source);
}

void TxrAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the owner only at the first show; later shows keep the box where it was moved.
    if (!FCentred) {
        FCentred = true;
        CenterOnOwner(this, nullptr);
    }
}

void TxrAboutBox::keyPressEvent(QKeyEvent* event) {
    // Escape without modifiers clicks OK, so the box ends with 1 as OK does rather than being
    // rejected; other keys go to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TxrAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click. Handled events are consumed, so the labels and
    // icon never see them.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            Label1Click();
            return true;
        }
        if (watched == Label2) {
            Label2Click();
            return true;
        }
        if (watched == ProgramIcon) {
            ProgramIconClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ShowAboutBox(const QIcon& icon, const QString& appName, double version, int helpContext) {
    QString suiteLine;
    QString suiteFolder;
    {
        TWaitCursor wait;
        // One folder lookup serves both the suite line and the suite note.
        suiteFolder = FindVarnokFolder();
        suiteLine = VarnokSuiteLine(suiteFolder, TemporaryFolder());
    }
    TxrAboutBox box(icon, appName, version, helpContext, suiteLine);
    box.SetSuiteNote(VarnokSuiteNote(suiteFolder));
    // Returns the dialog's result: 1 by OK or Escape, 0 when the window is closed by its close
    // button.
    return box.exec();
}
