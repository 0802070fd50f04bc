#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>

namespace platform {

// What a piece of work counts as it goes on, bytes read for instance: a
// watcher only looks whether it moves.
using WorkProgress = std::atomic<qint64>;

// How long work may last before the busy pointer shows.
inline constexpr std::chrono::milliseconds kBusyPointerDelay{300};
// How long work may go without progress before it is given up.
inline constexpr std::chrono::milliseconds kStallLimit{10000};

// Whether a wait of RunOnWorkerThread holds the user's input back now: what
// acts on the screens in a person's stead waits until it is over.
bool InputHeld();

// Runs `work` on a thread of its own while this thread goes on dispatching
// every event but the user's input: the windows repaint and answer the window
// manager, and keys and clicks given meanwhile are dropped, not replayed once
// the work is done. The busy pointer shows while the work lasts longer than
// kBusyPointerDelay. Returns when the work ends, throwing the error it threw.
//
// Work whose progress stays still for `stallLimit` is given up:
// PlatformError(stallMessage) is thrown and the work's thread is left to end
// on its own; nothing waits for it, not even the end of the process, which
// takes such a thread down with it.
void RunOnWorkerThread(std::function<void(WorkProgress&)> work, const QString& stallMessage,
                      std::chrono::milliseconds stallLimit = kStallLimit);

} // namespace platform
