// The X11 declarations come in with the framework's window system.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "PointerRouting.h"

#include <algorithm>
#include <vector>

namespace vy::plugin
{
namespace
{
// The framework moves a window to the front of its desktop order only with
// the brought-to-front callbacks, which also raise the modal windows of
// other editors; the order's own step is private. An explicit instantiation
// may name a private member, which reaches that one step alone.
using DesktopOrderStep = void (juce::Desktop::*)(juce::Component*);
DesktopOrderStep desktopOrderStep();
template <DesktopOrderStep step>
struct DesktopOrderAccess
{
    friend DesktopOrderStep desktopOrderStep() { return step; }
};
template struct DesktopOrderAccess<&juce::Desktop::componentBroughtToFront>;
} // namespace

struct PointerRouting::Registry
{
    std::vector<PointerRouting*> editors;
    // The framework's symbol table that reads go through, and its own read.
    juce::X11Symbols* symbols = nullptr;
    juce::X11Symbols::XNextEvent read = nullptr;
    // The editor whose window the shared screen position was last taken from
    // here (null: none), and the position then: the framework takes it again
    // itself on many of a window's events (moves, XEmbed messages, entries),
    // so a position that changed since belongs to whichever window it read.
    const PointerRouting* anchored = nullptr;
    juce::Point<int> anchoredAt;

    PointerRouting* find(::Window window) const
    {
        for (auto* e : editors)
            if (e->isFor(window))
                return e;
        return nullptr;
    }

    bool isEditor(const juce::Component* c) const
    {
        return std::any_of(editors.begin(), editors.end(), [c](const PointerRouting* e) { return &e->editor == c; });
    }
};

PointerRouting::Registry& PointerRouting::registry()
{
    static Registry r;
    return r;
}

PointerRouting::PointerRouting(juce::Component& e, unsigned long host) : editor(e), hostWindow(host)
{
    auto& r = registry();
    if (r.editors.empty())
    {
        r.symbols = juce::X11Symbols::getInstance();
        r.read = r.symbols->xNextEvent;
        r.symbols->xNextEvent = nextEvent;
    }
    r.editors.push_back(this);
    r.anchored = nullptr;
}

PointerRouting::~PointerRouting()
{
    auto& r = registry();
    r.editors.erase(std::remove(r.editors.begin(), r.editors.end(), this), r.editors.end());
    if (r.anchored == this)
        r.anchored = nullptr;
    if (!r.editors.empty())
        return;
    if (r.symbols == juce::X11Symbols::getInstanceWithoutCreating() && r.symbols->xNextEvent == nextEvent)
        r.symbols->xNextEvent = r.read;
    r.symbols = nullptr;
    r.read = nullptr;
}

bool PointerRouting::isFor(unsigned long window) const
{
    const auto* peer = editor.getPeer();
    return peer != nullptr && reinterpret_cast<unsigned long>(peer->getNativeHandle()) == window;
}

// Runs when the framework has taken an event off its queue and before it
// dispatches it.
int PointerRouting::nextEvent(::Display* display, XEvent* event)
{
    auto& r = registry();
    const int result = r.read(display, event);
    if (auto* target = r.find(event->xany.window))
        target->pointerEvent(event->type);
    return result;
}

void PointerRouting::pointerEvent(int type)
{
    auto& r = registry();
    switch (type)
    {
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify:
            break;
        default:
            return;
    }

    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;
    auto* windows = juce::XWindowSystem::getInstance();
    if (r.anchored != this || windows->getPhysicalParentScreenPosition() != r.anchoredAt)
    {
        windows->getWindowBounds(reinterpret_cast<::Window>(peer->getNativeHandle()), static_cast<::Window>(hostWindow));
        r.anchored = this;
        r.anchoredAt = windows->getPhysicalParentScreenPosition();
    }

    // The framework's test for windows that overlap looks at the components
    // above this one in its desktop order: no other editor may be there.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        const auto* c = desktop.getComponent(i);
        if (c == &editor)
            return;
        if (r.isEditor(c))
            break;
    }
    // Only the order: hovering raises nothing and calls no one.
    (desktop.*desktopOrderStep())(&editor);
}
} // namespace vy::plugin
