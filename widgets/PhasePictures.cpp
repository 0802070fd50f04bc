/*
 * Each look is drawn into its own image on first request, and later paints only copy that image to
 * the widget.
 */
#include "widgets/PhasePictures.h"

#include <QPainter>
#include <QWidget>

namespace widgets {

const QImage& PhasePictures::picture(int look, QSize size, qreal pixelRatio, bool opaque, const QFont& font,
                                     const Drawing& draw)
{
    // Growing may move the images, so a reference returned earlier may not survive a call with a
    // higher look.
    if (size_t(look) >= m_pictures.size())
        m_pictures.resize(size_t(look) + 1);
    QImage& picture = m_pictures[size_t(look)];
    // A changed font, opacity or colour is not noticed here; only forget() brings a redraw.
    if (picture.isNull() || picture.devicePixelRatio() != pixelRatio || picture.deviceIndependentSize() != size) {
        picture = QImage(size * pixelRatio, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so draw works in device-independent units: 15 x 15 at
        // ratio 2 fills 30 x 30 pixels.
        picture.setDevicePixelRatio(pixelRatio);
        if (!opaque)
            picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(font);
        draw(painter, look);
    }
    return picture;
}

void PhasePictures::paint(QWidget& widget, int look, const Drawing& draw)
{
    const QImage& shown = picture(look, widget.size(), widget.devicePixelRatioF(),
                                  widget.testAttribute(Qt::WA_OpaquePaintEvent), widget.font(), draw);
    QPainter(&widget).drawImage(0, 0, shown);
}

} // namespace widgets
