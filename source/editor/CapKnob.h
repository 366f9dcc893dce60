#pragma once

#include "Knob.h"

namespace csface
{

// The editor's knob: answers the mouse only on its round cap, so a click in
// the square corners reaches the plate underneath. Rings its cap while it
// has keyboard focus that came from the keyboard, never after a click.
class CapKnob : public vy::Knob
{
public:
    using vy::Knob::Knob;

    bool hitTest(int x, int y) override;
    void paintOverChildren(juce::Graphics& g) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

    bool showsCue() const { return slider.hasKeyboardFocus(false); }
};

} // namespace csface
