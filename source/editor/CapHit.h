#pragma once

#include <juce_graphics/juce_graphics.h>

namespace csface
{

// True when the point lies on a round knob cap drawn inside the bounds with
// the editor's 6-pixel knob margin: a circle 2 pixels larger than the one
// inscribed in the art, boundary included.
bool capHit(juce::Rectangle<int> bounds, int x, int y);

} // namespace csface
