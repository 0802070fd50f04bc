#pragma once

// Small helpers shared by the benchmark's probes. A probe prints its results
// as "name=value" lines on standard output, for bench/run to read.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Lets the event loop run for a while, waiting for events.
inline void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Handles events until the condition holds, looking at it after every batch
// so that a timing taken once it holds is not rounded to a wait's length.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The process's resident memory now, in KiB (VmRSS), or -1 if unknown.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QTextStream lines(&status);
    QString line;
    while (lines.readLineInto(&line)) {
        if (line.startsWith(QLatin1String("VmRSS:")))
            return line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty).section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    return -1;
}

inline void result(const char* name, double value)
{
    std::printf("%s=%.6g\n", name, value);
    std::fflush(stdout);
}

inline void result(const char* name, const QString& value)
{
    std::printf("%s=%s\n", name, qPrintable(value));
    std::fflush(stdout);
}

// Ends the probe with a message that says what went wrong.
[[noreturn]] inline void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

// The whole number above 0 at this place of the probe's command line; ends
// the probe with its usage when there is none.
inline int positiveArgument(int index, const QString& usage)
{
    bool valid = false;
    const int value = QCoreApplication::arguments().value(index).toInt(&valid);
    if (!valid || value <= 0)
        fail(usage);
    return value;
}

} // namespace bench
