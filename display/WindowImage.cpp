/*
 * Draws a picture into the backing store of a widget's window and notes the changed area in a list
 * kept per thread. With no batch open the list is flushed at once. Otherwise areas gather by
 * window until the outermost batch ends, so a batch must end on the thread that opened it.
 */
#include "display/WindowImage.h"

#include "display/ServerPictures.h"

#include <QBackingStore>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace platform {

namespace {

// The areas drawn into each screen's window image and not flushed yet, while
// a batch is open.
class PendingFlushes {
public:
    static PendingFlushes& current()
    {
        thread_local PendingFlushes pending;
        return pending;
    }

    void open() { ++m_batches; }

    void close()
    {
        // Batches nest: with two open, the inner end takes the count from 2 to 1 and flushes
        // nothing, the outer one reaches 0.
        if (--m_batches == 0)
            flush();
    }

    void add(QWidget* screen, const QRegion& area)
    {
        for (Pending& window : m_windows) {
            if (window.screen == screen) {
                window.area += area;
                return;
            }
        }
        m_windows.push_back({screen, area});
        if (m_batches == 0)
            flush();
    }

private:
    struct Pending {
        // Turns null if the widget is destroyed before the batch ends.
        QPointer<QWidget> screen;
        QRegion area;
    };

    void flush()
    {
        // The list is emptied before the first flush, so an area added meanwhile starts a new one.
        for (const Pending& window : std::exchange(m_windows, {})) {
            // A screen closed or hidden since has nothing to show.
            if (window.screen == nullptr || !window.screen->isVisible())
                continue;
            if (QBackingStore* store = window.screen->backingStore())
                store->flush(window.area, window.screen->windowHandle());
        }
    }

    int m_batches = 0;
    std::vector<Pending> m_windows;
};

} // namespace

bool CopyIntoWindowImage(QWidget& widget, const QImage& picture, QPoint at)
{
    QWidget* screen = widget.window();
    QBackingStore* store = screen->backingStore();
    const QWindow* window = screen->windowHandle();
    if (store == nullptr || window == nullptr || !window->isExposed() || !widget.isVisible()
        || !widget.updatesEnabled() || store->size() != screen->size() || picture.isNull())
        return false;
    const QRect placed(at, picture.deviceIndependentSize().toSize());
    const QRegion shown = widget.visibleRegion() & placed;
    // Wholly covered or outside the widget: nothing to draw, yet the request counts as served.
    if (shown.isEmpty())
        return true;
    const QPoint origin = widget.mapTo(screen, QPoint(0, 0));
    const QRegion area = shown.translated(origin);
    store->beginPaint(area);
    {
        QPainter painter(store->paintDevice());
        // Clipping is needed only when part of the picture is hidden: a 100x50 picture with its
        // right 20 columns covered leaves 80x50, which differs from its full rectangle.
        if (area.rectCount() > 1 || area.boundingRect() != placed.translated(origin))
            painter.setClipRegion(area);
        painter.drawImage(placed.translated(origin).topLeft(), picture);
    }
    store->endPaint();
    PendingFlushes::current().add(screen, area);
    return true;
}

ServerPictures::Batch::Batch()
{
    PendingFlushes::current().open();
}

ServerPictures::Batch::~Batch()
{
    PendingFlushes::current().close();
}

} // namespace platform
