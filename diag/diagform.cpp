/*
 * Shows the diagnostics report in a read-only, fixed-size dialog, with buttons to close it, copy
 * the report or save it to a file. The constructor turns the report's CRLF line ends into LF for
 * the editor, and the copy and save paths turn them back into CRLF. It lays the text out in a
 * fixed-pitch font with tab stops eight blanks apart, sizes the window to about 90 by 30
 * characters, and centres it on its first show only.
 */
#include "diagform.h"

#include "clipboard.h"
#include "errors.h"
#include "fontnames.h"
#include "qtclipboardport.h"
#include "screenfont.h"
#include "workarea.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// autoDefault is off so that Enter triggers only the OK button, which is made the default.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TxrDiagForm::TxrDiagForm(const QString& report, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("xrDiagForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr(" Diagnostics"));
    QFont font;
    SetDefaultFont(font);
    setFont(font);

    Label1 = new QLabel(tr("If you would like to report a problem, please copy the contents of the "
                           "memo below into your email describing the problem, or save the "
                           "contents as a file and attach it."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Report lines are never wrapped, so their columns stay in line; both scroll bars are always
    // shown.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The report lines up its columns with blanks and tabs: a fixed-pitch font
    // keeps them in line.
    QFont fixed = font;
    fixed.setFamily(FixedFontName());
    // Falls back to the system's fixed font when the chosen family doesn't resolve to a
    // fixed-pitch one.
    if (!QFontInfo(fixed).fixedPitch()) {
        // No fixed-pitch font of the program's choice here: the system's own.
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Keeps the pixel size only when the dialog font uses one; a font sized in points reports
        // -1 here.
        if (font.pixelSize() > 0) {
            fixed.setPixelSize(font.pixelSize());
        }
    }
    Memo1->setFont(fixed);
    const QFontMetrics fm(fixed);
    // Tab stops are eight blanks apart, measured in the fixed font.
    Memo1->setTabStopDistance(8 * fm.horizontalAdvance(QLatin1Char(' ')));
    QString shown = report;
    // The editor gets LF line ends; copying and saving turn them back into CRLF.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo1->setPlainText(shown);
    Memo1->moveCursor(QTextCursor::Start);

    OKButton = button(QStringLiteral("OKButton"), tr("&OK"), this);
    OKButton->setDefault(true);
    CopyBtn = button(QStringLiteral("CopyBtn"), tr("&Copy"), this);
    SaveBtn = button(QStringLiteral("SaveBtn"), tr("&Save"), this);
    // Closing with OK gives the result 1.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(CopyBtn, &QPushButton::clicked, this, &TxrDiagForm::CopyBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TxrDiagForm::SaveBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);
    buttons->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(Memo1, 1);
    main->addLayout(buttons);

    // About 90 characters by 30 lines of the report, within the screen.
    QSize size(fm.horizontalAdvance(QLatin1Char('x')) * 90, fm.lineSpacing() * 30);
    // Adds room for the label's three lines, the buttons and the margins. For example, a 7-pixel
    // 'x' and 15-pixel lines give 630×450 for the text.
    size += QSize(40, QFontMetrics(font).lineSpacing() * 3 + 80);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Keeps the window within 90% of the screen's usable area: a 1920×1040 area limits it to
        // 1728×936.
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    setFixedSize(size);
}

void TxrDiagForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres only on the first show, so a window the user moved stays where it is on later shows.
    if (FPlaced) {
        return;
    }
    FPlaced = true;
    // Centres on the parent's screen when there is a parent, otherwise on the primary screen.
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TxrDiagForm::CopyBtnClick() {
    QString text = Memo1->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    kv::QtClipboardPort clipboard;
    kv::SafeSetClipboardText(clipboard, text);
}

void TxrDiagForm::SaveBtnClick() {
    QFileDialog dialog(this, tr(" Save Diagnostic File"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Text files (*.txt)"), tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    TCommonDialogHelper helper(dialog);
    helper.SetFileName(DefaultFileName());
    // Saves nothing when the dialog is cancelled or no file is selected.
    if (!helper.Execute(this) || dialog.selectedFiles().isEmpty()) {
        return;
    }
    SaveReport(dialog.selectedFiles().constFirst());
}

void TxrDiagForm::SaveReport(const QString& fileName) const {
    QByteArray bytes;
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n'))) {
        // Each line, the last included, is written in the local 8-bit encoding and followed by
        // CRLF.
        bytes += line.toLocal8Bit();
        bytes += "\r\n";
    }
    // The file is replaced only once the whole report is written.
    QSaveFile file(fileName);
    // A failed open, a short write or a failed commit throws EInOutError, naming the file in
    // native form along with the error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw kv::EInOutError(QStringLiteral("Cannot write file %1: %2")
                                  .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                  .toStdString());
    }
}
