#include "ButtonKeys.h"

namespace vy
{
bool isClickKey(const juce::KeyPress& key)
{
    return key.isKeyCode(juce::KeyPress::spaceKey) || key.isKeyCode(juce::KeyPress::returnKey);
}

bool clickOnKey(juce::Button& button, const juce::KeyPress& key)
{
    if (!button.isEnabled() || !isClickKey(key))
        return false;
    button.triggerClick();
    return true;
}
} // namespace vy
