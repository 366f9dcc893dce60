/*
 * Key rules shared by the controls: which keys click a button, and which keys are held back while
 * the mouse is down on a control.
 */
#include "ButtonKeys.h"

namespace vy
{
bool isClickKey(const juce::KeyPress& key)
{
    return key.isKeyCode(juce::KeyPress::spaceKey) || key.isKeyCode(juce::KeyPress::returnKey);
}

bool waitsForRelease(const juce::Component& control, const juce::KeyPress& key)
{
    // Checks this control only, not its children.
    if (!control.isMouseButtonDown(false))
        return false;
    using K = juce::KeyPress;
    for (const int code : { K::upKey, K::downKey, K::leftKey, K::rightKey, K::pageUpKey, K::pageDownKey, K::homeKey,
                            K::endKey, K::spaceKey, K::returnKey, K::tabKey })
        if (key.getKeyCode() == code)
            return true;
    return false;
}

bool clickOnKey(juce::Button& button, const juce::KeyPress& key)
{
    // The mouse check comes first, so Space or Return on a held button is taken and does not click
    // it.
    if (waitsForRelease(button, key))
        return true;
    if (!button.isEnabled() || !isClickKey(key))
        return false;
    button.triggerClick();
    return true;
}
} // namespace vy
