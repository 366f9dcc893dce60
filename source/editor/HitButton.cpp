#include "HitButton.h"

#include "KeyboardCue.h"

namespace csface
{

void HitButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (hasKeyboardFocus(false))
        drawKeyboardCue(g, getLocalBounds().toFloat(), 4.0f);
}

} // namespace csface
