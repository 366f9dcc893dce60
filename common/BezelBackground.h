#pragma once

#include "Skin.h"

#include <juce_graphics/juce_graphics.h>

namespace vy
{
// The background of a kit readout: the skin's bezel stretched over the area
// when it can be drawn; nothing over a panel, which shows through; else a dark
// rounded box with an outline.
void drawBezelBackground(juce::Graphics& g, const Skin* skin, juce::Rectangle<float> area, float pixelScale,
                         float cornerRadius);
} // namespace vy
