#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vy
{
struct Skin;

// Draws a value in the skin's glyph-sheet lettering when it has one, else in
// the body font. Returns the width used.
float drawValueText(juce::Graphics& g, const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, float pixelScale, juce::Colour colour);
} // namespace vy
