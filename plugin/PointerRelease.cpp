/*
 * Sends the editor's peer a button-up for each mouse source still dragging over it or over no
 * component, then clears the buttons from the framework's shared modifier state.
 */
#include "PointerRelease.h"

namespace vy::plugin
{
void releasePointer(juce::Component& editor)
{
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;
    bool released = false;
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* held = source.getComponentUnderMouse();
        // A drag held over another window's component is left alone; one over no component is
        // still released here.
        if (!source.isDragging() || (held != nullptr && held != &editor && !editor.isParentOf(held)))
            continue;
        const auto up = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        peer->handleMouseEvent(source.getType(), peer->globalToLocal(source.getScreenPosition()), up,
                               source.getCurrentPressure(), source.getCurrentOrientation(),
                               juce::Time::currentTimeMillis());
        released = true;
    }
    if (released)
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
}
} // namespace vy::plugin
