#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy::standalone
{
// Constrains a window by another component's constrainer: the wrapped
// constrainer sees the window's bounds less a border (frame, title bar and
// anything else drawn around that component) and the border is put back
// around its answer. With nothing wrapped, any bounds pass. (The framework
// gained its own form of this after JUCE 7.0.5.)
class BorderedConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    virtual juce::ComponentBoundsConstrainer* getWrappedConstrainer() const = 0;
    virtual juce::BorderSize<int> getAdditionalBorder() const = 0;

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;
};
} // namespace vy::standalone
