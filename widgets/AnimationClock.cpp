#include "widgets/AnimationClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

AnimationClock::TimeSource monotonicMilliseconds()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}

} // namespace

AnimationClock::AnimationClock(QWidget* owner, std::function<void()> onStep)
    : m_now(monotonicMilliseconds()), m_origin(m_now()), m_onStep(std::move(onStep)), m_timer(new QTimer(owner))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { wake(); });
}

qint64 AnimationClock::elapsed() const
{
    return m_now() - m_origin;
}

void AnimationClock::setTimeSource(TimeSource source)
{
    m_now = std::move(source);
    m_origin = m_now();
    m_lastStep = steps();
    armForNextStep();
}

void AnimationClock::setStepLength(int milliseconds)
{
    m_stepLength = qMax(milliseconds, 0);
    m_lastStep = steps();
    armForNextStep();
}

qint64 AnimationClock::steps() const
{
    return m_stepLength > 0 ? elapsed() / m_stepLength : 0;
}

void AnimationClock::setTicking(bool ticking)
{
    if (ticking == m_ticking)
        return;
    m_ticking = ticking;
    // Whatever happened while not ticking is shown by the owner's next full
    // paint; only boundaries from now on need a wake-up.
    m_lastStep = steps();
    armForNextStep();
}

void AnimationClock::wake()
{
    // A timer may fire a little before the boundary it was set for; the step
    // is taken only once the boundary has really passed.
    if (const qint64 step = steps(); step != m_lastStep) {
        m_lastStep = step;
        m_onStep();
    }
    armForNextStep();
}

void AnimationClock::armForNextStep()
{
    if (!m_ticking || m_stepLength <= 0) {
        m_timer->stop();
        return;
    }
    const qint64 untilNextStep = (steps() + 1) * m_stepLength - elapsed();
    m_timer->start(int(untilNextStep));
}

} // namespace widgets
