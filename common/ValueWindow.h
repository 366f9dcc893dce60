#pragma once

#include "Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vy
{
// The small readout a knob shows while hovered; static text for assistive
// technology, described as "<title>: <value>".
class ValueWindow : public juce::Component
{
public:
    explicit ValueWindow(const juce::String& title);

    void setText(const juce::String& text, const juce::String& spoken);
    void setDimmed(bool shouldBeDimmed);

    void paint(juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const Skin* skin = nullptr;
    juce::String valueText;
    float textHeightRatio = 0.62f;
    bool dimmed = false;
};
} // namespace vy
