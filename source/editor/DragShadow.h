#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace csface
{

// The soft shadow under a dragged plate. A component of its own, kept just
// below the dragged plate, so that it falls over the plates the drag passes;
// moving it repaints where it was and where it is, so it leaves no trail.
class DragShadow : public juce::Component
{
public:
    DragShadow();

    // Lies round the plate's bounds (in the parent's pixels) at the scale s.
    void follow(juce::Rectangle<int> plate, float scale);
    void paint(juce::Graphics& g) override;

    // The area the shadow can darken round a plate's bounds.
    static juce::Rectangle<int> reach(juce::Rectangle<int> plate, float scale);

private:
    juce::Rectangle<int> plateBounds;
    float uiScale = 1.0f;
};

} // namespace csface
