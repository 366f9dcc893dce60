#pragma once

// Windows of a host on the test's display, as the X server sees them: the
// tree, a window's place on the screen, and the editor's window inside the
// host's (made by the framework's own connection, another X client).

// All of the framework's headers that the test program reads, before Xlib:
// its macros (None, Bool, Status, KeyPress) break them when they come later,
// also from another file compiled in the same batch.
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lv2test
{
inline std::vector<Window> childrenOf(Display* x, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(x, w, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        out.assign(children, children + count);
        XFree(children);
    }
    return out;
}

// The window's place on the screen and its size.
inline juce::Rectangle<int> windowArea(Display* x, Window w)
{
    XWindowAttributes a {};
    XGetWindowAttributes(x, w, &a);
    int sx = 0, sy = 0;
    Window child = 0;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &sx, &sy, &child);
    return { sx, sy, a.width, a.height };
}

// The innermost shown window inside the host's of at least the given size,
// when another X client than the host's made it; else 0.
inline Window editorWindowIn(Display* x, Window host, int minWidth, int minHeight)
{
    std::function<Window(Window)> deepest = [&](Window w) -> Window
    {
        for (Window c : childrenOf(x, w))
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes(x, c, &a) != 0 && a.map_state == IsViewable && a.width >= minWidth && a.height >= minHeight)
                return deepest(c);
        }
        return w;
    };
    const Window found = deepest(host);
    // The X server gives each client its ids above 21 bits of its own.
    const auto client = [](Window w) { return w & ~(Window) 0x1fffff; };
    return client(found) != client(host) ? found : 0;
}
} // namespace lv2test
