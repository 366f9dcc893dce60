/*
 * Narrows a knob's mouse area to its cap and rings the cap while the inner slider holds keyboard
 * focus.
 */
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

// Focus moving onto or off the slider repaints the knob so the ring appears or clears.
void CapKnob::focusOfChildComponentChanged(FocusChangeType)
{
    repaint();
}

} // namespace csface
