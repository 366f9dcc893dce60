#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace csface
{

// An invisible button over a switch in the art: the plate's lit layers show
// its state, so it paints only the keyboard cue while it has focus.
class HitButton : public juce::Button
{
public:
    HitButton() : juce::Button({}) {}

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    bool keyPressed(const juce::KeyPress& key) override;
};

} // namespace csface
