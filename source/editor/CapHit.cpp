/*
 * Tests a point against the round cap drawn inside a knob's bounds, once the knob margin is taken
 * off every side.
 */
#include "CapHit.h"

#include <cmath>

namespace csface
{

bool capHit(juce::Rectangle<int> bounds, int x, int y)
{
    const float w = (float) juce::jmax(0, bounds.getWidth() - 2 * knobMargin);
    const float h = (float) juce::jmax(0, bounds.getHeight() - 2 * knobMargin);
    const float cx = (float) bounds.getX() + (float) knobMargin + w / 2.0f;
    const float cy = (float) bounds.getY() + (float) knobMargin + h / 2.0f;
    // Example: 60 x 60 bounds at the origin leave a 48 x 48 art square, so the centre is (30, 30)
    // and r is 26; bounds narrower than the margins leave r at 2.
    const float r = 2.0f + juce::jmin(w, h) / 2.0f;
    return std::hypot((float) x - cx, (float) y - cy) <= r;
}

} // namespace csface
