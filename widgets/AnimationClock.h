#pragma once

#include <QtGlobal>

#include <functional>

class QTimer;
class QWidget;

namespace widgets {

// The time base of one widget's animation. The animation's state is worked
// out from the milliseconds elapsed since the widget was made, read from a
// monotonic clock, so it goes on from creation whether the widget shows or
// not; the widget's one timer only wakes it at each step boundary while it
// is on screen. A widget that reappears after a while shows the state its
// steps have reached meanwhile without having been woken for any of them.
class AnimationClock {
public:
    // Monotonic milliseconds from any origin.
    using TimeSource = std::function<qint64()>;

    // The timer becomes a child of the owner. onStep runs each time a step
    // boundary has passed while ticking.
    AnimationClock(QWidget* owner, std::function<void()> onStep);

    // Milliseconds since the animation began.
    qint64 elapsed() const;

    // Reads the time from another source from now on, for a caller that keeps
    // its own time; the animation begins again at this moment.
    void setTimeSource(TimeSource source);

    // Length of one step; 0 or less means the animation never steps.
    void setStepLength(int milliseconds);
    int stepLength() const { return m_stepLength; }

    // Number of whole steps since the animation began (0 when it never steps).
    qint64 steps() const;

    // Wakes the owner at step boundaries, or stops waking it.
    void setTicking(bool ticking);

private:
    void wake();
    void armForNextStep();

    TimeSource m_now;
    qint64 m_origin = 0;
    int m_stepLength = 0;
    qint64 m_lastStep = 0;
    bool m_ticking = false;
    std::function<void()> m_onStep;
    QTimer* m_timer; // owned by the owner widget
};

} // namespace widgets
