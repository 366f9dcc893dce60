/*
 * Handles arrow keys for an ordered row of step buttons it does not own. It finds the step that
 * received the key and selects that step's neighbour.
 */
#include "RadioKeys.h"

#include "ButtonKeys.h"

#include <algorithm>

namespace vy
{
RadioKeys::RadioKeys(std::vector<juce::Button*> buttons) : steps(std::move(buttons)) {}

bool RadioKeys::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    // Alt with an arrow is left to other listeners.
    if (key.getModifiers().isAltDown())
        return false;
    int direction = 0;
    if (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::rightKey))
        direction = 1;
    else if (key.isKeyCode(juce::KeyPress::downKey) || key.isKeyCode(juce::KeyPress::leftKey))
        direction = -1;
    const auto at = std::find(steps.begin(), steps.end(), origin);
    if (direction == 0 || at == steps.end() || !(*at)->isEnabled())
        return false;
    if (waitsForRelease(**at, key))
        return true;

    const auto index = std::distance(steps.begin(), at) + direction;
    // Past either end the key is still consumed, so nothing else acts on it.
    if (index < 0 || index >= static_cast<long>(steps.size()))
        return true;
    auto* next = steps[(size_t) index];
    // Synchronous, so the button's listeners run before the focus moves.
    next->setToggleState(true, juce::sendNotificationSync);
    next->grabKeyboardFocus();
    return true;
}
} // namespace vy
