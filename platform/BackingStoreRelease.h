#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace platform {

// Gives back the image that Qt keeps of a window (its backing store, four
// bytes a pixel) once the window has stayed hidden for a while. A screen
// opened again soon after it was used finds its image ready and shows as
// fast as the first time it was reused; one left closed stops holding
// memory the rest of the day. Qt draws a fresh image at the next showing,
// which a window the program waits on has made ready while it maps.
class BackingStoreRelease : public QObject {
public:
    static constexpr std::chrono::seconds kRest{60};

    // Watches the window, whose child it becomes.
    explicit BackingStoreRelease(QWidget* window, std::chrono::milliseconds rest = kRest);

    // Makes the image of a window that was just shown (which Qt paints whole
    // at its next paint), when it has none of the window's size, while the
    // window manager maps the window: the system provides the image's memory
    // a page at a time on its first use, which on some machines costs as much
    // as painting the whole window, and the program would otherwise wait idle
    // for the manager meanwhile.
    void prepare();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QWidget* m_window;
    QTimer m_rest;
};

} // namespace platform
