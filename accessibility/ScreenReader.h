#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// Whether the desktop says that a screen reader runs: the accessibility
// bus's ScreenReaderEnabled, which a desktop sets when it starts one (GNOME's
// screen-reader setting). Read without waiting at the first use, and followed
// as it changes.
class ScreenReader : public QObject {
    Q_OBJECT

public:
    static ScreenReader& instance();

    bool isRunning() const { return m_running; }
    // What the accessibility bus says; tests set it themselves.
    void setRunning(bool running);

signals:
    void runningChanged(bool running);

private slots:
    void statusChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    explicit ScreenReader(QObject* parent);
    void watchAccessibilityBus();

    bool m_running = false;
};

} // namespace platform
