#include "widgets/PhasePictures.h"

#include <QPainter>
#include <QWidget>

namespace widgets {

void PhasePictures::paint(QWidget& widget, bool alternate, const Drawing& draw)
{
    QPixmap& picture = m_pictures[alternate ? 1 : 0];
    const qreal ratio = widget.devicePixelRatioF();
    if (picture.isNull() || picture.devicePixelRatio() != ratio || picture.deviceIndependentSize() != widget.size()) {
        picture = QPixmap(widget.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        if (!widget.testAttribute(Qt::WA_OpaquePaintEvent))
            picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(widget.font());
        draw(painter, alternate);
    }
    QPainter(&widget).drawPixmap(0, 0, picture);
}

} // namespace widgets
