#include "EmbeddedFocus.h"

namespace vy::plugin
{
EmbeddedFocus::EmbeddedFocus(juce::Component& e) : editor(e)
{
    editor.setWantsKeyboardFocus(true);
    // Added after the editor's own listeners, so this runs once they have
    // placed the focus for the press.
    editor.addMouseListener(this, true);
}

EmbeddedFocus::~EmbeddedFocus()
{
    editor.removeMouseListener(this);
}

void EmbeddedFocus::mouseDown(const juce::MouseEvent&)
{
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto& kept = focused != nullptr && editor.isParentOf(focused) ? *focused : editor;
    if (peer->getLastFocusedSubcomponent() == &kept)
        return;
    // The window remembers what had the focus when it was last deactivated:
    // a deactivation with the kept component focused, then an activation,
    // rewrite that and leave the kept component focused.
    if (focused != &kept)
        kept.grabKeyboardFocus();
    if (! kept.hasKeyboardFocus(false))
        return;
    peer->handleFocusLoss();
    peer->handleFocusGain();
}
} // namespace vy::plugin
