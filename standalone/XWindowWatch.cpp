/*
 * Opens a second X connection through whatever libX11 the framework has already loaded, binding
 * each function by name, and keeps all of its state in one Connection that exists only when
 * binding and opening both succeeded; every method returns early without it. The constructor
 * watches the root window's properties, and follow adds the window's structure events. dispatch
 * drains those events into at most one call of each callback. The queries read window properties
 * and geometry, while leaveUndecorated, markSettled and showAt write to the server. The window
 * queries and writes do nothing until follow has named a window.
 */
#include "XWindowWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <vector>

namespace vy::standalone
{
// The framework loads libX11 at run time and the program does not link it:
// the functions come from the library the framework has loaded.
struct XWindowWatch::Connection
{
    template <typename Function>
    bool bind(Function*& function, const char* name)
    {
        // dlsym returns null for a missing symbol, which makes bind false.
        function = reinterpret_cast<Function*>(::dlsym(library, name));
        return function != nullptr;
    }

    bool bindAll()
    {
        // The && chain stops at the first missing symbol and leaves the rest null, and the
        // constructor then drops the whole connection, so no half-bound table is ever used.
        return bind(openDisplay, "XOpenDisplay") && bind(closeDisplay, "XCloseDisplay")
               && bind(connectionNumber, "XConnectionNumber") && bind(defaultRootWindow, "XDefaultRootWindow")
               && bind(internAtom, "XInternAtom") && bind(selectInput, "XSelectInput") && bind(pending, "XPending")
               && bind(nextEvent, "XNextEvent") && bind(getWindowAttributes, "XGetWindowAttributes")
               && bind(getWindowProperty, "XGetWindowProperty") && bind(free, "XFree")
               && bind(moveResizeWindow, "XMoveResizeWindow") && bind(mapWindow, "XMapWindow")
               && bind(flush, "XFlush") && bind(getGeometry, "XGetGeometry")
               && bind(translateCoordinates, "XTranslateCoordinates") && bind(changeProperty, "XChangeProperty")
               && bind(sync, "XSync") && bind(eventsQueued, "XEventsQueued");
    }

    // The first values of a property of 32-bit items; empty unless it has
    // that many.
    std::vector<long> values(Window w, Atom property, Atom type, long count) const
    {
        // Reads from offset 0 and asks for `count` 32-bit items; for example, the work area asks
        // for 4, and a property holding only 2 gives an empty result.
        Atom actualType = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> result;
        // Xlib returns format-32 data as an array of long, which makes the cast to long correct. A
        // wrong type or a missing property gives no items, so the result stays empty.
        if (getWindowProperty(display, w, property, 0, count, False, type, &actualType, &format, &items, &after, &data) == Success
            && data != nullptr && format == 32 && items >= (unsigned long) count)
            result.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        // Xlib allocated the buffer even when the format or the item count was rejected, so it is
        // freed either way.
        if (data != nullptr)
            free(data);
        return result;
    }

    void* library = nullptr;
    Display* display = nullptr;
    Window root = None, window = None;
    Atom workArea = None, wmCheck = None, wmState = None, motifHints = None, settled = None;
    // -1 matches neither 1 nor 0, so the first markSettled on a window always writes the property.
    int settledValue = -1; // as last set on the window

    decltype(&::XOpenDisplay) openDisplay = nullptr;
    decltype(&::XCloseDisplay) closeDisplay = nullptr;
    decltype(&::XConnectionNumber) connectionNumber = nullptr;
    decltype(&::XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&::XInternAtom) internAtom = nullptr;
    decltype(&::XSelectInput) selectInput = nullptr;
    decltype(&::XPending) pending = nullptr;
    decltype(&::XNextEvent) nextEvent = nullptr;
    decltype(&::XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&::XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XMoveResizeWindow) moveResizeWindow = nullptr;
    decltype(&::XMapWindow) mapWindow = nullptr;
    decltype(&::XFlush) flush = nullptr;
    decltype(&::XGetGeometry) getGeometry = nullptr;
    decltype(&::XTranslateCoordinates) translateCoordinates = nullptr;
    decltype(&::XChangeProperty) changeProperty = nullptr;
    decltype(&::XSync) sync = nullptr;
    decltype(&::XEventsQueued) eventsQueued = nullptr;
};

XWindowWatch::XWindowWatch()
{
    auto c = std::make_unique<Connection>();
    // RTLD_NOLOAD succeeds only when the library is already in the process. It still takes a
    // reference, which the dlclose in the destructor gives back.
    c->library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (c->library == nullptr)
        return;
    // A null name opens the display named by the DISPLAY environment variable.
    if (! c->bindAll() || (c->display = c->openDisplay(nullptr)) == nullptr)
    {
        ::dlclose(c->library);
        return;
    }

    c->root = c->defaultRootWindow(c->display);
    // With only_if_exists False the server creates any name it does not know yet, so none of these
    // atoms is None.
    c->workArea = c->internAtom(c->display, "_NET_WORKAREA", False);
    c->wmCheck = c->internAtom(c->display, "_NET_SUPPORTING_WM_CHECK", False);
    c->wmState = c->internAtom(c->display, "WM_STATE", False);
    c->motifHints = c->internAtom(c->display, "_MOTIF_WM_HINTS", False);
    c->settled = c->internAtom(c->display, "_TARNWICK_SETTLED", False);
    // PropertyNotify events for the root window are how work-area and window-manager changes reach
    // dispatch.
    c->selectInput(c->display, c->root, PropertyChangeMask);
    c->flush(c->display);
    // The connection is stored last, so the null checks elsewhere only ever see a fully set-up
    // one.
    connection = std::move(c);
}

XWindowWatch::~XWindowWatch()
{
    if (connection == nullptr)
        return;
    connection->closeDisplay(connection->display);
    ::dlclose(connection->library);
}

int XWindowWatch::descriptor() const { return connection != nullptr ? connection->connectionNumber(connection->display) : -1; }

void XWindowWatch::follow(unsigned long window)
{
    // Following the same window again keeps its settledValue. A new window starts at -1 because
    // the property has not been written on it yet.
    if (connection == nullptr || connection->window == window)
        return;
    connection->window = window;
    connection->settledValue = -1;
    // StructureNotifyMask selects the map, unmap, reparent and configure events that dispatch
    // looks for.
    connection->selectInput(connection->display, window, StructureNotifyMask);
    connection->flush(connection->display);
}

void XWindowWatch::dispatch()
{
    if (connection == nullptr)
        return;

    bool desktopChanged = false, windowChanged = false;
    // XPending flushes and reads what the socket holds, so the loop empties both the socket and
    // the queue. The flags coalesce, so ten ConfigureNotify events lead to one onWindowChanged.
    while (connection->pending(connection->display) > 0)
    {
        XEvent event;
        connection->nextEvent(connection->display, &event);
        // Root property changes to any other atom are read and dropped.
        if (event.type == PropertyNotify && event.xproperty.window == connection->root)
            desktopChanged = desktopChanged || event.xproperty.atom == connection->workArea
                             || event.xproperty.atom == connection->wmCheck;
        else if (event.xany.window == connection->window)
            windowChanged = windowChanged || event.type == MapNotify || event.type == UnmapNotify
                            || event.type == ReparentNotify || event.type == ConfigureNotify;
    }

    // The callbacks run only after the queue is empty, desktop first, so each one sees a settled
    // queue.
    if (desktopChanged && onDesktopChanged)
        onDesktopChanged();
    if (windowChanged && onWindowChanged)
        onWindowChanged();
}

void XWindowWatch::leaveUndecorated()
{
    // A window that already carries any Motif hint, set by the framework or by an earlier call,
    // keeps it.
    if (connection == nullptr || connection->window == None
        || ! connection->values(connection->window, connection->motifHints, connection->motifHints, 1).empty())
        return;
    // Flags: decorations given; decorations: none.
    long hints[5] = { 2, 0, 0, 0, 0 };
    // Five 32-bit items; only the flags and decorations fields are non-zero.
    connection->changeProperty(connection->display, connection->window, connection->motifHints, connection->motifHints, 32,
                               PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    // On the server before the framework maps the window on its own connection.
    connection->sync(connection->display, False);
}

bool XWindowWatch::hasQueuedEvents() const
{
    // QueuedAlready counts only what is already in the queue, without reading the socket or
    // flushing.
    return connection != nullptr && connection->eventsQueued(connection->display, QueuedAlready) > 0;
}

bool XWindowWatch::isMapped() const
{
    if (connection == nullptr || connection->window == None)
        return true;
    XWindowAttributes attributes;
    // When the attributes cannot be read the window counts as mapped. IsUnviewable also counts as
    // mapped.
    return connection->getWindowAttributes(connection->display, connection->window, &attributes) == 0
           || attributes.map_state != IsUnmapped;
}

bool XWindowWatch::isIconic() const
{
    if (connection == nullptr || connection->window == None)
        return false;
    // The first item of WM_STATE is the window manager's state for the window.
    const auto state = connection->values(connection->window, connection->wmState, connection->wmState, 1);
    return ! state.empty() && state[0] == IconicState;
}

bool XWindowWatch::hasWindowManager() const
{
    // A window manager is taken to be running when the root window has at least one window in its
    // check property.
    return connection != nullptr && ! connection->values(connection->root, connection->wmCheck, XA_WINDOW, 1).empty();
}

void XWindowWatch::markSettled(bool settled)
{
    // An unchanged value sends nothing to the server.
    if (connection == nullptr || connection->window == None || connection->settledValue == (settled ? 1 : 0))
        return;
    connection->settledValue = settled ? 1 : 0;
    // Format-32 data is passed to Xlib as long items.
    long value = connection->settledValue;
    connection->changeProperty(connection->display, connection->window, connection->settled, XA_CARDINAL, 32,
                               PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    connection->flush(connection->display);
}

std::optional<XWindowWatch::Bounds> XWindowWatch::serverBounds() const
{
    if (connection == nullptr || connection->window == None)
        return std::nullopt;
    Window root = None, child = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry gives the position relative to the parent, which is the frame once the window
    // is reparented. Translating the origin to the root gives the position on the screen, while
    // the width and height come from XGetGeometry.
    if (connection->getGeometry(connection->display, connection->window, &root, &x, &y, &width, &height, &border, &depth) == 0
        || ! connection->translateCoordinates(connection->display, connection->window, root, 0, 0, &x, &y, &child))
        return std::nullopt;
    return Bounds { x, y, (int) width, (int) height };
}

std::optional<XWindowWatch::Bounds> XWindowWatch::workArea() const
{
    if (connection == nullptr)
        return std::nullopt;
    // Only the first four values are read, which is the first desktop's area.
    const auto area = connection->values(connection->root, connection->workArea, XA_CARDINAL, 4);
    if (area.empty())
        return std::nullopt;
    return Bounds { (int) area[0], (int) area[1], (int) area[2], (int) area[3] };
}

void XWindowWatch::showAt(const Bounds& bounds)
{
    if (connection == nullptr || connection->window == None)
        return;
    // The window is moved and resized before it is mapped, so it appears at these bounds. The
    // flush sends both requests without waiting for a later call.
    connection->moveResizeWindow(connection->display, connection->window, bounds.x, bounds.y, (unsigned int) bounds.width,
                                 (unsigned int) bounds.height);
    connection->mapWindow(connection->display, connection->window);
    connection->flush(connection->display);
}
} // namespace vy::standalone
