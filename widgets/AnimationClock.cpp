#include "widgets/AnimationClock.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace widgets {

namespace {

// A frame of a 60 Hz display. An animation that steps at most this often
// is woken at its boundaries and sets the pace; a slower one may take its
// step up to a frame and a half late, on the tick of a faster one.
constexpr int kFrameMilliseconds = 16;
constexpr int kLateness = kFrameMilliseconds + kFrameMilliseconds / 2;

AnimationClock::TimeSource monotonicMilliseconds()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}

} // namespace

// The clocks of a thread that are ticking, and one time they are all due in.
class SharedTick {
public:
    static SharedTick& current()
    {
        thread_local SharedTick tick;
        return tick;
    }

    qint64 now() const { return m_time.elapsed(); }

    void join(AnimationClock* clock) { m_clocks.push_back(clock); }
    void leave(AnimationClock* clock) { std::erase(m_clocks, clock); }

    // One clock's timer fired: it and every clock whose boundary has passed
    // take their steps in this one wake-up.
    void serve(AnimationClock* woken)
    {
        const qint64 time = now();
        // A step may stop its own clock or another.
        const std::vector<AnimationClock*> ticking = m_clocks;
        for (AnimationClock* clock : ticking) {
            if ((clock == woken || clock->m_due <= time) && std::ranges::find(m_clocks, clock) != m_clocks.end()) {
                clock->stepIfDue();
                if (clock->m_ticking)
                    clock->armForNextStep();
            }
        }
    }

private:
    SharedTick() { m_time.start(); }

    QElapsedTimer m_time;
    std::vector<AnimationClock*> m_clocks;
};

AnimationClock::AnimationClock(QWidget* owner, std::function<void()> onStep, std::function<void()> onHidden)
    : m_now(monotonicMilliseconds()), m_origin(m_now()), m_shown(owner->isVisible()), m_onStep(std::move(onStep)),
      m_onHidden(std::move(onHidden)), m_timer(new QTimer(owner))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { SharedTick::current().serve(this); });
    owner->installEventFilter(this);
}

AnimationClock::~AnimationClock()
{
    if (m_ticking)
        SharedTick::current().leave(this);
}

qint64 AnimationClock::elapsed() const
{
    return m_now() - m_origin;
}

void AnimationClock::setTimeSource(TimeSource source, Origin origin)
{
    m_now = std::move(source);
    m_origin = origin == Origin::Now ? m_now() : 0;
    m_lastStep = steps();
    if (m_ticking)
        armForNextStep();
}

void AnimationClock::setStepLength(int milliseconds)
{
    m_stepLength = qMax(milliseconds, 0);
    m_lastStep = steps();
    updateTicking();
    if (m_ticking)
        armForNextStep();
}

qint64 AnimationClock::steps() const
{
    return m_stepLength > 0 ? elapsed() / m_stepLength : 0;
}

void AnimationClock::setAnimating(bool animating)
{
    m_animating = animating;
    updateTicking();
}

bool AnimationClock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        m_shown = true;
        updateTicking();
    } else if (event->type() == QEvent::Hide) {
        m_shown = false;
        updateTicking();
        if (m_onHidden)
            m_onHidden();
    }
    return QObject::eventFilter(watched, event);
}

void AnimationClock::updateTicking()
{
    const bool ticking = m_shown && m_animating && m_stepLength > 0;
    if (ticking == m_ticking)
        return;
    m_ticking = ticking;
    if (ticking) {
        SharedTick::current().join(this);
        // Whatever happened while not ticking is shown by the owner's next
        // full paint; only boundaries from now on need a wake-up.
        m_lastStep = steps();
        armForNextStep();
    } else {
        SharedTick::current().leave(this);
        m_timer->stop();
    }
}

bool AnimationClock::stepIfDue()
{
    // A timer may fire a little before the boundary it was set for; the step
    // is taken only once the boundary has really passed.
    const qint64 step = steps();
    if (step == m_lastStep)
        return false;
    m_lastStep = step;
    m_onStep();
    return true;
}

void AnimationClock::armForNextStep()
{
    const qint64 untilNextStep = (steps() + 1) * m_stepLength - elapsed();
    m_due = SharedTick::current().now() + untilNextStep;
    const int lateness = m_stepLength > kFrameMilliseconds ? kLateness : 0;
    m_timer->start(int(untilNextStep) + lateness);
}

} // namespace widgets
