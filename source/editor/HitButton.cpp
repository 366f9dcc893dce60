#include "HitButton.h"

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
    // The framework's buttons (JUCE 7.0.5) answer only the return key, and
    // hold themselves down while that click runs, so the plate would take it
    // for a held mouse button. A switch flips at once on space or return.
    const bool clickKey = key.isKeyCode(juce::KeyPress::spaceKey) || key.isKeyCode(juce::KeyPress::returnKey);
    if (!isEnabled() || !clickKey || !getClickingTogglesState())
        return juce::Button::keyPressed(key);

    const bool on = getRadioGroupId() != 0 || !getToggleState();
    if (on != getToggleState())
        setToggleState(on, juce::sendNotificationSync);
    return true;
}

} // namespace csface
