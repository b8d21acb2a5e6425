// The focus shown on every control: the application's style (whichever the
// desktop gives) wrapped in a proxy that frames the focused control, the
// current item of a focused list and the focused tab with a solid frame in a
// colour that stands out from what is around it, and marks the current tab
// by more than its colour.
#pragma once

#include <QProxyStyle>

// The colour of the focus frame in palette: the highlight's hue, made dark
// (light) enough to reach MinGraphicContrast against the window, button and
// base colours; the window text where no such shade exists.
QColor FocusFrameColour(const QPalette& palette);

// Draws the focus frame (two pixels wide) inside rect when option shows the
// focus, in FocusFrameColour or, on a background where it would not stand
// out (a selected item), in the text colour that does.
void DrawFocusFrame(QPainter* painter, const QStyleOption& option, const QRect& rect,
                    const QColor& background);

class TFocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TFocusStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Wraps the application's style in a TFocusStyle (once).
void InstallFocusStyle();
