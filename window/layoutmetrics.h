// The main window's layout metrics, computed once from the screen font.
#pragma once

struct TLayoutMetrics {
    int BaseHeight = 0; // character height of the window font, pixels
    int ColUnit = 0;
    int RowHeight = 0;
    int PanelHeight = 0;
    int PanelFontHeight = 0;
    int StatusFontHeight = 0;
    int StatusBarHeight = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
};

// The metrics for a window font of sizePoints at dpi pixels per inch.
TLayoutMetrics ComputeLayoutMetrics(int sizePoints, double dpi);
// The metrics for a given BaseHeight.
TLayoutMetrics LayoutMetricsFor(int baseHeight);

// A rectangle and the widths of a window's frame, in pixels.
struct TWindowRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowRect&) const = default;
};
struct TFrameWidths {
    int Left = 0;
    int Top = 0; // the title bar included
    int Right = 0;
    int Bottom = 0;
};

// Where a window of width by height pixels (inside its frame) goes in the
// screen's work area: at that size where the area holds it with its frame,
// else as large as the area holds; the frame centred in the area. Returns
// the rectangle inside the frame.
TWindowRect PlaceWindow(int width, int height, const TFrameWidths& frame, const TWindowRect& area);
