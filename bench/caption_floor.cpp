// What a plain Qt program pays to show the main screen's fading caption
// itself: the bare window (bench/BaselineWindow.cpp), whose caption label
// takes the caption's next colour step at every wake-up, repainted by Qt.
// The second yardstick of the fallback path, beside the floor that paints
// nothing (bench/wake_floor.cpp). Runs until it is killed.
// usage: caption_floor WAKEUPS_PER_SECOND

#include "bench/BaselineWindow.h"
#include "bench/ProbeSupport.h"
#include "platform/Application.h"
#include "widgets/TAHMFadingLabel.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QApplication application(argc, argv);
    StyleBaselineApplication();
    const int rate = bench::positiveArgument(1, QStringLiteral("usage: caption_floor WAKEUPS_PER_SECOND"));
    BaselineWindow window;
    QLabel* caption = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("au moins")))
            caption = label;
    }
    if (caption == nullptr)
        bench::fail(QStringLiteral("the bare window has no fading caption"));
    const QColor background = caption->palette().color(QPalette::Window);
    const QColor full = caption->palette().color(QPalette::WindowText);
    constexpr int kColours = 16;
    qint64 steps = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, caption, [&] {
        QPalette palette = caption->palette();
        const int step = TAHMFadingLabel::fadeStepAfter(++steps, kColours, false, true);
        palette.setColor(QPalette::WindowText, TAHMFadingLabel::fadeColour(background, full, step, kColours));
        caption->setPalette(palette);
    });
    window.show();
    timer.start(qMax(1, qRound(1000.0 / rate)));
    return QApplication::exec();
}
