#pragma once

#include "tools/chart/DecisionGraph.h"

#include <functional>

// Drives the real working screens, offscreen, through every answer a user
// can give, each search on a fresh set of screens, and records what they did.
// The canister screen opens its pictures from the current directory.
//
// The quit buttons and the main screen's close box end the program; they are
// left out.
class Explorer {
public:
    // Runs each time a fresh set of screens has been created, before the
    // search starts on them.
    void setOnScreensCreated(std::function<void()> hook) { m_onScreensCreated = std::move(hook); }

    // Needs the application object (platform::Application) in place.
    DecisionGraph explore();

private:
    struct Replay;
    Replay replay(const QStringList& actions);
    ChartState exploreFrom(const QStringList& path, DecisionGraph& graph);

    std::function<void()> m_onScreensCreated;
};
