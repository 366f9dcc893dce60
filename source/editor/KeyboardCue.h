#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace csface
{

// The ring that shows which control has keyboard focus, in the palette's
// accent colour over a dark halo, so it reads on the dark plates and on the
// light panel alike. Its strokes grow with the interface scale.

// Drawn just inside the area with corners of the given radius (in design px).
void drawKeyboardCue(juce::Graphics& g, juce::Rectangle<float> area, float corner, float scale);

// Drawn round a knob's round cap, inside its art: the knob's bounds inset by
// `margin` on every side, as the editor pads its knobs.
void drawKnobCue(juce::Graphics& g, juce::Rectangle<float> bounds, float margin, float scale);

// The interface scale of the editor a component lies in; 1 outside one.
float cueScale(const juce::Component& c);

} // namespace csface
