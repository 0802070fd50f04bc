#include "platform/LayoutUnits.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace platform {

QFont DesignFont(int pixels)
{
    // The design's "MS Sans Serif" is named by the face the layouts are
    // measured with: Linux has no MS Sans Serif, and Windows' is a bitmap
    // font of a few fixed sizes, which would neither scale with the display
    // nor look as the layouts were measured.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    return font;
}

LayoutScale LayoutScaleFor(double dotsPerInch)
{
    // At 96 dots per inch, 13 * 96 / 120 = 10.4 gives a 10-pixel font.
    const int windowFont = qRound(kDesignWindowFontPixels * dotsPerInch / kDesignDotsPerInch);
    const int reference = QFontMetrics(DesignFont(kDesignWindowFontPixels)).height();
    const int measured = QFontMetrics(DesignFont(windowFont)).height();
    return {windowFont, measured == reference ? 1.0 : double(measured) / reference};
}

LayoutScale DisplayLayoutScale()
{
    return LayoutScaleFor(QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

int ScaleLength(int length, double ratio)
{
    return qRound(length * ratio);
}

QRect ScaleRect(const QRect& rect, double ratio)
{
    const int left = ScaleLength(rect.left(), ratio);
    const int top = ScaleLength(rect.top(), ratio);
    // Left plus width, as QRect::right() is one less. At ratio 1.5, left 1 and width 1 give edges
    // 2 and 3: width 1, not the 2 of rounding it alone.
    const int right = ScaleLength(rect.left() + rect.width(), ratio);
    const int bottom = ScaleLength(rect.top() + rect.height(), ratio);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace platform
