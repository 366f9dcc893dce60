#pragma once

#include <functional>

namespace vy::standalone
{
// When the connection to the X server breaks (logout, xkill, a dropped
// ssh -X, the server killed), Xlib ends the process with status 1 as soon as
// its I/O error handler returns, and nothing the program kept in memory is
// saved. This installs a handler that never returns: it runs the given save,
// which must not touch X, and ends the process with status 0. Xlib calls it
// on the message thread, where the program's X calls are made.
class DisplayLoss
{
public:
    // Call once the framework has opened the display (it installs its own
    // handler then, which this one replaces).
    static void install(std::function<void()> saveAndExit);
    // Drops the save (its owner is going); the process still ends cleanly.
    static void forget();
};
} // namespace vy::standalone
