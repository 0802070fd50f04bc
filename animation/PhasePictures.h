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

    // Looks 0 to count - 1 are drawn in one block of memory, made when the
    // first of them is drawn and given back whole: a widget with many large
    // looks that it draws on every showing leaves no holes of their size in
    // the heap. 0 (the default) gives each look its own.
    void setSharedLooks(int count);

    void forget();

private:
    // Makes the block for looks of this size and format, forgetting every
    // look when it must be made anew.
    void prepareBlock(QSize pixels, QImage::Format format);

    int m_sharedLooks = 0;
    QImage m_block;
    std::vector<QImage> m_pictures;
};

} // namespace widgets
