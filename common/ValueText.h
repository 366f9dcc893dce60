#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vy
{
struct Skin;

// Draws a value in the skin's glyph-sheet lettering when it has one, else in
// the body font. Returns the width used.
float drawValueText(juce::Graphics& g, const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, float pixelScale, juce::Colour colour);

// The part of `area`, as wide and centred on the same line, in which the text
// fits its width: the area itself when it fits, else a lower one.
juce::Rectangle<float> fitValueText(const Skin& skin, const juce::String& text, juce::Rectangle<float> area,
                                    float pixelScale);
} // namespace vy
