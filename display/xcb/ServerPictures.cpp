#include "display/ServerPictures.h"

#include "display/WindowImage.h"
#include "display/xcb/QtConnection.h"
#include "display/xcb/ServerTimeline.h"
#include "display/xcb/XcbReply.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace platform {

namespace {

constexpr quint8 kDepth = 24;
constexpr int kBytesPerPixel = 4;
// An X request's fixed part, in 4-byte units, before the pixels of a
// PutImage request.
constexpr quint32 kPutImageHeaderUnits = 6;

// Whether the server stores a pixel of the depth in 32 bits, least
// significant byte first: the layout of Qt's RGB32 images on this machine.
bool storesPixelsAsRgb32(const xcb_setup_t* setup)
{
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format)) {
        if (format.data->depth == kDepth)
            return format.data->bits_per_pixel == kBytesPerPixel * 8;
    }
    return false;
}

bool isRgbVisual(const xcb_setup_t* setup, xcb_visualid_t visual)
{
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem > 0; xcb_depth_next(&depth)) {
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem > 0; xcb_visualtype_next(&type)) {
                if (type.data->visual_id == visual)
                    return type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && type.data->red_mask == 0xff0000
                        && type.data->green_mask == 0x00ff00 && type.data->blue_mask == 0x0000ff;
            }
        }
    }
    return false;
}

} // namespace

// The pictures of one widget in the X server, on Qt's connection.
class ServerPictures::Server : public QObject {
public:
    explicit Server(QWidget* widget) : m_widget(widget), m_refused(QtXcbConnection() == nullptr) {}
    ~Server() override;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool show(int slot, const QImage& picture, QPoint at);
    bool canShowLater();
    bool showLater(int slot, const QImage& picture, QPoint at, qint64 time);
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

ServerPictures::ServerPictures(QWidget* widget) : m_server(std::make_unique<Server>(widget)) {}

ServerPictures::~ServerPictures() = default;

bool ServerPictures::show(int slot, const QImage& picture, QPoint at)
{
    return m_server->show(slot, picture, at);
}

bool ServerPictures::canShowLater()
{
    return m_server->canShowLater();
}

bool ServerPictures::showLater(int slot, const QImage& picture, QPoint at, qint64 time)
{
    return m_server->showLater(slot, picture, at, time);
}

void ServerPictures::clear()
{
    m_server->clear();
}

ServerPictures::Server::~Server()
{
    // Once Qt's connection is closed, the server has freed everything.
    if (m_connection == nullptr || QtXcbConnection() != m_connection)
        return;
    clear();
    xcb_free_gc(m_connection, m_context);
}

const ServerPictures::Server::Kept* ServerPictures::Server::keep(int slot, const QImage& picture)
{
    if (slot < 0 || !ready())
        return nullptr;
    if (size_t(slot) >= m_kept.size())
        m_kept.resize(size_t(slot) + 1);
    Kept& kept = m_kept[size_t(slot)];
    // A picture already in the server suited when it went there.
    if (kept.pixmap == 0 || kept.imageKey != picture.cacheKey()) {
        if (!pictureSuits(picture))
            return nullptr;
        if (kept.pixmap != 0)
            xcb_free_pixmap(m_connection, kept.pixmap);
        kept.pixmap = xcb_generate_id(m_connection);
        kept.width = quint16(picture.width());
        kept.height = quint16(picture.height());
        xcb_create_pixmap(m_connection, kDepth, kept.pixmap, m_window, kept.width, kept.height);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, kept.pixmap, m_context, kept.width, kept.height, 0,
                      0, 0, kDepth, quint32(picture.sizeInBytes()), picture.constBits());
        kept.imageKey = picture.cacheKey();
    }
    return &kept;
}

std::vector<ServerPictures::Server::Piece> ServerPictures::Server::piecesAt(QPoint at, const Kept& kept) const
{
    // The server draws into the screen's window: only where the widget
    // shows in it, wherever its picture lies in the widget.
    const QPoint origin = m_widget->mapTo(m_widget->window(), QPoint(0, 0));
    const QRegion shown = m_widget->visibleRegion() & QRect(at, QSize(kept.width, kept.height));
    std::vector<Piece> pieces;
    for (const QRect& part : shown)
        pieces.push_back({part.translated(-at), origin + part.topLeft()});
    return pieces;
}

bool ServerPictures::Server::show(int slot, const QImage& picture, QPoint at)
{
    const Kept* kept = keep(slot, picture);
    // Where the server cannot keep it (another platform than X11, another
    // depth), the picture goes into Qt's image of the window.
    if (kept == nullptr)
        return CopyIntoWindowImage(*m_widget, picture, at);
    for (const Piece& piece : piecesAt(at, *kept))
        xcb_copy_area(m_connection, kept->pixmap, m_window, m_context, qint16(piece.area.x()),
                      qint16(piece.area.y()), qint16(piece.place.x()), qint16(piece.place.y()),
                      quint16(piece.area.width()), quint16(piece.area.height()));
    // Qt writes its X connection out each time the event loop is about to
    // wait: the copies of all widgets that stepped at one tick go to the
    // server together, in one write.
    return true;
}

bool ServerPictures::Server::canShowLater()
{
    return ready() && ServerTimeline::forDisplay(m_connection) != nullptr;
}

bool ServerPictures::Server::showLater(int slot, const QImage& picture, QPoint at, qint64 time)
{
    ServerTimeline* timeline = ServerTimeline::forDisplay(m_connection);
    if (timeline == nullptr)
        return false;
    const Kept* kept = keep(slot, picture);
    if (kept == nullptr)
        return false;
    for (const Piece& piece : piecesAt(at, *kept))
        timeline->copyAt(time, kept->pixmap, m_window, piece.area, piece.place);
    return true;
}

bool ServerPictures::Server::eventFilter(QObject* watched, QEvent* event)
{
    // Qt answers an exposure of the screen from its own image of it, which
    // holds what the widget painted last, not the pictures shown here since:
    // the widget paints its look of the moment again.
    if (event->type() == QEvent::Expose)
        m_widget->update();
    return QObject::eventFilter(watched, event);
}

void ServerPictures::Server::clear()
{
    if (m_connection != nullptr) {
        for (const Kept& kept : m_kept) {
            if (kept.pixmap != 0)
                xcb_free_pixmap(m_connection, kept.pixmap);
        }
    }
    m_kept.clear();
}

bool ServerPictures::Server::ready()
{
    if (m_refused)
        return false;
    const QWidget* screen = m_widget->window();
    const auto window = quint32(screen->internalWinId());
    if (window == 0)
        return false;
    if (window == m_window)
        return true;
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr || (m_connection != nullptr && connection != m_connection)
        || !windowSuits(connection, window)) {
        clear();
        m_refused = true;
        return false;
    }
    if (m_connection == nullptr) {
        m_connection = connection;
        m_context = xcb_generate_id(connection);
        // A copy within the server needs no word back about hidden parts.
        const quint32 noExposureEvents = 0;
        xcb_create_gc(connection, m_context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposureEvents);
    }
    m_window = window;
    if (QWindow* handle = screen->windowHandle())
        handle->installEventFilter(this);
    return true;
}

bool ServerPictures::Server::windowSuits(xcb_connection_t* connection, quint32 window)
{
    // The lamps and captions of a screen share its window, which is asked
    // about once.
    static std::map<std::pair<xcb_connection_t*, quint32>, bool> known;
    const auto [entry, added] = known.try_emplace({connection, window}, false);
    if (!added)
        return entry->second;
    // Both questions go out before the first answer is awaited: one round trip.
    const auto geometryAsked = xcb_get_geometry(connection, window);
    const auto attributesAsked = xcb_get_window_attributes(connection, window);
    const auto geometry = owned(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    const auto attributes = owned(xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
    const xcb_setup_t* setup = xcb_get_setup(connection);
    entry->second = geometry != nullptr && attributes != nullptr && geometry->depth == kDepth
        && storesPixelsAsRgb32(setup) && isRgbVisual(setup, attributes->visual);
    return entry->second;
}

bool ServerPictures::Server::pictureSuits(const QImage& picture) const
{
    if (picture.format() != QImage::Format_RGB32 || picture.devicePixelRatio() != 1.0 || picture.isNull()
        || picture.width() > 0x7fff || picture.height() > 0x7fff
        || picture.bytesPerLine() != picture.width() * kBytesPerPixel)
        return false;
    const quint64 requestUnits = kPutImageHeaderUnits + quint64(picture.sizeInBytes()) / 4;
    return requestUnits <= xcb_get_maximum_request_length(m_connection);
}

} // namespace platform
