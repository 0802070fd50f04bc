// Steps handed over ahead of time: on a clock of the test's own, for every
// phase of a slow animation's period against the half-second spans in which
// steps are handed over, each step is either handed over once, at its time,
// or drawn once by the program itself, at its time or a wake late.

#include "animation/AnimationClock.h"

#include "tests/support/TestMain.h"

#include <QPaintEvent>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using widgets::AnimationClock;

// The period of a fading caption, which sets when the program wakes.
constexpr int kFastStep = 16;
// A step drawn by the program comes at most this long after its boundary,
// when no wake is held up.
constexpr qint64 kDrawnLate = 24;
// How long each phase is watched.
constexpr qint64 kWatched = 3000;

// The test's clock, in microseconds, so that a source that counts its
// milliseconds from another moment than the shared one can be made.
struct FakeTime {
    qint64 micro = 1'000'000'000;
    qint64 milliseconds() const { return micro / 1000; }
};

class Owner : public QWidget {
public:
    Owner() { resize(20, 20); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

struct Event {
    qint64 step;
    qint64 time; // when the step shows
    qint64 at;   // when the program handed it over or drew it
};

// One animation and what it handed over and drew.
struct Animated {
    std::unique_ptr<Owner> owner = std::make_unique<Owner>();
    std::unique_ptr<AnimationClock> clock;
    std::vector<Event> given;
    std::vector<Event> drawn;

    Animated(FakeTime& time, int period)
    {
        clock = std::make_unique<AnimationClock>(owner.get(), [this, &time] {
            drawn.push_back({clock->steps(), time.milliseconds(), time.milliseconds()});
        });
        clock->setStepLength(period);
        clock->setAhead({[this, &time](qint64 step, qint64 at) {
                             given.push_back({step, at, time.milliseconds()});
                             return true;
                         },
                         [] {}});
    }

    QTimer* timer() const { return owner->findChild<QTimer*>(); }
};

} // namespace

class HandOverTest : public QObject {
    Q_OBJECT

private slots:
    void init() { AnimationClock::setSharedTimeSource([this] { return m_time.milliseconds(); }); }
    void cleanup() { AnimationClock::setSharedTimeSource({}); }

    void eachStepOnceAtItsTime_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("ownSource");
        QTest::addColumn<int>("lateWakes");
        for (const int period : {200, 250, 400}) {
            const QByteArray name = QByteArray::number(period) + " ms";
            QTest::newRow(name + ", the shared clock") << period << false << 0;
            QTest::newRow(name + ", a clock of its own") << period << true << 0;
            QTest::newRow(name + ", wakes held up") << period << false << period / 2;
            QTest::newRow(name + ", a clock of its own, wakes held up") << period << true << period / 2;
        }
    }

    // For every phase of the period, a millisecond apart, against a fading
    // caption that sets the moments the spans are given at: some steps fall
    // exactly on an edge between two spans. Every fifth wake can be held up,
    // so that a span starts late.
    void eachStepOnceAtItsTime()
    {
        QFETCH(int, period);
        QFETCH(bool, ownSource);
        QFETCH(int, lateWakes);
        for (int phase = 0; phase < 100; ++phase) {
            watchPhase(period, phase, ownSource, lateWakes);
            if (QTest::currentTestFailed()) {
                qWarning("phase %d ms", phase);
                return;
            }
        }
    }

private:
    void watchPhase(int period, int phase, bool ownSource, int lateWakes)
    {
        // Whatever an earlier phase handed over has run out.
        m_time.micro += 1'000'000;
        Animated fast(m_time, kFastStep);
        m_time.micro += phase * 1000;
        Animated slow(m_time, period);
        // A source whose milliseconds turn over a fraction of a millisecond
        // after the shared ones, a different fraction for each phase.
        const qint64 lag = 100 + (phase * 389) % 800;
        if (ownSource)
            slow.clock->setTimeSource([this, lag] { return (m_time.micro - lag) / 1000; });
        const qint64 origin = m_time.milliseconds();
        const qint64 start = origin;
        fast.owner->show();
        slow.owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(slow.owner.get()));
        QTRY_VERIFY(fast.owner->paints > 0 && slow.owner->paints > 0);

        std::map<QTimer*, qint64> due;
        const auto noteDue = [&] {
            for (QTimer* timer : {fast.timer(), slow.timer()}) {
                if (timer->isActive()) {
                    due[timer] = m_time.milliseconds() + timer->interval();
                    timer->stop();
                }
            }
        };
        noteDue();
        int wakes = 0;
        qint64 heldUp = 0;
        while (m_time.milliseconds() < start + kWatched) {
            const auto next = std::ranges::min_element(due, {}, [](const auto& entry) { return entry.second; });
            QVERIFY(next != due.end());
            QTimer* timer = next->first;
            qint64 wake = std::max(next->second, m_time.milliseconds());
            const qint64 late = ++wakes % 5 == 0 ? (wakes * 37) % (lateWakes + 1) : 0;
            heldUp = std::max(heldUp, late);
            wake += late;
            m_time.micro = std::max(m_time.micro, wake * 1000 + (wakes * 173 + phase * 531) % 1000);
            due.erase(next);
            QMetaObject::invokeMethod(timer, "timeout");
            noteDue();
        }

        // Every step of the slow animation from the first to the last that
        // was due well before the end, once, at its time.
        std::map<qint64, std::vector<std::pair<Event, bool>>> byStep;
        for (const Event& event : slow.given)
            byStep[event.step].push_back({event, true});
        for (const Event& event : slow.drawn)
            byStep[event.step].push_back({event, false});
        const qint64 tolerance = ownSource ? 1 : 0;
        const qint64 lastStep = (start + kWatched - origin - period) / period;
        for (qint64 step = 1; step <= lastStep; ++step) {
            const qint64 boundary = origin + step * period;
            const auto found = byStep.find(step);
            const QString where = QStringLiteral("phase %1 ms, step %2 due at %3 ms after the start")
                                      .arg(phase)
                                      .arg(step)
                                      .arg(boundary - start);
            QVERIFY2(found != byStep.end(), qPrintable(where + QStringLiteral(": neither handed over nor drawn")));
            QVERIFY2(found->second.size() == 1,
                     qPrintable(where + QStringLiteral(": shown %1 times").arg(found->second.size())));
            const auto [event, given] = found->second.front();
            if (given) {
                QVERIFY2(qAbs(event.time - boundary) <= tolerance,
                         qPrintable(where + QStringLiteral(": handed over for %1 ms").arg(event.time - start)));
                QVERIFY2(event.time > event.at,
                         qPrintable(where + QStringLiteral(": handed over when it was due already")));
            } else {
                QVERIFY2(event.at >= boundary - tolerance && event.at <= boundary + kDrawnLate + heldUp,
                         qPrintable(where + QStringLiteral(": drawn at %1 ms").arg(event.at - start)));
            }
        }
        // The fading caption: no step twice.
        std::set<qint64> fastSteps;
        for (const Event& event : fast.given)
            QVERIFY2(fastSteps.insert(event.step).second, "a step of the fading caption handed over twice");
        for (const Event& event : fast.drawn)
            QVERIFY2(fastSteps.insert(event.step).second, "a step of the fading caption shown twice");
    }

    FakeTime m_time;
};

SORTIVA_TEST_MAIN(HandOverTest)
#include "tst_handover.moc"
