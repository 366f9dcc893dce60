#pragma once

#include "Colours.h"
#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vy
{
// A horizontal bar meter from 0 to 1, growing from the left or from the middle,
// with up to four marks. Static text for assistive technology.
class Lane : public juce::Component
{
public:
    struct Mark
    {
        float position = 0.0f;
        juce::Colour colour = juce::Colours::transparentBlack;
        juce::String label;
        bool active = false;
    };

    static constexpr int markCount = 4;

    explicit Lane(const juce::String& title);

    void setValue(float v, const juce::String& text);
    void setMark(int index, float position, juce::Colour colour, const juce::String& label);
    void clearMarks();

    float getValue() const { return value; }
    const Mark& getMark(int index) const { return marks[(size_t) juce::jlimit(0, markCount - 1, index)]; }

    void paint(juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const Skin* skin = nullptr;
    // Assigned by the owner; the bar grows from the middle when set.
    bool centred = false;
    juce::Colour barColour = colours::accent;

private:
    float value = 0.0f;
    std::array<Mark, markCount> marks{};
};
} // namespace vy
