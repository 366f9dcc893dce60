#pragma once

#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// A text button drawn from the skin's "button" film strip when there is one,
// lettered from a frame of the store's "words" art or else with its own text.
class ArtButton : public juce::TextButton
{
public:
    explicit ArtButton(const juce::String& title);

    void setLetteringFrame(int frame, int frames);

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    const Skin* skin = nullptr;
    int letteringFrame = -1;
    int letteringFrames = 0;

private:
    void paintLettering(juce::Graphics&, juce::Rectangle<float> bounds, float pixelScale, bool on);
};
} // namespace vy
