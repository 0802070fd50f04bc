#pragma once

#include "system/PlatformError.h"

#include <QString>

namespace platform {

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
