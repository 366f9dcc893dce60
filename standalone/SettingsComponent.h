#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "PluginHolder.h"

namespace vy::standalone
{
// The audio and MIDI settings dialog's content: the framework's device
// selector and, where a microphone could feed the speakers, the input-mute
// toggle bound to the holder's mute choice.
class PluginHolder::SettingsComponent : public juce::Component
{
public:
    SettingsComponent(PluginHolder& owner, int maxInputs, int maxOutputs);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged(juce::Component* child) override;

    // Width unchanged; tall enough for the selector and the toggle.
    void setToRecommendedSize();

    PluginHolder& owner;
    juce::AudioDeviceSelectorComponent deviceSelector;
    juce::Label muteLabel { "Feedback Loop:", "Feedback Loop:" };
    juce::ToggleButton muteToggle { "Mute audio input" };
    bool resizing = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsComponent)
};
} // namespace vy::standalone
