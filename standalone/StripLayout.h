#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::standalone::strip
{
// A notice strip's layout: 5 px in from every side, the button at the right
// (all of the room when narrower than the button), the label beside it.
void layOut(juce::Component& strip, juce::Component& label, juce::Component& button, int buttonWidth);

// Fills the strip and draws its 1 px bottom line.
void paint(juce::Graphics& g, const juce::Component& strip, juce::Colour fill, juce::Colour line);
} // namespace vy::standalone::strip
