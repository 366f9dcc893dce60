#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace vy::standalone
{
// A connection of its own to the X server, beside the framework's. It sees
// what the framework does not pass on: the root window's work area and the
// window manager arriving, and whether the server maps a top-level window at
// all. A window manager that is still starting up can swallow a window's map
// and configure requests, so this can also ask the server again. It is inert
// (every query answers as for a window that shows) when libX11 is not loaded
// or the display cannot be opened.
class XWindowWatch
{
public:
    struct Bounds
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Bounds& other) const
        {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
    };

    XWindowWatch();
    ~XWindowWatch();

    // The connection's descriptor, to wait on; -1 when inert.
    int descriptor() const;

    // Watches this top-level window from now on (the framework can replace
    // its window with a new one).
    void follow(unsigned long window);

    // Handles what has arrived: calls onDesktopChanged when the work area or
    // the window manager changed, onWindowChanged when the window was mapped,
    // unmapped, reparented or configured.
    void dispatch();
    // Events that a query read along with its answer wait in the library's
    // queue, where the descriptor no longer shows them.
    bool hasQueuedEvents() const;

    // Tells the window manager not to frame the window, which draws its own
    // title bar. The framework says so only when the hint's name is known to
    // the server already, which it is not before a window manager has started.
    void leaveUndecorated();

    bool isMapped() const;
    // The window manager has iconified the window (it is unmapped on purpose).
    bool isIconic() const;
    // A window manager runs on the display.
    bool hasWindowManager() const;
    // Says on the window (its property "_TARNWICK_SETTLED", 1 or 0) whether
    // it has settled, so that a desktop's tools can wait for it.
    void markSettled(bool settled);
    // The window's size as the server has it now.
    std::optional<Bounds> serverBounds() const;
    // The root window's first work area; nothing while none is set.
    std::optional<Bounds> workArea() const;

    // Asks for the window at these bounds (in physical pixels), and maps it.
    void showAt(const Bounds& bounds);

    std::function<void()> onDesktopChanged, onWindowChanged;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace vy::standalone
