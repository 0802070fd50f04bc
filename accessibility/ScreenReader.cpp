/*
 * Keeps one flag in step with a property on the session bus. The first call of instance() makes
 * the reader, whose constructor subscribes to changes and then asks for the present value. The
 * reply and later change signals both arrive through the event loop and end in setRunning, which
 * emits runningChanged only when the value differs. Until the reply comes, isRunning() says false.
 */
#include "accessibility/ScreenReader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QVariantMap>

namespace platform {

namespace {

constexpr auto kBusService = "org.a11y.Bus";
constexpr auto kBusPath = "/org/a11y/bus";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";
constexpr auto kStatus = "org.a11y.Status";
constexpr auto kScreenReaderEnabled = "ScreenReaderEnabled";

} // namespace

ScreenReader& ScreenReader::instance()
{
    // Owned by the application, and gone with it.
    static QPointer<ScreenReader> reader;
    // The pointer turns null when the application deletes the reader, so a later call makes a new
    // one instead of returning a dangling reference.
    if (reader == nullptr)
        reader = new ScreenReader(QCoreApplication::instance());
    return *reader;
}

ScreenReader::ScreenReader(QObject* parent) : QObject(parent)
{
    watchAccessibilityBus();
}

void ScreenReader::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void ScreenReader::watchAccessibilityBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before asking, so that a change made while the question is under way is not
    // missed.
    bus.connect(QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kProperties),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(statusChanged(QString, QVariantMap, QStringList)));
    QDBusMessage ask = QDBusMessage::createMethodCall(QLatin1String(kBusService), QLatin1String(kBusPath),
                                                      QLatin1String(kProperties), QStringLiteral("Get"));
    ask << QLatin1String(kStatus) << QLatin1String(kScreenReaderEnabled);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        const QDBusPendingReply<QDBusVariant> reply = *answered;
        // No accessibility bus: no screen reader either.
        if (reply.isValid())
            setRunning(reply.value().variant().toBool());
        answered->deleteLater();
    });
}

void ScreenReader::statusChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    Q_UNUSED(invalidated)
    const auto enabled = changed.constFind(QLatin1String(kScreenReaderEnabled));
    // The signal names the interface whose properties changed; one for another interface, or
    // without a value for this property, leaves the flag alone.
    if (interface == QLatin1String(kStatus) && enabled != changed.constEnd())
        setRunning(enabled->toBool());
}

} // namespace platform
