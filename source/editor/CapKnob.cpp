#include "CapKnob.h"

#include "CapHit.h"
#include "KeyboardCue.h"

namespace csface
{

bool CapKnob::hitTest(int x, int y)
{
    return capHit(getLocalBounds(), x, y);
}

void CapKnob::paintOverChildren(juce::Graphics& g)
{
    if (showsCue())
        drawKnobCue(g, getLocalBounds().toFloat(), (float) knobMargin, cueScale(*this));
}

void CapKnob::focusOfChildComponentChanged(FocusChangeType cause)
{
    setCue(slider.hasKeyboardFocus(false) && cause == focusChangedByTabKey);
}

bool CapKnob::keyStateChanged(bool isKeyDown)
{
    // A key pressed on a knob focused by a click shows where the keys go.
    if (isKeyDown && slider.hasKeyboardFocus(false)
        && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        setCue(true);
    return false;
}

void CapKnob::mouseDown(const juce::MouseEvent&)
{
    setCue(false);
}

void CapKnob::setCue(bool on)
{
    if (on == showCue)
        return;
    showCue = on;
    repaint();
}

} // namespace csface
