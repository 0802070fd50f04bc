#pragma once

// Ends the program at once with exit code 1, from any depth of open screens:
// every window is hidden, every screen destroyed, and no screen beneath the
// caller becomes visible or active again; no closing handler runs.
[[noreturn]] void QuitProgram();
