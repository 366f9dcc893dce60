#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// The keys that turn a knob: each arrow press moves it by the same share of
// its travel, whatever the parameter's law, so a skewed range moves evenly.
// Shift gives finer steps (as it does for dragging the fader), Ctrl or Page
// Up and Down coarser ones. A stepped parameter moves one step a press, and
// a share smaller than one legal step still moves one step. While the mouse
// holds the slider the keys move nothing: the drag's next movement would
// throw their change away.
class KnobKeys : public juce::KeyListener
{
public:
    KnobKeys(juce::Slider& slider, bool stepped);

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

private:
    juce::Slider& slider;
    bool stepped;
};
} // namespace vy
