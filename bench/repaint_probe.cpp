// Records every area that the widgets of one window repaint while the window
// waits, and sets it against the areas whose pixels really change in that
// time: the fading caption's text, the blinking caption's text, the lamps and
// the clock's changed characters. Also works out the fewest wake-ups per
// second that the visible animations need.
//
// usage: repaint_probe sortiva|baseline SECONDS
// Prints repainted_px_per_s, changing_px_per_s, frames_per_s,
// least_wakeups_per_s and one "repainted.<widget>" line per widget that
// painted. Under callgrind, the wait alone can be counted (see
// waitWhileMeasured).

#include "app/WorkingScreens.h"
#include "bench/BaselineWindow.h"
#include "bench/ProbeSupport.h"
#include "platform/Application.h"
#include "screens/Tox_o_n.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TMagicLabel.h"
#include "widgets/TRxClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <set>

namespace {

qint64 area(const QRegion& region)
{
    qint64 pixels = 0;
    for (const QRect& rect : region)
        pixels += qint64(rect.width()) * rect.height();
    return pixels;
}

qint64 area(const QRect& rect)
{
    return qint64(rect.width()) * rect.height();
}

// Adds up, frame by frame, the window area that its widgets repaint: a frame
// is everything painted between two update requests of the window, and a
// pixel painted by a widget and by its parent in one frame counts once.
class RepaintRecorder : public QObject {
public:
    explicit RepaintRecorder(QWidget* window) : m_window(window) {}

    qint64 pixels() const { return m_pixels; }
    qint64 frames() const { return m_frames; }
    const QMap<QString, qint64>& pixelsByWidget() const { return m_byWidget; }

    void finish() { closeFrame(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest)
            closeFrame();
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != m_window)
            return false;
        const QRegion painted = static_cast<QPaintEvent*>(event)->region();
        m_frame += painted.translated(widget->mapTo(m_window, QPoint(0, 0)));
        m_byWidget[widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName()] += area(painted);
        return false;
    }

private:
    void closeFrame()
    {
        if (m_frame.isEmpty())
            return;
        m_pixels += area(m_frame);
        ++m_frames;
        m_frame = QRegion();
    }

    QWidget* m_window;
    QRegion m_frame;
    qint64 m_pixels = 0;
    qint64 m_frames = 0;
    QMap<QString, qint64> m_byWidget;
};

// Where the blinking caption's three copies of its text lie.
QRect blinkingTextBox(const TMagicLabel& caption)
{
    const int top = caption.raisedTop() ? caption.raisedTopDistance() : 0;
    const int bottom = caption.raisedBottom() ? caption.raisedBottomDistance() : 0;
    const QRect box(top, top, caption.width() - top - bottom, caption.height() - top - bottom);
    const QRect text = caption.fontMetrics().boundingRect(
        box, int(caption.alignment()) | Qt::AlignTop | Qt::TextWordWrap, caption.text());
    return (text.translated(-top, -top) | text | text.translated(bottom, bottom)).intersected(caption.rect());
}

int fadeStepLength(const TAHMFadingLabel& caption)
{
    return qMax(caption.fadeSpeed(), TAHMFadingLabel::kFrameMilliseconds);
}

bool fadesForEver(const TAHMFadingLabel& caption)
{
    return caption.fade() && caption.fadeAllTheTime() && caption.fadeSpeed() > 0;
}

// Pixels per second whose colour really changes while the window waits, over
// a wait of the given length that began at the given time of day.
double changingPixelsPerSecond(const QWidget& window, const QTime& from, qint64 milliseconds)
{
    double perSecond = 0;
    for (const TAHMFadingLabel* caption : window.findChildren<TAHMFadingLabel*>()) {
        if (caption->isVisible() && fadesForEver(*caption))
            perSecond += double(area(caption->textRect())) * 1000.0 / fadeStepLength(*caption);
    }
    for (const TMagicLabel* caption : window.findChildren<TMagicLabel*>()) {
        if (caption->isVisible() && caption->blink() && caption->blinkSpeed() > 0)
            perSecond += double(area(blinkingTextBox(*caption))) * 1000.0 / caption->blinkSpeed();
    }
    for (const TAHMLed* lamp : window.findChildren<TAHMLed*>()) {
        if (lamp->isVisible() && lamp->blinking() && lamp->interval() > 0)
            perSecond += double(area(lamp->rect())) * 1000.0 / lamp->interval();
    }
    for (const TRxClock* clock : window.findChildren<TRxClock*>()) {
        if (!clock->isVisible())
            continue;
        // The characters that change at each second of the wait.
        qint64 changed = 0;
        const int seconds = int(milliseconds / 1000);
        for (int second = 0; second < seconds; ++second) {
            const QString before = TRxClock::clockText(from.addSecs(second));
            const QString after = TRxClock::clockText(from.addSecs(second + 1));
            for (int index = 0; index < qMin(before.size(), after.size()); ++index)
                changed += before.at(index) != after.at(index) ? 1 : 0;
        }
        if (seconds > 0)
            perSecond += double(changed) * double(area(clock->characterRect(0))) / seconds;
    }
    return perSecond;
}

// The fewest wake-ups per second that the window's animations need. Steps
// that fall within a frame of one another can share a wake-up: while a
// fading caption steps once a frame, every other animation's steps fall on
// its wake-ups, and the window needs no more than the caption's. Without
// one, each blinking caption needs one per step, all lamps of the same
// interval one per inversion (they invert together) and the clock one a
// second.
double leastWakeupsPerSecond(const QWidget& window)
{
    double framePaced = 0;
    for (const TAHMFadingLabel* caption : window.findChildren<TAHMFadingLabel*>()) {
        if (caption->isVisible() && fadesForEver(*caption))
            framePaced = qMax(framePaced, 1000.0 / fadeStepLength(*caption));
    }
    if (framePaced > 0)
        return framePaced;
    double perSecond = 0;
    for (const TMagicLabel* caption : window.findChildren<TMagicLabel*>()) {
        if (caption->isVisible() && caption->blink() && caption->blinkSpeed() > 0)
            perSecond += 1000.0 / caption->blinkSpeed();
    }
    std::set<int> lampIntervals;
    for (const TAHMLed* lamp : window.findChildren<TAHMLed*>()) {
        if (lamp->isVisible() && lamp->blinking() && lamp->interval() > 0)
            lampIntervals.insert(lamp->interval());
    }
    for (const int interval : lampIntervals)
        perSecond += 1000.0 / interval;
    for (const TRxClock* clock : window.findChildren<TRxClock*>())
        perSecond += clock->isVisible() ? 1.0 : 0.0;
    return perSecond;
}

// The wait itself: the only function whose instructions callgrind counts
// when run with --toggle-collect='*waitWhileMeasured*'. Returns the
// milliseconds waited.
Q_NEVER_INLINE qint64 waitWhileMeasured(int seconds)
{
    QElapsedTimer measured;
    measured.start();
    bench::runEventsFor(seconds * 1000);
    return measured.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QApplication qtApplication(argc, argv);
    platform::Application application(qtApplication);
    application.setTitle(QStringLiteral("Sortiva"));

    const QString usage = QStringLiteral("usage: repaint_probe sortiva|baseline SECONDS");
    const QString which = QApplication::arguments().value(1);
    const int seconds = bench::positiveArgument(2, usage);
    if (which != QLatin1String("sortiva") && which != QLatin1String("baseline"))
        bench::fail(usage);

    std::unique_ptr<BaselineWindow> baseline;
    QWidget* window = nullptr;
    if (which == QLatin1String("sortiva")) {
        CreateWorkingScreens(application);
        window = Form1;
    } else {
        baseline = std::make_unique<BaselineWindow>();
        window = baseline.get();
    }
    window->show();
    window->activateWindow();
    if (!bench::waitUntil([window] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); },
                          5000))
        bench::fail(QStringLiteral("the window was never shown"));
    // A compositor without a seat (weston's headless one) activates no
    // window: the wait is measured inactive there.
    bench::waitUntil([window] { return window->isActiveWindow(); }, 2000);
    // The first full paints belong to the showing, not to the wait.
    bench::runEventsFor(1000);

    RepaintRecorder recorder(window);
    qtApplication.installEventFilter(&recorder);
    const QTime startedAt = QTime::currentTime();
    const qint64 milliseconds = waitWhileMeasured(seconds);
    recorder.finish();
    qtApplication.removeEventFilter(&recorder);

    const double perSecond = 1000.0 / double(milliseconds);
    bench::result("repainted_px_per_s", double(recorder.pixels()) * perSecond);
    bench::result("changing_px_per_s", changingPixelsPerSecond(*window, startedAt, milliseconds));
    bench::result("frames_per_s", double(recorder.frames()) * perSecond);
    bench::result("least_wakeups_per_s", leastWakeupsPerSecond(*window));
    for (auto painted = recorder.pixelsByWidget().cbegin(); painted != recorder.pixelsByWidget().cend(); ++painted)
        bench::result(qPrintable(QStringLiteral("repainted.") + painted.key()), double(painted.value()) * perSecond);
    return 0;
}
