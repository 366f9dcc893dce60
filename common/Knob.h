#pragma once

#include "DragSlider.h"
#include "KnobKeys.h"
#include "Skin.h"
#include "ValueWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vy
{
// A rotary slider attached to one parameter, with a name label above it and an
// optional hover value window; drawn from the skin's art named by the slider
// property "vyKnobArt" when present.
class Knob : public juce::Component, private juce::ComponentListener
{
public:
    Knob(juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& name);
    ~Knob() override;

    void setSkin(const Skin* newSkin, const juce::String& artName);
    bool artMode() const;
    void setNameVisible(bool visible);
    void setValueWindowEnabled(bool on);
    void updateValueText();

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void resized() override;

    DragSlider slider;
    juce::Label nameLabel;
    ValueWindow valueWindow;

private:
    void showTextBox();
    void styleTextBox();
    void componentChildrenChanged(juce::Component&) override;

    const Skin* skin = nullptr;
    bool windowActive = false;
    bool windowEnabled = true;
    KnobKeys keys;
    // Declared last: destroyed first, before the slider it drives.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

// The slider properties the look-and-feel reads.
inline const juce::Identifier& knobArtProperty()
{
    static const juce::Identifier id{ "vyKnobArt" };
    return id;
}

inline const juce::Identifier& knobMarginProperty()
{
    static const juce::Identifier id{ "vyKnobMargin" };
    return id;
}
} // namespace vy
