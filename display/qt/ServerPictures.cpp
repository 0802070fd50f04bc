#include "display/ServerPictures.h"

#include "display/WindowImage.h"

// Through Qt alone no picture stays in the display server: each is copied
// into the screen's window image when it shows, and nothing can be shown
// ahead of its time, so the program wakes for each step.

namespace platform {

class ServerPictures::Server {
public:
    explicit Server(QWidget* shown) : widget(shown) {}
    QWidget* widget;
};

ServerPictures::ServerPictures(QWidget* widget) : m_server(std::make_unique<Server>(widget)) {}

ServerPictures::~ServerPictures() = default;

bool ServerPictures::show(int, const QImage& picture, QPoint at)
{
    return CopyIntoWindowImage(*m_server->widget, picture, at);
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
