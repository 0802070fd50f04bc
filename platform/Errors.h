#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// An error raised by the window layer or the bitmap loader. Its message is
// French user-facing text: the error box shows it as it stands.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Shows the modal error box: the message, a full stop when its last character
// sorts after ".", the application's title, the stop icon and one OK button.
void ShowErrorBox(const QString& message);

// The text the error box shows for a message.
QString ErrorBoxText(const QString& message);

// Runs one event handler. An error escaping it ends the handler and is
// reported in the error box; the program then goes on.
template <class Handler>
void RunHandler(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const PlatformError& error) {
        ShowErrorBox(error.message());
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Erreur inattendue"));
    }
}

} // namespace platform
