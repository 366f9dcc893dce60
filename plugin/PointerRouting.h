#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's display and event, as its own header names them.
struct _XDisplay;
union _XEvent;

namespace vy::plugin
{
// Pointer events for the editor whose window they arrive in, when several
// editors are embedded in one process. The framework keeps one screen
// position for every embedded window, so all editors believe they lie at the
// same place, and its mouse routing gives the pointer to whichever of them is
// in front in its desktop order, not to the one the X server sent the event
// to. While any editor is registered, the framework's reads from its X event
// queue pass through here: before a pointer event of an editor's window is
// dispatched, that editor goes to the front of the desktop order (no X
// request: nothing is raised or activated) and the shared position is taken
// from its window. Message thread only.
class PointerRouting
{
public:
    // The editor (or the component holding it) is on the desktop, a child of
    // the host's window.
    PointerRouting(juce::Component& editor, unsigned long hostWindow);
    ~PointerRouting();

private:
    struct Registry;
    static Registry& registry();
    static int nextEvent(::_XDisplay* display, ::_XEvent* event);

    // The event's window is this editor's: see that it reaches this editor.
    void pointerEvent(int type);
    bool isFor(unsigned long window) const;

    juce::Component& editor;
    const unsigned long hostWindow;

    JUCE_DECLARE_NON_COPYABLE(PointerRouting)
};
} // namespace vy::plugin
