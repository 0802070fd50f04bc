#include "display/ServerPictures.h"

// Through Qt alone no picture stays in the display server: the widget always
// paints through Qt.

namespace platform {

class ServerPictures::Server {};

ServerPictures::ServerPictures(QWidget*) {}

ServerPictures::~ServerPictures() = default;

bool ServerPictures::show(int, const QImage&, QPoint)
{
    return false;
}

bool ServerPictures::canShowLater()
{
    return false;
}

bool ServerPictures::showLater(int, const QImage&, QPoint, qint64)
{
    return false;
}

void ServerPictures::clear() {}

} // namespace platform
