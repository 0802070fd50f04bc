#include "animation/AnimationClock.h"

#include "display/ServerPictures.h"
#include "system/Clock.h"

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
// Steps shown ahead of time are given for this long at once, the next ones
// this long before those run out.
constexpr qint64 kAheadSpan = 500;
constexpr qint64 kAheadLead = 100;
// A step due sooner than this after it is given might reach the server late:
// the program draws it itself.
constexpr qint64 kHandOverLead = 4;
// How long after its owner's first paint a clock starts to give steps ahead:
// the window's first picture reaches the screen without the looks of a span
// being drawn and sent beside it.
constexpr qint64 kFirstPaintShows = 100;

} // namespace

// The clocks of a thread that are ticking, and one time they are all due in.
class SharedTick {
public:
    static SharedTick& current()
    {
        thread_local SharedTick tick;
        return tick;
    }

    qint64 now() const { return m_time(); }
    void setTimeSource(AnimationClock::TimeSource source) { m_time = std::move(source); }

    void join(AnimationClock* clock) { m_clocks.push_back(clock); }
    void leave(AnimationClock* clock) { std::erase(m_clocks, clock); }

    // One clock's timer fired: it and every clock whose boundary has passed
    // take their steps in this one wake-up, after the steps of the next span
    // have been given, if they are due. The pictures their steps show reach
    // the display together.
    void serve(AnimationClock* woken)
    {
        const platform::ServerPictures::Batch together;
        const qint64 time = now();
        if (time >= nextGiving())
            giveAhead(time);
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

    // Gives every clock that can the steps of the span after the one given
    // last, or from now if that one is over: the server shows the copies of
    // one connection in the order they were given.
    void giveAhead(qint64 time)
    {
        const qint64 until = std::max(m_givenUntil, time) + kAheadSpan;
        bool anyGiven = false;
        const std::vector<AnimationClock*> ticking = m_clocks;
        for (AnimationClock* clock : ticking)
            anyGiven = clock->giveAhead(until, time) || anyGiven;
        if (anyGiven)
            m_givenUntil = until;
        // Where no clock could take its steps yet (none has painted, or none
        // is on X11), they are offered again a little later.
        m_nextGiving = anyGiven ? until - kAheadLead : time + kAheadLead;
    }

    bool givingAhead(qint64 time) const { return m_givenUntil > time; }
    // When the steps of the next span are offered.
    qint64 nextGiving() const { return m_nextGiving; }
    qint64 givenUntil() const { return m_givenUntil; }

private:
    SharedTick() = default;

    AnimationClock::TimeSource m_time = platform::MonotonicMilliseconds;
    std::vector<AnimationClock*> m_clocks;
    qint64 m_givenUntil = 0;
    qint64 m_nextGiving = 0;
};

AnimationClock::AnimationClock(QWidget* owner, std::function<void()> onStep, std::function<void()> onHidden)
    : m_origin(SharedTick::current().now()), m_shown(owner->isVisible()), m_onStep(std::move(onStep)),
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
    return (m_now ? m_now() : SharedTick::current().now()) - m_origin;
}

void AnimationClock::setSharedTimeSource(TimeSource source)
{
    SharedTick::current().setTimeSource(source ? std::move(source) : TimeSource(platform::MonotonicMilliseconds));
}

void AnimationClock::setAhead(Ahead ahead)
{
    withdrawAhead();
    m_ahead = std::move(ahead);
    if (m_ticking)
        armForNextStep();
}

void AnimationClock::withdrawAhead()
{
    // Only steps still to come need taking back.
    if (m_endGiven - 1 > steps() && m_ahead.withdraw)
        m_ahead.withdraw();
    m_firstGiven = m_endGiven = 0;
    if (m_ticking)
        armForNextStep();
}

void AnimationClock::setTimeSource(TimeSource source, Origin origin)
{
    withdrawAhead();
    m_now = std::move(source);
    m_origin = origin == Origin::Now ? m_now() : 0;
    m_lastStep = steps();
    if (m_ticking)
        armForNextStep();
}

void AnimationClock::setStepLength(int milliseconds)
{
    withdrawAhead();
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
    } else if (event->type() == QEvent::Paint) {
        if (!m_paintedAt)
            m_paintedAt = SharedTick::current().now();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // Steps given ahead go to the owner's place in its window then.
        withdrawAhead();
    } else if (event->type() == QEvent::Hide) {
        m_shown = false;
        m_paintedAt.reset();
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
    SharedTick& tick = SharedTick::current();
    if (ticking) {
        tick.join(this);
        // Whatever happened while not ticking is shown by the owner's next
        // full paint; only boundaries from now on need a wake-up.
        m_lastStep = steps();
        armForNextStep();
    } else {
        withdrawAhead();
        tick.leave(this);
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
    if (!given(step))
        m_onStep();
    return true;
}

void AnimationClock::armForNextStep()
{
    SharedTick& tick = SharedTick::current();
    const qint64 time = tick.now();
    const qint64 zero = time - elapsed();
    const qint64 next = steps() + 1;
    const qint64 untilNextStep = zero + next * m_stepLength - time;
    const qint64 boundary = time + untilNextStep;
    // A step given ahead needs no wake-up, nor one the next span will give;
    // the clock wakes when that span is given, or where the steps it was
    // given end, if they end sooner.
    const bool nextGiven = given(next);
    const bool nextSpanGives = m_ahead.give && tick.givingAhead(time) && boundary >= tick.givenUntil();
    if (nextGiven || nextSpanGives) {
        m_due = nextGiven ? std::min(tick.nextGiving(), zero + m_endGiven * m_stepLength) : tick.nextGiving();
        m_timer->start(int(std::max<qint64>(m_due - time, 0)));
        return;
    }
    m_due = boundary;
    const int lateness = m_stepLength > kFrameMilliseconds ? kLateness : 0;
    m_timer->start(int(untilNextStep) + lateness);
}

bool AnimationClock::giveAhead(qint64 until, qint64 now)
{
    // Drawing the looks of a span is left until the owner's first picture is
    // on the screen: its window shows sooner.
    if (!m_ahead.give || !m_ticking || !m_paintedAt || now < *m_paintedAt + kFirstPaintShows)
        return false;
    // The steps are counted, not found again from the span's times: the
    // clock's own time and the shared one may turn over their milliseconds at
    // different moments, and a step on the edge between two spans would then
    // fall in both or in neither. A span goes on from the step after the last
    // one given, unless that one is too near to be given in time; those the
    // program draws itself.
    const qint64 elapsedNow = elapsed();
    const qint64 zero = now - elapsedNow;
    const qint64 firstInTime = (elapsedNow + kHandOverLead + m_stepLength - 1) / m_stepLength;
    const bool goesOn = m_endGiven > m_firstGiven && m_endGiven >= firstInTime;
    const qint64 first = goesOn ? m_endGiven : firstInTime;
    if (!goesOn)
        m_firstGiven = first;
    qint64 step = first;
    while (zero + step * m_stepLength < until && m_ahead.give(step, zero + step * m_stepLength))
        ++step;
    m_endGiven = step;
    return step > first;
}

} // namespace widgets
