#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vy::standalone
{
// Without a window there are no strips to show that no audio device could be
// opened, that a MIDI device did not answer or that the settings cannot be
// saved: each is said once, in one line on standard error.
class ConsoleNotices : private juce::Value::Listener
{
public:
    ConsoleNotices(const juce::Value& noAudioDevice, const juce::Value& noteText, const juce::Value& settingsNote);
    ~ConsoleNotices() override;

private:
    void valueChanged(juce::Value&) override;

    juce::Value noAudioDevice, noteText, settingsNote;
    bool toldNoAudio = false, toldNote = false, toldSettings = false;
};
} // namespace vy::standalone
