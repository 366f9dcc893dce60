#pragma once

// Xlib's macros (None, Bool, Status) come after every other header.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace vy::test
{
// A host's X error handler that ends the process on an error, as GDK's does
// (Ardour keeps it): one handler for every connection of the process, so it
// also sees the errors of the plug-in's own connection. Installed after the
// framework's and the host's own handlers, it replaces them. The errors of
// the test host's own connection (`hostsOwn`, which may be null) are the test
// host's business, not the plug-in's, and end nothing.
inline Display*& hostsOwnConnection()
{
    static Display* display = nullptr;
    return display;
}

inline int endOnXError(Display* display, XErrorEvent* error)
{
    // Without a window manager (a bare Xvfb) its atoms do not exist, and the
    // framework reads and writes properties named by atom 0; with a desktop
    // those calls succeed.
    constexpr unsigned char changeProperty = 18, getProperty = 20;
    if (display == hostsOwnConnection()
        || (error->error_code == BadAtom && (error->request_code == changeProperty || error->request_code == getProperty)))
        return 0;
    std::fprintf(stderr, "X error %d, request %d.%d, resource 0x%lx: the host ends\n", error->error_code,
                 error->request_code, error->minor_code, error->resourceid);
    std::fflush(stderr);
    std::_Exit(3);
}

// Returns the handler it replaced.
inline XErrorHandler makeXErrorsFatal(Display* hostsOwn)
{
    hostsOwnConnection() = hostsOwn;
    return XSetErrorHandler(endOnXError);
}
} // namespace vy::test
