#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vy
{
// The platform's audio-driver notice line; there is none on Linux, so this
// draws nothing here.
void drawAsioNotice(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);
} // namespace vy
