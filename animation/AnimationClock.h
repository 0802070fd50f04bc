#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace widgets {

// The time base of one widget's animation. The animation's state is worked
// out from the milliseconds elapsed since the widget was made, read from a
// monotonic clock, so it goes on from creation whether the widget shows or
// not; the clock only wakes the widget at its step boundaries while the
// widget is on screen and has something to animate. A widget that reappears
// after a while shows the state its steps have reached meanwhile without
// having been woken for any of them.
//
// The clocks of a thread share their wake-ups, as Qt's own animations share
// one timer: whichever clock wakes, every clock whose boundary has passed
// takes its step then. Each clock's own timer only guarantees a wake-up at
// most a frame after its boundary, so the animations of a screen all fall on
// the ticks of the fastest one, and nothing steps more than a frame late.
//
// An owner that can have its steps shown without it, at their times (on
// X11 the server does, see display/ServerPictures.h), is given the steps of the next
// half second at once, together with every other such owner, and the clocks
// wake only for that; an owner that cannot is woken for each step as above.
class AnimationClock : public QObject {
public:
    // Monotonic milliseconds from any origin.
    using TimeSource = std::function<qint64()>;
    // Where a time source's steps are counted from: the moment it is set, or
    // its own zero (a time of day, whose steps are its seconds).
    enum class Origin { Now, Zero };

    // How the owner has steps shown ahead of time.
    struct Ahead {
        // Has the look of a step shown when its boundary comes, at the given
        // time of the clocks' shared time base; false when it cannot.
        std::function<bool(qint64 step, qint64 time)> give;
        // Takes back every step given.
        std::function<void()> withdraw;
    };

    // The clock's timer becomes a child of the owner, whose showing and
    // hiding the clock follows. onStep runs each time a step boundary has
    // passed while ticking; onHidden, if given, when the owner hides, for
    // it to give back what it keeps only for showing.
    AnimationClock(QWidget* owner, std::function<void()> onStep, std::function<void()> onHidden = {});
    ~AnimationClock() override;

    // Milliseconds since the animation began.
    qint64 elapsed() const;

    // The time base that the clocks of this thread share, and that the times
    // of steps given ahead are told in: the monotonic clock of
    // system/Clock.h, or another source for a caller that keeps its own time
    // (null gives the monotonic clock back). Clocks made or set going
    // afterwards read it.
    static void setSharedTimeSource(TimeSource source);

    // Reads the time from another source from now on, for a caller that keeps
    // its own time; the animation begins again at this moment, or at the
    // source's zero.
    void setTimeSource(TimeSource source, Origin origin = Origin::Now);

    // Lets the owner have its steps shown ahead of time from now on.
    void setAhead(Ahead ahead);
    // Takes back the steps given ahead, when what they show changes; the
    // clock wakes for each step until it gives the next ones.
    void withdrawAhead();

    // Length of one step; 0 or less means the animation never steps.
    void setStepLength(int milliseconds);
    int stepLength() const { return m_stepLength; }

    // Number of whole steps since the animation began (0 when it never steps).
    qint64 steps() const;

    // Whether the owner has something to animate; the clock ticks while it
    // has and is shown.
    void setAnimating(bool animating);
    bool isTicking() const { return m_ticking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SharedTick;

    void updateTicking();
    // Takes the step if its boundary has passed; says whether it did. A step
    // given ahead only counts as taken.
    bool stepIfDue();
    void armForNextStep();
    // Gives the steps after those given last whose boundaries come before
    // the given time of the shared tick, now being the other given time;
    // says whether it gave any.
    bool giveAhead(qint64 until, qint64 now);
    bool given(qint64 step) const { return step >= m_firstGiven && step < m_endGiven; }

    // The clock's own time source, if any; the shared time base otherwise.
    TimeSource m_now;
    qint64 m_origin = 0;
    int m_stepLength = 0;
    qint64 m_lastStep = 0;
    bool m_shown = false;
    // When the owner first painted since it last showed, in the shared
    // tick's time.
    std::optional<qint64> m_paintedAt;
    bool m_animating = true;
    bool m_ticking = false;
    // When the next boundary passes, in the shared tick's time.
    qint64 m_due = 0;
    // The steps given ahead: from the first to the one before the end.
    qint64 m_firstGiven = 0;
    qint64 m_endGiven = 0;
    std::function<void()> m_onStep;
    std::function<void()> m_onHidden;
    Ahead m_ahead;
    QTimer* m_timer; // owned by the owner widget
};

} // namespace widgets
