/*
 * Paints a widget by copying a QImage that holds the look, drawn first when no matching one is
 * kept. Looks below the shared count are views into one block, cut into equal horizontal bands;
 * the others own their pixels. A view does not keep the block alive, so the block is replaced only
 * after forget() has dropped the views.
 */
#include "animation/PhasePictures.h"

#include <QPainter>
#include <QWidget>

namespace widgets {

void PhasePictures::setSharedLooks(int count)
{
    if (count == m_sharedLooks)
        return;
    forget();
    m_sharedLooks = count;
}

void PhasePictures::forget()
{
    // The looks may lie in the block: they go first.
    m_pictures.clear();
    m_block = QImage();
}

void PhasePictures::prepareBlock(QSize pixels, QImage::Format format)
{
    if (m_block.format() == format && m_block.width() == pixels.width()
        && m_block.height() == pixels.height() * m_sharedLooks)
        return;
    forget();
    m_block = QImage(pixels.width(), pixels.height() * m_sharedLooks, format);
}

const QImage& PhasePictures::picture(int look, QSize size, qreal pixelRatio, bool opaque, const QFont& font,
                                     const Drawing& draw)
{
    const QSize pixels = size * pixelRatio;
    const auto format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    // An empty size has no scan line to point at, so such a look stays out of the block.
    const bool inBlock = look < m_sharedLooks && !pixels.isEmpty();
    if (inBlock)
        prepareBlock(pixels, format);
    if (size_t(look) >= m_pictures.size())
        m_pictures.resize(size_t(look) + 1);
    QImage& picture = m_pictures[size_t(look)];
    if (picture.isNull() || picture.devicePixelRatio() != pixelRatio || picture.deviceIndependentSize() != size) {
        // For a 10 by 10 widget at ratio 2 a band is 20 rows high, so look 3 starts at row 60.
        picture = inBlock ? QImage(m_block.scanLine(look * pixels.height()), pixels.width(), pixels.height(),
                                   m_block.bytesPerLine(), format)
                          : QImage(pixels, format);
        picture.setDevicePixelRatio(pixelRatio);
        if (!opaque)
            picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(font);
        draw(painter, look);
    }
    // The reference lasts until forget() or a call with a higher look, which may move the vector's
    // elements.
    return picture;
}

void PhasePictures::paint(QWidget& widget, int look, const Drawing& draw)
{
    const QImage& shown = picture(look, widget.size(), widget.devicePixelRatioF(),
                                  widget.testAttribute(Qt::WA_OpaquePaintEvent), widget.font(), draw);
    QPainter(&widget).drawImage(0, 0, shown);
}

} // namespace widgets
