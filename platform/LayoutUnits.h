#pragma once

#include <QFont>
#include <QRect>

namespace platform {

// Screens are designed at 120 pixels per inch with a 13-pixel window font.
// On another density the window font is scaled by the density, and every
// position, size and own font by how much taller its text has become.
inline constexpr double kDesignDotsPerInch = 120.0;
inline constexpr int kDesignWindowFontPixels = 13;

// The font of every screen's design, at a height in pixels.
QFont DesignFont(int pixels);

struct LayoutScale {
    int windowFontPixels;
    double ratio;
};

LayoutScale LayoutScaleFor(double dotsPerInch);

// The scale of the primary display.
LayoutScale DisplayLayoutScale();

// Scales a control's edges relative to its parent, each one rounded, so that
// neighbouring controls keep touching where they touched.
QRect ScaleRect(const QRect& rect, double ratio);

int ScaleLength(int length, double ratio);

} // namespace platform
