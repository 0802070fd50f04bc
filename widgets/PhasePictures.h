#pragma once

#include <QImage>

#include <functional>
#include <vector>

class QFont;
class QPainter;
class QWidget;

namespace widgets {

// The looks of a widget that cycles through a few of them (the two of a
// blink, the colour steps of a fade), each drawn once and then copied at
// every paint: a step costs a copy of pixels, not a new layout of a text or
// a new rasterising of a circle. The owner forgets them whenever something
// they show changes, and when it hides.
class PhasePictures {
public:
    // Draws one look over the whole picture.
    using Drawing = std::function<void(QPainter& painter, int look)>;

    // The picture of a look of the given size in device-independent pixels,
    // drawn first if it is not kept yet or its size or pixel ratio changed.
    // An opaque picture is left for the drawing to fill; any other starts
    // transparent, so the window shows where the drawing leaves nothing.
    const QImage& picture(int look, QSize size, qreal pixelRatio, bool opaque, const QFont& font,
                          const Drawing& draw);

    // Paints the look over the whole widget, in its coordinates. The picture
    // is opaque for a widget that paints every pixel (WA_OpaquePaintEvent).
    void paint(QWidget& widget, int look, const Drawing& draw);

    void forget() { m_pictures.clear(); }

private:
    std::vector<QImage> m_pictures;
};

} // namespace widgets
