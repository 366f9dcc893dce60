#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "MidiInputList.h"
#include "PluginHolder.h"

namespace vy::standalone
{
// The audio and MIDI settings dialog's content: the framework's device
// selector, the MIDI inputs (the holder's own list, which opens devices off
// the message thread) and, where a microphone could feed the speakers, the
// input-mute toggle bound to the holder's mute choice.
class SettingsComponent : public juce::Component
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
    MidiInputList midiInputs;
    juce::Label midiInputsLabel { {}, "Active MIDI inputs:" };

private:
    void layOut();
    // The height of the MIDI input list and the gap above it.
    int midiInputsHeight();
    int recommendedHeight();

    bool fitting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsComponent)
};
} // namespace vy::standalone
