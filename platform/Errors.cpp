#include "platform/Errors.h"

#include "display/WindowManager.h"
#include "platform/ApplicationState.h"

#include <QMessageBox>

namespace platform {

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message)
{
    // Owned by the screen it reports on, like every screen by its opener.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    ErrorBoxText(message), QMessageBox::Ok, InputWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    PrepareMapping(box, false);
    box.exec();
}

} // namespace platform
