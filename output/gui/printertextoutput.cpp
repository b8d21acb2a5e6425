/*
 * Prints plain text line by line in a fixed-pitch font, handling form feed, carriage return and
 * line feed itself. Open resets the position, and the first Write or WriteLn starts the job
 * through StartOutput, which begins a QPainter on the printer. Characters gather in FLine until
 * FlushLine draws them at (FX, FY); NextLine and NewPage move FY and break pages. Close draws what
 * is left, ends the painter and reports whether that failed; the destructor calls it.
 */
#include "printertextoutput.h"

#include "errors.h"
#include "fontnames.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

constexpr int PrinterFontPoints = 9;

// Keeps a negative or very large measure from wrapping when narrowed to 16 bits.
quint16 ClampU16(int value) {
    return static_cast<quint16>(std::clamp(value, 0, int{std::numeric_limits<quint16>::max()}));
}

// For PDF output, error messages name the output file instead of a printer.
QString PrinterName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printer.outputFileName();
    }
    return printer.printerName();
}

// The font's measures rounded up to whole pixels: glyphs advance by fractions
// of a pixel, and a line of PageWidth characters must still fit the page.
quint16 CharWidth(const QFontMetricsF& fm) {
    return ClampU16(static_cast<int>(std::ceil(fm.averageCharWidth())));
}

quint16 LineHeight(const QFontMetricsF& fm) {
    return ClampU16(static_cast<int>(std::ceil(fm.height())));
}

} // namespace

QString PrinterFontFamily(const QStringList& installed, const QString& fixedFallback) {
    return FirstInstalledFont({QStringLiteral("Courier New")}, installed, // untranslated: a font
                              fixedFallback);
}

// The TypeWriter hint and fixed pitch ask Qt for a monospaced face even when the chosen family is
// only a fallback.
QFont PrinterFont() {
    const QString family = PrinterFontFamily(
        QFontDatabase::families(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QFont font(family, PrinterFontPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

TPrinterMetrics MeasurePrinter(QPrinter& printer, const QFont& font) {
    const QFontMetricsF fm(font, &printer);
    // The printable area, in device pixels at the printer's resolution.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    TPrinterMetrics m;
    m.CharW = CharWidth(fm);
    m.LineH = LineHeight(fm);
    m.PageHeight = page.height();
    m.PageWidthPx = page.width();
    return m;
}

TPrinterTextOutput::TPrinterTextOutput(QPrinter& printer)
    : FPrinter(printer), FFont(PrinterFont()) {}

TPrinterTextOutput::~TPrinterTextOutput() {
    Close();
}

void TPrinterTextOutput::Open() {
    // Calling Open while the output is already open keeps the current position and page count.
    if (FOpen) {
        return;
    }
    FOpen = true;
    FPageCount = 0;
    FLine.clear();
    FX = 0;
    FY = 0;
}

bool TPrinterTextOutput::JobStarted() const {
    return FPainter != nullptr;
}

void TPrinterTextOutput::StartOutput() {
    if (!FOpen) {
        throw EInOutError("File not open for output (printer)");
    }
    if (FPainter) {
        return;
    }
    auto painter = std::make_unique<QPainter>();
    // If begin fails, the painter is not kept, so JobStarted stays false and the next write tries
    // again.
    if (!painter->begin(&FPrinter)) {
        throw EInOutError("Cannot start printing on " + PrinterName(FPrinter).toStdString());
    }
    FPainter = std::move(painter);
    FPageCount = 1;
    FPageHeight = FPainter->device()->height();
    ApplyFont();
}

void TPrinterTextOutput::SetFont(const QFont& font) {
    // Pending text is drawn in the old font before the switch.
    if (FPainter) {
        FlushLine();
    }
    FFont = font;
    if (FPainter) {
        ApplyFont();
    }
}

void TPrinterTextOutput::ApplyFont() {
    FPainter->setFont(FFont);
    const QFontMetricsF fm(FPainter->font(), FPainter->device());
    // The line height is kept at least 1 so that each line feed moves down.
    FLineH = std::max(1, int{LineHeight(fm)});
    FAscent = static_cast<int>(std::ceil(fm.ascent()));
}

void TPrinterTextOutput::Write(QStringView s) {
    StartOutput();
    for (const QChar c : s) {
        switch (c.unicode()) {
        // Form feed (12) starts a new page, carriage return (13) goes back to the left edge of the
        // same line, and line feed (10) moves down one line. A line feed alone leaves FX
        // unchanged; only a carriage return or WriteLn resets it.
        case 12:
            FlushLine();
            NewPage();
            break;
        case 13:
            FlushLine();
            FX = 0;
            break;
        case 10:
            FlushLine();
            NextLine();
            break;
        default:
            FLine.append(c);
        }
    }
}

void TPrinterTextOutput::WriteChar(QChar c) {
    Write(QStringView(&c, 1));
}

void TPrinterTextOutput::WriteLn() {
    StartOutput();
    FlushLine();
    FX = 0;
    NextLine();
}

void TPrinterTextOutput::EnsureLineFits() {
    // A page always takes at least one line, however short it is.
    if (FY > 0 && FY + FLineH > FPageHeight) {
        NewPage();
    }
}

void TPrinterTextOutput::FlushLine() {
    if (FLine.isEmpty()) {
        return;
    }
    EnsureLineFits();
    FPainter->drawText(QPointF(FX, FY + FAscent), FLine);
    // FX advances by the drawn text's width, so later text on the same line follows it.
    FX += QFontMetricsF(FPainter->font(), FPainter->device()).horizontalAdvance(FLine);
    FLine.clear();
}

void TPrinterTextOutput::NextLine() {
    // The page break waits for the next line's text, so that a form feed
    // right after a full page does not leave an empty page behind.
    EnsureLineFits();
    FY += FLineH;
}

void TPrinterTextOutput::NewPage() {
    // A failed page break throws, leaving the page count and position unchanged.
    if (!FPrinter.newPage()) {
        throw EInOutError("Cannot start a new page on " + PrinterName(FPrinter).toStdString());
    }
    ++FPageCount;
    FY = 0;
}

bool TPrinterTextOutput::Close() {
    if (!FOpen) {
        return true;
    }
    FOpen = false;
    // An output that was opened but never written starts no job, so there is nothing to end.
    if (!FPainter) {
        return true;
    }
    bool ok = true;
    try {
        FlushLine();
    } catch (const EInOutError&) {
        ok = false;
    }
    // end() runs even when the flush failed, and the painter is released in both cases.
    ok = FPainter->end() && ok;
    FPainter.reset();
    FLine.clear();
    return ok;
}

} // namespace kv
