#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

#include "midi/Restorer.h"

namespace vy::standalone
{
// The restorer wired to the framework: lists and opens real MIDI devices,
// switches them on in the device manager, shows its note through the holder's
// note value, and polls on a 20 ms timer while a probe is out.
class MidiRestorer : private juce::Timer
{
public:
    static constexpr int tickMs = 20;

    // Both references must outlive the restorer.
    MidiRestorer(juce::AudioDeviceManager& deviceManager, juce::Value& noteText);
    ~MidiRestorer() override;

    // Polls while a probe is out, stops otherwise.
    void updateTimer();
    bool isPolling() const { return isTimerRunning(); }

    // Writes the saved devices that were never switched on back into the
    // device manager's state, so that the next start tries them again.
    void addUnopenedTo(juce::XmlElement& deviceSetup) const;

    // Probed inputs are opened, never started: one silent callback serves all.
    struct NullCallback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override {}
    };

private:
    juce::AudioDeviceManager& deviceManager;
    juce::Value& noteText;

public:
    midi::Restorer logic;

private:
    void timerCallback() override;
    midi::Host makeHost();
};

std::vector<midi::Device> toDevices(const juce::Array<juce::MidiDeviceInfo>& infos);
} // namespace vy::standalone
