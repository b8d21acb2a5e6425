/*
 * Draws keyboard focus as a solid frame, FrameWidth pixels wide, in a colour that contrasts with
 * the colours around it. It does this through a QProxyStyle that wraps the application's style.
 * drawPrimitive never passes PE_FrameFocusRect to the base style: it draws its own frame, or
 * nothing for buttons, tool buttons and tabs. drawControl and drawComplexControl first let the
 * base style paint, then draw the frame on top, and drawControl also underlines the selected tab.
 * InstallFocusStyle wraps the current style once.
 */
#include "focusstyle.h"

#include "cellcolours.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

namespace {

constexpr int FrameWidth = 2;

// The colour among candidates that stands out most from background.
QColor MostContrasting(std::initializer_list<QColor> candidates, const QColor& background) {
    QColor best = *candidates.begin();
    for (const QColor& c : candidates) {
        if (ContrastRatio(c, background) > ContrastRatio(best, background)) {
            best = c;
        }
    }
    return best;
}

void FrameRect(QPainter* painter, const QRect& rect, const QColor& colour) {
    // Too small for two bands on an axis: e.g. width 4 with FrameWidth 2 draws nothing.
    if (rect.width() <= 2 * FrameWidth || rect.height() <= 2 * FrameWidth) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // No antialiasing for pixel-exact bands, and no clipping so that the frame is not cut by the
    // clip region. save and restore put the painter back as the caller set it.
    painter->setClipping(false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    const QRect r = rect;
    painter->drawRect(QRect(r.left(), r.top(), r.width(), FrameWidth));
    // QRect's right() and bottom() are inclusive, so the -FrameWidth + 1 keeps the bottom and
    // right bands inside rect.
    painter->drawRect(QRect(r.left(), r.bottom() - FrameWidth + 1, r.width(), FrameWidth));
    painter->drawRect(QRect(r.left(), r.top(), FrameWidth, r.height()));
    painter->drawRect(QRect(r.right() - FrameWidth + 1, r.top(), FrameWidth, r.height()));
    painter->restore();
}

} // namespace

QColor FocusFrameColour(const QPalette& palette) {
    const QColor around[] = {palette.color(QPalette::Window), palette.color(QPalette::Button),
                             palette.color(QPalette::Base), palette.color(QPalette::Light)};
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    // Each pass through ReadableOn can undo the contrast reached against an earlier background, so
    // the second loop checks all four again. WindowText is used when any of them still falls
    // short.
    for (const QColor& next : around) {
        colour = ReadableOn(colour, next, MinGraphicContrast);
    }
    for (const QColor& next : around) {
        if (ContrastRatio(colour, next) < MinGraphicContrast) {
            return palette.color(QPalette::WindowText);
        }
    }
    // Built from rgb() alone, so the frame is opaque whatever alpha the palette colour had.
    return QColor(colour.rgb());
}

void DrawFocusFrame(QPainter* painter, const QStyleOption& option, const QRect& rect,
                    const QColor& background) {
    if (!option.state.testFlag(QStyle::State_HasFocus)) {
        return;
    }
    QColor colour = FocusFrameColour(option.palette);
    // The palette colour can still be too weak against the background of this one control; then
    // the better of HighlightedText and Text is used.
    if (ContrastRatio(colour, background) < MinGraphicContrast) {
        colour = MostContrasting(
            {option.palette.color(QPalette::HighlightedText), option.palette.color(QPalette::Text)},
            background);
    }
    FrameRect(painter, rect, colour);
}

TFocusStyle::TFocusStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void TFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_FrameFocusRect: {
        // Drawn by the controls themselves where they show the focus: the
        // label of a check or radio box, a button's face, a tool button, the
        // current item of a list, the focused tab.
        if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget) ||
            qobject_cast<const QTabBar*>(widget)) {
            return; // framed whole below, in every style
        }
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        // The background the focus rect names, when valid; else the button colour.
        const QColor background = focus && focus->backgroundColor.isValid()
                                      ? focus->backgroundColor
                                      : option->palette.color(QPalette::Button);
        // DrawFocusFrame draws only with State_HasFocus. The request for a focus rect is itself
        // the sign of focus, so the flag is set on a copy, and the caller's option is left
        // unchanged.
        QStyleOption shown(*option);
        shown.state |= State_HasFocus;
        DrawFocusFrame(painter, shown, option->rect, background);
        return;
    }
    case PE_PanelLineEdit: {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
        // Only framed line edits get a focus frame here; a frameless line edit is left as the base
        // style drew it.
        if (panel && panel->lineWidth > 0) {
            DrawFocusFrame(painter, *option, option->rect, option->palette.color(QPalette::Base));
        }
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TFocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Scroll areas only, and only while they have focus.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea*>(widget) &&
        option->state.testFlag(State_HasFocus)) {
        // A text box or a list: the frame around its contents.
        DrawFocusFrame(painter, *option, option->rect, option->palette.color(QPalette::Window));
    } else if (element == CE_PushButton) {
        // Inset by 2 pixels so that the frame lies inside the button's face.
        DrawFocusFrame(painter, *option, option->rect.adjusted(2, 2, -2, -2),
                       option->palette.color(QPalette::Button));
    } else if (element == CE_TabBarTabLabel) {
        DrawFocusFrame(painter, *option, option->rect.adjusted(2, 2, -2, -2),
                       option->palette.color(QPalette::Window));
    }
    if (element == CE_TabBarTabLabel && option->state.testFlag(State_Selected)) {
        // The current tab: a bar under its caption besides the style's own
        // shape, so that it is told from the others by more than colour.
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        const QRect r = option->rect;
        // The caption's width with the '&' mnemonic marks removed, capped at the tab's width less
        // 8. Example: a tab 100 wide and 30 high at 0,0 with font height 14 puts y at min(14 + 7 +
        // 1, 29 - 6) = 22. A 60-pixel caption puts the bar from x 19, 2 pixels high.
        const int width = std::min(
            r.width() - 8, option->fontMetrics.horizontalAdvance(
                               tab ? QString(tab->text).remove(QLatin1Char('&')) : QString()));
        const int y =
            std::min(r.center().y() + option->fontMetrics.height() / 2 + 1, r.bottom() - 6);
        const QRect bar(r.center().x() - width / 2, y, width, 2);
        painter->fillRect(bar, option->palette.color(QPalette::WindowText));
    }
}

void TFocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton) {
        // Tool buttons are inset by 1 pixel; combo and spin boxes are framed against the window
        // colour.
        DrawFocusFrame(painter, *option, option->rect.adjusted(1, 1, -1, -1),
                       option->palette.color(QPalette::Button));
    } else if (control == CC_ComboBox || control == CC_SpinBox) {
        DrawFocusFrame(painter, *option, option->rect, option->palette.color(QPalette::Window));
    }
}

void InstallFocusStyle() {
    // Already wrapped: wrapping again would nest one proxy inside another. The new proxy builds a
    // fresh base style from the current style's name, and QApplication takes ownership of it.
    if (qobject_cast<TFocusStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new TFocusStyle(QApplication::style()->name()));
}
