/*
 * Measures how far apart two colours are in luminance and moves a colour's HSL lightness until it
 * reaches a wanted contrast. ReadableOn does the search; the other functions choose what it is
 * compared against and the minimum ratio.
 */
#include "cellcolours.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 offset keeps the ratio finite for black. Black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21, and a colour against itself gives 1. The order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& other, double minRatio) {
    if (ContrastRatio(colour, other) >= minRatio) {
        return colour;
    }
    // Away from the other colour: darker on a light one, lighter on a dark one.
    const bool darker =
        ContrastRatio(QColor(Qt::black), other) >= ContrastRatio(QColor(Qt::white), other);
    const QColor hsl = colour.toHsl();
    // Qt gives greys a hue of -1; clamping it to 0 keeps fromHslF valid, and with zero saturation
    // the hue has no effect.
    const float hue = std::max(0.0f, hsl.hslHueF());
    const float saturation = hsl.hslSaturationF();
    const int start = hsl.lightness();
    // Steps one 8-bit lightness unit at a time away from the colour's own lightness, so the first
    // match is the nearest one. Leaving 0..255 ends at the black or white fallback.
    for (int step = 1; step <= 255; ++step) {
        const int lightness = darker ? start - step : start + step;
        if (lightness < 0 || lightness > 255) {
            break;
        }
        const QColor candidate =
            QColor::fromHslF(hue, saturation, static_cast<float>(lightness) / 255.0f).toRgb();
        if (ContrastRatio(candidate, other) >= minRatio) {
            return candidate;
        }
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

QColor BackgroundFor(const QColor& background, const QColor& paletteText) {
    if (ContrastRatio(background, paletteText) >= MinTextContrast) {
        return background;
    }
    return ReadableOn(background, paletteText, FixedBackgroundContrast);
}

QPalette WithReadableSelection(QPalette palette) {
    // Disabled colours are left as the palette gives them.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // In whole 8-bit channels, as the screen shows it.
        const QColor highlight = ReadableOn(palette.color(group, QPalette::Highlight),
                                            palette.color(group, QPalette::HighlightedText));
        palette.setColor(group, QPalette::Highlight, QColor(highlight.rgb()));
        // Links and the grey hint in an empty box, on the base, as the screen
        // shows them (a hint drawn half transparent, blended first).
        const QColor base = palette.color(group, QPalette::Base);
        for (const QPalette::ColorRole role :
             {QPalette::Link, QPalette::LinkVisited, QPalette::PlaceholderText}) {
            const QColor shown = palette.color(group, role);
            const double a = shown.alphaF();
            const QColor blended =
                QColor::fromRgbF(static_cast<float>(a * shown.redF() + (1 - a) * base.redF()),
                                 static_cast<float>(a * shown.greenF() + (1 - a) * base.greenF()),
                                 static_cast<float>(a * shown.blueF() + (1 - a) * base.blueF()));
            if (ContrastRatio(blended, base) < MinTextContrast) {
                // The replacement is found from the blended colour and is opaque, so a
                // half-transparent hint becomes a solid colour that reaches the contrast.
                palette.setColor(group, role, QColor(ReadableOn(blended, base).rgb()));
            }
        }
    }
    return palette;
}
