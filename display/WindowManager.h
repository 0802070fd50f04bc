#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The frame that the window manager will put round a window that is not
// mapped yet, asked of it through the freedesktop hints, so that the window
// can be placed by its outer size before it first shows. Nothing when the
// display is not X11, the window manager does not answer that request, or
// it does not answer in time. The manager is asked once for each kind of
// window (its window flags), and asked again while no answer comes: one
// that has just started may drop the request.
std::optional<QMargins> AskFrameExtents(QWidget& window);

// Sends the question of AskFrameExtents ahead for the program's first window,
// so that the manager answers while the program builds that window, and
// AskFrameExtents finds the answer there. On X11 this makes the window's
// native window. Later calls send nothing.
void RequestFrameExtents(QWidget& window);

// Maps a window through show, asking the window manager to put the centre
// of the window's frame where the centre of its client area is (ICCCM centre
// gravity): a window placed centred by its client size then shows centred by
// its outer size, for a manager that does not say what frame it will add.
// The server is held for the program meanwhile, so that the manager reads
// the request together with the mapping: Qt writes its own gravity as it
// maps. Without X11, show alone.
void MapAboutCentre(QWidget& window, const std::function<void()>& show);

// Where the window's client area is on the display now, asked of the
// display: Qt's word on it is what the window manager last said, and not
// every manager says where it put a window. Without X11, Qt's word.
QPoint ClientOrigin(const QWidget& window);

// Puts a window that is not mapped at a place on the display, whatever Qt
// believes its place to be: a manager that lets go of a window may leave it
// elsewhere without a word. Nothing when the display is not X11.
void MoveUnmapped(QWidget& window, QPoint clientOrigin);

// Readies a window that is not mapped for its next mapping: shown, not
// minimised, and for a screen opened over another, which the program's one
// taskbar button stands for, left out of taskbars and pagers. Some managers
// leave their own states on a window they let go of, "hidden" among them,
// and Qt leaves a window it minimised marked to map minimised: the window
// would come back minimised. Nothing when the display is not X11.
void PrepareMapping(QWidget& window, bool ownTaskbarButton);

// Whether the window manager has the window minimised now (ICCCM WM_STATE
// Iconic), asked of the display: Qt's word on it may be an old one, still in
// its queue. Without X11, Qt's word.
bool IsMinimised(const QWidget& window);

// The title that a window hands the window manager, for its title bar and
// its taskbar button. Under X11 the title without the spaces it begins
// with: those spaces centred it on left-aligned title bars, most X
// managers centre titles themselves, and taskbars show a title from its
// first character, which would show nothing but the spaces. Without X11
// the title as it is.
QString ManagedTitle(const QString& title);

// Names the program's taskbar button on the window that has it, for the
// taskbars that read the name the window manager shows for a window
// (_NET_WM_VISIBLE_NAME) before its title. A manager that shows another
// name sets its own there; one that shows the title leaves this one, and
// its title bar still shows the title. Nothing without X11.
void NameTaskbarButton(QWidget& window, const QString& name);

// Calls back, with the window it names, each time another program, such
// as a taskbar, asks the window manager to activate a window of this one
// (the freedesktop _NET_ACTIVE_WINDOW request, sent to the root window):
// a taskbar asks so when its button is clicked while it believes the
// program inactive. Nothing without X11.
void WatchActivationRequests(std::function<void(QWidget& window)> requested);

// Asks the window manager to minimise a window, as its minimise box does
// (ICCCM WM_CHANGE_STATE): the window is minimised once the manager says so,
// whatever the manager told of it before it came to the request. Qt's own
// minimising marks the window minimised at once, and takes the manager's
// next word on the window, such as the focus it gave it meanwhile, for its
// coming back. Without X11, Qt's own.
void AskToMinimise(QWidget& window);

// Sends the display the requests Qt has queued, such as a window's mapping,
// so that the window manager works on them while the program goes on.
void SendQueuedRequests();

} // namespace platform
