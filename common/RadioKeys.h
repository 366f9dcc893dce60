#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vy
{
// The arrow keys on a row of radio buttons that stand for the steps of one
// choice, in order: Up or Right picks the next step, Down or Left the one
// before (none past either end), as a click on that button would, and the
// focus goes with it, so the ring shows the step chosen. While the mouse
// holds the focused step, they do nothing.
class RadioKeys : public juce::KeyListener
{
public:
    explicit RadioKeys(std::vector<juce::Button*> steps);

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

private:
    std::vector<juce::Button*> steps;
};
} // namespace vy
