#pragma once

#include <QRect>
#include <QtGlobal>

#include <memory>
#include <vector>

struct xcb_connection_t;

namespace platform {

// Copies between pictures kept in the X server and windows, each carried out
// by the server itself at a time given in advance: the program hands over
// half a second of an animation's steps at once and sleeps meanwhile,
// instead of waking for every step to ask for its copy.
//
// The server holds each copy back with the SYNC extension's Await on its
// own millisecond clock. An Await holds back every later request of its
// connection, so the copies go through connections of their own and Qt's
// connection is never held up. Nor is a copy held up by the Awaits of copies
// due after it that were sent before it, such as those of the animations
// already running when another starts: it goes through a connection whose
// Awaits have all come due by its time. The pictures and windows are Qt's: a
// copy whose picture has been freed meanwhile is dropped by the server,
// which is how a widget takes back the steps it gave.
//
// Where the server lacks SYNC, forDisplay() gives null and the widgets wake
// for each step.
class ServerTimeline {
public:
    ~ServerTimeline();
    ServerTimeline(const ServerTimeline&) = delete;
    ServerTimeline& operator=(const ServerTimeline&) = delete;

    // The timeline of the display Qt's connection goes to, made at the first
    // call, or null when there is none.
    static ServerTimeline* forDisplay(xcb_connection_t* qtConnection);

    // Copies the area of the picture (a pixmap of depth 24) to the place in
    // the window at the given time of the monotonic clock (system/Clock.h),
    // or at once if it has passed. The copies given while the program handles one event go to
    // the server together, in the order of their times, once Qt has sent
    // what they need.
    void copyAt(qint64 time, quint32 picture, quint32 window, QRect area, QPoint place);

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

    // A connection of the timeline's own and the time of the last copy sent
    // through it, in the server's time.
    struct Line {
        Connection connection;
        qint64 lastDue;
    };

    struct Copy {
        qint64 serverTime;
        quint32 picture;
        quint32 window;
        QRect area;
        QPoint place;
    };

    ServerTimeline(xcb_connection_t* qtConnection, Connection own, quint32 serverClock);
    static Connection connectTo(xcb_connection_t* qtConnection);
    static std::unique_ptr<ServerTimeline> connect(xcb_connection_t* qtConnection);
    qint64 serverTimeAt(qint64 time);
    // The line a copy due at this time goes through without waiting for
    // copies due later, opened if none is free by then; null if none can be.
    Line* lineFor(qint64 serverTime);
    void send();
    void readServerClock();

    xcb_connection_t* m_qtConnection;
    // The first line lives as long as the timeline: its drawing context is
    // the one every line uses.
    std::vector<Line> m_lines;
    quint32 m_serverClock;
    quint32 m_context = 0;
    // The server's clock minus the monotonic clock here, read from time to
    // time on Qt's connection: a server on another machine keeps its own.
    qint64 m_clockOffset = 0;
    qint64 m_offsetReadAt = 0;
    bool m_sendQueued = false;
    std::vector<Copy> m_copies;
};

} // namespace platform
