#pragma once

#include <QImage>
#include <QPoint>

class QWidget;

namespace platform {

// Shows a picture in a widget by copying it straight into its screen's
// window image, past Qt's repaint pass and the widget's paint event, and
// flushing only its area: for a picture that holds exactly what the widget's
// paint would draw there, as each look of an animation does. Where siblings
// or children lie over the widget they keep their pixels. The area is
// flushed at once, or with the others of its window when the batch of
// ServerPictures.h that is open ends.
//
// Returns false, having drawn nothing, while Qt has yet to paint the whole
// window at its present size (the widget hidden, the window not exposed or
// just resized): the widget's own paint shows the picture then.
bool CopyIntoWindowImage(QWidget& widget, const QImage& picture, QPoint at);

} // namespace platform
