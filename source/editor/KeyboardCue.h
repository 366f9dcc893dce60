#pragma once

#include <juce_graphics/juce_graphics.h>

namespace csface
{

// The amber ring that shows which invisible control has keyboard focus, drawn
// just inside the area with corners of the given radius.
void drawKeyboardCue(juce::Graphics& g, juce::Rectangle<float> area, float corner);

} // namespace csface
