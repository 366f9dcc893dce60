#pragma once

#include <juce_graphics/juce_graphics.h>

namespace csface
{

// How far, in component pixels, the editor places a knob's bounds beyond its
// cap's art on every side: room for the focus ring and a forgiving hit area.
inline constexpr int knobMargin = 6;

// True when the point lies on a round knob cap drawn inside the bounds with
// the editor's knob margin: a circle 2 pixels larger than the one inscribed
// in the art, boundary included.
bool capHit(juce::Rectangle<int> bounds, int x, int y);

} // namespace csface
