#include "platform/BackingStoreRelease.h"

#include "display/WindowManager.h"
#include "system/Runtime.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace platform {

BackingStoreRelease::BackingStoreRelease(QWidget* window, std::chrono::milliseconds rest)
    : QObject(window), m_window(window)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(rest);
    // Nothing waits on this: it may come a little late, with another wake.
    m_rest.setTimerType(Qt::CoarseTimer);
    connect(&m_rest, &QTimer::timeout, this, &BackingStoreRelease::release);
    window->installEventFilter(this);
}

bool BackingStoreRelease::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own showing and hiding, not a minimised window's.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        m_rest.start();
    else if (event->type() == QEvent::Show)
        m_rest.stop();
    return QObject::eventFilter(watched, event);
}

void BackingStoreRelease::prepare()
{
    QBackingStore* image = m_window->backingStore();
    if (image == nullptr || !m_window->isVisible() || image->size() == m_window->size())
        return;
    // The manager gets the request to map the window before the image is
    // made, and maps it meanwhile.
    SendQueuedRequests();
    image->resize(m_window->size());
    const QRect whole(QPoint(0, 0), m_window->size());
    image->beginPaint(whole);
    if (QPaintDevice* device = image->paintDevice()) {
        if (device->devType() == QInternal::Image) {
            const auto* pixels = static_cast<const QImage*>(device);
            ProvidePages(pixels->constBits(), pixels->sizeInBytes());
        }
        QPainter(device).fillRect(whole, m_window->palette().window());
    }
    image->endPaint();
}

void BackingStoreRelease::release()
{
    if (m_window->isVisible())
        return;
    // Qt sees at the next paint that the image no longer has the window's
    // size, makes one that has and repaints the whole window into it. One
    // pixel rather than none: an X pixmap cannot be empty.
    if (QBackingStore* image = m_window->backingStore())
        image->resize(QSize(1, 1));
}

} // namespace platform
