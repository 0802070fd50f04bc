#include "app/WaitSeconds.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QEventLoop>

void WaitSeconds(double seconds, const std::function<quint32()>& tickCounter)
{
    // The elapsed time is a 32-bit count: it can never reach 2^32 ms.
    constexpr double kCounterRange = 4294967296.0;
    const double wantedMilliseconds = seconds * 1000.0;
    if (!(wantedMilliseconds < kCounterRange))
        throw platform::PlatformError(QStringLiteral("Durée d'attente incorrecte : %1 s").arg(seconds));

    const quint32 start = tickCounter();
    quint32 elapsed = 0;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Unsigned subtraction stays right when the counter wraps round to 0.
        elapsed = static_cast<quint32>(tickCounter() - start);
    } while (elapsed < wantedMilliseconds);
}
