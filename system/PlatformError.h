#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// An error raised beneath the screens: by the window layer, the picture
// loader or a call to the system. Its message is French user-facing text:
// the error box shows it as it stands.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform
