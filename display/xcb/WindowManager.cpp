#include "display/WindowManager.h"

#include "display/xcb/QtConnection.h"
#include "display/xcb/XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <xcb/xcb.h>

namespace platform {

namespace {

// A request sent to the manager: the window it names, the atoms of the
// request and of the property that the answer comes in, the kind of window it
// is for, and when it was last sent.
struct FrameRequest {
    quint32 window = 0;
    quint32 request = 0;
    quint32 extents = 0;
    Qt::WindowFlags kind;
    std::chrono::steady_clock::time_point sent;
};

// A window manager answers at once; one that takes longer is not waited for.
constexpr auto kAnswerTime = std::chrono::milliseconds(300);
// Openbox drops the requests that come in its first moments on the display,
// after it has named itself the manager: a request that has had no answer
// for this long is sent again.
constexpr auto kAskAgainAfter = std::chrono::milliseconds(40);

// The atoms named, asked for all at once: the program waits on the server
// once rather than once for each.
template <std::size_t Count>
std::array<xcb_atom_t, Count> atoms(xcb_connection_t* connection, const std::array<const char*, Count>& names)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t index = 0; index < Count; ++index)
        cookies[index] = xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(names[index])), names[index]);
    std::array<xcb_atom_t, Count> result{};
    for (std::size_t index = 0; index < Count; ++index) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[index], nullptr));
        result[index] = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return result;
}

bool supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// Sets one field of a window's hints (WM_HINTS, WM_NORMAL_HINTS: a flags
// field, then Count - 1 fields), with its flag, and keeps the others as
// they are.
template <std::size_t Count>
void setHint(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 flag,
             std::size_t field, quint32 value)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, Count), nullptr));
    std::array<quint32, Count> hints{};
    if (reply != nullptr && reply->format == 32) {
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        std::copy_n(values, std::min<std::size_t>(Count, std::size_t(xcb_get_property_value_length(reply.get()) / 4)),
                    hints.begin());
    }
    hints[0] |= flag;
    hints[field] = value;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32, static_cast<quint32>(Count),
                        hints.data());
}

std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* sides = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

void askManager(xcb_connection_t* connection, FrameRequest& request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = request.window;
    message.type = request.request;
    xcb_send_event(connection, 0, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    request.sent = std::chrono::steady_clock::now();
}

std::optional<FrameRequest> sendRequest(QWidget& window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto [request, extents, supported] =
        atoms<3>(connection, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !supports(connection, root, supported, request))
        return std::nullopt;

    FrameRequest sent{id, request, extents, window.windowFlags(), {}};
    askManager(connection, sent);
    return sent;
}

std::optional<QMargins> awaitAnswer(FrameRequest& sent)
{
    xcb_connection_t* connection = QtXcbConnection();
    // The answer is a property on the window; its change notice would reach
    // Qt's own event queue, so the property is read until it is there. A
    // manager answers within a millisecond or two: short pauses between the
    // readings find the answer soon after it comes.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        if (const auto frame = frameExtents(connection, sent.window, sent.extents))
            return frame;
        if (now - sent.sent >= kAskAgainAfter)
            askManager(connection, sent);
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return frameExtents(connection, sent.window, sent.extents);
}

} // namespace

void PrepareMapping(QWidget& window, bool ownTaskbarButton)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Atoms last as long as the display: asked once, not at every showing.
    static const auto [state, skipTaskbar, skipPager] =
        atoms<3>(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    // Qt adds its own states, such as modal, when it maps the window.
    const std::array<xcb_atom_t, 2> skip{skipTaskbar, skipPager};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        ownTaskbarButton ? 0 : static_cast<quint32>(skip.size()), skip.data());

    // WM_HINTS: flags, input, initial state, then six more fields.
    constexpr quint32 stateHint = 1U << 1U;
    constexpr quint32 normalState = 1;
    setHint<9>(connection, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, stateHint, 2, normalState);
}

void NameTaskbarButton(QWidget& window, const QString& name)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return;
    static const auto [visibleName, utf8] = atoms<2>(connection, {"_NET_WM_VISIBLE_NAME", "UTF8_STRING"});
    const QByteArray text = name.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), visibleName,
                        utf8, 8, static_cast<quint32>(text.size()), text.constData());
}

void MapAboutCentre(QWidget& window, const std::function<void()>& show)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr) {
        show();
        return;
    }
    xcb_grab_server(connection);
    const auto release = qScopeGuard([connection] {
        xcb_ungrab_server(connection);
        xcb_flush(connection);
    });
    show();
    // WM_NORMAL_HINTS: flags, sixteen more fields, then the gravity.
    constexpr quint32 gravityHint = 1U << 9U;
    constexpr quint32 centreGravity = 5;
    setHint<18>(connection, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_NORMAL_HINTS,
                XCB_ATOM_WM_SIZE_HINTS, gravityHint, 17, centreGravity);
}

QPoint ClientOrigin(const QWidget& window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
        return window.geometry().topLeft();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto reply = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.internalWinId()), root, 0, 0),
        nullptr));
    return reply != nullptr ? QPoint(reply->dst_x, reply->dst_y) : window.geometry().topLeft();
}

void MoveUnmapped(QWidget& window, QPoint clientOrigin)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return;
    const std::array<quint32, 2> place{static_cast<quint32>(clientOrigin.x()), static_cast<quint32>(clientOrigin.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place.data());
}

bool IsMinimised(const QWidget& window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
        return window.isMinimized();
    static const auto [wmState] = atoms<1>(connection, {"WM_STATE"});
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.internalWinId()), wmState, wmState, 0, 2),
        nullptr));
    constexpr quint32 iconic = 3;
    return reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4
        && *static_cast<const quint32*>(xcb_get_property_value(reply.get())) == iconic;
}

void AskToMinimise(QWidget& window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr) {
        window.showMinimized();
        return;
    }
    static const auto [changeState] = atoms<1>(connection, {"WM_CHANGE_STATE"});
    constexpr quint32 iconic = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = changeState;
    message.data.data32[0] = iconic;
    xcb_send_event(connection, 0, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

QString ManagedTitle(const QString& title)
{
    qsizetype first = 0;
    while (first < title.size() && title[first] == QLatin1Char(' '))
        ++first;
    return title.mid(first);
}

namespace {

// Sees the requests that other programs send the window manager through the
// root window, which reach the program once it listens to the root window's
// children (the manager alone may redirect them). It lives as long as the
// application.
class RootRequests : public QObject, public QAbstractNativeEventFilter {
public:
    RootRequests(xcb_connection_t* connection, std::function<void(QWidget&)> requested)
        : QObject(QCoreApplication::instance()),
          m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root), m_requested(std::move(requested))
    {
        m_requests = atoms<15>(connection,
            {"_NET_ACTIVE_WINDOW", "WM_CHANGE_STATE", "_KDE_WM_CHANGE_STATE", "_NET_WM_STATE",
             "_NET_REQUEST_FRAME_EXTENTS", "_NET_CLOSE_WINDOW", "_NET_MOVERESIZE_WINDOW", "_NET_WM_MOVERESIZE",
             "_NET_RESTACK_WINDOW", "_NET_WM_DESKTOP", "_NET_NUMBER_OF_DESKTOPS", "_NET_DESKTOP_GEOMETRY",
             "_NET_DESKTOP_VIEWPORT", "_NET_CURRENT_DESKTOP", "_NET_SHOWING_DESKTOP"});
        // Qt listens to the root window for its own ends: the program's
        // mask for it grows, and keeps what Qt asked.
        const auto attributes = owned(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr));
        const quint32 mask = (attributes != nullptr ? attributes->your_event_mask : 0U)
            | quint32(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7FU) {
        case XCB_CLIENT_MESSAGE: {
            const auto* request = static_cast<const xcb_client_message_event_t*>(message);
            if (request->format != 32 || std::find(m_requests.begin(), m_requests.end(), request->type) == m_requests.end())
                return false;
            if (request->type != m_requests[0])
                return true;
            // Qt's own requests name the program's active window as the
            // sender's: a taskbar names one of its own, or none.
            QWidget* window = QWidget::find(request->window);
            if (window != nullptr && QWidget::find(request->data.data32[2]) == nullptr)
                m_requested(*window);
            return true;
        }
        // What the other programs' windows do, which only the requests were
        // listened for: Qt has no use for it.
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: {
            // The notices share their layout up to the window told of.
            const auto* notice = static_cast<const xcb_map_notify_event_t*>(message);
            return notice->event == m_root && notice->window != m_root;
        }
        default:
            return false;
        }
    }

private:
    xcb_window_t m_root;
    // The requests that programs send the manager, the program's own among
    // them: Qt never had them before the program
    // listened to the root window, and has no use for them. The first is
    // the activation.
    std::array<xcb_atom_t, 15> m_requests{};
    std::function<void(QWidget&)> m_requested;
};

} // namespace

void WatchActivationRequests(std::function<void(QWidget& window)> requested)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return;
    QCoreApplication::instance()->installNativeEventFilter(new RootRequests(connection, std::move(requested)));
}

void SendQueuedRequests()
{
    if (xcb_connection_t* connection = QtXcbConnection())
        xcb_flush(connection);
}


namespace {

// The manager frames windows of one kind alike: a window of the kind it last
// answered for takes that answer.
struct Answer {
    QMargins frame;
    Qt::WindowFlags kind;
};

std::optional<Answer> g_lastAnswer;
// The request sent ahead for a window that has not asked yet.
std::optional<FrameRequest> g_sentAhead;

bool kindKnown(const QWidget& window)
{
    return g_lastAnswer && g_lastAnswer->kind == window.windowFlags();
}

// The frame that the manager put round a window of the program that it has
// framed, read from that window, one of the same kind if there is one:
// kwin answers no request for a frame, and a window placed about its centre
// would show up to a pixel off, as the manager rounds half of the frame's
// height its own way. The managers that do not answer (kwin, fluxbox) frame
// the screens opened over others as they frame the main window.
std::optional<QMargins> framedAlike(const QWidget& window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return std::nullopt;
    static const auto [extents] = atoms<1>(connection, {"_NET_FRAME_EXTENTS"});
    std::optional<QMargins> otherKind;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->testAttribute(Qt::WA_WState_Created))
            continue;
        const auto frame = frameExtents(connection, static_cast<xcb_window_t>(other->internalWinId()), extents);
        if (frame && other->windowFlags() == window.windowFlags())
            return frame;
        if (frame && !otherKind)
            otherKind = frame;
    }
    return otherKind;
}

} // namespace

void RequestFrameExtents(QWidget& window)
{
    // Only the first window asks ahead: it is built while no frame is known,
    // and the later ones find it known when they show. Asking for each would
    // give each its native window long before it shows, and under a manager
    // that does not answer, ask it again and again.
    static bool askedAhead = false;
    if (askedAhead || kindKnown(window))
        return;
    askedAhead = true;
    g_sentAhead = sendRequest(window);
}

std::optional<QMargins> AskFrameExtents(QWidget& window)
{
    if (kindKnown(window))
        return g_lastAnswer->frame;
    // A request sent ahead for this very window has had the time since to be
    // answered; one for another window, which may never ask, is dropped.
    std::optional<FrameRequest> sent = std::exchange(g_sentAhead, std::nullopt);
    if (!sent || sent->window != window.winId() || sent->kind != window.windowFlags())
        sent = sendRequest(window);
    std::optional<QMargins> frame = sent ? awaitAnswer(*sent) : std::nullopt;
    if (!frame)
        frame = framedAlike(window);
    if (frame)
        g_lastAnswer = Answer{*frame, window.windowFlags()};
    return frame;
}

} // namespace platform
