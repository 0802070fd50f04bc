#include "display/xcb/ServerTimeline.h"

#include "display/xcb/XcbReply.h"
#include "system/Clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <xcb/sync.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

constexpr quint8 kDepth = 24;
// How often the server's clock is read again: a server on another machine
// may run a little faster or slower than this one.
constexpr qint64 kClockReadingInterval = 60'000;
// At most this many connections of the timeline's own: at any moment the
// copies of one span wait, and at most a few begun while it runs.
constexpr size_t kMostLines = 4;

xcb_sync_int64_t syncValue(qint64 value)
{
    return {qint32(value >> 32), quint32(value & 0xffffffffU)};
}

qint64 fromSyncValue(xcb_sync_int64_t value)
{
    return (qint64(value.hi) << 32) | qint64(value.lo);
}

bool hasSync(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_sync_id);
    if (extension == nullptr || !extension->present)
        return false;
    const auto version = owned(xcb_sync_initialize_reply(
        connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
    return version != nullptr && version->major_version >= 3;
}

// The server's millisecond clock, one of its system counters. The entries of
// the list are read by hand: each is a counter, its resolution and a name of
// name_len bytes right after them, padded to four bytes, which libxcb's own
// iterator misplaces by two bytes.
quint32 serverClockCounter(xcb_connection_t* connection)
{
    const auto list = owned(
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr));
    if (list == nullptr)
        return 0;
    constexpr size_t kFixedPart = 14;
    constexpr char kName[] = "SERVERTIME";
    const auto* entry = reinterpret_cast<const quint8*>(list.get() + 1);
    const quint8* end = entry + size_t(list->length) * 4;
    for (quint32 index = 0; index < list->counters_len && entry + kFixedPart <= end; ++index) {
        quint32 counter = 0;
        quint16 nameLength = 0;
        std::memcpy(&counter, entry, sizeof counter);
        std::memcpy(&nameLength, entry + 12, sizeof nameLength);
        if (entry + kFixedPart + nameLength > end)
            break;
        if (nameLength == sizeof kName - 1 && std::memcmp(entry + kFixedPart, kName, nameLength) == 0)
            return counter;
        entry += (kFixedPart + nameLength + 3) & ~size_t(3);
    }
    return 0;
}

// Whether both connections lead to the same server: the same maker, release
// and first screen.
bool sameServer(xcb_connection_t* one, xcb_connection_t* other)
{
    const xcb_setup_t* a = xcb_get_setup(one);
    const xcb_setup_t* b = xcb_get_setup(other);
    if (a->release_number != b->release_number || a->roots_len != b->roots_len
        || xcb_setup_vendor_length(a) != xcb_setup_vendor_length(b)
        || std::memcmp(xcb_setup_vendor(a), xcb_setup_vendor(b), size_t(xcb_setup_vendor_length(a))) != 0)
        return false;
    const xcb_screen_t* screenA = xcb_setup_roots_iterator(a).data;
    const xcb_screen_t* screenB = xcb_setup_roots_iterator(b).data;
    return screenA->root == screenB->root && screenA->width_in_pixels == screenB->width_in_pixels
        && screenA->height_in_pixels == screenB->height_in_pixels;
}

} // namespace

void ServerTimeline::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

ServerTimeline::ServerTimeline(xcb_connection_t* qtConnection, Connection own, quint32 serverClock)
    : m_qtConnection(qtConnection), m_serverClock(serverClock)
{
    m_lines.push_back({std::move(own), std::numeric_limits<qint64>::min()});
    readServerClock();
}

ServerTimeline::~ServerTimeline() = default;

ServerTimeline* ServerTimeline::forDisplay(xcb_connection_t* qtConnection)
{
    static std::unique_ptr<ServerTimeline> timeline;
    static xcb_connection_t* triedFor = nullptr;
    if (qtConnection == nullptr)
        return nullptr;
    if (triedFor != qtConnection) {
        triedFor = qtConnection;
        timeline = connect(qtConnection);
    }
    if (timeline != nullptr && xcb_connection_has_error(timeline->m_lines.front().connection.get()) != 0)
        timeline.reset();
    return timeline.get();
}

ServerTimeline::Connection ServerTimeline::connectTo(xcb_connection_t* qtConnection)
{
    // Qt connects to the display that DISPLAY names; so does this.
    Connection own(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(own.get()) != 0 || !sameServer(qtConnection, own.get()) || !hasSync(own.get()))
        return nullptr;
    return own;
}

std::unique_ptr<ServerTimeline> ServerTimeline::connect(xcb_connection_t* qtConnection)
{
    Connection own = connectTo(qtConnection);
    if (own == nullptr || !hasSync(qtConnection))
        return nullptr;
    const quint32 serverClock = serverClockCounter(own.get());
    if (serverClock == 0)
        return nullptr;
    return std::unique_ptr<ServerTimeline>(new ServerTimeline(qtConnection, std::move(own), serverClock));
}

void ServerTimeline::readServerClock()
{
    // Read on Qt's connection, which nothing holds back, half-way through
    // the round trip.
    const qint64 asked = MonotonicMilliseconds();
    const auto reply = owned(xcb_sync_query_counter_reply(
        m_qtConnection, xcb_sync_query_counter(m_qtConnection, m_serverClock), nullptr));
    const qint64 answered = MonotonicMilliseconds();
    if (reply == nullptr)
        return;
    m_clockOffset = fromSyncValue(reply->counter_value) - (asked + answered) / 2;
    m_offsetReadAt = answered;
}

qint64 ServerTimeline::serverTimeAt(qint64 time)
{
    if (MonotonicMilliseconds() - m_offsetReadAt >= kClockReadingInterval)
        readServerClock();
    return time + m_clockOffset;
}

void ServerTimeline::copyAt(qint64 time, quint32 picture, quint32 window, QRect area, QPoint place)
{
    m_copies.push_back({serverTimeAt(time), picture, window, area, place});
    if (m_sendQueued)
        return;
    m_sendQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { send(); }, Qt::QueuedConnection);
}

ServerTimeline::Line* ServerTimeline::lineFor(qint64 serverTime)
{
    for (Line& line : m_lines) {
        if (line.lastDue <= serverTime && xcb_connection_has_error(line.connection.get()) == 0)
            return &line;
    }
    if (m_lines.size() == kMostLines)
        return nullptr;
    Connection another = connectTo(m_qtConnection);
    if (another == nullptr)
        return nullptr;
    m_lines.push_back({std::move(another), std::numeric_limits<qint64>::min()});
    return &m_lines.back();
}

void ServerTimeline::send()
{
    m_sendQueued = false;
    if (m_copies.empty())
        return;
    // The pictures go to the server on Qt's connection before their copies
    // can come due.
    xcb_flush(m_qtConnection);
    xcb_connection_t* first = m_lines.front().connection.get();
    if (m_context == 0) {
        // A context for drawables of depth 24 on the first screen, made on a
        // drawable of that depth that is only needed for that.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(first)).data;
        const xcb_pixmap_t pattern = xcb_generate_id(first);
        xcb_create_pixmap(first, kDepth, pattern, screen->root, 1, 1);
        m_context = xcb_generate_id(first);
        const quint32 noExposureEvents = 0;
        xcb_create_gc(first, m_context, pattern, XCB_GC_GRAPHICS_EXPOSURES, &noExposureEvents);
        xcb_free_pixmap(first, pattern);
    }
    std::ranges::stable_sort(m_copies, {}, &Copy::serverTime);
    for (const Copy& copy : m_copies) {
        // The copies of a line come due in the order they were sent; one
        // due before the last of them goes through another line, and where
        // none can be had, waits for it.
        Line* line = lineFor(copy.serverTime);
        if (line == nullptr)
            line = &m_lines.front();
        xcb_connection_t* connection = line->connection.get();
        if (copy.serverTime != line->lastDue) {
            line->lastDue = std::max(line->lastDue, copy.serverTime);
            xcb_sync_waitcondition_t condition {};
            condition.trigger.counter = m_serverClock;
            condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
            condition.trigger.wait_value = syncValue(copy.serverTime);
            condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
            // No word back when the time has come.
            condition.event_threshold = syncValue(std::numeric_limits<qint64>::max());
            xcb_sync_await(connection, 1, &condition);
        }
        xcb_copy_area(connection, copy.picture, copy.window, m_context, qint16(copy.area.x()), qint16(copy.area.y()),
                      qint16(copy.place.x()), qint16(copy.place.y()), quint16(copy.area.width()),
                      quint16(copy.area.height()));
    }
    m_copies.clear();
    for (const Line& line : m_lines) {
        xcb_flush(line.connection.get());
        // The only words back are errors about copies whose picture or
        // window was freed before they came due: nothing to act on.
        while (xcb_generic_event_t* event = xcb_poll_for_event(line.connection.get()))
            std::free(event);
    }
}

} // namespace platform
