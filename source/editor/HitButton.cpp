#include "HitButton.h"

#include "ButtonKeys.h"
#include "KeyboardCue.h"

namespace csface
{

void HitButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (hasKeyboardFocus(false))
        drawKeyboardCue(g, getLocalBounds().toFloat(), 4.0f, cueScale(*this));
}

bool HitButton::keyPressed(const juce::KeyPress& key)
{
    if (vy::waitsForRelease(*this, key))
        return true;
    // The framework's buttons (JUCE 7.0.5) answer only the return key, and
    // hold themselves down while that click runs, so the plate would take it
    // for a held mouse button. A switch flips at once on space or return.
    if (!isEnabled() || !vy::isClickKey(key) || !getClickingTogglesState())
        return juce::Button::keyPressed(key);

    const bool on = getRadioGroupId() != 0 || !getToggleState();
    if (on != getToggleState())
        setToggleState(on, juce::sendNotificationSync);
    return true;
}

} // namespace csface
