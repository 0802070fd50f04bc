#include "display/ServerPictures.h"

#include <QBackingStore>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

// Through Qt alone no picture stays in the display server, but a step need
// not go through Qt's repaint pass either: its picture holds the very pixels
// the widget's paint would give, so it is copied straight into the screen's
// backing store and only its area is flushed. Nothing can be shown ahead of
// its time: the program wakes for each step.

namespace platform {

namespace {

// The areas drawn into each screen's backing store and not flushed yet, while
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
        QPointer<QWidget> screen;
        QRegion area;
    };

    void flush()
    {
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

class ServerPictures::Server {
public:
    explicit Server(QWidget* widget) : m_widget(widget) {}

    bool show(const QImage& picture, QPoint at) const;

private:
    QWidget* m_widget;
};

ServerPictures::ServerPictures(QWidget* widget) : m_server(std::make_unique<Server>(widget)) {}

ServerPictures::~ServerPictures() = default;

bool ServerPictures::show(int, const QImage& picture, QPoint at)
{
    return m_server->show(picture, at);
}

bool ServerPictures::Server::show(const QImage& picture, QPoint at) const
{
    QWidget* screen = m_widget->window();
    QBackingStore* store = screen->backingStore();
    const QWindow* window = screen->windowHandle();
    // Until Qt has painted the whole screen at its present size, its own
    // repaint pass shows the step with everything else.
    if (store == nullptr || window == nullptr || !window->isExposed() || !m_widget->isVisible()
        || !m_widget->updatesEnabled() || store->size() != screen->size() || picture.isNull())
        return false;
    const QRect placed(at, picture.deviceIndependentSize().toSize());
    const QRegion shown = m_widget->visibleRegion() & placed;
    if (shown.isEmpty())
        return true;
    const QPoint origin = m_widget->mapTo(screen, QPoint(0, 0));
    const QRegion area = shown.translated(origin);
    store->beginPaint(area);
    {
        QPainter painter(store->paintDevice());
        // Siblings that lie over the widget keep their pixels.
        if (area.rectCount() > 1 || area.boundingRect() != placed.translated(origin))
            painter.setClipRegion(area);
        painter.drawImage(placed.translated(origin).topLeft(), picture);
    }
    store->endPaint();
    PendingFlushes::current().add(screen, area);
    return true;
}

bool ServerPictures::canShowLater()
{
    return false;
}

bool ServerPictures::showLater(int, const QImage&, QPoint, qint64)
{
    return false;
}

void ServerPictures::clear() {}

ServerPictures::Batch::Batch()
{
    PendingFlushes::current().open();
}

ServerPictures::Batch::~Batch()
{
    PendingFlushes::current().close();
}

} // namespace platform
