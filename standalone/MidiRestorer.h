#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <vector>

#include "midi/Restorer.h"

namespace vy::standalone
{
// The restorer wired to the framework: lists and opens real MIDI devices,
// keeps the devices its probes opened, shows its note through the holder's
// note value, and polls on a 20 ms timer while a probe is out.
//
// A device is opened once, on its probe's thread, and that open device is the
// one kept: asking the device manager to switch it on would open it a second
// time on the message thread, where a slow device freezes the window and one
// that hangs freezes it for good. The inputs that the user switches on or off
// in the settings go the same way, through probes of their own.
class MidiRestorer : private juce::Timer, private juce::ChangeListener
{
public:
    static constexpr int tickMs = 20;

    // Both references must outlive the restorer. Messages from the kept
    // inputs go to midiTarget (may be null).
    MidiRestorer(juce::AudioDeviceManager& deviceManager, juce::Value& noteText,
                 juce::MidiInputCallback* midiTarget = nullptr);
    ~MidiRestorer() override;

    // Polls while a probe is out, stops otherwise.
    void updateTimer();
    bool isPolling() const { return isTimerRunning(); }

    // Writes the saved devices that were never switched on, and those kept
    // here, back into the device manager's state, so that the next start
    // tries them again.
    void addUnopenedTo(juce::XmlElement& deviceSetup) const;

    // The devices switched on by keeping their probe's open device.
    std::vector<midi::Device> keptInputs() const;
    midi::Device keptOutput() const;

    enum class InputState
    {
        off,
        opening,
        silent, // its open has not answered within the limit
        on
    };

    // The MIDI inputs present: listed afresh unless a live probe is inside
    // the framework's MIDI layer, else as last listed.
    std::vector<midi::Device> presentInputs();
    InputState stateOf(const std::string& identifier) const;
    // Opens an input off the message thread, or closes it.
    void setInputOn(const midi::Device& present, bool on);

    // Passes the messages of the kept inputs on while a target is set.
    struct Forwarder : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;
        std::atomic<juce::MidiInputCallback*> target { nullptr };
    };

private:
    struct KeptInput
    {
        midi::Device device; // saved name, present identifier
        std::shared_ptr<juce::MidiInput> input;
    };

    juce::AudioDeviceManager& deviceManager;
    juce::Value& noteText;
    // Shared with the probe tasks: an input holds a plain pointer to it.
    std::shared_ptr<Forwarder> forwarder;
    std::vector<KeptInput> inputs;
    midi::Device outputDevice;
    std::shared_ptr<juce::MidiOutput> output;
    std::vector<midi::Device> listed;

public:
    midi::Restorer logic;

private:
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    midi::Host makeHost();
    bool keep(const midi::Item& item, std::shared_ptr<void>& handle);
};

std::vector<midi::Device> toDevices(const juce::Array<juce::MidiDeviceInfo>& infos);
} // namespace vy::standalone
