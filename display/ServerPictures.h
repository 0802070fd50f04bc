#pragma once

#include <QImage>
#include <QPoint>

#include <memory>

class QWidget;

namespace platform {

// A few pictures of a widget kept in the display server, each shown there
// again in the widget's place in its screen's window by one small copy
// request instead of its pixels being sent anew. A widget that cycles
// through the same pictures many times a second costs the display
// connection almost nothing this way.
//
// The pictures stay in the server only where it keeps pictures (X11), for a
// screen whose window is created and of 24-bit true colour, and pictures of
// Qt's RGB32 format at one pixel per pixel. Elsewhere show() copies the
// picture into Qt's image of the window (display/WindowImage.h): the picture
// must hold exactly what the widget's paint would draw there. show() says
// when it cannot serve, and the widget then paints through Qt as usual.
class ServerPictures {
public:
    explicit ServerPictures(QWidget* widget);
    ~ServerPictures();
    ServerPictures(const ServerPictures&) = delete;
    ServerPictures& operator=(const ServerPictures&) = delete;

    // Shows the picture in the widget with its top-left corner at the given
    // place, where siblings and children do not cover it, and keeps it in
    // the server under its slot number; the picture goes to the server again
    // only when the image in that slot changes. Returns false, having shown
    // nothing, when it cannot serve.
    bool show(int slot, const QImage& picture, QPoint at);

    // Whether showLater() can serve now.
    bool canShowLater();

    // The same, shown by the server itself at the given time of the
    // monotonic clock (system/Clock.h), while the program sleeps. Returns
    // false, having given nothing, when it cannot.
    bool showLater(int slot, const QImage& picture, QPoint at, qint64 time);

    // Gives back the pictures kept in the server; the copies given for later
    // that show them come to nothing.
    void clear();

    // The pictures that show() copies into Qt's image of a window while a
    // batch lives reach the display together when the last batch ends, each
    // window's in one flush; outside any batch each goes at once. An
    // animation's tick opens one around the steps it takes.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    // The display server's side, made by the backend the build chose.
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace platform
