#pragma once

#include <QPixmap>

#include <array>
#include <functional>

class QPainter;
class QWidget;

namespace widgets {

// The two looks of a widget that alternates between them, each drawn once
// and then copied at every paint: a blink costs a copy of the widget's
// pixels, not a new layout of a text or a new rasterising of a circle. The
// owner forgets them whenever something they show changes.
class PhasePictures {
public:
    // Draws one look over the whole widget, in the widget's coordinates.
    using Drawing = std::function<void(QPainter& painter, bool alternate)>;

    // Paints the look on the widget, drawing it first if it is not kept yet
    // or the widget's size or pixel ratio changed. A widget that paints
    // every pixel (WA_OpaquePaintEvent) gets an opaque picture; any other is
    // drawn on a transparent one, so the window shows where it draws nothing.
    void paint(QWidget& widget, bool alternate, const Drawing& draw);

    void forget() { m_pictures = {}; }

private:
    std::array<QPixmap, 2> m_pictures;
};

} // namespace widgets
