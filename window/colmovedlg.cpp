/*
 * Builds the modal dialog that a results column opens: five buttons stacked in a centred column on
 * a desktop-coloured background, with an optional note above them. Move Left, Move Right and
 * Delete end exec() with their own result codes, and Cancel, Esc and the close box all end it with
 * crCancel. The buttons' pictures are built at run time from the letter grids below, mirrored for
 * the right arrow, and each picture button's greyed form is made from its picture when the button
 * is built. arrange() sizes every button to the widest caption in the dialog's font and runs again
 * whenever the font or the note changes.
 */
#include "colmovedlg.h"

#include "fontnames.h"
#include "helpcontext.h"
#include "helpselector.h"
#include "workarea.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <array>

namespace {

constexpr int GlyphSize = 16;

// The pictures as 16 rows of 16 pixels: "." transparent, and letters for the
// standard colours.
using GlyphRows = std::array<const char*, GlyphSize>;

constexpr GlyphRows LeftArrowRows = {
    "................", //
    "................", //
    ".......m........", //
    "......mm........", //
    ".....mrm........", //
    "....mrrmmmmmmmm.", //
    "...mrrrrrrrrrrm.", //
    "..mrrrrrrrrrrrm.", //
    "..mrrrrrrrrrrrm.", //
    "...mrrrrrrrrrrm.", //
    "....mrrmmmmmmmm.", //
    ".....mrm........", //
    "......mm........", //
    ".......m........", //
    "................", //
    "................", //
};

constexpr GlyphRows WasteBinRows = {
    "................", //
    "......kkkk......", //
    "......k..k......", //
    "..kkkkkkkkkkkk..", //
    "..kwwwwwwwwwsk..", //
    "..kkkkkkkkkkkk..", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "...kwsgsgsgsk...", //
    "....kkkkkkkk....", //
    "................", //
};

// Any letter not listed here, including '.', gives a fully transparent pixel.
QRgb glyphColour(char code) {
    switch (code) {
    case 'k':
        return qRgb(0, 0, 0);
    case 'm':
        return qRgb(128, 0, 0);
    case 'r':
        return qRgb(255, 0, 0);
    case 'g':
        return qRgb(128, 128, 128);
    case 's':
        return qRgb(192, 192, 192);
    case 'w':
        return qRgb(255, 255, 255);
    default:
        return qRgba(0, 0, 0, 0);
    }
}

QImage glyphFrom(const GlyphRows& rows, bool mirrored) {
    QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32);
    for (int y = 0; y < GlyphSize; ++y) {
        for (int x = 0; x < GlyphSize; ++x) {
            // When mirrored, column x reads the grid's column 15 - x, so the right arrow is the
            // left arrow's grid flipped left to right.
            const int from = mirrored ? GlyphSize - 1 - x : x;
            image.setPixel(x, y, glyphColour(rows[static_cast<std::size_t>(y)][from]));
        }
    }
    return image;
}

} // namespace

// TGlyphButton -----------------------------------------------------------------

TGlyphButton::TGlyphButton(const QString& caption, const QImage& glyph, QWidget* parent)
    : QPushButton(caption, parent), FGlyph(glyph), FDisabledGlyph(TColMoveDlg::GreyedGlyph(glyph)) {
}

void TGlyphButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button's face, frame and focus; picture and caption
    // are placed here, the picture a fixed distance from the left edge.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QPoint shift;
    // Picture and caption move by the style's pressed offset, so they shift together with a
    // pressed face.
    if (isDown() || isChecked()) {
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QImage& glyph = isEnabled() ? FGlyph : FDisabledGlyph;
    painter.drawImage(QPoint(GlyphMargin, (height() - glyph.height()) / 2) + shift, glyph);
    const int textLeft = GlyphMargin + glyph.width() + GlyphSpacing;
    const QRect textRect = QRect(textLeft, 0, width() - textLeft - 2, height()).translated(shift);
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

// TColMoveDlg ------------------------------------------------------------------

TColMoveDlg::TColMoveDlg(QWidget* parent) : TColMoveDlg(QString(), parent) {}

QString TColMoveDlg::Caption(const QString& columnTitle) {
    // A title of only spaces trims to empty and gets "Column...".
    const QString title = columnTitle.trimmed();
    return title.isEmpty() ? tr("Column...") : tr("Column: %1").arg(title);
}

TColMoveDlg::TColMoveDlg(const QString& columnTitle, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ColMoveDlg"));
    setWindowTitle(Caption(columnTitle));
    // A fixed-size dialog whose only window control is the close box, wide
    // enough for the desktop to show its whole caption; the buttons stay in
    // the middle.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    SetHelpContext(this, HelpTopic);

    QPalette background = palette();
    background.setColor(QPalette::Window, DesktopColour());
    setPalette(background);
    setAutoFillBackground(true);

    QFont font;
    // untranslated: a font name
    font.setFamily(FirstInstalledFont({QStringLiteral("MS Sans Serif")}, QFontDatabase::families(),
                                      UIFontName()));
    font.setPixelSize(11);
    font.setBold(true);
    // setFont sends a FontChange before any button exists; changeEvent's FHelpBtn test keeps
    // arrange() from running on null buttons then.
    setFont(font);

    FNote = new QLabel(this);
    FNote->setObjectName(QStringLiteral("NoteLabel"));
    FNote->setWordWrap(true);
    FNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FNote->hide();
    // White on the desktop blue.
    QPalette notePalette = FNote->palette();
    notePalette.setColor(QPalette::WindowText, Qt::white);
    FNote->setPalette(notePalette);

    // Child widgets inherit the dialog's desktop-coloured palette, so each button's Window role is
    // reset to the application's colour.
    auto place = [](QPushButton* button, const char* name) {
        button->setObjectName(QString::fromLatin1(name));
        SetHelpContext(button, HelpTopic);
        // The buttons keep the system's face colour on the desktop background.
        QPalette face = button->palette();
        face.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
        button->setPalette(face);
        return button;
    };
    FLeftBtn = place(new TGlyphButton(tr("Move Left"), LeftArrowGlyph(), this), "LeftBtn");
    FRightBtn = place(new TGlyphButton(tr("Move Right"), RightArrowGlyph(), this), "RightBtn");
    FDeletetBtn = place(new TGlyphButton(tr("Delete"), WasteBinGlyph(), this), "DeletetBtn");
    FCancelBtn = place(new QPushButton(tr("Cancel"), this), "CancelBtn");
    FHelpBtn = place(new QPushButton(tr("Help"), this), "HelpBtn");
    arrange();

    connect(FLeftBtn, &QPushButton::clicked, this, [this] { done(crMoveLeft); });
    connect(FRightBtn, &QPushButton::clicked, this, [this] { done(crMoveRight); });
    connect(FDeletetBtn, &QPushButton::clicked, this, [this] { done(crDelete); });
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { done(crCancel); });
    connect(FHelpBtn, &QPushButton::clicked, this, [] { HelpSelector::ShowTopic(HelpTopic); });

    // Tab goes Left, Cancel, Help, Right, Delete, not in the order of the buttons on screen.
    setTabOrder(FLeftBtn, FCancelBtn);
    setTabOrder(FCancelBtn, FHelpBtn);
    setTabOrder(FHelpBtn, FRightBtn);
    setTabOrder(FRightBtn, FDeletetBtn);
    // Cancel is focused again on every show, so Enter cancels by default.
    FCancelBtn->setFocus();
}

void TColMoveDlg::SetNote(const QString& note) {
    FNote->setText(note);
    FNote->setAccessibleName(note);
    FNote->setVisible(!note.isEmpty());
    arrange();
}

void TColMoveDlg::arrange() {
    const QFontMetrics metrics(font());
    // At least 27 pixels, or the font's line height plus 10 when that is taller.
    const int height = std::max(27, metrics.height() + 10);
    int width = 104;
    for (QPushButton* button : {FLeftBtn, FRightBtn, FDeletetBtn, FCancelBtn, FHelpBtn}) {
        const bool glyph = qobject_cast<TGlyphButton*>(button) != nullptr;
        // The '&' marking the mnemonic is not drawn, so it is left out of the measured width.
        const int text =
            metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        // The caption with a margin of the glyph's spacing at the right.
        width = std::max(width, glyph ? TGlyphButton::GlyphMargin + 16 +
                                            2 * TGlyphButton::GlyphSpacing + text
                                      : text + 16);
    }
    // The buttons' column: 7 pixels left of them, 21 right (132 wide with the
    // classic buttons); wider for the caption or the note.
    int clientWidth = std::max({width + 28, ClientWidth, CaptionWidth(windowTitle())});
    int top = 8;
    if (!FNote->text().isEmpty()) {
        int noteWidth = 0;
        for (const QString& line : FNote->text().split(QLatin1Char('\n'))) {
            noteWidth = std::max(noteWidth, metrics.horizontalAdvance(line) + 2);
        }
        // The note is as wide as its widest line plus 2, but no wider than 36 average characters;
        // longer lines wrap in the label.
        noteWidth = std::min(noteWidth, 36 * metrics.averageCharWidth());
        clientWidth = std::max(clientWidth, noteWidth + 14);
        // The label's height comes from wrapping its text at the width left after 7-pixel margins
        // on each side.
        const int noteHeight = FNote->heightForWidth(clientWidth - 14);
        FNote->setGeometry(7, top, clientWidth - 14, noteHeight);
        top += noteHeight + 8;
    }
    // The button column is centred: with clientWidth 160 and width 104, left = 7 + (160 - 132) / 2
    // = 21.
    const int left = 7 + (clientWidth - (width + 28)) / 2;
    for (QPushButton* button : {FLeftBtn, FRightBtn, FDeletetBtn, FCancelBtn, FHelpBtn}) {
        button->setGeometry(left, top, width, height);
        top += height + 7;
    }
    // Five 27-pixel buttons starting at 8 end with top = 8 + 5 * 34 = 178; dropping the last gap
    // and adding an 8-pixel bottom margin gives 179.
    setFixedSize(clientWidth, top - 7 + 8);
}

void TColMoveDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && FHelpBtn) {
        arrange();
    }
}

void TColMoveDlg::reject() {
    done(crCancel);
}

void TColMoveDlg::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens help; every other key, Esc among them, goes to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpSelector::ShowTopic(HelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TColMoveDlg::showEvent(QShowEvent* event) {
    // Centred on the screen of the window that opened it.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without an owning window, the dialog centres on the primary screen; with no screen at all it
    // keeps its position.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    FCancelBtn->setFocus();
    QDialog::showEvent(event);
}

QImage TColMoveDlg::LeftArrowGlyph() {
    return glyphFrom(LeftArrowRows, false);
}

QImage TColMoveDlg::RightArrowGlyph() {
    return glyphFrom(LeftArrowRows, true);
}

QImage TColMoveDlg::WasteBinGlyph() {
    return glyphFrom(WasteBinRows, false);
}

// Pixels count as dark when opaque with a grey level under 160: 'm' (grey 44), 'r' (87), 'g' (128)
// and 'k' are dark, while 's' (192) and 'w' drop out.
QImage TColMoveDlg::GreyedGlyph(const QImage& glyph) {
    // Embossed: the dark pixels of the picture in the shadow grey, over a
    // white copy one pixel down and to the right; light pixels drop out.
    const QImage source = glyph.convertToFormat(QImage::Format_ARGB32);
    QImage greyed(source.size(), QImage::Format_ARGB32);
    greyed.fill(Qt::transparent);
    auto dark = [&source](int x, int y) {
        const QRgb p = source.pixel(x, y);
        return qAlpha(p) != 0 && qGray(p) < 160;
    };
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // The offset copy stops one pixel short of the right and bottom edges so that it stays
            // inside the image.
            if (dark(x, y) && x + 1 < source.width() && y + 1 < source.height()) {
                greyed.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
            }
        }
    }
    // The grey pass runs second, so wherever a dark pixel's white copy lands on another dark
    // pixel, the grey wins.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (dark(x, y)) {
                greyed.setPixel(x, y, qRgb(128, 128, 128));
            }
        }
    }
    return greyed;
}

QColor TColMoveDlg::DesktopColour() {
    // The classic desktop blue; this platform has no system desktop colour.
    return {58, 110, 165};
}
