#include "platform/WindowImageRest.h"

#include "platform/WindowManager.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Has the system provide every page of an image's memory in one call: on a
// virtual machine that pays for each first write to a page, a small part of
// the cost of taking them one at a time. Where the system cannot (a kernel
// before Linux 5.14, another system), the first writes take them.
void provideMemory(const QImage& image)
{
#ifdef MADV_POPULATE_WRITE
    static const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(image.constBits());
    const auto pageStart = start & ~(page - 1);
    const auto end = start + quintptr(image.sizeInBytes());
    madvise(reinterpret_cast<void*>(pageStart), end - pageStart, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(image);
#endif
}

} // namespace

WindowImageRest::WindowImageRest(QWidget* window, std::chrono::milliseconds rest)
    : QObject(window), m_window(window)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(rest);
    // Nothing waits on this: it may come a little late, with another wake.
    m_rest.setTimerType(Qt::CoarseTimer);
    connect(&m_rest, &QTimer::timeout, this, &WindowImageRest::release);
    window->installEventFilter(this);
}

bool WindowImageRest::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own showing and hiding, not a minimised window's.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        m_rest.start();
    else if (event->type() == QEvent::Show)
        m_rest.stop();
    return QObject::eventFilter(watched, event);
}

void WindowImageRest::prepare()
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
        if (device->devType() == QInternal::Image)
            provideMemory(*static_cast<const QImage*>(device));
        QPainter(device).fillRect(whole, m_window->palette().window());
    }
    image->endPaint();
}

void WindowImageRest::release()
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
