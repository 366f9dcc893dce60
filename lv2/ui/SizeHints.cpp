// The X11 declarations come in with the framework's window system.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "SizeHints.h"

namespace lv2ui
{
SizeHints::SizeHints(juce::AudioProcessorEditor& e) : editor(e), openedAt(e.getLocalBounds())
{
    editor.addComponentListener(this);
    // The framework's first paint of a window sets its hints once more, with
    // no call to the editor's listeners: that paint comes first.
    if (auto* peer = editor.getPeer())
        peer->performAnyPendingRepaintsNow();
    write();
}

SizeHints::~SizeHints()
{
    editor.removeComponentListener(this);
}

bool SizeHints::allowShrinking()
{
    if (shrinkable)
        return false;
    shrinkable = true;
    write();
    return true;
}

void SizeHints::write()
{
    auto* peer = editor.getPeer();
    auto* limits = editor.getConstrainer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || limits == nullptr || display == nullptr)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    if (auto* hints = x.xAllocSizeHints())
    {
        // Until then no smallest size: suil's GTK hosts take the size the
        // editor told them as the least, and its Qt hosts would keep the
        // smallest size they see first as their limit for good.
        hints->flags = (shrinkable ? PMinSize : 0) | PMaxSize | PBaseSize;
        hints->min_width = std::max(1, limits->getMinimumWidth());
        hints->min_height = std::max(1, limits->getMinimumHeight());
        hints->max_width = std::max(hints->min_width, limits->getMaximumWidth());
        hints->max_height = std::max(hints->min_height, limits->getMaximumHeight());
        hints->base_width = openedAt.getWidth();
        hints->base_height = openedAt.getHeight();
        x.xSetWMNormalHints(display, (::Window) peer->getNativeHandle(), hints);
        x.xFree(hints);
        // Hosts read the hints from their own connections.
        x.xFlush(display);
    }
}
} // namespace lv2ui
