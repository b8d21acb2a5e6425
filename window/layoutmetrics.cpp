/*
 * Derives every window size from one base character height with integer arithmetic, and places a
 * framed window centred in a work area. For a base of 16: column unit 176/20 = 8, row height 20,
 * panel 23, status font 20, status bar 26, panel font 21, window 720 by 560.
 */
#include "layoutmetrics.h"

#include <algorithm>
#include <cmath>

namespace {
// x rounded to the nearest integer, halves to the even neighbour.
int nearest(double x) {
    return static_cast<int>(std::nearbyint(x));
}
} // namespace

TLayoutMetrics LayoutMetricsFor(int baseHeight) {
    TLayoutMetrics m;
    m.BaseHeight = baseHeight;
    m.ColUnit = baseHeight * 11 / 20;
    m.RowHeight = baseHeight * 5 / 4;
    m.PanelHeight = nearest(baseHeight * 1.45);
    m.StatusFontHeight = baseHeight * 5 / 4;
    m.StatusBarHeight = m.StatusFontHeight * 4 / 3;
    m.PanelFontHeight = nearest(m.PanelHeight * 0.9);
    m.WindowWidth = baseHeight * 45;
    m.WindowHeight = baseHeight * 35;
    return m;
}

TLayoutMetrics ComputeLayoutMetrics(int sizePoints, double dpi) {
    // 9 points at 96 dpi give a base height of 9 * 96 / 72 = 12.
    return LayoutMetricsFor(static_cast<int>(std::lround(sizePoints * dpi / 72.0)));
}

TWindowRect PlaceWindow(int width, int height, const TFrameWidths& frame, const TWindowRect& area) {
    const int across = frame.Left + frame.Right;
    const int down = frame.Top + frame.Bottom;
    TWindowRect placed;
    placed.Width = std::max(1, std::min(width, area.Width - across));
    placed.Height = std::max(1, std::min(height, area.Height - down));
    // Width 800 with frame 8 + 8 in an area 1000 wide at 0: left = (1000 - 800 - 16) / 2 + 8 =
    // 100.
    placed.Left = area.Left + std::max(0, (area.Width - placed.Width - across) / 2) + frame.Left;
    placed.Top = area.Top + std::max(0, (area.Height - placed.Height - down) / 2) + frame.Top;
    return placed;
}
