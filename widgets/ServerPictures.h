#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;
struct xcb_connection_t;

namespace widgets {

// A few pictures of a widget kept in the X server, each shown there again in
// the widget's place in its screen's window by one small copy request
// instead of its pixels being sent anew. A widget that cycles through the
// same pictures many times a second costs the X connection almost nothing
// this way.
//
// Serves only on X11, for a screen whose window is created and of 24-bit
// true colour, and pictures of Qt's RGB32 format at one pixel per pixel;
// show() says when it cannot, and the widget then paints through Qt as usual.
class ServerPictures : public QObject {
public:
    explicit ServerPictures(QWidget* widget);
    ~ServerPictures();
    ServerPictures(const ServerPictures&) = delete;
    ServerPictures& operator=(const ServerPictures&) = delete;

    // Shows the picture in the widget with its top-left corner at
    // the given place, and keeps it in the server under its slot number; the
    // picture goes to the server again only when the image in that slot
    // changes. Returns false, having shown nothing, when it cannot serve.
    bool show(int slot, const QImage& picture, QPoint at);

    // Whether showLater() can serve now.
    bool canShowLater();

    // The same, shown by the server itself at the given time of the monotonic
    // clock (MonotonicTime.h), while the program sleeps (see ServerTimeline).
    // Returns false, having given nothing, when it cannot.
    bool showLater(int slot, const QImage& picture, QPoint at, qint64 time);

    // Gives back the pictures kept in the server; the copies given for later
    // that show them come to nothing.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        quint32 pixmap = 0;
        qint64 imageKey = 0;
        quint16 width = 0;
        quint16 height = 0;
    };

    // A part of a picture and where it goes in the screen's window.
    struct Piece {
        QRect area;
        QPoint place;
    };

    bool ready();
    static bool windowSuits(xcb_connection_t* connection, quint32 window);
    bool pictureSuits(const QImage& picture) const;
    // The slot's picture in the server, sent there first if it changed; null
    // when it cannot serve.
    const Kept* keep(int slot, const QImage& picture);
    // The parts of a picture placed in the widget that show in the screen.
    std::vector<Piece> piecesAt(QPoint at, const Kept& kept) const;

    QWidget* m_widget;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_window = 0;
    quint32 m_context = 0;
    bool m_refused = false;
    std::vector<Kept> m_kept;
};

} // namespace widgets
