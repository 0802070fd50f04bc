// The least a Qt program connected to the display pays to wake as often as
// the main screen's animations need: a timer at that rate and nothing to do.
// Runs until it is killed.
// usage: wake_floor WAKEUPS_PER_SECOND

#include "bench/ProbeSupport.h"
#include "platform/Application.h"

#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QGuiApplication application(argc, argv);
    const int rate = bench::positiveArgument(1, QStringLiteral("usage: wake_floor WAKEUPS_PER_SECOND"));
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(qMax(1, qRound(1000.0 / rate)));
    return QGuiApplication::exec();
}
