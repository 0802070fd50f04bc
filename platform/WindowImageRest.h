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
// memory the rest of the day. Qt draws a fresh image at the next showing.
class WindowImageRest : public QObject {
public:
    static constexpr std::chrono::seconds kRest{60};

    // Watches the window, whose child it becomes.
    explicit WindowImageRest(QWidget* window, std::chrono::milliseconds rest = kRest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QWidget* m_window;
    QTimer m_rest;
};

} // namespace platform
